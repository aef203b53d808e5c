// The power-ups: line power-ups and their projectiles, the bomb and its blast, the
// lightning and its strikes.
#include "powerups/powerups.h"

#include "board/board.h"

#include <algorithm>

namespace kv {

void smash_tile(Game& game, Entity& tile) {
    award(game, 100, tile.x, tile.y);
    for (int k = 1; k <= 3; ++k) game.burst(k, 2, tile.x, tile.y);
    game.rt.remove(tile);
}

void break_floor(Game& game, Entity& floor) {
    game.rt.particles().effect(Effect::firework, floor.x + kCell / 2, floor.y + kCell / 2, 2, kWhite);
    game.burst(4, 8, floor.x, floor.y);
    game.rt.remove(floor);
}

void arm_settle_check(Game& game, int frames) {
    game.rt.each("init_nivel", [&](Entity& e) { game.rt.set_timer(e, 0, frames); });
}

PowerupDepths PowerupDepths::of(Runtime& rt) {
    // The board registers its pieces first, so their depths are known here.
    const int tiles = rt.kind("moviles").depth;
    int top = tiles;
    for (const char* k : {"moviles", "oro", "alimentador", "cesta", "suelo_empuja_izquierda",
                          "suelo_empuja_derecha", "suelo_destruible_izquierda", "suelo_destruible_derecha",
                          "jaula1", "jaula2", "gelatina", "muro"})
        top = std::min(top, rt.kind(k).depth);
    PowerupDepths d;
    d.powerup = tiles;
    d.projectile = tiles - 1;
    d.strike = std::min(top, d.projectile) - 1;
    return d;
}

void register_powerups(Game& game) {
    const MotionKinds kinds = MotionKinds::of(game.rt);
    const PowerupDepths depths = PowerupDepths::of(game.rt);
    register_lineas(game, kinds, depths);
    register_bomba(game, kinds, depths);
    register_rayo(game, kinds, depths);
}

} // namespace kv
