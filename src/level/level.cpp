#include "level/level.h"

namespace kv {

void register_level(Game& game) {
    register_init_nivel(game);
    register_hud(game);
    register_decorations(game);
    register_result_signs(game);
    register_back_key(game);
}

} // namespace kv
