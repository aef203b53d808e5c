// Releasing the pointer: a chain judged by its length, cleared with its points, bursts and
// jelly, the power-up it earns at its last tile, and the settle check put 150 frames ahead.
#include "board/board.h"
#include "board/chain_level.h"
#include "frame/entity_vars.h"
#include "powerups/powerups.h"

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace kv;
using kv::testing::kLineKinds;

namespace {

// The test lays the tiles and marks the chain.
struct ReleaseBoard : kv::testing::ChainLevel {
    ReleaseBoard() {
        // Hold the pointer down in the strip above the board, where a press starts nothing.
        rt.press(300, 10);
        step();
        rt.set_timer(*controller, 0, 40);
        rt.sound().clear_log();
    }

    // One row of tiles on row 9, standing on a wall: a digit a tile of that kind.
    void lay_row(const std::string& kinds) {
        walls_under();
        for (std::size_t c = 0; c < kinds.size(); ++c) tile(kinds[c] - '0', static_cast<int>(c), 9);
    }
    Entity* at(int c, int r) { return rt.at_point("moviles", c * kCell + 32, (r + 1) * kCell + 32); }

    // Marks the tiles of `cells` of row 9 as the chain that a drag through them leaves behind,
    // with a connector line of every kind.
    void chain(const std::vector<int>& columns) {
        int n = 0;
        for (int c : columns) {
            Entity* t = at(c, 9);
            ASSERT_NE(t, nullptr);
            g->ficha_inicial = t->frame;
            t->frame += 10;
            t->v[var::numero_tocada] = ++n;
            g->punto_control_x = t->x;
            g->punto_control_y = t->y;
        }
        g->contadas = n;
        for (const char* k : kLineKinds) rt.create(k, 200, 200);
    }

    void release_at(double x, double y) {
        rt.release(x, y);
        step();
    }

    int lines() const {
        int n = 0;
        for (const char* k : kLineKinds) n += rt.count(k);
        return n;
    }
    int power_ups() const {
        int n = 0;
        for (int k : powerup_kinds(*game).all()) n += rt.count(k);
        return n;
    }
    // Particles of effect k (1..4) within one frame's flight of (x, y).
    int particles_near(int k, double x, double y) {
        int n = 0;
        for (const Particle& p : rt.particles().particles(k - 1)) n += std::hypot(p.x - x, p.y - y) <= 9 ? 1 : 0;
        return n;
    }
    int particles(int k) { return static_cast<int>(rt.particles().particles(k - 1).size()); }

    // Every release ends in idle, with the settle check 150 frames ahead.
    void expect_idle() {
        EXPECT_EQ(g->contadas, 0);
        EXPECT_EQ(g->ficha_inicial, -5000);
        EXPECT_EQ(g->punto_control_x, -1000);
        EXPECT_EQ(g->punto_control_y, -1000);
        EXPECT_EQ(lines(), 0);
        EXPECT_EQ(rt.timer_left(*controller, 0), 150);
        rt.each("moviles", [](Entity& t) { EXPECT_FALSE(tile_selected(t)) << t.x << "," << t.y; });
    }
};

struct LengthCase {
    int length;
    int kind;
    const char* power_up; // none for fewer than four
    int burst1, burst2, burst3;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << "a chain of " << c.length << " of kind " << c.kind; }

struct ReleaseLength : ReleaseBoard, ::testing::WithParamInterface<LengthCase> {};

} // namespace

