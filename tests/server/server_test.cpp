// The score server over HTTP on loopback, on SQLite and on a PostgreSQL cluster of the
// test's own: players, real runs recorded by the game, the ranking, and hostile clients.
#include "frame/run_record.h"
#include "game/session.h"
#include "server/scores_server.h"
#include "server/store.h"
#include "support/game_fixture.h"
#include "support/postgres_cluster.h"
#include "support/recorded_runs.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <thread>

using namespace kv;
using namespace kv::server;
using kv::testing::recorded;
using nlohmann::json;

namespace {

struct Player {
    std::string id, secret;
};
const Player kAna{"a0000000000000000000000000000001", std::string(64, '1')};
const Player kBea{"b0000000000000000000000000000002", std::string(64, '2')};

// Pairs a run with whichever secret the test wants, so a run can be sent under a secret that is
// not its player's.
std::string submission(const RunRecord& run, const std::string& secret) { return submission_text({run, secret}); }

enum class Backend { sqlite, postgres };

// Runs one server per test on the store named by the parameter. A request goes from post() or
// get() over loopback to http, which scores has mounted its routes on, and ends in store, which
// the tests also read directly to check what was kept.
struct ServerTest : ::testing::TestWithParam<Backend> {
    std::string dir = kv::testing::make_temp_dir();
    std::unique_ptr<Store> store;
    std::unique_ptr<ScoreServer> scores;
    httplib::Server http;
    std::thread serving;
    int port = 0;

