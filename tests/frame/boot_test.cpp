#include "frame/game.h"
#include "frame/save_file.h"
#include "platform/digest.h"
#include "support/game_fixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace kv;
using kv::testing::GameFixture;

namespace {

// The temporary stream lives until the end of the statement, long enough for the copy. A file that
// cannot be opened gives an empty string, so a missing file shows up as a failed comparison.
std::string slurp(const std::string& path) {
    std::stringstream ss;
    ss << std::ifstream(path).rdbuf();
    return ss.str();
}

struct Boot : GameFixture {};

} // namespace

TEST_F(Boot, FirstStartWithoutASaveFile) {
    ASSERT_FALSE(std::filesystem::exists(save_path()));
    boot();
    EXPECT_EQ(g->nivel, 1);
    EXPECT_EQ(g->nivcookie, 1);
    EXPECT_EQ(g->hay_musica, 1);
    EXPECT_EQ(g->eula, 0);
    EXPECT_EQ(g->kuki, "kivaro.ini");
    // The file holds the digest of a total of 0 points, alone: MD5 of "-7919", the total less
    // the integrity offset of the settings.
    ASSERT_EQ(game->settings.integrity_offset, 7919);
    // The whole text is compared, so a start that also wrote its default values, such as the level
    // or the music setting, would fail here.
    EXPECT_EQ(slurp(save_path()), "[data1]\nmd5=\"9afa69363ffd9c88ec0d604e561bdfc2\"\n");
    EXPECT_EQ(rt.scene(), "test");
    // The services were started in order, the phone kept awake.
    EXPECT_EQ(games.calls, (std::vector<std::string>{"sign_in"}));
    // Comparing the whole list also catches a service started twice or with another ad unit.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"start " + game->settings.ad_unit}));
    EXPECT_EQ(power.times, 1);
}

TEST(SaveDigest, IsTheMd5OfTheTotalLessTheOffsetInDecimal) {
    EXPECT_EQ(save_digest(0, 0), "cfcd208495d565ef66e7dff9f98764da");      // "0"
    EXPECT_EQ(save_digest(1500, 500), "a9b7ba70783b617e9998dc4dd82eb3c5"); // "1000"
    EXPECT_EQ(save_digest(0, 7), "74687a12d3915d3c4d83f1af7b3683d5");      // "-7"
}

TEST_F(Boot, ASavedGameIsReadAndItsDigestLeftAlone) {
    // The values differ from those of a first start, so a default cannot pass for a value that was
    // read. The md5 is no real digest, so a start that recomputed it would change the file.
    const std::string saved = "[data1]\neula=1\nnivel=30\nhay_musica=0\nmd5=\"something\"\nscore_nivel_4=900\n";
    // The unnamed stream closes at the end of the statement, so the text is on disk before boot()
    // opens the file.
    std::ofstream(save_path()) << saved;
    boot();
    EXPECT_EQ(g->eula, 1);
    EXPECT_EQ(g->nivel, 30);
    EXPECT_EQ(g->nivcookie, 30);
    EXPECT_EQ(g->hay_musica, 0);
    EXPECT_EQ(slurp(save_path()), saved); // not written
}

// A save edited by hand: what boot reads is used as it stands (the music plays only while
// `hay_musica` is 1; the level is read as a whole one, 1 to 100), and the dump writes it so.
TEST_F(Boot, AHandEditedSaveIsUsedAndDumpedAsItStands) {
    struct Case {
        const char* save;
        double eula, nivel, hay_musica;
        const char* dumped; // eula, nivel and hay_musica as the dump writes them
    } cases[] = {
        {"nivel=2.5", 0, 2, 1, "0.0 2.0 1.0"},
        {"hay_musica=2", 0, 1, 2, "0.0 1.0 2.0"},
        {"hay_musica=0.5\neula=2.5", 2.5, 1, 0.5, "2.5 1.0 0.5"},
        {"eula=1\nnivel=7.9\nhay_musica=0", 1, 7, 0, "1.0 7.0 0.0"},
        {"nivel=-3\nhay_musica=-1\neula=-0.25", -0.25, 1, -1, "-0.25 1.0 -1.0"},
        {"nivel=1e300\nhay_musica=1e-9", 0, 100, 1e-9, "0.0 100.0 1e-09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save);
        std::ofstream(save_path()) << "[data1]\n" << c.save << "\n";
        boot();
        EXPECT_EQ(g->eula, c.eula);
        EXPECT_EQ(g->nivel, c.nivel);
        EXPECT_EQ(g->nivcookie, c.nivel);
        EXPECT_EQ(g->hay_musica, c.hay_musica);
        const nlohmann::json j = g->to_json();
        EXPECT_EQ(j["eula"].dump() + " " + j["nivel"].dump() + " " + j["hay_musica"].dump(), c.dumped);
    }
}

// Flags and counts are bools and ints, but every number of the dump is still written as a
// double ("1.0"), as it always was: only the fonts and the grid are whole numbers there.
TEST_F(Boot, EveryNumberOfTheSharedVariablesIsDumpedAsADouble) {
    boot();
    g->jugando = true;
    g->loaded = true;
    g->iz_o_der = true;
    g->contadas = 3;
    g->estrellas = 2;
    g->objetivo_oro_tmp = 4;
    const nlohmann::json j = g->to_json();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& name = it.key();
        const nlohmann::json& value = it.value();
        if (name == "font" || name == "font_peq" || name == "font1" || name == "mapa") continue;
        const auto check = [&name](const nlohmann::json& v) {
            EXPECT_TRUE(v.is_string() || v.is_number_float()) << name << " " << v.dump();
        };
        if (value.is_array())
            for (const auto& v : value) check(v);
        else check(value);
    }
    EXPECT_EQ(j["jugando"].dump() + j["loaded"].dump() + j["iz_o_der"].dump() + j["contadas"].dump(), "1.01.01.03.0");
    EXPECT_EQ(j["objetivo_hielo"][30].dump() + j["objetivo_oro"][90].dump() + j["vect_nivel"][7].dump(), "1.09.07.0");
    EXPECT_EQ(j["objetivo_puntos"][0].dump(), "null"); // the goal no score reaches
}

