// The game's own frames, without a window and without drawing: every level played by
// itself from its start, through its busiest stretch (feeders refilling after every
// chain, line power-ups, bombs and lightning, and the win), on one core.
//
//   headless_bench [--benchmark_filter=room1] [other Google Benchmark options]
//
// The "frames/s" column is the number to read: frames of the game per second of CPU.
#include "app/run.h"
#include "game/session.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A level, played by the autoplay from a fixed seed, run for `frames` frames, again and
// again; the loading of the game's data and the boot scene are left out of the time.
void play_level(benchmark::State& state, const std::string& scene, long frames) {
    const std::string save = (fs::temp_directory_path() / ("kivaro-bench-" + std::to_string(getpid()))).string();
    fs::create_directories(save);
    kv::Options o;
    o.seed = 1;
    o.scene = scene;
    o.autoplay = true;
    const std::string data = kv::app::find_data_dir(o);
    long played = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<kv::Session>(o, data, save);
        s->rt.set_drawing(false);
        s->start();
        while (s->rt.scene() != scene) s->step();
        state.ResumeTiming();
        for (long i = 0; i < frames; ++i) s->step();
        benchmark::DoNotOptimize(s->rt.score);
        played += frames;
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
    fs::remove_all(save);
}

} // namespace

// 1500 frames hold each level's first chains, its power-ups and, for the first, its win;
// level 4 (gold and baskets) stays busy for longer. Each is played for half a second before
// it is timed, so that the first does not pay for a core waking up.
BENCHMARK_CAPTURE(play_level, room1, std::string("room1"), 1500)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK_CAPTURE(play_level, room2, std::string("room2"), 1500)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK_CAPTURE(play_level, room3, std::string("room3"), 1500)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK_CAPTURE(play_level, room4, std::string("room4"), 6600)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);
BENCHMARK_CAPTURE(play_level, room5, std::string("room5"), 1500)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

BENCHMARK_MAIN();
