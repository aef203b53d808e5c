// A passed level recorded as the game plays it, read back from its text and replayed.
#include "frame/run_record.h"
#include "game/replay.h"
#include "game/session.h"
#include "support/game_fixture.h"
#include "support/recorded_runs.h"

#include <nlohmann/json.hpp>

#include <filesystem>

using namespace kv;

namespace {

// 32 lower-case hex digits, the form a submission needs: the same length in capitals is refused
// below.
const std::string kPlayer = "0123456789abcdef0123456789abcdef";

} // namespace

TEST(RunRecord, APassedLevelReplaysToItsClaim) {
    const RunRecord run = kv::testing::recorded(kPlayer, 1, 7);
    EXPECT_EQ(run.player, kPlayer);
    EXPECT_EQ(run.counter, 7u);
    // The seed follows from the player and the counter, so a run cannot choose its own board.
    EXPECT_EQ(run.seed, run_seed(kPlayer, 7));
    EXPECT_EQ(run.digest, level_digest(KIVARO_SOURCE_DATA_DIR, 1));
    EXPECT_GE(run.score, 10000);
    EXPECT_FALSE(run.events.empty());
    const ReplayOutcome got = replay_run(KIVARO_SOURCE_DATA_DIR, run);
    // An empty text means that the replay agrees with the claim; otherwise it says what differs,
    // which the next test searches.
    EXPECT_EQ(replay_mismatch(run, got), "");

    // Read back from its text, it is the same run.
    const Submission back = parse_submission(submission_text({run, std::string(64, 'a')}));
    EXPECT_EQ(back.run, run);
    EXPECT_EQ(back.secret, std::string(64, 'a'));
}

