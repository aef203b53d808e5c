#include "frame/game.h"

namespace kv {

void register_powerups(Game&) {}

} // namespace kv
