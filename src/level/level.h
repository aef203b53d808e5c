#pragma once
// The level flow's own entry points: the level start's random fill and the settle check.
#include "frame/game.h"

namespace kv {

// Passes the random fill makes at most before it gives up on a level.
inline constexpr int kMaxFillPasses = 10000;

// Gives every tile a fresh random kind, all of them again on every pass, until the grid
// holds a move (caged tiles and tiles above the board count for nothing). Returns whether a
// move was found. A level whose layout cannot hold a move (which a level must never be)
// gives up after kMaxFillPasses passes: it says so on stderr, naming the scene and its file,
// and keeps the last roll, so that the settle check then judges the board like any other
// board without a move and the player sees a lost level instead of a game that hangs.
bool random_fill(Game& game);

// The settle check of `init_nivel` (its timer 0): when the board is still and no power-up is
// at work, rebuilds the grid and declares the level lost when no move is left and the goals
// are not met; otherwise tries again 150 frames later.
void settle_check(Game& game, Entity& init_nivel);

void register_init_nivel(Game& game);
void register_hud(Game& game);
void register_decorations(Game& game);
void register_result_signs(Game& game);
void register_back_key(Game& game);

} // namespace kv
