// Line power-ups (`powerup_horizontal`, `powerup_vertical`) and the four projectiles they
// turn into when they go off.
#include "powerups/powerups.h"

namespace kv {

namespace {

constexpr int kFuse = 90;
constexpr double kProjectileSpeed = 20;

struct Line {
    const char* kind;
    const char* first;  // the projectile created where the power-up stands
    const char* turned; // the projectile the power-up itself becomes
    int settle;         // frames to the next settle check
};
constexpr Line kLines[] = {
    {"powerup_horizontal", "power_izquierda", "power_derecha", 90},
    {"powerup_vertical", "power_arriba", "power_abajo", 210},
};

struct Projectile {
    const char* kind;
    const char* image;
    double hspeed, vspeed; // 0: the speed on that axis is left as it is
};
constexpr Projectile kProjectiles[] = {
    {"power_derecha", "power_horizontal", +kProjectileSpeed, 0},
    {"power_izquierda", "power_horizontal", -kProjectileSpeed, 0},
    {"power_arriba", "power_vertical", 0, -kProjectileSpeed},
    {"power_abajo", "power_vertical", 0, +kProjectileSpeed},
};

void register_line(Game& game, const Line& line, const MotionKinds& kinds, const PowerupDepths& depths) {
    Runtime& rt = game.rt;
    Kind& k = rt.kind(line.kind);
    k.image = rt.images().find(line.kind);
    k.depth = depths.powerup;
    k.create = [&game](Entity& e) {
        game.rt.set_timer(e, 0, kFuse);
        e.v["me_muevo"] = 0;
    };
    k.step = [&game, kinds](Entity& e) { powerup_motion(game, kinds, e); };
    k.on_collision(rt.kind("gelatina").id, [&game](Entity&, Entity& jelly) { game.rt.remove(jelly); });
    k.timer[0] = [&game, line](Entity& e) {
        Runtime& r = game.rt;
        r.create(line.first, e.x, e.y);
        r.turn_into(e, line.turned);
        r.sound().play("snd_explosion_horizontal");
        r.particles().effect(Effect::ring, e.x + kCell / 2, e.y + kCell / 2, 2, kWhite);
        arm_settle_check(game, line.settle);
    };
}

void register_projectile(Game& game, const Projectile& p, const PowerupDepths& depths) {
    Runtime& rt = game.rt;
    Kind& k = rt.kind(p.kind);
    k.image = rt.images().find(p.image);
    k.depth = depths.projectile;
    k.create = [p](Entity& e) {
        if (p.hspeed != 0) e.hspeed = p.hspeed;
        if (p.vspeed != 0) e.vspeed = p.vspeed;
    };

    // Tiles and jelly are destroyed on the way; a destructible floor is broken and stops
    // the projectile; the walls and the push floors stop it; anything else is passed.
    k.on_collision(rt.kind("moviles").id, [&game](Entity&, Entity& tile) { smash_tile(game, tile); });
    k.on_collision(rt.kind("gelatina").id, [&game](Entity&, Entity& jelly) { game.rt.remove(jelly); });
    for (const char* floor : {"suelo_destruible_derecha", "suelo_destruible_izquierda"})
        k.on_collision(rt.kind(floor).id, [&game](Entity& self, Entity& f) {
            break_floor(game, f);
            game.rt.remove(self);
        });
    for (const char* stop : {"muro", "suelo_empuja_izquierda", "suelo_empuja_derecha"})
        k.on_collision(rt.kind(stop).id, [&game](Entity& self, Entity&) { game.rt.remove(self); });
}

} // namespace

void register_lineas(Game& game, const MotionKinds& kinds, const PowerupDepths& depths) {
    for (const Line& line : kLines) register_line(game, line, kinds, depths);
    for (const Projectile& p : kProjectiles) register_projectile(game, p, depths);
}

} // namespace kv
