#pragma once
// The level flow: the level controller `init_nivel` with its random fill and settle check,
// the display, the result signs, and what other kinds ask of them.
#include "frame/game.h"

namespace kv {

// The level's kinds, resolved once when the level registers (game.kept<LevelKinds>()).
struct LevelKinds {
    int controller = -1;  // init_nivel
    int clock = -1;       // barra, the time bar
    int passed_sign = -1; // cartel_superado
    int failed_sign = -1; // cartel_no_superado
    int score = -1, label = -1, gold_counter = -1, music_button = -1; // score, level, objetivo_oro, trompeta
    int sparkle = -1, fruit = -1, long_hand = -1, short_hand = -1; // brillito, fruta1_juego, flechita, flechita_corta
    int curtain_left = -1, curtain_right = -1; // cortina1, cortina2
    static LevelKinds of(const Runtime& rt);
};
inline const LevelKinds& level_kinds(const Game& game) { return game.kept<LevelKinds>(); }

// The timers of the level's kinds.
enum class LevelTimer { settle_check = 0, ad_request = 1 }; // init_nivel
enum class ClockTimer { tick = 0 };                         // barra
enum class PassedSignTimer { entry = 0 };                   // cartel_superado
enum class FailedSignTimer { entry = 0 };                   // cartel_no_superado

// What other kinds ask of the level.
// The next settle check comes `frames` from now (a release, a power-up gone off).
void arm_settle_check(Game& game, int frames);
// The win test passed: the clock stops and the level-passed sign makes its entry 30 frames
// later.
void start_win(Game& game);
// No move is left and the goals are not met: the level-failed sign makes its entry next frame.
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

void register_init_nivel(Game& game);
void register_hud(Game& game);
void register_decorations(Game& game);
void register_result_signs(Game& game);
void register_curtains(Game& game);
void register_back_key(Game& game);

} // namespace kv
