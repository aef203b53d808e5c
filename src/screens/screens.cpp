#include "screens/screens.h"

#include <cmath>

namespace kv {

void breathe(Entity& e, const Breath& b) {
    double& ancho = e.v["dir_ancho"];
    e.xscale = 1 + std::sin(ancho) / b.dx;
    ancho += b.sx;
    if (ancho > 360) ancho = 1;
    double& alto = e.v["dir_alto"];
    e.yscale = 1 + std::sin(alto) / b.dy;
    alto += b.sy;
    if (alto > 360) alto = 1;
}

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
