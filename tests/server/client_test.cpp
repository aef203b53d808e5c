// The game's scores client against a real server on loopback: a run made while the server
// is away waits in the queue file and is sent once it is back; nothing is lost or sent twice.
#include "app/scores_client.h"
#include "app/scores_files.h"
#include "server/scores_server.h"
#include "server/store.h"
#include "support/recorded_runs.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using namespace kv;
using namespace kv::server;
using kv::testing::recorded;
namespace fs = std::filesystem;

namespace {

// A server that can be started and stopped on one port.
struct LoopbackServer {
    std::unique_ptr<Store> store;
    std::unique_ptr<ScoreServer> scores;
    std::unique_ptr<httplib::Server> http;
    std::thread serving;
    int port = 0;

    explicit LoopbackServer(const std::string& db) : store(open_sqlite(db)) {
        scores = std::make_unique<ScoreServer>(*store, KIVARO_SOURCE_DATA_DIR);
    }
    ~LoopbackServer() { stop(); }
    void start() {
        http = std::make_unique<httplib::Server>();
        scores->mount(*http);
        if (port == 0) port = http->bind_to_any_port("127.0.0.1");
        else ASSERT_TRUE(http->bind_to_port("127.0.0.1", port));
        serving = std::thread([this] { http->listen_after_bind(); });
        while (!http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        if (!http) return;
        http->stop();
        serving.join();
        http.reset();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
};

std::string text_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t mode_of(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

} // namespace

TEST(ScoresClient, AnOfflineRunIsSentOnceTheServerIsBack) {
    const std::string dir = kv::testing::make_temp_dir();
    LoopbackServer server(dir + "/scores.db");
    server.start(); // for a free port, then away
    server.stop();
    std::string player;
    {
        app::ScoresClient client(dir, server.url());
        player = client.player();
        const std::uint64_t n = client.next_counter();
        client.enqueue(recorded(player, 1, n));
        EXPECT_FALSE(client.flush(std::chrono::milliseconds(300)));
        EXPECT_EQ(client.queued(), 1u);
        EXPECT_FALSE(client.board().fetched);
        EXPECT_EQ(mode_of(client.queue_path()), 0600u);
        EXPECT_EQ(mode_of(client.identity_path()), 0600u);
    } // the game ends with the run unsent

    app::ScoresClient client(dir, server.url());
    EXPECT_EQ(client.player(), player); // the same player on the next start
    EXPECT_EQ(client.next_counter(), 2u);
    EXPECT_EQ(client.queued(), 1u);
    server.start();
    client.refresh();
    ASSERT_TRUE(client.flush(std::chrono::seconds(20)));
    EXPECT_EQ(client.queued(), 0u);
    EXPECT_EQ(server.store->run_count(), 1);
    const auto board = client.board();
    ASSERT_TRUE(board.fetched);
    ASSERT_TRUE(board.has_you);
    EXPECT_EQ(board.you.rank, 1);
    EXPECT_EQ(board.you.total, static_cast<long long>(recorded(player, 1, 1).score));
    ASSERT_EQ(board.top.size(), 1u);
    EXPECT_TRUE(board.top[0].you);

    // A run the server refuses for good leaves the queue; one sent twice is ranked once.
    RunRecord forged = recorded(player, 2, 2);
    forged.score += 100;
    client.enqueue(forged);
    client.enqueue(recorded(player, 1, 1));
    ASSERT_TRUE(client.flush(std::chrono::seconds(20)));
    EXPECT_EQ(client.queued(), 0u);
    EXPECT_EQ(server.store->run_count(), 1);
    server.stop();
    std::filesystem::remove_all(dir);
}

TEST(ScoresClient, QuittingCutsShortARequestThatHangs) {
    // A server that takes the connection and never answers.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(s, 4), 0);
    ASSERT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&a), &len), 0);
    const std::string dir = kv::testing::make_temp_dir();
    const auto before = std::chrono::steady_clock::now();
    {
        app::ScoresClient client(dir, "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)));
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the worker's first request hangs
    }
    // Well inside the 15 s a request may take: the game's window closes at once.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    close(s);
    std::filesystem::remove_all(dir);
}

TEST(ScoresQueue, ARunAfterALineCutShortIsKeptWhole) {
    // A game killed while it appended a run leaves a last line without its end; the next
    // run goes on a line of its own, not glued to the broken one.
    const std::string dir = kv::testing::make_temp_dir();
    std::ofstream(app::queue_path(dir)) << "{\"level\":1,\"cut";
    ASSERT_TRUE(app::append_to_queue(dir, "{\"level\":2}"));
    const std::vector<std::string> lines = app::read_queue(dir);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "{\"level\":2}");
    std::filesystem::remove_all(dir);
}

