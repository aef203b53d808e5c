#pragma once
#include "frame/shared.h"

namespace kv {

struct Game;

// The goals table, which boot fills and the level reads.
// Fills the goals of levels 1 to 100: points, jelly and gold.
void fill_goals(Shared& g);

// The pieces the goals look at: the board's, resolved once when the parts of the game are
// wired onto the frame (game/subsystems.cpp).
struct GoalKinds {
    int jelly = -1, gold = -1; // gelatina, oro
};
void keep_goal_kinds(Game& game);

// Every goal of the level being played is met: its points reached, no jelly left, every gold
// piece it asks for brought down and none on its way. The one rule for a won level: the win
// test of the floating numbers and the run's account of how a level ended both ask it (the
// first only while play is on).
bool goals_reached(const Game& game);

} // namespace kv
