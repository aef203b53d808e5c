// The bomb `powerup_bomba` and its blast `power_bomba`.
#include "powerups/powerups.h"

namespace kv {

namespace {
constexpr int kFuse = 90;
constexpr int kBlastLife = 2;
constexpr int kSettle = 210;
constexpr Colour kBlastColour = Colour::hex(0xFF8000);
} // namespace

void register_bomba(Game& game, const MotionKinds& kinds, const PowerupDepths& depths) {
    Runtime& rt = game.rt;

    Kind& bomb = rt.kind("powerup_bomba");
    bomb.image = rt.images().find("powerup_bomba");
    bomb.depth = depths.powerup;
    bomb.create = [&game](Entity& e) {
        game.rt.set_timer(e, 0, kFuse);
        e.v["me_muevo"] = 0;
    };
    bomb.step = [&game, kinds](Entity& e) { powerup_motion(game, kinds, e); };
    bomb.timer[0] = [&game](Entity& e) {
        game.rt.turn_into(e, "power_bomba");
        game.rt.sound().stop("snd_tic_tac");
        game.rt.sound().play("snd_explosion_bomba");
    };

    // The blast's box, three cells by three around the bomb's cell, is what it reaches.
    Kind& blast = rt.kind("power_bomba");
    blast.image = rt.images().find("power_bomba");
    blast.depth = depths.projectile;
    blast.create = [&game](Entity& e) {
        game.rt.set_timer(e, 0, kBlastLife);
        game.rt.particles().effect(Effect::explosion, e.x + kCell / 2, e.y + kCell / 2, 2, kBlastColour);
    };
    blast.on_collision(rt.kind("moviles").id, [&game](Entity&, Entity& tile) { smash_tile(game, tile); });
    blast.on_collision(rt.kind("gelatina").id, [&game](Entity&, Entity& jelly) { game.rt.remove(jelly); });
    for (const char* floor : {"suelo_destruible_derecha", "suelo_destruible_izquierda"})
        blast.on_collision(rt.kind(floor).id, [&game](Entity&, Entity& f) { break_floor(game, f); });
    blast.timer[0] = [&game](Entity& e) {
        arm_settle_check(game, kSettle);
        game.rt.remove(e);
    };
}

} // namespace kv
