// The program as automation uses it: options, scripts and the dump.
#include "platform/sound.h"
#include "support/game_fixture.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Program : ::testing::Test {
    std::string dir = kv::testing::make_temp_dir();
    ~Program() override { fs::remove_all(dir); }
    int run(const std::string& args) {
        std::string cmd = std::string(KIVARO_BINARY) + " " + args + " >" + dir + "/out.txt 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() {
        std::stringstream ss;
        ss << std::ifstream(dir + "/out.txt").rdbuf();
        return ss.str();
    }
    nlohmann::json dump() { return nlohmann::json::parse(std::ifstream(dir + "/d.json")); }
};

} // namespace

TEST_F(Program, HeadlessRunDumpsTheBootAndItsScene) {
    ASSERT_EQ(run("--headless --frames 5 --save-dir " + dir + "/save --dump " + dir + "/d.json"), 0) << output();
    auto d = dump();
    EXPECT_EQ(d["frame"], 5);
    EXPECT_EQ(d["scene"], "menu");
    EXPECT_EQ(d["globals"]["nivel"], 1);
    EXPECT_EQ(d["globals"]["kuki"], "kivaro.ini");
    EXPECT_EQ(d["globals"]["colores"].size(), 8u);
    EXPECT_EQ(d["globals"]["objetivo_puntos"][50], 15000);
    EXPECT_EQ(d["mapa"].size(), 8u);
    EXPECT_EQ(d["mapa"][0].size(), 10u);
    EXPECT_TRUE(d["entities"].is_array());
    EXPECT_TRUE(d["sounds"].is_array());
    EXPECT_TRUE(fs::exists(dir + "/save/kivaro.ini"));
}

TEST_F(Program, FaultsInOptionsOrScriptsExitWithTwoAndTouchNoSave) {
    std::ofstream(dir + "/bad.txt") << "10 press 1 2\n11 wiggle 3 4\n";
    struct Case {
        std::string args, says;
    } cases[] = {
        {"--headless --frames x", "--frames"},
        {"--headless --unknown", "unknown option"},
        {"--headless --scene nowhere", "no scene 'nowhere'"},
        {"--headless --script " + dir + "/bad.txt", "bad.txt:2:"},
        {"--headless --script " + dir + "/missing.txt", "cannot read the script"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args + " --save-dir " + dir + "/save"), 2) << c.args;
        EXPECT_NE(output().find(c.says), std::string::npos) << output();
        EXPECT_FALSE(fs::exists(dir + "/save/kivaro.ini")) << c.args;
    }
}

TEST_F(Program, TheSameSeedAndInputGiveTheSameRunFrameForFrame) {
    // A level played by itself and a scripted press, back key included: any state that
    // depends on more than the seed and the input (the clock, addresses, unordered
    // containers, memory left unset) shows up as a difference between two runs.
    std::ofstream(dir + "/s.txt") << "200 press 100 300\n205 move 160 300\n207 release 160 300\n2900 back\n";
    const std::string args = "--headless --seed 9 --scene room4 --autoplay --frames 3000 --script " + dir +
                             "/s.txt --dump " + dir + "/d.json";
    ASSERT_EQ(run(args), 0) << output();
    auto a = dump();
    EXPECT_GT(a["score"].get<double>(), 0);
    ASSERT_EQ(run(args), 0) << output();
    EXPECT_EQ(a, dump());
}

TEST_F(Program, FindsItsDataAtRunTimeOrSaysHowToNameIt) {
    // A copy of the program alone in a folder has no data beside it.
    fs::copy_file(KIVARO_BINARY, dir + "/kivaro");
    const std::string lone = dir + "/kivaro --headless --frames 3 --save-dir " + dir + "/save";
    auto status = [](const std::string& cmd) {
        const int s = std::system(cmd.c_str());
        return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    };
    EXPECT_EQ(status(lone + " >" + dir + "/out.txt 2>&1"), 1);
    EXPECT_NE(output().find("--data-dir"), std::string::npos) << output();
    EXPECT_EQ(status(lone + " --data-dir " + KIVARO_SOURCE_DATA_DIR + " >" + dir + "/out.txt 2>&1"), 0) << output();
    EXPECT_EQ(status("KIVARO_DATA_DIR=" + std::string(KIVARO_SOURCE_DATA_DIR) + " " + lone + " >" + dir +
                     "/out.txt 2>&1"),
              0)
        << output();
}

TEST_F(Program, ExportSoundsWritesEverySoundAsSixteenBitWav) {
    const int status = run("--export-sounds " + dir + "/wav");
    kv::Sound list;
    list.load(std::string(KIVARO_SOURCE_DATA_DIR) + "/sounds/sounds.txt");
#ifdef KIVARO_MUSIC_BUILT
    EXPECT_EQ(status, 0) << output();
#endif
    for (const kv::SoundInfo& s : list.list()) {
        SCOPED_TRACE(s.name);
        std::ifstream f(dir + "/wav/" + s.name + ".wav", std::ios::binary);
        if (!f && s.name.rfind("music_", 0) == 0 && status != 0) continue; // no synthesiser in this build
        ASSERT_TRUE(f);
        char h[44];
        ASSERT_TRUE(f.read(h, 44));
        auto u16 = [&](int at) { return unsigned(static_cast<unsigned char>(h[at])) | unsigned(static_cast<unsigned char>(h[at + 1])) << 8; };
        auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
        EXPECT_EQ(std::string(h, 4), "RIFF");
        EXPECT_EQ(std::string(h + 8, 8), "WAVEfmt ");
        EXPECT_EQ(u16(20), 1u) << "PCM";
        EXPECT_EQ(u16(22), 2u) << "stereo";
        EXPECT_EQ(u32(24), 44100u);
        EXPECT_EQ(u16(34), 16u) << "16-bit";
        EXPECT_EQ(u32(40), unsigned(s.length_ms) * 441 / 10 * 4) << "its length";
        EXPECT_EQ(fs::file_size(dir + "/wav/" + s.name + ".wav"), 44 + u32(40));
    }
    EXPECT_NE(run("--export-sounds /proc/no/such/place"), 0) << "a folder it cannot write is a failure";
}
