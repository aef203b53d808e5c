// The world maps: locks and stars from the save file, the markers and their guard, the level
// buttons, and the achievement posted once per level.
#include "screens/screens_fixture.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace kv;

namespace {

struct Maps : kv::testing::ScreensFixture {
    std::string button(int n) { return "ir_a_" + std::to_string(n); }
    // Every level of the map's range: open where it was placed, or locked (a padlock in its
    // place, the button 5000 pixels to the left), with the stars marker of its save on it.
    void expect_levels(const std::string& map, int first, int last, int highest) {
        for (int n = first; n <= last; ++n) {
            const auto [x, y] = placed(map, button(n));
            Entity* b = rt.first(button(n));
            ASSERT_NE(b, nullptr) << map << " " << n;
            EXPECT_EQ(b->display_frame(), n - 1);
            const bool open = n <= highest;
            EXPECT_EQ(b->x, open ? x : x - 5000) << map << " " << n;
            EXPECT_EQ(b->y, y);
            bool lock = false;
            rt.each("candado", [&](Entity& c) { lock |= c.x == x && c.y == y; });
            EXPECT_EQ(lock, !open) << map << " " << n;
        }
    }
    Entity* stars_at(int n) {
        Entity* b = rt.first(button(n));
        Entity* found = nullptr;
        rt.each("estrellas", [&](Entity& s) {
            if (b && s.x == b->x && s.y == b->y) found = &s;
        });
        return found;
    }
};

} // namespace

TEST_F(Maps, LocksAndStarsFollowTheSaveFile) {
    start("room_mapa1", {{"nivel", 1}, {"estrellas_nivel_1", 2}, {"estrellas_nivel_2", 3}});
    expect_levels("room_mapa1", 1, 35, 1);
    ASSERT_NE(stars_at(1), nullptr);
    EXPECT_EQ(stars_at(1)->display_frame(), 1);
    // A locked level keeps its stars, out of view with its button.
    ASSERT_NE(stars_at(2), nullptr);
    EXPECT_LT(stars_at(2)->x, -4000);
    EXPECT_EQ(rt.count("estrellas"), 2);
    // A padlock shows its level's number: the level's button drawn greyed in its place.
    step();
    const int button_image = rt.images().id("boton_nivel");
    for (int n = 2; n <= 35; ++n) {
        const auto [x, y] = placed("room_mapa1", button(n));
        bool greyed = false;
        for (const DrawCmd& c : rt.draw().commands())
            greyed |= c.type == DrawCmd::Type::image && c.image == button_image && c.frame == n - 1 && c.x == x && c.y == y &&
                      c.colour != kWhite;
        EXPECT_TRUE(greyed) << n;
    }

    start("room_mapa1", {{"nivel", 30}, {"estrellas_nivel_30", 3}, {"estrellas_nivel_7", 1}});
    expect_levels("room_mapa1", 1, 35, 30);
    EXPECT_EQ(stars_at(30)->display_frame(), 2);
    EXPECT_EQ(stars_at(7)->display_frame(), 0);
    EXPECT_EQ(stars_at(3), nullptr) << "a level never passed has no marker";
    start("room_mapa2");
    expect_levels("room_mapa2", 21, 55, 30);
    EXPECT_EQ(stars_at(30)->display_frame(), 2);
    EXPECT_EQ(rt.count("estrellas"), 1);
    for (const char* map : {"room_mapa3", "room_mapa4"}) {
        start(map, {{"nivel", 100}});
        const int first = map == std::string("room_mapa3") ? 41 : 66;
        expect_levels(map, first, first + 34, 100);
    }
}

TEST_F(Maps, TheLocksFollowWhatAnotherCopyOfTheGameSaved) {
    // This copy booted at level 5; another copy on the same save passes levels 5 and 6, and
    // later starts the journey over. Each time this copy opens a map, it shows the file.
    start("room_mapa1", {{"nivel", 5}});
    expect_levels("room_mapa1", 1, 35, 5);
    save({{"nivel", 7}, {"estrellas_nivel_5", 3}, {"estrellas_nivel_6", 2}});
    rt.start_scene_now("room_mapa1");
    expect_levels("room_mapa1", 1, 35, 7);
    ASSERT_NE(stars_at(6), nullptr);
    EXPECT_GT(stars_at(6)->x, 0) << "the stars of a level passed elsewhere stand on its open button";
    EXPECT_EQ(g->nivcookie, 7);
    save({{"nivel", 1}});
    rt.start_scene_now("room_mapa1");
    expect_levels("room_mapa1", 1, 35, 1);
    EXPECT_EQ(rt.count("candado"), 34) << "one padlock a locked level";
}

