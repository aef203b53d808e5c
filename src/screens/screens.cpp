#include "frame/game.h"

namespace kv {

void register_screens(Game&) {}

} // namespace kv
