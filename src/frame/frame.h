#pragma once
// The game frame's own entry points: boot, the curtains, the back key and the exit sign.
#include "frame/game.h"

namespace kv {

// The frame's kinds by name, then their handlers: before any part of the game's (Game's
// constructor).
void define_frame_kinds(Runtime& rt);
void register_frame(Game& game);
// What the frame asks of the scenes once they are read: the back key's scenes exist.
void check_frame_scenes(const Game& game);

void define_vars_kinds(Runtime& rt);
// The back key and the exit sign of the title menu.
void define_back_key_kinds(Runtime& rt);
void register_vars(Game& game);
void register_back_key(Game& game);
void register_exit_sign(Game& game);

// The title menu's exit sign: brought up when it is not shown, taken away when it is.
void toggle_exit_sign(Game& game);

} // namespace kv
