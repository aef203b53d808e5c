// The autoplay: which chain it plays, how, and when it keeps its hands off.
#include "board/autoplay.h"
#include "board/board.h"
#include "game/session.h"
#include "powerups/powerups.h"
#include "support/game_fixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

using namespace kv;
using kv::testing::GameFixture;

namespace {

// Puts boards with known groups of equal tiles before the autopilot and reads its choices from the
// pointer, as presses, moves and releases over cells. `level` lays the two bottom rows and makes a
// fresh pilot, which a test may replace with a paced player; `run` then alternates the pilot and
// the game frame by frame and fills `events`. Two tests leave that board aside and play real
// levels, one to watch when presses come, the other to replay the recorded pointer as a script.
struct Event {
    char type; // 'p'ress, 'm'ove, 'r'elease
    Cell cell;
};

struct Autoplay : GameFixture {
    std::unique_ptr<Autopilot> pilot;
    std::vector<Event> events;

    Autoplay() { boot(); }

    // A level whose two bottom rows hold these kinds (row 8 first), standing still.
    void level(const int (&rows)[2][kColumns]) {
        rt.release(0, 0); // a chain left half-played by an earlier run
        step();
        enter_test_scene();
        for (int r = 8; r <= 9; ++r)
            for (int c = 0; c < kColumns; ++c) tile(1, c, r);
        g->nivel = 1;
        rt.create("init_nivel", 0, 0);
        // The kinds are written only now because the create handler of init_nivel fills the board
        // at random and would overwrite them. Each tile must stand in row 8 or 9, or the index
        // leaves the array.
        rt.each("moviles", [&](Entity& t) {
            const Cell c = cell_of(t.x, t.y);
            t.frame = rows[c.row - 8][c.column];
        });
        // Only the pointer is looked at here: the board stands as it is put.
        rt.kind("moviles").step = nullptr;
        pilot = make_autoplay(*game);
        events.clear();
    }
    void run(int frames) {
        // The pilot's input takes effect in step(), so the position read before it is the last
        // frame's, and a difference after it means a move. A held pointer that rests logs nothing.
        // A press hides a move in the same frame, but a release is logged beside either.
        for (int i = 0; i < frames; ++i) {
            pilot->before_frame();
            const double x = rt.pointer().x, y = rt.pointer().y;
            step();
            const Pointer& p = rt.pointer();
            const Cell cell = cell_of(p.x, p.y);
            if (p.pressed) events.push_back({'p', cell});
            else if (p.held && (p.x != x || p.y != y)) events.push_back({'m', cell});
            if (p.released) events.push_back({'r', cell});
        }
    }
    int presses() {
        int n = 0;
        // Presses above the board do not count. The test that holds the pointer at (10, 10) relies
        // on this: row 0 starts at y 64, so its own press falls in row -1.
        for (const Event& e : events) n += e.type == 'p' && e.cell.row >= 0;
        return n;
    }
    // Looks at the centre of the cell, one cell lower than the row number suggests: column 2, row
    // 9 is (160, 672). The cell must hold a tile, since the result is dereferenced.
    int kind_at(Cell c) { return tile_kind(*rt.at_point("moviles", c.column * kCell + 32, (c.row + 1) * kCell + 32)); }
};

// Row 8, then row 9. Kind 4 holds a group of four, kind 1 one of three, the rest stand alone.
constexpr int kFourAndThree[2][kColumns] = {{5, 6, 4, 7, 2, 3, 7, 2}, {4, 4, 4, 1, 1, 1, 5, 6}};
// Two groups of three, kinds 1 and 2, and nothing longer.
constexpr int kTwoThrees[2][kColumns] = {{1, 5, 6, 7, 3, 2, 4, 5}, {1, 1, 3, 4, 5, 6, 2, 2}};

} // namespace

TEST_F(Autoplay, PlaysTheLongestChainThroughItsTilesAsAPlayerWould) {
    level(kFourAndThree);
    run(60);
    // press, three moves, release: the first chain played, tile by tile
    ASSERT_GE(events.size(), 5u);
    // Only the first five events are judged; 60 frames may leave time for another chain.
    std::vector<Event> chain(events.begin(), events.begin() + 5);
    EXPECT_EQ(chain.front().type, 'p');
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(chain[static_cast<std::size_t>(i)].type, 'm');
    EXPECT_EQ(chain.back().type, 'r');
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < 4; ++i) {
        const Cell c = chain[static_cast<std::size_t>(i)].cell;
        EXPECT_EQ(kind_at(c), 4);
        cells.insert({c.column, c.row});
        if (i > 0) {
            const Cell p = chain[static_cast<std::size_t>(i - 1)].cell;
            // At most one apart on both axes allows diagonals, which this group may need: its
            // tiles are (0,9), (1,9), (2,9) and (2,8).
            EXPECT_LE(std::abs(c.column - p.column), 1);
            EXPECT_LE(std::abs(c.row - p.row), 1);
        }
    }
    EXPECT_EQ(cells.size(), 4u) << "each tile once";
    // The release happens on the last tile, without a further move.
    EXPECT_EQ(chain.back().cell.column, chain[3].cell.column);
    EXPECT_EQ(chain.back().cell.row, chain[3].cell.row);
}

