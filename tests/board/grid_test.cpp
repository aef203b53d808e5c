/*
 * Checks how piece positions in pixels become board cells, and how the board is then searched for
 * a possible move. The fixture tests place entities in a booted game, call rebuild_mapa and read
 * the resulting codes from the shared grid. The move tests need no running game: they write codes
 * straight into a local Shared and call has_move or count_run on it.
 */
#include "board/board.h"
#include "board/grid.h"
#include "support/game_fixture.h"

#include <cmath>
#include <limits>

using namespace kv;
using kv::testing::GameFixture;

namespace {

struct Grid : GameFixture {
    Grid() {
        boot();
        // Hold the pieces where they are put: nothing below them is needed for a snapshot.
        for (const char* k : {"moviles", "oro", "powerup_horizontal"}) rt.kind(k).step = nullptr;
    }
};

} // namespace

// Standing on the lattice is asked of every tile every frame without a division; the answer
// is the remainder's at every kind of number.
TEST(WholeCells, AgreeWithTheRemainderOfADivisionByACell) {
    const double inf = std::numeric_limits<double>::infinity();
    // Mixes signed zeros, neighbours of 64, huge values and denormals. Dividing 5e-324 by 64
    // underflows to zero, so a test of the quotient alone would wrongly take it for a whole cell.
    // 64 * 0x1p45 + 32 is half a cell off despite its size.
    const double values[] = {0,
                             -0.0,
                             64,
                             -64,
                             128,
                             640,
                             63.999999,
                             64.000001,
                             -63.5,
                             32,
                             1e-300,
                             5e-324,
                             -5e-324,
                             0x1p52,
                             0x1p52 + 1,
                             0x1p53 + 2,
                             0x1p60,
                             1e300,
                             -1e300,
                             64 * 0x1p45 + 32,
                             std::nextafter(64.0, 0.0),
                             std::nextafter(64.0, 128.0),
                             inf,
                             -inf,
                             std::nan("")};
    // For infinities and NaN fmod yields NaN, which compares unequal to 0, so whole_cells has to
    // answer false there.
    for (double v : values)
        for (double sign : {1.0, -1.0}) EXPECT_EQ(whole_cells(sign * v), std::fmod(sign * v, kCell) == 0) << sign * v;
    for (int i = -2000; i <= 2000; ++i) EXPECT_EQ(whole_cells(i * 0.5), std::fmod(i * 0.5, kCell) == 0) << i * 0.5;
}

