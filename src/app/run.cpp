#include "app/run.h"

#ifndef __EMSCRIPTEN__
#include "app/scores_client.h"
#endif
#include "game/session.h"
#include "platform/ini.h"
#include "platform/sdl/libraries.h"
#include "platform/sdl/offscreen.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

namespace kv::app {

namespace fs = std::filesystem;

std::string find_data_dir(const Options& opts) {
    if (!opts.data_dir.empty()) return opts.data_dir;
    // A variable that is set but empty counts as not set, and the search goes on.
    if (const char* env = std::getenv("KIVARO_DATA_DIR"); env && *env) return env;
    // Beside the program in a build folder (which links to the source's data), or in
    // share/kivaro of the prefix it was installed in.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path dir = exe.parent_path();
        // A program at /opt/k/bin/kivaro tries /opt/k/bin/data, then /opt/k/share/kivaro. A folder
        // counts only if it holds settings.ini.
        for (const fs::path& cand : {dir / "data", dir.parent_path() / "share" / "kivaro"})
            if (fs::exists(cand / "settings.ini", ec)) return cand.string();
    }
    throw std::runtime_error("cannot find the game's data beside the program or in its share/kivaro; "
                             "name the folder with --data-dir DIR or KIVARO_DATA_DIR");
}

namespace {

// Where a run without a window keeps its save: --save-dir, or a folder of its own that
// goes away with the run, so that automation never touches a player's progress.
class RunSaveFolder {
public:
    explicit RunSaveFolder(const Options& opts) : path_(opts.save_dir) {
        std::error_code ec;
        if (path_.empty()) {
            const fs::path base = fs::temp_directory_path(ec);
            if (ec) throw SystemError("no folder for temporary files (" + ec.message() + "; see TMPDIR)");
            std::string tmpl = (base / "kivaro-XXXXXX").string();
            if (!mkdtemp(tmpl.data()))
                throw SystemError("cannot make a folder for the save file in '" + base.string() + "' (" + std::strerror(errno) +
                                  ")");
            path_ = tmpl;
            temporary_ = true;
        } else {
            fs::create_directories(path_, ec);
            const bool folder = fs::is_directory(path_, ec);
            if (ec) throw UsageError("--save-dir '" + path_ + "': " + ec.message());
            if (!folder) throw UsageError("--save-dir '" + path_ + "' is not a folder");
        }
    }
    ~RunSaveFolder() { end(); }
    // The run's saves are on the disk before the run ends (and a folder of its own goes).
    void end() {
        flush_queued_writes();
        std::error_code ec;
        if (temporary_) fs::remove_all(path_, ec);
        temporary_ = false;
    }
    RunSaveFolder(const RunSaveFolder&) = delete;
    RunSaveFolder& operator=(const RunSaveFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool temporary_ = false;
};

// SIGTERM and SIGINT end a run without a window at the next frame, once its saves are on
// the disk; it then ends by the same signal, as it did before. (A window hears them from SDL
// as a close.)
volatile std::sig_atomic_t stop_signal = 0;
void note_stop_signal(int sig) { stop_signal = sig; }

class StopSignals {
public:
    StopSignals() {
        Action on{};
        on.sa_handler = note_stop_signal;
        sigemptyset(&on.sa_mask);
        ::sigaction(SIGTERM, &on, &term_);
        ::sigaction(SIGINT, &on, &int_);
    }
    ~StopSignals() {
        ::sigaction(SIGTERM, &term_, nullptr);
        ::sigaction(SIGINT, &int_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    bool caught() const { return stop_signal != 0; }
    // Ends the process by the signal caught, if one was.
    static void end_as_signalled() {
        if (const int sig = stop_signal) {
            std::signal(sig, SIG_DFL);
            std::raise(sig);
        }
    }

private:
    using Action = struct sigaction;
    Action term_{}, int_{};
};

// A run without a window; false when a stop signal ended it before its end.
bool play_headless(Options& o, const StopSignals& stop) {
    RunSaveFolder save(o);
    check_output_paths(o);
    const std::string data_dir = find_data_dir(o);
#ifndef __EMSCRIPTEN__
    // A run with a save folder of its own posts its passed levels to a configured score
    // server, as a window does; it waits a few seconds at the end for them to be sent (what
    // is not sent stays queued beside the save).
    const bool posts = !o.save_dir.empty() && !scores_url(o, Settings::load(data_dir + "/settings.ini")).empty();
    o.autoplay_own_picks = o.autoplay_own_picks || posts;
#endif
    Session s(o, data_dir, save.path());
    s.rt.set_drawing(false); // no frame of this run is ever shown
#ifndef __EMSCRIPTEN__
    std::unique_ptr<ScoresLink> scores = posts ? ScoresLink::connect(s, save.path(), nullptr) : nullptr;
#endif
    s.start();
    while (!s.finished() && !stop.caught()) s.step();
    if (stop.caught()) return false;
#ifndef __EMSCRIPTEN__
    if (scores && !scores->client().flush(std::chrono::seconds(5)))
        std::cerr << "kivaro: " << scores->client().queued() << " runs wait for the score server in "
                  << scores->client().queue_path() << "\n";
#endif
    if (!o.dump.empty()) s.write_dump(o.dump);
    return true;
}

} // namespace

int run_headless(const Options& opts) {
    Options o = opts;
    if (o.frames < 0) o.frames = 600;
    StopSignals stop;
    if (!play_headless(o, stop)) StopSignals::end_as_signalled();
    return 0;
}

int run_screenshot(const Options& opts) {
    Options o = opts;
    if (o.frames < 0) o.frames = o.at >= 0 ? o.at : 600;
    if (o.at > o.frames)
        throw UsageError("--at " + std::to_string(o.at) + " lies after the last frame (--frames " + std::to_string(o.frames) +
                         ")");
    StopSignals stop;
    RunSaveFolder save(o);
    check_output_paths(o);
    const std::string data_dir = find_data_dir(o);
    Session session(o, data_dir, save.path());
    {
        sdl::Libraries libs(0);
        sdl::Offscreen screen(session.rt.images(), data_dir + "/images");
        auto shoot = [&]() {
            screen.render(session.rt);
            // A screenshot that cannot be written is a --screenshot that cannot be used, as
            // for --dump: found late (a full disk), it ends the run the same way.
            std::string err = screen.save(o.screenshot);
            if (!err.empty()) throw UsageError(err);
        };
        session.start();
        bool shot = false;
        if (o.at == 0) shoot(), shot = true;
        while (!session.finished()) {
            if (stop.caught()) {
                save.end();
                StopSignals::end_as_signalled();
            }
            session.step();
            if (!shot && session.rt.frame() == o.at) shoot(), shot = true;
        }
        if (!shot) {
            if (o.at >= 0)
                std::cerr << "kivaro: the game ended at frame " << session.rt.frame() << ", before --at " << o.at
                          << "; the screenshot shows the last frame\n";
            shoot();
        }
    }
    if (!o.dump.empty()) session.write_dump(o.dump);
    return 0;
}

} // namespace kv::app
