#include "board/grid.h"

#include "board/board.h"

#include <cmath>

namespace kv {

Cell cell_of(double x, double y) {
    // A position far off the board (or not a number at all) has a cell far off the board
    // too, whose neighbours are off it as well.
    constexpr double kFar = 1e6;
    const double c = std::trunc(x / kCell), r = std::trunc(y / kCell);
    if (!(std::fabs(c) < kFar) || !(std::fabs(r) < kFar)) return Cell{-1000000, -1000000};
    return Cell{static_cast<int>(c), static_cast<int>(r) - 1};
}

bool tile_caged(Game& game, const Entity& tile) {
    for (int cage : board_kinds(game).cages())
        if (game.rt.place_meeting(tile, tile.x, tile.y, cage)) return true;
    return false;
}

void rebuild_mapa(Game& game) {
    Shared& g = game.g;
    for (auto& col : g.mapa) col.fill(kFree);
    game.rt.each(board_kinds(game).tile, [&](Entity& t) {
        Cell c = cell_of(t.x, t.y);
        if (c.row < 0 || c.column < 0) return; // above the board: no cell
        g.set_cell(c.column, c.row, tile_kind(t));
        if (tile_caged(game, t)) g.set_cell(c.column, c.row, kFree);
    });
}

} // namespace kv
