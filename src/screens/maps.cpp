// The four world maps: a button for every level of the map's range, a padlock on every level
// not yet unlocked, and the stars of every level passed. A button leads, behind curtains
// closing from the sides, to the objectives of its level.
#include "frame/curtains.h"
#include "frame/entity_vars.h"
#include "frame/pressed_look.h"
#include "frame/save_file.h"
#include "screens/screens.h"

#include <array>
#include <cmath>
#include <string>

namespace kv {

namespace {

struct MapRange {
    const char* scene;
    int first, last;
};
constexpr std::array<MapRange, 4> kMaps{{
    {"room_mapa1", 1, 35},
    {"room_mapa2", 21, 55},
    {"room_mapa3", 41, 75},
    {"room_mapa4", 66, 100},
}};

enum class LevelButtonTimer { to_objectives = 0 };
constexpr double kLockedShift = 5000; // a locked button lies this far left, out of view
constexpr int kButtonDepth = -1;
constexpr int kLockDepth = -2;
constexpr int kStarsDepth = -3;
constexpr Colour kLockedTint = Colour::hex(0x9AA0B8); // a locked level's button, greyed under its padlock

// Whether a press at the pointer belongs to this level button. A button reaches 48 px from
// its centre, beyond its 58 px disc and wider than half the gaps of the road, so that a press
// between two discs goes to the nearer one: of the buttons that reach the press, the one whose
// centre is nearest takes it. A locked button counts where it stands on the road (it lies far
// to the left, out of view): a press nearer to its padlock than to an open level opens nothing.
bool press_is_mine(Game& game, const Entity& self) {
    constexpr double kReach = 48; // within the button's box, 96 px square (images.txt)
    Runtime& rt = game.rt;
    const Pointer& p = rt.pointer();
    auto on_road = [](const Entity& e) -> double { return e.x < -kLockedShift / 2 ? e.x + kLockedShift : double(e.x); };
    const double mine = std::hypot(p.x - self.x, p.y - self.y);
    bool nearest = mine <= kReach;
    for (int n = 1; n <= kLevels && nearest; ++n)
        rt.each(screen_kinds(game).level_button[static_cast<std::size_t>(n)], [&](const Entity& other) {
            if (other.id == self.id) return;
            const double d = std::hypot(p.x - on_road(other), p.y - other.y);
            // Exactly half-way: the one made first takes it.
            if (d <= kReach && (d < mine || (d == mine && other.id < self.id))) nearest = false;
        });
    return nearest;
}

// Puts a padlock on the button of level n and moves the button out of view when n lies above
// the highest level unlocked, or takes them off again; a button already right is left alone.
void apply_lock(Game& game, Entity& button, int n, double highest) {
    if (n < 2) return; // level 1 is always open
    Runtime& rt = game.rt;
    const int lock_kind = screen_kinds(game).lock;
    const bool locked = button.x < -kLockedShift / 2;
    if (locked == (highest < n)) return;
    if (!locked) {
        Entity& lock = rt.create(lock_kind, button.x, button.y);
        lock.v[var::nivel_candado] = n;
        button.x -= kLockedShift;
        return;
    }
    button.x += kLockedShift;
    rt.each(lock_kind, [&](Entity& lock) {
        if (lock.v.get(var::nivel_candado) == n) rt.remove(lock);
    });
}

void map_start(Game& game, const MapRange& range) {
    Runtime& rt = game.rt;
    const ScreenKinds& k = screen_kinds(game);
    Sound& s = rt.sound();
    const GameSounds& sounds = game.sounds;
    // 1. The fireworks of a level just passed do not follow onto the map.
    if (s.is_playing(sounds.fireworks)) s.stop(sounds.fireworks);
    // 2. The music goes on from the menu, or starts.
    if (game.g.hay_musica == 1 && !s.is_playing(sounds.menu_music)) s.loop(sounds.menu_music);
    // 3. The back key.
    rt.create(k.back_key, -10000, -10000);
    // 4. - 6. The highest level unlocked, then the stars of every level shown, on its button
    // as it stands (a locked one 5000 pixels to the left, out of view).
    const MapProgress progress = load_map_progress(game, range.first, range.last);
    // The buttons locked themselves by the highest level this copy of the game knew; another
    // copy playing on the same save may have gone further since (or started over), and a map
    // that showed a level's stars with the next level still locked would be wrong.
    for (int n = range.first; n <= range.last; ++n)
        rt.each(k.level_button[static_cast<std::size_t>(n)],
                [&](Entity& button) { apply_lock(game, button, n, progress.nivel); });
    for (int n = range.first; n <= range.last; ++n) {
        const int stars = progress.stars[static_cast<std::size_t>(n)];
        if (stars <= 0) continue;
        rt.each(k.level_button[static_cast<std::size_t>(n)], [&](Entity& button) {
            Entity& marker = rt.create(k.stars, button.x, button.y);
            marker.anim_speed = 0;
            marker.frame = stars - 1;
        });
    }
}

void register_level_button(Game& game, int n) {
    Kind& k = game.rt.kind(screen_kinds(game).level_button[static_cast<std::size_t>(n)]);
    k.image = game.rt.images().id("boton_nivel");
    k.depth = kButtonDepth;
    k.anim_speed = 0;
    k.create = [&game, n](Entity& self) {
        self.anim_speed = 0;
        self.frame = n - 1;
        apply_lock(game, self, n, game.g.nivcookie);
    };
    k.press = [&game, n](Entity& self) {
        Runtime& rt = game.rt;
        if (!press_is_mine(game, self)) return;
        rt.sound().play(game.sounds.button);
        if (!map_open_to_input(game)) return;
        game.g.nivel = n;
        rt.sound().play(game.sounds.close);
        close_curtains_from_sides(game);
        rt.set_timer(self, LevelButtonTimer::to_objectives, kCurtainFrames);
    };
    k.on_timer(LevelButtonTimer::to_objectives, [&game](Entity&) { game.rt.goto_scene("objetivos"); });
    PressedLook look;
    look.over = game.rt.images().id("boton_nivel_pulsado");
    look.takes = [&game](const Entity& self) { return press_is_mine(game, self); };
    give_pressed_look(game.rt, k, look);
}

} // namespace

void register_maps(Game& game) {
    Runtime& rt = game.rt;
    for (int n = 1; n <= kLevels; ++n) register_level_button(game, n);
    Kind& lock = rt.kind("candado");
    lock.image = rt.images().id("candado");
    lock.depth = kLockDepth;
    // The padlock hangs on its level's button, shown greyed so that its number still reads.
    lock.draw = [&game, button_image = rt.images().id("boton_nivel")](Entity& e) {
        Runtime& r = game.rt;
        const int n = static_cast<int>(e.v.get(var::nivel_candado));
        if (n >= 1 && n <= kLevels) r.draw().image(button_image, n - 1, e.x, e.y, 1, 1, 0, kLockedTint, e.alpha);
        r.draw_self(e);
    };
    Kind& stars = rt.kind("estrellas");
    stars.image = rt.images().id("estrellas");
    stars.depth = kStarsDepth;
    stars.anim_speed = 0;
    for (const MapRange& range : kMaps) rt.set_scene_code(range.scene, [&game, &range] { map_start(game, range); });
}

} // namespace kv
