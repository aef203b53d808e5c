/*
 * Plays small made-up scenes in a Runtime, one step() per frame, and checks what each frame did.
 * The fixture starts an empty scene; a test then defines kinds, hangs lambdas on their handlers,
 * creates entities and steps. The handlers write into the test's own locals, so the order and the
 * frame of their calls can be compared afterwards. Input, moves and timers set between steps take
 * effect inside the next step(), which is why most expectations follow one. The variable slots and
 * the easing curves are checked without a runtime.
 */
#include "platform/data_error.h"
#include "platform/ease.h"
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kv;

namespace {

// The variables of these tests' kinds.
namespace var {
// Slots follow the order of this list, so a name put in the middle moves those after it and breaks
// the slot numbers asserted below.
constexpr VarList kNames{"made", "fuse", "first"};
constexpr VarName made = kNames("made");
constexpr VarName fuse = kNames("fuse");
constexpr VarName first = kNames("first");
} // namespace var

// A runtime with a 64 x 64 block image and a scene to play in.
struct RuntimeTest : ::testing::Test {
    Runtime rt;
    std::vector<std::string> log;
    // The two images differ in name and box: "thin" covers x 16 to 48 over the full 64 rows. Scene
    // "a" is started at once, without a step(), so a test can create entities straight away and
    // its first step() is frame 1.
    RuntimeTest() {
        ImageInfo block;
        block.name = "block";
        rt.images().add(block);
        ImageInfo thin = block;
        thin.name = "thin";
        thin.box = {16, 0, 48, 64};
        rt.images().add(thin);
        rt.add_scene("a");
        rt.add_scene("b");
        rt.start_scene_now("a");
    }
    // The reference stays in use while further kinds are defined (the frame order test defines
    // "wall" and then goes on filling in "probe"), so the runtime must not move a kind in memory
    // when another is added.
    Kind& block_kind(const std::string& name, bool solid = false) {
        Kind& k = rt.define_kind(name);
        k.image = rt.images().id("block");
        k.solid = solid;
        return k;
    }
};

} // namespace

// Each name has a slot of its own, in the order of its list, and keeps its spelling for
// whatever prints it; an unset variable reads 0, and a write is read back from its slot only.
TEST(Vars, EachNameHasItsOwnSlotAndUnsetReadsZero) {
    // Checked at compile time, so names, slots and lookup by spelling must all stay constexpr.
    // Index 3 is one past the last of three names and has to give an empty name instead of reading
    // beyond the list.
    static_assert(var::made.slot() == 0 && var::fuse.slot() == 1 && var::first.slot() == 2);
    static_assert(var::kNames.size() == 3 && var::kNames.name(1) == "fuse" && var::kNames.name(3).empty());
    static_assert(var::fuse.name() == "fuse" && var::fuse == var::kNames("fuse") && !(var::fuse == var::first));
    Vars v;
    for (VarName n : {var::made, var::fuse, var::first}) EXPECT_EQ(v.get(n), 0) << n.name();
    v[var::fuse] = 7;
    // Adding to a variable nobody has set relies on operator[] starting it at 0: 0 + 2 gives the 2
    // expected below.
    v[var::first] += 2;
    EXPECT_EQ(v.get(var::made), 0);
    EXPECT_EQ(v.get(var::fuse), 7);
    EXPECT_EQ(v.get(var::first), 2);
    const Vars copy = v; // an entity's variables are plain values
    EXPECT_EQ(copy.get(var::fuse), 7);
}

