#pragma once
// The objectives scene, through which every level is entered, and the level dispatch.
#include "frame/game.h"

#include <array>
#include <string>

namespace kv {

// The level scene of level `nivel`, through `vect_nivel`: "room1" to "room100", or "" when
// the table holds no level there.
std::string level_scene(const Game& game);
// Enters the level scene of `nivel`. A level without a scene leaves the scene as it is and
// opens its curtains again, so that it never stays hidden behind them.
void ir_a_room(Game& game);

// The eight goal cards, one kind for each combination of goals.
inline constexpr std::array<const char*, 8> kGoalCards = {"10000", "10000_hielo", "10000_dinero", "10000_dinero_hielo",
                                                          "15000", "15000_hielo", "15000_dinero", "15000_dinero_hielo"};
// The card for a level's goals: its points goal (10000 or 15000), its jelly flag (0 or 1) and
// its gold goal (0, or 1 and more); "" for any other combination, which has no card.
std::string goal_card(double points, double jelly, double gold);

void register_objetivos(Game& game);

} // namespace kv
