#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv {

// A fault in the command line or a script, with the message to show.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system let the run down (no temporary folder, say): said in one line, exit code 1.
class SystemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    bool headless = false;
    std::optional<std::uint64_t> seed;
    std::string save_dir;  // empty: the default place
    std::string data_dir;  // empty: found next to the program or in the source tree
    std::string scene;     // go here instead of the scene after boot
    long long frames = -1; // frames to run; -1: until the game ends (a window) or 600 (headless)
    std::string script;
    std::string dump;
    int level = 0; // --level: play this level (1..100) from its objectives; 0: none
    bool autoplay = false;
    bool autoplay_replay = false; // the autoplay presses replay on a passed level, not next level
    std::string autoplay_player;  // a player at a person's pace: expert, purposeful, casual, beginner
    bool monkey = false;          // random presses, drags, releases and back keys
    // The autoplay picks among equal chains with a generator of its own, so that the run
    // it plays replays from its input alone (a run recorded for the score server).
    bool autoplay_own_picks = false;
    std::string screenshot;
    long long at = -1; // frame of the screenshot; -1: the last frame
    double scale = 0;  // window scale; 0: fit the desktop
    bool fullscreen = false;
    // "software" or "accelerated"; empty: accelerated unless that is a software
    // rasteriser in disguise (Mesa's llvmpipe or softpipe)
    std::string renderer;
    bool help = false;
    bool validate_levels = false; // check every level scene and exit
    std::string level_file;       // play this file as the level's scene
    bool until_end = false;       // stop once the level being played is won or lost
    std::string export_sounds;    // write every sound here as NAME.wav, then stop
    std::string scores_url;       // the score server (else KIVARO_SCORES_URL, else the settings')
};

Options parse_options(int argc, char** argv); // throws UsageError
std::string usage_text();
// Throws UsageError when a file that the options name for the end of the run (--dump,
// --screenshot) could not be written: found once the save folder is made and before the
// run starts, so that nothing is lost.
void check_output_paths(const Options& opts);

// One timed input of a script: "FRAME press X Y", "FRAME move X Y", "FRAME release X Y",
// "FRAME back". FRAME is the frame in which the input arrives, counted from 1 as the
// dump's "frame" counts: frame 1 is the boot scene's, frame 2 the first of the next scene.
struct ScriptEvent {
    long long frame = 0;
    enum class Type { press, move, release, back } type = Type::press;
    double x = 0, y = 0;
};

// Reads a script; throws UsageError naming the file and line of a malformed line.
std::vector<ScriptEvent> load_script(const std::string& path);

// Gives a script's event to what takes the pointer and the back key: the runtime, or a
// window's input, which lets the cards in front of the game take it first.
template <class Input> void play_event(const ScriptEvent& ev, Input& to) {
    switch (ev.type) {
    case ScriptEvent::Type::press:
        to.press(ev.x, ev.y);
        break;
    case ScriptEvent::Type::move:
        to.move(ev.x, ev.y);
        break;
    case ScriptEvent::Type::release:
        to.release(ev.x, ev.y);
        break;
    case ScriptEvent::Type::back:
        to.back();
        break;
    }
}
std::vector<ScriptEvent> parse_script(const std::string& name, const std::string& text);

} // namespace kv