TEST_F(RuntimeTest, PhasesRunInTheFrameOrder) {
    Kind& k = block_kind("probe");
    Kind& wall = block_kind("wall");
    // Set while the entity is being created, a count of 1 is due in the very first step().
    k.create = [&](Entity& e) { rt.set_timer(e, 0, 1); };
    k.timer[0] = [&](Entity& e) { log.push_back("timer x=" + std::to_string(int(e.x))); };
    k.global_press = [&](Entity&) { log.push_back("press"); };
    k.step = [&](Entity& e) {
        log.push_back("step x=" + std::to_string(int(e.x)));
        // The speed is applied after the step handler and before collisions are looked for. The
        // box then spans x 10 to 74 and reaches 4 pixels into the wall at 70, while at x 0 it
        // ended at 64 and met nothing.
        e.hspeed = 10;
    };
    k.on_collision(wall.id, [&](Entity& e, Entity&) { log.push_back("collide x=" + std::to_string(int(e.x))); });
    k.draw = [&](Entity&) { log.push_back("draw"); };
    k.draw_late = [&](Entity&) { log.push_back("late"); };
    Entity& e = rt.create("probe", 0, 0);
    rt.create("wall", 70, 0); // overlaps only once the probe has moved 10 pixels
    // A one-frame move that ends where it began leaves x at 0, so the speed set in the step
    // handler alone accounts for the 10 the collision sees.
    rt.ease_move(e, 0, 0, 0, 0, 1, Ease::linear);
    rt.press(5, 5);
    rt.step();
    EXPECT_EQ(log, (std::vector<std::string>{"timer x=0", "press", "step x=0", "collide x=10", "draw", "late"}));
}

TEST_F(RuntimeTest, TimersFireOnceAfterKFramesRestartAndCancel) {
    Kind& k = block_kind("t");
    std::vector<std::int64_t> fired;
    k.timer[2] = [&](Entity&) { fired.push_back(rt.frame()); };
    Entity& e = rt.create("t", 0, 0);
    rt.set_timer(e, 2, 3); // set between frames 0 and 1: fires in frame 3
    rt.step();
    rt.step();
    EXPECT_EQ(rt.timer_left(e, 2), 1);
    // Two frames have run, so the new count ends in frame 2 + 3 = 5. The first setting was due in
    // frame 3 and must not fire as well.
    rt.set_timer(e, 2, 3); // restart: frame 5
    // Runs frames 3 to 7, past the expected 5, so a timer that repeated would leave a second
    // entry.
    for (int i = 0; i < 5; ++i) rt.step();
    EXPECT_EQ(fired, (std::vector<std::int64_t>{5}));
    rt.set_timer(e, 2, 2);
    rt.set_timer(e, 2, 0); // cancel: never runs
    for (int i = 0; i < 5; ++i) rt.step();
    EXPECT_EQ(fired.size(), 1u);
    // A timer that is not running reads -1, both after it was cancelled and after it fired, so 0
    // is not the sign of an idle timer.
    EXPECT_EQ(rt.timer_left(e, 2), -1);
}

TEST_F(RuntimeTest, TimerSetInAHandlerForAnEntityLaterInTheOrderWaitsItsFullCount) {
    Kind& a = block_kind("a");
    Kind& b = block_kind("b");
    std::vector<std::int64_t> fired;
    Entity* later = nullptr;
    // Follows the pointer when the timer fires, not here, so it is enough that `later` is filled
    // in before the first step().
    a.timer[0] = [&](Entity&) { rt.set_timer(*later, 0, 1); };
    b.timer[0] = [&](Entity&) { fired.push_back(rt.frame()); };
    Entity& first = rt.create("a", 0, 0);
    later = &rt.create("b", 0, 0);
    rt.set_timer(first, 0, 1);
    rt.step(); // a fires in frame 1 and sets b's timer to 1: b fires in frame 2, not 1
    EXPECT_TRUE(fired.empty());
    rt.step();
    EXPECT_EQ(fired, (std::vector<std::int64_t>{2}));
}

