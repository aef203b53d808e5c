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
    Game(Runtime& rt, std::string data_dir, std::string save_dir);

    Runtime& rt;
    Shared g;
    Settings settings;
    std::string data_dir;
    std::string save_dir;

    // Where boot goes instead of the next scene (the automation's --scene); used once.
    std::string boot_target;
    // The level that boot sets `nivel` to instead of the saved one (--level); 0: none. Used once.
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

} // namespace kv
