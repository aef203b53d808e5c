// What drawing a frame costs on the CPU: the game's step, then the frame drawn into a
// 512 x 910 window-like surface that keeps its pixels (only what changed is redrawn), by
// SDL's software renderer or painted straight into the pixels as the window does.
//
//   draw_bench [--benchmark_filter=menu] [other Google Benchmark options]
//
// "frames/s" is frames of the game stepped and drawn per second of CPU.
#include "app/run.h"
#include "game/session.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/libraries.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kv::sdl::Keep;

// A window's frame comes every 16 ms, after the display server and everything else have
// had the caches: `cold` sweeps them between frames (outside the timing).
void sweep_caches() {
    static std::vector<unsigned char> junk(64u << 20, 1);
    unsigned sum = 0;
    for (std::size_t i = 0; i < junk.size(); i += 64) sum += junk[i]++;
    benchmark::DoNotOptimize(sum);
}

void draw_scene(benchmark::State& state, const std::string& scene, bool autoplay, Keep keep, bool cold = false) {
    const std::string save = (fs::temp_directory_path() / ("kivaro-draw-bench-" + std::to_string(getpid()))).string();
    fs::create_directories(save);
    kv::Options o;
    o.seed = 1;
    o.scene = scene;
    o.autoplay = autoplay;
    const std::string data = kv::app::find_data_dir(o);
    kv::sdl::Libraries libs(0);
    {
        kv::Session s(o, data, save);
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, kv::Runtime::kViewWidth, kv::Runtime::kViewHeight, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        auto canvas =
            std::make_unique<kv::sdl::Canvas>(renderer, s.rt.images(), data + "/images", 1.0, kv::sdl::Typefaces::find(), keep);
        const kv::sdl::Viewport vp = kv::sdl::fit_viewport(kv::Runtime::kViewWidth, kv::Runtime::kViewHeight,
                                                           kv::Runtime::kViewWidth, kv::Runtime::kViewHeight);
        SDL_Surface* into = keep == Keep::pixels ? surface : nullptr;
        s.start();
        // Past the boot, the curtains and the first seconds of the scene.
        while (s.rt.scene() != scene) s.step();
        for (int i = 0; i < 300; ++i) s.step(), canvas->frame_changes(s.rt, vp, nullptr, true, into);
        long frames = 0;
        for (auto _ : state) {
            if (cold) {
                state.PauseTiming();
                sweep_caches();
                state.ResumeTiming();
            }
            s.step();
            canvas->frame_changes(s.rt, vp, nullptr, true, into);
            SDL_RenderFlush(renderer);
            ++frames;
        }
        state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    fs::remove_all(save);
}

} // namespace

BENCHMARK_CAPTURE(draw_scene, menu_pixels, std::string("menu"), false, Keep::pixels)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(draw_scene, menu_pixels_cold, std::string("menu"), false, Keep::pixels, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(draw_scene, menu_sdl, std::string("menu"), false, Keep::textures)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(draw_scene, room1_pixels, std::string("room1"), true, Keep::pixels)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(draw_scene, room1_sdl, std::string("room1"), true, Keep::textures)->Unit(benchmark::kMicrosecond);
// The same frames each run, for counting instructions (bench/instructions --drawing): the
// difference of the two is what 600 frames cost without the start.
BENCHMARK_CAPTURE(draw_scene, count_menu_pixels_a, std::string("menu"), false, Keep::pixels)->Iterations(10);
BENCHMARK_CAPTURE(draw_scene, count_menu_pixels_b, std::string("menu"), false, Keep::pixels)->Iterations(610);
BENCHMARK_CAPTURE(draw_scene, count_room1_pixels_a, std::string("room1"), true, Keep::pixels)->Iterations(10);
BENCHMARK_CAPTURE(draw_scene, count_room1_pixels_b, std::string("room1"), true, Keep::pixels)->Iterations(610);

BENCHMARK_MAIN();
