// The music setting: the trumpet switches the music of the scene it stands in (the level's
// loop in a level, the menu and map tune elsewhere) and keeps the setting in the save file.
// Its frame 0 shows music on, frame 1 music off.
#include "frame/pressed_look.h"
#include "frame/save_file.h"
#include "level/level.h"
#include "screens/screens.h"

namespace kv {

namespace {

int scene_music(const Game& game) {
    const GameSounds& s = game.sounds;
    return in_level(game) ? s.level_music : s.menu_music;
}

void show_setting(Game& game) {
    const double frame = game.g.hay_musica == 1 ? 0 : 1;
    game.rt.each(level_kinds(game).music_button, [&](Entity& e) { e.frame = frame; });
}

void toggle_music(Game& game) {
    Sound& s = game.rt.sound();
    const int music = scene_music(game);
    if (game.g.hay_musica == 1) {
        s.stop(music);
        game.g.hay_musica = 0;
    } else {
        s.loop(music);
        s.fade(music, 1, 1);
        game.g.hay_musica = 1;
    }
    show_setting(game);
    save_music_setting(game);
}

} // namespace

void register_music_button(Game& game) {
    Kind& k = game.rt.kind("trompeta");
    k.anim_speed = 0;
    k.create = [&game](Entity& self) {
        self.anim_speed = 0;
        self.frame = game.g.hay_musica == 1 ? 0 : 1;
    };
    k.press = [&game](Entity&) { toggle_music(game); };
    give_pressed_look(game.rt, k, "trompeta");
}

} // namespace kv
