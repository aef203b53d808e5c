// kivaro in a browser: the page's query as the command line, the save folder kept in the
// browser's storage (IndexedDB), and the main loop, which the browser owns: one turn of
// the window a display frame, with the game's own fixed 60 steps a second inside it.
#include "app/app.h"
#include "game/session.h"
#include "platform/cli.h"
#include "platform/data_error.h"
#include "platform/ini.h"
#include "platform/services.h"
#include "platform/small_file.h"
#include "web/scores_web.h"

#include <SDL.h>
#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

constexpr const char* kSaveDir = "/save"; // mounted on IndexedDB by main()
constexpr const char* kDataDir = "/data"; // the preloaded data package
constexpr double kArtSliceMs = 6;         // of a display frame's 16.7

kv::Options options;
std::unique_ptr<kv::app::App> app;
std::unique_ptr<kv::web::WebScores> scores; // with a score server configured
bool landscape = false;                     // the page asks the player to turn the phone: the game holds still
bool own_save = true;                       // the player's save in IndexedDB; false: a save of the run's own, in memory

// A page opened by a link is the player's page, and a link can carry any option. Only the
// seed is a player's to choose; any other option (a scene, a level, a script, the
// autoplay...) makes an automated run, which keeps a save of its own in memory and never
// touches the player's.
bool players_run(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--", 0) == 0 && a != "--seed") return false;
    }
    return true;
}

// Sharing through the browser: its share sheet where it has one, else the clipboard. Both
// answer later; the page calls kivaro_shared() with what happened.
class PageShare : public kv::ShareService {
public:
    void share(const std::string& text) override {
        text_ = text;
        EM_ASM({ Module.kivaroShare(UTF8ToString($0)); }, text.c_str());
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};
PageShare page_share;

// The save folder in IndexedDB is shared by every tab of the game, while each tab plays on a
// copy of it read at its start. So the tab never stores its copy: every change it makes to a
// file is kept (kv::keep_ini_changes) and made again, inside one IndexedDB transaction, on
// the file as IndexedDB holds it then (the page's store()). Changes under way are kept
// apart until the transaction is done, and go back to be made again if it failed.
std::vector<kv::KeptIniChange> under_way;
std::string merged;

} // namespace

// The files with changes to store, one a line, for the page; "" when there are none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kivaro_changed_files() {
    static std::string paths;
    paths.clear();
    for (const kv::KeptIniChange& c : kv::kept_ini_changes())
        if (paths.find(c.path + "\n") == std::string::npos) paths += c.path + "\n";
    kv::web::WebScores::add_changed_files(paths);
    return paths.c_str();
}

// Room for the page to put a stored file in, for kivaro_merge.
extern "C" EMSCRIPTEN_KEEPALIVE char* kivaro_buffer(int size) {
    static std::string buffer;
    buffer.assign(static_cast<std::size_t>(std::max(size, 1)), '\0');
    return buffer.data();
}

// Makes the changes kept for `path` on `stored` (the file as IndexedDB holds it; with
// `has_stored` false there is none, and this tab's copy stands in), writes the result into
// the tab's copy and returns it for the page to store (its length from kivaro_merged_size).
extern "C" EMSCRIPTEN_KEEPALIVE const char* kivaro_merge(const char* path, const char* stored, int size, int has_stored) {
    std::string base;
    if (has_stored) base.assign(stored, static_cast<std::size_t>(size));
    // The score server's queue is no INI file: its changes are made on its text as stored
    // (none stored: every change is kept, so they are made on nothing).
    if (kv::web::WebScores::merge_changes(path, base, merged)) {
        if (std::string why = kv::write_file_atomically(path, merged); !why.empty())
            kv::say_file_trouble("cannot save '" + std::string(path) + "' (" + why + ")");
        return merged.data();
    }
    if (!has_stored) kv::read_small_file(path, kv::IniFile::kMaxBytes, base);
    kv::IniFile file;
    file.parse(base);
    auto& kept = kv::kept_ini_changes();
    for (auto it = kept.begin(); it != kept.end();) {
        if (it->path != path) {
            ++it;
            continue;
        }
        it->change(file);
        under_way.push_back(std::move(*it));
        it = kept.erase(it);
    }
    merged = file.text();
    if (merged.size() > kv::IniFile::kMaxBytes) { // never store what a read would refuse
        kv::say_file_trouble("cannot save '" + std::string(path) + "' (it would be larger than " +
                             std::to_string(kv::IniFile::kMaxBytes) + " bytes)");
        merged = base;
    }
    if (std::string why = kv::write_file_atomically(path, merged); !why.empty())
        kv::say_file_trouble("cannot save '" + std::string(path) + "' (" + why + ")");
    return merged.data();
}
extern "C" EMSCRIPTEN_KEEPALIVE int kivaro_merged_size() { return static_cast<int>(merged.size()); }

