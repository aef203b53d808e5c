// How tiles and gold fall, rest, slide and snap; feeders and their gold; gold in baskets.
#include "board/board.h"
#include "frame/entity_vars.h"
#include "support/game_fixture.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace kv;
using kv::testing::GameFixture;

namespace {

struct Motion : GameFixture {
    Motion() { boot(); }

    // Fall-sound starts in the frame just run.
    int fall_sounds_started() {
        int n = 0;
        for (const SoundEvent& s : rt.sound().log())
            if (s.frame == rt.frame() && s.event == "play" && s.name.rfind("snd_caida", 0) == 0) ++n;
        return n;
    }
    bool on_lattice(const Entity& e) { return static_cast<long>(e.x) % kCell == 0 && static_cast<long>(e.y) % kCell == 0; }
    double cell_x(int c) { return c * kCell; }
    double cell_y(int r) { return (r + 1) * kCell; }
};

} // namespace

TEST_F(Motion, ATileFallingOneCellGainsSpeedOvershootsAndSnapsBack) {
    // With no fall sound playing at the start of a frame, each moving frame starts one; left
    // playing, the first one covers the whole fall.
    for (bool sound_left_playing : {false, true}) {
        enter_test_scene();
        walls_under();
        tile(1, 3, 9);
        Entity& t = tile(2, 3, 7); // row 8 is empty
        std::vector<double> moved;
        int started = 0;
        for (int frame = 1; frame <= 6; ++frame) {
            if (!sound_left_playing) rt.sound().stop_all();
            const double before = t.y;
            step();
            moved.push_back(t.y - before);
            started += fall_sounds_started();
        }
        EXPECT_EQ(moved, (std::vector<double>{4, 8, 12, 16, 16, 16}));
        EXPECT_EQ(t.y, cell_y(7) + 72); // 8 pixels into the tile below
        EXPECT_EQ(started, sound_left_playing ? 1 : 6);

        rt.sound().stop_all();
        step();
        EXPECT_EQ(t.x, cell_x(3));
        EXPECT_EQ(t.y, cell_y(8));
        EXPECT_EQ(t.vspeed, 0);
        EXPECT_EQ(t.v.get(var::toca_por_abajo), 1);
        EXPECT_EQ(fall_sounds_started(), 0);
    }
}

TEST_F(Motion, RestingTilesTakeTurnsAtWhichSideTheyTryFirst) {
    // Two resting tiles, A in column 1 and B in column 5, handled one after the other; each has
    // a free cell on each side, and a floor over the left cell, the right cell, or both.
    enum Sides { left_only, right_only, both };
    struct Case {
        const char* name;
        Sides sides;
        bool iz_o_der;
        double a_speed, b_speed;
    } cases[] = {
        {"left only", left_only, false, -16, -16},       {"left only, right first", left_only, true, -16, -16},
        {"right only", right_only, false, 16, 16},       {"both ways", both, false, -16, 16},
        {"both ways, right first", both, true, 16, -16},
    };
    for (const auto& c : cases) {
        enter_test_scene();
        walls_under(6);
        std::vector<Entity*> tiles;
        for (int col : {1, 5}) {
            if (c.sides != right_only) place("suelo_empuja_izquierda", col - 1, 4);
            if (c.sides != left_only) place("suelo_empuja_derecha", col + 1, 4);
            tiles.push_back(&tile(3, col, 5));
        }
        g->iz_o_der = c.iz_o_der;
        step();
        EXPECT_EQ(tiles[0]->hspeed, c.a_speed) << c.name;
        EXPECT_EQ(tiles[1]->hspeed, c.b_speed) << c.name;
        EXPECT_EQ(g->iz_o_der, c.iz_o_der) << c.name; // toggled twice
    }
}

