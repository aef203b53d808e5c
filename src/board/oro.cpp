// The gold piece: falls like a tile, is pushed toward a free cell under a ledge but snapped
// back every frame (so gold only ever comes straight down), and is counted when it reaches a
// basket.
#include "board/board.h"
#include "frame/entity_vars.h"

namespace kv {

namespace {

constexpr double kPush = 16;

void step(Game& game, Entity& e) {
    Runtime& rt = game.rt;

    // 1. Fall or rest; a resting piece is put back on its cell at once. A fall keeps the
    //    horizontal speed of a push.
    if (rt.place_free(e, e.x, e.y + 1)) {
        e.vspeed += kGravity;
        if (e.vspeed > kMaxFall) e.vspeed = kMaxFall;
        e.v[var::toca_por_abajo] = 0;
    } else {
        e.vspeed = 0;
        e.v[var::toca_por_abajo] = 1;
        Runtime::snap(e);
    }

    // 2. Push: the side tried first is drawn anew every resting frame; the floor must lie one
    //    whole cell up.
    if (e.v[var::toca_por_abajo] == 1) {
        auto can = [&](int side) {
            const double nx = e.x + side * kCell;
            return rt.place_free(e, nx, e.y) && meets_floor(game, e, nx, e.y - kCell, side);
        };
        const bool left_first = rt.random().integer(0, 1) == 0;
        int side = 0;
        if (left_first) side = can(-1) ? -1 : can(+1) ? +1 : 0;
        else side = can(+1) ? +1 : can(-1) ? -1 : 0;
        if (side != 0) {
            e.hspeed = side * kPush;
        } else {
            Runtime::snap(e);
            e.hspeed = 0;
        }
    }
}

} // namespace

void register_oro(Game& game) {
    Runtime& rt = game.rt;
    Kind& k = rt.kind("oro");
    k.create = [](Entity& e) { e.anim_speed = 0.4; };
    k.step = [&game](Entity& e) { step(game, e); };
    // Gold in a basket: counted, shown in the basket, and gone in that frame.
    k.on_collision(board_kinds(game).basket, [&game](Entity& gold, Entity& basket) {
        basket.anim_speed = 0;
        basket.frame = 1;
        game.g.oro_cogido += 1;
        game.rt.particles().effect(Effect::smoke_up, gold.x + 32, gold.y + 32, 2, kWhite);
        game.rt.sound().play(game.sounds.coin);
        game.rt.remove(gold);
    });
}

} // namespace kv
