#include "board/board.h"

namespace kv {

void register_puntos_subiendo(Game& game);
void register_pieces(Game& game); // tiles, gold, feeders, baskets, floors, cages, jelly, walls
void register_chain(Game& game);  // the chain controller, pointer follower, lines, release

void register_board(Game& game) {
    register_pieces(game);
    register_chain(game);
    register_puntos_subiendo(game);
}

} // namespace kv