TEST_F(RuntimeTest, EasedMoveArrivesExactlyAndTimersSeeTheArrival) {
    Kind& k = block_kind("m");
    // A value the eased x never takes, so the check at the end also shows that the timer ran.
    double seen_x = -1;
    k.timer[0] = [&](Entity& e) { seen_x = e.x; };
    Entity& e = rt.create("m", 0, 0);
    rt.ease_move(e, 0, 0, 540, 0, 60, Ease::quartic_in_out);
    rt.set_timer(e, 0, 60);
    for (int i = 0; i < 59; ++i) rt.step();
    EXPECT_LT(e.x, 540);
    // The curve is nearly flat here: at 59 of 60 frames x is 540 - 270 * (1/30)^4, about 0.0003
    // short of the target. That is why this check needs a tight tolerance and the one after the
    // last frame asks for equality.
    EXPECT_NEAR(e.x, ease(Ease::quartic_in_out, 59, 0, 540, 60), 1e-9);
    rt.step();
    EXPECT_EQ(e.x, 540); // exactly, in phase 1, before the timer of the same frame
    EXPECT_EQ(seen_x, 540);
    EXPECT_FALSE(e.move.active);
}

TEST_F(RuntimeTest, ANewMoveReplacesTheRunningOneAndARemovedEntityStops) {
    block_kind("m");
    Entity& e = rt.create("m", 0, 0);
    rt.ease_move(e, 0, 0, 100, 0, 10, Ease::linear);
    rt.step();
    EXPECT_DOUBLE_EQ(e.x, 10);
    // The old move would have taken x to 20 in the next frame. The new one holds x at 10 and
    // covers 50 in 4 frames, so y is 12.5 after one.
    rt.ease_to(e, 10, 50, 4, Ease::linear); // from where it stands
    rt.step();
    EXPECT_DOUBLE_EQ(e.x, 10);
    EXPECT_DOUBLE_EQ(e.y, 12.5);
    // The reference is read again after the removal, so an entity's memory has to outlast
    // remove().
    rt.remove(e);
    EXPECT_FALSE(e.move.active);
}

TEST(Ease, CurvesMatchTheirFormulas) {
    // Start, change and duration. c is the distance and not the end point, so the curves finish at
    // 10 + 200 = 210.
    const double b = 10, c = 200, d = 60;
    struct Case {
        Ease id;
        double t, want;
    } cases[] = {
        {Ease::linear, 15, b + c * 0.25},
        {Ease::quartic_in, 30, b + c * std::pow(0.5, 4)},
        {Ease::quintic_in, 30, b + c * std::pow(0.5, 5)},
        {Ease::quartic_in_out, 15, b + c / 2 * std::pow(0.5, 4)},
        {Ease::quartic_in_out, 45, b - c / 2 * (std::pow(1.5 - 2, 4) - 2)},
        {Ease::quintic_out, 30, b + c * (std::pow(-0.5, 5) + 1)},
        {Ease::cubic_out_in, 15, b + c / 2 * (std::pow(-0.5, 3) + 1)},
        {Ease::cubic_out_in, 45, b + c / 2 * std::pow(0.5, 3) + c / 2},
        {Ease::bounce_out, 0, b},
        {Ease::bounce_out, 60, b + c},
    };
    // The in-out and out-in curves are tested once in each half, since each half has its own
    // formula. With d = 60 the halves meet at t = 30: quartic_in_out gives 10 + 100 * 0.0625 =
    // 16.25 at 15 and 10 + 100 * 1.9375 = 203.75 at 45.
    for (const auto& cs : cases)
        EXPECT_NEAR(ease(cs.id, cs.t, b, c, d), cs.want, 1e-9) << "ease " << static_cast<int>(cs.id) << " at " << cs.t;
    // Every curve starts at b and ends at b + c.
    for (Ease id : {Ease::linear, Ease::quartic_in, Ease::quintic_in, Ease::quartic_in_out, Ease::quintic_out, Ease::bounce_out,
                    Ease::cubic_out_in}) {
        EXPECT_NEAR(ease(id, 0, b, c, d), b, 1e-9) << static_cast<int>(id);
        EXPECT_NEAR(ease(id, d, b, c, d), b + c, 1e-9) << static_cast<int>(id);
    }
    // The bounce touches the end point before it lands and never overshoots it.
    for (int t = 0; t <= 60; ++t) EXPECT_LE(ease(Ease::bounce_out, t, 0, 1, 60), 1 + 1e-12);
    // The first touch falls at 1/2.75 of the duration, about t = 21.8. The whole-number loop above
    // steps over that moment, so it is asked for by itself.
    EXPECT_NEAR(ease(Ease::bounce_out, 60 / 2.75, 0, 1, 60), 1, 1e-9);
}

