// The floating number of an award, its outlined text and the win test it applies.
#include "board/board.h"
#include "frame/entity_vars.h"
#include "frame/goals.h"
#include "level/level.h"

#include <cmath>

namespace kv {

void reset_chain_state(Shared& g) {
    g.punto_control_x = -1000;
    g.punto_control_y = -1000;
    g.ficha_inicial = -5000;
}

void play_tile_click(Game& game) {
    Shared& g = game.g;
    game.rt.sound().play(game.sounds.combo.at(static_cast<std::size_t>(g.sonidoficha)));
    g.sonidoficha += 1;
    if (g.sonidoficha >= 13) g.sonidoficha = 1;
}

bool board_moving(Game& game) {
    bool moving = false;
    game.rt.each(board_kinds(game).tile, [&](Entity& t) {
        if (!moving) moving = !on_lattice(t);
    });
    return moving;
}

bool goals_met(Game& game) { return game.g.jugando && goals_reached(game); }

void award(Game& game, double points, double x, double y) {
    game.g.puntos = points;
    Entity& e = game.rt.create(board_kinds(game).floating_number, x, y);
    // The colour is drawn after creation, as the award gives it to the number it made.
    e.v[var::color] = static_cast<double>(game.rt.random().integer(0, 7));
}

namespace {
const Colour kNumberRim = Colour::hex(0x333333);
} // namespace

void outline_numbers_ahead(Game& game) {
    game.rt.draw().outline_ahead({game.g.font1, kNumberRim, 1, {game.g.colores.begin(), game.g.colores.end()}});
}

void draw_outlined_text(Game& game, double x, double y, double w, const std::string& text, Colour colour, double alpha,
                        bool keep_in_view) {
    // The text at every whole offset up to w in #333333, then in its colour on top: one
    // call that draws it so.
    Draw& d = game.rt.draw();
    d.set_font(game.g.font1);
    d.set_alpha(alpha);
    d.set_colour(colour);
    d.text_outlined(x, y, text, kNumberRim, static_cast<int>(std::floor(w)), keep_in_view);
    d.set_alpha(1);
}

void register_puntos_subiendo(Game& game) {
    Kind& k = game.rt.kind("puntos_subiendo");
    k.depth = -20;
    k.create = [&game](Entity& e) {
        e.vspeed = -8;
        game.rt.set_timer(e, FloatingNumberTimer::win_test, 30);
        e.v[var::amount] = game.g.puntos;
        game.rt.score += game.g.puntos;
    };
    k.draw = [&game](Entity& e) {
        const int c = static_cast<int>(e.v.get(var::color));
        const Colour colour = game.g.colores[static_cast<std::size_t>(c >= 0 && c < 8 ? c : 0)];
        // Written out only for a frame that will be shown; the drawing's state is left the
        // same either way.
        char buf[32] = "";
        if (game.rt.draw().recording()) std::snprintf(buf, sizeof buf, "%.0f", e.v.get(var::amount));
        // The number of a chain ending at the right column would run off the view.
        draw_outlined_text(game, e.x, e.y, 1, buf, colour, 1, true);
    };
    k.on_timer(FloatingNumberTimer::win_test, [&game](Entity& e) {
        if (goals_met(game)) start_win(game);
        game.rt.remove(e);
    });
}

} // namespace kv
