// The designer's loop: a level file played from anywhere is read again when it changes.
#include "game/session.h"
#include "support/game_fixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kv;
namespace fs = std::filesystem;

TEST(LevelFile, AWindowReadsTheFileAgainWhenItChangesAndKeepsPlayingABrokenOne) {
    const std::string dir = kv::testing::make_temp_dir();
    const std::string file = dir + "/mine.scene";
    std::stringstream shipped;
    shipped << std::ifstream(std::string(KIVARO_SOURCE_DATA_DIR) + "/scenes/room2.scene").rdbuf();
    std::ofstream(file) << shipped.str();

    Options opts;
    opts.headless = true;
    opts.level = 2;
    opts.level_file = file;
    Session s(opts, KIVARO_SOURCE_DATA_DIR, dir);
    s.start();
    for (int i = 0; i < 40; ++i) s.step();
    ASSERT_EQ(s.rt.scene(), "room2");
    auto walls_at = [&](double x, double y) {
        int n = 0;
        s.rt.each("muro", [&](Entity& e) { n += e.x == x && e.y == y; });
        return n;
    };
    EXPECT_EQ(walls_at(192, 640), 0);

    auto touch = [&](const std::string& text) {
        std::ofstream(file) << text;
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
        while (s.rt.frame() % 30 != 0) s.step();
        s.poll_level_file();
        for (int i = 0; i < 5; ++i) s.step();
    };
    // A wall added in the editor is there once the level starts anew.
    touch(shipped.str() + "muro 192 640\n");
    EXPECT_EQ(s.rt.scene(), "room2");
    EXPECT_EQ(walls_at(192, 640), 1);
    // A broken file is reported and the level plays on as it was.
    touch("legend T moviles\ngrid 0 64\nT Z\nend\n");
    EXPECT_EQ(s.rt.scene(), "room2");
    EXPECT_EQ(walls_at(192, 640), 1);
    fs::remove_all(dir);
}
