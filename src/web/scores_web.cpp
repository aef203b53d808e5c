#include "web/scores_web.h"

#include "platform/cli.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace kv::web {

namespace {

WebScores* current = nullptr; // the one the answers are for

// A request of the page's fetch; its answer comes back through kivaro_scores_answer.
// clang-format off
EM_JS(void, start_fetch, (int id, const char* url, const char* method, const char* body), {
    var how = UTF8ToString(method);
    var init = {method: how};
    if (how === "POST") {
        init.body = UTF8ToString(body);
        init.headers = {"Content-Type": "application/json"};
    }
    var done = function(status, text) {
        Module.ccall("kivaro_scores_answer", null, ["number", "number", "string"], [id, status, text]);
    };
    fetch(UTF8ToString(url), init)
        .then(function(r) { return r.text().then(function(t) { done(r.status, t); }); })
        .catch(function() { done(0, ""); });
});
// clang-format on

std::string trimmed(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

} // namespace

std::unique_ptr<WebScores> WebScores::connect(Session& session, const std::string& folder,
                                              sdl::DesktopGameServices* games) {
    std::string url = session.opts.scores_url;
    if (url.empty()) url = session.game->settings.scores_url;
    if (url.empty() || !session.opts.level_file.empty()) return nullptr;
    try {
        return std::make_unique<WebScores>(session, folder, trimmed(url), games);
    } catch (const SystemError& e) {
        std::cerr << "kivaro: no runs are sent to the score server: " << e.what() << "\n";
        return nullptr;
    }
}

WebScores::WebScores(Session& session, std::string folder, std::string url, sdl::DesktopGameServices* games)
    : folder_(std::move(folder)), url_(std::move(url)), who_(app::load_identity(folder_)), games_(games),
      recorder_(*session.game, who_.id,
                [this] { return app::take_run_number(folder_, who_); },
                [this](RunRecord run) {
                    app::append_to_queue(folder_, submission_text({run, who_.secret}));
                    retry_at_ = 0; // send it now
                }) {
    current = this;
    board_.waiting = app::read_queue(folder_).size();
    if (games_)
        games_->set_remote_board([this] {
            want_board_ = true;
            retry_at_ = 0;
            return board_;
        });
}

WebScores::~WebScores() {
    if (games_) games_->set_remote_board(nullptr);
    if (current == this) current = nullptr;
}

void WebScores::ask(Asked what, const std::string& method, const std::string& path, const std::string& body) {
    asked_ = what;
    const std::string url = url_ + path;
    start_fetch(++request_, url.c_str(), method.c_str(), body.c_str());
}

void WebScores::turn() {
    if (asked_ != Asked::none || emscripten_get_now() < retry_at_) return;
    if (!joined_) {
        ask(Asked::join, "POST", "/v1/players",
            nlohmann::json{{"player", who_.id}, {"secret", who_.secret}, {"name", who_.name}}.dump());
        return;
    }
    const std::vector<std::string> queue = app::read_queue(folder_);
    board_.waiting = queue.size();
    if (!queue.empty()) {
        line_ = queue.front();
        ask(Asked::run, "POST", "/v1/runs", line_);
        return;
    }
    if (want_board_) {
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
        if (status == 200 || status == 201) joined_ = true;
        else if (status == 409)
            who_.name = "Player " + app::random_hex(5).substr(0, 9), app::write_identity(folder_, who_, app::kIdentityName);
        else failed = true;
        if (failed) board_.status = status == 0 ? "Cannot reach the score server" : "The score server refused the player";
        break;
    case Asked::run:
        if (app::keep_for_later(status)) {
            failed = true;
        } else {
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
    case Asked::none: break;
    }
    // Nothing asked again at once after a failure: a server away is asked less and less often.
    if (failed) {
        retry_at_ = emscripten_get_now() + backoff_;
        backoff_ = std::min(backoff_ * 2, 60000.0);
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
