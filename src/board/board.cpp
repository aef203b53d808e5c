#include "board/board.h"

namespace kv {

void register_puntos_subiendo(Game& game);
void register_pieces(Game& game); // tiles, gold, feeders, baskets, floors, cages, jelly, walls
void register_chain(Game& game);  // the chain controller, pointer follower, lines, release

namespace {
constexpr const char* kLineNames[] = {"linea_horiz", "linea_vert", "linea_oblicua_1", "linea_oblicua_2"};
} // namespace

void define_board_kinds(Runtime& rt) {
    for (const char* name : {"moviles", "oro", "muro", "suelo_empuja_izquierda", "suelo_empuja_derecha",
                             "suelo_destruible_izquierda", "suelo_destruible_derecha", "jaula1", "jaula2",
                             "gelatina", "cesta", "alimentador", "cursor", "puntero", "puntos_subiendo"})
        rt.define_kind(name);
    for (const char* name : kLineNames) rt.define_kind(name);
}

BoardKinds BoardKinds::of(const Runtime& rt) {
    BoardKinds k;
    k.tile = rt.kind_id("moviles");
    k.gold = rt.kind_id("oro");
    k.basket = rt.kind_id("cesta");
    k.feeder = rt.kind_id("alimentador");
    k.wall = rt.kind_id("muro");
    k.push_left = rt.kind_id("suelo_empuja_izquierda");
    k.push_right = rt.kind_id("suelo_empuja_derecha");
    k.break_left = rt.kind_id("suelo_destruible_izquierda");
    k.break_right = rt.kind_id("suelo_destruible_derecha");
    k.cages = {rt.kind_id("jaula1"), rt.kind_id("jaula2")};
    k.jelly = rt.kind_id("gelatina");
    k.floating_number = rt.kind_id("puntos_subiendo");
    k.cursor = rt.kind_id("cursor");
    k.pointer = rt.kind_id("puntero");
    for (std::size_t i = 0; i < k.lines.size(); ++i) k.lines[i] = rt.kind_id(kLineNames[i]);
    return k;
}

void register_board(Game& game) {
    game.keep(BoardKinds::of(game.rt));
    register_pieces(game);
    register_chain(game);
    register_puntos_subiendo(game);
}

} // namespace kv
