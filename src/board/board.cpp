#include "frame/game.h"

namespace kv {

void register_board(Game&) {}

} // namespace kv
