#pragma once
#include "frame/game.h"

#include <cmath>

namespace kv {

struct Cell {
    int column = 0, row = 0;
};

// The cell that holds the position (x, y): column x / 64 and row y / 64 - 1, each with its
// fraction cut off (toward zero). A position with y below 64 lies above the board.
Cell cell_of(double x, double y);

// A tile is selected (in the chain being built) while its display frame is above 10.
inline bool tile_selected(const Entity& tile) { return tile.frame > 10; }
// A tile's kind: its display frame, less 10 while it is selected.
inline int tile_kind(const Entity& tile) {
    int f = tile.display_frame();
    return f > 10 ? f - 10 : f;
}

// Standing on the cell lattice: x and y both multiples of 64.
inline bool on_lattice(const Entity& e) {
    return std::fmod(e.x, kCell) == 0 && std::fmod(e.y, kCell) == 0;
}

// Whether a tile overlaps a cage at its own position.
bool tile_caged(Game& game, const Entity& tile);

// Rebuilds `mapa` from the tiles: every cell 5000, then every tile on the board writes its
// kind into its cell, or 5000 when it is caged; the later tile in the order wins a cell.
void rebuild_mapa(Game& game);

} // namespace kv
