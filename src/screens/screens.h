#pragma once
// The map and menu screens' entry points: the world maps and their markers, the title menu
// with the music setting and its drifting decorations, help, the final scene, the credits and
// the explanation balloon.
#include "frame/game.h"

#include <array>
#include <optional>
#include <utility>

namespace kv {

// The kinds the screens use, resolved once when they register (game.kept<ScreenKinds>()).
struct ScreenKinds {
    std::array<int, kLevels + 1> level_button{}; // ir_a_1 .. ir_a_100, entries 1..100
    int lock = -1, stars = -1;                   // candado, estrellas
    int arrow = -1, face = -1;                   // flecha_mapa, cara_flecha
    int play = -1, credits = -1, exit_sign = -1; // btnplay, cartel_creditos, cartel_exitgame
    int go = -1;                                 // botongo
    int final_text = -1;                         // texto_final
    int balloon = -1, boss = -1;                 // globo, jefe
    int explanation_1 = -1, explanation_7 = -1;  // explicacion_1 (chains), explicacion_7 (power-ups)
    // explicacion_2 to explicacion_6: ledges, cages, breakable ledges, jelly and gold, each on
    // the level that brings it in.
    int explanation_2 = -1, explanation_3 = -1, explanation_4 = -1, explanation_5 = -1, explanation_6 = -1;
    std::array<int, 2> curtains{}; // cortina1, cortina2
    int back_key = -1;             // vk_back
    static ScreenKinds of(const Runtime& rt);
};
inline const ScreenKinds& screen_kinds(const Game& game) { return game.kept<ScreenKinds>(); }

// A map scene takes presses (on its level buttons, the back key) only while the face marker
// stands on the map arrow: it shares its x or its y. A scene without both markers takes them.
bool map_open_to_input(Game& game);

// The final scene's closing text has shown its last line: a press (or the back key) may
// start the game over.
bool final_text_read(Game& game);

// The sign or the credits of the title menu is up: the menu's buttons only sound.
bool menu_blocked(Game& game);

// Where the autoplay presses next on a screen that waits for the player: the play button,
// the help scene's go button once it has slid in, the current level's button on a map, the
// balloon that holds a level's play.
// Without `maps` it presses nothing on a map.
std::optional<std::pair<double, double>> screen_button_for_autoplay(Game& game, bool maps = true);

void register_maps(Game& game);
void register_markers(Game& game);
void register_menu(Game& game);
void register_music_button(Game& game);
void register_drifting(Game& game);
void register_help(Game& game);
void register_final_scene(Game& game);
void register_balloon(Game& game);

// The screens' kinds by name, then their handlers (boot's list, game/subsystems.cpp).
void define_screen_kinds(Runtime& rt);
void register_screens(Game& game);

} // namespace kv
