// The level's display: score, level label, gold counter, time bar with its hands, the sparkle,
// the fruit figure and the music button. The level start places them; the score, the label
// and the gold counter write their numbers over their images, the rest only show their images
// where they are put. The score panel also shows how far the points goal is and how much
// jelly is left, the gold counter ticks its goal once met: a player sees what is left to do.
#include "board/board.h"
#include "frame/entity_vars.h"
#include "level/level.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace kv {

namespace {
constexpr int kHudDepth = -10;
constexpr int kLeaveFrames = 20;
constexpr double kGoldTextX = 52, kGoldTextY = 25;
// Inside the score panel's art: the points track under the window, the goal at the window's
// upper right; the jelly badge beside the panel.
constexpr double kTrackX = 74, kTrackY = 53; // the track image is as wide as the full track
constexpr double kGoalRight = 229, kGoalY = 17;
constexpr double kJellyX = 243, kJellyY = 2, kJellyNumberX = 288, kJellyNumberY = 28;
constexpr double kGoldTickX = 36, kGoldTickY = 38;
constexpr double kDigitAdvance = 11; // the small digits stand this far apart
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
// The level a panel shows: the one played when it was made. A won level's result is saved
// (and `nivel` moves on to the next level) as its sign arrives, while the panels still show.
double shown_level(const Entity& e) { return e.v.get(var::nivel_mostrado); }
void remember_level(Game& game, Entity& e) { e.v[var::nivel_mostrado] = game.g.nivel; }

struct GoalArt {
    int track = -1, tick = -1, digits = -1, jelly = -1;
};

// The digits of a whole number the small digits can write; none for one out of reason (a
// goal read for a level the table does not hold).
std::string digits_of(double value) {
    return value >= 0 && value < 1e9 ? std::to_string(static_cast<long>(value)) : std::string();
}

// A whole number in the art's small digits, centred on (cx, y).
void small_number(Draw& d, int digits, double cx, double y, const std::string& text) {
    double x = cx - kDigitAdvance * static_cast<double>(text.size()) / 2 + kDigitAdvance / 2;
    for (char c : text) {
        d.image(digits, c - '0', x, y);
        x += kDigitAdvance;
    }
}

// The points goal under and inside the score window, and the jelly left beside the panel.
void draw_goals(Game& game, const GoalArt& art, const Entity& e) {
    Draw& d = game.rt.draw();
    const Shared& g = game.g;
    const double level = g.vect(shown_level(e));
    const double goal = g.goal_points(level);
    const bool met = game.rt.score >= goal;
    const double share = goal > 0 ? std::clamp(game.rt.score / goal, 0.0, 1.0) : 1.0;
    if (share > 0) d.image(art.track, met ? 1 : 0, e.x + kTrackX, e.y + kTrackY, share, 1);
    if (met) {
        d.image(art.tick, 0, e.x + kGoalRight - 8, e.y + kGoalY);
    } else {
        const std::string text = digits_of(goal);
        small_number(d, art.digits, e.x + kGoalRight - kDigitAdvance * static_cast<double>(text.size()) / 2, e.y + kGoalY, text);
    }
    if (g.goal_jelly(level) > 0) {
        d.image(art.jelly, 0, e.x + kJellyX, e.y + kJellyY);
        const int left = game.rt.count(board_kinds(game).jelly);
        if (left > 0) small_number(d, art.digits, e.x + kJellyNumberX, e.y + kJellyNumberY, digits_of(left));
        else d.image(art.tick, 0, e.x + kJellyNumberX, e.y + kJellyNumberY);
    }
}

} // namespace

void hud_leave(Game& game) {
    Runtime& rt = game.rt;
    const LevelKinds& k = level_kinds(game);
    for (int kind : {k.gold_counter, k.score})
        rt.each(kind, [&](Entity& e) { rt.ease_to(e, e.x, -200, kLeaveFrames, Ease::quintic_in); });
    rt.each(k.label, [&](Entity& e) { rt.ease_to(e, e.x, 1210, kLeaveFrames, Ease::quintic_in); });
}

void register_hud(Game& game) {
    for (const char* name : kHud) {
        Kind& k = game.rt.kind(name);
        k.image = game.rt.images().id(name);
        k.depth = kHudDepth;
    }
    // The music button's two frames are its two settings, not an animation.
    game.rt.kind("trompeta").anim_speed = 0;

    ImageBank& images = game.rt.images();
    const GoalArt art{images.id("progreso_puntos"), images.id("tic_objetivo"), images.id("cifras"), images.id("gelatina_hud")};
    for (const char* name : {"score", "level", "objetivo_oro"})
        game.rt.kind(name).create = [&game](Entity& e) { remember_level(game, e); };
    game.rt.kind("score").draw = [&game, art](Entity& e) {
        game.rt.draw_self(e);
        draw_goals(game, art, e);
    };
    game.rt.kind("objetivo_oro").draw = [&game, tick = art.tick](Entity& e) {
        game.rt.draw_self(e);
        const Shared& g = game.g;
        if (g.oro_cogido >= g.goal_gold(g.vect(shown_level(e))))
            game.rt.draw().image(tick, 0, e.x + kGoldTickX, e.y + kGoldTickY);
    };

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
        d.text(e.x + 130, e.y + 29, whole(d, shown_level(e)));
    };
    game.rt.kind("objetivo_oro").draw_late = [&game](Entity& e) {
        Draw& d = game.rt.draw();
        const Shared& g = game.g;
        d.set_colour(kWhite);
        d.set_font(g.font_peq);
        // In the panel's dark window, right of the coin (where it can be seen): gathered, a
        // comma, wanted, the counter's own text.
        d.text(e.x + kGoldTextX, e.y + kGoldTextY, whole(d, g.oro_cogido) + "," + whole(d, g.goal_gold(g.vect(shown_level(e)))));
    };
}

} // namespace kv
