// The back key's meaning in every scene: a level or the objectives go back to the map of the
// level, a map or help to the title menu, the final scene (once its text can be read) starts
// the game over, and the title menu asks before quitting.
#include "frame/back_key.h"
#include "frame/curtains.h"
#include "frame/frame.h"
#include "frame/save_file.h"
#include "game/subsystems.h"
#include "level/level.h"
#include "screens/screens.h"

#include <array>

namespace kv {

void register_back_key_scenes(Game& game) {
    const LevelKinds& level = level_kinds(game);
    BackKeyScenes scenes;
    scenes.by_scene["menu"] = [&game](Entity&) { toggle_exit_sign(game); };
    scenes.by_scene["room_ayuda"] = [&game](Entity& self) { leave_by_back_key(game, self, BackTo::menu); };
    scenes.by_scene["objetivos"] = [&game, level](Entity& self) {
        Runtime& rt = game.rt;
        leave_by_back_key(game, self, BackTo::map);
        rt.each(level.totals, [&](Entity& e) { rt.ease_to(e, e.x, 1054, kCurtainFrames, Ease::linear); });
        rt.each(level.label, [&](Entity& e) { rt.ease_to(e, e.x, -200, kCurtainFrames, Ease::linear); });
    };
    scenes.by_scene["room_pantalla_final"] = [&game](Entity& self) {
        if (!final_text_read(game)) return; // as for a press: not before the text can be read
        reset_highest_level(game);          // at the press, before the curtains close
        leave_by_back_key(game, self, BackTo::boot);
    };
    for (const char* map : {"room_mapa1", "room_mapa2", "room_mapa3", "room_mapa4"})
        scenes.by_scene[map] = [&game](Entity& self) {
            if (!map_open_to_input(game)) return;
            leave_by_back_key(game, self, BackTo::menu, CurtainClose::from_sides);
        };
    // Every other scene is a level.
    scenes.otherwise = [&game, level](Entity& self) {
        // The level-passed sign and its buttons go behind the closing curtains (which stand at
        // a lower depth), so that they close over the sign too.
        const std::array<int, 4> passed_sign{level.passed_sign, level.map_button, level.next_button, level.replay_button};
        for (int k : passed_sign) game.rt.each(k, [](Entity& e) { e.depth = -1; });
        leave_by_back_key(game, self, BackTo::map);
        hud_leave(game);
    };
    set_back_key_scenes(game, std::move(scenes));
}

} // namespace kv
