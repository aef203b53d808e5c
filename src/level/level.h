#pragma once
// The level flow's own entry points: the level start's random fill, the settle check, and the
// messages that the board and the level's kinds send to the display and the result signs.
#include "frame/game.h"

#include <array>

namespace kv {

// Passes the random fill makes at most before it gives up on a level.
inline constexpr int kMaxFillPasses = 10000;

// Gives every tile a fresh random kind, all of them again on every pass, until the grid
// holds a move (caged tiles and tiles above the board count for nothing). Returns whether a
// move was found. A level whose layout cannot hold a move (which a level must never be)
// gives up after kMaxFillPasses passes: it says so on stderr, naming the scene and its file,
// and keeps the last roll, so that the settle check then judges the board like any other
// board without a move and the player sees a lost level instead of a game that hangs.
bool random_fill(Game& game);

// The settle check of `init_nivel` (its timer 0): when the board is still and no power-up is
// at work, rebuilds the grid and declares the level lost when no move is left and the goals
// are not met; otherwise tries again 150 frames later.
void settle_check(Game& game, Entity& init_nivel);

// ---- The display ----------------------------------------------------------------------

// Timers of the time bar `barra`.
enum BarraTimer : int {
    kBarraClock = 0, // two more seconds counted
};
// The clock stops: `segundos_barra` keeps what it counted.
void stop_clock(Game& game);
// One to three stars for the seconds a level took: 3 up to 132, 2 up to 322, else 1.
int star_rating(double seconds);
// Where the stars rest on the level-passed sign, entries 1 to 3.
inline constexpr std::array<double, 4> kStarX{0, 150, 256, 362};
inline constexpr std::array<double, 4> kStarRest{0, 228, 203, 228};
// The score, the gold counter and the level label leave the screen (20 frames).
void hud_leave(Game& game);

// ---- The end of a level ------------------------------------------------------------------

// Timers of the level-passed sign `cartel_superado`.
enum CartelSuperadoTimer : int {
    kCelebrationTurn = 0,
    kSaveStep = 1,
    kFireworks = 2,
    kArrival = 3,
    kLeave = 4, // the scene change
};
// The result signs and their buttons stand over the curtains, so that a result stays in view
// while they close over the board (the back key puts them under).
inline constexpr int kSignDepth = -60;
// Where the level-passed sign rests once it has arrived.
inline constexpr double kSignRestY = 434;
// The goals are met: the clock stops and the celebration starts 30 frames later (each call
// puts it off again).
void start_win(Game& game);
// A result button was pressed: no more fireworks.
void stop_fireworks(Game& game);
// Next level or go to map was pressed: the result is saved 60 frames later, then the map.
void start_save_step(Game& game);
// The sign and the stars it waits for have come to rest.
bool result_landed(Game& game);
// The stars leave the scene with their sign (the save steps).
void remove_stars(Game& game);
// The result save of the level just played: `nivel` is raised by one first.
void record_result(Game& game);

// Timers of the level-failed sign `cartel_no_superado`.
enum CartelNoSuperadoTimer : int {
    kFailedEntry = 0,
    kFailedClose = 1,
    kFailedLeave = 2,
};
// The settle check found no move left: the level-failed sign comes in next frame, unless
// play has already stopped.
void show_level_failed(Game& game);

void register_init_nivel(Game& game);
void register_hud(Game& game);
void register_barra(Game& game);
void register_brillito(Game& game);
void register_estrellas(Game& game);
void register_decorations(Game& game);
void register_cartel_superado(Game& game);
void register_result_buttons(Game& game);
void register_cartel_no_superado(Game& game);

} // namespace kv
