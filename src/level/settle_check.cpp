// The settle check: once the board has come to rest and no power-up is at work, the grid is
// rebuilt and judged. A level with its goals unmet and no move left is lost. Winning is the
// floating numbers' business, with one exception: goals that became met without an award
// (the last gold piece reaching its basket) on a board with no move left would leave the
// level in play for ever, so in exactly that case the check starts the win itself.
#include "board/board.h"
#include "level/level.h"
#include "powerups/powerups.h"

namespace kv {

namespace {
constexpr int kRetry = 150;
} // namespace

void settle_check(Game& game, Entity& self) {
    Shared& g = game.g;
    if (!g.jugando) return; // the level is over (or held): not re-armed
    if (!board_moving(game) && !power_at_work(game)) {
        rebuild_mapa(game);
        if (goals_met(game)) {
            if (!has_move(g)) start_win(game);
        } else if (!has_move(g)) {
            show_level_failed(game);
            return; // lost: not re-armed
        }
    }
    game.rt.set_timer(self, LevelTimer::settle_check, kRetry);
}

} // namespace kv
