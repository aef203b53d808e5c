// The cost of reading and writing a save file as it grows: it must grow with the keys,
// never with their square.
//
//   ini_bench        times parse and text() for 1 000, 80 000 and 1 000 000 keys
#include "platform/ini.h"

#include <chrono>
#include <cstdio>
#include <string>

int main() {
    for (int keys : {1000, 80000, 1000000}) {
        std::string text = "[data1]\n";
        for (int i = 0; i < keys; ++i) text += "score_nivel_" + std::to_string(i) + "=" + std::to_string(i) + "\n";
        const auto t0 = std::chrono::steady_clock::now();
        kv::IniFile f;
        f.parse(text);
        const auto t1 = std::chrono::steady_clock::now();
        const std::string out = f.text();
        const auto t2 = std::chrono::steady_clock::now();
        std::printf("%8d keys (%5.1f MB): read %7.1f ms, written %6.1f ms\n", keys, double(text.size()) / 1e6,
                    std::chrono::duration<double, std::milli>(t1 - t0).count(),
                    std::chrono::duration<double, std::milli>(t2 - t1).count());
        if (out.size() != text.size()) return 1;
    }
}
