// The end of a level: the celebration, the arrival of the sign with its stars, the result
// buttons and their save steps, and the level-failed sign.
#include "frame/save_file.h"
#include "level/level.h"
#include "support/game_fixture.h"

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>

using namespace kv;
using kv::testing::GameFixture;

namespace {

// Level 1 as a player finds it, won or lost at the test's word.
struct LevelEnd : GameFixture {
    LevelEnd() {
        boot("room1");
        // Level 1's explanation balloon holds play until it is pressed; these boards play at once.
        rt.each("globo", [&](Entity& e) { rt.remove(e); });
        g->jugando = 1;
    }

    Entity& sign() { return *rt.first("cartel_superado"); }
    Entity& failed() { return *rt.first("cartel_no_superado"); }
    int count_played(const std::string& name) {
        int n = 0;
        for (const SoundEvent& e : rt.sound().log()) n += e.event == "play" && e.name == name;
        return n;
    }
    // Runs frames until `done` holds, at most `limit`; returns the frames it took.
    template <class F> int run_until(F done, int limit = 2000) {
        for (int n = 0; n < limit; ++n) {
            if (done()) return n;
            step();
        }
        ADD_FAILURE() << "not reached in " << limit << " frames";
        return limit;
    }
    void win() {
        rt.score = g->goal_points(1);
        start_win(*game);
    }
    void win_and_rest() {
        win();
        run_until([&] { return result_landed(*game); });
    }
    void press_on(const char* kind) {
        Entity& e = *rt.first(kind);
        rt.press(e.x, e.y);
        step();
        rt.release(e.x, e.y);
        step();
    }
    double saved(const std::string& key) const {
        IniFile f;
        f.open(save_path());
        return f.read_real(kSaveSection, key, -1);
    }
};

} // namespace

TEST_F(LevelEnd, TheCelebrationPlacesNinePowerUpsOnFreeTilesThenTheSignArrives) {
    win();
    std::set<std::uint64_t> placed;
    const int frames = run_until([&] {
        for (const char* k : {"powerup_horizontal", "powerup_vertical"})
            rt.each(k, [&](Entity& p) {
                if (placed.insert(p.id).second) {
                    // On a cell of the board, marked as a power-up's.
                    EXPECT_EQ(static_cast<int>(p.x) % kCell, 0);
                    EXPECT_EQ(g->cell(static_cast<int>(p.x) / kCell, static_cast<int>(p.y) / kCell - 1), kPowerCell);
                }
            });
        return sign().y != -10000;
    });
    EXPECT_EQ(placed.size(), 9u);
    EXPECT_EQ(g->jugando, 0);
    EXPECT_EQ(g->fiesta, 1);
    // 30 frames to the first turn, nine gaps of 17 to 43 frames, and the arrival's frame.
    EXPECT_GE(frames, 30 + 9 * 17 + 1);
    EXPECT_LE(frames, 30 + 9 * 43 + 2);
    EXPECT_EQ(rt.first("nivel_superado")->y, -128); // the banner flew by once
    EXPECT_GT(rt.score, g->goal_points(1));         // the power-ups scored
}

TEST_F(LevelEnd, ACelebrationOnABoardWithoutAFreeTileGoesOnWithoutAPowerUp) {
    enter_test_scene(); // no tiles: every cell 5000
    for (auto& col : g->mapa) col.fill(kFree);
    g->jugando = 1;
    rt.create("cartel_superado", -10000, -10000);
    start_win(*game);
    run_until([&] { return sign().y == kSignRestY; }, 600);
    EXPECT_FALSE(rt.exists("powerup_horizontal"));
    EXPECT_FALSE(rt.exists("powerup_vertical"));
}

TEST_F(LevelEnd, ALevelLeftDuringItsCelebrationLeavesTheNextOneWhole) {
    win();
    run_until([&] { return g->fiesta == 5; });
    rt.goto_scene("room1"); // as the back key would
    step();
    EXPECT_EQ(g->fiesta, 1);
    win();
    run_until([&] { return sign().y != -10000; });
    EXPECT_EQ(rt.first("nivel_superado")->y, -128);
}

TEST_F(LevelEnd, StarsFollowTheSecondsOfTheClock) {
    const std::pair<double, double> cases[] = {{0, 3}, {132, 3}, {134, 2}, {322, 2}, {324, 1}, {402, 1}};
    for (const auto& [seconds, stars] : cases) {
        EXPECT_EQ(star_rating(seconds), stars) << seconds;
        enter_test_scene();
        rt.create("cartel_superado", 256, kSignRestY);
        g->segundos_barra = seconds;
        rt.create("estrella1", kStarX[1], -100);
        step(200);
        EXPECT_EQ(g->estrellas, stars) << seconds;
        EXPECT_EQ(rt.count("estrella2"), stars >= 2 ? 1 : 0) << seconds;
        EXPECT_EQ(rt.count("estrella3"), stars == 3 ? 1 : 0) << seconds;
        EXPECT_TRUE(result_landed(*game)) << seconds;
    }
}

