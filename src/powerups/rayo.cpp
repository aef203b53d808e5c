// The lightning `powerup_rayo`, its strikes `power_rayo` and the bolt they draw.
#include "powerups/powerups.h"

#include "board/board.h"
#include "frame/entity_vars.h"
#include "level/level.h"

#include <cmath>
#include <numbers>

namespace kv {

namespace {

constexpr int kWait = 120;      // from the power-up's creation to the strikes
constexpr int kStrikeLife = 90; // the strikes, and the crackle
constexpr int kSettle = 210;
constexpr double kStrikePoints = 200;
constexpr Colour kBoltA = Colour::hex(0xFFFFFF);
constexpr Colour kBoltB = Colour::hex(0xFFFF00);
constexpr Colour kBoltGlow = Colour::hex(0xFF0000);
constexpr double kBoltStep = 15;
constexpr double kBoltWidth = 15;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// A colour between a and b, every channel by the same random fraction in [0, 1).
Colour mix(Random& r, Colour a, Colour b) {
    const double f = r.unit();
    auto ch = [f](std::uint8_t from, std::uint8_t to) { return static_cast<std::uint8_t>(std::lround(from + (to - from) * f)); };
    return Colour{ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

} // namespace

void draw_lightning(Runtime& rt, double sx, double sy, double ex, double ey, Colour a, Colour b, Colour glow, double step,
                    double width) {
    Draw& d = rt.draw();
    Random& r = rt.random();
    const double length = std::hypot(ex - sx, ey - sy);
    if (!d.recording()) {
        // Nothing shows this frame: only the bolt's random numbers are drawn, the same ones
        // in the same order, so that a run without a window plays as one with it.
        r.unit();
        for (int i = 1; step > 0 && i * step < length; ++i) {
            r.choose(0.0, 0.0);
            r.real(0, width / 2);
            r.unit();
        }
        r.unit();
        return;
    }
    // Degrees, 0 to the right, counter-clockwise, 90 toward smaller y.
    double dir = std::atan2(-(ey - sy), ex - sx) * 180 / std::numbers::pi;
    if (dir < 0) dir += 360;
    const double ux = std::cos(radians(dir)), uy = -std::sin(radians(dir));

    d.strip_begin();
    d.strip_vertex(sx, sy, mix(r, a, b), 1);
    // The glow discs are drawn as the points are found, so they lie under the strip.
    for (int i = 1; step > 0 && i * step < length; ++i) {
        const double t = i * step;
        double px = sx + t * ux, py = sy + t * uy;
        const double n = std::fmod(r.choose(dir - 90, dir + 90) + 360, 360);
        const double o = r.real(0, width / 2);
        px += o * std::cos(radians(n));
        py -= o * std::sin(radians(n));
        d.set_blend(Blend::additive);
        d.disc(px, py, step, glow, kBlack);
        d.set_blend(Blend::normal);
        d.strip_vertex(px, py, mix(r, a, b), 1);
    }
    d.strip_vertex(ex, ey, mix(r, a, b), 1);
    d.set_blend(Blend::normal);
    d.strip_end();
}

void register_rayo(Game& game, const MotionKinds& kinds, const PowerupDepths& depths) {
    Runtime& rt = game.rt;
    const PowerupKinds& own = powerup_kinds(game);
    const BoardKinds& board = board_kinds(game);

    Kind& rayo = rt.kind(own.rayo);
    rayo.image = rt.images().id("powerup_rayo");
    rayo.depth = depths.powerup;
    rayo.create = [&game](Entity& e) {
        game.rt.set_timer(e, LightningTimer::strike, kWait);
        e.v[var::me_muevo] = 0;
    };
    rayo.step = [&game, kinds](Entity& e) {
        powerup_motion(game, kinds, e);
        // The bolts end where the power-up stands, also when it falls or slides.
        game.g.x_powerup_rayo = e.x;
        game.g.y_powerup_rayo = e.y;
    };
    rayo.on_timer(LightningTimer::strike, [&game, kinds, strike = own.strike](Entity& e) {
        Runtime& r = game.rt;
        // Every unselected tile of the chain's kind that lies on the board.
        r.each(kinds.tile, [&](Entity& t) {
            if (t.display_frame() == game.g.ficha_del_rayo && t.y >= kCell) r.create(strike, t.x, t.y);
        });
        r.set_timer(e, LightningTimer::end, kStrikeLife);
        r.sound().loop(game.sounds.crackle);
    });
    rayo.on_timer(LightningTimer::end, [&game](Entity& e) {
        arm_settle_check(game, kSettle);
        game.rt.remove(e);
        game.rt.sound().stop(game.sounds.crackle);
        game.rt.sound().play(game.sounds.bomb_blast);
    });

    // A strike is bound to its point, not to the tile it was made on.
    Kind& strike = rt.kind(own.strike);
    strike.image = -1;
    strike.depth = depths.strike;
    strike.create = [&game](Entity& e) { game.rt.set_timer(e, StrikeTimer::hit, kStrikeLife); };
    strike.draw = [&game](Entity& e) {
        draw_lightning(game.rt, e.x + kCell / 2, e.y + kCell / 2, game.g.x_powerup_rayo + kCell / 2,
                       game.g.y_powerup_rayo + kCell / 2, kBoltA, kBoltB, kBoltGlow, kBoltStep, kBoltWidth);
    };
    strike.on_timer(StrikeTimer::hit, [&game, board](Entity& e) {
        Runtime& r = game.rt;
        const double cx = e.x + kCell / 2, cy = e.y + kCell / 2;
        for (int k = 1; k <= 3; ++k) game.burst(k, 2, cx, cy);
        if (Entity* tile = r.at_point(board.tile, cx, cy)) {
            award(game, kStrikePoints, tile->x, tile->y);
            r.remove(*tile);
        }
        if (Entity* jelly = r.at_point(board.jelly, cx, cy)) r.remove(*jelly);
        r.particles().effect(Effect::smoke_up, cx, cy, 2, kBlack);
        r.remove(e);
    });
}

} // namespace kv
