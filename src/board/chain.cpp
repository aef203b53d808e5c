#include "board/board.h"

namespace kv {

void register_chain(Game&) {}

} // namespace kv
