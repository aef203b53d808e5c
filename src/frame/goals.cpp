/*
 * Fills the goals table, indexed by level number with entry 0 left alone, and tests the level
 * being played against it.
 */
#include "frame/goals.h"

#include "frame/game.h"

namespace kv {

void fill_goals(Shared& g) {
    for (int n = 1; n <= kLevels; ++n) {
        auto i = static_cast<std::size_t>(n);
        g.objetivo_puntos[i] = n < 50 ? 10000 : 15000;
        g.objetivo_hielo[i] = n < 25 ? 0 : 1;
        g.objetivo_oro[i] = 0;
    }
    // Gold levels: {level, jelly, gold}.
    static const int kGold[][3] = {
        {50, 1, 2}, {51, 1, 2}, {56, 0, 3}, {61, 1, 2}, {65, 1, 5}, {66, 0, 4}, {67, 1, 3}, {73, 0, 3},
        {76, 1, 2}, {79, 1, 1}, {82, 1, 2}, {86, 1, 2}, {90, 1, 9}, {91, 1, 6}, {94, 1, 3}, {97, 1, 8},
    };
    // Runs after the defaults and overrides them: level 56 gets jelly 0 in place of 1, and gold 3.
    for (const auto& row : kGold) {
        auto i = static_cast<std::size_t>(row[0]);
        g.objetivo_hielo[i] = row[1];
        g.objetivo_oro[i] = row[2];
    }
}

// Must run before goals_reached, whose kept<GoalKinds>() throws a NameError otherwise.
void keep_goal_kinds(Game& game) { game.keep(GoalKinds{game.rt.kind_id("gelatina"), game.rt.kind_id("oro")}); }

bool goals_reached(const Game& game) {
    const Shared& g = game.g;
    const GoalKinds& k = game.kept<GoalKinds>();
    // A count of 0 is not enough: a gold piece still in the scene holds the win back.
    return game.rt.score >= g.goal_points(g.vect(g.nivel)) && !game.rt.exists(k.jelly) && g.objetivo_oro_tmp == 0 &&
           !game.rt.exists(k.gold);
}

} // namespace kv
