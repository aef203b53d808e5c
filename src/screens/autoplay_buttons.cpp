// What the autoplay presses on the screens between levels, once each has settled (its
// curtains still): play on the title menu, go once it has slid in, on a map the button of
// the current level, and in a level the explanation balloon that holds play.
#include "screens/screens.h"

#include <string>

namespace kv {

namespace {

bool curtains_still(Runtime& rt, const ScreenKinds& k) {
    bool moving = false;
    for (int kind : k.curtains) rt.each(kind, [&](Entity& e) { moving |= e.move.active; });
    return !moving;
}

bool timers_idle(Runtime& rt, const Entity& e) {
    for (int t = 0; t < 5; ++t)
        if (rt.timer_left(e, t) >= 0) return false;
    return true;
}

// The first entity of a kind, when it stands ready to be pressed: the middle of its box.
std::optional<std::pair<double, double>> ready_button(Runtime& rt, int kind) {
    const Entity* e = rt.first(kind);
    if (!e || !e->visible || e->move.active || !timers_idle(rt, *e)) return std::nullopt;
    const Box b = rt.box(*e);
    return std::make_pair((b.left + b.right) / 2, (b.top + b.bottom) / 2);
}

} // namespace

std::optional<std::pair<double, double>> screen_button_for_autoplay(Game& game, bool maps) {
    Runtime& rt = game.rt;
    const ScreenKinds& k = screen_kinds(game);
    if (!curtains_still(rt, k)) return std::nullopt;
    // A level that explains something first waits for its balloon to be pressed.
    bool balloon_up = false;
    rt.each(k.balloon, [&](Entity& e) { balloon_up |= e.x < Runtime::kViewWidth; });
    if (balloon_up && !game.g.jugando) return ready_button(rt, k.balloon);
    const std::string& scene = rt.scene();
    if (scene == "menu") {
        if (menu_blocked(game)) return std::nullopt;
        return ready_button(rt, k.play);
    }
    if (scene == "room_ayuda") return ready_button(rt, k.go);
    if (maps && scene.rfind("room_mapa", 0) == 0) {
        if (!map_open_to_input(game)) return std::nullopt;
        const double n = game.g.nivel;
        if (!(n >= 1 && n <= kLevels) || n != static_cast<int>(n)) return std::nullopt;
        return ready_button(rt, k.level_button[static_cast<std::size_t>(n)]);
    }
    return std::nullopt;
}

} // namespace kv
