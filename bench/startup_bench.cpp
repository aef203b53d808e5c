// Startup and running cost of the SDL backend, drawn offscreen with SDL's software
// renderer (the slowest way the game draws; a window's GPU renderer costs the CPU less).
//
//   startup_bench [SCENE] [FRAMES]     default: room1 (or menu) and 600 frames
//
// Prints the time from the start of the program to the first frame drawn, and the process
// CPU time (all threads) per second of play while the scene runs and is drawn every frame.
// A level scene is played by the autoplay, so that chains, particles and floating numbers
// are on the screen.
#include "app/run.h"
#include "frame/session.h"
#include "platform/sdl/libraries.h"
#include "platform/sdl/offscreen.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double since(std::chrono::steady_clock::time_point a) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}

} // namespace

int main(int argc, char** argv) {
    using clock = std::chrono::steady_clock;
    const auto born = clock::now();
    namespace fs = std::filesystem;
    std::string save = (fs::temp_directory_path() / ("kivaro-bench-" + std::to_string(getpid()))).string();
    fs::create_directories(save);

    kv::Options o;
    o.seed = 1;
    const std::string data = kv::app::find_data_dir(o);
    {
        kv::Runtime probe;
        probe.load_scenes(data + "/scenes");
        o.scene = argc > 1 ? argv[1] : probe.has_scene("room1") ? "room1" : "menu";
    }
    const long frames = argc > 2 ? std::stol(argv[2]) : 600;
    o.autoplay = o.scene.rfind("room", 0) == 0 && o.scene != "room_ayuda";

    kv::sdl::Libraries libs(0);
    kv::Session session(o, data, save);
    const double loaded = since(born);
    kv::sdl::Offscreen screen(session.rt.images(), data + "/images");
    const double made = since(born);
    session.start();
    session.step();
    screen.render(session.rt);
    const double first = since(born);

    // Into the scene (boot goes there on its second frame), then the measured frames.
    while (session.rt.scene() != o.scene && session.rt.frame() < 10) session.step(), screen.render(session.rt);
    const double cpu0 = cpu_seconds();
    const auto wall0 = clock::now();
    double stepping = 0;
    for (long i = 0; i < frames; ++i) {
        const double a = cpu_seconds();
        session.step();
        stepping += cpu_seconds() - a;
        screen.render(session.rt);
    }
    const double cpu = cpu_seconds() - cpu0, wall = since(wall0);
    const double played = static_cast<double>(frames) / 60.0;

    std::printf("scene %s, %ld frames, %d images (%zu as placeholders), software renderer 512x910\n",
                o.scene.c_str(), frames, session.rt.images().size(), screen.canvas().textures().missing().size());
    std::printf("time to first frame:      %7.1f ms  (data %.1f ms, art and fonts %.1f ms)\n", first * 1000,
                loaded * 1000, (made - loaded) * 1000);
    std::printf("CPU per second of play:   %7.1f ms  (%.1f%% of one core; %.2f ms a frame)\n", cpu / played * 1000,
                cpu / played * 100, cpu / static_cast<double>(frames) * 1000);
    std::printf("  the game's frames:      %7.1f ms;  drawing: %.1f ms\n", stepping / played * 1000,
                (cpu - stepping) / played * 1000);
    std::printf("wall time per frame:      %7.2f ms  (score %.0f at the end)\n", wall / static_cast<double>(frames) * 1000, session.rt.score);
    fs::remove_all(save);
    return 0;
}
