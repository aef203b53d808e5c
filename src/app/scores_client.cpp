/*
 * Posts finished runs to a score server and fetches its leaderboard, with the requests made on one
 * worker thread so that callers never wait for an answer unless they call flush(). enqueue(),
 * refresh() and rename() change the queue file or the flags under mutex_ and wake work(). That
 * loop makes its requests with the mutex released, then writes the answers into board_, which
 * board() copies out. A run stays in the queue file until its answer is in. ScoresLink ties a
 * client to a session's recorder and to the leaderboard screen.
 */
#include "app/scores_client.h"
#include "platform/cli.h"

// The desktop's client: libcurl on a thread of its own. The web build posts with fetch
// instead (src/web/).
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>

namespace kv::app {

namespace {

using nlohmann::json;

// libcurl may hand over one reply in several pieces, so each is appended. Returning any count but
// size * n would make it fail the transfer.
std::size_t collect(char* data, std::size_t size, std::size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

// Paths such as "/v1/runs" are appended later, so every slash at the end goes. A url of slashes
// alone becomes "", which means no server.
std::string trimmed_url(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// libcurl's progress callback: a non-zero answer ends the transfer.
int cancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* flag = static_cast<const std::atomic<bool>*>(cancel);
    return flag && flag->load() ? 1 : 0;
}

} // namespace

// The returned function keeps the bare pointer, so the flag must outlive it; with null, only the
// timeouts end a request.
Transport curl_transport(const std::atomic<bool>* cancel) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return [cancel](const std::string& method, const std::string& url, const std::string& body) {
        HttpReply reply;
        CURL* c = curl_easy_init();
        if (!c) return reply;
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        // Timeouts must not work through signals, as requests run on a thread beside the game's.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 15000L);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.body);
        // libcurl calls the progress callback only with NOPROGRESS off; without this line `cancel`
        // would go unnoticed.
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, cancelled);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
        if (method == "POST") {
            curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
            // libcurl does not copy the body here; the caller's string has to live until the
            // transfer is over, and does.
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        }
        // An HTTP error is still CURLE_OK, so a 409 arrives with its status and body. Any other
        // result leaves status at 0, and the part of a body that came is dropped.
        if (curl_easy_perform(c) == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
            reply.status = static_cast<int>(status);
        } else {
            reply.body.clear();
        }
        curl_slist_free_all(headers);
        curl_easy_cleanup(c);
        return reply;
    };
}

std::string scores_url(const Options& opts, const Settings& settings) {
    if (!opts.scores_url.empty()) return trimmed_url(opts.scores_url);
    if (const char* env = std::getenv("KIVARO_SCORES_URL"); env && *env) return trimmed_url(env);
    return trimmed_url(settings.scores_url);
}

// ---- The client ---------------------------------------------------------------------

ScoresClient::ScoresClient(std::string folder, std::string url, Transport transport)
    : folder_(std::move(folder)), url_(trimmed_url(std::move(url))),
      transport_(transport ? std::move(transport) : curl_transport(&cancel_)) {
    // No lock is needed before the thread starts. Loading the identity may throw, and at this
    // point there is no thread to join yet. The thread comes last, as work() uses all that is set
    // up above.
    load_identity();
    board_.waiting = read_queue().size();
    board_.name = name_;
    worker_ = std::thread([this] { work(); });
}