TEST(ScoresQueue, TwoCopiesAppendingAndSendingAtOnceLoseNoRun) {
    // One copy of the game sends its runs (each answered run is dropped from the queue) while
    // another appends the levels it passes: every appended run stays.
    const std::string dir = kv::testing::make_temp_dir();
    constexpr int kSent = 150, kAppended = 150;
    for (int n = 0; n < kSent; ++n) ASSERT_TRUE(app::append_to_queue(dir, "sent " + std::to_string(n)));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int n = 0; n < kAppended; ++n) app::append_to_queue(dir, "new " + std::to_string(n));
        _exit(0);
    }
    for (int n = 0; n < kSent; ++n) app::drop_from_queue(dir, "sent " + std::to_string(n));
    int status = 0;
    waitpid(child, &status, 0);
    const std::vector<std::string> lines = app::read_queue(dir);
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kAppended));
    for (int n = 0; n < kAppended; ++n)
        EXPECT_NE(std::find(lines.begin(), lines.end(), "new " + std::to_string(n)), lines.end()) << n;
    std::filesystem::remove_all(dir);
}

namespace {

const std::string kId = "0123456789abcdef0123456789abcdef";
const std::string kSecret = std::string(64, 'a');

} // namespace

TEST(ScoresIdentity, LinesWrittenByHandStayAndOnlyTheCountChanges) {
    const std::string dir = kv::testing::make_temp_dir();
    const std::string hand = "; mine, do not share\n[player]\nid=" + kId + "\nsecret=" + kSecret +
                             "\n; the name I chose\n  name = Ana  \nnext_run=7\nnote=kept\n\n[other]\nx=1\n";
    std::ofstream(app::identity_path(dir)) << hand;
    app::PlayerIdentity who = app::load_identity(dir);
    EXPECT_EQ(who.id, kId);
    EXPECT_EQ(who.name, "Ana");
    EXPECT_EQ(text_of(app::identity_path(dir)), hand); // a start alone writes nothing
    EXPECT_EQ(app::take_run_number(dir, who), 7u);
    std::string expected = hand;
    expected.replace(expected.find("next_run=7"), 10, "next_run=8");
    EXPECT_EQ(text_of(app::identity_path(dir)), expected);

    // A second copy of the game on the same folder, started before: never the same number.
    app::PlayerIdentity other = who;
    other.next_run = 1;
    EXPECT_EQ(app::take_run_number(dir, other), 8u);
    EXPECT_EQ(app::take_run_number(dir, who), 9u);
    std::filesystem::remove_all(dir);
}

TEST(ScoresIdentity, ADamagedFileIsKeptAsideAndANewPlayerBegins) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"no secret", "[player]\nid=" + kId + "\nname=Ana\n"},
        {"a short id", "[player]\nid=0123\nsecret=" + kSecret + "\n"},
        {"upper-case digits", "[player]\nid=" + std::string(32, 'A') + "\nsecret=" + kSecret + "\n"},
        {"not an INI file", std::string("\x7f\x45LF\0\1\2", 7)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        const std::string dir = kv::testing::make_temp_dir();
        std::ofstream(app::identity_path(dir), std::ios::binary) << c.text;
        const app::PlayerIdentity who = app::load_identity(dir);
        EXPECT_TRUE(is_hex(who.id, 32)) << c.what;
        EXPECT_NE(who.id, kId) << c.what;
        EXPECT_TRUE(std::filesystem::exists(app::identity_path(dir) + ".damaged")) << c.what;
        EXPECT_EQ(text_of(app::identity_path(dir) + ".damaged"), c.text) << c.what;
        EXPECT_EQ(mode_of(app::identity_path(dir)), 0600u) << c.what;
        // The new player is read back as it is: nothing more is set aside.
        EXPECT_EQ(app::load_identity(dir).secret, who.secret) << c.what;
        EXPECT_FALSE(std::filesystem::exists(app::identity_path(dir) + ".damaged-2")) << c.what;
        std::filesystem::remove_all(dir);
    }
    // A second damage never goes over the first one kept.
    const std::string dir = kv::testing::make_temp_dir();
    std::ofstream(app::identity_path(dir)) << "first";
    app::load_identity(dir);
    std::ofstream(app::identity_path(dir)) << "second";
    app::load_identity(dir);
    EXPECT_EQ(text_of(app::identity_path(dir) + ".damaged"), "first");
    EXPECT_EQ(text_of(app::identity_path(dir) + ".damaged-2"), "second");
    std::filesystem::remove_all(dir);
}

TEST(ScoresClient, ANewNameIsTakenOnOrRefusedInTheServersWords) {
    const std::string dir = kv::testing::make_temp_dir();
    LoopbackServer server(dir + "/scores.db");
    server.start();
    fs::create_directories(dir + "/ana");
    fs::create_directories(dir + "/bea");
    app::ScoresClient ana(dir + "/ana", server.url());
    app::ScoresClient bea(dir + "/bea", server.url());
    const auto answered = [](app::ScoresClient& c) {
        for (int i = 0; i < 2000 && !c.board().name_asked.empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return c.board();
    };
    ana.rename("Ana");
    sdl::RemoteBoard b = answered(ana);
    EXPECT_EQ(b.name, "Ana");
    EXPECT_EQ(b.name_refused, "");
    EXPECT_EQ(ana.name(), "Ana");
    EXPECT_EQ(app::load_identity(dir + "/ana").name, "Ana") << "kept for the next start";

    bea.rename("ANA"); // names are unique whatever their case
    b = answered(bea);
    EXPECT_EQ(b.name_refused, "The name 'ANA' is taken");
    EXPECT_EQ(b.name, bea.name());
    EXPECT_NE(bea.name(), "ANA");
    server.stop();
    fs::remove_all(dir);
}
