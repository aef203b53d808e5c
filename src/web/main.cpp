// kivaro in a browser: the page's query as the command line, the save folder kept in the
// browser's storage (IndexedDB), and the main loop, which the browser owns: one turn of
// the window a display frame, with the game's own fixed 60 steps a second inside it.
#include "frame/session.h"
#include "platform/cli.h"
#include "platform/data_error.h"
#include "app/app.h"
#include "web/scores_web.h"

#include <SDL.h>
#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

constexpr const char* kSaveDir = "/save"; // mounted on IndexedDB by main()
constexpr const char* kDataDir = "/data"; // the preloaded data package

kv::Options options;
std::unique_ptr<kv::app::App> app;
std::unique_ptr<kv::web::WebScores> scores; // with a score server configured

// What the save folder holds, as names, sizes, times and inodes: a save replaces its file
// by a rename, so any write shows as a change of it.
std::string save_signature() {
    namespace fs = std::filesystem;
    std::ostringstream out;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(kSaveDir, ec)) {
        struct stat st {};
        if (stat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        out << e.path().filename().string() << ' ' << st.st_ino << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec
            << '.' << st.st_mtim.tv_nsec << '\n';
    }
    return out.str();
}
std::string saved;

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
    EM_ASM({ Module.kivaroPublish(UTF8ToString($0), $1, $2); }, s.rt.scene().c_str(), static_cast<double>(s.rt.score),
           static_cast<double>(s.rt.frame()));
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
    // Every write of the save reaches IndexedDB within the turn that made it.
    if (std::string now = save_signature(); now != saved) {
        saved = std::move(now);
        EM_ASM({ Module.kivaroSync(); });
    }
    if (!going) {
        emscripten_cancel_main_loop();
        scores.reset();
        app->finish();
        app.reset();
        EM_ASM({ Module.kivaroEnded(); });
    }
}

} // namespace

// Called by the page once the save folder has been read back from IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE void kivaro_start() {
    // What the browser's storage gave back, for the page to show.
    mark("save read");
    std::string names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(kSaveDir, ec)) names += e.path().filename().string() + "\n";
    EM_ASM({ Module.kivaroLoaded(UTF8ToString($0)); }, names.c_str());
    try {
        saved = save_signature();
        app = std::make_unique<kv::app::App>(options);
        scores = kv::web::WebScores::connect(app->session(), kSaveDir, &app->games());
    } catch (const kv::DataError& e) {
        fault(std::string("data: ") + e.what());
        return;
    } catch (const std::exception& e) {
        fault(e.what());
        return;
    }
    mark("art made");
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
            text = nlohmann::json{{"left", b.left - rt.camera_left}, {"top", b.top - rt.camera_top},
                                  {"right", b.right - rt.camera_left}, {"bottom", b.bottom - rt.camera_top},
                                  {"moving", e->move.active}}
                       .dump();
        }
    } catch (const std::exception&) {
        // a kind this build does not have: none
    }
    return text.c_str();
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
    EM_ASM({
        FS.mkdir(UTF8ToString($0));
        FS.mount(IDBFS, {}, UTF8ToString($0));
        FS.syncfs(true, function(err) {
            if (err) console.warn('kivaro: the saved progress could not be read', err);
            Module._kivaro_start();
        });
    }, kSaveDir);
    return 0;
}
