// The three buttons under the level-passed sign: next level and go to map (both save the
// result and go to the map of the next level) and replay (saves the same result and goes back
// to the objectives of the level just played). A press counts only once the sign and its
// stars have come to rest.
#include "frame/curtains.h"
#include "frame/pressed_look.h"
#include "level/level.h"

namespace kv {

namespace {

enum class ReplayTimer { save = 0, leave = 1 };
constexpr int kFlyFrames = 30;

struct Flight {
    int LevelKinds::*kind;
    double x, from_y, to_y;
};
constexpr Flight kButtonFlights[] = {
    {&LevelKinds::next_button, 256, 656, -120},
    {&LevelKinds::map_button, 127, 642, -134},
    {&LevelKinds::replay_button, 383, 642, -134},
};

// Everything of the result flies out.
void fly_out(Game& game) {
    Runtime& rt = game.rt;
    hud_leave(game);
    const LevelKinds& k = level_kinds(game);
    const std::pair<int, double> ups[] = {{k.star1, -636}, {k.star2, -663}, {k.star3, -636}, {k.passed_sign, -320}};
    for (const auto& [kind, y] : ups)
        rt.each(kind, [&, to = y](Entity& e) { rt.ease_to(e, e.x, to, kFlyFrames, Ease::quintic_in); });
    for (const Flight& f : kButtonFlights)
        rt.each(k.*f.kind, [&](Entity& e) { rt.ease_move(e, f.x, f.from_y, f.x, f.to_y, kFlyFrames, Ease::quintic_in); });
}

// The steps every result button shares; false when the press is too early.
bool accept_press(Game& game) {
    game.rt.sound().play(game.sounds.button); // also for a press that is ignored
    if (!result_landed(game)) return false;
    stop_fireworks(game);
    fly_out(game);
    return true;
}

void replay_save(Game& game, Entity& self) {
    Runtime& rt = game.rt;
    if (rt.sound().is_playing(game.sounds.level_done)) rt.sound().stop(game.sounds.level_done);
    remove_stars(game);
    record_result(game); // a replay that passes the highest level unlocks the next one too
    game.g.nivel -= 1;   // but plays the same level again
    rt.sound().play(game.sounds.close);
    close_curtains(game);
    rt.set_timer(self, ReplayTimer::leave, kCurtainFrames);
}

} // namespace

void register_result_buttons(Game& game) {
    Runtime& rt = game.rt;
    for (const char* name : {"next_level", "ir_a_mapa", "replay"}) {
        rt.kind(name).image = rt.images().id(name);
        rt.kind(name).depth = kSignDepth;
    }
    rt.kind("next_level").create = [](Entity& e) { e.angle = 0; };
    rt.kind("ir_a_mapa").create = [](Entity& e) { e.angle = -15; };
    rt.kind("replay").create = [](Entity& e) { e.angle = 15; };
    for (const char* name : {"next_level", "ir_a_mapa"})
        rt.kind(name).press = [&game](Entity&) {
            if (accept_press(game)) start_save_step(game);
        };
    Kind& replay = rt.kind("replay");
    replay.press = [&game](Entity& e) {
        if (accept_press(game)) game.rt.set_timer(e, ReplayTimer::save, kCurtainFrames);
    };
    replay.on_timer(ReplayTimer::save, [&game](Entity& e) { replay_save(game, e); });
    replay.on_timer(ReplayTimer::leave, [&game](Entity&) { game.rt.goto_scene("objetivos"); });
    for (const char* name : {"next_level", "ir_a_mapa", "replay"}) give_pressed_look(rt, rt.kind(name), name);
}

} // namespace kv
