/*
 * Turns the command line into an Options value and a timed input script into a list of events
 * sorted by frame. Bad input is reported by throwing UsageError with a message that names the
 * option, or the script and the reason. parse_options stores a script's path without opening it;
 * load_script reads the file and hands its text to parse_script. check_output_paths works on
 * options already parsed and tests that the dump and screenshot files can be written.
 */
#include "platform/cli.h"

#include "platform/data_reader.h"
#include "platform/small_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

// The adjacent literals join into one string. Its ranges and defaults are written by hand, so a
// limit changed in parse_options, such as the 1 to 100 of --level, has to be changed here as well.
std::string usage_text() {
    return "usage: kivaro [options]\n"
           "  --headless          run without a window (for tests and automation)\n"
           "  --seed S            a fixed random seed, for reproducible runs\n"
           "  --save-dir DIR      keep the save file in DIR\n"
           "  --data-dir DIR      read the game's data from DIR\n"
           "  --scene NAME        after boot, go to NAME instead of the next scene\n"
           "  --level N           play level N (1 to 100): start at its objectives\n"
           "  --frames N          run N frames, then stop\n"
           "  --script FILE       timed input: FRAME press|move|release X Y, FRAME back\n"
           "  --autoplay          play by itself: the goal card, the board's longest chains,\n"
           "                      the next-level button once the stars rest, the failed sign\n"
           "  --autoplay-replay   with --autoplay, press replay instead of next level\n"
           "  --autoplay-player P autoplay at a person's pace, choosing chains as an 'expert'\n"
           "                      (the longest), 'purposeful' (for jelly and gold), 'casual'\n"
           "                      (any) or 'beginner' (any, let go early)\n"
           "  --monkey            press, drag, release and go back at random (with --seed)\n"
           "  --dump FILE         write the state at the end as JSON\n"
           "  --screenshot FILE   write a PNG of frame --at (default: the last)\n"
           "  --at FRAME          the frame of the screenshot\n"
           "  --scale K           window size as K times 512 x 910\n"
           "  --fullscreen        fill the screen (F11 or Alt+Enter toggles it)\n"
           "  --renderer R        draw with SDL's 'software' renderer or the 'accelerated' one\n"
           "                      (default: accelerated, unless it is a software rasteriser)\n"
           "  --validate-levels   check room1 to room100 and exit (1 when a level is faulty)\n"
           "  --level-file FILE   play FILE as the scene of level --level N (default 1), straight\n"
           "                      in; a window reads it again whenever it changes\n"
           "  --until-end         stop once the level is won or lost (the dump says which)\n"
           "  --export-sounds DIR write every sound and piece of music as DIR/NAME.wav\n"
           "  --scores-url URL    post passed levels to this score server (kivaro-scores)\n"
           "In a window, Escape, Backspace and a phone's back key are the game's back key.\n"
           "KIVARO_FONT names the font file of the text (default: Dosis, from fonts-dosis);\n"
           "KIVARO_DATA_DIR the data folder; KIVARO_SCORES_URL the score server.\n";
}

namespace {

// Refuses text that is no number as well as infinities and NaN. Callers rely on the second part:
// every ordered comparison with NaN is false, so a range test like that of --scale would let it
// through.
double number_arg(const std::string& opt, const std::string& v) {
    const auto d = parse_number(v);
    if (!d || !std::isfinite(*d)) throw UsageError(opt + " takes a number, not '" + v + "'");
    return *d;
}

// Reads the value as a double and then demands a whole one: with a min of 0, 12 is accepted while
// 2.5 and -1 are refused.
long long whole_arg(const std::string& opt, const std::string& v, long long min) {
    double d = number_arg(opt, v);
    // A double holds every whole number up to 9e15 exactly, and that bound also fits a long long,
    // so the cast below neither rounds nor overflows.
    if (d != std::floor(d) || d < double(min) || d > 9e15)
        throw UsageError(opt + " takes a whole number of at least " + std::to_string(min) + ", not '" + v + "'");
    return static_cast<long long>(d);
}

} // namespace

// Goes through the arguments once, from left to right. When an option with a value is repeated,
// the last one wins. Rules that involve several options wait until after the loop, so the order in
// which they were given does not matter.
Options parse_options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as an option. Call it once per option: a second call would consume another
        // argument. The value is taken as it stands, even when it begins with dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError(a + " needs a value");
            return argv[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--seed") o.seed = static_cast<std::uint64_t>(whole_arg(a, value(), 0));
        else if (a == "--save-dir") o.save_dir = value();
        else if (a == "--data-dir") o.data_dir = value();
        else if (a == "--scene") o.scene = value();
        else if (a == "--frames") o.frames = whole_arg(a, value(), 0);
        else if (a == "--script") o.script = value();
        else if (a == "--dump") o.dump = value();
        else if (a == "--level") {
            const std::string v = value();
            const double n = number_arg(a, v);
            // Tested as a double before the cast, so that 7.5 is refused and not cut down to 7; 0
            // and 101 are refused too.
            if (n != std::floor(n) || n < 1 || n > 100) throw UsageError("--level takes a level from 1 to 100, not '" + v + "'");
            o.level = static_cast<int>(n);
        } else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--autoplay-replay") o.autoplay = o.autoplay_replay = true;
        else if (a == "--autoplay-player") {
            o.autoplay_player = value();
            if (o.autoplay_player != "expert" && o.autoplay_player != "purposeful" && o.autoplay_player != "casual" &&
                o.autoplay_player != "beginner")
                throw UsageError("--autoplay-player takes expert, purposeful, casual or beginner, not '" + o.autoplay_player +
                                 "'");
            // Naming a player turns autoplay on by itself, so --autoplay need not be given as
            // well.
            o.autoplay = true;
        } else if (a == "--monkey") o.monkey = true;
        else if (a == "--screenshot") o.screenshot = value();
        else if (a == "--at") o.at = whole_arg(a, value(), 0);
        else if (a == "--scale") {
            o.scale = number_arg(a, value());
            if (o.scale <= 0 || o.scale > 16) throw UsageError("--scale takes a number above 0 and up to 16");
        } else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--renderer") {
            o.renderer = value();
            if (o.renderer != "software" && o.renderer != "accelerated")
                throw UsageError("--renderer takes 'software' or 'accelerated'");
        } else if (a == "--export-sounds") o.export_sounds = value();
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--validate-levels") o.validate_levels = true;
        else if (a == "--level-file") o.level_file = value();
        else if (a == "--until-end") o.until_end = true;
        else if (a == "--scores-url") o.scores_url = value();
        else throw UsageError("unknown option '" + a + "'");
    }
    // Checked once the loop is done, and before the default scene is filled in below.
    if (o.scene.find('/') != std::string::npos) throw UsageError("--scene takes a scene name");
    // A level is entered through its objectives, unless another scene is asked for; a level
    // file is played straight away (its designer wants to see the board at once).
    if (o.level > 0 && o.scene.empty() && o.level_file.empty()) o.scene = "objetivos";
    return o;
}

