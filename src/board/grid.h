#pragma once
#include "frame/game.h"

#include <cmath>
#include <cstdint>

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
// Whether v is a whole number of cells: fmod(v, kCell) == 0, asked for every tile several
// times a frame, without the division's loop. kCell is a power of two, so v / kCell is exact.
inline bool whole_cells(double v) {
    static_assert(kCell == 64);
    if (std::fabs(v) < kCell) return v == 0;
    const double q = v * (1.0 / kCell);
    if (!(std::fabs(q) < 0x1p52)) return std::fmod(v, kCell) == 0; // larger, or not a number
    return q == static_cast<double>(static_cast<std::int64_t>(q));
}
inline bool on_lattice(const Entity& e) { return whole_cells(e.x) && whole_cells(e.y); }

// Whether a tile overlaps a cage at its own position.
bool tile_caged(Game& game, const Entity& tile);

// Rebuilds `mapa` from the tiles: every cell 5000, then every tile on the board writes its
// kind into its cell, or 5000 when it is caged; the later tile in the order wins a cell.
void rebuild_mapa(Game& game);

} // namespace kv