TEST(RunRecord, AForgedRunDoesNotReplayToItsClaim) {
    const RunRecord run = kv::testing::recorded(kPlayer, 2, 3);
    struct Case {
        const char* what;
        // Each change spoils one thing in a run that is otherwise genuine. Stars go from 3 to 2
        // and from anything else to 3, so the claim always differs and stays a possible count.
        std::function<void(RunRecord&)> change;
        const char* says;
    } cases[] = {
        {"a higher score", [](RunRecord& r) { r.score += 100; }, "scored"},
        {"more stars", [](RunRecord& r) { r.stars = r.stars == 3 ? 2 : 3; }, "stars"},
        {"a shorter clock", [](RunRecord& r) { r.clock -= 1; }, "clock"},
        {"another player's seed", [](RunRecord& r) { r.seed = run_seed("ffffffffffffffffffffffffffffffff", 7); }, "replay"},
        {"input cut short", [](RunRecord& r) { r.events.resize(r.events.size() / 2); }, "did not pass"},
        {"fewer frames", [](RunRecord& r) { r.frames -= 30; }, "did not pass"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that the changes do not add up.
        RunRecord forged = run;
        c.change(forged);
        // The forged record is both what is replayed and what is claimed. A score raised by 100
        // leaves the play alone and fails against its result, while halved events or 30 frames
        // fewer alter the play itself, which then does not pass.
        const std::string why = replay_mismatch(forged, replay_run(KIVARO_SOURCE_DATA_DIR, forged));
        EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    }
}

TEST(RunRecord, LevelScenesAndDigests) {
    // 0 stands for a scene that is no level. room01 is refused too, so level 1 has a single name.
    EXPECT_EQ(level_of_scene("room1"), 1);
    EXPECT_EQ(level_of_scene("room100"), 100);
    for (const char* other : {"room0", "room101", "room01", "room", "room_mapa1", "menu", "room1x"})
        EXPECT_EQ(level_of_scene(other), 0) << other;
    EXPECT_NE(level_digest(KIVARO_SOURCE_DATA_DIR, 1), level_digest(KIVARO_SOURCE_DATA_DIR, 2));
    EXPECT_THROW(level_digest(KIVARO_SOURCE_DATA_DIR, 101), DataError);
    // Two players' runs of the same number, and one player's two runs, play other boards.
    EXPECT_NE(run_seed(kPlayer, 1), run_seed("ffffffffffffffffffffffffffffffff", 1));
    EXPECT_NE(run_seed(kPlayer, 1), run_seed(kPlayer, 2));
}

TEST(RunRecord, ASubmissionIsReadStrictly) {
    // Filled in by hand, as reading checks the form only and nothing is replayed here: a digest of
    // 32 b's will do.
    RunRecord run;
    run.player = kPlayer;
    run.counter = 3;
    run.level = 4;
    run.digest = std::string(32, 'b');
    // The top bit is set, so a reader that went through a signed 64-bit number or a double would
    // not return the same seed.
    run.seed = 0xfedcba9876543210ULL;
    // Fractions such as .5 and .25 are exact in binary, so the run can be compared with == after
    // its trip through text.
    run.events = {{1, RunEvent::press, 10.5, 20.25}, {3, RunEvent::release, 11, 21}};
    run.frames = 900;
    run.score = 12300;
    run.stars = 2;
    run.clock = 61;
    const nlohmann::json good = nlohmann::json::parse(submission_text({run, std::string(64, 'c')}));
    // The unchanged submission has to be accepted first; only then does a refusal below point to
    // the one change made.
    ASSERT_EQ(parse_submission(good.dump()).run, run);

    struct Case {
        const char* what;
        // An event is an array of frame, type, x and y, so [0][1] is the first event's type and
        // erase(3) drops its y. The frame limits are tried one step outside: 40001 against 40,000,
        // and 901 in a run of 900.
        std::function<void(nlohmann::json&)> change;
        int status;
    } cases[] = {
        {"an unknown field", [](nlohmann::json& j) { j["bonus"] = 1; }, 400},
        {"a missing field", [](nlohmann::json& j) { j.erase("clock"); }, 400},
        {"a score as text", [](nlohmann::json& j) { j["score"] = "12300"; }, 400},
        {"an upper-case id", [](nlohmann::json& j) { j["player"] = std::string(32, 'A'); }, 400},
        {"a short secret", [](nlohmann::json& j) { j["secret"] = "abc"; }, 400},
        {"level 0", [](nlohmann::json& j) { j["level"] = 0; }, 400},
        {"four stars", [](nlohmann::json& j) { j["stars"] = 4; }, 400},
        {"more than 40,000 frames", [](nlohmann::json& j) { j["frames"] = 40001; }, 400},
        {"an unknown event type", [](nlohmann::json& j) { j["events"][0][1] = "x"; }, 400},
        {"an event before frame 1", [](nlohmann::json& j) { j["events"][0][0] = 0; }, 400},
        {"events going back", [](nlohmann::json& j) { j["events"][1][0] = 0; }, 400},
        {"an event after the run", [](nlohmann::json& j) { j["events"][1][0] = 901; }, 400},
        {"an event of three", [](nlohmann::json& j) { j["events"][0].erase(3); }, 400},
        {"a huge counter", [](nlohmann::json& j) { j["counter"] = 18446744073709551615ULL; }, 400},
        {"more than 64 KB of events",
         [](nlohmann::json& j) {
             // Each event takes about 42 bytes as text, so 4000 make some 168,000, well beyond 64
             // KB. Their frame, 3, goes neither back nor past the end of the run, which leaves the
             // size as the fault, answered with 413 instead of 400.
             for (int i = 0; i < 4000; ++i) j["events"].push_back({3, "m", 123.456789012345, 456.789012345678});
         },
         413},
    };
    for (const Case& c : cases) {
        nlohmann::json j = good;
        c.change(j);
        try {
            parse_submission(j.dump());
            // Reached only if nothing was thrown. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << c.what << " was read";
        } catch (const SubmissionError& e) {
            EXPECT_EQ(e.status, c.status) << c.what << ": " << e.what();
        }
    }
    // Broken JSON and JSON of the wrong shape must both arrive as SubmissionError, not as an
    // exception of the JSON library.
    for (const char* bad : {"", "{", "[]", "null", "{\"player\": 1}"})
        EXPECT_THROW(parse_submission(bad), SubmissionError) << bad;
}