// The page's word on the transaction: stored, or failed (the changes are made again later).
extern "C" EMSCRIPTEN_KEEPALIVE void kivaro_changes_stored(int ok, const char* why) {
    kv::web::WebScores::changes_stored(ok != 0);
    if (!ok) {
        auto& kept = kv::kept_ini_changes();
        kept.insert(kept.begin(), std::make_move_iterator(under_way.begin()), std::make_move_iterator(under_way.end()));
        kv::say_file_trouble(std::string("the browser did not keep the progress (") + why + ")");
    }
    under_way.clear();
}

namespace {

// A moment of the start-up, for the page's timings.
void mark(const char* name) {
    EM_ASM({ Module.kivaroMark(UTF8ToString($0)); }, name);
}

void fault(const std::string& text) {
    EM_ASM({ Module.kivaroFault(UTF8ToString($0)); }, text.c_str());
}

// The page's view of the run, for its test hook and for the wake lock.
void publish() {
    const kv::Session& s = app->session();
    EM_ASM({ Module.kivaroPublish(UTF8ToString($0), $1, $2, $3); }, s.rt.scene().c_str(), static_cast<double>(s.rt.score),
           static_cast<double>(s.rt.frame()), app->art_scale());
}

void turn() {
    bool going = false;
    try {
        going = app->iterate();
    } catch (const std::exception& e) {
        // A fault mid-game ends the run where it stands, said on the page.
        emscripten_cancel_main_loop();
        fault(e.what());
        return;
    }
    publish();
    if (scores) scores->turn();
    // Every change of the save reaches IndexedDB within the turn that made it.
    if (!kv::kept_ini_changes().empty() || kv::web::WebScores::changes_waiting()) EM_ASM({ Module.kivaroSync(); });
    if (!going) {
        emscripten_cancel_main_loop();
        scores.reset();
        app->finish();
        app.reset();
        EM_ASM({ Module.kivaroEnded(); });
    }
}

} // namespace

// Called by the page once the save folder has been read back from IndexedDB; `refused`
// is the browser's fault when it would not open its storage ("" when it did).
extern "C" EMSCRIPTEN_KEEPALIVE void kivaro_start(const char* refused) {
    // The game plays on, with the save in memory only, and the player is told, as a
    // desktop player is when the save file cannot be written.
    if (refused && *refused) kv::say_file_trouble(std::string("this browser does not let the game keep it (") + refused + ")");
    // What the browser's storage gave back, for the page to show.
    mark("save read");
    std::string names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(kSaveDir, ec)) names += e.path().filename().string() + "\n";
    EM_ASM({ Module.kivaroLoaded(UTF8ToString($0)); }, names.c_str());
    try {
        // The player's save is written by the page, on the file IndexedDB holds; an
        // automated run's stays in memory, written as a desktop writes its file.
        kv::keep_ini_changes(own_save);
        kv::app::keep_text_changes(own_save);
        app = std::make_unique<kv::app::App>(options);
        // What the game shares is this page's own address.
        app->session().game->settings.store_link = emscripten_run_script_string("location.origin + location.pathname");
        app->session().rt.services.share = &page_share;
        // The page has one thread for the game, its input and its sound: a scene's art is
        // made a few milliseconds a turn, never in one long stall.
        app->slice_art(kArtSliceMs);
        if (landscape) app->hold(true);
        scores = kv::web::WebScores::connect(app->session(), kSaveDir, &app->games(), own_save);
    } catch (const kv::DataError& e) {
        fault(std::string("data: ") + e.what());
        return;
    } catch (const std::exception& e) {
        fault(e.what());
        return;
    }
    mark("game made");
    emscripten_set_main_loop(turn, 0, 0); // at the display's rate
}

