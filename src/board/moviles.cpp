// The tile: falls under gravity, slides under ledges, asks for a fall sound while it moves
// and snaps to the cell lattice once it stands still.
#include "board/board.h"
#include "frame/entity_vars.h"

#include <cmath>

namespace kv {

namespace {

constexpr double kSlideSpeed = 16; // a cell in four frames

void step(Game& game, Entity& e) {
    Runtime& rt = game.rt;
    Shared& g = game.g;

    // 1. Fall or rest.
    if (rt.place_free(e, e.x, e.y + 1)) {
        e.v[var::me_muevo] = 1;
        e.vspeed += kGravity;
        e.v[var::toca_por_abajo] = 0;
        if (e.vspeed > kMaxFall) {
            e.vspeed = kMaxFall;
            // A sliding tile that reaches full speed falls straight down, in a column: a
            // tile that lost its footing mid-slide has drifted exactly half-way between two,
            // where its narrow box would slip between the pieces of both columns and out of
            // the board. It falls on in the column it slid into, the one back toward where
            // it came from.
            if (e.hspeed != 0) {
                const double column = e.x / kCell;
                e.x = kCell * (e.hspeed < 0 ? std::floor(column + 0.5) : std::ceil(column - 0.5));
            }
            e.hspeed = 0;
        }
    } else {
        e.vspeed = 0;
        e.v[var::toca_por_abajo] = 1;
    }

    // 2. Slide into a free cell beside that a floor of that side covers.
    if (e.v[var::toca_por_abajo] == 1) {
        auto can = [&](int side) {
            const double nx = e.x + side * kCell;
            return rt.place_free(e, nx, e.y) && meets_floor(game, e, nx, e.y - 1, side);
        };
        int side = 0;
        if (!g.iz_o_der) side = can(-1) ? -1 : can(+1) ? +1 : 0;
        else side = can(+1) ? +1 : can(-1) ? -1 : 0;
        if (side != 0) {
            e.hspeed = side * kSlideSpeed;
            e.vspeed = 0;
            e.v[var::me_muevo] = 1;
        } else {
            e.hspeed = 0;
        }
        g.iz_o_der = !g.iz_o_der;
    }

    // 3. Fall sound: asked for in every moving frame, started only when none is playing.
    if (e.v[var::me_muevo] == 1) {
        e.v[var::me_muevo] = 0;
        play_fall_sound(game);
    }

    // 4. Snap once still.
    if (e.hspeed == 0 && e.vspeed == 0) Runtime::snap(e);
}

} // namespace

void play_fall_sound(Game& game) {
    Sound& s = game.rt.sound();
    for (int k = 1; k <= 4; ++k)
        if (s.is_playing(game.g.sonidocaida[static_cast<std::size_t>(k)])) return;
    s.play(game.g.sonidocaida[static_cast<std::size_t>(game.rt.random().integer(1, 4))]);
}

void register_moviles(Game& game) {
    Kind& k = game.rt.kind("moviles");
    k.create = [&game](Entity& e) {
        e.v[var::numero_tocada] = 0;
        // A new tile stops the chain being built from growing.
        reset_chain_state(game.g);
    };
    k.step = [&game](Entity& e) { step(game, e); };
}

} // namespace kv