TEST_F(Motion, ATileSlidesOnlyIntoAFreeCellUnderAFloorOfThatSide) {
    // The tile rests in (3, 5); the cell to its left is (2, 5), the floor over it (2, 4).
    struct Case {
        const char* name;
        std::function<void(Motion&)> build;
        int want_column;
    } cases[] = {
        {"free cell, nothing over it", [](Motion&) {}, 3},
        {"free cell under a right-pushing floor", [](Motion& m) { m.place("suelo_empuja_derecha", 2, 4); }, 3},
        {"a floor over the tile itself", [](Motion& m) { m.place("suelo_empuja_izquierda", 3, 4); }, 3},
        {"a floor over the cell, the cell held by a tile",
         [](Motion& m) {
             m.place("suelo_empuja_izquierda", 2, 4);
             m.tile(5, 2, 5);
         },
         3},
        {"a floor over the cell, the cell walled",
         [](Motion& m) {
             m.place("suelo_empuja_izquierda", 2, 4);
             m.place("muro", 2, 5);
         },
         3},
        {"a push floor over the free cell", [](Motion& m) { m.place("suelo_empuja_izquierda", 2, 4); }, 2},
        {"a destructible floor over the free cell", [](Motion& m) { m.place("suelo_destruible_izquierda", 2, 4); }, 2},
        {"a destructible right floor over the cell to the right", [](Motion& m) { m.place("suelo_destruible_derecha", 4, 4); },
         4},
    };
    for (const auto& c : cases) {
        enter_test_scene();
        walls_under(6);
        Entity& t = tile(1, 3, 5);
        c.build(*this);
        step(20);
        EXPECT_EQ(t.x, cell_x(c.want_column)) << c.name;
        EXPECT_EQ(t.y, cell_y(5)) << c.name;
        EXPECT_EQ(t.hspeed, 0) << c.name;
    }
}

TEST_F(Motion, ASlideUnderALedgeEndsInThePocketWhateverLiesBeyondIt) {
    // A tile in (3, 5) slides left under a ledge at (2, 4) into (2, 5), or right under (4, 4)
    // into (4, 5). The cell beyond the pocket holds a tile, a wall, a floor or nothing; a longer
    // ledge carries the tile on to the next pocket. The ground is of walls, whose narrow boxes
    // leave the tile unsupported half-way, so the slide also survives a drop of a few pixels.
    struct Case {
        const char* name;
        int side;           // -1 left, +1 right
        const char* beyond; // what stands in the cell beyond the pocket
        bool longer_ledge;  // a floor over the cell beyond too
        int want_column;
    } cases[] = {
        {"a tile beyond", -1, "moviles", false, 2},
        {"a wall beyond", -1, "muro", false, 2},
        {"a floor beyond", -1, "suelo_empuja_derecha", false, 2},
        {"nothing beyond", -1, nullptr, false, 2},
        {"a longer ledge", -1, "muro", true, 1},
        {"a tile beyond, to the right", +1, "moviles", false, 4},
        {"a wall beyond, to the right", +1, "muro", false, 4},
        {"a longer ledge, to the right", +1, nullptr, true, 5},
    };
    for (bool first_side : {false, true})
        for (const auto& c : cases) {
            enter_test_scene();
            walls_under(6);
            const char* floor = c.side < 0 ? "suelo_empuja_izquierda" : "suelo_empuja_derecha";
            place(floor, 3 + c.side, 4);
            if (c.longer_ledge) place(floor, 3 + 2 * c.side, 4);
            if (c.beyond) {
                const int beyond = 3 + (c.longer_ledge ? 3 : 2) * c.side;
                if (std::string(c.beyond) == "moviles") tile(6, beyond, 5);
                else place(c.beyond, beyond, 5);
            }
            Entity& t = tile(1, 3, 5);
            g->iz_o_der = first_side;
            step(30);
            const std::string name = std::string(c.name) + (first_side ? ", right first" : ", left first");
            EXPECT_EQ(t.x, cell_x(c.want_column)) << name;
            EXPECT_EQ(t.y, cell_y(5)) << name;
            EXPECT_EQ(t.hspeed, 0) << name;
            EXPECT_EQ(t.vspeed, 0) << name;
        }
}

TEST_F(Motion, TheFallLimitEndsATilesSlideButNotAGoldPiecesDrift) {
    for (const char* kind : {"moviles", "oro"}) {
        enter_test_scene();
        Entity& e = place(kind, 4, 2);
        e.hspeed = -16;
        std::vector<double> dx;
        for (int i = 0; i < 6; ++i) {
            const double before = e.x;
            step();
            dx.push_back(e.x - before);
        }
        EXPECT_EQ(e.vspeed, 16) << kind;
        if (std::string(kind) == "moviles") EXPECT_EQ(dx, (std::vector<double>{-16, -16, -16, -16, 0, 0})) << kind;
        else EXPECT_EQ(dx, (std::vector<double>(6, -16))) << kind;
    }
}

