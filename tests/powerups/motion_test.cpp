/*
 * Checks how power-ups fall, land and slide, before any of them goes off. Pieces are placed on a
 * walled board, stepped for fewer frames than the 90 of the shortest fuse, and then read for
 * position, speed, the me_muevo and toca_por_abajo flags, the cell map and the fall sounds.
 * Entities and the cell map are separate state: a landing changes both, so the tests look at both.
 */
#include "frame/entity_vars.h"
#include "powerups/powerup_board.h"

#include <vector>

using namespace kv;
using kv::testing::PowerupBoard;

namespace {

// The base constructor has already booted the game when this body runs, so the board can be laid
// out at once. restart() removes these walls again, so a table test has to call walls() for each
// case.
struct PowerupMotion : PowerupBoard {
    PowerupMotion() {
        walls();
        for (auto& col : g->mapa) col.fill(kFree);
    }
};

constexpr const char* kResting[] = {"powerup_horizontal", "powerup_vertical", "powerup_bomba", "powerup_rayo"};

} // namespace

TEST_F(PowerupMotion, FallsFasterUpToSixteenAndLandsSnappedOnTheCellBelow) {
    Entity& p = place("powerup_bomba", 1, 2);
    std::vector<double> moved;
    // Reading y before the step makes each entry the distance of one frame, not a running total.
    for (int i = 0; i < 6; ++i) {
        double y = p.y;
        step();
        moved.push_back(p.y - y);
    }
    EXPECT_EQ(moved, (std::vector<double>{4, 8, 12, 16, 16, 16}));
    EXPECT_EQ(p.v.get(var::me_muevo), 1);
    EXPECT_EQ(p.v.get(var::toca_por_abajo), 0);
    // The six frames above covered 72 of the 448 pixels down to row 9. The remaining 376 are not a
    // multiple of 16, so ending at exactly 640 depends on the snap at landing.
    step(40);
    EXPECT_EQ(p.x, 64);
    EXPECT_EQ(p.y, 10 * kCell); // row 9, on the floor of the board
    EXPECT_EQ(p.hspeed, 0);
    EXPECT_EQ(p.vspeed, 0);
    EXPECT_EQ(p.v.get(var::me_muevo), 0);
    EXPECT_EQ(p.v.get(var::toca_por_abajo), 1);
}

TEST_F(PowerupMotion, LandingMarksTheNewCellAndCagedTilesButNotTheCellLeft) {
    // One power-up of every kind falls from row 2; a caged tile and a plain one lie on row 9.
    const int columns[] = {0, 1, 5, 6};
    for (int i = 0; i < 4; ++i) {
        place(kResting[i], columns[i], 2);
        g->set_cell(columns[i], 2, 3); // what the cell held before the fall
    }
    // The map entries are written by hand to differ from the expected result: the caged tile's 4
    // has to become kFree, while the plain tile's 2 has to survive the same landings.
    tile(4, 7, 9);
    place("jaula1", 7, 9);
    g->set_cell(7, 9, 4);
    tile(2, 2, 9);
    g->set_cell(2, 9, 2);
    step(40);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kResting[i]);
        EXPECT_EQ(g->cell(columns[i], 9), kPowerCell);
        EXPECT_EQ(g->cell(columns[i], 2), 3);
    }
    EXPECT_EQ(g->cell(7, 9), kFree); // caged
    EXPECT_EQ(g->cell(2, 9), 2);     // uncaged: left as it was
    // Four landings in one frame: the first fall sound covers the others.
    EXPECT_EQ(fall_sounds(), 1);
}

TEST_F(PowerupMotion, NoFallSoundOverOneThatPlays) {
    // Just one of the four fall sounds is playing, and that is enough to keep all four from
    // starting. The log is cleared so that it covers the landing alone.
    rt.sound().loop("snd_caida3");
    rt.sound().clear_log();
    Entity& p = place("powerup_horizontal", 1, 7);
    step(20);
    ASSERT_EQ(p.y, 10 * kCell);
    EXPECT_EQ(fall_sounds(), 0);
    EXPECT_EQ(g->cell(1, 9), kPowerCell); // the landing itself still happens
}

TEST_F(PowerupMotion, RestingPowerUpsSlideOnlyBesideAPushFloorAndNeverInTheMiddleColumns) {
    struct Piece {
        const char* kind;
        int column, row;
    };
    struct Case {
        const char* name;
        int column;
        std::vector<Piece> pieces;
        // Expected speed after one frame, negative to the left; 0 means that the power-up stays
        // where it is.
        double hspeed;
    } cases[] = {
        {"left push floor over a free cell", 6, {{"suelo_empuja_izquierda", 5, 8}}, -16},
        {"right push floor over a free cell", 1, {{"suelo_empuja_derecha", 2, 8}}, +16},
        {"both sides: left first", 6, {{"suelo_empuja_izquierda", 5, 8}, {"suelo_empuja_derecha", 7, 8}}, -16},
        {"left cell taken", 6, {{"suelo_empuja_izquierda", 5, 8}, {"moviles", 5, 9}, {"suelo_empuja_derecha", 7, 8}}, +16},
        {"a floor of the other side", 6, {{"suelo_empuja_derecha", 5, 8}, {"suelo_empuja_izquierda", 7, 8}}, 0},
        {"destructible floors do not push a power-up",
         6,
         {{"suelo_destruible_izquierda", 5, 8}, {"suelo_destruible_derecha", 7, 8}},
         0},
        {"floor two cells up", 6, {{"suelo_empuja_izquierda", 5, 7}}, 0},
        {"column 3", 3, {{"suelo_empuja_izquierda", 2, 8}, {"suelo_empuja_derecha", 4, 8}}, 0},
        {"column 4", 4, {{"suelo_empuja_izquierda", 3, 8}, {"suelo_empuja_derecha", 5, 8}}, 0},
        {"column 2 may slide into the middle", 2, {{"suelo_empuja_derecha", 3, 8}}, +16},
        {"column 5 may slide into the middle", 5, {{"suelo_empuja_izquierda", 4, 8}}, -16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        walls();
        for (const Piece& p : c.pieces) {
            Entity& e = place(p.kind, p.column, p.row);
            // place() takes a kind name and a cell but no tile kind, unlike tile(), so a plain
            // tile has its frame set here.
            if (rt.is(e, "moviles")) e.frame = 1;
        }
        Entity& p = place("powerup_vertical", c.column, 9);
        step();
        EXPECT_EQ(p.hspeed, c.hspeed);
        // The slide moves the power-up in the very frame it starts: from column 6, x goes from 384
        // to 368.
        EXPECT_EQ(p.x, c.column * kCell + c.hspeed);
        EXPECT_EQ(p.v.get(var::me_muevo), c.hspeed != 0 ? 1 : 0);
    }
}
