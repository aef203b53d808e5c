#pragma once
// The level flow: the level controller `init_nivel` with its random fill and settle check,
// the display, the result signs, the objectives scene, and what other kinds ask of them.
#include "frame/game.h"

#include <array>
#include <string>

namespace kv {

// The level's kinds, resolved once when the level registers (game.kept<LevelKinds>()).
struct LevelKinds {
    int controller = -1;                                                   // init_nivel
    int clock = -1;                                                        // barra, the time bar
    int passed_sign = -1;                                                  // cartel_superado
    int failed_sign = -1;                                                  // cartel_no_superado
    int score = -1, label = -1, gold_counter = -1, music_button = -1;      // score, level, objetivo_oro, trompeta
    int sparkle = -1, fruit = -1, long_hand = -1, short_hand = -1;         // brillito, fruta1_juego, flechita, flechita_corta
    int curtain_left = -1, curtain_right = -1;                             // cortina1, cortina2
    int banner = -1;                                                       // nivel_superado
    int next_button = -1, map_button = -1, replay_button = -1;             // next_level, ir_a_mapa, replay
    int star1 = -1, star2 = -1, star3 = -1;                                // estrella1 .. estrella3
    int objectives = -1, totals = -1, go_button = -1;                      // objetivos, puntos_totales, botongo
    std::array<int, 4> stars() const { return {-1, star1, star2, star3}; } // entries 1..3
    static LevelKinds of(const Runtime& rt);
};
inline const LevelKinds& level_kinds(const Game& game) { return game.kept<LevelKinds>(); }

// The timers of the level's kinds.
enum class LevelTimer { settle_check = 0, ad_request = 1 }; // init_nivel
enum class ClockTimer { tick = 0 };                         // barra: two more seconds counted
enum class PassedSignTimer {                                // cartel_superado
    celebration_turn = 0,
    save_step = 1,
    fireworks = 2,
    arrival = 3,
    leave = 4, // the scene change
};
enum class FailedSignTimer { entry = 0, close = 1, leave = 2 }; // cartel_no_superado

// What other kinds ask of the level.
// The next settle check comes `frames` from now (a release, a power-up gone off).
void arm_settle_check(Game& game, int frames);
// The win test passed: the clock stops and the level-passed sign starts its celebration 30
// frames later (each call puts it off again).
void start_win(Game& game);
// No move is left and the goals are not met: the level-failed sign makes its entry next frame,
// unless play has already stopped.
void show_level_failed(Game& game);
// A level is in the scene (its controller is there).
bool in_level(const Game& game);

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

// The clock stops: `segundos_barra` keeps what it counted.
void stop_clock(Game& game);
// One to three stars for the seconds a level took: 3 up to 132, 2 up to 322, else 1.
// A level won within this many seconds earns three stars, within the second two, else one.
inline constexpr double kThreeStarSeconds = 132, kTwoStarSeconds = 322;
int star_rating(double seconds);
// Where the stars rest on the level-passed sign, entries 1 to 3.
inline constexpr std::array<double, 4> kStarX{0, 150, 256, 362};
inline constexpr std::array<double, 4> kStarRest{0, 228, 203, 228};
// The score, the gold counter and the level label leave the screen (20 frames).
void hud_leave(Game& game);

// ---- The end of a level ------------------------------------------------------------------

// The result signs and their buttons stand over the curtains, so that a result stays in view
// while they close over the board (the back key puts them under).
inline constexpr int kSignDepth = -60;
// Where the level-passed sign rests once it has arrived.
inline constexpr double kSignRestY = 434;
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

void register_init_nivel(Game& game);
void register_hud(Game& game);
void register_barra(Game& game);
void register_brillito(Game& game);
void register_estrellas(Game& game);
void register_decorations(Game& game);
void register_cartel_superado(Game& game);
void register_result_buttons(Game& game);
void register_cartel_no_superado(Game& game);

// The level flow's kinds by name, then their handlers (boot's list, game/subsystems.cpp).
void define_level_kinds(Runtime& rt);
void register_level(Game& game);
// Throw DataError, with file and line, for a level scene that cannot be played: its walls
// do not close it, or the level validator finds a fault that stops it from starting or
// from ending (level/level_walls.cpp). The first checks every scene; the second one scene,
// played as level `level`.
void check_level_scenes(const Runtime& rt);
void check_level_scene(const Runtime& rt, const std::string& scene, int level);

} // namespace kv
