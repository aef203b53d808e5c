// The cost of reading and writing a save file as it grows: it must grow with the keys,
// never with their square. And what a save costs the frame that makes it: written in the
// frame (open under the folder's lock, change, write, flush to the disk, rename) or queued
// for the save writer's thread (the frame's share: a stat, a copy of the keys, the queue).
//
//   ini_bench [DIR]   DIR: where the saves are written (default: a folder made in the
//                     current one, so that the flush reaches a real disk, not a tmpfs)
#include "platform/ini.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A save as a player of 100 levels has it, about 300 keys.
std::string full_save() {
    std::string text = "[data1]\neula=1\nnivel=100\nhay_musica=1\nmd5=\"0123456789abcdef0123456789abcdef\"\n";
    for (int n = 1; n <= 100; ++n) {
        const std::string l = std::to_string(n);
        text += "estrellas_nivel_" + l + "=3\nscore_nivel_" + l + "=" + std::to_string(20000 + n) + "\nachiv" + l + "=1\n";
    }
    return text;
}

// The result save's writes: the level's stars and score, the highest level, the digest.
kv::IniChange result(int i) {
    return [i](kv::IniFile& f) {
        const std::string l = std::to_string(1 + i % 100);
        f.write_real("data1", "estrellas_nivel_" + l, 1 + i % 3);
        f.write_real("data1", "score_nivel_" + l, 10000 + i);
        f.write_real("data1", "nivel", 100);
        f.write_string("data1", "md5", std::to_string(i));
    };
}

struct Spread {
    double median, worst;
};
Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

} // namespace

int main(int argc, char** argv) {
    for (int keys : {1000, 80000, 1000000}) {
        std::string text = "[data1]\n";
        for (int i = 0; i < keys; ++i) text += "score_nivel_" + std::to_string(i) + "=" + std::to_string(i) + "\n";
        const auto t0 = Clock::now();
        kv::IniFile f;
        f.parse(text);
        const auto t1 = Clock::now();
        const std::string out = f.text();
        const auto t2 = Clock::now();
        std::printf("%8d keys (%5.1f MB): read %7.1f ms, written %6.1f ms\n", keys, double(text.size()) / 1e6, ms(t1 - t0),
                    ms(t2 - t1));
        if (out.size() != text.size()) return 1;
    }

    namespace fs = std::filesystem;
    const fs::path dir = argc > 1 ? fs::path(argv[1]) : fs::current_path() / "ini_bench_saves";
    fs::create_directories(dir);
    const std::string path = (dir / "kivaro.ini").string();
    constexpr int kSaves = 40;
    std::vector<double> in_frame, queued;
    // One result save as the frame makes it; `by_writer` leaves the write to the writer.
    auto save = [&path](int i, bool by_writer) {
        const auto t0 = Clock::now();
        kv::IniFile f;
        if (by_writer) f.open_queued(path);
        else f.open(path);
        f.change(result(i));
        f.close();
        return ms(Clock::now() - t0);
    };
    std::ofstream(path) << full_save();
    for (int i = 0; i < kSaves; ++i) in_frame.push_back(save(i, false));
    double flushed = 0;
    {
        kv::QueuedWrites writes;
        for (int i = 0; i < kSaves; ++i) {
            queued.push_back(save(i, true));
            // A save every few frames at most: the writer has the time between them.
            const auto t1 = Clock::now();
            kv::flush_queued_writes();
            flushed = std::max(flushed, ms(Clock::now() - t1));
        }
    }
    const Spread a = spread(in_frame), b = spread(queued);
    std::printf("a result save, a 300-key file, %d times in %s:\n", kSaves, dir.c_str());
    std::printf("  written in the frame:     median %7.3f ms, worst %7.3f ms\n", a.median, a.worst);
    std::printf("  queued for the writer:    median %7.3f ms, worst %7.3f ms (the writer's worst %.1f ms)\n", b.median, b.worst,
                flushed);
    const bool troubles = !kv::file_troubles().empty();
    if (argc <= 1) fs::remove_all(dir);
    return troubles ? 1 : 0;
}
