// The level start: goals, display, music, the random board and the curtains.
#include "board/board.h"
#include "level/level.h"
#include "support/game_fixture.h"

#include <cmath>
#include <string>
#include <vector>

using namespace kv;
using kv::testing::GameFixture;

namespace {

// Each test lays out tiles first and then calls start(), which creates init_nivel. Most results
// are checked before a frame has run, so they come from the creation itself, and step() is needed
// only for slides and timers. Tests that loop over cases call enter_test_scene() so that one case
// leaves nothing behind for the next.
struct LevelStart : GameFixture {
    LevelStart() { boot(); }

    // A resting bottom row of eight tiles: plenty of ways to hold a move.
    void bottom_row() {
        walls_under();
        for (int c = 0; c < kColumns; ++c) tile(1, c, kRows - 1);
    }
    Entity& start(double nivel = 1) {
        // The number has to be set before the object is created, because the goals and the gold
        // are worked out during that creation.
        g->nivel = nivel;
        return rt.create("init_nivel", 0, 0);
    }
    // Joins the sound log into one string, so a single comparison checks events, names and order.
    // Only a fade adds its gain, cut to a whole number, and its milliseconds: "fade music_loop 1
    // 2500; ".
    std::string sound_events() {
        std::string out;
        for (const SoundEvent& s : rt.sound().log()) {
            out += s.event + " " + s.name;
            if (s.event == "fade") out += " " + std::to_string(static_cast<int>(s.gain)) + " " + std::to_string(s.ms);
            out += "; ";
        }
        return out;
    }
    // Whether the tiles at these cells share one kind.
    bool same_kind(const std::vector<Entity*>& tiles) {
        // The frame a tile shows is its kind. An empty list counts as one kind, since front() is
        // read only inside the loop.
        for (Entity* t : tiles)
            if (t->display_frame() != tiles.front()->display_frame()) return false;
        return true;
    }
};

} // namespace

TEST_F(LevelStart, GoalsOfTheLevelAndTheGoldCounter) {
    struct Case {
        double nivel;
        int counters;
        double owed;
    } cases[] = {
        {1, 0, 0},
        {24, 0, 0},
        {25, 0, 0},
        {49, 0, 0},
        {50, 1, 2},
        {51, 1, 2},
        {56, 1, 3},
        {65, 1, 5},
        {90, 1, 9},
        {97, 1, 8},
        {98, 0, 0},
        {100, 0, 0},
        // Levels outside the table read no gold and nothing outside it.
        {0, 0, 0},
        {101, 0, 0},
        {-7, 0, 0},
        {50.5, 0, 0},
        {1e12, 0, 0},
        {NAN, 0, 0},
    };
    for (const auto& c : cases) {
        enter_test_scene();
        bottom_row();
        // A stale 99 shows that the start writes the amount itself, even where the level owes no
        // gold and the answer is 0.
        g->objetivo_oro_tmp = 99;
        start(c.nivel);
        EXPECT_EQ(rt.count("objetivo_oro"), c.counters) << c.nivel;
        EXPECT_EQ(g->objetivo_oro_tmp, c.owed) << c.nivel;
        if (Entity* counter = rt.first("objetivo_oro")) {
            EXPECT_EQ(counter->x, 5);
            EXPECT_EQ(counter->y, -200);
            // The counter slides 213 px down, from -200 to 13, and has to be at rest after 90
            // frames.
            step(90);
            EXPECT_EQ(counter->x, 5);
            EXPECT_EQ(counter->y, 13);
        }
    }
}

TEST_F(LevelStart, ResetsThePerLevelState) {
    bottom_row();
    // Every field gets a value other than the one expected below, so a reset that was skipped
    // would show.
    g->contadas = 4, g->jugando = 0, g->segundos_barra = 300, g->num_fichas_sacadas = 90;
    g->estrellas = 1, g->oro_cogido = 3;
    rt.score = 12345;
    Entity& level = start();
    EXPECT_EQ(g->contadas, 0);
    EXPECT_EQ(g->jugando, 1);
    EXPECT_EQ(g->segundos_barra, 0);
    EXPECT_EQ(g->num_fichas_sacadas, 0);
    EXPECT_EQ(g->estrellas, 3);
    EXPECT_EQ(g->oro_cogido, 0);
    EXPECT_EQ(rt.score, 0);
    // No frame has run yet, so both timers still hold their full length. The first settle check
    // and the ad request hang on these two.
    EXPECT_EQ(rt.timer_left(level, 0), 150);
    EXPECT_EQ(rt.timer_left(level, 1), 240);
}

