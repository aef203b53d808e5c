#include "screens/screens.h"

namespace kv {

void register_screens(Game& game) {
    register_maps(game);
    register_markers(game);
    register_menu(game);
    register_music_button(game);
    register_drifting(game);
    register_help(game);
    register_final_scene(game);
    register_balloon(game);
}

} // namespace kv
