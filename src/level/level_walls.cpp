// A level that cannot be played is refused when it is read, with its file and line: one its
// walls do not close (its pieces would fall off the board for ever while the feeders make
// more, until frames take seconds), and one in which the level validator finds a fault that
// stops a level from starting or from ever ending.
#include "board/board.h"
#include "frame/game.h"
#include "frame/goals.h"
#include "level/level.h"
#include "level/level_validator.h"
#include "platform/data_error.h"

#include <set>
#include <utility>

namespace kv {

namespace {

void check_walls(const SceneDef& scene) {
    const Placement* level = nullptr;
    std::set<std::pair<double, double>> walls;
    for (const Placement& p : scene.data.placements) {
        if (p.kind == "init_nivel" && !level) level = &p;
        if (p.kind == "muro") walls.insert({p.x, p.y});
    }
    if (!level) return;
    std::vector<std::pair<double, double>> needed;
    for (int c = 0; c < kColumns; ++c) needed.push_back({c * kCell, (kRows + 1) * kCell});
    for (int r = 0; r < kRows; ++r) {
        needed.push_back({-kCell, (r + 1) * kCell});
        needed.push_back({kColumns * kCell, (r + 1) * kCell});
    }
    for (const auto& [x, y] : needed)
        if (!walls.count({x, y}))
            throw DataError(scene.data.file, level->line,
                            "a level is closed by walls (muro) below the board and at its sides; there is none at " +
                                std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
}

void check_playable(const Runtime& rt, const SceneDef& scene, int level, const Shared& goals) {
    const LevelGoals wanted{static_cast<int>(goals.goal_jelly(level)), static_cast<int>(goals.goal_gold(level))};
    for (const LevelFault& f :
         validate_level(level, scene.data, wanted, [&](const std::string& k) { return rt.kind_id(k) >= 0; })) {
        if (!f.unplayable) continue;
        // A fault of the whole level (no move, a missing controller) is shown at the level's
        // first placement, or its first line when it places nothing.
        int line = f.line;
        if (line <= 0) line = scene.data.placements.empty() ? 1 : scene.data.placements.front().line;
        throw DataError(scene.data.file, line, summary(f));
    }
}

} // namespace

void check_level_scene(const Runtime& rt, const std::string& name, int level) {
    const SceneDef* scene = rt.scene_def(name);
    if (!scene) return;
    check_walls(*scene);
    Shared goals;
    fill_goals(goals);
    check_playable(rt, *scene, level, goals);
}

void check_level_scenes(const Runtime& rt) {
    Shared goals;
    fill_goals(goals);
    for (const std::string& name : rt.scene_order()) {
        const SceneDef* scene = rt.scene_def(name);
        if (!scene) continue;
        check_walls(*scene);
        if (name.size() < 5 || name.rfind("room", 0) != 0 || name.find_first_not_of("0123456789", 4) != std::string::npos ||
            name.size() > 7)
            continue;
        const int level = std::stoi(name.substr(4));
        if (level >= 1 && level <= 100) check_playable(rt, *scene, level, goals);
    }
}

} // namespace kv