ScoresClient::~ScoresClient() {
    {
        // Set under the mutex, or the worker could test its condition just before and then sleep
        // through the notification.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // Atomic and apart from stop_, because the progress callback reads it in mid-transfer without
    // the mutex.
    cancel_ = true;
    wake_.notify_all();
    worker_.join();
}

void ScoresClient::load_identity() {
    // The `app::` is needed: the member's own name hides the free function.
    const PlayerIdentity who = app::load_identity(folder_);
    id_ = who.id, secret_ = who.secret, name_ = who.name, next_run_ = who.next_run;
}

// The caller holds mutex_. Only the name's key is written, so the run counter in the file is left
// alone.
void ScoresClient::write_name() const {
    if (!app::write_identity(folder_, {id_, secret_, name_, next_run_}, kIdentityName))
        std::cerr << "kivaro: cannot write " << identity_path() << "\n";
}

std::uint64_t ScoresClient::next_counter() {
    std::lock_guard lock(mutex_);
    PlayerIdentity who{id_, secret_, name_, next_run_};
    // The larger of the two counts wins: with 5 in memory and 8 in the file, the run gets 8 and 9
    // is kept for the next.
    const std::uint64_t n = take_run_number(folder_, who);
    next_run_ = who.next_run;
    return n;
}

void ScoresClient::enqueue(const RunRecord& run) {
    {
        std::lock_guard lock(mutex_);
        if (!append_to_queue(folder_, submission_text({run, secret_})))
            std::cerr << "kivaro: cannot keep the run in " << queue_path() << "\n";
        ++board_.waiting;
        // A queued line alone does not end the wait after a failure; poke_ does, so a new run is
        // tried at once.
        poke_ = true;
        idle_ = false;
    }
    wake_.notify_all();
}

void ScoresClient::refresh() {
    {
        std::lock_guard lock(mutex_);
        want_board_ = poke_ = true;
    }
    wake_.notify_all();
}

void ScoresClient::rename(const std::string& name) {
    {
        std::lock_guard lock(mutex_);
        // Only the latest wish is kept: a second rename before the worker takes up the first
        // replaces it.
        wanted_name_ = board_.name_asked = name;
        board_.name_refused.clear();
        poke_ = true;
    }
    wake_.notify_all();
}

// The server's answer for a new name: taken on, or its reason to refuse said on the board.
void ScoresClient::ask_name(const std::string& name) {
    // Runs on the worker without the mutex; id_ and secret_ do not change once the constructor is
    // done.
    const HttpReply r =
        transport_("POST", url_ + "/v1/players", json{{"player", id_}, {"secret", secret_}, {"name", name}}.dump());
    // With `false`, a body that is no JSON gives a discarded value instead of an exception, and
    // the is_object() tests turn it away.
    const json j = json::parse(r.body, nullptr, false);
    const std::string why = j.is_object() && j.contains("error") && j["error"].is_string() ? j["error"].get<std::string>() : "";
    std::lock_guard lock(mutex_);
    if (r.status == 200 || r.status == 201) {
        // The server's spelling of the name stands over the one asked for.
        name_ = j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : name;
        write_name();
        board_.name = name_;
        // Seen later in the same round of work(), which then fetches a board showing the new name.
        want_board_ = true;
    } else if (r.status == 0) {
        board_.name_refused = "Cannot reach the score server: the name stays " + name_;
    } else {
        board_.name_refused = why.empty() ? "The score server refused the name (" + std::to_string(r.status) + ")" : why;
        if (!board_.name_refused.empty())
            board_.name_refused[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(board_.name_refused[0])));
    }
    // A newer name asked for during the request stays, and the next round takes it up.
    if (wanted_name_ == name) wanted_name_.clear(), board_.name_asked.clear();
}

sdl::RemoteBoard ScoresClient::board() const {
    std::lock_guard lock(mutex_);
    return board_;
}

std::size_t ScoresClient::queued() const {
    std::lock_guard lock(mutex_);
    return read_queue().size();
}

bool ScoresClient::flush(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    poke_ = true;
    wake_.notify_all();
    // Both tests count. The queue can be empty while the round is still fetching the board, and a
    // round can set idle_ just after another run was queued. A failed round leaves idle_ false, so
    // the wait goes on through the retries.
    return sent_.wait_for(lock, wait, [&] { return idle_ && read_queue().empty(); });
}

std::vector<std::string> ScoresClient::read_queue() const { return app::read_queue(folder_); }

void ScoresClient::drop_from_queue(const std::string& sent) { board_.waiting = app::drop_from_queue(folder_, sent); }

bool ScoresClient::join_server() {
    // A name taken by another player: the longer form of the id's, then a random one.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const HttpReply r =
            transport_("POST", url_ + "/v1/players", json{{"player", id_}, {"secret", secret_}, {"name", name_}}.dump());
        if (r.status == 200 || r.status == 201) return true;
        // Only 409 means another name may help. The name made after the third 409 is not tried
        // here but saved, and the next round begins with it.
        if (r.status != 409) {
            std::lock_guard lock(mutex_);
            board_.status = r.status == 0 ? "Cannot reach the score server" : "The score server refused the player";
            return false;
        }
        std::lock_guard lock(mutex_);
        name_ = attempt == 0 ? "Player " + id_.substr(0, 9) : "Player " + random_hex(4).substr(0, 9);
        write_name();
        board_.name = name_;
    }
    return false;
}

void ScoresClient::fetch_board() {
    const HttpReply r = transport_("GET", url_ + "/v1/leaderboard?player=" + id_, "");
    std::lock_guard lock(mutex_);
    // read_board() changes nothing when it returns false, so the rows fetched last stay beside the
    // new status.
    if (r.status != 200 || !read_board(r.body, board_))
        board_.status = r.status == 0 ? "Cannot reach the score server" : "The score server gave no leaderboard";
}