TEST_F(LevelStart, PlacesTheDisplayTheResultsOutOfSightAndTheDecorations) {
    bottom_row();
    start();
    struct Where {
        const char* kind;
        double x, y, scale;
    } where[] = {
        {"trompeta", 444, 3, 1},
        {"score", 134, -200, 1},
        {"cartel_superado", -10000, -10000, 1},
        {"ir_a_mapa", -10000, -10000, 1},
        {"replay", -10000, -10000, 1},
        {"next_level", -10000, -10000, 1},
        {"cartel_no_superado", -10000, -10000, 1},
        {"puntero", -10000, -10000, 1},
        {"nivel_superado", -10000, -10000, 1},
        {"vk_back", -10000, -10000, 1},
        {"level", 265, 1210, 1},
        {"barra", 254, 852, 1},
        {"brillito", 5000, 5000, 1},
        {"fruta1_juego", 223, 816, 1},
        {"flechita", 180, 856, 1},
        {"flechita_corta", 180, 856, 1},
        {"ojos_baya", 226, 752, 0.6},
        {"ojos_berenjena", 331, 731, 0.5},
        {"ojos_manzana_2", 423, 756, 0.5},
        {"ojos_zanahoria", 112, 761, 0.7},
    };
    for (const auto& w : where) {
        // The count has to stop the test when it fails, because the next line dereferences the
        // first entity of that kind.
        ASSERT_EQ(rt.count(w.kind), 1) << w.kind;
        const Entity& e = *rt.first(w.kind);
        EXPECT_EQ(e.x, w.x) << w.kind;
        EXPECT_EQ(e.y, w.y) << w.kind;
        EXPECT_EQ(e.xscale, w.scale) << w.kind;
        EXPECT_EQ(e.yscale, w.scale) << w.kind;
    }
    // The score display slides down over 90 frames, evenly.
    Entity& score = *rt.first("score");
    // 200 px in 90 frames: after 45 of them the panel has come 100 px, from -200 to -100.
    step(45);
    EXPECT_EQ(score.y, -100);
    step(45);
    EXPECT_EQ(score.x, 134);
    EXPECT_EQ(score.y, 0);
}

TEST_F(LevelStart, MusicFollowsTheSettingAndTheMenuMusicStops) {
    struct Case {
        const char* name;
        double hay_musica;
        bool menu_playing, level_music_playing;
        const char* events;
        int button_frame;
    } cases[] = {
        {"from the map", 1, true, false, "stop music_menu_y_mapa; loop music_loop; fade music_loop 1 1; ", 0},
        {"nothing playing", 1, false, false, "loop music_loop; fade music_loop 1 1; ", 0},
        {"replayed, the level music faded out", 1, false, true, "fade music_loop 1 2500; ", 0},
        {"music off, from the map", 0, true, false, "stop music_menu_y_mapa; ", 1},
        {"music off, replayed", 0, false, true, "", 1},
    };
    for (const auto& c : cases) {
        enter_test_scene();
        bottom_row();
        // A loop started by the case before would otherwise still count as playing.
        rt.sound().stop_all();
        if (c.menu_playing) rt.sound().loop("music_menu_y_mapa");
        if (c.level_music_playing) {
            rt.sound().loop("music_loop");
            rt.sound().fade("music_loop", 0, 1500);
        }
        // The log is emptied after the setup, so it holds only what the start itself does.
        rt.sound().clear_log();
        g->hay_musica = c.hay_musica;
        start();
        EXPECT_EQ(sound_events(), c.events) << c.name;
        EXPECT_EQ(rt.first("trompeta")->display_frame(), c.button_frame) << c.name;
        EXPECT_EQ(rt.first("trompeta")->anim_speed, 0) << c.name;
    }
}

TEST_F(LevelStart, TheCurtainsOpenFromTheCameraEveryOneOfThem) {
    bottom_row();
    rt.camera_left = 100;
    rt.camera_top = 20;
    Entity& old = rt.create("cortina1", 0, 300); // a curtain left from before, hidden
    old.visible = false;
    start();
    ASSERT_EQ(rt.count("cortina1"), 2);
    ASSERT_EQ(rt.count("cortina2"), 1);
    Entity* c1 = nullptr;
    rt.each("cortina1", [&](Entity& e) { c1 = &e; }); // the new one, last in order
    Entity& c2 = *rt.first("cortina2");
    EXPECT_EQ(c1->x, 100);
    EXPECT_EQ(c1->y, 20);
    EXPECT_EQ(c2.x, 100);
    EXPECT_TRUE(old.visible);
    EXPECT_TRUE(c1->visible);
    EXPECT_TRUE(c2.visible);
    step(30); // half-way along a quartic in-out curve
    // The curtains travel 540 px in 60 frames, from 100 to 640 and to -440. An in-out curve is
    // symmetric, so at frame 30 exactly half of that, 270 px, is done.
    EXPECT_EQ(c1->x, 100 + 270);
    EXPECT_EQ(c2.x, 100 - 270);
    step(30);
    EXPECT_EQ(c1->x, 640);
    EXPECT_EQ(c1->y, 20);
    EXPECT_EQ(c2.x, -440);
    EXPECT_EQ(c2.y, 20);
    // The old curtain set out from 0, 300 and still ends at 640, 20: the end is reckoned from the
    // camera, not from where a curtain stood.
    EXPECT_EQ(old.x, 640);
    EXPECT_EQ(old.y, 20);
}