TEST_F(Motion, ATileThatLosesItsFootingMidSlideFallsDownThePocketColumn) {
    // A ledge over column 2 with nothing under the pocket: the tile slides off the wall it
    // stands on, loses it half-way, drifts while it gains speed and falls on in column 2.
    for (int side : {-1, +1}) {
        enter_test_scene();
        walls_under(kRows);
        place("muro", 3, 6);
        place(side < 0 ? "suelo_empuja_izquierda" : "suelo_empuja_derecha", 3 + side, 4);
        Entity& t = tile(1, 3, 5);
        g->iz_o_der = side > 0;
        step(60);
        EXPECT_EQ(t.x, cell_x(3 + side)) << side;
        EXPECT_EQ(t.y, cell_y(9)) << side;
        EXPECT_TRUE(on_lattice(t)) << side;
    }
}

TEST_F(Motion, GoldIsPushedOutAndSnappedBackEveryFrameNeverEnteringTheFreeCell) {
    walls_under(6);
    place("suelo_empuja_izquierda", 2, 4);
    tile(4, 4, 5); // the right-hand cell is taken
    Entity& gold = place("oro", 3, 5);
    for (int i = 0; i < 12; ++i) {
        step();
        EXPECT_EQ(gold.x, cell_x(3) - 16) << "frame " << i;
        EXPECT_EQ(gold.y, cell_y(5)) << "frame " << i;
    }
    EXPECT_EQ(rt.at_point("oro", cell_x(2) + 32, cell_y(5) + 32), nullptr);

    // With both sides open the side is drawn anew each frame; the gold still stays home.
    enter_test_scene();
    walls_under(6);
    place("suelo_empuja_izquierda", 2, 4);
    place("suelo_empuja_derecha", 4, 4);
    Entity& both = place("oro", 3, 5);
    std::set<double> seen;
    for (int i = 0; i < 40; ++i) {
        step();
        seen.insert(both.x);
        EXPECT_EQ(both.y, cell_y(5));
    }
    EXPECT_EQ(seen, (std::set<double>{cell_x(3) - 16, cell_x(3) + 16}));
}

TEST_F(Motion, AFeedersEvery17thPieceIsGoldWhileGoldIsOwed) {
    struct Case {
        int count, owed;
        const char* made;
        int owed_after;
    } cases[] = {
        {17, 1, "oro", 0},    {34, 0, "moviles", 0}, {34, 2, "oro", 1},     {0, 1, "moviles", 1},
        {1, 1, "moviles", 1}, {18, 1, "moviles", 1}, {16, 1, "moviles", 1},
    };
    for (const auto& c : cases) {
        enter_test_scene();
        place("alimentador", 3, -2); // at y -64: it spawns at y 64, row 0
        g->num_fichas_sacadas = c.count;
        g->objetivo_oro_tmp = c.owed;
        step();
        const std::string name = std::to_string(c.count) + " made, " + std::to_string(c.owed) + " owed";
        Entity* made = rt.at_point(c.made, cell_x(3) + 32, cell_y(0) + 32);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->x, cell_x(3)) << name;
        EXPECT_EQ(made->y, cell_y(0)) << name;
        EXPECT_EQ(rt.count("moviles") + rt.count("oro"), 1) << name;
        EXPECT_EQ(g->num_fichas_sacadas, c.count + 1) << name;
        EXPECT_EQ(g->objetivo_oro_tmp, c.owed_after) << name;
    }
}