TEST_F(RuntimeTest, TurningIntoAnotherKindKeepsStateAndRunsTheNewCreation) {
    Kind& a = block_kind("bomb");
    Kind& b = rt.define_kind("blast");
    b.image = rt.images().id("thin");
    b.depth = -3;
    int steps_of_a = 0;
    a.step = [&](Entity&) { ++steps_of_a; };
    b.create = [&](Entity& e) { e.v[var::made] = 1; };
    // The entity to be turned stands between two others, so a kind change that took it out and
    // added it again at the end would show in the order.
    Entity& first = rt.create("bomb", 0, 0);
    Entity& e = rt.create("bomb", 64, 128);
    rt.create("bomb", 0, 0);
    e.hspeed = 3;
    e.v[var::fuse] = 7;
    // The new kind's creation handler has run by the time this returns: `made` is 1 before any
    // step(). It adds to the variables already there, and `fuse` keeps its 7.
    rt.turn_into(e, "blast");
    EXPECT_EQ(e.x, 64);
    EXPECT_EQ(e.hspeed, 3);
    EXPECT_EQ(e.v.get(var::fuse), 7);
    EXPECT_EQ(e.v.get(var::made), 1);
    EXPECT_EQ(e.image, rt.images().id("thin"));
    rt.step();
    EXPECT_EQ(steps_of_a, 2); // it runs the new kind's handlers only
    auto live = rt.live();
    ASSERT_EQ(live.size(), 3u);
    EXPECT_EQ(live[0], &first);
    EXPECT_EQ(live[1], &e); // its place in the order is kept
}

TEST_F(RuntimeTest, RemovedEntitiesRunNoFurtherHandlerAndIterationIsSafe) {
    Kind& k = block_kind("k");
    int steps = 0;
    k.step = [&](Entity& e) {
        ++steps;
        // The first one removes every other and makes a new one: the new one joins next phase.
        if (e.v.get(var::first) == 1) {
            // Removes entities while each() is walking over them and while the step phase is
            // walking over the same ones, so neither walk may trip over an entity that goes away.
            rt.each("k", [&](Entity& o) {
                if (&o != &e) rt.remove(o);
            });
            rt.create("k", 0, 0);
        }
    };
    Entity& e = rt.create("k", 0, 0);
    e.v[var::first] = 1;
    rt.create("k", 0, 0);
    rt.create("k", 0, 0);
    rt.step();
    // Three entities were there at the start. The first counts 1, removes the other two before
    // their turn and adds one that sits this phase out. It and the newcomer make the count of 2.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(rt.count("k"), 2);
}

