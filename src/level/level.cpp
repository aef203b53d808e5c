#include "frame/game.h"

namespace kv {

void register_level(Game&) {}

} // namespace kv
