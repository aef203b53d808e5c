#include "level/level.h"
#include "level/objetivos.h"

namespace kv {

void register_level(Game& game) {
    register_init_nivel(game);
    register_hud(game);
    register_barra(game);
    register_brillito(game);
    register_estrellas(game);
    register_decorations(game);
    register_cartel_superado(game);
    register_result_buttons(game);
    register_cartel_no_superado(game);
    register_objetivos(game);
}

} // namespace kv
