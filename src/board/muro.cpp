// The wall: a solid piece that nothing passes. Walls inside the board are seen; the walls
// that close the board from outside (beside it, above the feeders, under the last row) are
// not drawn, so that the level's display around the board shows through.
#include "board/board.h"

namespace kv {

void register_muro(Game& game) {
    game.rt.kind("muro").create = [](Entity& e) {
        e.visible = e.x >= 0 && e.x < kColumns * kCell && e.y >= kCell && e.y < (kRows + 1) * kCell;
    };
}

} // namespace kv