TEST_F(Maps, MarkersStandOnTheLevelPlayedThenTheMapReadsTheHighest) {
    start("room_mapa1", {{"nivel", 20}});
    g->nivel = 3; // a replay of level 3 ends on the map
    rt.start_scene_now("room_mapa1");
    Entity* b3 = rt.first(button(3));
    EXPECT_EQ(rt.first("flecha_mapa")->x, b3->x);
    EXPECT_EQ(rt.first("cara_flecha")->y, b3->y);
    EXPECT_EQ(g->nivel, 20);
    EXPECT_EQ(g->nivcookie, 20);
    // A level outside 1..100: both stand where the data put the arrow.
    g->nivel = 101;
    rt.start_scene_now("room_mapa4");
    const auto [x, y] = placed("room_mapa4", "flecha_mapa");
    EXPECT_EQ(rt.first("cara_flecha")->x, x);
    EXPECT_EQ(rt.first("cara_flecha")->y, y);
    EXPECT_EQ(rt.first("flecha_mapa")->x, x);
}

TEST_F(Maps, ALevelButtonLeadsToItsObjectivesUnlessTheMarkersStandApart) {
    rt.add_scene("objetivos");
    start("room_mapa1", {{"nivel", 10}});
    step(70);
    Entity* face = rt.first("cara_flecha");
    const double fx = face->x, fy = face->y;
    // Apart in both coordinates: the press only sounds; so does the back key do nothing.
    face->x += 1, face->y += 1;
    tap(button(4));
    back();
    EXPECT_EQ(plays_of("pop_botones"), 1);
    EXPECT_EQ(plays_of("snd_cierra"), 0);
    EXPECT_EQ(g->nivel, 10);
    step(80);
    EXPECT_EQ(rt.scene(), "room_mapa1");
    // One coordinate shared is enough.
    face->x = fx, face->y = fy + 1;
    watch_curtains();
    tap(button(4));
    EXPECT_EQ(g->nivel, 4);
    EXPECT_EQ(saved("nivel"), 10) << "choosing a level writes nothing";
    EXPECT_TRUE(rt.first("cortina1")->visible);
    EXPECT_EQ(frames_to_leave(), 59);
    EXPECT_EQ(rt.scene(), "objetivos");
    expect_curtains_closed_at_change("a level button");
}

TEST_F(Maps, AnAchievementIsPostedOnceAndRetriedWhenTheServicesWereAway) {
    const std::string post1 = "achievement " + game->settings.achievements[1] + " 100";
    games.is_available = false;
    start("room_mapa1");
    step(70);
    EXPECT_EQ(saved("achiv1"), -1);
    games.is_available = true;
    rt.start_scene_now("room_mapa1");
    step(59);
    EXPECT_EQ(saved("achiv1"), -1) << "posted a second after the map opens";
    step();
    EXPECT_EQ(saved("achiv1"), 1);
    rt.start_scene_now("room_mapa1");
    step(70);
    int posts = 0;
    for (const std::string& c : games.calls) posts += c == post1;
    EXPECT_EQ(posts, 1);
    // Level 8 reached: its own achievement follows.
    save({{"nivel", 8}});
    g->nivel = 8;
    rt.start_scene_now("room_mapa1");
    step(60);
    EXPECT_EQ(games.calls.back(), "achievement " + game->settings.achievements[8] + " 100");
    EXPECT_EQ(saved("achiv8"), 1);
}

