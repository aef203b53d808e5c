#pragma once
// What the board's files offer one another and the level flow.
#include "board/grid.h"
#include "frame/game.h"

#include <array>
#include <string>

namespace kv {

// The board's kinds, resolved once when the board registers (game.kept<BoardKinds>()).
struct BoardKinds {
    int tile = -1;              // moviles
    int gold = -1;              // oro
    int basket = -1;            // cesta
    int feeder = -1;            // alimentador
    int wall = -1;              // muro
    int push_left = -1;         // suelo_empuja_izquierda
    int push_right = -1;        // suelo_empuja_derecha
    int break_left = -1;        // suelo_destruible_izquierda
    int break_right = -1;       // suelo_destruible_derecha
    int cage1 = -1, cage2 = -1; // jaula1, jaula2
    int jelly = -1;             // gelatina
    int floating_number = -1;   // puntos_subiendo
    int cursor = -1;            // the chain controller
    int pointer = -1;           // puntero, the pointer follower
    int line_across = -1;       // linea_horiz
    int line_down = -1;         // linea_vert
    int line_falling = -1;      // linea_oblicua_1, from the top left to the bottom right
    int line_rising = -1;       // linea_oblicua_2, from the top right to the bottom left
    std::array<int, 2> cages() const { return {cage1, cage2}; }
    std::array<int, 4> lines() const { return {line_across, line_down, line_falling, line_rising}; }
    static BoardKinds of(const Runtime& rt);
};
inline const BoardKinds& board_kinds(const Game& game) { return game.kept<BoardKinds>(); }

// The timers of the floating number `puntos_subiendo`.
enum class FloatingNumberTimer { win_test = 0 };

// ---- Piece motion -------------------------------------------------------------------

// What every falling piece shares: gravity adds 4 pixels per frame of speed, up to 16.
inline constexpr double kGravity = 4;
inline constexpr double kMaxFall = 16;
// Whether `piece`, placed at (x, y), meets a floor that pushes toward `side` (-1 left, +1 right).
bool meets_floor(const Game& game, const Entity& piece, double x, double y, int side);
// A landing or moving piece's sound: one of the four fall sounds at random, unless one plays.
void play_fall_sound(Game& game);

// ---- Move detection -----------------------------------------------------------------

// Counts into `total_seguidas` the cells of the group of `kind` that holds (column, row),
// marking each counted cell with -kind. The caller sets `total_seguidas` to 0 first.
void count_run(Shared& g, int column, int row, int kind);
// Whether some group of three or more tiles of one kind is on the grid; leaves it as it was.
bool has_move(Shared& g);

// ---- The chain ----------------------------------------------------------------------

// What a new tile does to the chain being built: it can no longer grow.
void reset_chain_state(Shared& g);
// Plays snd_combo + `sonidoficha`, then moves `sonidoficha` on (13 goes back to 1).
void play_tile_click(Game& game);
// A jagged stroke from (x1, y1) to (x2, y2): two passes of a triangle strip with a vertex every
// `step` pixels, each pushed up to `jitter` pixels off the line (the connector lines' look).
void draw_crackle(Game& game, double x1, double y1, double x2, double y2, double step, Colour colour, double jitter,
                  double alpha);

// ---- Awards and the win test ---------------------------------------------------------

// Sets `puntos` and makes a floating number at (x, y) in a random colour; the number adds
// `puntos` to the score at once and applies the win test 30 frames later.
void award(Game& game, double points, double x, double y);
// The level's goals are met: the points goal reached, no jelly, no gold owed or on the
// board, and play still on.
bool goals_met(Game& game);
// Text with a dark outline of width w, in font1 (the floating numbers' look); with
// keep_in_view, drawn shifted inward where it would pass a side of the view.
void draw_outlined_text(Game& game, double x, double y, double w, const std::string& text, Colour colour, double alpha,
                        bool keep_in_view = false);
// Asks for the floating numbers' outlined glyphs, in every colour a number takes, to be made
// ahead: their first chain then draws them without a stall.
void outline_numbers_ahead(Game& game);

// Tiles off the cell lattice: the board is not still.
bool board_moving(Game& game);

// The board's kinds by name, then their handlers (boot's list, game/subsystems.cpp).
void define_board_kinds(Runtime& rt);
void register_board(Game& game);

} // namespace kv
