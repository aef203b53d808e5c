// The board's pieces: their object data in one table, and the kinds with handlers of their
// own (moviles.cpp, oro.cpp, cesta.cpp, alimentador.cpp, suelos.cpp, muro.cpp).
#include "board/board.h"

namespace kv {

void register_moviles(Game& game);
void register_oro(Game& game);
void register_cesta(Game& game);
void register_alimentador(Game& game);
void register_suelos(Game& game);
void register_muro(Game& game);

namespace {

// Object data of every board piece, and the one place where the solid kinds are chosen.
//
// Solid: what a falling or sliding piece stops at. Tiles and gold rest on tiles, gold, the
// four floors and the walls, and on the four resting power-ups, which lie on the board like
// tiles (their fall and slide use the same rule; powerups.cpp makes them solid). The projectiles (power_derecha, ...) and
// the bomb's blast (power_bomba) are not solid: they fly through and remove what they meet.
//
// Not solid:
// - cages (jaula1, jaula2). A cage marks a cell, it does not hold what is in it: the tile in
//   a caged cell cannot be chained and never counts toward a move, and when the cells below
//   clear it falls out (and is free again) while the tile that lands in its place is caged
//   in turn. A solid cage would stop everything above it: the column over a cage would be
//   cut off from the feeders' flow for good, a cage whose tile a power-up destroyed would
//   leave a hole nothing can ever fill, and gold above a cage could never reach a basket.
// - jelly (gelatina): it lies under the tile of its cell and goes when that tile is cleared.
// - baskets (cesta): gold must fall into the basket's cell to be counted; a tile may stand
//   in a basket's cell like in any other.
// - feeders (alimentador): they stand above the board and only spawn.
//
// Boxes (data/images/images.txt): tiles, gold, power-ups and walls are a cell high and half a
// cell wide (x 16..48); floors, cages, jelly, baskets and feeders fill their cell. The narrow
// boxes are what lets a slide under a ledge finish: half-way, a sliding tile's box reaches no
// further than the cell it slides into, so its tests never see the cell beyond (with a
// full-width box they would, fail against a tile or wall there, and the tile would snap back
// to where it started, for ever).
//
// Depth (lower is drawn on top): jelly under everything in its cell, baskets under the tile
// or gold that falls into them, cages over the tile they hold.
struct PieceData {
    const char* kind;
    const char* image;
    bool solid;
    int depth;
    double anim_speed;
};

constexpr PieceData kPieces[] = {
    {"moviles", "ficha", true, 0, 0},
    {"oro", "oro", true, 0, 0.4},
    {"muro", "muro", true, 0, 0},
    {"suelo_empuja_izquierda", "suelo_empuja_izquierda", true, 0, 0},
    {"suelo_empuja_derecha", "suelo_empuja_derecha", true, 0, 0},
    {"suelo_destruible_izquierda", "suelo_destruible_izquierda", true, 0, 0},
    {"suelo_destruible_derecha", "suelo_destruible_derecha", true, 0, 0},
    {"jaula1", "jaula1", false, -1, 0},
    {"jaula2", "jaula2", false, -1, 0},
    {"gelatina", "gelatina", false, 10, 0},
    {"cesta", "cesta", false, 5, 0},
    {"alimentador", "alimentador", false, 0, 0},
};

} // namespace

void register_pieces(Game& game) {
    Runtime& rt = game.rt;
    for (const PieceData& p : kPieces) {
        Kind& k = rt.kind(p.kind);
        k.solid = p.solid;
        k.image = rt.images().id(p.image);
        k.depth = p.depth;
        k.anim_speed = p.anim_speed;
    }
    register_moviles(game);
    register_oro(game);
    register_cesta(game);
    register_alimentador(game);
    register_suelos(game);
    register_muro(game);
}

} // namespace kv