TEST_F(Boot, ABootAfterTheFinalSceneStartsFromLevelOneAndKeepsTheRest) {
    const std::string saved = "[data1]\nnivel=1\nmd5=\"x\"\nestrellas_nivel_100=3\nscore_nivel_100=15000\nachiv100=1\n";
    std::ofstream(save_path()) << saved;
    boot();
    g->nivel = 57; // whatever the run had reached
    g->jugando = true;
    g->fiesta = 6;
    g->colores[3] = kBlack;
    rt.start_scene_now("init");
    rt.step();
    EXPECT_EQ(g->nivel, 1);
    EXPECT_EQ(g->nivcookie, 1);
    EXPECT_FALSE(g->jugando);
    EXPECT_EQ(g->fiesta, 1);
    EXPECT_EQ(g->colores[3], Colour::hex(0xC0C0C0));
    EXPECT_EQ(slurp(save_path()), saved);
}

TEST_F(Boot, StartValuesTablesAndGoals) {
    boot();
    EXPECT_FALSE(g->jugando);
    EXPECT_EQ(g->fiesta, 1);
    EXPECT_EQ(g->sonidoficha, 1);
    EXPECT_FALSE(g->iz_o_der);
    // Four different fall sounds, each one the sound list holds; entry 0 is never played.
    std::set<std::string> falls(g->sonidocaida.begin() + 1, g->sonidocaida.end());
    EXPECT_EQ(falls.size(), 4u);
    for (const std::string& s : falls) EXPECT_TRUE(rt.sound().known(s)) << s;
    // Eight different colours for the floating numbers, each bright on the dark board.
    std::set<std::uint32_t> colours;
    for (Colour c : g->colores) {
        colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
        EXPECT_GE(std::max({c.r, c.g, c.b}), 0xC0);
    }
    EXPECT_EQ(colours.size(), 8u);
    for (int n = 1; n <= 100; ++n) EXPECT_EQ(g->vect(n), n);
    // The drawing defaults.
    EXPECT_EQ(rt.draw().font(), g->font);
    EXPECT_EQ(rt.draw().halign(), HAlign::left);
    EXPECT_EQ(rt.draw().valign(), VAlign::middle);
    EXPECT_EQ(rt.draw().colour(), kWhite);
    const FontInfo* f = rt.draw().font_info(g->font);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->first, 32);
    EXPECT_EQ(f->gap, -8);
    EXPECT_EQ(rt.draw().font_info(g->font_peq)->gap, -8);

    // Goals: {level, points, jelly, gold}.
    const int goals[][4] = {{1, 10000, 0, 0},  {24, 10000, 0, 0}, {25, 10000, 1, 0}, {49, 10000, 1, 0}, {50, 15000, 1, 2},
                            {52, 15000, 1, 0}, {56, 15000, 0, 3}, {65, 15000, 1, 5}, {66, 15000, 0, 4}, {73, 15000, 0, 3},
                            {79, 15000, 1, 1}, {90, 15000, 1, 9}, {97, 15000, 1, 8}, {100, 15000, 1, 0}};
    for (const auto& row : goals) {
        EXPECT_EQ(g->goal_points(row[0]), row[1]) << row[0];
        EXPECT_EQ(g->goal_jelly(row[0]), row[2]) << row[0];
        EXPECT_EQ(g->goal_gold(row[0]), row[3]) << row[0];
    }
    int gold_levels = 0, no_jelly_from_25 = 0;
    for (int n = 1; n <= 100; ++n) {
        gold_levels += g->goal_gold(n) > 0;
        no_jelly_from_25 += n >= 25 && g->goal_jelly(n) == 0;
    }
    EXPECT_EQ(gold_levels, 16);
    EXPECT_EQ(no_jelly_from_25, 3); // 56, 66 and 73
}

