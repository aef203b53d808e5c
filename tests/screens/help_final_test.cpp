// Help on a first start, the final scene and its start over, and the explanation balloon.
#include "screens/screens.h"
#include "screens/screens_fixture.h"

#include <algorithm>

using namespace kv;

namespace {
struct Screens : kv::testing::ScreensFixture {};
} // namespace

TEST_F(Screens, HelpBringsItsGoButtonAfterFiveSecondsAndGoesToTheFirstMap) {
    start("room_ayuda", {{"nivel", 2}});
    Entity* go = rt.first("botongo");
    Entity* hand = rt.first("ayuda_mano");
    const double hx = hand->x;
    step(299);
    EXPECT_FALSE(go->visible);
    EXPECT_NE(hand->x, hx) << "the hand shows the gesture";
    step();
    EXPECT_TRUE(go->visible);
    EXPECT_EQ(plays_of("snd_botongo"), 1);
    step(80);
    EXPECT_EQ(go->x, 256);
    tap("botongo");
    EXPECT_EQ(frames_to_leave(), 59);
    EXPECT_EQ(rt.scene(), "room_mapa1");
}

TEST_F(Screens, TheFinalPictureStartsOverAndTheMapsLockAgain) {
    start("room_pantalla_final",
          {{"nivel", 100}, {"estrellas_nivel_1", 3}, {"estrellas_nivel_30", 2}, {"score_nivel_30", 9000}, {"achiv30", 1}});
    Entity* text = rt.first("texto_final");
    EXPECT_EQ(text->y, 910);
    step(100);
    EXPECT_NEAR(text->y, 880, 1e-9);
    // Before the last line of the text shows, neither a tap nor the back key counts.
    tap(256, 400);
    back();
    step(61);
    EXPECT_EQ(rt.scene(), "room_pantalla_final");
    EXPECT_EQ(saved("nivel"), 100);
    // "TAP TO PLAY AGAIN" comes into view 47 s in.
    int frames = 101;
    for (; !final_text_read(*game); ++frames) step();
    EXPECT_NEAR(frames, 2800, 60);
    rt.press(256, 400);
    step();
    EXPECT_EQ(rt.scene(), "init") << "at once, without curtains";
    EXPECT_EQ(saved("nivel"), 1);
    rt.release(256, 400);
    step();
    EXPECT_EQ(rt.scene(), "menu");
    EXPECT_EQ(g->nivel, 1);
    // From the menu, through help, onto a first map where only level 1 is open.
    step(70);
    tap("btnplay");
    step(60);
    ASSERT_EQ(rt.scene(), "room_ayuda");
    step(380);
    tap("botongo");
    step(60);
    ASSERT_EQ(rt.scene(), "room_mapa1");
    EXPECT_EQ(rt.first("ir_a_1")->x, placed("room_mapa1", "ir_a_1").first);
    EXPECT_LT(rt.first("ir_a_2")->x, -4000);
    EXPECT_EQ(rt.count("candado"), 34);
    EXPECT_EQ(saved("estrellas_nivel_30"), 2);
    EXPECT_EQ(saved("score_nivel_30"), 9000);
    EXPECT_EQ(saved("achiv30"), 1);
}

TEST_F(Screens, TheBalloonHoldsPlayUntilItIsPressed) {
    // Level 1 explains chains: its balloon comes after the level start, so play waits.
    start("room1");
    step(70);
    EXPECT_EQ(g->jugando, 0);
    Entity* boss = rt.first("jefe");
    Entity* balloon = rt.first("globo");
    Entity* card = rt.first("explicacion_1");
    ASSERT_TRUE(boss && balloon && card);
    const double bx = boss->x, gx = balloon->x, cx = card->x;
    // A chain cannot start while it is up.
    tap(32, 64 * 10 + 32);
    EXPECT_EQ(g->contadas, 0);
    // It says to tap it: a hand on its "TAP TO PLAY" tab grows and shrinks.
    const int hand = rt.images().id("globo_mano");
    double smallest = 2, largest = 0;
    for (int i = 0; i < 40; ++i) {
        step();
        for (const DrawCmd& c : rt.draw().commands())
            if (c.type == DrawCmd::Type::image && c.image == hand)
                smallest = std::min(smallest, c.xscale), largest = std::max(largest, c.xscale);
    }
    EXPECT_LT(smallest, 0.95);
    EXPECT_GT(largest, 1.05);
    EXPECT_EQ(g->jugando, 0);
    tap(balloon->x + 222, balloon->y + 196); // on the tab
    EXPECT_EQ(g->jugando, 1);
    step(25);
    EXPECT_EQ(boss->x, bx + 600);
    EXPECT_EQ(balloon->x, gx + 600);
    EXPECT_EQ(card->x, cx + 600);
    // Without the boss the press moves the balloon away but play stays held.
    rt.remove(*boss);
    Entity& again = rt.create("globo", 100, 200);
    EXPECT_EQ(g->jugando, 0);
    tap(again.x + 200, again.y + 100);
    EXPECT_EQ(g->jugando, 0);
}
