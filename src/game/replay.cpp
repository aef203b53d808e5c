/*
 * Plays a recorded run again in a headless session and reports what it achieved. The recorded
 * input is fed in frame by frame, and two hooks set before the start watch the session: one marks
 * the level's first frame and restores seed and pointer, the other copies the result when the
 * level is saved. A run that never gets that far returns the outcome unpassed.
 */
#include "game/replay.h"

#include "game/session.h"
#include "platform/data_error.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace kv {

namespace {

// A save folder of the replay's own, removed after it.
struct TempFolder {
    TempFolder() {
        std::string templ = (std::filesystem::temp_directory_path() / "kivaro-replay-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a string it can change.
        if (!mkdtemp(templ.data())) throw DataError("", 0, "no temporary folder for a replay");
        path = templ;
    }
    ~TempFolder() {
        std::error_code ec;
        // With an error code, a failed removal is ignored instead of throwing out of a destructor.
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

} // namespace

ReplayOutcome replay_run(const std::string& data_dir, const RunRecord& run) {
    // Declared before the session, so it is destroyed after it and the folder outlasts its user.
    TempFolder save;
    Options o;
    o.headless = true;
    o.level = run.level;
    Session s(o, data_dir, save.path);
    s.rt.set_drawing(false);
    const std::string scene = "room" + std::to_string(run.level);
    std::int64_t first = -1;
    s.rt.on_scene_begin = [&](const std::string& name) {
        // Only the first entry counts: entering the level again must not seed or renumber the run.
        if (name != scene || first >= 0) return;
        first = s.rt.frame() + 1;
        s.rt.random().seed(run.seed);
        s.rt.random().seed_next(run.seed);
        s.rt.place_pointer(run.pointer_x, run.pointer_y, run.pointer_held);
    };
    ReplayOutcome out;
    s.game->on_result_saved = [&](int level) {
        if (out.passed || level != run.level || first < 0) return;
        out.passed = true;
        out.score = s.rt.score;
        out.stars = static_cast<int>(s.game->g.estrellas);
        out.clock = s.game->g.segundos_barra;
        out.frames = s.rt.frame() - first + 1;
    };
    s.start();
    const long long cap = std::min(run.frames, kMaxRunFrames);
    std::size_t next = 0;
    // Boot takes a frame or two before the level scene begins; a few more never hurt.
    for (long long guard = 0; !out.passed && guard < cap + 16; ++guard) {
        if (first >= 0) {
            // The run's number for the coming step, counted from 1: with first at 3 and two frames
            // done, 2 + 1 - 3 + 1 = 1.
            const long long frame = s.rt.frame() + 1 - first + 1;
            if (frame > cap) break;
            // Events go in before their frame's step and must be sorted by frame, since a later
            // one at the front holds back those behind it.
            for (; next < run.events.size() && run.events[next].frame <= frame; ++next) {
                const RunEvent& e = run.events[next];
                switch (e.type) {
                case RunEvent::press:
                    s.rt.press(e.x, e.y);
                    break;
                case RunEvent::move:
                    s.rt.move(e.x, e.y);
                    break;
                case RunEvent::release:
                    s.rt.release(e.x, e.y);
                    break;
                default:
                    s.rt.back();
                    break;
                }
            }
        }
        s.step();
        if (s.rt.quit_requested()) break;
    }
    return out;
}

} // namespace kv