TEST_F(Boot, TablesAreNeverReadOutsideTheirRowsWhateverTheLevel) {
    boot();
    // NaN compares false with every number, so a check that only rejects values below 1 or above
    // 100 would let it through to the table.
    for (double level : {0.0, -3.0, 101.0, 1e9, 2.5, std::nan("")}) {
        EXPECT_EQ(g->vect(level), 0) << level;
        EXPECT_EQ(g->goal_gold(level), 0) << level;
        EXPECT_GT(g->goal_points(level), 1e300) << level; // a goal no score reaches
    }
    EXPECT_EQ(g->cell(-1, 0), kFree);
    EXPECT_EQ(g->cell(8, 0), kFree);
    EXPECT_EQ(g->cell(0, 10), kFree);
    // The column and the row are both one past the last, 7 and 9. Nothing is checked afterwards:
    // the call only has to return.
    g->set_cell(8, 10, 3); // ignored
}

TEST_F(Boot, TheListenerTurnsOnlyALoadNoticeIntoLoaded) {
    boot();
    ASSERT_EQ(rt.count("social_event"), 1);
    // The event waits in pending until step() runs a frame, so the effect can only be checked
    // after that.
    ads.pending.push_back(ServiceEvent{{{"type", "interstitial_closed"}}});
    step();
    EXPECT_EQ(g->loaded, 0);
    ads.pending.push_back(ServiceEvent{{{"type", "interstitial_load"}}});
    step();
    EXPECT_EQ(g->loaded, 1);
    ads.pending.push_back(ServiceEvent{{{"type", "reward"}}});
    step();
    EXPECT_EQ(g->loaded, 1);
    // The one listener outlives its scene and a second boot does not add another.
    boot();
    EXPECT_EQ(rt.count("social_event"), 1);
    EXPECT_EQ(g->loaded, 1);
}

TEST_F(Boot, ParticleEffectsBurstAndARepeatedBootReplacesThem) {
    boot();
    auto& p = rt.particles();
    ASSERT_EQ(p.system_count(), 4);
    // Effect 3, four particles, at 120, 300: the count and the place are checked on the system
    // that belongs to the effect.
    game->burst(3, 4, 120, 300);
    const int sys3 = 2; // effects 1..4 own systems 0..3
    ASSERT_EQ(p.particles(sys3).size(), 4u);
    for (const Particle& q : p.particles(sys3)) {
        EXPECT_EQ(q.x, 120);
        EXPECT_EQ(q.y, 300);
        EXPECT_EQ(p.type(q.type).image, rt.images().id("particula3"));
        EXPECT_GE(q.size, 0.8);
        EXPECT_LE(q.size, 1.0);
    }
    EXPECT_EQ(p.system_depth(sys3), -5);
    boot();
    // A second start that added its effects to the old ones would give 8 here.
    EXPECT_EQ(p.system_count(), 4);
    EXPECT_EQ(p.type_count(), 4);
    EXPECT_EQ(p.emitter_count(), 4);
    game->burst(0, 4, 0, 0); // no effect 0 or 5: nothing happens
    game->burst(5, 4, 0, 0);
}

TEST_F(Boot, ASaveThatCannotBeReadIsLeftAsItIsAndTheGamePlaysWithTheDefaults) {
    std::filesystem::create_directory(save_path());
    // A file inside the folder shows whether the start emptied or replaced it.
    std::ofstream(save_path() + "/progress") << "kept";
    // The list of troubles outlives a single test, so it is emptied to make the count below belong
    // to this one.
    file_troubles().clear();
    boot();
    EXPECT_EQ(g->nivel, 1);
    EXPECT_EQ(g->hay_musica, 1);
    EXPECT_EQ(rt.scene(), "test");
    EXPECT_TRUE(std::filesystem::is_directory(save_path()));
    EXPECT_EQ(slurp(save_path() + "/progress"), "kept");
    boot(); // said once, however often the file is opened
    ASSERT_EQ(file_troubles().size(), 1u);
    EXPECT_NE(file_troubles()[0].find("it is a folder"), std::string::npos) << file_troubles()[0];
}
