#pragma once
// The objectives scene, through which every level is entered, and the level dispatch.
#include "frame/game.h"

#include <string>

namespace kv {

// The level scene of level `nivel`, through `vect_nivel`: "room1" to "room100", or "" when
// the table holds no level there.
std::string level_scene(const Game& game);
// Enters the level scene of `nivel`. A level without a scene leaves the scene as it is and
// opens its curtains again, so that it never stays hidden behind them.
void ir_a_room(Game& game);

void register_objetivos(Game& game);

} // namespace kv
