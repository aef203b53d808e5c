// The shipped test levels: each loads, settles with every slide finished, and is either
// playable or judged; nothing leaves the board.
#include "board/board.h"
#include "frame/session.h"
#include "support/game_fixture.h"

#include <memory>
#include <string>

using namespace kv;
using kv::testing::GameFixture;

namespace {

struct Rooms : GameFixture {
    // Tiles off the board; the count of tiles.
    std::pair<int, int> tiles_outside() {
        int outside = 0, n = 0;
        rt.each("moviles", [&](Entity& t) {
            ++n;
            outside += t.x < 0 || t.x > (kColumns - 1) * kCell || t.y < kCell || t.y > kRows * kCell;
        });
        return {outside, n};
    }
};

const char* kRoomNames[] = {"room1", "room2", "room3", "room4", "room5"};

} // namespace

TEST_F(Rooms, EveryRoomLoadsAndSettles) {
    for (const std::string room : kRoomNames) {
        SCOPED_TRACE(room);
        ASSERT_TRUE(rt.has_scene(room));
        boot(room);
        ASSERT_EQ(rt.scene(), room);
        EXPECT_EQ(rt.count("init_nivel"), 1);
        EXPECT_EQ(rt.count("cursor"), 1);
        const int tiles = rt.count("moviles");
        EXPECT_GT(tiles, 40);
        step(600);
        EXPECT_FALSE(board_moving(*game)) << "tiles still moving";
        const auto [outside, now] = tiles_outside();
        EXPECT_EQ(outside, 0) << "tiles off the board";
        EXPECT_EQ(now, tiles) << "with nobody playing, nothing is made or lost";
        rebuild_mapa(*game);
        EXPECT_TRUE(has_move(*g) || g->jugando == 0);
    }
}

TEST_F(Rooms, Room5BringsGoldDownAnOpenColumnIntoItsBasket) {
    boot("room5");
    step(5);
    // Played as a gold level: gold is owed and the feeders' count is due.
    g->objetivo_oro_tmp = 1;
    g->num_fichas_sacadas = 17;
    rt.each("moviles", [&](Entity& t) {
        if (t.x == kCell) rt.remove(t); // column 1 cleared, down to its basket
    });
    step(240);
    EXPECT_EQ(g->objetivo_oro_tmp, 0);
    EXPECT_EQ(g->oro_cogido, 1);
    EXPECT_EQ(rt.count("oro"), 0);
    Entity* basket = rt.at_point("cesta", kCell + 32, kRows * kCell + 32);
    ASSERT_NE(basket, nullptr);
    EXPECT_EQ(basket->display_frame(), 1);
}

TEST_F(Rooms, PlayedRoomsKeepEveryPieceOnTheBoard) {
    // A slide that finds an empty column under it drifts while it falls and can end exactly
    // half-way between two columns, where its narrow box passes between the tiles and the
    // walls and out of the board. The rooms are laid out so that it never happens.
    for (const char* room : kRoomNames) {
        SCOPED_TRACE(room);
        boot(room);
        auto pilot = make_autoplay(*game);
        for (int i = 0; i < 2000; ++i) {
            pilot->before_frame();
            step();
            if (i % 250 == 0) {
                auto [outside, n] = tiles_outside();
                ASSERT_EQ(outside, 0) << "frame " << i;
                ASSERT_LE(n, kColumns * kRows) << "frame " << i;
            }
        }
    }
}

TEST_F(Rooms, EveryPocketUnderALedgeStandsOnSomethingSolid) {
    const std::string floors[] = {"suelo_empuja_izquierda", "suelo_empuja_derecha", "suelo_destruible_izquierda",
                                  "suelo_destruible_derecha"};
    for (const char* room : kRoomNames) {
        const SceneDef* def = rt.scene_def(room);
        ASSERT_NE(def, nullptr) << room;
        auto solid_at = [&](double x, double y) {
            for (const Placement& p : def->data.placements)
                if (p.x == x && p.y == y && rt.kind(p.kind).solid && p.kind != "moviles") return true;
            return false;
        };
        for (const Placement& p : def->data.placements) {
            bool ledge = false;
            for (const std::string& f : floors) ledge |= p.kind == f;
            if (!ledge) continue;
            // The pocket under the ledge is filled from the side; what holds it up must not go.
            EXPECT_TRUE(solid_at(p.x, p.y + 2 * kCell)) << room << ": the pocket under the ledge at " << p.x << ","
                                                        << p.y << " stands over a column";
        }
    }
}