TEST_F(LevelStart, AnAdIsAskedFor240FramesInOnlyWhenNoneIsReady) {
    for (bool loaded : {false, true}) {
        enter_test_scene();
        bottom_row();
        ads.calls.clear();
        g->loaded = loaded;
        start();
        // One frame short of the 240, so a request that comes early is caught as well as one that
        // never comes.
        step(239);
        EXPECT_TRUE(ads.calls.empty()) << loaded;
        step();
        EXPECT_EQ(ads.calls, !loaded ? std::vector<std::string>{"load"} : std::vector<std::string>{}) << loaded;
    }
}

TEST_F(LevelStart, TheBoardIsRolledAgainUntilItHoldsAMove) {
    // Three tiles in a row: one roll in 49 gives them one kind; the start must never stop short.
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        enter_test_scene();
        walls_under();
        std::vector<Entity*> row;
        for (int c = 0; c < 3; ++c) row.push_back(&tile(1, c, 9));
        rt.random().fix_seed(seed);
        start();
        // With three tiles on the board, the only possible move is all three together. The first
        // may be any of seven kinds and the other two must match it, 1/7 times 1/7, so thirty
        // seeds all but ensure that some starts need many rolls.
        EXPECT_TRUE(same_kind(row)) << "seed " << seed;
        const int kind = row.front()->display_frame();
        EXPECT_TRUE(kind >= 1 && kind <= 7);
        // The board map must agree with the tiles after the last roll, not keep the kinds of an
        // earlier one.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(g->cell(c, 9), kind) << "seed " << seed;
        EXPECT_EQ(g->cell(3, 9), kFree);
    }
}

TEST_F(LevelStart, CagedTilesAndTilesAboveTheBoardDoNotMakeTheMove) {
    // Three in a row with the middle one caged, and two in the top row with a third just above
    // the board where it would complete them: neither can be the move, so only the free three
    // at the right can be, every time.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        enter_test_scene();
        // Without their step these kinds stay where they are put, though no walls are laid under
        // them here.
        for (const char* k : {"moviles", "oro"}) rt.kind(k).step = nullptr;
        std::vector<Entity*> all;
        for (int c = 0; c < 3; ++c) all.push_back(&tile(1, c, 9));
        place("jaula2", 1, 9);
        all.push_back(&tile(1, 0, 0));
        all.push_back(&tile(1, 1, 0));
        // Row r of the board stands at y = (r + 1) * kCell, so y = 0 is the cell just above row 0.
        all.push_back(&rt.create("moviles", 2 * kCell, 0));
        std::vector<Entity*> free;
        for (int c = 5; c < 8; ++c) free.push_back(&tile(1, c, 5));
        rt.random().fix_seed(seed);
        start();
        EXPECT_TRUE(same_kind(free)) << "seed " << seed;
        // The tiles that cannot make the move are still rolled and must end with a valid kind.
        for (Entity* t : all) EXPECT_TRUE(t->display_frame() >= 1 && t->display_frame() <= 7);
        EXPECT_EQ(g->cell(1, 9), kFree) << "a caged tile counts as blocked";
    }
}

TEST_F(LevelStart, ALayoutThatCannotHoldAMoveGivesUpSaysSoAndIsLost) {
    // Scene data as a level file would give it: three caged tiles on the ground.
    SceneData data;
    data.file = "data/scenes/room_caged.scene";
    auto put = [&](const char* kind, double x, double y) {
        Placement p;
        p.kind = kind;
        p.x = x;
        p.y = y;
        data.placements.push_back(p);
    };
    // The ground lies one cell below the bottom row, which stands at kRows * kCell, and reaches
    // one cell past the board on each side.
    for (int c = -1; c <= kColumns; ++c) put("muro", c * kCell, (kRows + 1) * kCell);
    for (int c = 0; c < 3; ++c) {
        put("moviles", c * kCell, kRows * kCell);
        // Every tile gets a cage on the same spot. Caged tiles count as blocked, so no roll can
        // ever give a move and only the limit on passes ends the search.
        put("jaula1", c * kCell, kRows * kCell);
    }
    put("init_nivel", 0, 0);
    rt.add_scene("room_caged", data);

    ::testing::internal::CaptureStderr();
    // The scene is built inside this call, so the complaint has to be written before it returns to
    // be captured.
    rt.start_scene_now("room_caged");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("room_caged"), std::string::npos) << said;
    EXPECT_NE(said.find("data/scenes/room_caged.scene"), std::string::npos) << said;
    EXPECT_NE(said.find(std::to_string(kMaxFillPasses)), std::string::npos) << said;
    // Giving up still leaves each tile with a valid kind, and play begins as usual.
    rt.each("moviles", [](Entity& t) { EXPECT_TRUE(t.display_frame() >= 1 && t.display_frame() <= 7); });
    EXPECT_EQ(g->jugando, 1);
    // The first settle check finds no move: the level is lost, not stuck.
    step(151);
    // The settle timer starts at 150 frames, so 151 steps take the level just past its first
    // check.
    EXPECT_EQ(g->jugando, 0);
}
