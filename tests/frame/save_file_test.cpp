// The save file: the result save in its order, the total points, the digest, and values
// read from a damaged or hand-edited file.
#include "frame/save_file.h"
#include "platform/digest.h"
#include "support/game_fixture.h"

#include <fstream>
#include <limits>
#include <sstream>

using namespace kv;
using kv::testing::GameFixture;

namespace {

struct SaveFile : GameFixture {
    SaveFile() { boot(); }
    void write(const std::string& text) { std::ofstream(save_path()) << text; }
    IniFile read() const {
        IniFile f;
        f.open(save_path());
        return f;
    }
    double value(const std::string& key, double def = -1) const { return read().read_real(kSaveSection, key, def); }
    // Passes level L with a rating and a score, as the save step does.
    void pass(int level, int stars, double score) {
        g->estrellas = stars;
        rt.score = score;
        g->nivel = level + 1;
        save_result(*game, level);
    }
};

} // namespace

TEST_F(SaveFile, PassingALevelUnlocksTheNextOneUpTo100) {
    struct Case {
        double highest; // stored and in `nivcookie`
        int level;
        double nivel_after; // -1: "nivel" not written
    } cases[] = {
        {7, 7, 8},       // the highest unlocked level
        {8, 7, 8},       // L + 1 equals the highest: the same value again
        {30, 7, -1},     // an older level leaves it
        {100, 100, 100}, // never 101
        {1, 1, 2},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(save_path());
        std::ofstream(save_path()) << "[data1]\nnivel=" << c.highest << "\n";
        g->nivcookie = c.highest;
        pass(c.level, 2, 12300);
        EXPECT_EQ(value("nivel"), c.nivel_after < 0 ? c.highest : c.nivel_after) << c.level << " of " << c.highest;
        EXPECT_EQ(g->nivcookie, c.nivel_after < 0 ? c.highest : c.nivel_after) << c.level;
        EXPECT_EQ(value(stars_key(c.level)), 2) << c.level;
        EXPECT_EQ(value(score_key(c.level)), 12300) << c.level;
    }
}

TEST_F(SaveFile, AStaleCopyOfTheGameNeverLowersTheHighestLevelAnotherCopyReached) {
    // This copy read "nivel" = 1 at boot; meanwhile another copy passed 26 levels.
    std::filesystem::remove(save_path());
    g->nivcookie = 1;
    std::ofstream(save_path()) << "[data1]\nnivel=27\nestrellas_nivel_20=3\nscore_nivel_20=12000\n";
    pass(1, 2, 10400);
    EXPECT_EQ(value("nivel"), 27);
    EXPECT_EQ(g->nivcookie, 27);
    EXPECT_EQ(value(stars_key(1)), 2);
    EXPECT_EQ(value(score_key(20)), 12000) << "another level's keys are the file's";
    IniFile f;
    f.open(save_path());
    EXPECT_EQ(f.read_string(kSaveSection, "md5", ""), save_digest(22400, game->settings.integrity_offset));
}

TEST_F(SaveFile, AWorseReplayReplacesTheBetterResultAndTheDigestFollowsTheTotal) {
    g->nivcookie = 5;
    pass(4, 3, 14000);
    pass(9, 1, 500); // never reached in order, but a result all the same
    pass(4, 1, 10300);
    EXPECT_EQ(value(stars_key(4)), 1);
    EXPECT_EQ(value(score_key(4)), 10300);
    const long long offset = game->settings.integrity_offset;
    EXPECT_EQ(read().read_string(kSaveSection, "md5", ""), save_digest(10800, offset));
    // The numbers are written as whole numbers, in the order of the result save.
    std::stringstream text;
    text << std::ifstream(save_path()).rdbuf();
    EXPECT_NE(text.str().find("estrellas_nivel_4=1\nscore_nivel_4=10300\n"), std::string::npos) << text.str();
}

