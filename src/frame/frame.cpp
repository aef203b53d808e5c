#include "frame/curtains.h"
#include "frame/game.h"

namespace kv {

void define_vars_kinds(Runtime& rt);
void register_vars(Game& game);

void define_frame_kinds(Runtime& rt) {
    define_vars_kinds(rt);
    define_curtain_kinds(rt);
}

void register_frame(Game& game) {
    register_vars(game);
    register_curtains(game);
}

} // namespace kv
