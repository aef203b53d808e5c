// The back key's own part: the timers that change scene as the curtains meet, and the look-up
// of the scene's meaning in the table the layer above filled.
#include "frame/back_key.h"

#include "frame/curtains.h"
#include "frame/frame.h"

namespace kv {

namespace {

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
    rt.set_timer(self, to, kCurtainFrames);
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
    k.on_timer(BackTo::menu, [&game](Entity&) { game.rt.goto_scene("menu"); });
    // The level is read when the curtains meet, not at the press.
    k.on_timer(BackTo::map, [&game](Entity&) { game.rt.goto_scene(map_scene_of(game.g.nivel)); });
    k.on_timer(BackTo::boot, [&game](Entity&) { game.rt.goto_scene("init"); });
}

} // namespace kv
