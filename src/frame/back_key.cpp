// The back key's own part: the timers that change scene as the curtains meet, and the look-up
// of the scene's meaning in the table the layer above filled.
#include "frame/back_key.h"

#include "frame/curtains.h"
#include "frame/frame.h"

namespace kv {

namespace {

enum class BackKeyTimer {
    to_menu = 0,
    to_map = 1, // the map of `nivel` as it is when the curtains meet
    to_boot = 2,
};

BackKeyTimer timer_to(BackTo to) {
    switch (to) {
    case BackTo::menu: return BackKeyTimer::to_menu;
    case BackTo::map: return BackKeyTimer::to_map;
    case BackTo::boot: break;
    }
    return BackKeyTimer::to_boot;
}

struct BackKeySounds {
    int close = -1; // snd_cierra
};

void on_back(Game& game, Entity& self) {
    const BackKeyScenes& table = game.kept<BackKeyScenes>();
    const std::string& scene = game.rt.scene();
    if (auto it = table.by_scene.find(scene); it != table.by_scene.end()) {
        it->second(self);
    } else if (table.otherwise) {
        table.otherwise(self);
    } else {
        throw NameError("the back key means nothing in the scene '" + scene + "'");
    }
}

} // namespace

void set_back_key_scenes(Game& game, BackKeyScenes scenes) { game.keep(std::move(scenes)); }

void check_back_key_scenes(const Game& game) {
    for (const auto& [scene, action] : game.kept<BackKeyScenes>().by_scene)
        if (!game.rt.has_scene(scene)) throw NameError("the back key has a meaning for '" + scene + "', no scene of the game");
}

void leave_by_back_key(Game& game, Entity& self, BackTo to, CurtainClose close) {
    Runtime& rt = game.rt;
    rt.sound().stop_all();
    rt.sound().play(game.kept<BackKeySounds>().close);
    if (close == CurtainClose::from_sides) close_curtains_from_sides(game);
    else close_curtains(game);
    rt.set_timer(self, timer_to(to), kCurtainFrames);
}

void define_back_key_kinds(Runtime& rt) {
    for (const char* name : {"vk_back", "cartel_exitgame", "exityes", "exitno"}) rt.define_kind(name);
}

void register_back_key(Game& game) {
    game.keep(BackKeySounds{game.rt.sound().id("snd_cierra")});
    game.keep(BackKeyScenes{}); // no meaning anywhere until the layer above gives them
    Kind& k = game.rt.kind("vk_back");
    k.visible = false;
    k.back_key = [&game](Entity& self) { on_back(game, self); };
    k.on_timer(BackKeyTimer::to_menu, [&game](Entity&) { game.rt.goto_scene("menu"); });
    // The level is read when the curtains meet, not at the press.
    k.on_timer(BackKeyTimer::to_map, [&game](Entity&) { game.rt.goto_scene(map_scene_of(game.g.nivel)); });
    k.on_timer(BackKeyTimer::to_boot, [&game](Entity&) { game.rt.goto_scene("init"); });
}

} // namespace kv