namespace {

// A pointer event far outside any scene is a fault of the script, not a place to press.
constexpr double kMaxCoordinate = 1e6;

} // namespace

// Each line becomes one event: "30 press 256 455" gives frame 30, type press, x 256 and y 455. The
// first faulty line ends the parse with an exception, so no partial list is returned.
std::vector<ScriptEvent> parse_script(const std::string& name, const std::string& text) {
    std::vector<ScriptEvent> out;
    DataReader in(name, text);
    DataLine w;
    while (in.next(w)) {
        // It always throws, and the code after each check depends on that: values are dereferenced
        // and words indexed without a further test. The line's own error text is rethrown as a
        // UsageError, with an excerpt of the line added.
        auto fail = [&](const std::string& why) { throw UsageError(w.error(why + " (in " + excerpt(w.text) + ")").what()); };
        ScriptEvent ev;
        const auto frame = parse_number(w[0]);
        if (!frame || *frame != std::floor(*frame)) fail("a line starts with the frame, a whole number");
        if (*frame < 1 || *frame > 9e15) fail("the frame " + w[0] + " is out of range (1 and up)");
        ev.frame = static_cast<long long>(*frame);
        // The word count is tested before w[1] is read, and again below for each event before its
        // coordinates are.
        if (w.size() < 2) fail("expected press, move, release or back after the frame");
        const std::string& what = w[1];
        if (what == "back") {
            if (w.size() != 2) fail("back takes nothing more");
            ev.type = ScriptEvent::Type::back;
        } else if (what == "press" || what == "move" || what == "release") {
            if (w.size() != 4) fail(what + " takes X and Y");
            ev.type = what == "press"  ? ScriptEvent::Type::press
                      : what == "move" ? ScriptEvent::Type::move
                                       : ScriptEvent::Type::release;
            // Pointers to the event's two coordinates let one loop parse both; ev is copied into
            // the list only after they are filled.
            double* xy[] = {&ev.x, &ev.y};
            for (std::size_t i = 0; i < 2; ++i) {
                const char* axis = i == 0 ? "X" : "Y";
                const auto v = parse_number(w[2 + i]);
                if (!v) fail(std::string(axis) + " " + excerpt(w[2 + i]) + " is not a decimal number");
                if (std::fabs(*v) > kMaxCoordinate)
                    fail(std::string(axis) + " " + w[2 + i] + " is out of range (-1000000 to 1000000)");
                *xy[i] = *v;
            }
        } else {
            fail("unknown event " + excerpt(what));
        }
        out.push_back(ev);
    }
    // Script lines may stand in any order of frames. The sort must be stable, because events of
    // the same frame keep their order in the file: a press and a release both at frame 10 must not
    // change places.
    std::stable_sort(out.begin(), out.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return out;
}

std::vector<ScriptEvent> load_script(const std::string& path) {
    std::string text;
    // The reader returns the reason for a failure, and an empty string means success. The size
    // limit is the one DataReader sets for its text.
    const std::string why = read_small_file(path, DataReader::kMaxBytes, text);
    if (!why.empty()) throw UsageError("cannot read the script '" + path + "' (" + why + ")");
    return parse_script(path, text);
}

namespace {

void check_output_path(const std::string& option, const std::string& path) {
    // Opened for writing as the run will open it, without changing it: a file made here
    // goes again at once.
    struct stat st {};
    // Must be found out before the open below, since O_CREAT would make the file and hide whether
    // it was there before.
    const bool existed = ::stat(path.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) throw UsageError(option + " '" + path + "' is a folder");
    // Without O_TRUNC an existing file keeps its contents. O_NONBLOCK keeps the open from waiting
    // when the path is a named pipe that nobody reads; it fails instead.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) throw UsageError(option + " '" + path + "' cannot be written (" + std::strerror(errno) + ")");
    ::close(fd);
    // Only a file that this test created is removed; one that was there before stays.
    if (!existed) ::unlink(path.c_str());
}

} // namespace

// An empty path means there is no such output to test. The dump is tested first, so its error is
// the one reported when both paths are bad.
void check_output_paths(const Options& opts) {
    if (!opts.dump.empty()) check_output_path("--dump", opts.dump);
    if (!opts.screenshot.empty()) check_output_path("--screenshot", opts.screenshot);
}

} // namespace kv
