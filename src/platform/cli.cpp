#include "platform/cli.h"

#include "platform/data_reader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace kv {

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
           "  --dump FILE         write the state at the end as JSON\n"
           "  --screenshot FILE   write a PNG of frame --at (default: the last)\n"
           "  --at FRAME          the frame of the screenshot\n"
           "  --scale K           window size as K times 512 x 910\n"
           "  --fullscreen        fill the screen (F11 or Alt+Enter toggles it)\n"
           "  --export-sounds DIR write every sound and piece of music as DIR/NAME.wav\n"
           "In a window, Escape, Backspace and a phone's back key are the game's back key.\n"
           "KIVARO_FONT names the font file of the text (default: Dosis, from fonts-dosis);\n"
           "KIVARO_DATA_DIR the data folder.\n";
}

namespace {

double number_arg(const std::string& opt, const std::string& v) {
    const auto d = parse_number(v);
    if (!d || !std::isfinite(*d)) throw UsageError(opt + " takes a number, not '" + v + "'");
    return *d;
}

long long whole_arg(const std::string& opt, const std::string& v, long long min) {
    double d = number_arg(opt, v);
    if (d != std::floor(d) || d < double(min) || d > 9e15)
        throw UsageError(opt + " takes a whole number of at least " + std::to_string(min) +
                         ", not '" + v + "'");
    return static_cast<long long>(d);
}

} // namespace

Options parse_options(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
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
            if (n != std::floor(n) || n < 1 || n > 100)
                throw UsageError("--level takes a level from 1 to 100, not '" + v + "'");
            o.level = static_cast<int>(n);
        } else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--autoplay-replay") o.autoplay = o.autoplay_replay = true;
        else if (a == "--screenshot") o.screenshot = value();
        else if (a == "--at") o.at = whole_arg(a, value(), 0);
        else if (a == "--scale") {
            o.scale = number_arg(a, value());
            if (o.scale <= 0 || o.scale > 16) throw UsageError("--scale takes a number above 0 and up to 16");
        } else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--export-sounds") o.export_sounds = value();
        else if (a == "--help" || a == "-h") o.help = true;
        else throw UsageError("unknown option '" + a + "'");
    }
    if (o.scene.find('/') != std::string::npos) throw UsageError("--scene takes a scene name");
    // A level is entered through its objectives, unless another scene is asked for.
    if (o.level > 0 && o.scene.empty()) o.scene = "objetivos";
    return o;
}

std::vector<ScriptEvent> parse_script(const std::string& name, const std::string& text) {
    std::vector<ScriptEvent> out;
    DataReader in(name, text);
    DataLine w;
    while (in.next(w)) {
        auto fail = [&](const std::string& why) {
            throw UsageError(w.error(why + " (in '" + w.text + "')").what());
        };
        ScriptEvent ev;
        try {
            ev.frame = whole_arg("the frame", w[0], 1);
        } catch (const UsageError&) {
            fail("a line starts with the frame, a whole number of at least 1");
        }
        if (w.size() < 2) fail("expected press, move, release or back after the frame");
        const std::string& what = w[1];
        if (what == "back") {
            if (w.size() != 2) fail("back takes nothing more");
            ev.type = ScriptEvent::Type::back;
        } else if (what == "press" || what == "move" || what == "release") {
            if (w.size() != 4) fail(what + " takes X and Y");
            ev.type = what == "press" ? ScriptEvent::Type::press
                      : what == "move" ? ScriptEvent::Type::move : ScriptEvent::Type::release;
            try {
                ev.x = number_arg("X", w[2]);
                ev.y = number_arg("Y", w[3]);
            } catch (const UsageError&) {
                fail("X and Y are numbers");
            }
        } else {
            fail("unknown event '" + what + "'");
        }
        out.push_back(ev);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return out;
}

std::vector<ScriptEvent> load_script(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError("cannot read the script '" + path + "'");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_script(path, ss.str());
}

} // namespace kv