TEST_F(RuntimeTest, BoxQueries) {
    Kind& piece = rt.define_kind("piece");
    piece.image = rt.images().id("thin");
    piece.solid = true;
    block_kind("floor", true);
    block_kind("ghost");
    Entity& p = rt.create("piece", 0, 0);
    rt.create("floor", 0, 64);
    rt.create("ghost", 64, 0);
    // Resting on the floor: one pixel lower is taken, its own place is free.
    EXPECT_TRUE(rt.place_free(p, 0, 0));
    // One pixel down the piece spans y 1 to 65 and overlaps the floor, which begins at 64, by one
    // row. In its own place the two edges share 64 without overlapping.
    EXPECT_FALSE(rt.place_free(p, 0, 1));
    // The thin box does not reach the cell beside it, even 16 pixels across.
    EXPECT_TRUE(rt.place_free(p, 16, 64 - 64));
    // The ghost is not solid, so place_free ignores it; place_meeting asks for a kind by name and
    // finds it, solid or not.
    EXPECT_FALSE(rt.place_meeting(p, 0, 0, "ghost"));
    EXPECT_FALSE(rt.place_meeting(p, 16, 0, "ghost")); // box x 32..64 just touches 64
    EXPECT_TRUE(rt.place_meeting(p, 17, 0, "ghost"));
    // The entity of a kind at a point: boxes are half-open.
    EXPECT_EQ(rt.at_point("piece", 16, 0), &p);
    EXPECT_EQ(rt.at_point("piece", 48, 0), nullptr);
    EXPECT_EQ(rt.at_point("piece", 15, 10), nullptr);
    // Snapping goes to the nearest lattice position, half-way up.
    Entity& s = rt.create("ghost", 95.9, 31);
    // In cells of 64, 95.9 is 1.498 and 31 is 0.48, which round to 1 and 0. Further down, 96 is
    // exactly 1.5 and goes up to 2, and -33 is -0.52 and goes to -1, or -64.
    Runtime::snap(s);
    EXPECT_EQ(s.x, 64);
    EXPECT_EQ(s.y, 0);
    s.x = 96, s.y = -33;
    Runtime::snap(s);
    EXPECT_EQ(s.x, 128);
    EXPECT_EQ(s.y, -64);
}

TEST_F(RuntimeTest, PressOnAnEntityNeedsThePointerOverItsBox) {
    Kind& k = block_kind("button");
    int presses = 0;
    k.press = [&](Entity&) { ++presses; };
    rt.create("button", 100, 100);
    rt.press(99, 120);
    rt.step();
    rt.release(99, 120);
    // The button covers 100 up to but not including 164 both ways. The first press missed by one
    // pixel at x 99; this one lies on the left edge and half a pixel inside the bottom one.
    rt.press(100, 163.5);
    rt.step();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(rt.pointer().held);
}

TEST_F(RuntimeTest, TheBackKeyReachesEveryListenerOnceInTheFrameItArrives) {
    Kind& k = block_kind("listener");
    std::vector<std::string> heard;
    k.back_key = [&](Entity& e) { heard.push_back("back x=" + std::to_string(int(e.x))); };
    k.step = [&](Entity& e) { heard.push_back("step x=" + std::to_string(int(e.x))); };
    rt.create("listener", 1, 0);
    rt.create("listener", 2, 0);
    // Only noted here and handed out in the next step(), to both listeners before either runs its
    // step handler. The second step() shows that the key is not delivered twice.
    rt.back();
    rt.step();
    rt.step();
    EXPECT_EQ(heard, (std::vector<std::string>{"back x=1", "back x=2", "step x=1", "step x=2", "step x=1", "step x=2"}));
}

TEST_F(RuntimeTest, SceneChangesTakeEffectBetweenFramesAndPlaceBeforeCreating) {
    SceneData data;
    Placement p1{"first", 1, 2};
    Placement p2{"second", 3, 4};
    data.placements = {p1, p2};
    // The fixture has already added "b" without contents; adding it again gives it these
    // placements.
    rt.add_scene("b", data);
    int seen_second_at_create = 0;
    std::vector<std::string> order;
    rt.define_kind("first").create = [&](Entity&) {
        // Counts 1 although "second" comes later in the list, because all placements stand in the
        // scene before the first creation handler runs.
        seen_second_at_create = rt.count("second");
        order.push_back("first");
    };
    rt.define_kind("second").create = [&](Entity&) { order.push_back("second"); };
    rt.set_scene_code("b", [&] { order.push_back("code"); });
    Kind& k = rt.define_kind("leaver");
    int steps = 0;
    k.step = [&](Entity&) {
        ++steps;
        // Asks for the change in the middle of a frame. The frame is finished first and the scene
        // is swapped before step() returns, so "leaver" steps once and is gone.
        rt.goto_scene("b");
    };
    rt.create("leaver", 0, 0);
    rt.step();
    EXPECT_EQ(rt.scene(), "b");
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(rt.count("leaver"), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "code"}));
    EXPECT_EQ(seen_second_at_create, 1);
}

