// The whole way round from a fresh save, played by the autoplay: boot, menu, help, the first
// map, objectives, level 1 and its result, back on a map with level 2 open.
#include "game/session.h"
#include "platform/ini.h"
#include "support/game_fixture.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Journey : ::testing::Test {
    std::string dir = kv::testing::make_temp_dir();
    ~Journey() override { fs::remove_all(dir); }
    double saved(const std::string& key) {
        kv::IniFile f;
        f.open(dir + "/kivaro.ini");
        return f.read_real("data1", key, -1);
    }
};

} // namespace

TEST_F(Journey, FromAFreshSaveTheAutoplayGoesThroughLevelOneBackToAMap) {
    kv::Options opts;
    opts.headless = true;
    opts.seed = 1;
    opts.autoplay = true;
    kv::Session s(opts, KIVARO_SOURCE_DATA_DIR, dir);
    s.start();
    std::vector<std::string> scenes{s.rt.scene()};
    for (int i = 0; i < 20000 && scenes.size() < 7; ++i) {
        s.step();
        if (s.rt.scene() != scenes.back()) scenes.push_back(s.rt.scene());
    }
    ASSERT_EQ(scenes, (std::vector<std::string>{"init", "menu", "room_ayuda", "room_mapa1", "objetivos", "room1", "room_mapa1"}));
    const long long back_on_map = s.rt.frame();

    // The same run from the command line, stopped a moment after it reached the map: the dump
    // shows the map, level 2 open in the save and both markers on level 2's button.
    fs::remove_all(dir);
    const std::string cmd = std::string(KIVARO_BINARY) + " --headless --seed 1 --autoplay --frames " +
                            std::to_string(back_on_map + 30) + " --save-dir " + dir + " --dump " + dir +
                            "/d.json >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto d = nlohmann::json::parse(std::ifstream(dir + "/d.json"));
    EXPECT_EQ(d["scene"], "room_mapa1");
    EXPECT_EQ(d["globals"]["nivel"], 2);
    EXPECT_EQ(saved("nivel"), 2);
    EXPECT_GE(saved("estrellas_nivel_1"), 1);
    double bx = 0, by = 0;
    int markers = 0;
    for (const auto& e : d["entities"])
        if (e["kind"] == "ir_a_2") bx = e["x"], by = e["y"];
    for (const auto& e : d["entities"])
        if (e["kind"] == "flecha_mapa" || e["kind"] == "cara_flecha") {
            ++markers;
            EXPECT_EQ(e["x"], bx) << e["kind"];
            EXPECT_EQ(e["y"], by) << e["kind"];
        }
    EXPECT_EQ(markers, 2);
}

TEST_F(Journey, YesOnTheExitSignEndsTheRunAndLeavesTheSaveAsItWas) {
    {
        kv::IniFile f;
        f.open(dir + "/kivaro.ini");
        f.write_real("data1", "nivel", 7);
        f.close();
    }
    std::ofstream(dir + "/s.txt") << "80 back\n90 press 174 500\n91 release 174 500\n";
    const std::string cmd = std::string(KIVARO_BINARY) + " --headless --scene menu --frames 1000 --script " + dir +
                            "/s.txt --save-dir " + dir + " --dump " + dir + "/d.json >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto d = nlohmann::json::parse(std::ifstream(dir + "/d.json"));
    EXPECT_EQ(d["frame"], 90) << "the run ends in the frame of the press";
    EXPECT_EQ(saved("nivel"), 7);
}
