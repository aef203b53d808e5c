#include "frame/game.h"

namespace kv {

void define_screen_kinds(Runtime&) {}

void register_screens(Game&) {}

} // namespace kv
