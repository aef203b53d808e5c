// The basket: shows itself empty until gold reaches it (oro.cpp), then full.
#include "board/board.h"

namespace kv {

void register_cesta(Game& game) {
    game.rt.kind("cesta").create = [](Entity& e) {
        e.anim_speed = 0;
        e.frame = 0;
    };
}

} // namespace kv
