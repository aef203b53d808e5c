#pragma once
// The board's autoplay (board/autoplay.cpp).
#include "frame/autopilot.h"
#include "frame/game.h"
#include "platform/random.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kv {

// Between levels it presses on through the screens; with `through_maps` false (a run of one
// level, --level) it leaves a map as it finds it. `player` names a player at a person's pace
// ("expert", "purposeful", "casual", "beginner"; "" for the machine's longest chains), whose
// choices follow `seed`; another name is a NameError. The machine picks among equal chains
// with `picks` when given (a run recorded for a replay, which must leave the game's numbers
// alone), else with the game's generator.
std::unique_ptr<Autopilot> make_autoplay(Game& game, bool through_maps = true, const std::string& player = "",
                                         std::uint64_t seed = 1, Random* picks = nullptr);

} // namespace kv
