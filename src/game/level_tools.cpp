/*
 * Checks the level scenes from the command line without booting the game: a bare game object
 * supplies the known kinds and the goals, and the validator tests the scene files against them.
 */
#include "game/level_tools.h"

#include "frame/game.h"
#include "frame/goals.h"
#include "game/subsystems.h"
#include "level/level_validator.h"

#include <iostream>

namespace kv {

namespace {

// The kinds of the game and the goals table, without reading any scene.
struct Catalogue {
    Runtime rt;
    Game game;
    // Boot normally fills the goal tables; no scene runs here, so they are filled by hand, or
    // every goal would read 0. The game keeps using rt, which must stay declared before it.
    explicit Catalogue(const std::string& data_dir) : game(rt, data_dir, "", game_subsystems(), false) { fill_goals(game.g); }
    bool known(const std::string& kind) const { return rt.kind_id(kind) >= 0; }
    LevelGoals goals(int level) const {
        return {static_cast<int>(game.g.goal_jelly(level)), static_cast<int>(game.g.goal_gold(level))};
    }
};

} // namespace

int run_validate_levels(const std::string& data_dir) {
    Catalogue cat(data_dir);
    const auto faults = validate_levels(
        data_dir + "/scenes", [&](int n) { return cat.goals(n); }, [&](const std::string& k) { return cat.known(k); });
    for (const LevelFault& f : faults) std::cout << describe(f) << "\n";
    std::cout << "100 levels checked: " << faults.size() << (faults.size() == 1 ? " fault" : " faults") << "\n";
    return faults.empty() ? 0 : 1;
}

} // namespace kv
