// The shipped test levels: each loads, settles with every slide finished, and is either
// playable or judged; nothing leaves the board.
#include "board/autoplay.h"
#include "board/board.h"
#include "game/session.h"
#include "support/game_fixture.h"

#include <memory>
#include <string>
#include <vector>

using namespace kv;
using kv::testing::GameFixture;

namespace {

struct Rooms : GameFixture {
    // Tiles off the board; the count of tiles.
    std::pair<int, int> tiles_outside() {
        int outside = 0, n = 0;
        rt.each("moviles", [&](Entity& t) {
            ++n;
            // A tile landing on the bottom row overshoots it by less than a frame's fall before
            // it snaps back.
            outside += t.x < 0 || t.x > (kColumns - 1) * kCell || t.y < kCell || t.y >= kRows * kCell + kMaxFall;
        });
        return {outside, n};
    }
};

std::vector<std::string> all_rooms() {
    std::vector<std::string> names;
    for (int n = 1; n <= kLevels; ++n) names.push_back("room" + std::to_string(n));
    return names;
}
const std::vector<std::string> kRoomNames = all_rooms();
// One level of every kind of board, for the longer played test.
const char* kPlayedRooms[] = {"room1",  "room6",  "room7",  "room10", "room13", "room15",
                              "room18", "room24", "room50", "room59", "room77", "room99"};

} // namespace

TEST_F(Rooms, EveryRoomLoadsAndSettles) {
    for (const std::string& room : kRoomNames) {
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

TEST_F(Rooms, AGoldLevelBringsGoldDownAnOpenColumnIntoItsBasket) {
    game->boot_level = 50;
    boot("room50");
    ASSERT_EQ(g->nivel, 50);
    step(5);
    Entity* basket = nullptr;
    rt.each("cesta", [&](Entity& b) {
        if (b.x == kCell) basket = &b;
    });
    ASSERT_NE(basket, nullptr) << "every column a feeder serves ends in a basket";
    // Gold is owed and the feeders' count is due.
    g->objetivo_oro_tmp = 1;
    g->num_fichas_sacadas = 17;
    rt.each("moviles", [&](Entity& t) {
        if (t.x == kCell && t.y < basket->y + kCell) rt.remove(t); // column 1 cleared, down to its basket
    });
    step(240);
    EXPECT_EQ(g->objetivo_oro_tmp, 0);
    EXPECT_EQ(g->oro_cogido, 1);
    EXPECT_EQ(rt.count("oro"), 0);
    EXPECT_EQ(basket->display_frame(), 1);
}

TEST_F(Rooms, PlayedRoomsKeepEveryPieceOnTheBoard) {
    // A slide that finds an empty column under it drifts while it falls and can end exactly
    // half-way between two columns, where its narrow box passes between the tiles and the
    // walls and out of the board. The rooms are laid out so that it never happens.
    for (const char* room : kPlayedRooms) {
        SCOPED_TRACE(room);
        boot(room);
        step(70);
        if (Entity* balloon = rt.first("globo")) { // a level that brings something new: press it away
            rt.press(balloon->x + 180, balloon->y + 110);
            rt.release(balloon->x + 180, balloon->y + 110);
            step(2);
        }
        ASSERT_EQ(g->jugando, 1) << "play is open";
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
    for (const std::string& room : kRoomNames) {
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
            EXPECT_TRUE(solid_at(p.x, p.y + 2 * kCell))
                << room << ": the pocket under the ledge at " << p.x << "," << p.y << " stands over a column";
        }
    }
}

TEST_F(Rooms, ThePieceALevelBringsInIsExplainedByTheBossOnThatLevel) {
    // Each piece arrives on a level of its own, and that level's balloon explains it.
    struct Arrival {
        std::vector<std::string> kinds;
        const char* explanation;
        int level;
    } arrivals[] = {
        {{"suelo_empuja_izquierda", "suelo_empuja_derecha"}, "explicacion_2", 6},
        {{"jaula1", "jaula2"}, "explicacion_3", 11},
        {{"suelo_destruible_izquierda", "suelo_destruible_derecha"}, "explicacion_4", 17},
        {{"gelatina"}, "explicacion_5", 25},
        {{"cesta"}, "explicacion_6", 50},
    };
    auto holds = [&](int level, const std::string& kind) {
        for (const Placement& p : rt.scene_def("room" + std::to_string(level))->data.placements)
            if (p.kind == kind) return true;
        return false;
    };
    for (const Arrival& a : arrivals) {
        SCOPED_TRACE(a.explanation);
        int first = 0;
        for (int n = 1; n <= kLevels && first == 0; ++n)
            for (const std::string& k : a.kinds)
                if (holds(n, k)) first = n;
        EXPECT_EQ(first, a.level);
        EXPECT_TRUE(holds(a.level, "globo") && holds(a.level, "jefe") && holds(a.level, a.explanation));
    }
}
