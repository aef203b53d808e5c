// The time bar under the board, which counts the seconds of play and shrinks as they pass,
// and the clock's two hands beside it, which only turn.
#include "level/level.h"

namespace kv {

namespace {
constexpr int kTick = 120; // frames between two counts of the clock
constexpr double kSecondsPerTick = 2;
constexpr double kShrink = 0.005;       // of the bar's full width at every count
constexpr double kLongHandTurn = -1;    // degrees a frame, clockwise: a turn in 6 seconds
constexpr double kShortHandTurn = -0.2; // a turn in 30 seconds
constexpr double kBarWidth = 240;

// Where the bar's end stands when the clock shows `seconds`: it loses kShrink of its width
// at every count.
double bar_end_at(double bar_x, double seconds) { return bar_x + kBarWidth * (1 - kShrink * seconds / kSecondsPerTick); }
} // namespace

void stop_clock(Game& game) {
    game.rt.each(level_kinds(game).clock, [&](Entity& b) { game.rt.set_timer(b, ClockTimer::tick, 0); });
}

void register_barra(Game& game) {
    Kind& bar = game.rt.kind("barra");
    bar.create = [&game](Entity& e) {
        game.rt.set_timer(e, ClockTimer::tick, kTick);
        game.g.segundos_barra = 0;
    };
    // The bar empties in 200 counts; at the 201st its scale is a hair below 0 (the subtractions
    // do not come out exact) and the clock stops, at 402 seconds.
    bar.on_timer(ClockTimer::tick, [&game](Entity& e) {
        game.g.segundos_barra += kSecondsPerTick;
        if (e.xscale > 0) {
            e.xscale -= kShrink;
            game.rt.set_timer(e, ClockTimer::tick, kTick);
        }
    });
    // The two star times are marked where the bar's end will stand then; a mark whose time
    // has passed turns grey.
    bar.draw = [&game, marks = game.rt.images().id("marca_estrellas")](Entity& e) {
        // A bar that has run out shows nothing rather than a mirrored sliver.
        if (e.xscale > 0) game.rt.draw_self(e);
        const double seconds = game.g.segundos_barra;
        Draw& d = game.rt.draw();
        d.image(marks, seconds > kThreeStarSeconds ? 2 : 0, bar_end_at(e.x, kThreeStarSeconds), e.y);
        d.image(marks, seconds > kTwoStarSeconds ? 3 : 1, bar_end_at(e.x, kTwoStarSeconds), e.y);
    };
    game.rt.kind("flechita").step = [](Entity& e) { e.angle += kLongHandTurn; };
    game.rt.kind("flechita_corta").step = [](Entity& e) { e.angle += kShortHandTurn; };
}

} // namespace kv
