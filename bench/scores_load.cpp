// A load test of kivaro-scores on loopback, bounded in count and time: it records runs
// first (levels 1 to 5 passed by the autoplay, each for its client's player and run number),
// starts the server on a fresh SQLite file (or --db), then has --clients clients submit them
// for --seconds. It reports accepted runs a second and per core of the server's CPU, the
// 99th-percentile response time, and checks that nothing was lost or ranked twice: every run
// answered 201, the server holds exactly those, each sent again is refused as ranked, and
// each player's total is the sum of the last pass of each level.
//
//   build/scores_load [--server build/kivaro-scores] [--clients 50] [--seconds 60]
//                     [--runs-per-client 120] [--threads N] [--db FILE|postgresql://...]
#include "frame/run_record.h"
#include "game/session.h"

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

using namespace kv;
using Clock = std::chrono::steady_clock;

namespace {

struct Args {
    std::string server = "build/kivaro-scores", data = "data", db;
    int clients = 50, seconds = 60, runs_per_client = 120;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
};

std::string player_id(int client) {
    char buf[33];
    std::snprintf(buf, sizeof buf, "%08x%024x", 0x10ad0000u + static_cast<unsigned>(client), 0u);
    return buf;
}
std::string secret_of(int client) { return std::string(63, 'e') + "0123456789abcdef"[client % 16]; }

// One run of `level` for `player`'s run `counter`, played by the autoplay; empty when the
// autoplay did not pass the level with these numbers.
std::optional<RunRecord> record(const std::string& data, const std::string& player, int level, std::uint64_t counter) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("kivaro-load-" + player + "-" + std::to_string(counter))).string();
    std::filesystem::create_directories(dir);
    Options o;
    o.headless = true;
    o.seed = counter * 7919 + static_cast<std::uint64_t>(level);
    o.level = level;
    o.autoplay = true;
    o.autoplay_own_picks = true;
    std::optional<RunRecord> out;
    {
        Session s(o, data, dir);
        s.rt.set_drawing(false);
        RunRecorder recorder(
            *s.game, player, [&] { return counter; }, [&](RunRecord r) { out = std::move(r); });
        s.start();
        for (int i = 0; i < 20000 && !out; ++i) s.step();
    }
    std::filesystem::remove_all(dir);
    return out;
}

long long cpu_ticks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) stime = std::stoll(field);
    }
    return utime + stime;
}

} // namespace

