// A player's chain through the automation: the same seed gives the same board, so a script
// written against one run's dump plays the chain in the next.
#include "support/game_fixture.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Plays the same seeded level twice through the real program, each time in a new process that
// leaves its state in a JSON dump. The first run only clears the balloon and shows the board;
// find_three picks a chain from that dump, and the second run repeats the same opening and then
// drags through it. This works only while both runs share seed, scene and the balloon's script
// lines.
struct Headless {
    std::string dir = kv::testing::make_temp_dir();
    ~Headless() { fs::remove_all(dir); }
    json play(const std::string& args) {
        // Both runs write the same d.json, so the result is parsed before the next one replaces
        // it.
        const std::string cmd = std::string(KIVARO_BINARY) + " --headless --seed 5 --scene room1 " + args + " --dump " + dir +
                                "/d.json >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return json::parse(std::ifstream(dir + "/d.json"));
    }
};

// Three cells of one kind, each beside the one before.
std::optional<std::array<std::pair<int, int>, 3>> find_three(const json& mapa) {
    // Cells outside the board give -1, which matches no kind, so the neighbour search needs no
    // bounds checks. The map is indexed by column first.
    auto code = [&](int c, int r) {
        return (c < 0 || c > 7 || r < 0 || r > 9) ? -1
                                                  : mapa[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].get<int>();
    };
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 10; ++r) {
            const int k = code(c, r);
            if (k < 1 || k > 7) continue;
            for (int d1 = 0; d1 < 9; ++d1) {
                // The nine values of d1 cover the 3 by 3 block around the cell: 5 gives column +0,
                // row +1, and 4 is the cell itself, skipped below.
                const int c1 = c + d1 / 3 - 1, r1 = r + d1 % 3 - 1;
                if ((c1 == c && r1 == r) || code(c1, r1) != k) continue;
                for (int d2 = 0; d2 < 9; ++d2) {
                    const int c2 = c1 + d2 / 3 - 1, r2 = r1 + d2 % 3 - 1;
                    // The third cell may not be the first again, as dragging back would take a
                    // tile out of the chain.
                    if ((c2 == c1 && r2 == r1) || (c2 == c && r2 == r) || code(c2, r2) != k) continue;
                    return std::array<std::pair<int, int>, 3>{{{c, r}, {c1, r1}, {c2, r2}}};
                }
            }
        }
    return std::nullopt;
}

} // namespace

TEST(ChainScript, APressAndADragThroughTwoNeighboursScoresThreeHundred) {
    Headless run;
    // Level 1's balloon is pressed away first; it has slid off by frame 90.
    const std::string balloon = "60 press 300 350\n61 release 300 350\n";
    std::ofstream(run.dir + "/balloon.txt") << balloon;
    const json before = run.play("--frames 90 --script " + run.dir + "/balloon.txt");
    ASSERT_EQ(before["scene"], "room1");
    ASSERT_EQ(before["score"], 0);
    auto three = find_three(before["mapa"]);
    ASSERT_TRUE(three) << "the level start guarantees a move";
    auto centre = [](std::pair<int, int> cell) {
        return std::to_string(cell.first * 64 + 32) + " " + std::to_string((cell.second + 1) * 64 + 32);
    };
    // The press comes in the first frame after the dumped board, before anything else can change
    // it.
    std::ofstream(run.dir + "/drag.txt") << balloon << "91 press " << centre((*three)[0]) << "\n"
                                         << "94 move " << centre((*three)[1]) << "\n"
                                         << "97 move " << centre((*three)[2]) << "\n"
                                         << "100 release " << centre((*three)[2]) << "\n";
    // One frame beyond the release at 100, so that its score is in the dump.
    const json after = run.play("--frames 101 --script " + run.dir + "/drag.txt");
    EXPECT_EQ(after["score"], 300);
    std::vector<std::string> combos;
    for (const json& s : after["sounds"])
        if (s["frame"].get<int>() > 90 && s["name"].get<std::string>().rfind("snd_combo", 0) == 0) combos.push_back(s["name"]);
    EXPECT_EQ(combos, (std::vector<std::string>{"snd_combo1", "snd_combo2", "snd_combo3"}));
}
