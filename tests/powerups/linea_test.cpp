/*
 * Checks the two line power-ups from fuse to flight. When timer 0 runs out, after 90 frames unless
 * a test shortens it, the power-up entity itself turns into one projectile and keeps its id, while
 * a second one is made for the opposite direction. The tests build a small board, step past that
 * frame and then read score, counts and ids. Walls are laid before stepping because they stop the
 * projectiles and give falling pieces a floor.
 */
#include "powerups/powerup_board.h"

#include <vector>

using namespace kv;
using kv::testing::PowerupBoard;

namespace {

struct PowerupLine : PowerupBoard {
    // Row r lies at y = (r + 1) * kCell, so row 9 is at 640, and a tile caught between two rows
    // matches neither. Ids are returned rather than pointers so that there() can still be asked
    // about a tile after it may have been destroyed.
    std::vector<std::uint64_t> ids_of_row(int row) {
        std::vector<std::uint64_t> ids;
        rt.each("moviles", [&](Entity& t) {
            if (t.y == (row + 1) * kCell) ids.push_back(t.id);
        });
        return ids;
    }
};

} // namespace

TEST_F(PowerupLine, HorizontalGoesOffAfterNinetyFramesAndClearsOnlyItsRow) {
    walls();
    row_of_tiles(9);
    row_of_tiles(8, {2});
    const auto below = ids_of_row(9);
    const std::uint64_t id = place("powerup_horizontal", 2, 8).id;
    step(89);
    ASSERT_TRUE(there_as(id, "powerup_horizontal"));
    step();
    // It is now the right-hand projectile; the left-hand one was made beside it.
    EXPECT_TRUE(there_as(id, "power_derecha"));
    EXPECT_EQ(count("power_izquierda"), 1);
    EXPECT_EQ(sound_events("snd_explosion_horizontal"), 1);
    step(30);
    // Row 8 held tiles in seven of its eight columns, and 7 * 100 = 700. The eight tiles left are
    // those of row 9.
    EXPECT_EQ(rt.score, 700);
    EXPECT_EQ(count("moviles"), 8);
    for (std::uint64_t t : below) EXPECT_TRUE(there(t));
    EXPECT_EQ(count("power_derecha") + count("power_izquierda"), 0); // stopped by the walls
}

TEST_F(PowerupLine, VerticalClearsItsColumnUpAndDown) {
    walls();
    place("muro", 1, -1); // the top of column 1
    // Column 1 gets nine tiles, with row 4 left free for the power-up. Column 2 is full, so damage
    // spilling sideways would show in the final count.
    for (int r = 0; r < kRows; ++r) {
        if (r != 4) tile(2, 1, r);
        tile(3, 2, r);
    }
    const std::uint64_t id = place("powerup_vertical", 1, 4).id;
    step(90);
    EXPECT_TRUE(there_as(id, "power_abajo"));
    EXPECT_EQ(count("power_arriba"), 1);
    // Both line power-ups use this same sound, and it plays once per explosion, not once per
    // projectile.
    EXPECT_EQ(sound_events("snd_explosion_horizontal"), 1);
    step(40);
    EXPECT_EQ(rt.score, 900);
    EXPECT_EQ(count("moviles"), kRows); // column 2 untouched
    EXPECT_EQ(count("power_abajo") + count("power_arriba"), 0);
}

