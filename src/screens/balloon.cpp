// The explanation balloon of a level that shows something new: the boss and the balloon hold
// play until the balloon is pressed, then slide out to the right with the explanations.
#include "frame/pressed_look.h"
#include "screens/screens.h"

#include <cmath>

namespace kv {

namespace {
constexpr double kSlide = 600;
constexpr int kSlideFrames = 25;
constexpr int kBalloonDepth = -30; // over the board and its display, under the curtains

// The hand that shows the balloon is to be tapped: its fingertip on the balloon's tab,
// growing and shrinking once in two thirds of a second.
constexpr double kHandX = 300, kHandY = 198;
constexpr double kHandPulse = 0.12, kHandPeriod = 40;

void slide_out(Runtime& rt, Entity& e) { rt.ease_to(e, e.x + kSlide, e.y, kSlideFrames, Ease::quartic_in); }
} // namespace

void register_balloon(Game& game) {
    Runtime& rt = game.rt;
    for (const char* name : {"globo", "jefe", "explicacion_1", "explicacion_2", "explicacion_3", "explicacion_4", "explicacion_5",
                             "explicacion_6", "explicacion_7"}) {
        Kind& k = rt.kind(name);
        k.image = rt.images().id(name);
        k.depth = kBalloonDepth;
    }
    rt.kind("jefe").depth = kBalloonDepth + 1;
    rt.kind("globo").create = [&game](Entity&) { game.g.jugando = false; };
    rt.kind("globo").press = [&game](Entity& self) {
        Runtime& r = game.rt;
        // Play resumes with the boss leaving: without a boss it stays held.
        const ScreenKinds& k = screen_kinds(game);
        r.each(k.boss, [&](Entity& boss) {
            slide_out(r, boss);
            game.g.jugando = true;
        });
        slide_out(r, self);
        for (int kind : {k.explanation_1, k.explanation_2, k.explanation_3, k.explanation_4, k.explanation_5, k.explanation_6,
                         k.explanation_7})
            r.each(kind, [&](Entity& e) { slide_out(r, e); });
    };
    rt.kind("globo").draw = [&game, hand = rt.images().id("globo_mano")](Entity& self) {
        Runtime& r = game.rt;
        r.draw_self(self);
        const double pulse = 1 + kHandPulse * std::sin(static_cast<double>(r.frame()) * 2 * 3.14159265358979 / kHandPeriod);
        r.draw().image(hand, 0, self.x + kHandX, self.y + kHandY, pulse, pulse);
    };
    give_pressed_look(rt, rt.kind("globo"), "globo");
}

} // namespace kv
