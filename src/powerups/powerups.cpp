// The power-ups: line power-ups and their projectiles, the bomb and its blast, the
// lightning and its strikes.
#include "powerups/powerups.h"

#include "board/board.h"
#include "level/level.h"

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

namespace {
constexpr KindName<PowerupKinds> kKinds[] = {
    {"powerup_horizontal", &PowerupKinds::horizontal},
    {"powerup_vertical", &PowerupKinds::vertical},
    {"power_derecha", &PowerupKinds::right},
    {"power_izquierda", &PowerupKinds::left},
    {"power_arriba", &PowerupKinds::up},
    {"power_abajo", &PowerupKinds::down},
    {"powerup_bomba", &PowerupKinds::bomb},
    {"power_bomba", &PowerupKinds::blast},
    {"powerup_rayo", &PowerupKinds::rayo},
    {"power_rayo", &PowerupKinds::strike},
};
} // namespace

void define_powerup_kinds(Runtime& rt) { define_kinds(rt, kKinds); }

PowerupKinds PowerupKinds::of(const Runtime& rt) { return resolve_kinds(rt, kKinds); }

bool power_at_work(Game& game) {
    for (int k : powerup_kinds(game).all())
        if (game.rt.exists(k)) return true;
    return false;
}

PowerupDepths PowerupDepths::of(Runtime& rt) {
    // The board registers its pieces first, so their depths are known here.
    const int tiles = rt.kind("moviles").depth;
    int top = tiles;
    for (const char* k : {"moviles", "oro", "alimentador", "cesta", "suelo_empuja_izquierda", "suelo_empuja_derecha",
                          "suelo_destruible_izquierda", "suelo_destruible_derecha", "jaula1", "jaula2", "gelatina", "muro"})
        top = std::min(top, rt.kind(k).depth);
    PowerupDepths d;
    d.powerup = tiles;
    d.projectile = tiles - 1;
    d.strike = std::min(top, d.projectile) - 1;
    return d;
}

void register_powerups(Game& game) {
    const PowerupKinds& own = game.keep(PowerupKinds::of(game.rt));
    // The four resting power-ups lie on the board like tiles: what falls rests on them.
    for (int k : {own.horizontal, own.vertical, own.bomb, own.rayo}) game.rt.kind(k).solid = true;
    const MotionKinds kinds = MotionKinds::of(board_kinds(game));
    const PowerupDepths depths = PowerupDepths::of(game.rt);
    register_lineas(game, kinds, depths);
    register_bomba(game, kinds, depths);
    register_rayo(game, kinds, depths);
}

} // namespace kv
