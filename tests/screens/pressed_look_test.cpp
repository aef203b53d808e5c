// Every button answers a press in the frame it lands: drawn with its pressed look from that
// frame on, while the finger stays down, and for a moment after a quick tap. (The exit
// sign's NO and the credits sign are not here: a press takes them away in its frame.)
#include "frame/pressed_look.h"
#include "screens/screens_fixture.h"

#include <string>
#include <vector>

using namespace kv;

namespace {

struct PressedLooks : kv::testing::ScreensFixture {
    // Whether the last frame drew `image` standing on e's position, seen or unseen (opacity 0,
    // so that a window makes it with the scene).
    bool drew_at(const std::string& image, const Entity& e, bool in_sight = true) {
        const int id = rt.images().id(image);
        for (const DrawCmd& c : rt.draw().commands())
            if (c.type == DrawCmd::Type::image && c.image == id && c.x == e.x && c.y == e.y && (c.alpha > 0) == in_sight)
                return true;
        return false;
    }
    void press_middle_of(const Entity& e) {
        const Box b = rt.box(e);
        rt.press((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    }
};

} // namespace

TEST_F(PressedLooks, EveryButtonLooksPressedInTheFrameOfItsPress) {
    struct Button {
        const char* kind;
        const char* own;     // its image
        const char* pressed; // drawn in its place, or over it
    };
    const std::vector<Button> buttons = {
        {"btnplay", "btnplay", "btnplay_pulsado"},
        {"achievements", "achievements", "achievements_pulsado"},
        {"leaderboards", "leaderboards", "leaderboards_pulsado"},
        {"compartir", "compartir", "compartir_pulsado"},
        {"help", "help", "help_pulsado"},
        {"exityes", "exityes", "exityes_pulsado"},
        {"trompeta", "trompeta", "trompeta_pulsado"},
        {"botongo", "botongo", "botongo_pulsado"},
        {"next_level", "next_level", "next_level_pulsado"},
        {"ir_a_mapa", "ir_a_mapa", "ir_a_mapa_pulsado"},
        {"replay", "replay", "replay_pulsado"},
        {"cartel_no_superado", "cartel_no_superado", "cartel_no_superado_pulsado"},
        {"globo", "globo", "globo_pulsado"},
        {"10000", "tarjeta_10000", "tarjeta_10000_pulsado"},
        {"15000_dinero_hielo", "tarjeta_15000_dinero_hielo", "tarjeta_15000_dinero_hielo_pulsado"},
        {"ir_a_7", "boton_nivel", "boton_nivel_pulsado"},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.kind);
        start("test");
        Entity& e = rt.create(b.kind, 256, 455);
        e.visible = true; // the help's go button comes into sight only after a while
        step();
        EXPECT_TRUE(drew_at(b.own, e));
        EXPECT_FALSE(drew_at(b.pressed, e));
        EXPECT_TRUE(drew_at(b.pressed, e, false)) << "not made with the scene";
        step();
        EXPECT_FALSE(drew_at(b.pressed, e, false)) << "drawn unseen more than once";
        press_middle_of(e);
        step();
        EXPECT_TRUE(drew_at(b.pressed, e)) << "not in the frame of the press";
    }
}

TEST_F(PressedLooks, TheLookLastsWhileHeldAndAMomentAfterATap) {
    start("test");
    Entity& e = rt.create("achievements", 150, 700);
    // Held for half a second: pressed throughout; let go, it lasts its few frames more.
    press_middle_of(e);
    for (int i = 0; i < 30; ++i) {
        step();
        ASSERT_TRUE(drew_at("achievements_pulsado", e)) << i;
    }
    rt.release(0, 0);
    step();
    EXPECT_FALSE(drew_at("achievements_pulsado", e));
    // A tap (let go in the next frame) shows for kPressedFrames frames, then the button is
    // itself again.
    press_middle_of(e);
    step();
    rt.release(0, 0);
    int shown = 1;
    for (int i = 0; i < 30; ++i) {
        step();
        shown += drew_at("achievements_pulsado", e);
    }
    EXPECT_EQ(shown, kPressedFrames);
    EXPECT_TRUE(drew_at("achievements", e));
    // A press elsewhere leaves it as it is.
    rt.press(10, 10);
    step();
    EXPECT_FALSE(drew_at("achievements_pulsado", e));
}

TEST_F(PressedLooks, AMenuButtonUnderTheCreditsSoundsButDoesNotLookPressed) {
    // A press on the credits sign reaches the buttons beneath it too; they play their sound,
    // as every button does, but the press is the sign's, so they do not look pressed.
    start("menu");
    step(70);
    Entity* trophy = rt.first("achievements");
    ASSERT_NE(trophy, nullptr);
    rt.create("cartel_creditos", 0, 0);
    step();
    const int pops = plays_of("pop_botones");
    press_middle_of(*trophy);
    step();
    EXPECT_EQ(rt.count("cartel_creditos"), 0);
    EXPECT_EQ(plays_of("pop_botones") - pops, 2); // the sign's and the trophy's
    EXPECT_FALSE(drew_at("achievements_pulsado", *trophy));
    // With the sign gone, a press shows.
    rt.release(0, 0);
    step();
    press_middle_of(*trophy);
    step();
    EXPECT_TRUE(drew_at("achievements_pulsado", *trophy));
}
