#include "board/grid.h"

#include "board/board.h"

#include <cmath>

namespace kv {

Cell cell_of(double x, double y) {
    return Cell{static_cast<int>(std::trunc(x / kCell)), static_cast<int>(std::trunc(y / kCell)) - 1};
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
