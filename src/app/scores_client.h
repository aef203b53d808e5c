#pragma once
// The desktop's side of the score server, over the files of scores_files.h: a worker
// thread of its own sends the queued runs and fetches the leaderboard, so the frame never
// waits on the network; a run leaves the queue only once the server has answered for it.
#include "app/scores_files.h"
#include "frame/run_record.h"
#include "game/session.h"
#include "platform/sdl/desktop_services.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kv::app {

struct HttpReply {
    int status = 0; // 0: no answer (no connection, a timeout)
    std::string body;
};
// One request: "GET" or "POST" (with a JSON body).
using Transport = std::function<HttpReply(const std::string& method, const std::string& url, const std::string& body)>;
// libcurl, 3 s to connect, 15 s in all; a request in hand gives up as soon as `*cancel` holds.
Transport curl_transport(const std::atomic<bool>* cancel = nullptr);

// The configured server: --scores-url, KIVARO_SCORES_URL, else the settings' scores url;
// "" for none.
std::string scores_url(const Options& opts, const Settings& settings);

class ScoresClient {
public:
    // Without a transport, libcurl's.
    ScoresClient(std::string folder, std::string url, Transport transport = nullptr);
    ~ScoresClient(); // stops the worker, cutting short a request in hand; the queue stays on disk
    ScoresClient(const ScoresClient&) = delete;
    ScoresClient& operator=(const ScoresClient&) = delete;

    const std::string& player() const { return id_; }
    const std::string& name() const { return name_; }
    std::uint64_t next_counter(); // kept in the identity file, never given twice
    // Appends the run to the queue file at once and wakes the worker.
    void enqueue(const RunRecord& run);
    void refresh(); // asks the worker for the leaderboard
    // Asks the server for a new display name (trimmed already); the board says its answer
    // (name_asked while on its way, then name or name_refused).
    void rename(const std::string& name);
    sdl::RemoteBoard board() const;
    std::size_t queued() const;
    // Waits until the queue is sent (true) or `wait` has passed (false).
    bool flush(std::chrono::milliseconds wait);

    std::string identity_path() const { return app::identity_path(folder_); }
    std::string queue_path() const { return app::queue_path(folder_); }

private:
    void load_identity();
    void write_name() const;
    std::vector<std::string> read_queue() const;
    void drop_from_queue(const std::string& line);
    void work();
    bool join_server();
    void ask_name(const std::string& name);
    void fetch_board();

    std::string folder_, url_;
    Transport transport_;
    std::string id_, secret_, name_;
    std::uint64_t next_run_ = 1;
    bool joined_ = false; // the worker's
    std::atomic<bool> cancel_{false};

    mutable std::mutex mutex_; // the queue file, the identity file, the board and the flags
    std::condition_variable wake_, sent_;
    bool stop_ = false, poke_ = false, want_board_ = true, idle_ = false;
    std::string wanted_name_; // a rename to ask for
    sdl::RemoteBoard board_;
    std::thread worker_;
};

// A session's levels recorded and posted to the configured server, the leaderboard screen
// fed by it; nothing at all when no server is configured.
class ScoresLink {
public:
    // `folder`: the save folder. Null when no server is configured.
    static std::unique_ptr<ScoresLink> connect(Session& session, const std::string& folder, sdl::DesktopGameServices* games);
    ScoresLink(Session& session, std::unique_ptr<ScoresClient> client, sdl::DesktopGameServices* games);
    ~ScoresLink();
    ScoresClient& client() { return *client_; }

private:
    std::unique_ptr<ScoresClient> client_;
    RunRecorder recorder_;
    sdl::DesktopGameServices* games_;
};

} // namespace kv::app
