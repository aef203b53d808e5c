// The floors: ledges that send a resting piece sideways into the free cell under them.
// Push floors never change; destructible ones act as push floors of their side until a
// power-up breaks them.
#include "board/board.h"

namespace kv {

namespace {
constexpr const char* kLeftFloors[] = {"suelo_empuja_izquierda", "suelo_destruible_izquierda"};
constexpr const char* kRightFloors[] = {"suelo_empuja_derecha", "suelo_destruible_derecha"};
} // namespace

// Whether `piece`, placed at (x, y), meets a floor that pushes toward `side` (-1 left, +1 right).
bool meets_floor(const Runtime& rt, const Entity& piece, double x, double y, int side) {
    for (const char* k : side < 0 ? kLeftFloors : kRightFloors)
        if (rt.place_meeting(piece, x, y, k)) return true;
    return false;
}

void register_suelos(Game& game) {
    // The right-hand destructible floor shows the second frame of its image.
    game.rt.kind("suelo_destruible_derecha").create = [](Entity& e) {
        e.anim_speed = 0;
        e.frame = 1;
    };
}

} // namespace kv