TEST_F(RuntimeTest, BlinkSequenceSetsFramesAtItsMomentsAndLoops) {
    block_kind("eyes");
    Timeline tl;
    tl.moments = {{2, [](Entity& e) { e.frame = 1; }}, {4, [](Entity& e) { e.frame = 0; }}};
    int id = rt.add_timeline("blink", std::move(tl));
    Entity& e = rt.create("eyes", 0, 0);
    // Stops the image's own animation, so the timeline is the one thing that changes the frame.
    e.anim_speed = 0;
    rt.timeline_start(e, id, true);
    std::vector<int> frames;
    for (int i = 0; i < 10; ++i) {
        rt.step();
        frames.push_back(e.display_frame());
    }
    // Step n plays moment (n - 1) mod 5. Moment 2 falls in steps 3 and 8 and moment 4 in steps 5
    // and 10, so the loop starts over right after the last moment.
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 0, 0, 0, 1, 1, 0}));
}

TEST_F(RuntimeTest, PathIsFollowedAtItsSpeedAndReversesAtItsEnds) {
    block_kind("hand");
    int id = rt.add_path("line", Path{{{0, 0}, {10, 0}}, false});
    Entity& e = rt.create("hand", 50, 50);
    rt.path_start(e, id, 4, PathEnd::reverse, false);
    std::vector<double> xs;
    for (int i = 0; i < 6; ++i) {
        rt.step();
        xs.push_back(e.x);
    }
    // The points are taken relative to where the entity stands, so the line runs from 50 to 60.
    // The third step would reach 62; the 2 beyond the end are walked back, giving 58.
    EXPECT_EQ(xs, (std::vector<double>{54, 58, 58, 54, 50, 54}));
}

TEST_F(RuntimeTest, DrawingByDepthAndTheGlobalStatePersists) {
    Kind& a = block_kind("a");
    a.depth = 5;
    Kind& b = block_kind("b");
    b.depth = -5;
    b.draw = [&](Entity& e) {
        rt.draw().set_colour(Colour::hex(0xFF0000));
        rt.draw().text(e.x, e.y, "hi");
    };
    // Leaves depth at 0 and sets no colour before drawing. It is drawn before "b" turns the colour
    // red, so it is white in the first frame and red in the second.
    Kind& c = rt.define_kind("c");
    c.draw = [&](Entity& e) { rt.draw().text(e.x, e.y, "again"); };
    rt.create("b", 0, 0);
    rt.create("a", 0, 0);
    rt.create("c", 0, 0);
    rt.step();
    const auto& cmds = rt.draw().commands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].type, DrawCmd::Type::image); // depth 5 first
    EXPECT_EQ(cmds[1].text, "again");              // depth 0
    EXPECT_EQ(cmds[1].colour, kWhite);
    EXPECT_EQ(cmds[2].text, "hi"); // depth -5 on top
    rt.step();
    EXPECT_EQ(rt.draw().commands()[1].colour, Colour::hex(0xFF0000)); // last frame's colour stays
}

TEST_F(RuntimeTest, SceneCodeSetBeforeItsSceneIsReadKeepsTheOrderOfScenes) {
    // Subsystems set their scenes' code before the scene files are read.
    rt.set_scene_code("second", [] {});
    rt.add_scene("first");
    rt.add_scene("second");
    rt.add_scene("third");
    // The fixture's own scenes "a" and "b" come first in the order, so just the last three are
    // compared.
    const std::vector<std::string> order(rt.scene_order().end() - 3, rt.scene_order().end());
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    const auto scenes = rt.scene_order().size();
    // Passes, since the code given early for "second" has found its scene by now.
    rt.validate_scenes();
    // Code for a scene that never comes is a misspelt name.
    rt.set_scene_code("secnod", [] {});
    EXPECT_THROW(rt.validate_scenes(), NameError);
    EXPECT_EQ(rt.scene_order().size(), scenes);
}