// A chain laid left to right along row 9, released at (300, 500); the rest of the row holds
// tiles of another kind.
TEST_P(ReleaseLength, JudgesTheChainByItsLength) {
    const LengthCase& c = GetParam();
    std::string row(kColumns, c.kind == 7 ? '1' : '7');
    for (int i = 0; i < c.length; ++i) row[static_cast<std::size_t>(i)] = static_cast<char>('0' + c.kind);
    lay_row(row);
    std::vector<int> columns;
    for (int i = 0; i < c.length; ++i) columns.push_back(i);
    chain(columns);
    rebuild_mapa(*game);
    const double last_x = (c.length - 1) * kCell, last_y = 10 * kCell;

    release_at(300, 500);
    expect_idle();

    if (c.length < 3) {
        EXPECT_EQ(rt.count("moviles"), kColumns);
        for (int i = 0; i < c.length; ++i) EXPECT_EQ(at(i, 9)->display_frame(), c.kind);
        EXPECT_EQ(rt.score, 0);
        EXPECT_EQ(rt.count("puntos_subiendo"), 0);
        EXPECT_TRUE(played().empty());
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(particles(k), 0);
        EXPECT_EQ(power_ups(), 0);
        return;
    }

    EXPECT_EQ(rt.score, c.length * 100); // at once
    EXPECT_EQ(g->puntos, c.length * 100);
    ASSERT_EQ(rt.count("puntos_subiendo"), 1);
    const Entity* number = rt.first("puntos_subiendo");
    EXPECT_EQ(number->x, 300);
    EXPECT_EQ(number->y, 500 - 8); // made at the release, risen one frame since
    EXPECT_EQ(rt.count("moviles"), kColumns - c.length);
    for (int i = 0; i < c.length; ++i) EXPECT_EQ(at(i, 9), nullptr) << i;

    const int bursts[] = {0, c.burst1, c.burst2, c.burst3, 0};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE("effect " + std::to_string(k));
        EXPECT_EQ(particles(k), c.length * bursts[k]);
        for (int i = 0; i < c.length; ++i) EXPECT_EQ(particles_near(k, i * kCell, 10 * kCell), bursts[k]) << i;
    }

    if (!c.power_up) {
        EXPECT_EQ(power_ups(), 0);
        for (int i = 0; i < c.length; ++i) EXPECT_EQ(g->cell(i, 9), c.kind);
        EXPECT_TRUE(played().empty());
        return;
    }
    EXPECT_EQ(power_ups(), 1);
    ASSERT_EQ(rt.count(c.power_up), 1);
    EXPECT_EQ(rt.first(c.power_up)->x, last_x);
    EXPECT_EQ(rt.first(c.power_up)->y, last_y);
    EXPECT_EQ(g->cell(c.length - 1, 9), kPowerCell);
    for (int i = 0; i + 1 < c.length; ++i) EXPECT_EQ(g->cell(i, 9), c.kind) << i;
    if (c.length == 6) EXPECT_EQ(played(), std::vector<std::string>{"snd_tic_tac"});
    else EXPECT_TRUE(played().empty());
    if (c.length >= 7) {
        EXPECT_EQ(g->ficha_del_rayo, c.kind);
        EXPECT_EQ(g->x_powerup_rayo, last_x);
        EXPECT_EQ(g->y_powerup_rayo, last_y);
    }
}

INSTANTIATE_TEST_SUITE_P(Release, ReleaseLength,
                         ::testing::Values(LengthCase{1, 3, nullptr, 0, 0, 0}, LengthCase{2, 2, nullptr, 0, 0, 0},
                                           LengthCase{3, 2, nullptr, 4, 4, 4}, LengthCase{4, 2, "powerup_horizontal", 3, 3, 3},
                                           LengthCase{5, 2, "powerup_vertical", 2, 2, 2},
                                           LengthCase{6, 2, "powerup_bomba", 2, 1, 2}, LengthCase{7, 5, "powerup_rayo", 2, 1, 2},
                                           LengthCase{8, 5, "powerup_rayo", 2, 1, 2}),
                         [](const auto& test) { return "Of" + std::to_string(test.param.length); });

namespace {
// Whether the chain runs against the order of entities, so that its last tile comes first.
struct LastTile : ReleaseBoard, ::testing::WithParamInterface<bool> {};
} // namespace

