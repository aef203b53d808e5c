/*
 * Ties the names of the board's kinds to the fields of BoardKinds and registers the behaviour of
 * everything on the board. One table serves both to define the names and to resolve them into ids,
 * so the two cannot drift apart. The names have to be defined in the runtime before registration
 * resolves them.
 */
#include "board/board.h"

namespace kv {

void register_puntos_subiendo(Game& game);
void register_pieces(Game& game); // tiles, gold, feeders, baskets, floors, cages, jelly, walls
void register_chain(Game& game);  // the chain controller, pointer follower, lines, release

namespace {
constexpr KindName<BoardKinds> kKinds[] = {
    {"moviles", &BoardKinds::tile},
    {"oro", &BoardKinds::gold},
    {"muro", &BoardKinds::wall},
    {"suelo_empuja_izquierda", &BoardKinds::push_left},
    {"suelo_empuja_derecha", &BoardKinds::push_right},
    {"suelo_destruible_izquierda", &BoardKinds::break_left},
    {"suelo_destruible_derecha", &BoardKinds::break_right},
    {"jaula1", &BoardKinds::cage1},
    {"jaula2", &BoardKinds::cage2},
    {"gelatina", &BoardKinds::jelly},
    {"cesta", &BoardKinds::basket},
    {"alimentador", &BoardKinds::feeder},
    {"cursor", &BoardKinds::cursor},
    {"puntero", &BoardKinds::pointer},
    {"puntos_subiendo", &BoardKinds::floating_number},
    {"linea_horiz", &BoardKinds::line_across},
    {"linea_vert", &BoardKinds::line_down},
    {"linea_oblicua_1", &BoardKinds::line_falling},
    {"linea_oblicua_2", &BoardKinds::line_rising},
};
} // namespace

void define_board_kinds(Runtime& rt) { define_kinds(rt, kKinds); }

BoardKinds BoardKinds::of(const Runtime& rt) { return resolve_kinds(rt, kKinds); }

void register_board(Game& game) {
    // Must come first: the feeder and the chain already read the kept ids through board_kinds()
    // while they register.
    game.keep(BoardKinds::of(game.rt));
    register_pieces(game);
    register_chain(game);
    register_puntos_subiendo(game);
}

} // namespace kv
