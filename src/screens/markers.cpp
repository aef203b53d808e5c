// The map's markers: the arrow and the face stand on the button of the level last played
// (or reached), the face opens the map's curtains, and a second after the map opens the
// achievement of the current level is posted, once over the life of the save file.
#include "frame/curtains.h"
#include "frame/save_file.h"
#include "screens/screens.h"

#include <cmath>
#include <string>

namespace kv {

namespace {

enum class ArrowTimer { hide_curtains = 0 };   // flecha_mapa
enum class FaceTimer { post_achievement = 0 }; // cara_flecha
constexpr int kHideCurtainsAt = 60;
constexpr int kAchievementAt = 60;
constexpr double kFaceAnimation = 0.2;
constexpr int kMarkerDepth = -5;

// The level `nivel` names when it is one of the 100, else 0.
int current_level(const Game& game) {
    const double n = game.g.nivel;
    return n >= 1 && n <= kLevels && n == std::floor(n) ? static_cast<int>(n) : 0;
}

// Moves `e` onto the current level's button, when there is one.
void stand_on_current_level(Game& game, Entity& e) {
    const int n = current_level(game);
    if (n == 0) return;
    if (const Entity* button = game.rt.first(screen_kinds(game).level_button[static_cast<std::size_t>(n)])) {
        e.x = button->x;
        e.y = button->y;
    }
}

void post_level_achievement(Game& game) {
    GameServices* services = game.rt.services.games;
    if (!services || !services->available()) return;
    const int n = current_level(game);
    post_achievement_once(game, n,
                          [&] { services->post_achievement(game.settings.achievements[static_cast<std::size_t>(n)], 100); });
}

} // namespace

bool map_open_to_input(Game& game) {
    const ScreenKinds& k = screen_kinds(game);
    const Entity* face = game.rt.first(k.face);
    const Entity* arrow = game.rt.first(k.arrow);
    if (!face || !arrow) return true;
    return !(face->x != arrow->x && face->y != arrow->y);
}

void register_markers(Game& game) {
    Runtime& rt = game.rt;
    Kind& arrow = rt.kind("flecha_mapa");
    arrow.image = rt.images().id("flecha_mapa");
    arrow.depth = kMarkerDepth;
    arrow.create = [&game](Entity& self) {
        stand_on_current_level(game, self);
        game.rt.set_timer(self, ArrowTimer::hide_curtains, kHideCurtainsAt);
        game.rt.each(screen_kinds(game).face, [&](Entity& face) {
            face.x = self.x;
            face.y = self.y;
        });
    };
    arrow.on_timer(ArrowTimer::hide_curtains, [&game](Entity&) { hide_curtains(game); });

    Kind& face = rt.kind("cara_flecha");
    face.image = rt.images().id("cara_flecha");
    face.depth = kMarkerDepth - 1;
    face.anim_speed = kFaceAnimation;
    face.create = [&game](Entity& self) {
        self.anim_speed = kFaceAnimation;
        stand_on_current_level(game, self);
        open_curtains_on_map(game);
        game.rt.set_timer(self, FaceTimer::post_achievement, kAchievementAt);
    };
    face.on_timer(FaceTimer::post_achievement, [&game](Entity&) { post_level_achievement(game); });
}

} // namespace kv
