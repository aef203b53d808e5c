// Move detection on boards built from real pieces: what the grid rebuild lets count toward a
// group (the grid-only cases are with the grid's own tests).
#include "board/board.h"
#include "support/game_fixture.h"

#include <string>
#include <vector>

using namespace kv;
using kv::testing::GameFixture;

namespace {

struct MovesOnPieces : GameFixture {
    MovesOnPieces() {
        boot();
        // Pieces stay where they are put: only the snapshot is looked at.
        for (const char* k : {"moviles", "oro"}) rt.kind(k).step = nullptr;
    }
};

struct Piece {
    const char* kind; // "moviles" takes `frame` as its display frame
    int column, row;
    int frame = 0;
};

} // namespace

TEST_F(MovesOnPieces, WhatCountsTowardAGroupOfThree) {
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        bool want;
    } cases[] = {
        {"a bend", {{"moviles", 0, 9, 5}, {"moviles", 1, 8, 5}, {"moviles", 0, 7, 5}}, 1},
        {"a selected tile counts as its kind", {{"moviles", 0, 9, 13}, {"moviles", 1, 9, 3}, {"moviles", 2, 9, 3}}, 1},
        {"a caged tile between two", {{"moviles", 0, 9, 4}, {"moviles", 1, 9, 4}, {"jaula1", 1, 9}, {"moviles", 2, 9, 4}}, 0},
        {"three caged tiles",
         {{"moviles", 0, 9, 4}, {"jaula2", 0, 9}, {"moviles", 1, 9, 4}, {"jaula1", 1, 9}, {"moviles", 2, 9, 4}, {"jaula2", 2, 9}},
         0},
        {"a cage beside a group does not spoil it",
         {{"moviles", 0, 9, 4}, {"moviles", 1, 9, 4}, {"moviles", 2, 9, 4}, {"jaula1", 3, 9}},
         1},
        {"a gold piece as the third", {{"moviles", 0, 9, 6}, {"moviles", 1, 9, 6}, {"oro", 2, 9}}, 0},
        {"jelly, floors and a basket under the third cell",
         {{"moviles", 0, 9, 6}, {"moviles", 1, 9, 6}, {"gelatina", 2, 9}, {"cesta", 2, 9}, {"suelo_empuja_izquierda", 3, 9}},
         0},
        {"the third above the board", {{"moviles", 0, 0, 7}, {"moviles", 1, 0, 7}, {"moviles", 2, -1, 7}}, 0},
        {"a group in the top row", {{"moviles", 0, 0, 7}, {"moviles", 1, 0, 7}, {"moviles", 2, 0, 7}}, 1},
    };
    for (const auto& c : cases) {
        enter_test_scene();
        for (const Piece& p : c.pieces) {
            Entity& e = place(p.kind, p.column, p.row);
            if (std::string(p.kind) == "moviles") e.frame = p.frame;
        }
        rebuild_mapa(*game);
        const auto before = g->mapa;
        EXPECT_EQ(has_move(*g), c.want) << c.name;
        EXPECT_EQ(g->mapa, before) << c.name << ": the grid is left as it was";
    }
}
