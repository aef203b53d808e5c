#include "game/subsystems.h"

#include "board/board.h"
#include "frame/curtains.h"
#include "frame/goals.h"
#include "level/level.h"
#include "level/objetivos.h"
#include "powerups/powerups.h"
#include "screens/screens.h"

#include <array>

namespace kv {

namespace {

void register_wiring(Game& game) {
    keep_goal_kinds(game); // the goals look at the board's jelly and gold
    register_back_key_scenes(game);
    // The curtains that close on the objectives' goal card open on the level.
    set_level_entry(game, ir_a_room);
}

const std::array<Subsystem, 5> kSubsystems{{
    {define_board_kinds, register_board, nullptr},
    {define_powerup_kinds, register_powerups, nullptr},
    {define_level_kinds, register_level, [](const Game& game) { check_level_scenes(game.rt); }},
    {define_screen_kinds, register_screens, nullptr},
    {nullptr, register_wiring, nullptr},
}};

} // namespace

std::span<const Subsystem> game_subsystems() { return kSubsystems; }

} // namespace kv
