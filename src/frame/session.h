#pragma once
#include "frame/game.h"
#include "platform/cli.h"
#include "platform/runtime.h"
#include "platform/services.h"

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
std::unique_ptr<Autopilot> make_autoplay(Game& game);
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
    bool finished() const; // the game asked to end, or --frames were run

    nlohmann::json dump() const;
    void write_dump(const std::string& path) const;

    Options opts;
    Runtime rt;
    NullAdvertising null_ads;
    NullGameServices null_games;
    NullShare null_share;
    NullPower null_power;
    std::unique_ptr<Game> game;

private:
    std::vector<ScriptEvent> script_;
    std::size_t next_event_ = 0;
    std::vector<std::unique_ptr<Autopilot>> pilots_;
};

// The data folder: --data-dir, $KIVARO_DATA_DIR, beside the program, or the source tree.
std::string find_data_dir(const Options& opts);

// The save folder of a run without a window: --save-dir, made when missing, or else a
// folder of its own that goes away with the run, so that automation never touches a
// player's progress. Throws UsageError for a --save-dir that cannot be a folder and
// SystemError when no temporary folder can be made.
class HeadlessSaveFolder {
public:
    explicit HeadlessSaveFolder(const std::string& save_dir);
    ~HeadlessSaveFolder();
    HeadlessSaveFolder(const HeadlessSaveFolder&) = delete;
    HeadlessSaveFolder& operator=(const HeadlessSaveFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool temporary_ = false;
};

// A run without a window: exit code 0, or 1 on a data fault.
int run_headless(const Options& opts);

} // namespace kv