TEST_F(Motion, AFedTileHasARandomKindAndStopsTheChainFromGrowing) {
    std::set<int> kinds;
    for (int i = 0; i < 60; ++i) {
        enter_test_scene();
        place("alimentador", 3, -2);
        g->ficha_inicial = 4;
        g->punto_control_x = 128;
        g->punto_control_y = 256;
        step();
        Entity* t = rt.first("moviles");
        ASSERT_NE(t, nullptr);
        kinds.insert(t->display_frame());
        EXPECT_EQ(t->anim_speed, 0);
        EXPECT_EQ(g->ficha_inicial, -5000);
        EXPECT_EQ(g->punto_control_x, -1000);
        EXPECT_EQ(g->punto_control_y, -1000);
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(Motion, AFeederWaitsWhileItsLastPieceStillOverlapsTheSpawnSpot) {
    for (int count : {0, 17}) { // the last piece a tile, or gold
        enter_test_scene();
        place("alimentador", 3, -2);
        g->num_fichas_sacadas = count;
        g->objetivo_oro_tmp = 1;
        // The piece falls 4, 8, 12, 16, 16, 16 from y 64: it clears the spot (y 64..128) at y 136.
        std::vector<int> pieces;
        for (int i = 0; i < 8; ++i) {
            step();
            pieces.push_back(rt.count("moviles") + rt.count("oro"));
        }
        EXPECT_EQ(pieces, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2})) << count;
        EXPECT_EQ(g->num_fichas_sacadas, count + 2);
    }
}

TEST_F(Motion, GoldReachingABasketIsCountedOnceAndGoneThatFrame) {
    walls_under();
    Entity& basket = place("cesta", 3, 9);
    EXPECT_EQ(basket.display_frame(), 0);
    EXPECT_EQ(basket.anim_speed, 0);
    Entity& gold = place("oro", 3, 7);
    EXPECT_EQ(gold.anim_speed, 0.4);
    // It falls 4, 8, 12, 16, 16 to y 568 and meets the basket in the frame that takes it to 584.
    step(5);
    ASSERT_EQ(rt.count("oro"), 1);
    EXPECT_EQ(gold.y, 568);
    EXPECT_EQ(g->oro_cogido, 0);
    const std::size_t effects = rt.particles().effect_count();
    step();
    EXPECT_EQ(rt.count("oro"), 0);
    EXPECT_EQ(g->oro_cogido, 1);
    EXPECT_EQ(basket.display_frame(), 1);
    EXPECT_EQ(basket.anim_speed, 0);
    EXPECT_GT(rt.particles().effect_count(), effects); // the rising smoke
    bool cling = false;
    for (const SoundEvent& s : rt.sound().log())
        cling |= s.frame == rt.frame() && s.name == "snd_cling_moneda_recogida" && s.event == "play";
    EXPECT_TRUE(cling);
    step(30);
    EXPECT_EQ(g->oro_cogido, 1);
    EXPECT_EQ(basket.display_frame(), 1);
}

TEST_F(Motion, PiecesThatDoNotMoveKeepTheirLook) {
    EXPECT_EQ(place("suelo_destruible_derecha", 0, 0).display_frame(), 1);
    Entity& left = place("suelo_destruible_izquierda", 1, 0);
    Entity& cage = place("jaula1", 2, 5);
    step(10);
    EXPECT_EQ(left.display_frame(), 0);
    EXPECT_EQ(rt.first("suelo_destruible_derecha")->display_frame(), 1);
    EXPECT_EQ(cage.display_frame(), 0);
    // Walls around the board are not drawn; a wall on the board is.
    EXPECT_FALSE(place("muro", 0, 10).visible);
    EXPECT_FALSE(place("muro", -1, 4).visible);
    EXPECT_FALSE(place("muro", 3, -3).visible);
    EXPECT_TRUE(place("muro", 3, 4).visible);
}

TEST_F(Motion, ACageHoldsNothingUpTheTileInItFallsOutAndTheNextIsCaged) {
    walls_under();
    place("jaula1", 2, 8);
    Entity& low = tile(1, 2, 9);
    Entity& caged = tile(2, 2, 8);
    Entity& above = tile(3, 2, 7);
    step(5);
    EXPECT_TRUE(tile_caged(*game, caged));
    EXPECT_FALSE(tile_caged(*game, above));
    rt.remove(low);
    step(30);
    EXPECT_EQ(caged.y, cell_y(9));
    EXPECT_EQ(above.y, cell_y(8));
    EXPECT_FALSE(tile_caged(*game, caged));
    EXPECT_TRUE(tile_caged(*game, above));
}
