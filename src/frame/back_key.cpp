// The back key (Esc, Backspace, a phone's back): `vk_back` stands out of sight in every
// scene and gives the key the meaning of the scene it is in. Leaving a scene closes the
// curtains and changes scene 60 frames later, when they meet.
#include "frame/curtains.h"
#include "frame/frame.h"
#include "frame/save_file.h"
#include "level/level.h"
#include "screens/screens.h"

#include <array>

namespace kv {

namespace {

enum class BackKeyTimer {
    to_menu = 0,
    to_map = 1, // the map of `nivel` as it is when the curtains meet
    to_boot = 2,
};

// The kinds of other scenes that the back key moves as it leaves them.
struct BackKeyKinds {
    std::array<int, 4> passed_sign{}; // cartel_superado and its buttons ir_a_mapa, next_level, replay
    int totals = -1, label = -1;      // puntos_totales, level
    int close_sound = -1;             // snd_cierra
    static BackKeyKinds of(Runtime& rt) {
        BackKeyKinds k;
        k.passed_sign = {rt.kind_id("cartel_superado"), rt.kind_id("ir_a_mapa"), rt.kind_id("next_level"),
                         rt.kind_id("replay")};
        k.totals = rt.kind_id("puntos_totales");
        k.label = rt.kind_id("level");
        k.close_sound = rt.sound().id("snd_cierra");
        return k;
    }
};

void close_and_go(Game& game, const BackKeyKinds& kinds, Entity& self, BackKeyTimer to) {
    Runtime& rt = game.rt;
    rt.sound().stop_all();
    rt.sound().play(kinds.close_sound);
    close_curtains(game);
    rt.set_timer(self, to, kCurtainFrames);
}

void leave_level(Game& game, const BackKeyKinds& kinds, Entity& self) {
    Runtime& rt = game.rt;
    rt.sound().stop_all();
    // The level-passed sign and its buttons go behind the closing curtains (which stand at a
    // lower depth), so that they close over the sign too.
    for (int k : kinds.passed_sign) rt.each(k, [](Entity& e) { e.depth = -1; });
    rt.sound().play(kinds.close_sound);
    close_curtains(game);
    rt.set_timer(self, BackKeyTimer::to_map, kCurtainFrames);
    hud_leave(game);
}

void on_back(Game& game, const BackKeyKinds& kinds, Entity& self) {
    Runtime& rt = game.rt;
    const std::string& scene = rt.scene();
    if (scene == "menu") {
        toggle_exit_sign(game);
    } else if (scene == "room_ayuda") {
        close_and_go(game, kinds, self, BackKeyTimer::to_menu);
    } else if (scene == "objetivos") {
        close_and_go(game, kinds, self, BackKeyTimer::to_map);
        rt.each(kinds.totals, [&](Entity& e) { rt.ease_to(e, e.x, 1054, kCurtainFrames, Ease::linear); });
        rt.each(kinds.label, [&](Entity& e) { rt.ease_to(e, e.x, -200, kCurtainFrames, Ease::linear); });
    } else if (scene == "room_pantalla_final") {
        if (!final_text_read(game)) return; // as for a press: not before the text can be read
        reset_highest_level(game); // at the press, before the curtains close
        close_and_go(game, kinds, self, BackKeyTimer::to_boot);
    } else if (scene == "room_mapa1" || scene == "room_mapa2" || scene == "room_mapa3" || scene == "room_mapa4") {
        if (!map_open_to_input(game)) return;
        rt.sound().stop_all();
        rt.sound().play(kinds.close_sound);
        close_curtains_from_sides(game);
        rt.set_timer(self, BackKeyTimer::to_menu, kCurtainFrames);
    } else {
        leave_level(game, kinds, self);
    }
}

} // namespace

void define_back_key_kinds(Runtime& rt) {
    for (const char* name : {"vk_back", "cartel_exitgame", "exityes", "exitno"}) rt.define_kind(name);
}

void register_back_key(Game& game) {
    const BackKeyKinds kinds = BackKeyKinds::of(game.rt);
    Kind& k = game.rt.kind("vk_back");
    k.visible = false;
    k.back_key = [&game, kinds](Entity& self) { on_back(game, kinds, self); };
    k.on_timer(BackKeyTimer::to_menu, [&game](Entity&) { game.rt.goto_scene("menu"); });
    // The level is read when the curtains meet, not at the press.
    k.on_timer(BackKeyTimer::to_map, [&game](Entity&) { game.rt.goto_scene(map_scene_of(game.g.nivel)); });
    k.on_timer(BackKeyTimer::to_boot, [&game](Entity&) { game.rt.goto_scene("init"); });
}

} // namespace kv
