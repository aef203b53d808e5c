#include "screens/screens.h"

#include <string>

namespace kv {

namespace {
constexpr const char* kScreenKinds[] = {
    "candado",      "estrellas",    "flecha_mapa",  "cara_flecha", "titulo",    "btnplay",  "achievements",
    "leaderboards", "compartir",    "help",         "cartel_creditos", "nube1", "nube2",    "hoja1",
    "ayuda",        "ayuda_mano",   "fondo_final",  "texto_final", "globo",     "jefe",     "explicacion_1",
    "explicacion_7"};
} // namespace

void define_screen_kinds(Runtime& rt) {
    for (int n = 1; n <= kLevels; ++n) rt.define_kind("ir_a_" + std::to_string(n));
    for (const char* name : kScreenKinds) rt.define_kind(name);
}

ScreenKinds ScreenKinds::of(const Runtime& rt) {
    ScreenKinds k;
    for (int n = 1; n <= kLevels; ++n)
        k.level_button[static_cast<std::size_t>(n)] = rt.kind_id("ir_a_" + std::to_string(n));
    k.lock = rt.kind_id("candado");
    k.stars = rt.kind_id("estrellas");
    k.arrow = rt.kind_id("flecha_mapa");
    k.face = rt.kind_id("cara_flecha");
    k.play = rt.kind_id("btnplay");
    k.credits = rt.kind_id("cartel_creditos");
    k.exit_sign = rt.kind_id("cartel_exitgame");
    k.go = rt.kind_id("botongo");
    k.balloon = rt.kind_id("globo");
    k.boss = rt.kind_id("jefe");
    k.explanations = {rt.kind_id("explicacion_1"), rt.kind_id("explicacion_7")};
    k.curtains = {rt.kind_id("cortina1"), rt.kind_id("cortina2")};
    k.back_key = rt.kind_id("vk_back");
    return k;
}

ScreenSounds ScreenSounds::of(const Sound& s) {
    ScreenSounds k;
    k.button = s.id("pop_botones");
    k.close = s.id("snd_cierra");
    k.go = s.id("snd_botongo");
    k.fireworks = s.id("snd_fuegos_artificiales");
    k.fanfare = s.id("music_level_completed");
    k.menu_music = s.id("music_menu_y_mapa");
    k.level_music = s.id("music_loop");
    return k;
}

void register_screens(Game& game) {
    game.keep(ScreenKinds::of(game.rt));
    game.keep(ScreenSounds::of(game.rt.sound()));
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