TEST_F(LevelEnd, TheClockCountsTwoSecondsAFrame120AndStopsAt402OrAtTheWin) {
    enter_test_scene();
    Entity& bar = rt.create("barra", 254, 852);
    step(120 * 10);
    EXPECT_EQ(g->segundos_barra, 20);
    step(120 * 200);
    EXPECT_EQ(g->segundos_barra, 402);
    EXPECT_LE(bar.xscale, 0);
    step(120 * 5);
    EXPECT_EQ(g->segundos_barra, 402);

    enter_test_scene();
    rt.create("barra", 254, 852);
    step(120 * 3);
    stop_clock(*game); // the frame of the win
    step(120 * 3);
    EXPECT_EQ(g->segundos_barra, 6);
}

TEST_F(LevelEnd, AResultPressCountsOnlyOnceTheSignAndItsStarsRest) {
    win();
    run_until([&] { return sign().y == kSignRestY; });
    // The sign rests, the stars are still falling: a pop and nothing more.
    press_on("next_level");
    EXPECT_EQ(count_played("pop_botones"), 1);
    EXPECT_EQ(rt.timer_left(sign(), PassedSignTimer::save_step), -1);
    EXPECT_GE(rt.timer_left(sign(), PassedSignTimer::fireworks), 0);
    run_until([&] { return result_landed(*game); });
    press_on("next_level");
    EXPECT_EQ(count_played("pop_botones"), 2);
    EXPECT_GE(rt.timer_left(sign(), PassedSignTimer::save_step), 0);
    EXPECT_EQ(rt.timer_left(sign(), PassedSignTimer::fireworks), -1);
    // Once flying out, no press counts again.
    step(5);
    press_on("replay");
    EXPECT_EQ(rt.timer_left(*rt.first("replay"), 0), -1);
}

TEST_F(LevelEnd, NextLevelAndGoToMapSaveTheResultAndGoToTheMapOfTheNextLevel) {
    struct Case {
        const char* button;
        double level, highest;
        const char* scene;
        double saved_nivel;
    } cases[] = {
        {"next_level", 1, 1, "room_mapa1", 2},
        {"ir_a_mapa", 24, 24, "room_mapa2", 25},
        {"next_level", 45, 60, "room_mapa3", 60}, // an older level: "nivel" stays
        {"next_level", 100, 100, "room_pantalla_final", 100},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(save_path());
        rt.goto_scene("room1");
        step();
        g->nivel = c.level;
        g->nivcookie = c.highest;
        if (c.highest != c.level) std::ofstream(save_path()) << "[data1]\nnivel=" << c.highest << "\n";
        win_and_rest();
        const double score = rt.score, stars = g->estrellas;
        press_on(c.button);
        step(59);
        EXPECT_EQ(g->nivel, c.level + 1) << c.button << " " << c.level;
        const int L = static_cast<int>(c.level);
        EXPECT_EQ(saved(stars_key(L)), stars) << c.level;
        EXPECT_EQ(saved(score_key(L)), score) << c.level;
        EXPECT_EQ(saved("nivel"), c.saved_nivel) << c.level;
        EXPECT_FALSE(rt.exists("estrella1"));
        step(60);
        EXPECT_EQ(rt.scene(), c.scene) << c.level;
    }
}

TEST_F(LevelEnd, AWinIsSavedAsTheSignArrivesSoNeitherTheBackKeyNorAStopLosesIt) {
    std::filesystem::remove(save_path());
    g->nivel = 3;
    g->nivcookie = 3;
    win();
    run_until([&] { return sign().y == kSignRestY; });
    // What a game stopped here (a phone closing it in the background) leaves on the disk.
    EXPECT_EQ(saved("nivel"), 4);
    EXPECT_EQ(saved(stars_key(3)), g->estrellas);
    EXPECT_GE(saved(score_key(3)), g->goal_points(1));
    // The celebration's last power-ups still score: the save follows them.
    run_until([&] { return result_landed(*game); });
    step(300);
    EXPECT_EQ(saved(score_key(3)), rt.score);
    // The back key on the sign leads to the map of the level, the result kept.
    rt.back();
    step(61);
    EXPECT_EQ(rt.scene(), "room_mapa1");
    EXPECT_EQ(g->nivel, 4) << "the map reads the highest level the save holds";
    EXPECT_EQ(saved(stars_key(3)), 3);
    EXPECT_EQ(saved("nivel"), 4);
}

