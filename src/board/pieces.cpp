#include "board/board.h"

namespace kv {

void register_pieces(Game&) {}

} // namespace kv
