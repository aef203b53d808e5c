// The level-failed sign: it slides in when the settle check finds no move left, and a press
// sends it and the display out and returns to the map. Nothing is saved.
#include "frame/breathing.h"
#include "frame/curtains.h"
#include "frame/pressed_look.h"
#include "level/level.h"

namespace kv {

namespace {
constexpr Breath kBreath{22, 0.05, 18, 0.038};
constexpr int kSlideFrames = 60;
constexpr double kSceneWide = 1000;

void enter(Game& game, Entity& sign) {
    Runtime& rt = game.rt;
    if (!game.g.jugando) return; // won, or already shown: at most once, never after a win
    game.g.jugando = false;
    if (game.g.hay_musica == 1) rt.sound().fade(game.sounds.level_music, 0, 1500);
    rt.sound().play(game.sounds.cry);
    rt.ease_move(sign, 832, 416, 256, 416, kSlideFrames, Ease::quintic_out);
}

void pressed(Game& game, Entity& sign) {
    Runtime& rt = game.rt;
    rt.sound().play(game.sounds.button);
    rt.ease_to(sign, -320, sign.y, kSlideFrames, Ease::quintic_in);
    rt.set_timer(sign, FailedSignTimer::close, kCurtainFrames);
    hud_leave(game);
}

void close(Game& game, Entity& sign) {
    game.rt.sound().fade(game.sounds.level_music, 0, 120); // whatever the music setting
    close_curtains(game);
    game.rt.set_timer(sign, FailedSignTimer::leave, kCurtainFrames);
}
} // namespace

void register_cartel_no_superado(Game& game) {
    Kind& k = game.rt.kind("cartel_no_superado");
    k.image = game.rt.images().id("cartel_no_superado");
    k.depth = kSignDepth;
    k.create = [&game](Entity& e) {
        start_breathing(e);
        if (game.rt.scene_width() > kSceneWide) e.x = -5000;
    };
    k.step = [](Entity& e) { breathe(e, kBreath); };
    k.on_timer(FailedSignTimer::entry, [&game](Entity& e) { enter(game, e); });
    k.press = [&game](Entity& e) { pressed(game, e); };
    k.on_timer(FailedSignTimer::close, [&game](Entity& e) { close(game, e); });
    k.on_timer(FailedSignTimer::leave, [&game](Entity&) { game.rt.goto_scene(map_scene_of(game.g.nivel)); });
    give_pressed_look(game.rt, k, "cartel_no_superado");
}

} // namespace kv
