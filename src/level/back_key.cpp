// The back-key listener, which the level start creates out of sight. It has no image.
#include "level/level.h"

namespace kv {

void register_back_key(Game& game) { game.rt.kind("vk_back"); }

} // namespace kv
