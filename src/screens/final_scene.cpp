// The scene after the last level: a closing text rises over the final picture; once its last
// line, "TAP TO PLAY AGAIN", is in view, a press on the picture (or the back key) starts the
// game over from level 1, stars and scores kept.
#include "frame/curtains.h"
#include "frame/save_file.h"
#include "screens/screens.h"

namespace kv {

namespace {
constexpr double kTextRise = 0.3; // pixels a frame, 18 a second
constexpr int kTextDepth = -1;
// The foot of the text's last line, "TAP TO PLAY AGAIN", below the top of its image.
constexpr double kLastLineFoot = 862;
constexpr double kScreenHigh = 910;
} // namespace

bool final_text_read(Game& game) {
    // The text only rises: once its last line has come into view, a press counts for good.
    const Entity* text = game.rt.first(screen_kinds(game).final_text);
    return text && text->y + kLastLineFoot <= game.rt.camera_top + kScreenHigh;
}

void register_final_scene(Game& game) {
    Runtime& rt = game.rt;
    Kind& text = rt.kind("texto_final");
    text.image = rt.images().id("texto_final");
    text.depth = kTextDepth;
    text.create = [](Entity& e) {
        e.x = 256;
        e.y = 910;
    };
    text.step = [](Entity& e) { e.y -= kTextRise; };

    Kind& back = rt.kind("fondo_final");
    back.image = rt.images().id("fondo_final");
    back.depth = 10;
    back.press = [&game](Entity&) {
        // A tap before the closing text could be read would throw the journey away unseen.
        if (!final_text_read(game)) return;
        reset_highest_level(game);
        // The closing tune and the last level's fanfare do not follow into the new start.
        game.rt.sound().stop(game.sounds.menu_music);
        game.rt.sound().stop(game.sounds.level_done);
        game.rt.goto_scene("init");
    };

    rt.set_scene_code("room_pantalla_final", [&game] {
        game.rt.create(screen_kinds(game).back_key, -10000, -10000);
        if (game.g.hay_musica == 1) game.rt.sound().loop(game.sounds.menu_music);
        open_curtains(game);
    });
}

} // namespace kv
