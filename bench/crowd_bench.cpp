// A crowded scene: the title menu with 1,000 to 16,000 extra clouds, placed on one spot as
// a scene file that lists the same cloud over and over would place them. They all drift at
// every frame, through the same few cells of the box index, which re-lists each of them
// every frame. The time of a frame must grow with the entities, never with their square.
//
//   crowd_bench [--benchmark_filter=crowd/16000] [other Google Benchmark options]
//
// "ms/frame" is the number to read; the complexity line at the end is the fit over the sizes.
#include "app/run.h"
#include "game/session.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

void crowd(benchmark::State& state) {
    const long clouds = state.range(0);
    const std::string save = (fs::temp_directory_path() / ("kivaro-crowd-" + std::to_string(getpid()))).string();
    fs::create_directories(save);
    kv::Options o;
    o.seed = 1;
    o.scene = "menu";
    const std::string data = kv::app::find_data_dir(o);
    kv::Session s(o, data, save);
    s.rt.set_drawing(false);
    s.start();
    while (s.rt.scene() != "menu") s.step();
    // Each round starts from the clouds on their spot: left to drift, they spread out and
    // come back in at random heights.
    constexpr long kFrames = 60;
    std::vector<kv::Entity*> extra;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (kv::Entity* e : extra) s.rt.remove(*e);
        extra.clear();
        for (long i = 0; i < clouds; ++i) extra.push_back(&s.rt.create(i % 2 ? "nube1" : "nube2", 40, 300));
        s.step(); // the removed ones let go of
        state.ResumeTiming();
        for (long i = 0; i < kFrames; ++i) s.step();
        frames += kFrames;
    }
    state.counters["ms/frame"] =
        benchmark::Counter(static_cast<double>(frames) / 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["entities"] = static_cast<double>(s.rt.live().size());
    state.SetComplexityN(clouds);
    fs::remove_all(save);
}

} // namespace

BENCHMARK(crowd)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
