// The objectives scene: what it shows, what it posts, the goal card and the level dispatch.
#include "frame/curtains.h"
#include "level/objetivos.h"
#include "support/game_fixture.h"

#include <fstream>

using namespace kv;
using kv::testing::GameFixture;

namespace {

struct Objectives : GameFixture {
    Objectives() { boot(); }
    // Opens the objectives for a level. The level is set before the scene change, because the
    // scene picks its card from it, and one frame is run before returning, which counts in the
    // timings below.
    void enter(double nivel) {
        g->nivel = nivel;
        rt.goto_scene("objetivos");
        step();
    }
    // Returns the first goal card on the scene, or null when there is none.
    Entity* card() {
        for (const char* k : kGoalCards)
            if (Entity* e = rt.first(k)) return e;
        return nullptr;
    }
};

} // namespace

// Points must be exactly 10000 or 15000 and jelly 0 or 1, while gold is an amount: 1, 2, 3 and 9
// all give a "dinero" card. Anything else, such as 12000 points, jelly 2 or gold -1, gives an
// empty name.
TEST(GoalCard, OneForEachCombinationOfGoalsAndNoneForAnyOther) {
    struct Case {
        double points, jelly, gold;
        const char* card;
    } cases[] = {
        {10000, 0, 0, "10000"},
        {10000, 1, 0, "10000_hielo"},
        {10000, 0, 1, "10000_dinero"},
        {10000, 1, 9, "10000_dinero_hielo"},
        {15000, 0, 0, "15000"},
        {15000, 1, 0, "15000_hielo"},
        {15000, 0, 3, "15000_dinero"},
        {15000, 1, 2, "15000_dinero_hielo"},
        {12000, 0, 0, ""},
        {10000, 2, 0, ""},
        {15000, 0, -1, ""},
        {INFINITY, 0, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(goal_card(c.points, c.jelly, c.gold), c.card) << c.card;
}

TEST_F(Objectives, ShowsTheLevelsCardTheTotalAndTheLevelAndPostsTheTotal) {
    // The saved scores add up to 27500.5, and both the shown total and the posted one are 27500,
    // without the half point.
    std::ofstream(save_path()) << "[data1]\nscore_nivel_1=12000\nscore_nivel_100=15500.5\nmd5=\"x\"\n";
    games.is_available = true;
    const std::pair<double, const char*> cases[] = {
        {1, "10000"}, {24, "10000"}, {25, "10000_hielo"}, {56, "15000_dinero"}, {65, "15000_dinero_hielo"}, {100, "15000_hielo"}};
    for (const auto& [level, kind] : cases) {
        // Cleared before each opening, so the comparison below sees only what this one posted.
        games.calls.clear();
        enter(level);
        ASSERT_NE(card(), nullptr) << level;
        EXPECT_EQ(rt.kind_name(card()->kind), kind) << level;
        EXPECT_EQ(card()->x, 256);
        EXPECT_EQ(card()->y, 455);
        EXPECT_EQ(g->puntos_totales, 27500) << level;
        // Every time the scene opens, changed or not.
        EXPECT_EQ(games.calls, std::vector<std::string>{"score " + game->settings.leaderboard + " 27500"});
    }
    // Gives the labels time to glide in and come to rest before their places are checked.
    step(90);
    EXPECT_EQ(rt.first("puntos_totales")->y, 825);
    EXPECT_EQ(rt.first("level")->y, 10);
    // Without the game service the scene still opens, but no score may be posted.
    games.is_available = false;
    games.calls.clear();
    enter(1);
    EXPECT_TRUE(games.calls.empty());
}

TEST_F(Objectives, ALevelWithoutACardShowsNone) {
    enter(0);
    EXPECT_EQ(card(), nullptr);
}

TEST_F(Objectives, AReadyAdShowsFiftyFramesIn) {
    for (bool loaded : {false, true}) {
        ads.calls.clear();
        g->loaded = loaded;
        enter(3);
        // With the frame inside enter() this makes 50 frames, the last one without an ad. The
        // single step that follows brings its moment.
        step(49);
        EXPECT_TRUE(ads.calls.empty());
        step();
        EXPECT_EQ(ads.calls, loaded ? std::vector<std::string>{"show"} : std::vector<std::string>{});
        // Holds in both passes: an ad that was loaded is used up by being shown, and one that was
        // not stays unloaded.
        EXPECT_FALSE(g->loaded);
    }
}

TEST_F(Objectives, NoAdShowsOverCurtainsClosingOnTheScene) {
    // A quick press on the goal card, or the back key, before the ad's moment: the ad stays
    // loaded for the next objectives, and shows there.
    for (const bool by_back : {false, true}) {
        SCOPED_TRACE(by_back ? "the back key" : "the goal card");
        ads.calls.clear();
        g->loaded = 1;
        enter(3);
        step(20);
        if (by_back) rt.back();
        else rt.press(256, 455);
        step();
        if (!by_back) rt.release(256, 455);
        // 20 + 1 + 40 frames after entering, well past the ad's moment at 50, so the silence is
        // due to the closing curtains and not to checking too early.
        step(40);
        EXPECT_TRUE(ads.calls.empty());
        EXPECT_EQ(g->loaded, 1);
    }
    // loaded is not set again here: the ad kept from the pass before is the one that shows.
    enter(3);
    step(50);
    EXPECT_EQ(ads.calls, std::vector<std::string>{"show"});
}

TEST_F(Objectives, TheCardEntersTheLevelOnceAsTheCurtainsMeetASecondPressPutsItOff) {
    enter(2);
    step(60);
    rt.press(256, 455);
    step();
    rt.release(256, 455);
    step(20);
    rt.press(100, 300); // still on the card
    step();
    rt.release(100, 300);
    // The entry is timed from the second press: 60 frames after the one that takes it the scene
    // changes, and this stops one frame short. Timed from the first press, 21 frames earlier, the
    // level would already have opened.
    step(59);
    EXPECT_EQ(rt.scene(), "objetivos");
    EXPECT_GT(rt.first("puntos_totales")->y, 1000); // gliding out
    step();
    EXPECT_EQ(rt.scene(), "room2");
    // Two presses still start the level a single time, with one controller in the room.
    EXPECT_EQ(rt.count("init_nivel"), 1);
}

TEST(LevelDispatch, EveryLevelHasItsOwnScene) {
    Runtime rt;
    NullAdvertising ads;
    NullGameServices games;
    NullShare share;
    NullPower power;
    // The null services are set before the game is built on this runtime.
    rt.services = Services{&ads, &games, &share, &power};
    std::string dir = kv::testing::make_temp_dir();
    Game game(rt, KIVARO_SOURCE_DATA_DIR, dir, game_subsystems());
    for (int n = 1; n <= kLevels; ++n) game.g.vect_nivel[static_cast<std::size_t>(n)] = n;
    // Levels 1 and 100 are the two ends of the range. 0 and 101 lie just outside it and 1.5 is no
    // whole level, so these give an empty scene name.
    const std::pair<double, const char*> cases[] = {{1, "room1"}, {100, "room100"}, {0, ""}, {101, ""}, {1.5, ""}};
    for (const auto& [level, scene] : cases) {
        game.g.nivel = level;
        EXPECT_EQ(level_scene(game), scene) << level;
    }
    std::filesystem::remove_all(dir);
}
