// The fruit with eyes below the board. Their two frames are eyes open and shut; they show
// them open until they learn to blink.
#include "level/level.h"

namespace kv {

namespace {
constexpr const char* kEyes[] = {"ojos_baya", "ojos_berenjena", "ojos_manzana", "ojos_manzana_2",
                                 "ojos_zanahoria"};
} // namespace

void register_decorations(Game& game) {
    for (const char* name : kEyes) {
        Kind& k = game.rt.kind(name);
        k.image = game.rt.images().id(name);
        k.anim_speed = 0;
        k.depth = -2;
    }
}

} // namespace kv