TEST_F(PowerupLine, WhatAProjectileDestroysPassesAndStopsAt) {
    // A horizontal power-up in column 2 of row 9, a piece in column 5, tiles everywhere
    // else. The left side is always cleared; columns 6 and 7 only when the piece lets the
    // projectile through.
    struct Case {
        const char* piece;
        bool caged_tile; // a tile in the piece's cell too
        bool piece_stays;
        bool stops;
    } cases[] = {
        {"suelo_destruible_derecha", false, false, true},
        {"suelo_destruible_izquierda", false, false, true},
        {"suelo_empuja_izquierda", false, true, true},
        {"suelo_empuja_derecha", false, true, true},
        {"muro", false, true, true},
        {"gelatina", false, false, false},
        {"oro", false, true, false},
        {"cesta", false, true, false},
        {"alimentador", false, true, false},
        {"jaula1", true, true, false},
        {"jaula2", true, true, false},
        {"powerup_bomba", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        restart();
        walls();
        row_of_tiles(9, {2, 5});
        // Columns 6 and 7 were filled just above, so at_point() finds a tile in both. The ids must
        // be taken before stepping, while the tiles surely exist.
        const auto beyond = std::vector<std::uint64_t>{rt.at_point("moviles", 6 * kCell + 32, 10 * kCell + 32)->id,
                                                       rt.at_point("moviles", 7 * kCell + 32, 10 * kCell + 32)->id};
        Entity& piece = place(c.piece, 5, 9);
        const std::uint64_t piece_id = piece.id;
        rt.set_timer(piece, 0, 0); // another power-up does not go off here
        std::uint64_t caged = 0;
        if (c.caged_tile) caged = tile(4, 5, 9).id;
        place("powerup_horizontal", 2, 9);
        // 90 frames of fuse, then 40 for the projectiles to cross the board and disappear.
        step(130);
        EXPECT_EQ(there(piece_id), c.piece_stays);
        if (c.caged_tile) {
            EXPECT_FALSE(there(caged));
        }
        for (std::uint64_t t : beyond) EXPECT_EQ(there(t), c.stops);
        // Columns 0, 1, 3 and 4 always go. Behind "muro" that is all: score 400, two tiles left.
        // "jaula1" lets the projectile through and loses its caged tile as well: 4 + 2 + 1 = 7,
        // score 700, none left.
        const int destroyed = 4 + (c.stops ? 0 : 2) + (c.caged_tile ? 1 : 0);
        EXPECT_EQ(rt.score, 100 * destroyed);
        EXPECT_EQ(count("moviles"), 6 + (c.caged_tile ? 1 : 0) - destroyed);
        EXPECT_EQ(count("power_derecha") + count("power_izquierda"), 0);
    }
}

// The turned projectile is the old entity, so the speed it had across its new direction stays: a
// falling horizontal flies at 20 sideways and still 16 down. The one made beside it starts with
// its own speed alone.
TEST_F(PowerupLine, GoingOffWhileMovingKeepsTheOtherSpeedInTheTurnedProjectileOnly) {
    struct Case {
        const char* name;
        // The fixture is passed in because a lambda without captures converts to a plain function
        // pointer, while one capturing `this` would not.
        void (*set_up)(PowerupLine&);
        // Must equal the timer value that set_up gives the power-up, 8 and 5 here, or the
        // projectiles are looked up in the wrong frame.
        int frames; // to the frame in which it goes off
        const char* turned;
        const char* made;
        double turned_h, turned_v, made_h, made_v;
    } cases[] = {
        {"horizontal still falling", [](PowerupLine& t) { t.rt.set_timer(t.place("powerup_horizontal", 1, 0), 0, 8); }, 8,
         "power_derecha", "power_izquierda", 20, 16, -20, 0},
        {"vertical still sliding",
         [](PowerupLine& t) {
             t.tile(1, 6, 9);
             t.place("suelo_empuja_izquierda", 5, 7);
             t.rt.set_timer(t.place("powerup_vertical", 6, 8), 0, 5);
         },
         5, "power_abajo", "power_arriba", -16, 20, 0, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        walls();
        c.set_up(*this);
        step(c.frames);
        Entity* turned = rt.first(c.turned);
        Entity* made = rt.first(c.made);
        ASSERT_TRUE(turned && made);
        EXPECT_EQ(turned->hspeed, c.turned_h);
        EXPECT_EQ(turned->vspeed, c.turned_v);
        EXPECT_EQ(made->hspeed, c.made_h);
        EXPECT_EQ(made->vspeed, c.made_v);
    }
}

// The power-up falls from row 2 through the jelly in row 5 and comes to rest on the one in row 9.
// Forty frames are enough for the fall but too few for the fuse, so jelly that is gone was cleared
// by the movement and not by an explosion.
TEST_F(PowerupLine, OnlyLinePowerUpsClearTheJellyTheyFallThroughAndRestOn) {
    struct Case {
        const char* kind;
        int jelly_left;
    } cases[] = {{"powerup_horizontal", 0}, {"powerup_vertical", 0}, {"powerup_bomba", 2}, {"powerup_rayo", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        restart();
        walls();
        place("gelatina", 1, 5);
        place("gelatina", 1, 9);
        Entity& p = place(c.kind, 1, 2);
        step(40);
        ASSERT_EQ(p.y, 10 * kCell); // landed, fuse still running
        EXPECT_EQ(count("gelatina"), c.jelly_left);
    }
}
