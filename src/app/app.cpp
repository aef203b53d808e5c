#include "app/app.h"

#include "app/fullscreen.h"
#include "app/run.h"
#ifndef __EMSCRIPTEN__
#include "app/scores_client.h"
#endif
#include "game/session.h"
#include "platform/data_error.h"
#include "platform/ini.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/clock.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/input.h"
#include "platform/sdl/libraries.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/renderer_choice.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace kv::app {

using namespace kv::sdl;

namespace {

// The input of the window: to the overlays first while one is shown, else to the game.
class GameInput : public InputSink {
public:
    GameInput(Runtime& rt, Overlays& o) : rt_(rt), o_(o) {}
    void press(double x, double y) override {
        if (!o_.press(x, y)) rt_.press(x, y);
    }
    void move(double x, double y) override { rt_.move(x, y); }
    void release(double x, double y) override { rt_.release(x, y); }
    void back() override {
        if (!o_.back()) rt_.back();
    }

private:
    Runtime& rt_;
    Overlays& o_;
};

// KIVARO_FRAME_TIMES=1: a line on stderr for every frame drawn, with how long it took
// (bench/run finds the worst frame after each change of scene).
bool frame_times() {
    static const bool on = std::getenv("KIVARO_FRAME_TIMES") != nullptr;
    return on;
}

bool verbose() {
    const char* v = std::getenv("KIVARO_VERBOSE");
    return v && *v && std::string(v) != "0";
}

std::string save_folder(const Options& opts) {
    namespace fs = std::filesystem;
    std::string dir = opts.save_dir;
    if (dir.empty()) {
        // An empty XDG_DATA_HOME means "not set"; SDL would put the folder at the root.
        if (const char* x = std::getenv("XDG_DATA_HOME"); x && !*x) unsetenv("XDG_DATA_HOME");
        char* pref = SDL_GetPrefPath("", "kivaro");
        if (!pref) throw std::runtime_error(std::string("no folder for the save file: ") + SDL_GetError());
        dir = pref;
        SDL_free(pref);
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    const bool folder = fs::is_directory(dir, ec);
    if (ec || !folder) throw UsageError("the save folder '" + dir + "' cannot be made" + (ec ? " (" + ec.message() + ")" : ""));
    return dir;
}

} // namespace

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// The members go in reverse order: the sink and the audio before the session they serve,
// the textures before the renderer, the renderer before the window, SDL last.
struct App::Impl {
    Options opts;
    Libraries libs{SDL_INIT_VIDEO | SDL_INIT_EVENTS};
    std::unique_ptr<SDL_Window, WindowDeleter> window_owner;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_owner;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Fullscreen> fullscreen;
    bool vsync = false;
    bool software = false; // SDL's software renderer, straight into the window
    bool pixels = false;   // and the frames painted into the window's pixels by the game
    std::string data_dir, save_dir;
    std::unique_ptr<Session> session;
    Overlays overlays;
    std::unique_ptr<DesktopAdvertising> ads;
    std::unique_ptr<DesktopGameServices> games;
    std::unique_ptr<DesktopShare> share;
    std::unique_ptr<DesktopPower> power;
#ifndef __EMSCRIPTEN__
    std::unique_ptr<ScoresLink> scores; // before the session it records, after the services
#endif
    Typefaces faces;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<MixerAudio> audio;
    std::unique_ptr<GameInput> sink;
    PointerInput pointer;
    FrameClock clock;
    Uint64 last = 0;
    bool first = true, quit = false, dirty = true, paused = false, shot = false;
    bool shot_failed = false;                                   // said when it happened; the run exits with 2, as for --dump
    bool background = false, hidden = false;                    // either pauses the game
    bool held = false;                                          // and so does the host, through App::hold
    bool presented = false;                                     // the last turn sent a frame to the screen
    int ran = 0;                                                // frames run in the last turn
    Uint64 born = SDL_GetPerformanceCounter(), first_frame = 0; // for KIVARO_VERBOSE's timing
    Uint64 resized = 0;                                         // when the window was last resized (0: settled)
    std::size_t troubles_shown = 0;                             // faults of the save file shown as notices so far
    double art_budget = 0;                                      // App::slice_art
    // A --script's events, which a window gives to its input as a player's: a press while a
    // card is shown closes the card and never reaches the game under it.
    std::vector<ScriptEvent> script;
    std::size_t next_event = 0;

