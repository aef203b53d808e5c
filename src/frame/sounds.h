#pragma once
// The sounds the game's code plays by name, resolved once from the sound list, so that a
// misspelt name stops the game at start-up instead of in the middle of a level.
#include "platform/sound.h"

#include <array>
#include <string>

namespace kv {

struct GameSounds {
    std::array<int, 13> combo{}; // snd_combo1 .. snd_combo12, entries 1..12: a tile joins a chain
    int tic_tac = -1;            // snd_tic_tac: a bomb's fuse
    int coin = -1;               // snd_cling_moneda_recogida: gold in a basket
    int crackle = -1;            // snd_electricidad: the lightning's strikes
    int line_blast = -1;         // snd_explosion_horizontal
    int bomb_blast = -1;         // snd_explosion_bomba
    int level_music = -1;        // music_loop
    int menu_music = -1;         // music_menu_y_mapa
    int level_done = -1;         // music_level_completed: the level-passed sign arrives
    int button = -1;             // pop_botones: every press on a button
    int close = -1;              // snd_cierra: the curtains close
    int cry = -1;                // snd_cry: the level-failed sign
    int fireworks = -1;          // snd_fuegos_artificiales: over the level-passed sign
    int go = -1;                 // snd_botongo: the help's go button comes in
    int busy = -1;               // snd_ocupado: a press while a power-up waits to go off

    static GameSounds of(const Sound& s) {
        GameSounds g;
        g.combo[0] = -1;
        for (std::size_t n = 1; n < g.combo.size(); ++n) g.combo[n] = s.id("snd_combo" + std::to_string(n));
        g.tic_tac = s.id("snd_tic_tac");
        g.coin = s.id("snd_cling_moneda_recogida");
        g.crackle = s.id("snd_electricidad");
        g.line_blast = s.id("snd_explosion_horizontal");
        g.bomb_blast = s.id("snd_explosion_bomba");
        g.level_music = s.id("music_loop");
        g.menu_music = s.id("music_menu_y_mapa");
        g.level_done = s.id("music_level_completed");
        g.button = s.id("pop_botones");
        g.close = s.id("snd_cierra");
        g.cry = s.id("snd_cry");
        g.fireworks = s.id("snd_fuegos_artificiales");
        g.go = s.id("snd_botongo");
        g.busy = s.id("snd_ocupado");
        return g;
    }
};

} // namespace kv
