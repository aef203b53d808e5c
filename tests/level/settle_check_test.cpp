// The settle check: when it judges, what it judges, and when it tries again.
#include "board/board.h"
#include "support/game_fixture.h"

#include <functional>
#include <string>

using namespace kv;
using kv::testing::GameFixture;

namespace {

// A level of two resting rows (8 and 9) whose kinds the test sets after the level start.
struct Settle : GameFixture {
    // The controller whose timer 0 runs the settle check. Each start_level replaces it, so a
    // pointer kept from an earlier start must not be used.
    Entity* level = nullptr;

    Settle() { boot(); }

    // Sets up a still board with no move on it and play open, the state from which each case
    // departs by one or two changes.
    void start_level() {
        enter_test_scene();
        walls_under();
        for (int r = 8; r <= 9; ++r)
            for (int c = 0; c < kColumns; ++c) tile(1, c, r);
        g->nivel = 1;
        level = &rt.create("init_nivel", 0, 0);
        // No group anywhere: neighbours across the rows differ by 2 to 4, along a row by 1.
        rt.each("moviles", [&](Entity& t) {
            // Over columns 0 to 7 an even row gets 1 2 3 4 5 6 7 1 and an odd row 4 5 6 7 1 2 3 4.
            const Cell c = cell_of(t.x, t.y);
            t.frame = (c.column + 3 * (c.row % 2)) % 7 + 1;
        });
    }
    // Looks at the middle of the cell; row 0 lies one cell down, hence row + 1. Column 4, row 8 is
    // the point 288, 608. A tile must be there, as the result is dereferenced unchecked.
    Entity& tile_at(int column, int row) { return *rt.at_point("moviles", column * kCell + 32, (row + 1) * kCell + 32); }
    // Turns the left end of the bottom row into 5 5 5, a group of three and the only move on the
    // board.
    void give_a_move() {
        for (int c = 0; c < 3; ++c) tile_at(c, 9).frame = 5;
    }
    void meet_the_goals() { rt.score = g->goal_points(1); }
};

} // namespace

TEST_F(Settle, JudgesOnlyAStillBoardWithNoPowerUpAtWork) {
    // The four flags are read from what the check leaves behind: the timer of the lost sign, the
    // controller's own timer, the timer of the won sign together with the stopped clock, and the
    // mark in the cell map.
    struct Case {
        const char* name;
        std::function<void(Settle&)> set_up;
        bool lost, rearmed, win_started, rebuilt;
    } cases[] = {
        {"a tile off the lattice", [](Settle& s) { s.tile_at(4, 8).x += 8; }, false, true, false, false},
        {"a falling tile", [](Settle& s) { s.tile_at(4, 8).y -= 20; }, false, true, false, false},
        {"a line power-up", [](Settle& s) { s.rt.create("powerup_horizontal", -1000, -1000); }, false, true, false, false},
        {"a projectile in flight", [](Settle& s) { s.rt.create("power_abajo", -1000, -1000); }, false, true, false, false},
        {"a bomb's blast", [](Settle& s) { s.rt.create("power_bomba", -1000, -1000); }, false, true, false, false},
        {"no move, goals unmet", [](Settle&) {}, true, false, false, true},
        {"a move left", [](Settle& s) { s.give_a_move(); }, false, true, false, true},
        {"play over", [](Settle& s) { s.g->jugando = 0; }, false, false, false, false},
        {"three caged tiles of one kind",
         [](Settle& s) {
             s.give_a_move();
             for (int c = 0; c < 3; ++c) s.place("jaula1", c, 9);
         },
         true, false, false, true},
        {"gold where the third tile would be",
         [](Settle& s) {
             // Two fives and a piece of gold make no group, so the board counts as having no move.
             for (int c = 0; c < 2; ++c) s.tile_at(c, 9).frame = 5;
             Entity& third = s.tile_at(2, 9);
             s.rt.remove(third);
             s.place("oro", 2, 9);
         },
         true, false, false, true},
        {"goals met, a move left",
         [](Settle& s) {
             s.give_a_move();
             s.meet_the_goals();
         },
         false, true, false, true},
        {"goals met, no move left", [](Settle& s) { s.meet_the_goals(); }, false, true, true, true},
        {"points reached but jelly left, no move",
         [](Settle& s) {
             s.meet_the_goals();
             s.place("gelatina", 5, 2);
         },
         true, false, false, true},
        {"points reached but gold still owed, no move",
         [](Settle& s) {
             s.meet_the_goals();
             s.g->objetivo_oro_tmp = 1;
         },
         true, false, false, true},
    };
    for (const auto& c : cases) {
        start_level();
        Entity& barra = *rt.first("barra");
        rt.set_timer(barra, 0, 100); // the clock running
        c.set_up(*this);
        g->set_cell(7, 0, kPowerCell); // a mark that only a rebuild clears
        // Makes the check due in the very next frame, whatever was left on the controller's timer.
        rt.set_timer(*level, 0, 1);
        step();
        Entity& failed = *rt.first("cartel_no_superado");
        Entity& passed = *rt.first("cartel_superado");
        // A timer that is not running reads -1. A lost level leaves 1 here, and that last frame is
        // what ends play in the second step below.
        EXPECT_EQ(rt.timer_left(failed, 0), c.lost ? 1 : -1) << c.name;
        EXPECT_EQ(rt.timer_left(*level, 0), c.rearmed ? 150 : -1) << c.name;
        EXPECT_EQ(rt.timer_left(passed, 0), c.win_started ? 30 : -1) << c.name;
        // One frame takes the clock from 100 to 99. Only a win stops it; a lost level leaves it
        // running in this frame.
        EXPECT_EQ(rt.timer_left(barra, 0), c.win_started ? -1 : 99) << c.name;
        EXPECT_EQ(g->cell(7, 0) != kPowerCell, c.rebuilt) << c.name;
        // A lost level stops the frame after.
        const double playing = g->jugando;
        step();
        EXPECT_EQ(g->jugando, c.lost ? 0 : playing) << c.name;
    }
}

TEST_F(Settle, KeepsTryingEvery150FramesWhileAMoveIsLeft) {
    start_level();
    give_a_move();
    // The check falls in the 150th frame and sets the timer again at once, so it reads a full 150
    // and not 0.
    step(150);
    EXPECT_EQ(rt.timer_left(*level, 0), 150);
    step(150);
    EXPECT_EQ(rt.timer_left(*level, 0), 150);
    EXPECT_EQ(g->jugando, 1);
    // Then the move goes: the next check finds the level lost.
    tile_at(1, 9).frame = 2;
    // The check comes after 150 frames and starts the lost sign's one-frame timer; the extra frame
    // lets that timer end play. The controller's timer then stays off.
    step(151);
    EXPECT_EQ(g->jugando, 0);
    EXPECT_EQ(rt.timer_left(*level, 0), -1);
}
