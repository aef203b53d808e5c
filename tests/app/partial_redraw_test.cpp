// A window drawn by the software renderer keeps its pixels, and each frame redraws only
// what changed: the screen must always be the one a whole redraw gives.
#include "app/run.h"
#include "game/session.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/libraries.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace kv::app {
namespace {

namespace fs = std::filesystem;

// A save folder of a test's own, removed at its end.
struct SaveFolder {
    fs::path path;
    explicit SaveFolder(const std::string& name)
        : path(fs::temp_directory_path() / ("kivaro-" + name + "-" + std::to_string(getpid()))) {
        fs::create_directories(path);
    }
    ~SaveFolder() { fs::remove_all(path); }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    std::string string() const { return path.string(); }
};

// A run of seed 1 that starts on the title menu.
Options menu_options() {
    Options o;
    o.seed = 1;
    o.scene = "menu";
    return o;
}

// Where two frames first differ, or -1.
long first_difference(SDL_Surface* a, SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        if (std::memcmp(ra, rb, static_cast<std::size_t>(a->w) * 4) == 0) continue;
        for (int x = 0; x < a->w; ++x)
            if (std::memcmp(ra + 4 * x, rb + 4 * x, 4) != 0) return static_cast<long>(y) * a->w + x;
    }
    return -1;
}

