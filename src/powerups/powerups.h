#pragma once
// What the power-up files share: the motion of the four resting kinds, the hits that
// projectiles, the blast and the strikes make, and the bolt drawing.
#include "frame/game.h"
#include "platform/colour.h"

#include <array>

namespace kv {

struct BoardKinds;

// The power-up kinds, resolved once when the power-ups register (game.kept<PowerupKinds>()).
struct PowerupKinds {
    int horizontal = -1;                           // powerup_horizontal, a chain of four
    int vertical = -1;                             // powerup_vertical, a chain of five
    int right = -1, left = -1, up = -1, down = -1; // power_derecha, power_izquierda, power_arriba, power_abajo
    int bomb = -1;                                 // powerup_bomba, a chain of six
    int blast = -1;                                // power_bomba
    int rayo = -1;                                 // powerup_rayo, a chain of seven or more
    int strike = -1;                               // power_rayo
    // Every kind that makes a power-up at work.
    std::array<int, 10> all() const { return {horizontal, vertical, right, left, up, down, bomb, blast, rayo, strike}; }
    static PowerupKinds of(const Runtime& rt);
};
inline const PowerupKinds& powerup_kinds(const Game& game) { return game.kept<PowerupKinds>(); }

// The timers of each power-up kind.
enum class LineTimer { fuse = 0 };                 // powerup_horizontal, powerup_vertical
enum class BombTimer { fuse = 0 };                 // powerup_bomba
enum class BlastTimer { end = 0 };                 // power_bomba
enum class LightningTimer { strike = 0, end = 1 }; // powerup_rayo
enum class StrikeTimer { hit = 0 };                // power_rayo

// While a power-up is at work no chain starts and the settle check makes no judgement.
bool power_at_work(Game& game);

// The kinds the power-up motion looks at, resolved once per runtime.
struct MotionKinds {
    int push_left = -1;  // suelo_empuja_izquierda
    int push_right = -1; // suelo_empuja_derecha
    int tile = -1;       // moviles
    static MotionKinds of(const BoardKinds& board);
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

// A flickering bolt from (sx, sy) to (ex, ey): a triangle strip through points every
// `step` pixels along the line, each pushed up to width/2 to one side, over additive
// glow discs of radius `step`. Vertex colours are random mixes of a and b. Leaves the
// blending normal.
void draw_lightning(Runtime& rt, double sx, double sy, double ex, double ey, Colour a, Colour b, Colour glow, double step,
                    double width);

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

// The power-ups' kinds by name, then their handlers (boot's list, game/subsystems.cpp).
void define_powerup_kinds(Runtime& rt);
void register_powerups(Game& game);

} // namespace kv
