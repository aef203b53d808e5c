// One run of the game as the program drives it, without a window.
#include "game/session.h"
#include "support/game_fixture.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace kv;
namespace fs = std::filesystem;

namespace {

// Each test gets a temporary folder of its own. A Session is local to the test body, so it is gone
// before the destructor removes the folder. The fixed seed keeps runs repeatable.
struct SessionTest : ::testing::Test {
    std::string dir = kv::testing::make_temp_dir();
    ~SessionTest() override { fs::remove_all(dir); }
    Options options(const std::string& scene) const {
        Options o;
        o.headless = true;
        o.seed = 4;
        o.scene = scene;
        o.autoplay = true;
        return o;
    }
};

} // namespace

TEST_F(SessionTest, TheSoundLogIsKeptOnlyForADump) {
    for (bool dump : {false, true}) {
        Options o = options("room1");
        if (dump) o.dump = dir + "/d.json";
        Session s(o, KIVARO_SOURCE_DATA_DIR, dir);
        s.start();
        // Both passes play the same 900 frames; the one with a dump path shows that they do make
        // sounds, so the empty log of the other means something.
        for (int i = 0; i < 900; ++i) s.step();
        EXPECT_EQ(s.rt.sound().log().empty(), !dump) << dump;
    }
}

TEST_F(SessionTest, ADumpOfANameThatIsNotUtf8IsStillWritten) {
    Session s(options(""), KIVARO_SOURCE_DATA_DIR, dir);
    s.rt.add_scene("caf\xe9\xff");
    s.rt.start_scene_now("caf\xe9\xff");
    ASSERT_NO_THROW(s.write_dump(dir + "/d.json"));
    const auto j = nlohmann::json::parse(std::ifstream(dir + "/d.json"));
    // Neither byte forms valid UTF-8 here: e9 lacks its continuation bytes and ff is never valid.
    // Each becomes one U+FFFD, the bytes ef bf bd.
    EXPECT_EQ(j["scene"], "caf\xef\xbf\xbd\xef\xbf\xbd");
}

TEST_F(SessionTest, TheMonkeyPlaysAllItsFramesTheSameForTheSameSeed) {
    nlohmann::json runs[2];
    for (auto& run : runs) {
        // The pointer difference is the run's index, 0 or 1. With a shared folder the second run
        // would start from the first one's progress.
        const std::string save = dir + "/run" + std::to_string(&run - runs); // each from a fresh save
        fs::create_directories(save);
        Options o = options("menu");
        // options() turns autoplay on, so it is switched off here to leave the input to the
        // monkey.
        o.autoplay = false;
        o.monkey = true;
        o.frames = 20000;
        Session s(o, KIVARO_SOURCE_DATA_DIR, save);
        s.start();
        while (!s.finished()) s.step();
        EXPECT_EQ(s.rt.frame(), 20000); // a back key that ends the game starts it again
        run = s.dump();
    }
    EXPECT_EQ(runs[0], runs[1]);
}