TEST_F(Autoplay, KeepsItsHandsOffWhileTheBoardIsNotOpenToPlay) {
    // `hold` breaks one condition for play and `free` restores just that one, so a press that
    // comes afterwards shows which condition held the pilot back. Adding 10 to a tile's frame is
    // how a tile is marked selected: kind 5 becomes 15.
    struct Case {
        const char* name;
        std::function<void(Autoplay&)> hold, free;
    } cases[] = {
        {"play over", [](Autoplay& a) { a.g->jugando = 0; }, [](Autoplay& a) { a.g->jugando = 1; }},
        {"a tile off the lattice", [](Autoplay& a) { a.rt.first("moviles")->x += 8; },
         [](Autoplay& a) { a.rt.first("moviles")->x -= 8; }},
        {"a power-up at work", [](Autoplay& a) { a.rt.create("powerup_vertical", -1000, -1000); },
         [](Autoplay& a) {
             // All the power-up kinds are swept, not only the one created, in case it has brought
             // in others during the 90 frames.
             for (int k : powerup_kinds(*a.game).all()) a.rt.each(k, [&](Entity& e) { a.rt.remove(e); });
         }},
        {"a chain being built", [](Autoplay& a) { a.g->contadas = 2; }, [](Autoplay& a) { a.g->contadas = 0; }},
        {"a tile selected", [](Autoplay& a) { a.rt.first("moviles")->frame += 10; },
         [](Autoplay& a) { a.rt.first("moviles")->frame -= 10; }},
        {"the pointer held", [](Autoplay& a) { a.rt.press(10, 10); }, [](Autoplay& a) { a.rt.release(10, 10); }},
    };
    for (const auto& c : cases) {
        level(kFourAndThree);
        c.hold(*this);
        run(90);
        EXPECT_EQ(presses(), 0) << c.name;
        c.free(*this);
        run(30);
        // Exactly one press: 30 frames are enough to begin a chain but not to begin a second.
        EXPECT_EQ(presses(), 1) << c.name << ": once open again it plays";
    }
}

TEST_F(Autoplay, TiesAreBrokenByTheSeededGenerator) {
    std::set<int> kinds;
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        std::vector<int> first;
        for (int again = 0; again < 2; ++again) {
            level(kTwoThrees);
            // Seeded after level(), whose random fill would otherwise draw from the generator
            // first and shift the numbers the pilot gets.
            rt.random().fix_seed(seed);
            run(20);
            ASSERT_FALSE(events.empty());
            first.push_back(kind_at(events.front().cell));
        }
        EXPECT_EQ(first[0], first[1]) << "seed " << seed << " chose differently on a replay";
        kinds.insert(first[0]);
    }
    // Across the sixteen seeds both groups must be chosen at least once, so a fixed preference for
    // either fails.
    EXPECT_EQ(kinds, (std::set<int>{1, 2}));
}

TEST_F(Autoplay, PlaysALevelOnlyEverPressingOnAStillBoard) {
    boot("room1");
    pilot = make_autoplay(*game);
    int presses = 0;
    for (int i = 0; i < 2400; ++i) {
        pilot->before_frame();
        // Taken before step(), because the press itself starts a chain and would make contadas 1
        // by the time it is seen.
        const bool still = !board_moving(*game) && !power_at_work(*game) && g->contadas == 0 && !rt.pointer().held;
        step();
        if (rt.pointer().pressed) {
            ++presses;
            EXPECT_TRUE(still) << "a press in frame " << rt.frame();
        }
    }
    EXPECT_GT(presses, 3);
    EXPECT_GT(rt.score, 0);
}

