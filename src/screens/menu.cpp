// The title menu: the pulsing title and play button, achievements, leaderboard, share and
// the credits. Play leads a player at level 1 or 2 to the help scene first, anyone else
// straight to the map of the current level.
#include "frame/breathing.h"
#include "frame/curtains.h"
#include "frame/pressed_look.h"
#include "frame/save_file.h"
#include "screens/screens.h"

namespace kv {

namespace {

enum class PlayTimer { leave = 0 }; // btnplay
constexpr Breath kTitleBreath{10, 0.05, 12, 0.038};
constexpr Breath kPlayBreath{15, 0.04, 24, 0.025};
constexpr Breath kServiceBreath{20, 0.03, 32, 0.015};
constexpr int kButtonDepth = -5;
constexpr int kCreditsDepth = -65; // over the buttons, under the exit sign

// The one name serves as both the kind's and its image's, so the two must match. The kind comes
// back by reference for the caller to add its handlers.
Kind& button(Game& game, const char* name) {
    Kind& k = game.rt.kind(name);
    k.image = game.rt.images().id(name);
    k.depth = kButtonDepth;
    return k;
}

// The press only starts the departure: play_leaves changes the scene when the timer set here on
// the button fires, kCurtainFrames later, so the curtains have that time to close. The block is
// tested first, so a blocked press saves nothing and starts no timer.
void play_pressed(Game& game, Entity& self) {
    Runtime& rt = game.rt;
    if (menu_blocked(game)) return; // not even a sound
    game.g.eula = 1;
    save_eula(game);
    close_curtains(game);
    rt.set_timer(self, PlayTimer::leave, kCurtainFrames);
    rt.sound().play(game.sounds.close);
    rt.sound().play(game.sounds.button);
}

// The level is read when the timer fires, not at the press. Level 2 gives room_ayuda, level 3
// gives map_scene_of(3).
void play_leaves(Game& game) {
    const double n = game.g.nivel;
    game.rt.goto_scene(n == 1 || n == 2 ? std::string("room_ayuda") : map_scene_of(n));
}

// The pressed look of a menu button, shown only when the press acts: not under the exit sign
// or the credits, where a press reaches the buttons beneath them too.
PressedLook unblocked_look(Game& game, const std::string& name) {
    PressedLook look;
    look.image = game.rt.images().id(name + "_pulsado");
    look.shows = [&game](const Entity&) { return !menu_blocked(game); };
    return look;
}

// A button that asks the game services or the share sheet for something.
void service_button(Game& game, const char* name, const Breath* breath, void (*act)(Game&)) {
    Kind& k = button(game, name);
    if (breath) {
        k.create = [](Entity& e) { start_breathing(e); };
        k.step = [breath](Entity& e) { breathe(e, *breath); };
    }
    k.press = [&game, act](Entity&) {
        game.rt.sound().play(game.sounds.button);
        if (menu_blocked(game)) return;
        act(game);
    };
    give_pressed_look(game.rt, k, unblocked_look(game, name));
}

} // namespace

bool menu_blocked(Game& game) {
    const ScreenKinds& k = screen_kinds(game);
    return game.rt.exists(k.exit_sign) || game.rt.exists(k.credits);
}

void register_menu(Game& game) {
    Kind& title = button(game, "titulo");
    title.create = [](Entity& e) { start_breathing(e); };
    title.step = [](Entity& e) { breathe(e, kTitleBreath); };

    Kind& play = button(game, "btnplay");
    play.create = [&game](Entity& e) {
        start_breathing(e);
        if (game.g.hay_musica == 1) game.rt.sound().loop(game.sounds.menu_music);
        open_curtains(game);
    };
    play.step = [](Entity& e) { breathe(e, kPlayBreath); };
    play.press = [&game](Entity& e) { play_pressed(game, e); };
    play.on_timer(PlayTimer::leave, [&game](Entity&) { play_leaves(game); });
    give_pressed_look(game.rt, play, unblocked_look(game, "btnplay"));

    service_button(game, "achievements", &kServiceBreath, [](Game& gm) {
        GameServices* s = gm.rt.services.games;
        if (s && s->available()) s->show_achievements();
    });
    service_button(game, "leaderboards", &kServiceBreath, [](Game& gm) {
        GameServices* s = gm.rt.services.games;
        if (s && s->available()) s->show_leaderboards();
    });
    service_button(game, "compartir", nullptr, [](Game& gm) {
        if (gm.rt.services.share) gm.rt.services.share->share("Play this game at " + gm.settings.store_link);
    });
    service_button(game, "help", nullptr, [](Game& gm) { gm.rt.create(screen_kinds(gm).credits, 0, 0); });

    // The signs a press or the back key brings up here are made with the menu, so that they
    // show in the frame of the press instead of a few frames later.
    for (const char* sign : {"cartel_creditos", "cartel_exitgame", "exityes", "exitno", "exityes_pulsado"})
        make_with_scene(game.rt, play, game.rt.images().id(sign));

    Kind& credits = game.rt.kind("cartel_creditos");
    credits.image = game.rt.images().id("cartel_creditos");
    credits.depth = kCreditsDepth;
    credits.press = [&game](Entity& self) {
        game.rt.sound().play(game.sounds.button);
        game.rt.remove(self);
    };

    game.rt.set_scene_code("menu", [&game] { game.rt.create(screen_kinds(game).back_key, -10000, -10000); });
}

} // namespace kv