TEST_P(LastTile, GivesUpItsJellyAndBurstsOnce) {
    lay_row("33337777");
    for (int c : {0, 1, 2, 3, 5}) place("gelatina", c, 9);
    const bool backwards = GetParam();
    chain(backwards ? std::vector<int>{3, 2, 1, 0} : std::vector<int>{0, 1, 2, 3});
    const int last = backwards ? 0 : 3;

    release_at(300, 500);
    ASSERT_EQ(rt.count("gelatina"), 1); // only the jelly beside the chain is left
    EXPECT_EQ(rt.first("gelatina")->x, 5 * kCell);
    for (int k = 1; k <= 3; ++k)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(particles_near(k, c * kCell, 10 * kCell), 3) << k << " " << c;
    ASSERT_EQ(rt.count("powerup_horizontal"), 1);
    EXPECT_EQ(rt.first("powerup_horizontal")->x, last * kCell);
    EXPECT_EQ(power_ups(), 1);
    EXPECT_EQ(rt.count("moviles"), 4);
}

INSTANTIATE_TEST_SUITE_P(Release, LastTile, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "FirstInOrder" : "LastInOrder"; });

TEST_F(ReleaseBoard, AReleaseWithoutAChainStillArmsTheSettleCheck) {
    lay_row("11223344");
    g->punto_control_x = g->punto_control_y = -5000; // as a cage left it
    g->ficha_inicial = 2;
    release_at(8, 10 * kCell + 32); // beside the first tile's box
    expect_idle();
    EXPECT_EQ(rt.count("moviles"), kColumns);
    EXPECT_EQ(rt.score, 0);
    EXPECT_TRUE(played().empty());
}

TEST_F(ReleaseBoard, AReleaseInASceneWithoutTilesDoesNothing) {
    g->contadas = 2;
    g->ficha_inicial = 3;
    rt.create("linea_horiz", 200, 200);
    release_at(300, 500);
    EXPECT_EQ(g->contadas, 2);
    EXPECT_EQ(g->ficha_inicial, 3);
    EXPECT_EQ(lines(), 1);
    EXPECT_EQ(rt.timer_left(*controller, 0), 39);
}

TEST_F(ReleaseBoard, APowerUpTakesTheLastTilesPlaceAfterANewTileMovedTheControlPoint) {
    lay_row("11115555");
    chain({0, 1, 2, 3});
    reset_chain_state(*g); // a feeder's tile arrived during the drag: control point (-1000, -1000)
    release_at(300, 500);
    Entity* p = rt.first("powerup_horizontal");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, 3 * kCell); // where the chain's last tile stood, not off the board
    EXPECT_EQ(p->y, 10 * kCell);
    EXPECT_EQ(g->cell(3, 9), kPowerCell);
    EXPECT_EQ(rt.count("moviles"), 4);
}

TEST_F(ReleaseBoard, AChainIsClearedAfterPlayHasEnded) {
    lay_row("66612345");
    chain({0, 1, 2});
    g->jugando = 0;
    release_at(300, 500);
    EXPECT_EQ(rt.score, 300);
    EXPECT_EQ(rt.count("moviles"), 5);
}

TEST_F(ReleaseBoard, APlayersChainScoresThroughThePointer) {
    lay_row("11123456");
    release_at(300, 10); // let go of the fixture's hold
    rt.sound().clear_log();
    const double y = 10 * kCell + 32;
    rt.press(32, y);
    step();
    rt.move(96, y);
    step();
    rt.move(160, y);
    step();
    rt.release(160, y);
    step();
    EXPECT_EQ(rt.score, 300);
    EXPECT_EQ(played(), (std::vector<std::string>{"snd_combo1", "snd_combo2", "snd_combo3"}));
    EXPECT_EQ(rt.count("moviles"), 5);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(at(c, 9), nullptr) << c;
    ASSERT_EQ(rt.count("puntos_subiendo"), 1);
    EXPECT_EQ(rt.first("puntos_subiendo")->x, 160);
    expect_idle();
}