// The whole state of the run as JSON, as --dump writes it: for the page's test hook.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kivaro_dump() {
    static std::string text;
    text = app ? app->session().dump().dump() : "null";
    return text.c_str();
}

// Where the first entity of a kind is on the screen, and whether it is easing somewhere:
// for the page's test hook, which presses buttons by their kind. "null" when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kivaro_box(const char* kind) {
    static std::string text;
    text = "null";
    if (!app) return text.c_str();
    try {
        kv::Runtime& rt = app->session().rt;
        if (kv::Entity* e = rt.first(kind); e && e->visible) {
            const kv::Box b = rt.box(*e);
            text = nlohmann::json{{"left", b.left - rt.camera_left},
                                  {"top", b.top - rt.camera_top},
                                  {"right", b.right - rt.camera_left},
                                  {"bottom", b.bottom - rt.camera_top},
                                  {"moving", e->move.active}}
                       .dump();
        }
    } catch (const std::exception&) {
        // a kind this build does not have: none
    }
    return text.c_str();
}

// The page's answer to a share: 0 when nothing reached the clipboard, 1 when the text is on
// it, 2 when the browser's share sheet took it (which shows itself), 3 when the player
// closed that sheet.
extern "C" EMSCRIPTEN_KEEPALIVE void kivaro_shared(int how) {
    if (!app) return;
    if (how == 0) app->notify("Could not reach the clipboard");
    else if (how == 1) app->notify("Copied to the clipboard: " + page_share.text());
}

// The notice shown over the game now, for the page's test hook.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kivaro_notice() { return app ? app->notice().c_str() : ""; }

// The page held up the game (a phone turned sideways), or let it go on.
extern "C" EMSCRIPTEN_KEEPALIVE void kivaro_hold(int held) {
    landscape = held != 0;
    if (app) app->hold(landscape);
}

// The browser's back (its history) is the game's back key, as Escape is.
extern "C" EMSCRIPTEN_KEEPALIVE void kivaro_back() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
}

int main(int argc, char** argv) {
    mark("main");
    try {
        options = kv::parse_options(argc, argv);
    } catch (const kv::UsageError& e) {
        fault(std::string("the page's options: ") + e.what());
        return 2;
    }
    options.save_dir = kSaveDir;
    // The autoplay's choices stay out of the game's numbers when its runs are to replay.
    if (!options.scores_url.empty()) options.autoplay_own_picks = true;
    options.data_dir = kDataDir;
    // The typefaces travel in the data package; a browser has no font folders to search.
    setenv("KIVARO_FONT", KIVARO_WEB_FONT, 0);
    setenv("KIVARO_FONT_BOLD", KIVARO_WEB_FONT_BOLD, 0);
    // The page's own tests play automated runs on the stored save, through a mark that only
    // a script run before the page's can set: a link has no way to.
    // The JavaScript below is left as written: clang-format would take it apart.
    // clang-format off
    own_save = players_run(argc, argv) || EM_ASM_INT({ return window.kivaroTestSave === true ? 1 : 0; }) != 0;
    EM_ASM({
        var dir = UTF8ToString($0);
        FS.mkdir(dir);
        Module.kivaroSaveKind($1 ? 'browser' : 'memory');
        if (!$1) { setTimeout(function() { Module.ccall('kivaro_start', null, ['string'], [""]); }, 0); return; }
        FS.mount(IDBFS, {}, dir);
        FS.syncfs(true, function(err) {
            if (err) console.warn('kivaro: the saved progress could not be read', err);
            Module.ccall('kivaro_start', null, ['string'], [err ? String(err.name || err) : ""]);
        });
    }, kSaveDir, own_save);
    // clang-format on
    return 0;
}