TEST_F(Maps, TheMapCurtainsHideOnceOpenAndTheMusicGoesOnFromTheMenu) {
    start("room_mapa2", {{"nivel", 30}});
    EXPECT_EQ(plays_of("music_menu_y_mapa"), 1);
    step(60);
    EXPECT_EQ(rt.first("cortina1")->x, 540);
    EXPECT_FALSE(rt.first("cortina1")->visible);
    EXPECT_FALSE(rt.first("cortina2")->visible);
    rt.start_scene_now("room_mapa2");
    EXPECT_EQ(plays_of("music_menu_y_mapa"), 1) << "not started again while it plays";
    rt.sound().stop_all();
    g->hay_musica = 0;
    rt.start_scene_now("room_mapa2");
    EXPECT_FALSE(rt.sound().is_playing("music_menu_y_mapa"));
}

TEST_F(Maps, APressOnADiscGoesToItsNearestButtonAndToOneOnly) {
    // A button takes presses up to 48 px from its centre, around its 58 px disc and over half
    // the gaps of the road. A press chooses one level at most: of the buttons it reaches, the
    // one whose centre is nearest.
    int close_pairs = 0;
    for (const char* map : {"room_mapa1", "room_mapa2", "room_mapa3", "room_mapa4"}) {
        start(map, {{"nivel", 100}});
        step(70);
        std::vector<std::pair<int, Entity*>> buttons;
        for (int n = 1; n <= kLevels; ++n)
            if (Entity* b = rt.first(button(n))) buttons.emplace_back(n, b);
        ASSERT_EQ(buttons.size(), 35u) << map;
        auto nearest = [&](double x, double y) {
            int level = 0;
            double best = 1e9;
            for (auto [n, b] : buttons) {
                const bool holds = std::hypot(x - b->x, y - b->y) <= 48;
                if (const double d = std::hypot(x - b->x, y - b->y); holds && d < best) best = d, level = n;
            }
            return level;
        };
        auto expect_press = [&](double x, double y, int level) {
            g->nivel = 0;
            const int pops = plays_of("pop_botones");
            tap(x, y);
            for (auto [n, b] : buttons) rt.set_timer(*b, 0, 0); // stay on the map
            EXPECT_EQ(g->nivel, level) << map << " at " << x << "," << y;
            EXPECT_EQ(plays_of("pop_botones") - pops, level ? 1 : 0) << map << " at " << x << "," << y;
        };
        const double r = 27, q = 19; // on the disc, near its rim; then off it, in and out of the square
        for (auto [n, b] : buttons) {
            for (auto [dx, dy] : {std::pair{0.0, 0.0},
                                  {r, 0.0},
                                  {-r, 0.0},
                                  {0.0, r},
                                  {0.0, -r},
                                  {q, q},
                                  {-q, -q},
                                  {q, -q},
                                  {-q, q},
                                  {31.0, 0.0},
                                  {-31.0, 31.0},
                                  {33.0, 0.0},
                                  {0.0, -33.0},
                                  {47.0, 0.0},
                                  {0.0, 49.0}}) {
                const double x = b->x + dx, y = b->y + dy;
                expect_press(x, y, nearest(x, y));
            }
        }
        // Between two neighbours, in the gap between their discs too, a pixel either side of
        // the middle.
        for (auto [n, a] : buttons)
            for (auto [m, b] : buttons) {
                const double d = std::hypot(a->x - b->x, a->y - b->y);
                if (n >= m || d >= 92) continue;
                ++close_pairs;
                const double mx = (a->x + b->x) / 2, my = (a->y + b->y) / 2;
                const double ux = (a->x - b->x) / d, uy = (a->y - b->y) / d;
                expect_press(mx + ux, my + uy, n);
                expect_press(mx - ux, my - uy, m);
            }
    }
    EXPECT_GT(close_pairs, 100) << "no buttons close enough to test between";

    // Beside a locked level, a press nearer to its padlock than to the open level opens nothing.
    start("room_mapa1", {{"nivel", 2}});
    step(70);
    Entity* open = rt.first(button(2));
    const std::pair<double, double> locked = placed("room_mapa1", button(3));
    ASSERT_LT(rt.first(button(3))->x, -4000);
    const double x = (open->x + 2 * locked.first) / 3, y = (open->y + 2 * locked.second) / 3;
    g->nivel = 0;
    tap(x, y);
    EXPECT_EQ(g->nivel, 0) << "the press opened level 2 from beside level 3's padlock";
    tap((2 * open->x + locked.first) / 3, (2 * open->y + locked.second) / 3);
    EXPECT_EQ(g->nivel, 2);
}
