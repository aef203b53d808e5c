#pragma once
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

// Something that plays by itself through the pointer, once before every frame.
class Autopilot {
public:
    virtual ~Autopilot() = default;
    virtual void before_frame() = 0;
};
// The board's autoplay (board/autoplay.cpp).
// Between levels it presses on through the screens; with `through_maps` false (a run of one
// level, --level) it leaves a map as it finds it. `player` names a player at a person's pace
// ("expert", "purposeful", "casual", "beginner"; "" for the machine's longest chains), whose
// choices follow `seed`; another name is a NameError. The machine picks among equal chains
// with `picks` when given (a run recorded for a replay, which must leave the game's numbers
// alone), else with the game's generator.
std::unique_ptr<Autopilot> make_autoplay(Game& game, bool through_maps = true, const std::string& player = "",
                                         std::uint64_t seed = 1, Random* picks = nullptr);
// The level flow's autoplay (level/autoplay_flow.cpp): presses the goal card of the objectives
// scene, a result button once the stars rest (next level, or replay when `replay`), and the
// level-failed sign once it rests.
std::unique_ptr<Autopilot> make_flow_autoplay(Game& game, bool replay);
// Random pointer input and back keys (frame/monkey.cpp), the same for the same seed.
std::unique_ptr<Autopilot> make_monkey(Runtime& rt, std::uint64_t seed);

// One run of the game: the runtime, the game on it, the stand-in services, and the
// automation (script, autoplay, dump). The window and the headless loop both drive it
// one frame at a time through step().
class Session {
public:
    // Throws DataError when the data is faulty, UsageError when the script is.
    Session(const Options& opts, std::string data_dir, std::string save_dir);

    void start();  // enters the boot scene
    void step();   // one frame: the script's input and the autoplay, then the runtime's frame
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
