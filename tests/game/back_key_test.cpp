// The back key in every scene, the exit sign, and the curtains that close over each change.
#include "screens/screens.h"
#include "screens/screens_fixture.h"

#include <string>

using namespace kv;

namespace {

struct BackKey : kv::testing::ScreensFixture {};

} // namespace

// The cases sit on both sides of each change of map: 24 and 25, 45 and 46, 70 and 71. A level past
// the last, 101, still ends on the fourth map.
TEST_F(BackKey, ALevelLeavesForTheMapOfTheLevelReadWhenTheCurtainsMeet) {
    struct Case {
        double nivel;
        const char* map;
    } cases[] = {{24, "room_mapa1"}, {25, "room_mapa2"}, {45, "room_mapa2"},  {46, "room_mapa3"},
                 {70, "room_mapa3"}, {71, "room_mapa4"}, {100, "room_mapa4"}, {101, "room_mapa4"}};
    for (const auto& c : cases) {
        start("room1");
        // Level 3 belongs to the first map, so each case from 25 on would fail if the map were
        // chosen at the press.
        g->nivel = 3; // changed before the curtains meet: the later value counts
        back();
        g->nivel = c.nivel;
        EXPECT_EQ(frames_to_leave(), 60) << c.nivel;
        EXPECT_EQ(rt.scene(), c.map) << c.nivel;
    }
}

TEST_F(BackKey, ALevelPassedSignStaysInFrontAndTheDisplayLeaves) {
    start("room1");
    step(5);
    back();
    EXPECT_FALSE(rt.sound().is_playing("music_loop"));
    EXPECT_EQ(plays_of("snd_cierra"), 1);
    // The signs have to exist by now, since first() is dereferenced here without a check.
    for (const char* k : {"cartel_superado", "ir_a_mapa", "next_level", "replay"}) EXPECT_EQ(rt.first(k)->depth, -1) << k;
    step(20);
    EXPECT_EQ(rt.first("score")->y, -200);
    EXPECT_EQ(rt.first("level")->y, 1210);
    EXPECT_EQ(saved("nivel"), -1) << "leaving a level writes nothing";
}

TEST_F(BackKey, HelpAndObjectivesAndAMapLeaveBehindTheCurtains) {
    // This scene is made of one placement, vk_back, far off at -10000, so the back key alone can
    // drive it.
    rt.add_scene("objetivos", [] {
        SceneData d;
        d.placements.push_back(Placement{"vk_back", -10000, -10000});
        return d;
    }());
    struct Case {
        const char* scene;
        double nivel;
        const char* to;
    } cases[] = {
        {"room_ayuda", 1, "menu"},
        // Level 30, chosen on the first map, is shown on the second.
        {"objetivos", 30, "room_mapa2"},
        {"room_mapa1", 1, "menu"},
        {"room_mapa3", 50, "menu"},
    };
    for (const auto& c : cases) {
        // The level goes into both the starting values and the live variable, so the two agree
        // whichever one is read. Level 30 lies between 25 and 45, hence room_mapa2.
        start(c.scene, {{"nivel", c.nivel}});
        g->nivel = c.nivel;
        step(100);
        // Watching has to start before the press, for the check after the change to cover the
        // whole closing.
        watch_curtains();
        back();
        EXPECT_EQ(frames_to_leave(), 60) << c.scene;
        EXPECT_EQ(rt.scene(), c.to) << c.scene;
        expect_curtains_closed_at_change(c.scene);
    }
}

TEST_F(BackKey, HelpLeftBeforeTheGoButtonCameNeverShowsIt) {
    start("room_ayuda");
    step(200);
    back();
    step(60);
    EXPECT_EQ(rt.scene(), "menu");
}

// The second press comes 30 frames after the first. Were the first countdown kept, the scene would
// change 30 frames later; 60 are expected, 90 after the first press.
TEST_F(BackKey, ASecondPressPutsTheChangeOffUntilSixtyFramesAfterIt) {
    start("room_ayuda");
    step(10);
    back();
    step(30);
    back();
    EXPECT_EQ(frames_to_leave(), 60);
    EXPECT_EQ(rt.scene(), "menu");
}

TEST_F(BackKey, TheMenuAsksBeforeQuittingAndNoTakesTheQuestionBack) {
    start("menu");
    step(70);
    // The second round shows that taking the question back leaves nothing that stops it from being
    // asked again.
    for (int round = 0; round < 2; ++round) {
        back();
        for (const char* k : {"cartel_exitgame", "exityes", "exitno"}) EXPECT_EQ(rt.count(k), 1) << k << round;
        // YES stands 20 px above NO, but each draws (and takes presses on) its pill so that the
        // two stand level, side by side.
        const Box yes = rt.box(*rt.first("exityes")), no = rt.box(*rt.first("exitno"));
        // The boxes are compared, not the positions, because the positions differ by those 20 px.
        EXPECT_EQ(yes.top, no.top);
        EXPECT_EQ(yes.bottom, no.bottom);
        EXPECT_LT(yes.right, no.left);
        back();
        for (const char* k : {"cartel_exitgame", "exityes", "exitno"}) EXPECT_EQ(rt.count(k), 0) << k << round;
    }
    back();
    tap("exitno");
    EXPECT_FALSE(rt.exists("cartel_exitgame"));
    EXPECT_FALSE(rt.quit_requested());
    // The sign blocks play, the credits do not block the sign.
    back();
    tap("btnplay");
    // A change of scene takes 60 frames in these tests, so 80 are enough to show that play did not
    // start one.
    step(80);
    EXPECT_EQ(rt.scene(), "menu");
    tap("exitno");
    tap("help");
    ASSERT_TRUE(rt.exists("cartel_creditos"));
    back();
    EXPECT_TRUE(rt.exists("cartel_exitgame"));
    tap("exityes");
    EXPECT_TRUE(rt.quit_requested());
    // YES only raises the quit request; the scene itself does not change.
    EXPECT_EQ(rt.scene(), "menu");
}

TEST_F(BackKey, TheFinalSceneStartsOverFromLevelOneAtThePress) {
    start("room_pantalla_final", {{"nivel", 100}, {"estrellas_nivel_100", 3}, {"score_nivel_100", 12000}});
    step(10);
    back(); // too early: the closing text has not been read
    EXPECT_EQ(saved("nivel"), 100);
    // Ten frames more than an accepted press needs; -1 means that the scene was not left in that
    // time.
    EXPECT_EQ(frames_to_leave(70), -1);
    while (!final_text_read(*game)) step();
    back();
    // These three are checked before any further frame: the save and both live values go back to 1
    // at the press, not at the change of scene.
    EXPECT_EQ(saved("nivel"), 1);
    EXPECT_EQ(g->nivel, 1);
    EXPECT_EQ(g->nivcookie, 1);
    EXPECT_EQ(frames_to_leave(), 60);
    EXPECT_EQ(rt.scene(), "init");
    step();
    EXPECT_EQ(rt.scene(), "menu");
    // Starting over resets the level reached, while the stars and score of level 100 stay in the
    // save.
    EXPECT_EQ(saved("estrellas_nivel_100"), 3);
    EXPECT_EQ(saved("score_nivel_100"), 12000);
}