// The mutex is held at the top of each round and while testing flags, and released around
// requests: join_server(), ask_name() and fetch_board() lock it themselves and would deadlock
// otherwise.
void ScoresClient::work() {
    std::chrono::milliseconds backoff{1000};
    std::unique_lock lock(mutex_);
    bool failed = false;
    for (;;) {
        // The queue is left out of this test on purpose: its unsent lines would end the wait at
        // once and the loop would spin against a dead server.
        if (failed) wake_.wait_for(lock, backoff, [&] { return stop_ || poke_; });
        else wake_.wait(lock, [&] { return stop_ || poke_ || want_board_ || !read_queue().empty(); });
        if (stop_) return;
        // Cleared before the work, so that a poke during the round brings another one.
        poke_ = false;
        idle_ = false;
        lock.unlock();
        failed = false;
        if (!joined_) joined_ = join_server();
        lock.lock();
        const std::string name = wanted_name_;
        lock.unlock();
        if (!name.empty()) {
            if (joined_) ask_name(name);
            else { // said now: a player waits on the card for its answer
                std::lock_guard hold(mutex_);
                board_.name_refused = "Cannot reach the score server: the name stays " + name_;
                if (wanted_name_ == name) wanted_name_.clear(), board_.name_asked.clear();
            }
        }
        bool sent_one = false;
        if (joined_) {
            lock.lock();
            // A copy of the queue: runs added while these are sent wait for the next round.
            const std::vector<std::string> lines = read_queue();
            lock.unlock();
            for (const std::string& line : lines) {
                const HttpReply r = transport_("POST", url_ + "/v1/runs", line);
                // The first run that must wait ends the sending, so later runs do not overtake it.
                if (keep_for_later(r.status)) {
                    failed = true;
                    break;
                }
                // Done with: ranked, ranked already, or refused (said once).
                if (r.status != 201 && r.status != 409) {
                    const json j = json::parse(r.body, nullptr, false);
                    std::cerr << "kivaro: the score server refused a run (" << r.status
                              << "): " << (j.is_object() ? j.value("error", std::string()) : std::string()) << "\n";
                }
                lock.lock();
                // Dropped only after the answer. If the game dies in between, the run is sent
                // again and the 409 it then gets counts as done.
                drop_from_queue(line);
                lock.unlock();
                sent_one = true;
            }
        } else {
            failed = true;
        }
        lock.lock();
        const bool board_wanted = want_board_ || sent_one;
        want_board_ = false;
        lock.unlock();
        if (joined_ && board_wanted) fetch_board();
        lock.lock();
        // Waits after failures in a row are 2, 4, 8, 16, 32 and then 60 seconds; a good round
        // resets this.
        backoff = failed ? std::min(backoff * 2, std::chrono::milliseconds(60000)) : std::chrono::milliseconds(1000);
        if (!failed) idle_ = true;
        sent_.notify_all();
        if (failed) continue;
    }
}

// ---- The link -----------------------------------------------------------------------

std::unique_ptr<ScoresLink> ScoresLink::connect(Session& session, const std::string& folder, sdl::DesktopGameServices* games) {
    const std::string url = scores_url(session.opts, session.game->settings);
    // A designer's level file is no level the server knows.
    if (url.empty() || !session.opts.level_file.empty()) return nullptr;
    try {
        return std::make_unique<ScoresLink>(session, std::make_unique<ScoresClient>(folder, url), games);
    } catch (const SystemError& e) {
        // No identity to post under: the game plays on as with no server, and says why.
        std::cerr << "kivaro: no runs are sent to the score server: " << e.what() << "\n";
        return nullptr;
    }
}

ScoresLink::ScoresLink(Session& session, std::unique_ptr<ScoresClient> client, sdl::DesktopGameServices* games)
    : client_(std::move(client)), recorder_(
                                      *session.game, client_->player(), [this] { return client_->next_counter(); },
                                      [this](RunRecord run) { client_->enqueue(run); }),
      games_(games) {
    if (games_) {
        // The board returned is the one held now; what a fetch brings shows in a later call.
        games_->set_remote_board([this](bool fetch) {
            if (fetch) client_->refresh();
            return client_->board();
        });
        games_->set_rename([this](const std::string& name) { client_->rename(name); });
    }
}

ScoresLink::~ScoresLink() {
    // Both handlers hold `this`, so they are taken off before the client goes. games_ is null in a
    // run without a window.
    if (games_) games_->set_remote_board(nullptr), games_->set_rename(nullptr);
}

} // namespace kv::app

#endif