int main(int argc, char** argv) {
    Args a;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--server") a.server = v;
        else if (k == "--data-dir") a.data = v;
        else if (k == "--db") a.db = v;
        else if (k == "--clients") a.clients = std::clamp(std::stoi(v), 1, 500);
        else if (k == "--seconds") a.seconds = std::clamp(std::stoi(v), 1, 600);
        else if (k == "--runs-per-client") a.runs_per_client = std::clamp(std::stoi(v), 1, 2000);
        else if (k == "--threads") a.threads = static_cast<unsigned>(std::stoul(v));
        else {
            std::cerr << "scores_load: unknown option " << k << "\n";
            return 2;
        }
    }
    const std::string work = (std::filesystem::temp_directory_path() / ("kivaro-load-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(work);
    if (a.db.empty()) a.db = work + "/scores.db";

    // The runs, recorded beforehand on at most 8 cores (the machine is shared).
    const auto t_record = Clock::now();
    std::vector<std::vector<RunRecord>> runs(static_cast<std::size_t>(a.clients));
    {
        std::atomic<int> next{0};
        std::vector<std::thread> pool;
        const int total = a.clients * a.runs_per_client;
        for (unsigned t = 0; t < std::min(8u, a.threads); ++t)
            pool.emplace_back([&] {
                for (int job; (job = next++) < total;) {
                    const int client = job % a.clients;
                    const auto counter = static_cast<std::uint64_t>(job / a.clients + 1);
                    auto r = record(a.data, player_id(client), static_cast<int>(counter % 5) + 1, counter);
                    static std::mutex m;
                    std::lock_guard lock(m);
                    if (r) runs[static_cast<std::size_t>(client)].push_back(std::move(*r));
                }
            });
        for (auto& t : pool) t.join();
        for (auto& list : runs)
            std::sort(list.begin(), list.end(), [](const RunRecord& x, const RunRecord& y) { return x.counter < y.counter; });
    }
    std::size_t recorded = 0;
    for (const auto& list : runs) recorded += list.size();
    std::cout << "recorded " << recorded << " runs in " << std::chrono::duration<double>(Clock::now() - t_record).count()
              << " s\n";

    // The server, on a port of its own choosing, read from its first line.
    int out[2];
    if (pipe(out) != 0) return 1;
    const pid_t server = fork();
    if (server == 0) {
        dup2(out[1], 1);
        close(out[0]);
        const std::string threads = std::to_string(a.threads);
        execl(a.server.c_str(), a.server.c_str(), "--db", a.db.c_str(), "--listen", "127.0.0.1:0", "--data-dir", a.data.c_str(),
              "--threads", threads.c_str(), "--player-rate", "1000", "--address-rate", "1000000", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string line;
    for (char c; read(out[0], &c, 1) == 1 && c != '\n';) line += c;
    const auto at = line.find("http://127.0.0.1:");
    const int port = at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 17);
    if (port <= 0) {
        std::cerr << "scores_load: the server did not start: " << line << "\n";
        return 1;
    }

    for (int c = 0; c < a.clients; ++c) {
        httplib::Client http("127.0.0.1", port);
        const auto r = http.Post(
            "/v1/players",
            nlohmann::json{{"player", player_id(c)}, {"secret", secret_of(c)}, {"name", "Load " + std::to_string(c)}}.dump(),
            "application/json");
        if (!r || (r->status != 201 && r->status != 200)) {
            std::cerr << "scores_load: cannot register client " << c << ": "
                      << (r ? std::to_string(r->status) + " " + r->body : "no answer") << "\n";
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
            return 1;
        }
    }

    // The load: every client sends its runs one after another until the time is up.
    std::mutex m;
    std::vector<double> latencies;
    std::map<int, int> statuses;
    std::vector<std::vector<const RunRecord*>> accepted(static_cast<std::size_t>(a.clients));
    const long long cpu0 = cpu_ticks(server);
    const auto t0 = Clock::now();
    const auto deadline = t0 + std::chrono::seconds(a.seconds);
    std::atomic<bool> ran_out{false};
    std::atomic<int> retries{0};
    {
        std::vector<std::thread> clients;
        for (int c = 0; c < a.clients; ++c)
            clients.emplace_back([&, c] {
                // A connection a request, as the game makes them: a kept-alive connection
                // holds one of the server's threads between its requests.
                httplib::Client http("127.0.0.1", port);
                http.set_read_timeout(60, 0);
                std::size_t i = 0;
                const auto& mine = runs[static_cast<std::size_t>(c)];
                for (; i < mine.size() && Clock::now() < deadline; ++i) {
                    const std::string body = submission_text({mine[i], secret_of(c)});
                    const auto s = Clock::now();
                    int status = 0;
                    // An answer lost on the way is asked again, as the game's queue does: a
                    // run the first try stored is then refused as ranked already.
                    for (int attempt = 0; attempt < 4 && status == 0; ++attempt) {
                        const auto r = http.Post("/v1/runs", body, "application/json");
                        status = r ? r->status : 0;
                        if (status == 0) ++retries;
                        if (attempt > 0 && status == 409) status = 201;
                    }
                    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - s).count();
                    std::lock_guard lock(m);
                    latencies.push_back(ms);
                    ++statuses[status];
                    if (status == 201) accepted[static_cast<std::size_t>(c)].push_back(&mine[i]);
                }
                if (i == mine.size()) ran_out = true;
            });
        for (auto& t : clients) t.join();
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = static_cast<double>(cpu_ticks(server) - cpu0) / static_cast<double>(sysconf(_SC_CLK_TCK));

    // Nothing lost, nothing ranked twice.
    std::size_t n_accepted = 0;
    for (const auto& list : accepted) n_accepted += list.size();
    httplib::Client http("127.0.0.1", port);
    const auto health = http.Get("/v1/health");
    const long long stored = health ? nlohmann::json::parse(health->body).value("runs", -1LL) : -1;
    int resent_refused = 0, resent = 0, totals_right = 0;
    for (int c = 0; c < a.clients; ++c) {
        const auto& list = accepted[static_cast<std::size_t>(c)];
        std::map<int, double> last;
        for (const RunRecord* r : list) last[r->level] = r->score;
        double sum = 0;
        for (const auto& [level, score] : last) sum += score;
        const auto board = http.Get(("/v1/leaderboard?player=" + player_id(c)).c_str());
        if (board && nlohmann::json::parse(board->body)["player"].value("total", -1LL) == static_cast<long long>(std::floor(sum)))
            ++totals_right;
        for (std::size_t k = 0; k < list.size() && k < 3; ++k, ++resent) {
            const auto r = http.Post("/v1/runs", submission_text({*list[k], secret_of(c)}), "application/json");
            resent_refused += r && r->status == 409;
        }
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    std::filesystem::remove_all(work);

    std::sort(latencies.begin(), latencies.end());
    const auto pct = [&](double p) {
        return latencies.empty() ? 0.0
                                 : latencies[std::min(latencies.size() - 1,
                                                      static_cast<std::size_t>(p * static_cast<double>(latencies.size())))];
    };
    std::cout << "clients " << a.clients << ", server threads " << a.threads << ", " << elapsed << " s"
              << (ran_out ? " (a client sent all its recorded runs before the time was up)" : "") << "\n";
    std::cout << "answers:";
    if (retries > 0) std::cout << " (" << retries << " asked again after no answer)";
    for (const auto& [status, n] : statuses) std::cout << " " << status << " x" << n;
    std::cout << "\naccepted runs/s " << static_cast<double>(n_accepted) / elapsed << ", per core of server CPU "
              << (cpu > 0 ? static_cast<double>(n_accepted) / cpu : 0.0) << " (server CPU " << cpu << " s)\n";
    std::cout << "response time ms: median " << pct(0.5) << ", p99 " << pct(0.99) << ", max "
              << (latencies.empty() ? 0 : latencies.back()) << "\n";
    const bool lost_none = stored == static_cast<long long>(n_accepted) && statuses.size() == 1 && statuses.count(201);
    std::cout << "stored " << stored << " of " << n_accepted << " accepted; resent " << resent << ", refused as ranked "
              << resent_refused << "; totals right " << totals_right << " of " << a.clients << "\n";
    const bool ok = lost_none && resent_refused == resent && totals_right == a.clients;
    std::cout << (ok ? "nothing lost, nothing ranked twice\n" : "FAULT: a run was lost, refused or ranked twice\n");
    return ok ? 0 : 1;
}
