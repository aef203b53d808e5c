// The program as automation uses it: options, scripts and the dump.
#include "platform/cli.h"
#include "platform/digest.h"
#include "platform/ini.h"
#include "platform/sound.h"
#include "support/game_fixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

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
    // What the game said; pixman's own line about a path switched off (PIXMAN_DISABLE, as
    // the baseline runs set it) is not the game's.
    std::string output() {
        std::ifstream in(dir + "/out.txt");
        std::string out;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("pixman: ", 0) != 0) out += line + (in.eof() ? "" : "\n");
        return out;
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
    // The board is written column by column: 8 columns of 10 cells.
    EXPECT_EQ(d["mapa"][0].size(), 10u);
    EXPECT_TRUE(d["entities"].is_array());
    EXPECT_TRUE(d["sounds"].is_array());
    EXPECT_TRUE(fs::exists(dir + "/save/kivaro.ini"));
}

TEST_F(Program, AFileSizeLimitFailsTheSaveWithAWordInsteadOfKillingTheGame) {
    // The limit holds for what the game writes, so its words go through a pipe to the file.
    const std::string cmd = "bash -c '(ulimit -f 0; exec " + std::string(KIVARO_BINARY) + " --headless --frames 5 --save-dir " +
                            dir + "/limited) 2>&1 | cat >" + dir + "/out.txt; exit ${PIPESTATUS[0]}'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3) << output();
    EXPECT_NE(output().find("File too large"), std::string::npos) << output();
}

TEST_F(Program, FaultsInOptionsOrScriptsExitWithTwoAndTouchNoSave) {
    std::ofstream(dir + "/bad.txt") << "10 press 1 2\n11 wiggle 3 4\n";
    std::ofstream(dir + "/nul.txt", std::ios::binary) << std::string("10 press 1\0 2\n", 13);
    fs::create_directory(dir + "/a-folder");
    fs::create_directories(dir + "/readonly");
    struct Case {
        std::string args, says;
        bool usage; // the usage text follows: the command line itself is wrong
    } cases[] = {
        {"--headless --frames x", "--frames", true},
        {"--headless --unknown", "unknown option", true},
        {"--headless --scene nowhere", "no scene 'nowhere'", false},
        {"--headless --renderer gpu", "--renderer takes", true},
        {"--headless --script " + dir + "/bad.txt", "bad.txt:2:", false},
        {"--headless --script " + dir + "/nul.txt", "nul.txt:1: X '1\\x00' is not a decimal number", false},
        {"--headless --script " + dir + "/missing.txt", "cannot read the script", false},
        {"--headless --script " + dir + "/a-folder", "it is a folder", false},
        {"--headless --dump " + dir + "/a-folder", "--dump '" + dir + "/a-folder' is a folder", false},
        {"--headless --dump " + dir + "/nowhere/d.json", "--dump '" + dir + "/nowhere/d.json' cannot be written", false},
        {"--headless --screenshot " + dir + "/nowhere/s.png", "--screenshot '" + dir + "/nowhere/s.png' cannot be written",
         false},
        {"--headless --level 0", "--level takes a level from 1 to 100", true},
        {"--headless --level 101", "--level takes a level from 1 to 100", true},
        {"--headless --level 2.5", "--level takes a level from 1 to 100", true},
        {"--headless --level one", "--level takes a number", true},
        {"--headless --autoplay-player robot", "--autoplay-player takes expert, purposeful, casual or beginner", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args + " --save-dir " + dir + "/save"), 2) << c.args;
        EXPECT_NE(output().find(c.says), std::string::npos) << output();
        EXPECT_EQ(output().find("usage:") != std::string::npos, c.usage) << output();
        const std::string out = output(), usage = kv::usage_text();
        // One line that says what is wrong, and the usage after it where it helps.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1 + (c.usage ? std::count(usage.begin(), usage.end(), '\n') : 0))
            << out;
        EXPECT_FALSE(fs::exists(dir + "/save/kivaro.ini")) << c.args;
    }
    EXPECT_TRUE(fs::is_empty(dir + "/a-folder"));
}

