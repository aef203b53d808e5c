// The title menu: play and where it leads, the services' buttons, the credits, the music
// button in the menu and in a level, and the drifting decorations.
#include "frame/breathing.h"
#include "frame/entity_vars.h"
#include "screens/screens_fixture.h"

#include <string>

using namespace kv;

namespace {
struct Menu : kv::testing::ScreensFixture {};
} // namespace

TEST_F(Menu, PlayLeadsToHelpAtLevelsOneAndTwoElseToTheMapOfTheLevel) {
    struct Case {
        double nivel;
        const char* to;
    } cases[] = {{1, "room_ayuda"}, {2, "room_ayuda"}, {3, "room_mapa1"}, {25, "room_mapa2"}, {100, "room_mapa4"}};
    for (const auto& c : cases) {
        start("menu", {{"nivel", c.nivel}});
        step(5);
        watch_curtains();
        tap("btnplay");
        EXPECT_EQ(saved("eula"), 1);
        EXPECT_EQ(g->eula, 1);
        EXPECT_EQ(frames_to_leave(), 59) << c.nivel;
        EXPECT_EQ(rt.scene(), c.to) << c.nivel;
        expect_curtains_closed_at_change("play");
        // The menu's tune plays on into the next scene.
        EXPECT_TRUE(rt.sound().is_playing("music_menu_y_mapa")) << c.nivel;
    }
}

TEST_F(Menu, TheServicesButtonsAskOnlyWhenTheServicesAreThereAndNothingIsUp) {
    start("menu");
    step(70);
    tap("achievements");
    tap("leaderboards");
    EXPECT_TRUE(games.calls.size() == 1 && games.calls[0] == "sign_in");
    games.is_available = true;
    tap("achievements");
    tap("leaderboards");
    tap("compartir");
    EXPECT_EQ(games.calls.back(), "show_leaderboards");
    EXPECT_EQ(games.calls.end()[-2], "show_achievements");
    ASSERT_EQ(share.shared.size(), 1u);
    EXPECT_EQ(share.shared[0], "Play this game at " + game->settings.store_link);
    // The credits block every button but sound, until pressed away.
    tap("help");
    ASSERT_TRUE(rt.exists("cartel_creditos"));
    const auto calls = games.calls.size();
    rt.sound().clear_log();
    for (const char* b : {"achievements", "compartir", "help"}) {
        Entity* e = rt.first(b);
        const Box box = rt.box(*e);
        // Pressed through the credits, which go at the first press: so one button a time.
        tap((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        EXPECT_FALSE(rt.exists("cartel_creditos")) << b;
        if (std::string(b) != "help") tap("help");
    }
    EXPECT_EQ(games.calls.size(), calls);
    EXPECT_EQ(share.shared.size(), 1u);
    EXPECT_EQ(plays_of("pop_botones"), 3 * 2 + 2);
    // Play under the credits: no sound, no change.
    tap("help");
    rt.sound().clear_log();
    tap("btnplay");
    step(70);
    EXPECT_EQ(rt.scene(), "menu");
    EXPECT_EQ(plays_of("snd_cierra"), 0);
}

TEST_F(Menu, TheMusicButtonSwitchesTheSceneMusicAndKeepsTheSetting) {
    start("menu");
    step(5);
    EXPECT_TRUE(rt.sound().is_playing("music_menu_y_mapa"));
    EXPECT_EQ(rt.first("trompeta")->display_frame(), 0);
    tap("trompeta");
    EXPECT_FALSE(rt.sound().is_playing("music_menu_y_mapa"));
    EXPECT_EQ(rt.first("trompeta")->display_frame(), 1);
    EXPECT_EQ(saved("hay_musica"), 0);
    // Off from the start: no music in the menu, the button shows it off.
    boot("menu");
    EXPECT_FALSE(rt.sound().is_playing("music_menu_y_mapa"));
    EXPECT_EQ(rt.first("trompeta")->display_frame(), 1);
    tap("trompeta");
    EXPECT_TRUE(rt.sound().is_playing("music_menu_y_mapa"));
    EXPECT_EQ(saved("hay_musica"), 1);

    // In a level the button switches the level's loop, and only that.
    start("room1", {{"hay_musica", 0}});
    EXPECT_FALSE(rt.sound().is_playing("music_loop"));
    tap("trompeta");
    EXPECT_TRUE(rt.sound().is_playing("music_loop"));
    EXPECT_EQ(rt.sound().gain("music_loop"), 1);
    EXPECT_EQ(saved("hay_musica"), 1);
    EXPECT_EQ(g->hay_musica, 1);
    rt.sound().loop("snd_tic_tac");
    tap("trompeta");
    EXPECT_FALSE(rt.sound().is_playing("music_loop"));
    EXPECT_TRUE(rt.sound().is_playing("snd_tic_tac"));
    EXPECT_EQ(rt.first("trompeta")->display_frame(), 1);
    EXPECT_EQ(saved("hay_musica"), 0);
}

TEST_F(Menu, TitleAndButtonsBreatheAndCloudsComeBackFromTheRight) {
    start("menu");
    Entity* title = rt.first("titulo");
    step();
    // sin(1) / 10 after the first frame, the phase moved on by 0.05.
    EXPECT_NEAR(title->xscale, 1 + std::sin(1.0) / 10, 1e-12);
    EXPECT_NEAR(rt.first("btnplay")->yscale, 1 + std::sin(1.0) / 24, 1e-12);
    EXPECT_NEAR(title->v.get(var::dir_ancho), 1.05, 1e-12);
    Entity e;
    e.v[var::dir_ancho] = 359.99;
    breathe(e, Breath{1, 0.05, 1, 0.05});
    EXPECT_EQ(e.v.get(var::dir_ancho), 1);

    Entity* cloud = rt.first("nube1");
    double last = cloud->x;
    for (int i = 0; i < 2000 && cloud->x <= last; ++i) {
        last = cloud->x;
        step();
    }
    EXPECT_LT(last, -175 + 1.5);
    EXPECT_GE(cloud->x, 672);
    EXPECT_LE(cloud->x, 772);
    EXPECT_GE(cloud->y, 85);
    EXPECT_LE(cloud->y, 740);
}