    explicit Impl(const Options& o);
    ~Impl();
    void open_window();
    Viewport pixel_viewport() const;
    SDL_Surface* pixel_target() const { return pixels ? SDL_GetWindowSurface(window) : nullptr; }
    Keep keep() const { return pixels ? Keep::pixels : Keep::textures; }
    InputGeometry input_geometry() const;
    void event(const SDL_Event& e);
    void hold(); // pauses or resumes after a change of `background` or `hidden`
    void render();
    void capture();
    void rescale_if_settled();
    void play_script(); // the events of the next frame
};

App::Impl::Impl(const Options& o) : opts(o) {
    open_window();
    data_dir = find_data_dir(opts);
    save_dir = save_folder(opts);
    check_output_paths(opts);
    if (!opts.script.empty()) script = load_script(opts.script);
    Options played = opts;
    played.script.clear(); // played here, through the window's input
#ifndef __EMSCRIPTEN__
    // With a score server the autoplay's choices stay out of the game's numbers, so that
    // the runs it plays replay from their input.
    played.autoplay_own_picks = opts.autoplay_own_picks || !scores_url(opts, Settings::load(data_dir + "/settings.ini")).empty();
#endif
    session = std::make_unique<Session>(played, data_dir, save_dir);
    const Settings& st = session->game->settings;
    ads = std::make_unique<DesktopAdvertising>(overlays);
    games = std::make_unique<DesktopGameServices>(save_dir + "/kivaro-services.ini",
                                                  std::vector<std::string>(st.achievements.begin() + 1, st.achievements.end()),
                                                  overlays);
    share =
        std::make_unique<DesktopShare>(overlays, [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
    power = std::make_unique<DesktopPower>([] { SDL_DisableScreenSaver(); });
    session->rt.services = Services{ads.get(), games.get(), share.get(), power.get()};
#ifndef __EMSCRIPTEN__
    scores = ScoresLink::connect(*session, save_dir, games.get());
#endif
    sink = std::make_unique<GameInput>(session->rt, overlays);

    faces = Typefaces::find();
    canvas =
        std::make_unique<Canvas>(renderer, session->rt.images(), data_dir + "/images", pixel_viewport().scale, faces, keep());
    canvas->make_art_in_background(true);
    if (verbose())
        for (const std::string& name : canvas->textures().missing()) std::cerr << "kivaro: no art yet: " << name << "\n";

    audio = std::make_unique<MixerAudio>(session->rt.sound(), data_dir);
    if (audio->ok()) session->rt.sound().set_output(audio.get());
    else std::cerr << "kivaro: " << audio->why_silent() << "; playing without sound\n";
    for (const std::string& f : audio->faults()) std::cerr << "kivaro: " << f << "\n";
    if (verbose() && audio->ok()) std::cerr << "kivaro: sound effects rendered in " << std::lround(audio->render_ms()) << " ms\n";

    session->start();
    last = SDL_GetPerformanceCounter();
}

App::Impl::~Impl() {
    if (session) session->rt.sound().set_output(nullptr);
}

void App::Impl::open_window() {
    // Without a display SDL falls back on a video driver that shows nothing; unless that
    // was asked for, a window nobody can see is a mistake.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked))
        throw std::runtime_error("no display to open a window on (to draw without one: --headless --screenshot FILE)");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Kivaro");

    // The first window fits the desktop's usable area, whatever scale was asked for.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{};
    const double scale = window_scale(opts.scale, usable.w, usable.h);
    if (opts.scale > 0 && scale < opts.scale)
        std::cerr << "kivaro: --scale " << opts.scale << " is too large for the desktop's " << usable.w << " x " << usable.h
                  << "; the window opens at " << scale << "\n";
    // Shown once its first frame is drawn: never an empty window on the screen.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    const int w = int(std::lround(Runtime::kViewWidth * scale)), h = int(std::lround(Runtime::kViewHeight * scale));
    // Centred in the usable area, clear of a desktop's panels, where it is known.
    const bool known = usable.w > 0 && usable.h > 0;
    const int x = known ? usable.x + std::max(0, usable.w - w) / 2 : int(SDL_WINDOWPOS_CENTERED);
    const int y = known ? usable.y + std::max(0, usable.h - h) / 2 : int(SDL_WINDOWPOS_CENTERED);
    window = SDL_CreateWindow("Kivaro", x, y, w, h, flags);
    if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    window_owner.reset(window);
    SDL_SetWindowMinimumSize(window, Runtime::kViewWidth / 4, Runtime::kViewHeight / 4);
    fullscreen = std::make_unique<Fullscreen>(window);
    if (opts.fullscreen) fullscreen->enter();
    const WindowRenderer made = make_window_renderer(window, opts.renderer);
    renderer = made.renderer;
    renderer_owner.reset(renderer);
    vsync = made.vsync;
    software = made.software;
#if KIVARO_PIXELS
    // On the software renderer the game paints the window's pixels itself, which costs a
    // fraction of what SDL's own blits and triangles do.
    pixels = software && PixelPainter::can_draw_into(SDL_GetWindowSurface(window));
#endif
    if (verbose()) std::cerr << "kivaro: drawing with " << made.name << (vsync ? ", vsync" : "") << "\n";
}

Viewport App::Impl::pixel_viewport() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return fit_viewport(w, h, Runtime::kViewWidth, Runtime::kViewHeight);
}

InputGeometry App::Impl::input_geometry() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    InputGeometry g;
    g.window_w = w;
    g.window_h = h;
    g.vp = fit_viewport(w, h, Runtime::kViewWidth, Runtime::kViewHeight);
    g.camera_x = session->rt.camera_left;
    g.camera_y = session->rt.camera_top;
    return g;
}

void App::Impl::event(const SDL_Event& e) {
    if (type_into(overlays, e)) return; // a card's text field takes the keys
    if (pointer.handle(e, input_geometry(), *sink)) return;
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        quit = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        background = true;
        hold();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        background = false;
        hold();
        break;
    case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
            fullscreen->toggle();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pointer.cancel(*sink);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            resized = SDL_GetTicks64();
            dirty = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            dirty = true;
            break;
        // Hidden or minimised, the game stands still and draws nothing; the music waits.
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            hidden = first_frame != 0; // before its first frame the window is not shown yet
            hold();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            hidden = false;
            hold();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void App::Impl::hold() {
    const bool now = background || hidden || held;
    if (now == paused) return;
    paused = now;
    if (audio) audio->pause(paused);
    if (!paused) dirty = true;
}

void App::Impl::render() {
    // Only what changed since the last frame is drawn and sent to the screen; a frame like
    // the last one costs nothing.
    const Damage::Change change = canvas->frame_changes(session->rt, pixel_viewport(), &overlays, software, pixel_target());
    presented = !change.none;
    if (change.none) return;
    if (change.full && pixels && !dirty) {
        // The bars beside the picture stay as they were sent: in fullscreen they are most of
        // the window. (After a resize or an exposure the whole window goes.)
        const Viewport vp = pixel_viewport();
        const int x = int(std::floor(vp.x)), y = int(std::floor(vp.y));
        const SDL_Rect picture{x, y, int(std::ceil(vp.x + vp.w)) - x, int(std::ceil(vp.y + vp.h)) - y};
        SDL_RenderFlush(renderer);
        SDL_UpdateWindowSurfaceRects(window, &picture, 1);
    } else if (change.full) {
        SDL_RenderPresent(renderer);
    } else {
        SDL_RenderFlush(renderer);
        SDL_UpdateWindowSurfaceRects(window, change.rects.data(), static_cast<int>(change.rects.size()));
    }
}

void App::Impl::capture() {
    // The screenshot is the logical screen at its own size, whatever the window's, with all
    // of its scene's art.
    shot = true;
    canvas->wait_for_art();
    if (pixels) {
        // What the window shows: the frame drawn whole into it, then read back. The next
        // turn draws and presents it whole again.
        const Viewport vp = pixel_viewport();
        SDL_Surface* into = pixel_target();
        canvas->forget_frame();
        canvas->frame_changes(session->rt, vp, &overlays, false, into);
        SDL_RenderFlush(renderer);
        canvas->forget_frame();
        const SDL_Rect area{int(vp.x), int(vp.y), int(std::ceil(vp.w)), int(std::ceil(vp.h))};
        const std::string err =
            into ? save_png(into, area, Runtime::kViewWidth, Runtime::kViewHeight, opts.screenshot) : "no window surface";
        if (!err.empty()) {
            std::cerr << "kivaro: " << err << "\n";
            shot_failed = true;
        }
        return;
    }
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Runtime::kViewWidth,
                                            Runtime::kViewHeight);
    std::string err;
    if (!target || SDL_SetRenderTarget(renderer, target) != 0) {
        err = std::string("cannot draw the screenshot: ") + SDL_GetError();
    } else {
        canvas->frame(session->rt,
                      fit_viewport(Runtime::kViewWidth, Runtime::kViewHeight, Runtime::kViewWidth, Runtime::kViewHeight),
                      &overlays);
        err = save_png(renderer, SDL_Rect{0, 0, Runtime::kViewWidth, Runtime::kViewHeight}, opts.screenshot);
        SDL_SetRenderTarget(renderer, nullptr);
    }
    if (target) SDL_DestroyTexture(target);
    if (!err.empty()) {
        std::cerr << "kivaro: " << err << "\n";
        shot_failed = true;
    }
}

void App::Impl::rescale_if_settled() {
    // Art is made for the scale it is drawn at: after the window has kept a new size for
    // half a second (fullscreen included), at any other scale it is made again, or every
    // image would be scaled anew at every frame.
    // A game held still draws nothing: its art waits until it is let go (a phone turned
    // sideways and back is at its old scale again, and remakes nothing).
    if (resized == 0 || paused || SDL_GetTicks64() - resized < 500) return;
    resized = 0;
    const double now = pixel_viewport().scale, made = canvas->scale();
    if (now <= 0 || now == made) return;
    canvas.reset();
    canvas = std::make_unique<Canvas>(renderer, session->rt.images(), data_dir + "/images", now, faces, keep());
    canvas->set_art_budget(art_budget);
    canvas->make_art_in_background(true);
    dirty = true;
}

void App::Impl::play_script() {
    const long long next = session->rt.frame() + 1;
    while (next_event < script.size() && script[next_event].frame <= next) play_event(script[next_event++], *sink);
}

App::App(const Options& opts) : impl_(std::make_unique<Impl>(opts)) {}
App::~App() = default;

bool App::iterate() {
    Impl& a = *impl_;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double elapsed = double(now - a.last) / double(SDL_GetPerformanceFrequency());
    a.last = now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) a.event(e);
    if (a.quit) return false;
    a.rescale_if_settled();
    a.session->poll_level_file();

