#include "frame/curtains.h"
#include "frame/frame.h"

namespace kv {

void register_frame(Game& game) {
    register_vars(game);
    register_curtains(game);
    register_back_key(game);
    register_exit_sign(game);
}

} // namespace kv
