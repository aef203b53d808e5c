// A crowded scene: the title menu with 1,000 to 16,000 extra clouds drifting over it, all
// moving at every frame, so that the box index re-lists each of them in its cells every
// frame. The time of a frame must grow with the entities, never with their square.
//
//   crowd_bench [--benchmark_filter=crowd/16000] [other Google Benchmark options]
//
// "ms/frame" is the number to read; the complexity line at the end is the fit over the sizes.
#include "app/run.h"
#include "frame/session.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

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
    // Spread over the screen and the margin the clouds come back in from, many to a cell.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> x(-175, kv::Runtime::kViewWidth + 260.0), y(85, 740);
    for (long i = 0; i < clouds; ++i) s.rt.create(i % 2 ? "nube1" : "nube2", x(gen), y(gen));
    for (int i = 0; i < 30; ++i) s.step(); // the index grown to its size
    long frames = 0;
    for (auto _ : state) {
        s.step();
        ++frames;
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
