// The frame by itself, wired to no part of the game: it registers, and what it asks of the
// layer above (the back key's meaning in each scene, the curtains' way into a level) is an
// error until it is given, never silence.
#include "frame/back_key.h"
#include "frame/curtains.h"
#include "frame/game.h"
#include "game/subsystems.h"
#include "platform/data_error.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kv;

namespace {

// The empty list gives the game no parts, so nothing has set a back key table or a level entry.
// The runtime is declared before the game because the game is built on it and must be destroyed
// first.
struct FrameAlone : ::testing::Test {
    Runtime rt;
    Game game{rt, KIVARO_SOURCE_DATA_DIR, "", {}, false};
    FrameAlone() {
        rt.add_scene("test");
        rt.start_scene_now("test");
        rt.create("vk_back", -1000, -1000);
    }
    // A press and the frame that follows it, kept together so that a NameError from either comes
    // out of this one call.
    void back_key() {
        rt.back();
        rt.step();
    }
};

} // namespace

// The rows share one game and their order matters: the first needs a game that was never given a
// table, and each later row replaces the table before it. The last row leaves the fallback empty,
// which must fail just as having no table does.
TEST_F(FrameAlone, TheBackKeyDoesWhatTheTableGivesItsSceneAndNothingUnnamed) {
    std::string done;
    // The name is captured by copy because the action runs long after this call has returned; only
    // the result string is shared by reference.
    auto mark = [&](std::string what) { return [&done, what](Entity&) { done = what; }; };
    struct Case {
        const char* what;
        BackKeyScenes table;
        const char* done; // nullptr: a NameError
    } cases[] = {
        {"no table given", {}, nullptr},
        {"the scene named", {{{"test", mark("test")}, {"menu", mark("menu")}}, mark("otherwise")}, "test"},
        {"another scene named", {{{"menu", mark("menu")}}, mark("otherwise")}, "otherwise"},
        {"neither named nor covered", {{{"menu", mark("menu")}}, {}}, nullptr},
    };
    for (Case& c : cases) {
        done.clear();
        if (!c.table.by_scene.empty() || c.table.otherwise) set_back_key_scenes(game, std::move(c.table));
        if (c.done) {
            back_key();
            EXPECT_EQ(done, c.done) << c.what;
        } else {
            EXPECT_THROW(back_key(), NameError) << c.what;
            EXPECT_EQ(done, "") << c.what;
        }
    }
}

// The closing takes its full count of frames even though the curtains had opened for just one.
// Without an entry, the error comes on the very frame the curtains meet, and the same game can
// then be given an entry and closed again.
TEST_F(FrameAlone, CurtainsClosedOnALevelEnterItThroughTheGivenEntryAsTheyMeet) {
    open_curtains(game);
    rt.step();
    cerrar_cortinas(game);
    for (int i = 1; i < kCurtainFrames; ++i) rt.step();
    EXPECT_THROW(rt.step(), NameError) << "nothing enters a level";

    // Being static, the counter can be used by a lambda that captures nothing. It is set to 0
    // again because it would keep its value if the test ran twice in one process.
    static int entered = 0;
    entered = 0;
    set_level_entry(game, [](Game&) { ++entered; });
    cerrar_cortinas(game);
    for (int i = 1; i < kCurtainFrames; ++i) rt.step();
    EXPECT_EQ(entered, 0) << "not before the curtains meet";
    rt.step();
    EXPECT_EQ(entered, 1);
}

// The game's own parts are kept and one more is added whose table names an unknown scene.
// Construction itself must throw, before any key is pressed, and the message is caught and
// searched so that the error is known to name that scene.
TEST(Wiring, ABackKeyMeaningForASceneTheGameDoesNotHaveIsRefusedAtBoot) {
    std::vector<Subsystem> parts(game_subsystems().begin(), game_subsystems().end());
    parts.push_back({nullptr,
                     [](Game& game) {
                         BackKeyScenes table;
                         table.by_scene["room_mapa5"] = [](Entity&) {};
                         set_back_key_scenes(game, std::move(table));
                     },
                     nullptr});
    Runtime rt;
    try {
        Game game(rt, KIVARO_SOURCE_DATA_DIR, "", parts);
        FAIL() << "a back key for a scene that is not there was taken";
    } catch (const NameError& e) {
        EXPECT_NE(std::string(e.what()).find("room_mapa5"), std::string::npos) << e.what();
    }
}
