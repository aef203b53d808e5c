/*
 * Wires the frame's parts in order: kinds are defined by name first, so that the handlers
 * registered afterwards can resolve their ids.
 */
#include "frame/frame.h"

#include "frame/back_key.h"
#include "frame/curtains.h"

namespace kv {

void define_frame_kinds(Runtime& rt) {
    define_vars_kinds(rt);
    define_curtain_kinds(rt);
    define_back_key_kinds(rt);
}

void register_frame(Game& game) {
    register_vars(game);
    register_curtains(game);
    register_back_key(game);
    register_exit_sign(game);
}

void check_frame_scenes(const Game& game) { check_back_key_scenes(game); }

} // namespace kv
