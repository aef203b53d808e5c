/*
 * Names the kinds of object the screens use and starts each screen's registration. It works in two
 * steps: define_screen_kinds creates the kinds by name in the runtime, then register_screens
 * resolves those names to ids, keeps the result with the game and calls the screens' own register
 * functions. One table of names serves both steps, so a kind listed there is defined and resolved
 * from the same entry.
 */
#include "screens/screens.h"

#include <string>

namespace kv {

namespace {
// Every kind of the screens but the level buttons, each named once with the field that keeps
// its id.
constexpr KindName<ScreenKinds> kKinds[] = {
    {"candado", &ScreenKinds::lock},
    {"estrellas", &ScreenKinds::stars},
    {"flecha_mapa", &ScreenKinds::arrow},
    {"cara_flecha", &ScreenKinds::face},
    {"titulo"},
    {"btnplay", &ScreenKinds::play},
    {"achievements"},
    {"leaderboards"},
    {"compartir"},
    {"help"},
    {"cartel_creditos", &ScreenKinds::credits},
    {"nube1"},
    {"nube2"},
    {"hoja1"},
    {"ayuda"},
    {"ayuda_mano"},
    {"fondo_final"},
    {"texto_final", &ScreenKinds::final_text},
    {"globo", &ScreenKinds::balloon},
    {"jefe", &ScreenKinds::boss},
    {"explicacion_1", &ScreenKinds::explanation_1},
    {"explicacion_2", &ScreenKinds::explanation_2},
    {"explicacion_3", &ScreenKinds::explanation_3},
    {"explicacion_4", &ScreenKinds::explanation_4},
    {"explicacion_5", &ScreenKinds::explanation_5},
    {"explicacion_6", &ScreenKinds::explanation_6},
    {"explicacion_7", &ScreenKinds::explanation_7},
};

std::string level_button_name(int n) { return "ir_a_" + std::to_string(n); }
} // namespace

// The level buttons come from a loop, since the table ties a name to a single field and these
// share an array.
void define_screen_kinds(Runtime& rt) {
    for (int n = 1; n <= kLevels; ++n) rt.define_kind(level_button_name(n));
    define_kinds(rt, kKinds);
}

ScreenKinds ScreenKinds::of(const Runtime& rt) {
    ScreenKinds k = resolve_kinds(rt, kKinds);
    // Indexed by level, so level 7 finds "ir_a_7" in entry 7; entry 0 belongs to no button.
    for (int n = 1; n <= kLevels; ++n) k.level_button[static_cast<std::size_t>(n)] = rt.kind_id(level_button_name(n));
    // The kinds of other subsystems that the screens look at.
    k.exit_sign = rt.kind_id("cartel_exitgame");
    k.go = rt.kind_id("botongo");
    k.curtains = {rt.kind_id("cortina1"), rt.kind_id("cortina2")};
    k.back_key = rt.kind_id("vk_back");
    return k;
}

void register_screens(Game& game) {
    // Kept before the registrations, so that screen_kinds already answers for whatever they set
    // up.
    game.keep(ScreenKinds::of(game.rt));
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