    void start(Limits limits = {}) {
        if (GetParam() == Backend::sqlite) {
            store = open_sqlite(dir + "/scores.db");
        } else {
            // fresh_database() makes a new database for each test, so no players or runs carry
            // over from an earlier one.
            const std::string uri = kv::testing::postgres_cluster().fresh_database();
            // The skip returns from start() alone, but since SetUp called it, GoogleTest does not
            // run the test body. The thread then never starts, which the destructor allows for.
            if (uri.empty()) GTEST_SKIP() << kv::testing::postgres_cluster().why_not();
            store = open_postgres(uri);
        }
        scores = std::make_unique<ScoreServer>(*store, KIVARO_SOURCE_DATA_DIR, limits);
        scores->mount(http);
        // Binding comes before the thread starts so that port is known to the test at once; the
        // loop below then waits until the server is really accepting.
        port = http.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serving = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void SetUp() override { start(); }
    // The order matters: stop() ends the listening thread, join() waits until no handler can still
    // use scores, and scores goes before the store it was built on. The folder with the SQLite
    // file is removed last.
    ~ServerTest() override {
        http.stop();
        if (serving.joinable()) serving.join();
        scores.reset();
        store.reset();
        std::filesystem::remove_all(dir);
    }

    // Status 0 means that no HTTP answer came at all. Parsing has exceptions off, so a body that
    // is not JSON comes back as a discarded value instead of ending the test.
    std::pair<int, json> post(const std::string& path, const std::string& body) {
        httplib::Client c("127.0.0.1", port);
        auto res = c.Post(path.c_str(), body, "application/json");
        if (!res) return {0, json()};
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    std::pair<int, json> get(const std::string& path) {
        httplib::Client c("127.0.0.1", port);
        auto res = c.Get(path.c_str());
        if (!res) return {0, json()};
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    int join(const Player& p, const std::string& name) {
        return post("/v1/players", json{{"player", p.id}, {"secret", p.secret}, {"name", name}}.dump()).first;
    }
};

} // namespace

TEST_P(ServerTest, PlayersJoinWithUniqueNames) {
    EXPECT_EQ(join(kAna, "  Ana  "), 201);
    EXPECT_EQ(store->player(kAna.id)->name, "Ana");              // trimmed
    EXPECT_NE(store->player(kAna.id)->secret_hash, kAna.secret); // never the secret itself
    EXPECT_EQ(join(kAna, "Ana"), 200);
    EXPECT_EQ(join(kAna, "Ana María"), 200); // renamed with the secret
    EXPECT_EQ(store->player(kAna.id)->name, "Ana María");

    // The name differs from Ana's only in the case of its letters, including the accented one, so
    // uniqueness has to ignore case beyond ASCII.
    const auto [taken, why] =
        post("/v1/players", json{{"player", kBea.id}, {"secret", kBea.secret}, {"name", "ana maría"}}.dump());
    EXPECT_EQ(taken, 409);
    EXPECT_NE(why["error"].get<std::string>().find("taken"), std::string::npos);
    EXPECT_EQ(join({kAna.id, kBea.secret}, "Thief"), 401); // another's id without its secret
    // Blank names, control characters, 17 characters, a right-to-left override and a byte order
    // mark. Two literals are split in the middle because a hex escape would otherwise swallow the
    // letters after it that are also hex digits.
    for (const std::string bad : {"", "   ", "Bea\n",
                                  "Be\x01"
                                  "a",
                                  "Bea\x7f", "12345678901234567", "\xc2\x85", "Bea\xe2\x80\xae",
                                  "\xef\xbb\xbf"
                                  "Bea"})
        EXPECT_EQ(join(kBea, bad), 400) << bad;
    // Written by hand because dump() throws on the byte ff, which is not valid UTF-8.
    EXPECT_EQ(post("/v1/players", "{\"player\": \"" + kBea.id + "\", \"secret\": \"" + kBea.secret + "\", \"name\": \"Bea\xff\"}")
                  .first,
              400);
    // Sixteen characters are accepted where seventeen were refused above, which pins the limit. It
    // is also Bea's first success, so none of the refused names registered her.
    EXPECT_EQ(join(kBea, "1234567890123456"), 201);
    EXPECT_EQ(post("/v1/players", "{\"player\": 1}").first, 400);
    // The id, secret and name would pass; the extra field alone makes the request fail.
    EXPECT_EQ(
        post("/v1/players", json{{"player", kBea.id}, {"secret", kBea.secret}, {"name", "Bea"}, {"admin", true}}.dump()).first,
        400);
}

TEST_P(ServerTest, ARealRunIsReplayedAndRanked) {
    ASSERT_EQ(join(kAna, "Ana"), 201);
    ASSERT_EQ(join(kBea, "Bea"), 201);
    // recorded() keeps its runs in a map for the whole program, so both stores get the same run
    // without playing it again, and the reference stays valid when later runs are added.
    const RunRecord& run = recorded(kAna.id, 1, 1);
    const auto [status, reply] = post("/v1/runs", submission(run, kAna.secret));
    ASSERT_EQ(status, 201) << reply.dump();
    EXPECT_EQ(reply["total"], static_cast<long long>(run.score));
    EXPECT_EQ(reply["rank"], 1);

    const auto [ok, board] = get("/v1/leaderboard?player=" + kBea.id);
    ASSERT_EQ(ok, 200);
    ASSERT_EQ(board["top"].size(), 1u); // a player without a run is not ranked
    EXPECT_EQ(board["top"][0]["name"], "Ana");
    EXPECT_EQ(board["top"][0]["total"], static_cast<long long>(run.score));
    EXPECT_EQ(board["player"]["name"], "Bea");
    // Rank 0 stands for a player who has joined but has no ranked run.
    EXPECT_EQ(board["player"]["rank"], 0);
    EXPECT_EQ(board["verified"], true);

    // The same run again is not ranked twice.
    EXPECT_EQ(post("/v1/runs", submission(run, kAna.secret)).first, 409);
    EXPECT_EQ(store->run_count(), 1);

    // Bea's pass of level 2 adds to nothing of Ana's; her later pass of level 1 is the one
    // that counts for level 1, not the sum of both.
    const RunRecord& bea = recorded(kBea.id, 2, 1);
    ASSERT_EQ(post("/v1/runs", submission(bea, kBea.secret)).first, 201);
    const RunRecord& again = recorded(kAna.id, 1, 2);
    ASSERT_EQ(post("/v1/runs", submission(again, kAna.secret)).first, 201);
    EXPECT_EQ(store->rank_of(kAna.id)->total, static_cast<long long>(again.score));
    EXPECT_EQ(store->rank_of(kBea.id)->total, static_cast<long long>(bea.score));
    const auto [ok2, board2] = get("/v1/leaderboard");
    ASSERT_EQ(board2["top"].size(), 2u);
    EXPECT_GE(board2["top"][0]["total"], board2["top"][1]["total"]);
}

TEST_P(ServerTest, HostileClientsAreRefusedAndNothingIsStored) {
    ASSERT_EQ(join(kAna, "Ana"), 201);
    ASSERT_EQ(join(kBea, "Bea"), 201);
    const RunRecord& run = recorded(kAna.id, 1, 1);
    // Adding 4000 events passes 64 KB as soon as each takes 17 bytes: 4000 * 17 = 68,000, above
    // 65,536. The long decimals are there to make each one big.
    const std::string huge_events = [&] {
        RunRecord r = run;
        for (int i = 0; i < 4000; ++i) r.events.push_back({r.frames, RunEvent::move, 123.456789012345, 456.789012345678});
        return submission(r, kAna.secret);
    }();
    // Each case spoils one aspect of a run that would otherwise be accepted, so the status shows
    // which check refused it. The lambdas work on copies, since the recorded run is shared with
    // other tests.
    struct Case {
        const char* what;
        std::string body;
        int status;
    } cases[] = {
        {"a wrong secret", submission(run, kBea.secret), 401},
        {"an unknown player",
         [&] {
             RunRecord r = run;
             r.player = std::string(32, 'c');
             return submission(r, kAna.secret);
         }(),
         401},
        {"a false score",
         [&] {
             RunRecord r = run;
             r.score += 500;
             return submission(r, kAna.secret);
         }(),
         422},
        {"a false clock",
         [&] {
             RunRecord r = run;
             r.clock = 1;
             return submission(r, kAna.secret);
         }(),
         422},
        {"another player's run",
         [&] {
             RunRecord r = run;
             // Bea's id and secret match, so she gets past the 401, but the seed is still the one
             // made for Ana's id.
             r.player = kBea.id;
             return submission(r, kBea.secret);
         }(),
         403},
        {"another player's run, reseeded",
         [&] {
             RunRecord r = run;
             r.player = kBea.id;
             // The seed now agrees with Bea's id and the counter, so the refusal moves from 403 to
             // 422: the moves were recorded under a different seed.
             r.seed = run_seed(kBea.id, r.counter);
             return submission(r, kBea.secret);
         }(),
         422},
        {"data the server does not know",
         [&] {
             RunRecord r = run;
             r.digest = std::string(32, '0');
             return submission(r, kAna.secret);
         }(),
         412},
        {"more than 64 KB of events", huge_events, 413},
        {"more than 40,000 frames",
         [&] {
             json j = json::parse(submission(run, kAna.secret));
             // One frame past the limit. The JSON is edited directly, so the rest of the
             // submission stays as it was.
             j["frames"] = 40001;
             return j.dump();
         }(),
         400},
        {"malformed JSON", submission(run, kAna.secret).substr(0, 100), 400},
        {"an unknown field",
         [&] {
             json j = json::parse(submission(run, kAna.secret));
             j["verified"] = true;
             return j.dump();
         }(),
         400},
        {"a field of the wrong type",
         [&] {
             json j = json::parse(submission(run, kAna.secret));
             // The value is given as text; the server must not convert it to a number.
             j["score"] = "23100";
             return j.dump();
         }(),
         400},
        {"a body larger than any run", std::string(200 * 1024, ' '), 413},
    };
    for (const Case& c : cases) {
        const auto [status, reply] = post("/v1/runs", c.body);
        EXPECT_EQ(status, c.status) << c.what << ": " << reply.dump();
        // A 413 may arrive without a JSON body, which post() turns into a value that is not an
        // object. Every other refusal has to explain itself in "error".
        if (status != 413 || reply.is_object()) {
            EXPECT_TRUE(reply.contains("error")) << c.what;
        }
    }
    // Checked once after all the cases, so a single refused run that left a trace in the store or
    // the ranking would show here.
    EXPECT_EQ(store->run_count(), 0);
    EXPECT_EQ(store->rank_of(kAna.id)->total, 0);
    EXPECT_EQ(store->rank_of(kBea.id)->total, 0);
    EXPECT_EQ(get("/v1/leaderboard").second["top"].size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerTest, ::testing::Values(Backend::sqlite, Backend::postgres),
                         [](const auto& p) { return p.param == Backend::sqlite ? "sqlite" : "postgres"; });

// Rate 2 a second, burst 3. Three calls empty the bucket at t0. After 400 ms it holds 0.8, too
// little; after 600 ms 1.2, so one call passes and 0.2 is left; at 700 ms that has grown to 0.4,
// again too little. A minute later it has refilled.
TEST(RateLimiter, ABucketRefillsAtItsRate) {
    RateLimiter limit(2, 3);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.allow("a", t0)) << i;
    EXPECT_FALSE(limit.allow("a", t0));
    EXPECT_TRUE(limit.allow("b", t0)); // each key its own bucket
    EXPECT_FALSE(limit.allow("a", t0 + std::chrono::milliseconds(400)));
    EXPECT_TRUE(limit.allow("a", t0 + std::chrono::milliseconds(600)));
    EXPECT_FALSE(limit.allow("a", t0 + std::chrono::milliseconds(700)));
    EXPECT_TRUE(limit.allow("a", t0 + std::chrono::seconds(60)));
}

// Calls the server's methods directly, without HTTP, so that the test can choose the client
// address of each request.
TEST(ScoreServer, SubmissionsAreRateLimitedByPlayerAndAddress) {
    const std::string dir = kv::testing::make_temp_dir();
    auto store = open_sqlite(dir + "/scores.db");
    Limits tight;
    // At 0.001 a second a token takes 1000 seconds to return, so no bucket refills while the test
    // runs and the bursts alone decide.
    tight.player_rate = 0.001, tight.player_burst = 1;
    tight.address_rate = 0.001, tight.address_burst = 3;
    ScoreServer scores(*store, KIVARO_SOURCE_DATA_DIR, tight);
    const std::string join = json{{"player", kAna.id}, {"secret", kAna.secret}, {"name", "Ana"}}.dump();
    EXPECT_EQ(scores.register_player(join, "10.0.0.1").status, 201);
    const RunRecord& first = recorded(kAna.id, 1, 1);
    // A different run from the first, so its refusal cannot be the 409 given to a duplicate.
    const RunRecord& second = recorded(kAna.id, 1, 2);
    EXPECT_EQ(scores.submit_run(submission(first, kAna.secret), "10.0.0.2").status, 201);
    // The player's bucket is empty: the next run is refused before it is replayed, from
    // any address, and stays unranked.
    EXPECT_EQ(scores.submit_run(submission(second, kAna.secret), "10.0.0.3").status, 429);
    EXPECT_EQ(store->run_count(), 1);
    // An address that sends too much is refused whatever it sends.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(scores.submit_run("{}", "10.0.0.1").status, 400) << i;
    EXPECT_EQ(scores.submit_run("{}", "10.0.0.1").status, 429);
    EXPECT_EQ(scores.register_player(join, "10.0.0.1").status, 429);
    std::filesystem::remove_all(dir);
}
