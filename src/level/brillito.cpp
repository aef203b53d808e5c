// The sparkle that now and then lights a random tile of the board.
#include "board/board.h"
#include "level/level.h"

namespace kv {

namespace {
enum class SparkleTimer {
    show = 0, // to a random cell, lit when a tile stands there
    hide = 1,
};
constexpr int kShown = 20; // frames of its animation that play
} // namespace

void register_brillito(Game& game) {
    Kind& k = game.rt.kind("brillito");
    const int tile = board_kinds(game).tile;
    k.create = [&game](Entity& e) { game.rt.set_timer(e, SparkleTimer::show, 1); };
    k.on_timer(SparkleTimer::show, [&game, tile](Entity& e) {
        Runtime& rt = game.rt;
        const auto c = rt.random().integer(0, kColumns - 1);
        const auto r = rt.random().integer(1, kRows);
        // A point inside the cell, 48 pixels from its left and 16 from its top.
        e.x = static_cast<double>(kCell * c + 48);
        e.y = static_cast<double>(kCell * r + 16);
        e.visible = rt.place_meeting(e, e.x, e.y, tile);
        e.frame = 0;
        e.anim_speed = 1;
        rt.set_timer(e, SparkleTimer::show, rt.random().integer(240, 480));
        rt.set_timer(e, SparkleTimer::hide, kShown);
    });
    k.on_timer(SparkleTimer::hide, [](Entity& e) {
        e.visible = false;
        e.anim_speed = 0;
        e.frame = 0;
    });
}

} // namespace kv
