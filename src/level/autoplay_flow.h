#pragma once
// The level flow's autoplay (level/autoplay_flow.cpp).
#include "frame/autopilot.h"
#include "frame/game.h"

#include <memory>

namespace kv {

// Presses the goal card of the objectives scene, a result button once the stars rest (next
// level, or replay when `replay`), and the level-failed sign once it rests.
std::unique_ptr<Autopilot> make_flow_autoplay(Game& game, bool replay);

} // namespace kv