TEST_F(Autoplay, APlayerAtAPersonsPaceThinksThenDragsAChainAFingersSpeed) {
    // With a group of four and one of three on the board, 4 to 4 means the longest must be taken,
    // 3 to 3 the shorter one, and 3 to 4 leaves the choice open.
    struct Case {
        const char* player;
        std::size_t shortest, longest; // the tiles its first chain may hold
    } cases[] = {{"expert", 4, 4}, {"purposeful", 3, 4}, {"casual", 3, 4}, {"beginner", 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            level(kFourAndThree);
            pilot = make_autoplay(*game, true, c.player, seed);
            const long long open = rt.frame();
            std::vector<long long> at;
            // One frame at a time, so that at[i] is the frame of events[i]; this holds while no
            // frame brings two events. The loop stops at the first release, and the 400 frames
            // only bound a pilot that never plays.
            for (int i = 0; i < 400 && (events.empty() || events.back().type != 'r'); ++i) {
                const std::size_t before = events.size();
                run(1);
                if (events.size() > before) at.push_back(rt.frame());
            }
            ASSERT_FALSE(events.empty());
            ASSERT_EQ(events.back().type, 'r');
            // Ten frames for a still board, then one to two and a half seconds of thought.
            EXPECT_GE(at.front() - open, 10 + 60);
            EXPECT_LE(at.front() - open, 10 + 150 + 1);
            // The press covers the first tile and each move one more; the release adds none. Five
            // events are thus four tiles.
            const std::size_t tiles = events.size() - 1;
            EXPECT_GE(tiles, c.shortest);
            EXPECT_LE(tiles, c.longest);
            const int kind = kind_at(events.front().cell);
            for (std::size_t i = 0; i + 1 < events.size(); ++i) {
                EXPECT_EQ(kind_at(events[i].cell), kind);
                if (i > 0) {
                    EXPECT_EQ(at[i] - at[i - 1], 8) << "a finger's drag";
                    EXPECT_LE(std::abs(events[i].cell.column - events[i - 1].cell.column), 1);
                    EXPECT_LE(std::abs(events[i].cell.row - events[i - 1].cell.row), 1);
                }
            }
        }
    }
}

TEST_F(Autoplay, APurposefulPlayerGoesForTheJellyWhereACasualOneTakesWhatComes) {
    // Two groups of three; jelly lies under the one of kind 2.
    auto picks_of_the_jelly = [&](const char* player) {
        int n = 0;
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            level(kTwoThrees);
            // These are the cells of kind 2 in kTwoThrees: column 5 of row 8, columns 6 and 7 of
            // row 9.
            for (const Cell c : {Cell{5, 8}, Cell{6, 9}, Cell{7, 9}})
                rt.create("gelatina", c.column * kCell, (c.row + 1) * kCell);
            pilot = make_autoplay(*game, true, player, seed);
            // Longer than the 161 frames a paced player may take before its first press.
            run(200);
            if (!events.empty()) n += kind_at(events.front().cell) == 2;
        }
        return n;
    };
    EXPECT_GE(picks_of_the_jelly("purposeful"), 7);
    const int casual = picks_of_the_jelly("casual");
    EXPECT_GE(casual, 1);
    // Eight out of eight would mean that the casual player also aims at the jelly.
    EXPECT_LE(casual, 7);
}

TEST(AutoplayPlayer, ARunReplaysAsAScriptOfItsPointerEvents) {
    // A casual player plays level 2 from its objectives; its pointer, written down frame by
    // frame, plays the same level again without it: the same end, clock and score.
    const std::string dir = kv::testing::make_temp_dir();
    Options opts;
    opts.headless = true;
    opts.seed = 5;
    opts.level = 2;
    opts.scene = "objetivos";
    opts.until_end = true;
    Options played = opts;
    played.autoplay = true;
    played.autoplay_player = "casual";
    std::string script;
    Session a(played, KIVARO_SOURCE_DATA_DIR, dir);
    a.start();
    double x = a.rt.pointer().x, y = a.rt.pointer().y;
    // The cap ends a level that never finishes; the check on level_end() below then fails.
    while (!a.finished() && a.rt.frame() < 60000) {
        a.step();
        const Pointer& p = a.rt.pointer();
        // The frame number is read after the step, so each script line carries the frame in which
        // the event was seen.
        const std::string at = std::to_string(a.rt.frame()) + " ";
        const std::string where = " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
        if (p.pressed) script += at + "press" + where;
        else if (p.held && (p.x != x || p.y != y)) script += at + "move" + where;
        if (p.released) script += at + "release" + where;
        x = p.x, y = p.y;
    }
    ASSERT_FALSE(a.level_end().empty());
    std::ofstream(dir + "/run.script") << script;

    Options replayed = opts;
    replayed.script = dir + "/run.script";
    // A folder of its own, so the replay does not start from the save of the first run.
    std::filesystem::create_directories(dir + "/b");
    Session b(replayed, KIVARO_SOURCE_DATA_DIR, dir + "/b");
    b.start();
    while (!b.finished() && b.rt.frame() < 60000) b.step();
    const auto da = a.dump(), db = b.dump();
    EXPECT_EQ(db["level_end"], da["level_end"]);
    EXPECT_EQ(db["level_frames"], da["level_frames"]);
    EXPECT_EQ(db["score"], da["score"]);
    EXPECT_EQ(db["globals"]["estrellas"], da["globals"]["estrellas"]);
    std::filesystem::remove_all(dir);
}
