// The bomb `powerup_bomba` and its blast `power_bomba`.
#include "board/board.h"
#include "frame/entity_vars.h"
#include "level/level.h"
#include "powerups/powerups.h"

namespace kv {

namespace {
constexpr int kFuse = 90;
constexpr int kBlastLife = 2;
// Counted from the moment the blast ends, not from when the bomb goes off.
constexpr int kSettle = 210;
constexpr Colour kBlastColour = Colour::hex(0xFF8000);
} // namespace

// The handlers keep a reference to `game`, which must outlive them, but their own copy of `kinds`.
void register_bomba(Game& game, const MotionKinds& kinds, const PowerupDepths& depths) {
    Runtime& rt = game.rt;
    const PowerupKinds& own = powerup_kinds(game);
    const BoardKinds& board = board_kinds(game);

    Kind& bomb = rt.kind(own.bomb);
    bomb.image = rt.images().id("powerup_bomba");
    bomb.depth = depths.powerup;
    bomb.create = [&game](Entity& e) {
        game.rt.set_timer(e, BombTimer::fuse, kFuse);
        // powerup_motion treats a stop as a landing only when this is 1, so a bomb created at rest
        // does not play the fall sound.
        e.v[var::me_muevo] = 0;
    };
    bomb.step = [&game, kinds](Entity& e) { powerup_motion(game, kinds, e); };
    bomb.on_timer(BombTimer::fuse, [&game, blast = own.blast](Entity& e) {
        game.rt.turn_into(e, blast);
        game.rt.sound().stop(game.sounds.tic_tac);
        game.rt.sound().play(game.sounds.bomb_blast);
    });

    // The blast's box, three cells by three around the bomb's cell, is what it reaches.
    Kind& blast = rt.kind(own.blast);
    blast.image = rt.images().id("power_bomba");
    blast.depth = depths.projectile;
    blast.create = [&game](Entity& e) {
        game.rt.set_timer(e, BlastTimer::end, kBlastLife);
        // Adding half a cell moves the effect from the entity's corner to the middle of its cell.
        game.rt.particles().effect(Effect::explosion, e.x + kCell / 2, e.y + kCell / 2, 2, kBlastColour);
    };
    blast.on_collision(board.tile, [&game](Entity&, Entity& tile) { smash_tile(game, tile); });
    blast.on_collision(board.jelly, [&game](Entity&, Entity& jelly) { game.rt.remove(jelly); });
    // Breaking a floor does not remove the blast, unlike a line's projectile.
    for (int floor : {board.break_right, board.break_left})
        blast.on_collision(floor, [&game](Entity&, Entity& f) { break_floor(game, f); });
    blast.on_timer(BlastTimer::end, [&game](Entity& e) {
        // Armed before the blast is removed.
        arm_settle_check(game, kSettle);
        game.rt.remove(e);
    });
}

} // namespace kv
