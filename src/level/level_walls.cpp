// Every level is closed by walls: a row below the board and a column on either side. A
// level without them loses its pieces off the board for ever while the feeders make more,
// until frames take seconds; it is refused when it is read.
#include "board/board.h"
#include "frame/game.h"
#include "platform/data_error.h"

#include <set>
#include <utility>

namespace kv {

void check_level_walls(const Runtime& rt) {
    for (const std::string& name : rt.scene_order()) {
        const SceneDef* scene = rt.scene_def(name);
        if (!scene) continue;
        const Placement* level = nullptr;
        std::set<std::pair<double, double>> walls;
        for (const Placement& p : scene->data.placements) {
            if (p.kind == "init_nivel" && !level) level = &p;
            if (p.kind == "muro") walls.insert({p.x, p.y});
        }
        if (!level) continue;
        std::vector<std::pair<double, double>> needed;
        for (int c = 0; c < kColumns; ++c) needed.push_back({c * kCell, (kRows + 1) * kCell});
        for (int r = 0; r < kRows; ++r) {
            needed.push_back({-kCell, (r + 1) * kCell});
            needed.push_back({kColumns * kCell, (r + 1) * kCell});
        }
        for (const auto& [x, y] : needed)
            if (!walls.count({x, y}))
                throw DataError(scene->data.file, level->line,
                                "a level is closed by walls (muro) below the board and at its sides; there is none at " +
                                    std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
    }
}

} // namespace kv