    // A scene's art made in slices: the game waits for it, and its clock with it.
    if (a.canvas->making_art() && !a.paused) {
        a.canvas->make_more_art();
        if (a.canvas->making_art()) return true;
        a.dirty = true;
    }

    a.ran = 0;
    if (!a.paused) {
        const int due = a.first ? 1 : a.clock.advance(elapsed);
        a.first = false;
        for (int i = 0; i < due && !a.quit; ++i) {
            a.overlays.tick();
            a.play_script();
            a.session->step();
            ++a.ran;
            // A save file that cannot be read or written: the player is told, for ten seconds.
            if (a.troubles_shown < file_troubles().size())
                a.overlays.notify("Progress is not being saved: " + file_troubles()[a.troubles_shown++], 600);
            if (!a.opts.screenshot.empty() && !a.shot && a.session->rt.frame() == a.opts.at) a.capture();
            if (a.session->finished()) a.quit = true;
        }
    }
    a.presented = false;
    if (!a.paused && (a.ran > 0 || a.dirty)) {
        if (a.dirty) a.canvas->forget_frame();
        a.render();
        a.dirty = false;
        if (frame_times() && a.ran > 0)
            std::cerr << "kivaro: frame " << a.session->rt.frame() << " " << a.session->rt.scene() << " took "
                      << (SDL_GetPerformanceCounter() - now) * 1000000 / SDL_GetPerformanceFrequency() << " us\n";
        if (!a.first_frame) {
            // The first frame is drawn: show the window, and draw it again in the window now
            // on the screen (what was sent to it unshown is not kept).
            SDL_ShowWindow(a.window);
            a.canvas->forget_frame();
            a.render();
            a.first_frame = SDL_GetPerformanceCounter();
            // On the monotonic clock, for a benchmark that noted when it started the program.
            if (verbose())
                std::cerr << "kivaro: first frame drawn at " << std::chrono::steady_clock::now().time_since_epoch().count()
                          << " ns" << std::endl;
        }
    }
    return !a.quit;
}

