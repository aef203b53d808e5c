// What the autoplay presses on the screens between levels, once each has settled (its
// curtains still): play on the title menu, go once it has slid in, on a map the button of
// the current level, and in a level the explanation balloon that holds play.
#include "screens/screens.h"

#include <string>

namespace kv {

namespace {

bool curtains_still(Runtime& rt) {
    bool moving = false;
    for (const char* k : {"cortina1", "cortina2"}) rt.each(k, [&](Entity& e) { moving |= e.move.active; });
    return !moving;
}

bool timers_idle(Runtime& rt, const Entity& e) {
    for (int t = 0; t < 5; ++t)
        if (rt.timer_left(e, t) >= 0) return false;
    return true;
}

std::optional<std::pair<double, double>> centre_of(Runtime& rt, Entity* e) {
    if (!e || !e->visible || e->move.active || !timers_idle(rt, *e)) return std::nullopt;
    const Box b = rt.box(*e);
    return std::make_pair((b.left + b.right) / 2, (b.top + b.bottom) / 2);
}

} // namespace

std::optional<std::pair<double, double>> screen_button_for_autoplay(Game& game, bool maps) {
    Runtime& rt = game.rt;
    if (!curtains_still(rt)) return std::nullopt;
    // A level that explains something first waits for its balloon to be pressed.
    if (Entity* balloon = rt.first("globo"); balloon && game.g.jugando == 0 && balloon->x < Runtime::kViewWidth)
        return centre_of(rt, balloon);
    const std::string& scene = rt.scene();
    if (scene == "menu") {
        if (menu_blocked(game)) return std::nullopt;
        return centre_of(rt, rt.first("btnplay"));
    }
    if (scene == "room_ayuda") return centre_of(rt, rt.first("botongo"));
    if (maps && scene.rfind("room_mapa", 0) == 0) {
        if (!map_open_to_input(game)) return std::nullopt;
        const double n = game.g.nivel;
        if (!(n >= 1 && n <= kLevels)) return std::nullopt;
        return centre_of(rt, rt.first("ir_a_" + std::to_string(static_cast<int>(n))));
    }
    return std::nullopt;
}

} // namespace kv
