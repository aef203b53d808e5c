#pragma once
// The game frame's own entry points: boot, the back key and the exit sign.
#include "frame/game.h"

namespace kv {

void register_vars(Game& game);
void register_back_key(Game& game);
void register_exit_sign(Game& game);

// The title menu's exit sign: brought up when it is not shown, taken away when it is.
void toggle_exit_sign(Game& game);

} // namespace kv
