/*
 * Feeds small texts to the parsers for scenes, input scripts, command-line options and the image
 * and sound lists, and checks both what they read and how they refuse. Scene and list faults must
 * come as DataError carrying the number of the faulty line, script and option faults as
 * UsageError. The tables pair each bad input with its line or with a piece of the message, so the
 * wording around that piece may change freely. Many bad inputs are numbers too large, not finite
 * or not whole, which must be refused before they are cast.
 */
#include "platform/cli.h"
#include "platform/data_error.h"
#include "platform/images.h"
#include "platform/scene_data.h"
#include "platform/sound.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace kv;

TEST(SceneData, PlacementsAndGridsKeepTheirOrder) {
    // In a grid row, blanks separate cells however many there are, a dot is an empty cell, and
    // several letters share one cell. The row here has three cells of 64 pixels: T at x 0, nothing
    // at 64, then T and J together at 2 * 64 = 128.
    SceneData s = parse_scene("r", "r.scene",
                              "# a level\n"
                              "background #2E1A47\n"
                              "legend T moviles\n"
                              "legend J jaula1 visible=0 depth=-2\n"
                              "init_nivel 0 0\n"
                              "grid 0 64\n"
                              "T .  TJ\n"
                              "end\n"
                              "cursor 5 6 frame=2 scale=0.5 depth=-3\n");
    EXPECT_EQ(s.background, Colour::hex(0x2E1A47));
    // One init_nivel, two T, one J and the cursor. The legend lines place nothing themselves.
    ASSERT_EQ(s.placements.size(), 5u);
    EXPECT_EQ(s.placements[0].kind, "init_nivel");
    EXPECT_EQ(s.placements[1].kind, "moviles");
    EXPECT_EQ(s.placements[2].x, 128);
    EXPECT_EQ(s.placements[2].y, 64);
    EXPECT_EQ(s.placements[3].kind, "jaula1");
    EXPECT_EQ(s.placements[3].x, 128);
    EXPECT_FALSE(s.placements[3].visible); // the legend's settings go with every placement
    EXPECT_EQ(s.placements[3].depth, -2);
    EXPECT_TRUE(s.placements[2].visible);
    EXPECT_EQ(s.placements[4].frame, 2);
    EXPECT_EQ(s.placements[4].xscale, 0.5);
    EXPECT_EQ(s.placements[4].depth, -3);
}

TEST(SceneData, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    } cases[] = {
        {"moviles 0\n", 1, "KIND X Y"},
        {"\n\nmoviles 0 y\n", 3, "not a number"},
        {"grid 0 0\nZ\nend\n", 2, "no legend"},
        {"legend T moviles\ngrid 0 0\nT\n", 3, "end"},
        {"size 0 910\n", 1, "width"},
        // Numbers that would overflow a cast or make a scene run away are refused.
        {"size 1e300 910\n", 1, "width is a whole number"},
        {"size 512 nan\n", 1, "height is a whole number"},
        {"moviles 0 0 depth=1e300\n", 1, "depth is"},
        {"moviles 0 0 depth=2.5\n", 1, "depth is a whole number"},
        {"moviles 0 0 frame=nan\n", 1, "not a number"},
        {"moviles 0 0 frame=1e12\n", 1, "frame is"},
        {"moviles 0 0 scale=inf\n", 1, "not a number"},
        {"moviles 1e300 0\n", 1, "X is"},
        {"camera 0 -1e9\n", 1, "camera's Y"},
        {"legend T moviles\ngrid 0 0 nan\nT\nend\n", 2, "not a number"},
        {"legend T moviles\ngrid 0 0 0\nT\nend\n", 2, "cell is"},
        {"moviles 0 0 speed=3\n", 1, "unknown setting"},
        {"background red\n", 1, "#RRGGBB"},
    };
    for (const auto& c : cases) {
        try {
            parse_scene("r", "r.scene", c.text);
            ADD_FAILURE() << "no fault found in: " << c.text;
        } catch (const DataError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("r.scene:"), std::string::npos) << e.what();
        }
    }
    // Runaway scenes: a grid of 2000 rows, and more placements than any scene holds.
    std::string rows = "legend T moviles\ngrid 0 0\n", many;
    for (int i = 0; i < 2000; ++i) rows += "T T\n";
    for (int i = 0; i < 20001; ++i) many += "moviles 0 0\n";
    const std::pair<std::string, std::pair<int, const char*>> runaway[] = {
        {rows + "end\n", {259, "at most 256 rows"}},
        {many, {20001, "at most 20000 entities"}},
    };
    for (const auto& [text, fault] : runaway) {
        try {
            parse_scene("r", "r.scene", text);
            ADD_FAILURE() << fault.second;
        } catch (const DataError& e) {
            EXPECT_EQ(e.line(), fault.first);
            EXPECT_NE(std::string(e.what()).find(fault.second), std::string::npos) << e.what();
        }
    }
}

