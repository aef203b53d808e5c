// The level's display: score, level label, gold counter, time bar with its hands, the sparkle,
// the fruit figure and the music button. The level start places them; the score, the label
// and the gold counter write their numbers over their images, the rest only show their images
// where they are put.
#include "level/level.h"

#include <cstdio>
#include <string>

namespace kv {

namespace {
constexpr int kHudDepth = -10;
constexpr int kEaseQuinticIn = 11;
constexpr int kLeaveFrames = 20;
constexpr double kGoldTextX = 52, kGoldTextY = 25;
constexpr const char* kHud[] = {"score",    "level",          "objetivo_oro", "barra",   "brillito",
                                "flechita", "flechita_corta", "fruta1_juego", "trompeta"};
// Written out only for a frame that will be shown: a run without one needs the state the
// drawing leaves (font, colour, alignment), not the text.
std::string whole(const Draw& d, double v) {
    if (!d.recording()) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}
} // namespace

void hud_leave(Game& game) {
    Runtime& rt = game.rt;
    const LevelKinds& k = level_kinds(game);
    for (int kind : {k.gold_counter, k.score})
        rt.each(kind, [&](Entity& e) { rt.ease_to(e, e.x, -200, kLeaveFrames, kEaseQuinticIn); });
    rt.each(k.label, [&](Entity& e) { rt.ease_to(e, e.x, 1210, kLeaveFrames, kEaseQuinticIn); });
}

void register_hud(Game& game) {
    for (const char* name : kHud) {
        Kind& k = game.rt.kind(name);
        k.image = game.rt.images().id(name);
        k.depth = kHudDepth;
    }
    // The music button's two frames are its two settings, not an animation.
    game.rt.kind("trompeta").anim_speed = 0;

    // The numbers, over everything else. The score sets no colour: it draws in whichever the
    // drawing before it left (white, unless a floating number was drawn just before).
    game.rt.kind("score").draw_late = [&game](Entity& e) {
        Draw& d = game.rt.draw();
        d.set_font(game.g.font_peq);
        d.text(e.x + 78, e.y + 34, whole(d, game.rt.score));
    };
    game.rt.kind("level").draw_late = [&game](Entity& e) {
        Draw& d = game.rt.draw();
        d.set_colour(kWhite);
        d.set_font(game.g.font);
        d.set_halign(HAlign::left);
        d.text(e.x + 130, e.y + 29, whole(d, game.g.nivel));
    };
    game.rt.kind("objetivo_oro").draw_late = [&game](Entity& e) {
        Draw& d = game.rt.draw();
        const Shared& g = game.g;
        d.set_colour(kWhite);
        d.set_font(g.font_peq);
        // In the panel's dark window, right of the coin.
        d.text(e.x + kGoldTextX, e.y + kGoldTextY, whole(d, g.oro_cogido) + "," + whole(d, g.goal_gold(g.vect(g.nivel))));
    };
}

} // namespace kv