// A software renderer drawing into a surface of w x h (as a window's: no alpha), and the
// canvas on it, drawing through the renderer or into the pixels.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<sdl::Canvas> canvas;
    SDL_Surface* into = nullptr;
    Target(int w, int h, const ImageBank& bank, const std::string& images, double scale, sdl::Keep keep) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        canvas = std::make_unique<sdl::Canvas>(renderer, bank, images, scale, sdl::Typefaces::find(), keep);
        if (keep == sdl::Keep::pixels) into = surface;
    }
    ~Target() {
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// From the start to level 1's first frames, drawn into `t` with its art made beside the
// frames: those frames do not wait for it.
void into_level_with_art_beside(Session& s, Target& t, const sdl::Viewport& vp) {
    t.canvas->make_art_in_background(true);
    s.start();
    while (s.rt.scene() != "menu") s.step(), t.canvas->frame_changes(s.rt, vp, nullptr, true, t.into);
    s.rt.goto_scene("room1");
    s.step();
    s.step();
    t.canvas->frame_changes(s.rt, vp, nullptr, true, t.into);
}

// Frames of play a few milliseconds apart until `image` is made, for three seconds at most.
void play_until_made(Session& s, Target& t, const sdl::Viewport& vp, int image) {
    for (int frames = 0; frames < 600 && !t.canvas->textures().find(image); ++frames) {
        SDL_Delay(5);
        s.step();
        t.canvas->frame_changes(s.rt, vp, nullptr, true, t.into);
    }
}

TEST(PartialRedraw, EveryFrameIsTheOneAWholeRedrawGives) {
    const SaveFolder save("partial");
    sdl::Libraries libs(0);
    // The logical size, a window smaller than it and a larger one with bars at the sides:
    // images made for a scale other than 1 must still be copied pixel for pixel.
    struct Size {
        int w, h;
    };
    // A level played (chains, falls and refills, line power-ups and a lightning strike), and
    // the title menu (a breathing title and buttons, drifting clouds, turning leaves).
    struct Case {
        const char* scene;
        bool autoplay;
        int frames;
    };
    for (const Case cs : {Case{"room1", true, 1200}, Case{"menu", false, 600}})
        for (const sdl::Keep keep : {sdl::Keep::textures, sdl::Keep::pixels})
            for (const Size size : {Size{512, 910}, Size{409, 727}, Size{700, 1182}}) {
                SCOPED_TRACE(std::string(cs.scene) + (keep == sdl::Keep::pixels ? ", into pixels, " : ", through SDL, ") +
                             std::to_string(size.w) + " x " + std::to_string(size.h));
                Options o;
                o.seed = 1;
                o.scene = cs.scene;
                o.autoplay = cs.autoplay;
                const std::string data = find_data_dir(o);
                Session s(o, data, save.string());
                const sdl::Viewport vp = sdl::fit_viewport(size.w, size.h, Runtime::kViewWidth, Runtime::kViewHeight);
                Target kept(size.w, size.h, s.rt.images(), data + "/images", vp.scale, keep);
                Target whole(size.w, size.h, s.rt.images(), data + "/images", vp.scale, keep);
                s.start();
                int partial = 0;
                for (int f = 1; f <= cs.frames; ++f) {
                    s.step();
                    const sdl::Damage::Change c = kept.canvas->frame_changes(s.rt, vp, nullptr, true, kept.into);
                    partial += !c.none && !c.full ? 1 : 0;
                    if (f % 12 != 0) continue;
                    SDL_RenderFlush(kept.renderer);
                    whole.canvas->frame(s.rt, vp, nullptr, whole.into);
                    SDL_RenderFlush(whole.renderer);
                    const long at = first_difference(kept.surface, whole.surface);
                    ASSERT_EQ(at, -1) << "frame " << f << ", pixel " << at % size.w << "," << at / size.w;
                }
                // The test is only worth its time if most frames were drawn in part.
                EXPECT_GT(partial, 100);
                // The same drawing again draws nothing.
                EXPECT_TRUE(kept.canvas->frame_changes(s.rt, vp, nullptr, true, kept.into).none);
            }
}

// In a window, a scene's art is made on worker threads while the frames go on: its first
// frame does not wait for it and draws without it, and once it is ready the frame is drawn
// whole again, the very frame a canvas that waited for the art draws.
// In slices (a browser's one thread), a scene's art is made over many short turns, a large
// backdrop itself over several, while the last frame stays; the frame then drawn is the one
// of art made at once.
TEST(PartialRedraw, ArtMadeInSlicesEndsInTheFrameOfArtMadeAtOnce) {
    const SaveFolder save("slices");
    sdl::Libraries libs(0);
    const Options o = menu_options();
    const std::string data = find_data_dir(o);
    {
        Session s(o, data, save.string());
        const sdl::Viewport vp = sdl::fit_viewport(563, 1001, Runtime::kViewWidth, Runtime::kViewHeight);
        Target sliced(563, 1001, s.rt.images(), data + "/images", 1.1, sdl::Keep::pixels);
        Target whole(563, 1001, s.rt.images(), data + "/images", 1.1, sdl::Keep::pixels);
        sliced.canvas->set_art_budget(0.01); // a step a turn
        s.start();
        while (s.rt.scene() != "menu") s.step();
        s.rt.goto_scene("room_mapa1");
        while (s.rt.scene() != "room_mapa1") s.step();
        const int backdrop = s.rt.images().id("fondo_mapa1");
        int turns = 0, turns_on_backdrop = 0;
        sliced.canvas->frame_changes(s.rt, vp, nullptr, true, sliced.into);
        while (sliced.canvas->making_art() && turns < 100000) {
            ++turns;
            if (!sliced.canvas->textures().find(backdrop)) ++turns_on_backdrop;
            sliced.canvas->make_more_art(); // as a host's turn does
            if (sliced.canvas->making_art()) {
                EXPECT_TRUE(sliced.canvas->frame_changes(s.rt, vp, nullptr, true, sliced.into).none) << "nothing drawn meanwhile";
            }
        }
        EXPECT_GT(turns_on_backdrop, 20) << "the backdrop made over many turns";
        sliced.canvas->frame_changes(s.rt, vp, nullptr, true, sliced.into);
        SDL_RenderFlush(sliced.renderer);
        whole.canvas->frame(s.rt, vp, nullptr, whole.into);
        SDL_RenderFlush(whole.renderer);
        const long at = first_difference(sliced.surface, whole.surface);
        EXPECT_EQ(at, -1) << "pixel " << at % 563 << "," << at / 563 << " after " << turns << " turns: " << std::hex
                          << static_cast<Uint32*>(sliced.surface->pixels)[at] << " against "
                          << static_cast<Uint32*>(whole.surface->pixels)[at];
    }
}

TEST(PartialRedraw, ArtMadeInTheBackgroundIsDrawnWholeOnceReady) {
    const SaveFolder save("background");
    sdl::Libraries libs(0);
    const Options o = menu_options();
    const std::string data = find_data_dir(o);
    {
        Session s(o, data, save.string());
        const sdl::Viewport vp = sdl::fit_viewport(512, 910, Runtime::kViewWidth, Runtime::kViewHeight);
        Target kept(512, 910, s.rt.images(), data + "/images", 1, sdl::Keep::pixels);
        Target waits(512, 910, s.rt.images(), data + "/images", 1, sdl::Keep::pixels);
        const int level = s.rt.images().id("fondo_nivel");
        into_level_with_art_beside(s, kept, vp);
        EXPECT_EQ(kept.canvas->textures().find(level), nullptr) << "not waited for";
        play_until_made(s, kept, vp, level);
        ASSERT_NE(kept.canvas->textures().find(level), nullptr) << "ready within three seconds";
        for (int f = 0; f < 3; ++f) {
            s.step();
            kept.canvas->frame_changes(s.rt, vp, nullptr, true, kept.into);
            SDL_RenderFlush(kept.renderer);
            waits.canvas->frame(s.rt, vp, nullptr, waits.into);
            SDL_RenderFlush(waits.renderer);
            const long at = first_difference(kept.surface, waits.surface);
            ASSERT_EQ(at, -1) << "frame " << f << " after the art was ready, pixel " << at % 512 << "," << at / 512;
        }
    }
}

// What a level draws only once play has begun (a power-up, a blast, the particles) is made
// beside the frames after the level's own art, and nothing of the level's own goes with it:
// no frame of play waits for art to be made.
TEST(PartialRedraw, ArtALevelDrawsInPlayIsMadeAheadBesideTheFrames) {
    const SaveFolder save("ahead");
    sdl::Libraries libs(0);
    const Options o = menu_options();
    const std::string data = find_data_dir(o);
    Session s(o, data, save.string());
    const sdl::Viewport vp = sdl::fit_viewport(512, 910, Runtime::kViewWidth, Runtime::kViewHeight);
    Target t(512, 910, s.rt.images(), data + "/images", 1, sdl::Keep::pixels);
    const int backdrop = s.rt.images().id("fondo_nivel"), later = s.rt.images().id("powerup_rayo");
    into_level_with_art_beside(s, t, vp);
    EXPECT_EQ(t.canvas->textures().find(later), nullptr) << "after the level's own art";
    play_until_made(s, t, vp, later);
    ASSERT_NE(t.canvas->textures().find(later), nullptr) << "made within three seconds, never drawn yet";
    EXPECT_NE(t.canvas->textures().find(backdrop), nullptr);
    // The next scene lets go of it, as of any art it does not draw.
    s.rt.goto_scene("menu");
    s.step();
    s.step();
    t.canvas->frame_changes(s.rt, vp, nullptr, true, t.into);
    t.canvas->wait_for_art();
    EXPECT_EQ(t.canvas->textures().find(later), nullptr);
}

// Painted into pixels, the overlays are drawn once on a layer: while they stay, frames
// under them are drawn in part and look as if the overlays were drawn on each.
TEST(PartialRedraw, OverlaysStayOnALayerOverFramesDrawnInPart) {
    const SaveFolder save("overlay");
    sdl::Libraries libs(0);
    const Options o = menu_options();
    const std::string data = find_data_dir(o);
    Session s(o, data, save.string());
    const sdl::Viewport vp = sdl::fit_viewport(512, 910, Runtime::kViewWidth, Runtime::kViewHeight);
    Target kept(512, 910, s.rt.images(), data + "/images", vp.scale, sdl::Keep::pixels);
    Target whole(512, 910, s.rt.images(), data + "/images", vp.scale, sdl::Keep::pixels);
    sdl::Overlays shown;
    sdl::Overlays::Screen card;
    card.kind = sdl::Overlays::Kind::ad;
    card.title = "Kivaro";
    card.lines = {"Tip: chains of 6 leave a bomb."};
    card.footer = "Tap to continue";
    shown.show(card);
    s.start();
    while (s.rt.scene() != "menu") s.step();
    for (int f = 0; f < 60; ++f) s.step(); // the curtains open
    EXPECT_TRUE(kept.canvas->frame_changes(s.rt, vp, &shown, true, kept.into).full) << "the first with the card";
    int partial = 0;
    for (int f = 1; f <= 120; ++f) {
        s.step();
        const sdl::Damage::Change c = kept.canvas->frame_changes(s.rt, vp, &shown, true, kept.into);
        partial += !c.none && !c.full ? 1 : 0;
    }
    EXPECT_GT(partial, 100) << "the title breathes under the card";
    EXPECT_TRUE(kept.canvas->frame_changes(s.rt, vp, &shown, true, kept.into).none);
    SDL_RenderFlush(kept.renderer);
    whole.canvas->frame(s.rt, vp, &shown, whole.into);
    SDL_RenderFlush(whole.renderer);
    // Laid over, the card's pixels round once more than drawn on the frame: a few levels,
    // a little more at the soft edges of its letters.
    int worst = 0, off = 0;
    for (int y = 0; y < 910; ++y)
        for (int x = 0; x < 512; ++x) {
            const auto* a = static_cast<const Uint8*>(kept.surface->pixels) + y * kept.surface->pitch + 4 * x;
            const auto* b = static_cast<const Uint8*>(whole.surface->pixels) + y * whole.surface->pitch + 4 * x;
            int d = 0;
            for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(int(a[ch]) - int(b[ch])));
            worst = std::max(worst, d);
            off += d > 3 ? 1 : 0;
        }
    EXPECT_LE(worst, 16);
    EXPECT_LT(off, 512 * 910 / 200);
    // A card that changes draws everything again.
    card.lines = {"Tip: chains of 7 call the lightning."};
    shown.show(card);
    EXPECT_TRUE(kept.canvas->frame_changes(s.rt, vp, &shown, true, kept.into).full);
    // A notice fading over the card, its layer faded as it is laid: every frame of the fade
    // is the one drawn whole from nothing.
    shown.notify("Achievement unlocked: a chain of five", 40);
    int faded = 0;
    for (int f = 0; f < 40 && !shown.notice().empty(); ++f) {
        s.step();
        shown.tick();
        kept.canvas->frame_changes(s.rt, vp, &shown, true, kept.into);
        if (shown.notice_alpha() >= 1) continue;
        ++faded;
        SDL_RenderFlush(kept.renderer);
        whole.canvas->forget_frame();
        whole.canvas->frame_changes(s.rt, vp, &shown, true, whole.into);
        SDL_RenderFlush(whole.renderer);
        const long at = first_difference(kept.surface, whole.surface);
        ASSERT_EQ(at, -1) << "fade frame " << f << ", pixel " << at % 512 << "," << at / 512;
    }
    EXPECT_GT(faded, 20);
}

TEST(SceneImages, ASceneMakesWhatItDrawsAndLetsGoOfTheRest) {
    const SaveFolder save("images");
    const Options o = menu_options();
    const std::string data = find_data_dir(o);
    {
        sdl::Libraries libs(0);
        Session s(o, data, save.string());
        sdl::Offscreen screen(s.rt.images(), data + "/images");
        sdl::ImageTextures& tex = screen.canvas().textures();
        const int title = s.rt.images().id("fondo_menu"), level = s.rt.images().id("fondo_nivel");
        s.start();
        while (s.rt.scene() != "menu") s.step(), screen.render(s.rt);
        s.step();
        screen.render(s.rt);
        EXPECT_NE(tex.find(title), nullptr);
        EXPECT_EQ(tex.find(level), nullptr);
        EXPECT_LT(tex.made(), s.rt.images().size() / 2) << "only what the title draws";
        s.rt.goto_scene("room1");
        s.step();
        s.step();
        screen.render(s.rt);
        EXPECT_EQ(tex.find(title), nullptr) << "the title's backdrop goes with it";
        EXPECT_NE(tex.find(level), nullptr);
    }
}

} // namespace
} // namespace kv::app
