#include "board/grid.h"

#include <cmath>

namespace kv {

Cell cell_of(double x, double y) {
    return Cell{static_cast<int>(std::trunc(x / kCell)), static_cast<int>(std::trunc(y / kCell)) - 1};
}

bool tile_caged(Game& game, const Entity& tile) {
    return game.rt.place_meeting(tile, tile.x, tile.y, "jaula1") ||
           game.rt.place_meeting(tile, tile.x, tile.y, "jaula2");
}

void rebuild_mapa(Game& game) {
    Shared& g = game.g;
    for (auto& col : g.mapa) col.fill(kFree);
    game.rt.each("moviles", [&](Entity& t) {
        Cell c = cell_of(t.x, t.y);
        if (c.row < 0 || c.column < 0) return; // above the board: no cell
        g.set_cell(c.column, c.row, tile_kind(t));
        if (tile_caged(game, t)) g.set_cell(c.column, c.row, kFree);
    });
}

} // namespace kv
