// The motion of a resting power-up (line, bomb and lightning alike).
//
// It differs from a tile's: only the two push floors make it slide, the floor is looked
// for one whole cell up, the left side is always tried first, reaching the top fall speed
// does not stop a slide, and it never slides while it stands in columns 3 and 4.
#include "board/board.h"
#include "frame/entity_vars.h"
#include "powerups/powerups.h"

#include <algorithm>

namespace kv {

namespace {

constexpr double kSlide = 16;
constexpr double kMiddleLeft = 3 * kCell;  // 192
constexpr double kMiddleRight = 4 * kCell; // 256

void land(Game& game, const MotionKinds& kinds, Entity& e) {
    Runtime& rt = game.rt;
    Shared& g = game.g;
    e.v[var::me_muevo] = 0;
    play_fall_sound(game);
    const Cell here = cell_of(e.x, e.y);
    g.set_cell(here.column, here.row, kPowerCell);
    rt.each(kinds.tile, [&](Entity& t) {
        if (tile_caged(game, t)) {
            const Cell c = cell_of(t.x, t.y);
            g.set_cell(c.column, c.row, kFree);
        }
    });
}

} // namespace

MotionKinds MotionKinds::of(const BoardKinds& board) {
    MotionKinds k;
    k.push_left = board.push_left;
    k.push_right = board.push_right;
    k.tile = board.tile;
    return k;
}

void powerup_motion(Game& game, const MotionKinds& kinds, Entity& e) {
    Runtime& rt = game.rt;

    // 1. Fall, or rest on whatever lies one pixel below.
    if (rt.place_free(e, e.x, e.y + 1)) {
        e.v[var::me_muevo] = 1;
        e.vspeed = std::min(e.vspeed + kGravity, kMaxFall);
        e.v[var::toca_por_abajo] = 0;
    } else {
        e.vspeed = 0;
        Runtime::snap(e, kCell);
        e.v[var::toca_por_abajo] = 1;
    }
    const bool resting = e.v.get(var::toca_por_abajo) == 1;

    // 2. Slide into a free cell under a push floor of that side, the left one first.
    if (resting) {
        if (rt.place_free(e, e.x - kCell, e.y) && rt.place_meeting(e, e.x - kCell, e.y - kCell, kinds.push_left)) {
            e.hspeed = -kSlide;
            e.v[var::me_muevo] = 1;
        } else if (rt.place_free(e, e.x + kCell, e.y) && rt.place_meeting(e, e.x + kCell, e.y - kCell, kinds.push_right)) {
            e.hspeed = kSlide;
            e.v[var::me_muevo] = 1;
        } else {
            Runtime::snap(e, kCell);
            e.hspeed = 0;
        }
    }

    // 3. The middle columns hold a power-up where it stands.
    if (resting && e.x >= kMiddleLeft && e.x <= kMiddleRight) {
        Runtime::snap(e, kCell);
        e.hspeed = 0;
    }

    // 4. Landing.
    if (e.hspeed == 0 && e.vspeed == 0) {
        Runtime::snap(e, kCell);
        if (e.v.get(var::me_muevo) == 1) land(game, kinds, e);
    }
}

} // namespace kv
