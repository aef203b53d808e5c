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
    // settings' scores url). `shared`: the folder is the player's, in the browser's storage,
    // which every tab of the game shares; one tab at a time sends its queue.
    static std::unique_ptr<WebScores> connect(Session& session, const std::string& folder, sdl::DesktopGameServices* games,
                                              bool shared);
    WebScores(Session& session, std::string folder, std::string url, sdl::DesktopGameServices* games, bool shared);
    ~WebScores();
    WebScores(const WebScores&) = delete;
    WebScores& operator=(const WebScores&) = delete;

    void turn(); // once a turn: starts the next request when none is on its way
    void answer(int id, int status, const std::string& body);

    // For the page's store of the save folder (src/web/main.cpp): the files whose text changed
    // (one a line, added to `paths`), the changes made again on `base` (the file as the
    // browser holds it; false when `path` has none), and the browser's word on them.
    static bool changes_waiting();
    static void add_changed_files(std::string& paths);
    static bool merge_changes(const std::string& path, const std::string& base, std::string& merged);
    static void changes_stored(bool ok);

private:
    enum class Asked { none, join, run, board, name };
    void ask(Asked what, const std::string& method, const std::string& path, const std::string& body);

    std::string folder_, url_;
    app::PlayerIdentity who_;
    sdl::DesktopGameServices* games_;
    sdl::RemoteBoard board_;
    RunRecorder recorder_;
    bool joined_ = false, want_board_ = true, shared_ = false;
    Asked asked_ = Asked::none;
    int request_ = 0;
    std::string line_;        // the queued run on its way
    std::string wanted_name_; // a new name to ask for
    double retry_at_ = 0, backoff_ = 1000;
};

} // namespace kv::web