TEST_F(LevelEnd, WithTheSaveWrittenOffTheFrameTheWinIsOnTheDiskWhileTheSignShows) {
    // What a kill leaves. The sign comes seconds after the banner; the writer is given half
    // a second of frames at a display's pace, and the rest of the way runs at once.
    QueuedWrites writes;
    std::filesystem::remove(save_path());
    g->nivel = 3;
    g->nivcookie = 3;
    win();
    run_until([&] { return g->fiesta == 2; });
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 30; ++frame) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        step();
    }
    EXPECT_NE(sign().y, kSignRestY);
    run_until([&] { return sign().y == kSignRestY; });
    EXPECT_EQ(saved("nivel"), 4);
    EXPECT_EQ(saved(stars_key(3)), g->estrellas);
    EXPECT_GE(saved(score_key(3)), g->goal_points(1));
}

TEST_F(LevelEnd, AWinIsSavedOnceItsBannerFliesSoTheBackKeyInTheCelebrationKeepsIt) {
    // The "well done" banner shows the win some seconds before the sign: from then on a
    // stopped game or the back key keeps it, with the stars the frozen clock gives.
    std::filesystem::remove(save_path());
    g->nivel = 3;
    g->nivcookie = 3;
    g->segundos_barra = 200;
    bool announced = false;
    game->on_result_saved = [&](int) { announced = true; };
    win();
    run_until([&] { return g->fiesta == 2; });
    EXPECT_EQ(sign().y, -10000) << "the sign is still to come";
    EXPECT_FALSE(announced) << "the run sent to the leaderboard is the one the sign shows";
    EXPECT_EQ(saved("nivel"), 4);
    EXPECT_EQ(saved(stars_key(3)), 2);
    EXPECT_EQ(g->estrellas, 3) << "the rating is worked out by the first star, not by the save";
    EXPECT_GE(saved(score_key(3)), g->goal_points(1));
    run_until([&] { return g->fiesta == 7; });
    EXPECT_GT(saved(score_key(3)), g->goal_points(1)) << "the power-ups' points follow";
    rt.back();
    step(61);
    EXPECT_EQ(rt.scene(), "room_mapa1");
    EXPECT_EQ(g->nivel, 4);
    EXPECT_EQ(saved(stars_key(3)), 2);
}

TEST_F(LevelEnd, ReplaySavesTheSameResultAndComesBackToTheSameLevel) {
    g->nivel = 7;
    g->nivcookie = 7;
    win_and_rest();
    press_on("replay");
    step(60);
    EXPECT_EQ(g->nivel, 7);
    EXPECT_EQ(g->nivcookie, 8);
    EXPECT_EQ(saved("nivel"), 8); // a replay of the highest level unlocks the next one
    EXPECT_EQ(saved(stars_key(7)), 3);
    EXPECT_EQ(rt.scene(), "room1");
    step(60);
    EXPECT_EQ(rt.scene(), "objetivos");
    EXPECT_EQ(g->nivel, 7);
}

TEST_F(LevelEnd, TheFailedSignComesOnceAndNeverAfterTheCelebrationBegan) {
    show_level_failed(*game);
    step(2);
    show_level_failed(*game);
    step(61);
    EXPECT_EQ(count_played("snd_cry"), 1);
    EXPECT_EQ(failed().x, 256);
    EXPECT_EQ(failed().y, 416);
    EXPECT_EQ(g->jugando, 0);

    rt.goto_scene("room1");
    step();
    win();
    run_until([&] { return g->fiesta > 1; });
    rt.sound().clear_log();
    show_level_failed(*game);
    step(61);
    EXPECT_EQ(count_played("snd_cry"), 0);
    EXPECT_EQ(failed().x, -10000);
}

TEST_F(LevelEnd, APressOnTheFailedSignGoesBackToTheMapAndSavesNothing) {
    std::filesystem::remove(save_path());
    g->nivel = 30;
    show_level_failed(*game);
    step(62);
    press_on("cartel_no_superado");
    step(30);
    press_on("cartel_no_superado"); // again while it slides out: puts the curtains off
    step(59);
    EXPECT_NE(rt.first("cortina1")->x, 0); // they have only just started to close
    step(59);
    EXPECT_EQ(rt.scene(), "room1");
    EXPECT_EQ(g->nivel, 30);
    step();
    EXPECT_EQ(rt.scene(), "room_mapa2"); // 120 frames after the last press
    EXPECT_EQ(g->nivel, 1) << "the map reads the highest level unlocked, and none was saved";
    EXPECT_FALSE(std::filesystem::exists(save_path()));
}