double App::idle_seconds() const {
    const Impl& a = *impl_;
    if (a.quit) return 0;
    if (a.paused) return 0.05;
    // After a frame presented with vsync the wait is already behind; otherwise wait for
    // the next frame that is due.
    if (a.presented && a.vsync) return 0;
    return a.clock.until_next();
}

int App::finish() {
    Impl& a = *impl_;
    if (!a.opts.screenshot.empty() && !a.shot) a.capture(); // the last frame
    if (!a.opts.dump.empty()) a.session->write_dump(a.opts.dump);
    if (verbose() && a.first_frame) {
        const double f = double(SDL_GetPerformanceFrequency());
        const double to_first = static_cast<double>(a.first_frame - a.born) / f;
        const double since = static_cast<double>(SDL_GetPerformanceCounter() - a.first_frame) / f;
        std::cerr << "kivaro: first frame after " << std::lround(to_first * 1000) << " ms; " << a.session->rt.frame()
                  << " frames in " << since << " s (" << static_cast<double>(a.session->rt.frame() - 1) / std::max(since, 1e-9)
                  << " a second)\n";
    }
    return a.shot_failed ? 2 : 0;
}

Session& App::session() { return *impl_->session; }
DesktopGameServices& App::games() { return *impl_->games; }
void App::notify(const std::string& text) { impl_->overlays.notify(text); }
const std::string& App::notice() const { return impl_->overlays.notice(); }
void App::slice_art(double ms) {
    impl_->art_budget = ms;
    impl_->canvas->set_art_budget(ms);
}
double App::art_scale() const { return impl_->canvas->scale(); }
void App::hold(bool held) {
    impl_->held = held;
    impl_->hold();
}

int run(const Options& opts) {
    // Faults of options and data go on to the caller, which names them; a failing library
    // (no font, no display, a PNG that cannot be written) ends the run here.
    try {
        if (opts.headless) return run_screenshot(opts);
        App app(opts);
        while (app.iterate()) {
            const double idle = app.idle_seconds();
            if (idle > 0) SDL_Delay(static_cast<Uint32>(std::ceil(idle * 1000)));
        }
        return app.finish();
    } catch (const FontError& e) {
        std::cerr << "kivaro: " << e.what() << "\n";
        return 1;
    } catch (const UsageError&) {
        throw;
    } catch (const DataError&) {
        throw;
    } catch (const std::runtime_error& e) {
        std::cerr << "kivaro: " << e.what() << "\n";
        return 1;
    }
}

} // namespace kv::app
