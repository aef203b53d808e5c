#pragma once
// The web build's side of the score server: the same identity and queue files as the
// desktop's (in the save folder, which the page keeps in IndexedDB), sent with the
// browser's fetch. The page has one thread: a request is started between turns and its
// answer comes back through kivaro_scores_answer, so no turn ever waits on the network.
#include "app/scores_files.h"
#include "frame/run_record.h"
#include "game/session.h"
#include "platform/sdl/desktop_services.h"

#include <memory>
#include <string>

namespace kv::web {

class WebScores {
public:
    // Null when no server is configured (--scores-url, the page's ?scores-url=, or the
    // settings' scores url).
    static std::unique_ptr<WebScores> connect(Session& session, const std::string& folder,
                                              sdl::DesktopGameServices* games);
    WebScores(Session& session, std::string folder, std::string url, sdl::DesktopGameServices* games);
    ~WebScores();
    WebScores(const WebScores&) = delete;
    WebScores& operator=(const WebScores&) = delete;

    void turn(); // once a turn: starts the next request when none is on its way
    void answer(int id, int status, const std::string& body);

private:
    enum class Asked { none, join, run, board };
    void ask(Asked what, const std::string& method, const std::string& path, const std::string& body);

    std::string folder_, url_;
    app::PlayerIdentity who_;
    sdl::DesktopGameServices* games_;
    sdl::RemoteBoard board_;
    RunRecorder recorder_;
    bool joined_ = false, want_board_ = true;
    Asked asked_ = Asked::none;
    int request_ = 0;
    std::string line_; // the queued run on its way
    double retry_at_ = 0, backoff_ = 1000;
};

} // namespace kv::web
