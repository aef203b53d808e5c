// kivaro-scores: the score server. Replays every submitted run and ranks what it confirms.
//   kivaro-scores [--db FILE|postgresql://...] [--listen HOST:PORT] [--data-dir DIR]
//                 [--threads N] [--player-rate R] [--address-rate R]
#include "server/scores_server.h"
#include "server/store.h"

#include <httplib.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

namespace {

// The signal handler receives nothing but a signal number, so it reaches main's local server
// through this pointer.
httplib::Server* running = nullptr;

// Stopping makes listen_after_bind return in main, which then leaves normally and destroys its
// objects. While no server is set, the signal does nothing.
void stop(int) {
    if (running) running->stop();
}

std::string usage() {
    return "usage: kivaro-scores [--db FILE|postgresql://...] [--listen HOST:PORT] [--data-dir DIR]\n"
           "                     [--threads N] [--player-rate R] [--address-rate R]\n"
           "  --db            the store: an SQLite file (default kivaro-scores.db) or a PostgreSQL URI\n"
           "  --listen        where to serve HTTP (default 127.0.0.1:8787; port 0 picks one and prints it)\n"
           "  --data-dir      the game's data, whose levels runs are replayed on\n"
           "  --threads       requests served at once (default: the cores)\n"
           "  --player-rate   runs a second a player may submit (burst 15 times that, default 2)\n"
           "  --address-rate  requests a second an address may make (burst 3 times that, default 20)\n";
}

// The game's data: --data-dir, KIVARO_DATA_DIR, data/ beside the program, its prefix's share/kivaro.
std::string find_data(const std::string& given, const char* argv0) {
    namespace fs = std::filesystem;
    // A directory given by hand is taken unchecked, with no fallback to the other places.
    if (!given.empty()) return given;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("KIVARO_DATA_DIR"); env && *env) return env;
    std::error_code ec;
    // With an error code the lookup does not throw: where /proc/self/exe cannot be read, the
    // directory comes from argv[0] instead.
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    const fs::path dir = ec ? fs::path(argv0).parent_path() : exe.parent_path();
    // A candidate counts only if it holds the first level's scene, so another directory that
    // happens to be called data is passed over. A program in /usr/bin also looks in
    // /usr/bin/../share/kivaro.
    for (const fs::path& p : {dir / "data", dir / ".." / "share" / "kivaro"})
        if (fs::exists(p / "scenes" / "room1.scene")) return p.string();
    return "data";
}

} // namespace

// Exits with 2 for a bad command line, 1 when the server cannot start or fails, and 0 after --help
// or a stop.
int main(int argc, char** argv) {
    std::string db = "kivaro-scores.db", listen = "127.0.0.1:8787", data_dir;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one thread.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    kv::server::Limits limits;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i past the value, so the loop does not read it as the next option.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "kivaro-scores: " << a << " needs a value\n" << usage();
                std::exit(2);
            }
            return argv[++i];
        };
        // Setting a rate also sets its burst: --player-rate 4 allows 60 runs at once. stoul and
        // stod throw invalid_argument or out_of_range, both logic errors, so one handler covers
        // them.
        try {
            if (a == "--db") db = value();
            else if (a == "--listen") listen = value();
            else if (a == "--data-dir") data_dir = value();
            else if (a == "--threads") threads = static_cast<unsigned>(std::stoul(value()));
            else if (a == "--player-rate") limits.player_rate = std::stod(value()), limits.player_burst = 15 * limits.player_rate;
            else if (a == "--address-rate")
                limits.address_rate = std::stod(value()), limits.address_burst = 3 * limits.address_rate;
            else if (a == "--help" || a == "-h") {
                std::cout << usage();
                return 0;
            } else {
                std::cerr << "kivaro-scores: unknown option '" << a << "'\n" << usage();
                return 2;
            }
        } catch (const std::logic_error&) {
            std::cerr << "kivaro-scores: " << a << " needs a number\n" << usage();
            return 2;
        }
    }
    // Splits at the last colon, so a host that contains colons itself stays whole: "::1:8787"
    // gives "::1" and 8787.
    const auto colon = listen.rfind(':');
    if (colon == std::string::npos || threads == 0) {
        std::cerr << "kivaro-scores: --listen takes HOST:PORT\n" << usage();
        return 2;
    }
    const std::string host = listen.substr(0, colon);
    int port = 0;
    try {
        port = std::stoi(listen.substr(colon + 1));
    } catch (const std::logic_error&) {
        std::cerr << "kivaro-scores: --listen takes HOST:PORT\n" << usage();
        return 2;
    }
    try {
        // The order of these three matters: scores refers to the store, and the routes in http
        // refer to scores. Destruction runs backwards, so nothing outlives what it uses.
        auto store = kv::server::open_store(db);
        kv::server::ScoreServer scores(*store, find_data(data_dir, argv[0]), limits);
        httplib::Server http;
        // httplib calls this when it starts listening, and owns the pool it gets.
        http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        scores.mount(http);
        // The two calls report differently, one with the port it found and the other with a bool;
        // both become a port, or -1 for failure.
        const int bound = port == 0 ? http.bind_to_any_port(host) : (http.bind_to_port(host, port) ? port : -1);
        if (bound < 0) {
            std::cerr << "kivaro-scores: cannot listen on " << listen << "\n";
            return 1;
        }
        // Set before the handlers are installed, so the first signal already finds the server.
        running = &http;
        std::signal(SIGINT, stop);
        std::signal(SIGTERM, stop);
        // Printed after binding, when a port asked for as 0 is known; endl flushes it before the
        // next call blocks.
        std::cout << "kivaro-scores: listening on http://" << host << ":" << bound << "/ (store " << db << ")" << std::endl;
        http.listen_after_bind();
        running = nullptr;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "kivaro-scores: " << e.what() << "\n";
        return 1;
    }
}
