// The floors: ledges that send a resting piece sideways into the free cell under them.
// Push floors never change; destructible ones act as push floors of their side until a
// power-up breaks them.
#include "board/board.h"

namespace kv {

// Whether `piece`, placed at (x, y), meets a floor that pushes toward `side` (-1 left, +1 right).
bool meets_floor(const Game& game, const Entity& piece, double x, double y, int side) {
    const BoardKinds& k = board_kinds(game);
    const int push = side < 0 ? k.push_left : k.push_right;
    const int breakable = side < 0 ? k.break_left : k.break_right;
    return game.rt.place_meeting(piece, x, y, push) || game.rt.place_meeting(piece, x, y, breakable);
}

void register_suelos(Game& game) {
    // The right-hand destructible floor shows the second frame of its image.
    game.rt.kind("suelo_destruible_derecha").create = [](Entity& e) {
        e.anim_speed = 0;
        e.frame = 1;
    };
}

} // namespace kv
