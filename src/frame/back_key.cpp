// The back key (Esc, Backspace, a phone's back): `vk_back` stands out of sight in every
// scene and gives the key the meaning of the scene it is in. Leaving a scene closes the
// curtains and changes scene 60 frames later, when they meet.
#include "frame/curtain_ops.h"
#include "frame/frame.h"
#include "frame/map_scene.h"
#include "screens/screens.h"

#include <memory>

namespace kv {

namespace {

enum class BackKeyTimer { to_menu = 0, to_map = 1, to_boot = 2 };
constexpr int kHudLeaveFrames = 20;
constexpr int kEaseLinear = 7;
constexpr int kEaseQuinticIn = 11;

void set(Runtime& rt, Entity& e, BackKeyTimer t, int frames) { rt.set_timer(e, static_cast<int>(t), frames); }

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
    close_curtains_in_place(game);
    set(rt, self, BackKeyTimer::to_map, kCurtainFrames);
    ease_all(rt, "objetivo_oro", -200, kHudLeaveFrames, kEaseQuinticIn);
    ease_all(rt, "score", -200, kHudLeaveFrames, kEaseQuinticIn);
    ease_all(rt, "level", 1210, kHudLeaveFrames, kEaseQuinticIn);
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
        close_curtains_in_place(game);
        set(rt, self, BackKeyTimer::to_menu, kCurtainFrames);
        return;
    }
    if (scene == "objetivos") {
        rt.sound().stop_all();
        rt.sound().play("snd_cierra");
        close_curtains_in_place(game);
        set(rt, self, BackKeyTimer::to_map, kCurtainFrames);
        ease_all(rt, "puntos_totales", 1054, kCurtainFrames, kEaseLinear);
        ease_all(rt, "level", -200, kCurtainFrames, kEaseLinear);
        return;
    }
    if (scene == "room_pantalla_final") {
        restart_from_level_one(game);
        rt.sound().stop_all();
        rt.sound().play("snd_cierra");
        close_curtains_in_place(game);
        set(rt, self, BackKeyTimer::to_boot, kCurtainFrames);
        return;
    }
    if (scene == "room_mapa1" || scene == "room_mapa2" || scene == "room_mapa3" || scene == "room_mapa4") {
        if (!map_open_to_input(game)) return;
        rt.sound().stop_all();
        rt.sound().play("snd_cierra");
        close_curtains_from_sides(game);
        set(rt, self, BackKeyTimer::to_menu, kCurtainFrames);
        return;
    }
    leave_level(game, self);
}

} // namespace

void restart_from_level_one(Game& game) {
    IniFile f = game.open_save();
    game.g.nivel = 1;
    f.write_real("data1", "nivel", 1);
    game.g.nivcookie = 1;
    f.close();
}

void register_back_key(Game& game) {
    Kind& k = game.rt.kind("vk_back");
    k.visible = false;
    k.step = [&game](Entity& self) {
        if (game.rt.back_pressed()) on_back(game, self);
    };
    k.timer[static_cast<std::size_t>(BackKeyTimer::to_menu)] = [&game](Entity&) { game.rt.goto_scene("menu"); };
    // The level is read when the curtains meet, not at the press.
    k.timer[static_cast<std::size_t>(BackKeyTimer::to_map)] = [&game](Entity&) {
        game.rt.goto_scene(map_scene_of(game.g.nivel));
    };
    k.timer[static_cast<std::size_t>(BackKeyTimer::to_boot)] = [&game](Entity&) { game.rt.goto_scene("init"); };
}

} // namespace kv