TEST(Script, TimedInputAndItsFaults) {
    // The last line has the earliest frame, so events must be sorted by frame to come out with
    // "back" first. Positions may have fractions; frames may not, as "1.5 back" below shows.
    auto events = parse_script("s.txt", "# a drag\n10 press 32 96\n12 move 96.5 96\n14 release 96 96\n3 back\n");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, ScriptEvent::Type::back); // in frame order
    EXPECT_EQ(events[2].x, 96.5);
    const char* bad[] = {"press 1 2\n",  "0 press 1 2\n", "5 jump 1 2\n", "5 press 1\n",
                         "5 back now\n", "5 move x 2\n",  "1.5 back\n"};
    for (const char* text : bad) {
        try {
            parse_script("s.txt", std::string("1 back\n") + text);
            ADD_FAILURE() << text;
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find("s.txt:2:"), std::string::npos) << e.what();
        }
    }
    // What is wrong, said plainly, with the line cut to a readable length.
    const std::pair<std::string, std::string> said[] = {
        {"5 press 1e300 2", "X 1e300 is out of range"},
        {"5 move 3 -2000000", "Y -2000000 is out of range"},
        {"5 press 0x10 2", "X '0x10' is not a decimal number"},
        {"5 press nan 2", "X 'nan' is not a decimal number"},
        {"99999999999999999999 back", "the frame 99999999999999999999 is out of range"},
        {"5 press 1 2 " + std::string(500, 'z'), "(in '5 press 1 2 zzz"},
        // Bytes a terminal would not show, as \xNN (a NUL splits no word).
        {std::string("5 press 1\0 2", 12), "X '1\\x00' is not a decimal number (in '5 press 1\\x00 2')"},
        {"5 pr\x01\xFFss 1 2", "unknown event 'pr\\x01\\xFFss'"},
    };
    for (const auto& [text, says] : said) {
        try {
            parse_script("s.txt", text);
            ADD_FAILURE() << text;
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
            // The line with 500 letters would break this bound if it were quoted whole.
            EXPECT_LT(std::string(e.what()).size(), 140u) << e.what();
        }
    }
}

TEST(Options, BadOptionsAreRefused) {
    auto parse = [](std::vector<std::string> args) {
        // The pointers go into the strings of `args`, which is taken by value, so they stay good
        // until parse_options returns. The first entry stands for the program's name, which the
        // parser passes over.
        std::vector<char*> argv{const_cast<char*>("kivaro")};
        for (auto& a : args) argv.push_back(a.data());
        return parse_options(static_cast<int>(argv.size()), argv.data());
    };
    Options o = parse({"--headless", "--seed", "3", "--frames", "20", "--scene", "room1"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.seed, 3u);
    EXPECT_EQ(o.frames, 20);
    // A missing value, a negative, fractional or non-numeric one, an unknown option, a scene name
    // with a path in it and a scale of 0 are each refused on their own.
    for (auto args : std::vector<std::vector<std::string>>{{"--frames"},
                                                           {"--frames", "-1"},
                                                           {"--frames", "2.5"},
                                                           {"--seed", "x"},
                                                           {"--nope"},
                                                           {"--scene", "../etc"},
                                                           {"--scale", "0"}})
        EXPECT_THROW(parse(args), UsageError) << args[0];
}

TEST(DataLists, ImageAndSoundListsReportTheirFaults) {
    ImageBank bank;
    EXPECT_THROW(bank.load("/nonexistent/images.txt"), DataError);
    Sound sound;
    EXPECT_THROW(sound.load("/nonexistent/sounds.txt"), DataError);
    // The game's own lists load.
    bank.load(std::string(KIVARO_SOURCE_DATA_DIR) + "/images/images.txt");
    sound.load(std::string(KIVARO_SOURCE_DATA_DIR) + "/sounds/sounds.txt");
    EXPECT_GE(bank.id("ficha"), 0);
    // Tied to the list shipped with the game: adding frames to this image means changing the
    // number here.
    EXPECT_EQ(bank.get(bank.id("ficha")).frames, 18);
    EXPECT_TRUE(sound.known("snd_combo12"));

    // Numbers that would overflow a cast are refused with their line.
    const std::string dir = ::testing::TempDir();
    for (const char* line : {"a 1e300 64 64 0 0", "a 1 nan 64 0 0", "a 2.5 64 64 0 0", "a 1 64 64 1e300 0",
                             "a 1 64 64 0 0 box 0 0 inf 64", "a 0 64 64 0 0"}) {
        std::ofstream(dir + "/images.txt") << "ok 1 64 64 0 0\n" << line << "\n";
        // A new bank each time, so the image "ok" is not already there from the round before.
        ImageBank list;
        try {
            list.load(dir + "/images.txt");
            ADD_FAILURE() << line;
        } catch (const DataError& e) {
            EXPECT_EQ(e.line(), 2) << line;
        }
    }
}