TEST_F(SaveFile, TheTotalCountsAll100LevelsAndADamagedScoreCountsNothingOrALimit) {
    std::string text = "[data1]\n";
    for (int n = 1; n <= kLevels; ++n) text += score_key(n) + "=" + std::to_string(n) + "\n";
    write(text);
    EXPECT_EQ(load_total_points(*game), 5050);
    write("[data1]\nscore_nivel_1=10.75\nscore_nivel_2=abc\nscore_nivel_3=1e400\nscore_nivel_100=20.5\n"
          "score_nivel_0=999\nscore_nivel_101=999\n");
    EXPECT_EQ(load_total_points(*game), 31); // 10.75 + 20.5, rounded down
    write("[data1]\nscore_nivel_1=1e300\nscore_nivel_2=1e300\n");
    EXPECT_EQ(load_total_points(*game), 2000000000000);
    write("");
    EXPECT_EQ(load_total_points(*game), 0);
}

TEST(SaveDigest, IsTheMd5OfTheTotalLessTheOffset) {
    EXPECT_EQ(save_digest(1234, 1000), "289dff07669d7a23de0ef88d2f7129e7"); // "234"
    EXPECT_EQ(save_digest(0, 766), "da5083273f1bb24905b1bab2b37c76e2");     // "-766"
    // Far apart, the difference is still the exact decimal text.
    const long long most = std::numeric_limits<long long>::max();
    EXPECT_EQ(save_digest(-most, most), md5_hex("-18446744073709551614"));
    EXPECT_EQ(save_digest(most, -most), md5_hex("18446744073709551614"));
}

TEST_F(SaveFile, AnyStoredLevelReadsAsALevelThatExists) {
    const std::pair<const char*, int> cases[] = {{"30", 30}, {"0", 1},   {"-5", 1},  {"101", 100}, {"1e30", 100},
                                                 {"abc", 1}, {"7.9", 7}, {"nan", 1}, {"", 1},      {"100", 100}};
    for (const auto& [stored, level] : cases) {
        write(std::string("[data1]\nnivel=") + stored + "\nmd5=\"x\"\n");
        boot();
        EXPECT_EQ(g->nivel, level) << stored;
        EXPECT_EQ(g->nivcookie, level) << stored;
        EXPECT_EQ(load_map_progress(*game, 1, 35).nivel, level) << stored;
    }
}

TEST_F(SaveFile, StoredStarsReadAs0To3AndOnlyForTheLevelsAsked) {
    write("[data1]\nestrellas_nivel_1=3\nestrellas_nivel_2=9\nestrellas_nivel_3=-1\nestrellas_nivel_4=x\n"
          "estrellas_nivel_5=2.5\nestrellas_nivel_36=3\n");
    const MapProgress p = load_map_progress(*game, 1, 35);
    EXPECT_EQ((std::vector<int>{p.stars[1], p.stars[2], p.stars[3], p.stars[4], p.stars[5], p.stars[36]}),
              (std::vector<int>{3, 3, 0, 0, 2, 0}));
    const MapProgress odd = load_map_progress(*game, -20, 500); // never outside the table
    EXPECT_EQ(odd.stars[36], 3);
}

TEST_F(SaveFile, TheSmallAccessesWriteTheirOneKey) {
    g->hay_musica = 0;
    save_music_setting(*game);
    save_eula(*game);
    EXPECT_EQ(value("hay_musica"), 0);
    EXPECT_EQ(value("eula"), 0 + 1);

    int posts = 0;
    EXPECT_TRUE(post_achievement_once(*game, 12, [&] { ++posts; }));
    EXPECT_FALSE(post_achievement_once(*game, 12, [&] { ++posts; }));
    EXPECT_FALSE(post_achievement_once(*game, 0, [&] { ++posts; }));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(value("achiv12"), 1);

    g->nivcookie = 1;
    pass(1, 3, 11000);
    reset_highest_level(*game);
    EXPECT_EQ(value("nivel"), 1);
    EXPECT_EQ(g->nivel, 1);
    EXPECT_EQ(g->nivcookie, 1);
    EXPECT_EQ(value(stars_key(1)), 3); // the results stay
    EXPECT_EQ(load_total_points(*game), 11000);
}
