#pragma once
// The game frame's own entry points: boot, the back key and the exit sign.
#include "frame/game.h"

namespace kv {

void define_vars_kinds(Runtime& rt);
// The back key and the exit sign of the title menu.
void define_back_key_kinds(Runtime& rt);
void register_vars(Game& game);
void register_back_key(Game& game);
void register_exit_sign(Game& game);

// The title menu's exit sign: brought up when it is not shown, taken away when it is.
void toggle_exit_sign(Game& game);

} // namespace kv
