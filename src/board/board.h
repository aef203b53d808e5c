#pragma once
// What the board's files offer one another and the level flow.
#include "board/grid.h"
#include "frame/game.h"

#include <array>
#include <string>

namespace kv {

// ---- Piece motion -------------------------------------------------------------------

// What every falling piece shares: gravity adds 4 pixels per frame of speed, up to 16.
inline constexpr double kGravity = 4;
inline constexpr double kMaxFall = 16;
// Whether `piece`, placed at (x, y), meets a floor that pushes toward `side` (-1 left, +1 right).
bool meets_floor(const Runtime& rt, const Entity& piece, double x, double y, int side);
// A landing or moving piece's sound: one of the four fall sounds at random, unless one plays.
void play_fall_sound(Game& game);

// ---- Move detection -----------------------------------------------------------------

// Counts into `total_seguidas` the cells of the group of `kind` that holds (column, row),
// marking each counted cell with -kind. The caller sets `total_seguidas` to 0 first.
void contar_seguidas(Shared& g, int column, int row, int kind);
// 1 when some group of three or more tiles of one kind is on the grid; leaves it as it was.
int hay_movimientos(Shared& g);

// ---- The chain ----------------------------------------------------------------------

// What a new tile does to the chain being built: it can no longer grow.
void reset_chain_state(Shared& g);
// Plays snd_combo + `sonidoficha`, then moves `sonidoficha` on (13 goes back to 1).
void suena_click_ficha(Game& game);
// A jagged stroke from (x1, y1) to (x2, y2): two passes of a triangle strip with a vertex every
// `step` pixels, each pushed up to `jitter` pixels off the line (the connector lines' look).
void electricidad(Game& game, double x1, double y1, double x2, double y2, double step, int primitive,
                  Colour colour, double jitter, double alpha);

// ---- Awards and the win test ---------------------------------------------------------

// Sets `puntos` and makes a floating number at (x, y) in a random colour; the number adds
// `puntos` to the score at once and applies the win test 30 frames later.
void award(Game& game, double points, double x, double y);
// The level's goals are met: the points goal reached, no jelly, no gold owed or on the
// board, and play still on.
bool goals_met(Game& game);
// Text with a dark outline of width w, in font1 (the floating numbers' look).
void text_outline_pequena(Game& game, double x, double y, double w, const std::string& text,
                          Colour colour, double alpha);

// ---- Power-ups ------------------------------------------------------------------------

// Every kind that makes a power-up at work: while one exists no chain starts and the
// settle check makes no judgement.
inline constexpr std::array<const char*, 10> kPowerKinds = {
    "powerup_horizontal", "powerup_vertical", "power_derecha", "power_izquierda", "power_arriba",
    "power_abajo",        "powerup_bomba",    "power_bomba",   "powerup_rayo",    "power_rayo"};
bool power_at_work(Game& game);

// Tiles off the cell lattice: the board is not still.
bool board_moving(Game& game);

} // namespace kv
