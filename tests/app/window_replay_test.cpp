// A level played in a window (SDL's dummy video driver) and played again headless, as the
// score server replays the runs the game records in a window: the same run, score, scene and
// shared variables. Only `loaded` may differ (the window's advertisement service loads a tip
// card during the level), and nothing the server checks depends on it.
#include "app/app.h"
#include "frame/run_record.h"
#include "game/replay.h"
#include "game/session.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <unistd.h>

namespace kv::app {
namespace {

namespace fs = std::filesystem;

struct Played {
    RunRecord run;
    nlohmann::json state; // the dump in the step that saved the result
};

// Everything but `loaded`.
nlohmann::json without_loaded(nlohmann::json state) {
    state["globals"].erase("loaded");
    return state;
}

TEST(WindowReplay, ALevelPlayedInAWindowIsPlayedTheSameHeadless) {
    const fs::path dir = fs::temp_directory_path() / ("kivaro-window-replay-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string player = "00112233445566778899aabbccddeeff";
    Options o;
    o.seed = 1;
    o.level = 1;
    o.autoplay = true;
    o.autoplay_own_picks = true; // as when runs are recorded for the server
    o.frames = 6000;
    o.save_dir = (dir / "window").string();

    std::optional<Played> window;
    std::string data_dir;
    {
        App app(o);
        Session& s = app.session();
        data_dir = s.game->data_dir;
        RunRecorder recorder(
            *s.game, player, [] { return std::uint64_t{1}; },
            [&](RunRecord run) {
                window = Played{std::move(run), s.dump()};
            });
        while (!window && app.iterate()) SDL_Delay(static_cast<Uint32>(app.idle_seconds() * 1000));
    }
    ASSERT_TRUE(window) << "the autoplay did not pass level 1 in the window";
    EXPECT_EQ(window->state["scene"], "room1");

    Options h = o;
    h.headless = true;
    h.save_dir = (dir / "headless").string();
    fs::create_directories(h.save_dir);
    std::optional<Played> headless;
    {
        Session s(h, data_dir, h.save_dir);
        s.rt.set_drawing(false);
        RunRecorder recorder(
            *s.game, player, [] { return std::uint64_t{1}; },
            [&](RunRecord run) {
                headless = Played{std::move(run), s.dump()};
            });
        s.start();
        for (int i = 0; i < o.frames && !headless; ++i) s.step();
    }
    ASSERT_TRUE(headless);
    EXPECT_EQ(window->run, headless->run) << "the input or the claims differ";
    EXPECT_EQ(without_loaded(window->state), without_loaded(headless->state));

    // The server's own check of the window's run.
    const ReplayOutcome replay = replay_run(data_dir, window->run);
    ASSERT_TRUE(replay.passed);
    EXPECT_EQ(replay.score, window->run.score);
    EXPECT_EQ(replay.stars, window->run.stars);
    EXPECT_EQ(replay.clock, window->run.clock);
    EXPECT_EQ(replay.frames, window->run.frames);
    fs::remove_all(dir);
}

} // namespace
} // namespace kv::app
