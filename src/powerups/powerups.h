#pragma once
// What the power-up files share: the motion of the four resting kinds, the hits that
// projectiles, the blast and the strikes make, and the bolt drawing.
#include "frame/game.h"
#include "platform/colour.h"

namespace kv {

// The kinds the power-up motion looks at, resolved once per runtime.
struct MotionKinds {
    int push_left = -1;  // suelo_empuja_izquierda
    int push_right = -1; // suelo_empuja_derecha
    int tile = -1;       // moviles
    static MotionKinds of(Runtime& rt);
};

// One frame of the motion that every resting power-up shares: fall, slide beside the two
// push floors (left first, the floor one cell up), no slide in the middle columns, and the
// landing with its fall sound and its marks in `mapa`.
void powerup_motion(Game& game, const MotionKinds& kinds, Entity& e);

// A tile destroyed by a projectile or the blast: 100 points at its position, bursts of
// effects 1, 2 and 3 with 2 particles each there, and the tile removed.
void smash_tile(Game& game, Entity& tile);
// A destructible floor broken by a projectile or the blast.
void break_floor(Game& game, Entity& floor);
// Moves the next settle check of the level controller `frames` ahead.
void arm_settle_check(Game& game, int frames);

// A flickering bolt from (sx, sy) to (ex, ey): a triangle strip through points every
// `step` pixels along the line, each pushed up to width/2 to one side, over additive
// glow discs of radius `step`. Vertex colours are random mixes of a and b. Leaves the
// blending normal.
void draw_lightning(Runtime& rt, double sx, double sy, double ex, double ey, Colour a, Colour b,
                    Colour glow, double step, double width);

// The depths the power-up kinds are drawn at, from the depths of the board's pieces.
struct PowerupDepths {
    int powerup = 0;    // among the tiles
    int projectile = 0; // over the tiles
    int strike = 0;     // over every piece of the board
    static PowerupDepths of(Runtime& rt);
};

void register_lineas(Game& game, const MotionKinds& kinds, const PowerupDepths& depths);
void register_bomba(Game& game, const MotionKinds& kinds, const PowerupDepths& depths);
void register_rayo(Game& game, const MotionKinds& kinds, const PowerupDepths& depths);

} // namespace kv
