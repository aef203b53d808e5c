// Line power-ups (`powerup_horizontal`, `powerup_vertical`) and the four projectiles they
// turn into when they go off.
#include "board/board.h"
#include "frame/entity_vars.h"
#include "level/level.h"
#include "powerups/powerups.h"

namespace kv {

namespace {

constexpr int kFuse = 90;
constexpr double kProjectileSpeed = 20;

// A line power-up and what it does when it goes off.
struct Line {
    int PowerupKinds::*kind;
    int PowerupKinds::*first;  // the projectile created where the power-up stands
    int PowerupKinds::*turned; // the projectile the power-up itself becomes
    const char* image;
    int settle; // frames to the next settle check
};
constexpr Line kLines[] = {
    {&PowerupKinds::horizontal, &PowerupKinds::left, &PowerupKinds::right, "powerup_horizontal", 90},
    {&PowerupKinds::vertical, &PowerupKinds::up, &PowerupKinds::down, "powerup_vertical", 210},
};

struct Projectile {
    int PowerupKinds::*kind;
    const char* image;
    double hspeed, vspeed; // 0: the speed on that axis is left as it is
};
constexpr Projectile kProjectiles[] = {
    {&PowerupKinds::right, "power_horizontal", +kProjectileSpeed, 0},
    {&PowerupKinds::left, "power_horizontal", -kProjectileSpeed, 0},
    {&PowerupKinds::up, "power_vertical", 0, -kProjectileSpeed},
    {&PowerupKinds::down, "power_vertical", 0, +kProjectileSpeed},
};

void register_line(Game& game, const Line& line, const MotionKinds& kinds, const PowerupDepths& depths) {
    Runtime& rt = game.rt;
    const PowerupKinds& own = powerup_kinds(game);
    Kind& k = rt.kind(own.*line.kind);
    k.image = rt.images().id(line.image);
    k.depth = depths.powerup;
    k.create = [&game](Entity& e) {
        game.rt.set_timer(e, LineTimer::fuse, kFuse);
        e.v[var::me_muevo] = 0;
    };
    k.step = [&game, kinds](Entity& e) { powerup_motion(game, kinds, e); };
    k.on_collision(board_kinds(game).jelly, [&game](Entity&, Entity& jelly) { game.rt.remove(jelly); });
    const int first = own.*line.first, turned = own.*line.turned, settle = line.settle;
    k.on_timer(LineTimer::fuse, [&game, first, turned, settle](Entity& e) {
        Runtime& r = game.rt;
        r.create(first, e.x, e.y);
        r.turn_into(e, turned);
        r.sound().play(game.sounds.line_blast);
        r.particles().effect(Effect::ring, e.x + kCell / 2, e.y + kCell / 2, 2, kWhite);
        arm_settle_check(game, settle);
    });
}

void register_projectile(Game& game, const Projectile& p, const PowerupDepths& depths) {
    Runtime& rt = game.rt;
    const BoardKinds& board = board_kinds(game);
    Kind& k = rt.kind(powerup_kinds(game).*p.kind);
    k.image = rt.images().id(p.image);
    k.depth = depths.projectile;
    k.create = [hspeed = p.hspeed, vspeed = p.vspeed](Entity& e) {
        if (hspeed != 0) e.hspeed = hspeed;
        if (vspeed != 0) e.vspeed = vspeed;
    };

    // Tiles and jelly are destroyed on the way; a destructible floor is broken and stops
    // the projectile; the walls and the push floors stop it; anything else is passed.
    k.on_collision(board.tile, [&game](Entity&, Entity& tile) { smash_tile(game, tile); });
    k.on_collision(board.jelly, [&game](Entity&, Entity& jelly) { game.rt.remove(jelly); });
    for (int floor : {board.break_right, board.break_left})
        k.on_collision(floor, [&game](Entity& self, Entity& f) {
            break_floor(game, f);
            game.rt.remove(self);
        });
    for (int stop : {board.wall, board.push_left, board.push_right})
        k.on_collision(stop, [&game](Entity& self, Entity&) { game.rt.remove(self); });
}

} // namespace

void register_lineas(Game& game, const MotionKinds& kinds, const PowerupDepths& depths) {
    for (const Line& line : kLines) register_line(game, line, kinds, depths);
    for (const Projectile& p : kProjectiles) register_projectile(game, p, depths);
}

} // namespace kv
