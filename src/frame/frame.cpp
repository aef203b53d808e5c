#include "frame/curtains.h"
#include "frame/game.h"

namespace kv {

void register_vars(Game& game);

void register_frame(Game& game) {
    register_vars(game);
    register_curtains(game);
}

} // namespace kv
