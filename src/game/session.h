#pragma once
#include "frame/autopilot.h"
#include "frame/game.h"
#include "platform/cli.h"
#include "platform/runtime.h"
#include "platform/services.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace kv {

// One run of the game: the runtime, the game on it, the stand-in services, and the
// automation (script, autoplay, dump). The window and the headless loop both drive it
// one frame at a time through step().
class Session {
public:
    // Throws DataError when the data is faulty, UsageError when the script is.
    Session(const Options& opts, std::string data_dir, std::string save_dir);

    void start();          // enters the boot scene
    void step();           // one frame: the script's input and the autoplay, then the runtime's frame
    bool finished() const; // the game asked to end, --frames were run, or --until-end's level ended

    // The level played by --level or --level-file: its number and scene (0 and "" without).
    int level() const { return level_; }
    const std::string& level_scene() const { return level_scene_; }
    // Reads the --level-file again into the level's scene and starts the level anew; a
    // faulty file is reported (DataError) and the level plays on as it was.
    void reload_level_file();
    // For a window: when the --level file has changed on disk since it was read, reads it
    // again (reload_level_file); a faulty file is reported on stderr and the level plays on.
    void poll_level_file();

    // How the level being played ended: "won", "lost", or "" while it goes on.
    const std::string& level_end() const { return level_end_; }

    nlohmann::json dump() const;
    void write_dump(const std::string& path) const;

    Options opts;
    Runtime rt;
    NullAdvertising null_ads;
    NullGameServices null_games;
    NullShare null_share;
    NullPower null_power;
    Random autoplay_picks;
    std::unique_ptr<Game> game;

private:
    void watch_level();
    bool stars_rated() const;

    void check_level_file() const;

    std::filesystem::file_time_type level_file_time_{};
    int level_ = 0;
    std::string level_scene_;
    bool level_in_play_ = false;
    long long level_start_ = 0, level_frames_ = 0;
    std::string level_end_;
    std::vector<ScriptEvent> script_;
    std::size_t next_event_ = 0;
    std::vector<std::unique_ptr<Autopilot>> autopilots_;
};

} // namespace kv
