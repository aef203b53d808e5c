// The objectives scene: the total points, the level about to be played and its goal card,
// whose press enters the level; and the level dispatch `ir_a_room`.
#include "level/objetivos.h"

#include "frame/curtains.h"

#include <cmath>

namespace kv {

std::string level_scene(const Game& game) {
    const double k = game.g.vect(game.g.nivel);
    if (!(k >= 1 && k <= kLevels) || k != std::floor(k)) return "";
    return "room" + std::to_string(static_cast<int>(k));
}

void ir_a_room(Game& game) {
    const std::string scene = level_scene(game);
    if (!scene.empty() && game.rt.has_scene(scene)) {
        game.rt.goto_scene(scene);
        return;
    }
    open_curtains(game);
}

void register_objetivos(Game&) {}

} // namespace kv
