#pragma once
#include "frame/settings.h"
#include "frame/shared.h"
#include "platform/ini.h"
#include "platform/runtime.h"

#include <array>
#include <string>

namespace kv {

// The game on top of the runtime: its shared variables, settings and kinds.
struct Game {
    // Without `with_scenes` the scene files are left unread (the level validator reads them
    // itself, one by one, so that a faulty file is reported and not fatal).
    Game(Runtime& rt, std::string data_dir, std::string save_dir, bool with_scenes = true);

    Runtime& rt;
    Shared g;
    Settings settings;
    std::string data_dir;
    std::string save_dir;

    // Where boot goes instead of the next scene (the automation's --scene); used once.
    std::string boot_target;
    // The level that boot makes current instead of the saved one (0: the saved one); used once.
    int boot_level = 0;

    // The four particle effects of boot, entries 1..4.
    std::array<int, 5> effect_type{-1, -1, -1, -1, -1};
    std::array<int, 5> effect_emitter{-1, -1, -1, -1, -1};

    // A burst of effect k (1..4) with n particles at (x, y).
    void burst(int k, int n, double x, double y);

    // The save file, named by `kuki`, inside the save folder.
    std::string save_path() const;
    IniFile open_save() const;
};

// The kinds of each subsystem, registered by name.
void register_frame(Game& game);
void register_board(Game& game);
void register_powerups(Game& game);
void register_level(Game& game);
void register_screens(Game& game);

// The digest stored in the save file for a total of points.
std::string save_digest(long long total_points, long long integrity_offset);

} // namespace kv