// Cells are 64 pixels wide and row 0 starts at y 64, so the row is one less than the quotient
// rounded down: (70, 200) gives column 1 and row 3 - 1 = 2, while y 63 gives row -1.
TEST_F(Grid, CellOfAPosition) {
    struct Case {
        double x, y;
        int column, row;
    } cases[] = {{0, 64, 0, 0},
                 {63.9, 127.9, 0, 0},
                 {448, 640, 7, 9},
                 {70, 200, 1, 2},
                 {0, 0, 0, -1},
                 {0, 63, 0, -1},
                 // Positions no piece should reach have a cell far off the board.
                 {std::nan(""), 64, -1000000, -1000000},
                 {0, 1e300, -1000000, -1000000},
                 {-std::numeric_limits<double>::infinity(), 64, -1000000, -1000000}};
    for (const auto& c : cases) {
        Cell cell = cell_of(c.x, c.y);
        EXPECT_EQ(cell.column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(cell.row, c.row) << c.x << "," << c.y;
    }
    // A frame out of all reason shows frame 0.
    Entity& t = tile(1, 0, 0);
    // Converting NaN or 1e300 to int is undefined in C++, so display_frame must deal with such
    // values before any conversion.
    for (double f : {std::nan(""), 1e300, -1e300}) {
        t.frame = f;
        EXPECT_EQ(t.display_frame(), 0) << f;
    }
}

TEST_F(Grid, RebuildWritesKindsAndBlocksCagedTiles) {
    tile(2, 0, 0);
    // Code 13 stands for a selected tile of kind 3; the map must hold the plain 3, or it would not
    // match its unselected neighbours.
    Entity& selected = tile(13, 1, 0);
    EXPECT_TRUE(tile_selected(selected));
    EXPECT_EQ(tile_kind(selected), 3);
    tile(5, 2, 0);
    place("jaula1", 2, 0);
    tile(6, 3, 0);
    rt.create("moviles", 4 * kCell, 0).frame = 4; // above the board: no cell
    place("oro", 5, 0);
    place("gelatina", 6, 0);
    place("suelo_empuja_izquierda", 7, 0);
    place("powerup_horizontal", 0, 1);
    // Leftover codes in cells without a tile: the rebuild has to overwrite these as well as write
    // the tiles it finds.
    g->set_cell(3, 3, kPowerCell);
    g->set_cell(4, 4, -3);
    rebuild_mapa(*game);
    EXPECT_EQ(g->cell(0, 0), 2);
    EXPECT_EQ(g->cell(1, 0), 3);
    EXPECT_EQ(g->cell(2, 0), kFree); // caged
    EXPECT_EQ(g->cell(3, 0), 6);     // the cage does not reach its neighbour
    // Column 4 would show a 4 if the tile at y 0, row -1, were clamped onto the board.
    for (int c = 4; c < 8; ++c) EXPECT_EQ(g->cell(c, 0), kFree) << c;
    EXPECT_EQ(g->cell(0, 1), kFree); // a power-up is not a tile
    for (const auto& col : g->mapa)
        for (int code : col) EXPECT_TRUE(code == kFree || (code >= 1 && code <= 7)) << code;
}

TEST_F(Grid, TheLaterTileInTheOrderDecidesASharedCell) {
    tile(1, 4, 4);
    tile(7, 4, 4);
    rebuild_mapa(*game);
    EXPECT_EQ(g->cell(4, 4), 7);
}

// In "mixed kinds" the 1s at (0,0), (1,1) and (2,0) touch only by corners and still form a group,
// while the two 2s are one short.
TEST(Moves, GroupsOfThreeConnectedInEightDirections) {
    struct Case {
        const char* name;
        std::vector<std::array<int, 3>> cells; // column, row, code
        bool want;
    } cases[] = {
        {"empty board", {}, 0},
        {"a pair", {{0, 0, 1}, {1, 0, 1}}, 0},
        {"a third beside", {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}}, 1},
        {"a diagonal", {{0, 0, 4}, {1, 1, 4}, {2, 2, 4}}, 1},
        {"a cage between", {{0, 0, 2}, {1, 0, kFree}, {2, 0, 2}, {3, 0, 2}}, 0},
        {"mixed kinds", {{0, 0, 1}, {1, 0, 2}, {2, 0, 1}, {0, 1, 2}, {1, 1, 1}}, 1},
        {"different kinds only", {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {0, 1, 4}, {1, 1, 5}, {2, 1, 6}}, 0},
        {"corner of the board", {{7, 9, 6}, {6, 8, 6}, {7, 8, 6}}, 1},
    };
    for (const auto& c : cases) {
        Shared g;
        for (const auto& [col, row, code] : c.cells) g.set_cell(col, row, code);
        // The search must leave the board as it found it, so any cell it marks while counting has
        // to be restored.
        auto before = g.mapa;
        EXPECT_EQ(has_move(g), c.want) << c.name;
        EXPECT_EQ(g.mapa, before) << c.name;
    }
    // A group of five counted from one of its cells.
    Shared g;
    // The row alternates 0, 1, 0, 1, 0, so neighbours touch only diagonally, and starting from the
    // middle cell forces the count to spread both ways.
    for (int c = 0; c < 5; ++c) g.set_cell(c, c % 2, 3);
    // The result comes back through this field, so it is zeroed before the count.
    g.total_seguidas = 0;
    count_run(g, 2, 0, 3);
    EXPECT_EQ(g.total_seguidas, 5);
}
