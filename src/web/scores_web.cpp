/*
 * Sends finished runs, the player's name and leaderboard requests to a score server through the
 * browser's fetch, one request at a time. turn() picks the next request and ask() starts it; the
 * page's script later calls kivaro_scores_answer, which hands the result to answer(). That clears
 * the way for the next turn or sets a growing delay after a failure. Separately, the static
 * functions replay kept text changes on the browser's copy of each file and hold them in under_way
 * until changes_stored() tells whether they were kept.
 */
#include "web/scores_web.h"

#include "platform/cli.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <iterator>

namespace kv::web {

namespace {

WebScores* current = nullptr; // the one the answers are for

// A request of the page's fetch; its answer comes back through kivaro_scores_answer.
// clang-format off
EM_JS(void, start_fetch, (int id, const char* url, const char* method, const char* body), {
    var how = UTF8ToString(method);
    var init = {method: how};
    if (how === "POST") {
        // The pointers are only good until ask() returns, so each string is copied into JavaScript
        // before the fetch goes on its own.
        init.body = UTF8ToString(body);
        init.headers = {"Content-Type": "application/json"};
    }
    var done = function(status, text) {
        // Status 0 means that no answer came: fetch rejects only when the request itself fails, so
        // a 404 or 500 still arrives with its own number and text.
        Module.ccall("kivaro_scores_answer", null, ["number", "number", "string"], [id, status, text]);
    };
    fetch(UTF8ToString(url), init)
        .then(function(r) { return r.text().then(function(t) { done(r.status, t); }); })
        .catch(function() { done(0, ""); });
});
// clang-format on

// One tab at a time sends the queue (the one holding the browser's lock, until it closes),
// so that two tabs never send the same run; without Web Locks every tab sends, and the
// server refuses a run ranked already.
// clang-format off
EM_JS(void, claim_sending, (), {
    Module.kivaroScoresSender = false;
    if (!(navigator.locks && navigator.locks.request)) { Module.kivaroScoresSender = true; return; }
    navigator.locks.request('kivaro-scores-sender', function() {
        // Runs only once the lock is granted, perhaps much later; until then sending() gives 0 and
        // this tab leaves the queue alone.
        Module.kivaroScoresSender = true;
        // A promise that never settles keeps the lock held; returning anything else would release
        // it at once and let a second tab send too.
        return new Promise(function() {});
    });
});
EM_JS(int, sending, (), { return Module.kivaroScoresSender ? 1 : 0; });
// The page's own input for a new name: the browser's prompt (a phone's keyboard comes with
// it). Returns false when the player cancelled.
EM_JS(int, prompt_name, (const char* current, char* out, int size), {
    var typed = window.prompt("Your name on the leaderboard (1 to 16 characters)", UTF8ToString(current));
    if (typed === null) return 0;
    stringToUTF8(typed, out, size);
    return 1;
});
// clang-format on

std::vector<app::KeptTextChange> under_way; // changes in the page's transaction

// Paths are added with their own leading slash, so "host//" becomes "host" and then
// "host/v1/runs".
std::string trimmed(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

} // namespace

bool WebScores::changes_waiting() { return !app::kept_text_changes().empty(); }

void WebScores::add_changed_files(std::string& paths) {
    for (const app::KeptTextChange& c : app::kept_text_changes())
        if (paths.find(c.path + "\n") == std::string::npos) paths += c.path + "\n";
}

// Applies the path's changes in the order they were kept, each on the result of the one before,
// and moves them to under_way. With no change for the path, merged is simply base.
bool WebScores::merge_changes(const std::string& path, const std::string& base, std::string& merged) {
    auto& kept = app::kept_text_changes();
    bool any = false;
    merged = base;
    for (auto it = kept.begin(); it != kept.end();) {
        if (it->path != path) {
            ++it;
            continue;
        }
        merged = it->change(merged);
        under_way.push_back(std::move(*it));
        it = kept.erase(it);
        any = true;
    }
    return any;
}

void WebScores::changes_stored(bool ok) {
    if (!ok) {
        auto& kept = app::kept_text_changes();
        // Back in front: changes kept since then are newer and must be applied after these.
        kept.insert(kept.begin(), std::make_move_iterator(under_way.begin()), std::make_move_iterator(under_way.end()));
    }
    under_way.clear();
}

// The option's url wins over the game's settings. A run of a single level file gets no WebScores,
// and neither does one whose setup throws SystemError: the game goes on without sending.
std::unique_ptr<WebScores> WebScores::connect(Session& session, const std::string& folder, sdl::DesktopGameServices* games,
                                              bool shared) {
    std::string url = session.opts.scores_url;
    if (url.empty()) url = session.game->settings.scores_url;
    if (url.empty() || !session.opts.level_file.empty()) return nullptr;
    try {
        return std::make_unique<WebScores>(session, folder, trimmed(url), games, shared);
    } catch (const SystemError& e) {
        std::cerr << "kivaro: no runs are sent to the score server: " << e.what() << "\n";
        return nullptr;
    }
}

// Members are initialised in the header's order, which matters here: who_ is loaded from folder_,
// and recorder_ takes its id from who_. The callbacks hold this, so the object must stay where it
// is.
WebScores::WebScores(Session& session, std::string folder, std::string url, sdl::DesktopGameServices* games, bool shared)
    : folder_(std::move(folder)), url_(std::move(url)), who_(app::load_identity(folder_)), games_(games),
      recorder_(
          *session.game, who_.id, [this] { return app::take_run_number(folder_, who_); },
          [this](RunRecord run) {
              // A finished run goes to the queue file rather than straight to the server; turn()
              // finds it there, and it stays until an answer settles it.
              app::append_to_queue(folder_, submission_text({run, who_.secret}));
              retry_at_ = 0; // send it now
          }) {
    current = this;
    shared_ = shared;
    if (shared_) claim_sending();
    board_.waiting = app::read_queue(folder_).size();
    board_.name = who_.name;
    if (games_) {
        games_->set_remote_board([this](bool fetch) {
            // A fetch asked for by the display also cuts short any wait left from a failure.
            if (fetch) want_board_ = true, retry_at_ = 0;
            return board_;
        });
        games_->set_rename(
            [this](const std::string& name) {
                wanted_name_ = board_.name_asked = name;
                board_.name_refused.clear();
                retry_at_ = 0;
            },
            [](const std::string& current, std::string& typed) {
                char buffer[256] = {};
                if (!prompt_name(current.c_str(), buffer, sizeof buffer)) return false;
                typed = buffer;
                return true;
            });
    }
}

WebScores::~WebScores() {
    // Both callbacks hold this and must not outlive it.
    if (games_) games_->set_remote_board(nullptr), games_->set_rename(nullptr);
    if (current == this) current = nullptr;
}

void WebScores::ask(Asked what, const std::string& method, const std::string& path, const std::string& body) {
    asked_ = what;
    const std::string url = url_ + path;
    start_fetch(++request_, url.c_str(), method.c_str(), body.c_str());
}

void WebScores::turn() {
    // A single request is out at a time, which is why asked_ and line_ can describe it.
    if (asked_ != Asked::none || emscripten_get_now() < retry_at_) return;
    if (!joined_) {
        ask(Asked::join, "POST", "/v1/players",
            nlohmann::json{{"player", who_.id}, {"secret", who_.secret}, {"name", who_.name}}.dump());
        return;
    }
    if (!wanted_name_.empty()) {
        ask(Asked::name, "POST", "/v1/players",
            nlohmann::json{{"player", who_.id}, {"secret", who_.secret}, {"name", wanted_name_}}.dump());
        return;
    }
    const std::vector<std::string> queue = app::read_queue(folder_);
    // The order is join, new name, queued runs, then the board, so the board is asked for when no
    // run is left that this tab may send.
    board_.waiting = queue.size();
    if (!queue.empty() && (!shared_ || sending())) {
        line_ = queue.front();
        ask(Asked::run, "POST", "/v1/runs", line_);
        return;
    }
    if (want_board_) {
        // Cleared on asking, not on the answer, so a wish made meanwhile leads to another request.
        want_board_ = false;
        ask(Asked::board, "GET", "/v1/leaderboard?player=" + who_.id, "");
    }
}

void WebScores::answer(int id, int status, const std::string& body) {
    if (id != request_ || asked_ == Asked::none) return;
    const Asked what = asked_;
    asked_ = Asked::none;
    bool failed = false;
    switch (what) {
    case Asked::join:
        // A 409 counts as neither joined nor failed: the next turn tries again with a random name
        // of at most 7 + 9 = 16 characters.
        if (status == 200 || status == 201) joined_ = true;
        else if (status == 409)
            who_.name = "Player " + app::random_hex(5).substr(0, 9), app::write_identity(folder_, who_, app::kIdentityName);
        else failed = true;
        if (failed) board_.status = status == 0 ? "Cannot reach the score server" : "The score server refused the player";
        board_.name = who_.name;
        if (failed && !wanted_name_.empty()) { // said now: a player waits for its answer
            board_.name_refused = "Cannot reach the score server: the name stays " + who_.name;
            wanted_name_.clear();
            board_.name_asked.clear();
        }
        break;
    case Asked::name: {
        // Without exceptions, a body that is not JSON gives a discarded value, and text() then
        // returns an empty string.
        const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
        const auto text = [&](const char* k) {
            return j.is_object() && j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : std::string();
        };
        if (status == 200 || status == 201) {
            who_.name = text("name").empty() ? wanted_name_ : text("name");
            app::write_identity(folder_, who_, app::kIdentityName);
            board_.name = who_.name;
            want_board_ = true;
        } else {
            std::string why = text("error");
            if (status == 0) why = "Cannot reach the score server: the name stays " + who_.name;
            else if (why.empty()) why = "The score server refused the name (" + std::to_string(status) + ")";
            // why is never empty here, as both cases above fill it. The cast keeps bytes above 127
            // from reaching toupper as negative numbers.
            why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
            board_.name_refused = why;
        }
        wanted_name_.clear();
        board_.name_asked.clear();
        break;
    }
    case Asked::run:
        if (app::keep_for_later(status)) {
            failed = true;
        } else {
            // Reached for any status not worth another try, refusals included, so one refused run
            // cannot block those behind it.
            board_.waiting = app::drop_from_queue(folder_, line_);
            want_board_ = true;
        }
        break;
    case Asked::board:
        if (status != 200 || !app::read_board(body, board_)) {
            board_.status = status == 0 ? "Cannot reach the score server" : "The score server gave no leaderboard";
            failed = true;
        }
        break;
    case Asked::none:
        break;
    }
    // Nothing asked again at once after a failure: a server away is asked less and less often.
    if (failed) {
        retry_at_ = emscripten_get_now() + backoff_;
        // Waits grow from 1000 ms through 2000 and 4000 to 32000, then stay at 60000 until an
        // answer that is no failure resets them.
        backoff_ = std::min(backoff_ * 2, 60000.0);
        // Only the board's wish was cleared on asking; a failed join or run is still pending
        // through joined_ or the queue file.
        if (what == Asked::board) want_board_ = true;
    } else {
        backoff_ = 1000;
    }
}

} // namespace kv::web

// The page's fetch answers here.
extern "C" EMSCRIPTEN_KEEPALIVE void kivaro_scores_answer(int id, int status, const char* body) {
    if (kv::web::current) kv::web::current->answer(id, status, body ? body : "");
}