TEST_F(Program, ASaveThatCannotBeWrittenIsReported) {
    // A folder the player cannot write in (as root, the run is made as another user).
    fs::create_directories(dir + "/ro");
    fs::permissions(dir, fs::perms::all);
    fs::permissions(dir + "/ro", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    const std::string as = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    if (as.empty()) fs::permissions(dir + "/ro", fs::perms::owner_read | fs::perms::owner_exec);
    const std::string cmd = as + KIVARO_BINARY + " --headless --frames 5 --save-dir " + dir + "/ro >" + dir + "/out.txt 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << output();
    EXPECT_NE(output().find("cannot save '" + dir + "/ro/kivaro.ini'"), std::string::npos) << output();
    fs::permissions(dir + "/ro", fs::perms::owner_all);
}

// A disk that fills up during the run cannot be found before it: /dev/full opens for
// writing like any file and refuses every byte with ENOSPC, as a full disk does.
TEST_F(Program, AScreenshotOntoAFullDiskIsReportedAndExitsWithTwo) {
    EXPECT_EQ(run("--headless --frames 5 --screenshot /dev/full --dump " + dir + "/d.json"), 2);
    EXPECT_EQ(output(), "kivaro: cannot write the screenshot '/dev/full' (" + std::string(std::strerror(ENOSPC)) + ")\n");
    EXPECT_FALSE(fs::exists(dir + "/d.json")) << "the run ended at the fault";
}

TEST_F(Program, TheSameSeedAndInputGiveTheSameRunFrameForFrame) {
    // A level played by itself and a scripted press, back key included: any state that
    // depends on more than the seed and the input (the clock, addresses, unordered
    // containers, memory left unset) shows up as a difference between two runs.
    std::ofstream(dir + "/s.txt") << "200 press 100 300\n205 move 160 300\n207 release 160 300\n2900 back\n";
    const std::string args =
        "--headless --seed 9 --scene room4 --autoplay --frames 3000 --script " + dir + "/s.txt --dump " + dir + "/d.json";
    ASSERT_EQ(run(args), 0) << output();
    auto a = dump();
    EXPECT_GT(a["score"].get<double>(), 0);
    ASSERT_EQ(run(args), 0) << output();
    EXPECT_EQ(a, dump());
}

TEST_F(Program, ARunThatDrawsAndOneThatDrawsNothingPlayAlike) {
    // A run without a screenshot builds no drawing, but the draw handlers of the lines and
    // the lightning still run in their order: they draw random numbers for their jags.
    const std::string args = "--headless --seed 1 --scene room1 --autoplay --frames 1300 --dump " + dir + "/d.json";
    ASSERT_EQ(run(args), 0) << output();
    auto plain = dump();
    // The screenshot is the only difference between the two commands, so a difference in the dumps
    // must come from drawing.
    ASSERT_EQ(run(args + " --screenshot " + dir + "/s.png"), 0) << output();
    EXPECT_TRUE(fs::exists(dir + "/s.png"));
    EXPECT_EQ(plain, dump());
}

TEST_F(Program, ALevelFileFromAnywherePlaysWithItsLevelsGoalsUntilTheLevelEnds) {
    // A gold level's board, saved elsewhere, with a wall of its own on the bottom row.
    std::ifstream in(std::string(KIVARO_SOURCE_DATA_DIR) + "/scenes/room50.scene");
    std::stringstream board;
    // The wall is added after the whole board, as a line of its own, and is looked for in the dump
    // later to tell this file from the game's own room50.
    board << in.rdbuf() << "muro 192 640\n";
    std::ofstream(dir + "/mine.scene") << board.str();
    // The frame count is only an upper limit; --until-end is expected to stop the run earlier.
    ASSERT_EQ(run("--headless --seed 2 --autoplay --until-end --frames 30000 --level 50 --level-file " + dir +
                  "/mine.scene --dump " + dir + "/d.json"),
              0)
        << output();
    auto d = dump();
    EXPECT_EQ(d["scene"], "room50");
    EXPECT_EQ(d["globals"]["nivel"], 50);
    EXPECT_TRUE(d["level_end"] == "won" || d["level_end"] == "lost") << d["level_end"];
    EXPECT_LT(d["frame"], 30000) << "the run stops when the level ends";
    // Either result is accepted, but level 50 asks for 2 pieces of gold, so a win without exactly
    // these would mean the wrong goals were used.
    if (d["level_end"] == "won") {
        EXPECT_EQ(d["globals"]["oro_cogido"], 2);
    }
    bool own_wall = false;
    for (const auto& e : d["entities"]) own_wall |= e["kind"] == "muro" && e["x"] == 192 && e["y"] == 640;
    EXPECT_TRUE(own_wall) << "the file's board is the one played";

    // A file the game cannot read is named with its line, and nothing is played.
    std::ofstream(dir + "/broken.scene") << "legend T moviles\ngrid 0 64\nT Z\nend\n";
    // A scene that cannot be read ends with code 1, unlike the faults in the command line, which
    // end with 2.
    EXPECT_EQ(run("--headless --level-file " + dir + "/broken.scene"), 1);
    EXPECT_NE(output().find("broken.scene:3: 'Z' has no legend line"), std::string::npos) << output();
}

TEST_F(Program, TroubleWithTheSystemOrTheSaveIsOneLineAndAnExitCodeNeverAnAbort) {
    // 300 characters are more than the 255 bytes that common Linux file systems allow for one
    // name.
    const std::string long_name(300, 'n');
    fs::create_directory(dir + "/loop");
    fs::create_symlink("a", dir + "/loop/b");
    // The two links point at each other, so the path can never be resolved.
    fs::create_symlink("b", dir + "/loop/a");
    // The save's own name is made a folder, which is a fault of the save and gives code 3, while a
    // save folder that cannot be used gives 2.
    fs::create_directories(dir + "/folder-save/kivaro.ini");
    struct Case {
        std::string args;
        int code;
        std::string says;
    } cases[] = {
        {"--headless --frames 3", 1, "TMPDIR"}, // run with TMPDIR=/nonexistent below
        {"--headless --frames 3 --save-dir " + dir + "/" + long_name + "/" + long_name, 2, "--save-dir"},
        {"--headless --frames 3 --save-dir " + dir + "/loop/a", 2, "--save-dir"},
        {"--headless --frames 3 --save-dir " + dir + "/folder-save", 3, "it is a folder"},
    };
    for (const auto& c : cases) {
        // The address comparison is true for the first case alone, which gets the unusable TMPDIR;
        // it names no save folder.
        const std::string env = &c == cases ? "TMPDIR=/nonexistent " : "";
        std::string cmd = env + std::string(KIVARO_BINARY) + " " + c.args + " >" + dir + "/out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(WEXITSTATUS(status), c.code) << c.args << "\n" << output();
        EXPECT_NE(output().find(c.says), std::string::npos) << output();
        // This is the word the C++ runtime prints when an exception is not caught.
        EXPECT_EQ(output().find("terminate"), std::string::npos) << output();
        EXPECT_EQ(output().find("usage:"), std::string::npos) << output();
    }
    EXPECT_TRUE(fs::is_directory(dir + "/folder-save/kivaro.ini"));
}

TEST_F(Program, ALevelPlayedByItselfFromItsObjectivesRecordsAWinAndNothingForALoss) {
    // Level 1's open board is won by the autoplay.
    const std::string save = dir + "/save";
    ASSERT_EQ(run("--headless --seed 1 --save-dir " + save + " --level 1 --autoplay --frames 40000 --dump " + dir + "/d.json"), 0)
        << output();
    auto d = dump();
    EXPECT_EQ(d["scene"], "room_mapa1");
    kv::IniFile f;
    f.open(save + "/kivaro.ini");
    EXPECT_EQ(f.read_real("data1", "nivel", -1), 2);
    EXPECT_EQ(f.read_real("data1", "estrellas_nivel_1", -1), d["globals"]["estrellas"].get<double>());
    const double score = f.read_real("data1", "score_nivel_1", -1);
    EXPECT_GE(score, 10000);
    EXPECT_EQ(score, d["score"].get<double>());
    EXPECT_EQ(f.read_string("data1", "md5", ""), kv::md5_hex(std::to_string(static_cast<long long>(score) - 7919)));

    // A lost level saves nothing: a level 1 of three tiles and nothing to refill them is lost
    // once its one chain is cleared.
    fs::remove_all(save);
    const std::string data = dir + "/data";
    fs::copy(KIVARO_SOURCE_DATA_DIR, data, fs::copy_options::recursive);
    std::string level = "background #2E1A47\nbackdrop fondo_nivel\nlegend T moviles\nlegend W muro\ngrid -64 0\n";
    level += "W W W W W W W W W W\n"; // the roof: a projectile that flew out would never let play settle
    for (int row = 0; row < 9; ++row) level += "W . . . . . . . . W\n";
    level += "W T T T . . . . . W\nW W W W W W W W W W\nend\ninit_nivel 0 0\ncursor 0 0\n";
    std::ofstream(data + "/scenes/room1.scene") << level;
    ASSERT_EQ(run("--headless --seed 3 --data-dir " + data + " --save-dir " + save +
                  " --level 1 --autoplay --frames 40000 --dump " + dir + "/d.json"),
              0)
        << output();
    EXPECT_EQ(dump()["scene"], "room_mapa1");
    EXPECT_EQ(dump()["score"], 300);
    std::stringstream text;
    text << std::ifstream(save + "/kivaro.ini").rdbuf();
    EXPECT_EQ(text.str().find("nivel"), std::string::npos) << text.str(); // the first start's digest alone

    // Replay: the result is saved and the same level is played again.
    fs::remove_all(save);
    ASSERT_EQ(
        run("--headless --seed 1 --save-dir " + save + " --level 1 --autoplay-replay --frames 4000 --dump " + dir + "/d.json"), 0)
        << output();
    EXPECT_EQ(dump()["scene"], "room1");
    EXPECT_EQ(dump()["globals"]["nivel"], 1);
    kv::IniFile replayed;
    replayed.open(save + "/kivaro.ini");
    EXPECT_EQ(replayed.read_real("data1", "nivel", -1), 2);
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
    EXPECT_EQ(status("KIVARO_DATA_DIR=" + std::string(KIVARO_SOURCE_DATA_DIR) + " " + lone + " >" + dir + "/out.txt 2>&1"), 0)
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
        auto u16 = [&](int at) {
            return unsigned(static_cast<unsigned char>(h[at])) | unsigned(static_cast<unsigned char>(h[at + 1])) << 8;
        };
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
#ifdef KIVARO_MUSIC_BUILT
    // Damaged music is named once; everything else is written all the same.
    const std::string data = dir + "/data";
    ASSERT_EQ(std::system(("cp -rL " + std::string(KIVARO_BUILD_DATA_DIR) + " " + data).c_str()), 0);
    std::ofstream(data + "/music/music_loop.ogg", std::ios::trunc) << "OggS and then nothing";
    fs::remove_all(dir + "/wav");
    EXPECT_EQ(run("--export-sounds " + dir + "/wav --data-dir " + data), 1);
    const std::string said = output();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said; // and the time the effects took
    EXPECT_NE(said.find(data + "/music/music_loop.ogg: not an Ogg Vorbis file that can be read; playing without it"),
              std::string::npos)
        << said;
    EXPECT_FALSE(fs::exists(dir + "/wav/music_loop.wav"));
    EXPECT_TRUE(fs::exists(dir + "/wav/music_menu_y_mapa.wav"));
    EXPECT_TRUE(fs::exists(dir + "/wav/snd_cry.wav"));
#endif
}

TEST_F(Program, BrokenDataFilesAreNamedAndExitWithOne) {
    const std::string data = dir + "/data";
    std::string binary = "muro ";
    for (int i = 0; i < 300; ++i) binary += static_cast<char>(0x80 + i % 128);
    binary += " 0\n";
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::vector<std::string> says;
    };
    auto write = [&](const std::string& file, const std::string& text) {
        std::ofstream(data + "/" + file, std::ios::binary) << text;
    };
    auto append = [&](const std::string& file, const std::string& text) {
        std::ofstream(data + "/" + file, std::ios::app) << text;
    };
    auto replace = [&](const std::string& file, const std::string& from, const std::string& to) {
        std::stringstream text;
        text << std::ifstream(data + "/" + file).rdbuf();
        std::string t = text.str();
        t.replace(t.find(from), from.size(), to);
        write(file, t);
    };
    // "FILE:N:" of the game's own file's line that starts with `start`, or of its last line + 1.
    auto line = [](const std::string& file, const std::string& start) {
        std::ifstream in(std::string(KIVARO_SOURCE_DATA_DIR) + "/" + file);
        int n = 0;
        for (std::string l; std::getline(in, l);)
            if (++n && !start.empty() && l.rfind(start, 0) == 0) return file + ":" + std::to_string(n) + ":";
        return file + ":" + std::to_string(n + 1) + ":";
    };
    const std::vector<Case> cases = {
        {"a scene listed twice", [&] { append("scenes/scenes.txt", "menu\n"); }, {"scenes.txt:", "'menu' is listed twice"}},
        {"an emptied scene order", [&] { write("scenes/scenes.txt", ""); }, {"scenes/scenes.txt"}},
        {"a listed image's file gone", [&] { fs::remove(data + "/images/btnplay.svg"); }, {"images/images.txt:", "btnplay.svg"}},
        {"a scene that is a folder",
         [&] {
             fs::remove(data + "/scenes/menu.scene");
             fs::create_directory(data + "/scenes/menu.scene");
         },
         {"menu.scene", "folder"}},
        {"an emptied image list", [&] { write("images/images.txt", ""); }, {"images/images.txt", "unknown image"}},
        // Found at start-up, with no audio device to render it.
        {"a broken recipe", [&] { append("sounds/effects.txt", "sound snd_cry\nlayer sine gain loud\n"); }, {"effects.txt:"}},
        {"a binary scene", [&] { write("scenes/menu.scene", binary); }, {"menu.scene:1:", "\\x"}},
        // Each named at the line that caused it.
        {"a listed scene without its file",
         [&] { append("scenes/scenes.txt", "nosuch\n"); },
         {line("scenes/scenes.txt", ""), "nosuch.scene (no such file)"}},
        {"a sound of a million seconds",
         [&] { replace("sounds/sounds.txt", "128000", "1000000000"); },
         {line("sounds/sounds.txt", "music_loop"), "from 1 to 300000, not '1000000000'"}},
        {"a listed effect without a recipe",
         [&] { append("sounds/sounds.txt", "snd_nuevo 100\n"); },
         {line("sounds/sounds.txt", ""), "'snd_nuevo' has no recipe"}},
        {"a settings value that is no number",
         [&] { replace("settings.ini", "integrity_offset=7919", "integrity_offset=x"); },
         {line("settings.ini", "integrity_offset"), "not 'x'"}},
        {"an achievement given twice",
         [&] { replace("settings.ini", "level9=kivaro-level-009", "level9=kivaro-level-001"); },
         {line("settings.ini", "level9="), "'kivaro-level-001' is given twice"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        ASSERT_EQ(std::system(("cp -rL " + std::string(KIVARO_SOURCE_DATA_DIR) + " " + data).c_str()), 0);
        c.damage();
        EXPECT_EQ(run("--headless --frames 3 --data-dir " + data + " --save-dir " + dir), 1) << output();
        const std::string said = output();
        for (const std::string& s : c.says) EXPECT_NE(said.find(s), std::string::npos) << said;
        // One readable line: no raw bytes of a damaged file, no page of them.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_LT(said.size(), 220u) << said;
        EXPECT_TRUE(std::all_of(said.begin(), said.end(), [](char ch) { return ch == '\n' || (ch >= 0x20 && ch < 0x7F); }))
            << said;
    }
}
