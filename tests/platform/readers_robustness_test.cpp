// Whatever a damaged save file, scene file or script holds, reading it never crashes: a save
// is read around its bad lines, a scene or a script is refused with a named fault.
#include "platform/cli.h"
#include "platform/data_error.h"
#include "platform/ini.h"
#include "platform/scene_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace kv;

namespace {

// Text made of the pieces these files are made of, shuffled, cut and mixed with noise.
std::string garbage(std::mt19937& gen) {
    static const char* pieces[] = {"[",    "]",       "data1", "=",     "\n",     " ",         "#",
                                   ";",    "\"",      "nivel", "1e309", "-",      "legend",    "grid",
                                   "end",  "moviles", "0",     "64",    ".",      "T",         "press",
                                   "\r\n", "\t",      "\\",    "size",  "frame=", "visible=2", "99999999999999999999"};
    std::string s;
    const int n = static_cast<int>(gen() % 200);
    for (int i = 0; i < n; ++i) {
        if (gen() % 5 == 0) s += static_cast<char>(gen() % 256);
        else s += pieces[gen() % std::size(pieces)];
    }
    return s;
}

} // namespace

TEST(Readers, DamagedInputIsReadOrRefusedNeverACrash) {
    std::mt19937 gen(2024);
    const auto dir = std::filesystem::temp_directory_path() / ("kivaro-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string save = (dir / "save.ini").string();
    for (int i = 0; i < 2000; ++i) {
        const std::string text = garbage(gen);
        // Every input read and rewritten in memory; one in twenty also through the disk,
        // whose writes wait for the disk each time.
        IniFile f;
        if (i % 20 == 0) {
            std::ofstream(save, std::ios::binary | std::ios::trunc) << text;
            f.open(save);
        } else {
            f.parse(text);
        }
        (void)f.read_real("data1", "nivel", 1);
        (void)f.read_string("data1", "md5", "nah");
        f.write_real("data1", "nivel", 2);
        IniFile again;
        if (i % 20 == 0) {
            ASSERT_TRUE(f.close());
            again.open(save);
        } else {
            again.parse(f.text());
        }
        ASSERT_EQ(again.read_real("data1", "nivel", 1), 2) << "after: " << text;
        try {
            parse_scene("fuzz", "fuzz.scene", text);
        } catch (const DataError& e) {
            ASSERT_NE(std::string(e.what()).find("fuzz.scene:"), std::string::npos);
        }
        try {
            parse_script("fuzz.txt", text);
        } catch (const UsageError& e) {
            ASSERT_NE(std::string(e.what()).find("fuzz.txt:"), std::string::npos);
        }
    }
    std::filesystem::remove_all(dir);
}
