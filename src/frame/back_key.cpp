// The back key (Esc, Backspace, a phone's back): `vk_back` stands out of sight in every
// scene and gives the key the meaning of the scene it is in. Leaving a scene closes the
// curtains and changes scene 60 frames later, when they meet.
#include "frame/curtains.h"
#include "frame/frame.h"
#include "frame/save_file.h"
#include "level/level.h"
#include "screens/screens.h"


namespace kv {

namespace {

enum BackKeyTimer : int {
    kBackToMenu = 0,
    kBackToMap = 1, // the map of `nivel` as it is when the curtains meet
    kBackToBoot = 2,
};
constexpr int kEaseLinear = 7;

void ease_all(Runtime& rt, const char* kind, double y, int frames, int ease_id) {
    rt.each(kind, [&](Entity& e) { rt.ease_to(e, e.x, y, frames, ease_id); });
}

void leave_level(Game& game, Entity& self) {
    Runtime& rt = game.rt;
    rt.sound().stop_all();
    // The level-passed sign and its buttons stay in front of the closing curtains.
    for (const char* k : {"cartel_superado", "ir_a_mapa", "next_level", "replay"})
        rt.each(k, [](Entity& e) { e.depth = -1; });
    rt.sound().play("snd_cierra");
    close_curtains(game);
    rt.set_timer(self, kBackToMap, kCurtainFrames);
    hud_leave(game);
}

void on_back(Game& game, Entity& self) {
    Runtime& rt = game.rt;
    const std::string& scene = rt.scene();
    if (scene == "menu") {
        toggle_exit_sign(game);
        return;
    }
    if (scene == "room_ayuda") {
        rt.sound().stop_all();
        rt.sound().play("snd_cierra");
        close_curtains(game);
        rt.set_timer(self, kBackToMenu, kCurtainFrames);
        return;
    }
    if (scene == "objetivos") {
        rt.sound().stop_all();
        rt.sound().play("snd_cierra");
        close_curtains(game);
        rt.set_timer(self, kBackToMap, kCurtainFrames);
        ease_all(rt, "puntos_totales", 1054, kCurtainFrames, kEaseLinear);
        ease_all(rt, "level", -200, kCurtainFrames, kEaseLinear);
        return;
    }
    if (scene == "room_pantalla_final") {
        reset_highest_level(game);
        rt.sound().stop_all();
        rt.sound().play("snd_cierra");
        close_curtains(game);
        rt.set_timer(self, kBackToBoot, kCurtainFrames);
        return;
    }
    if (scene == "room_mapa1" || scene == "room_mapa2" || scene == "room_mapa3" || scene == "room_mapa4") {
        if (!map_open_to_input(game)) return;
        rt.sound().stop_all();
        rt.sound().play("snd_cierra");
        close_curtains_from_sides(game);
        rt.set_timer(self, kBackToMenu, kCurtainFrames);
        return;
    }
    leave_level(game, self);
}

} // namespace

void register_back_key(Game& game) {
    Kind& k = game.rt.kind("vk_back");
    k.visible = false;
    k.step = [&game](Entity& self) {
        if (game.rt.back_pressed()) on_back(game, self);
    };
    k.timer[kBackToMenu] = [&game](Entity&) { game.rt.goto_scene("menu"); };
    // The level is read when the curtains meet, not at the press.
    k.timer[kBackToMap] = [&game](Entity&) {
        game.rt.goto_scene(map_scene_of(game.g.nivel));
    };
    k.timer[kBackToBoot] = [&game](Entity&) { game.rt.goto_scene("init"); };
}

} // namespace kv
