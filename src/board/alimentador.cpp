// The feeder: stands above a column and puts a new piece two rows below itself whenever that
// spot is empty. All feeders of a level share one count; every 17th piece after the first
// is gold while the level still owes gold.
#include "board/board.h"

namespace kv {

namespace {
constexpr double kSpawnBelow = 2 * kCell;
constexpr int kGoldEvery = 17;
} // namespace

void register_alimentador(Game& game) {
    const BoardKinds& kinds = board_kinds(game);
    const int tile = kinds.tile, gold = kinds.gold;
    game.rt.kind("alimentador").step = [&game, tile, gold](Entity& e) {
        Runtime& rt = game.rt;
        Shared& g = game.g;
        const double sx = e.x, sy = e.y + kSpawnBelow;
        if (rt.place_meeting(e, sx, sy, tile) || rt.place_meeting(e, sx, sy, gold)) return;
        if (g.num_fichas_sacadas > 1 && g.num_fichas_sacadas % kGoldEvery == 0 && g.objetivo_oro_tmp > 0) {
            rt.create(gold, sx, sy);
            g.objetivo_oro_tmp -= 1;
        } else {
            Entity& t = rt.create(tile, sx, sy);
            t.anim_speed = 0;
            t.frame = static_cast<double>(rt.random().integer(1, 7));
        }
        g.num_fichas_sacadas += 1;
    };
}

} // namespace kv
