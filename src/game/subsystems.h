#pragma once
// The layer that knows every part of the game: boot's list of what it wires onto the frame,
// and the wiring between the parts that the frame asks for without naming them.
#include "frame/game.h"

#include <span>

namespace kv {

// The board, the power-ups, the level flow and the screens, in the order boot defines and
// registers them, and last the wiring (game/back_keys.cpp, the curtains' level entry).
std::span<const Subsystem> game_subsystems();

// The back key's meaning in every scene (game/back_keys.cpp).
void register_back_key_scenes(Game& game);

} // namespace kv
