// The window's cards and notices, drawn by one view for the whole run as a window draws them.
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/libraries.h"
#include "platform/sdl/overlay_view.h"
#include "platform/sdl/textures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace kv::sdl {
namespace {

namespace fs = std::filesystem;

// A software renderer on a surface of the logical screen, and a view drawing on it.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 512, 910, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<OverlayView> view;
    explicit Target(const Typefaces& faces) : view(std::make_unique<OverlayView>(renderer, faces.regular, faces.bold, 1)) {}
    ~Target() {
        view.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void draw(const Overlays& o) {
        SDL_FillRect(surface, nullptr, 0xFF204060u);
        view->draw(o, fit_viewport(512, 910, 512, 910));
        SDL_RenderFlush(renderer);
    }
};

bool same_pixels(const SDL_Surface* a, const SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch, static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<std::size_t>(a->w) * 4) != 0)
            return false;
    return true;
}

// The cards a player opens one after another (sharing, the achievements, the leaderboard, a
// tip): a view that has drawn every card before draws each as a view of its own would, however
// many texts came before it, and keeps no more texts than it needs.
TEST(OverlayView, EveryCardLooksAsIfItWereTheFirstWhateverCameBefore) {
    Libraries libs(0);
    const Typefaces faces = Typefaces::find();
    const fs::path dir = fs::temp_directory_path() / ("kivaro-overlay-view-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<std::string> ids;
    for (int n = 1; n <= 100; ++n) ids.push_back("ach-" + std::to_string(n));
    Overlays o;
    DesktopGameServices games((dir / "services.ini").string(), ids, o);
    DesktopShare share(o, [](const std::string&) { return true; });
    DesktopAdvertising ads(o);
    games.sign_in();
    ads.start("unit");

    Target worn(faces);
    struct Step {
        const char* what;
        std::function<void()> open;
    };
    const std::vector<Step> steps = {
        {"a share notice", [&] { share.share("Play this game at https://example.org/kivaro"); }},
        {"the achievements, five unlocked",
         [&] {
             for (int n = 1; n <= 5; ++n) games.post_achievement(ids[std::size_t(n - 1)], 100);
             games.show_achievements();
         }},
        {"the leaderboard of eight totals",
         [&] {
             for (int n = 1; n <= 9; ++n) games.post_score("board", 1000.0 * n * n);
             games.show_leaderboards();
         }},
        {"the achievements, half unlocked",
         [&] {
             for (int n = 6; n <= 50; ++n) games.post_achievement(ids[std::size_t(n - 1)], 100);
             games.show_achievements();
         }},
        {"a tip card",
         [&] {
             ads.load_interstitial();
             while (!ads.loaded()) ads.poll();
             ads.show_interstitial();
         }},
        {"the leaderboard again", [&] { games.show_leaderboards(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.open();
        o.tick(); // a card asked for by a press shows from the next frame
        worn.draw(o);
        Target fresh(faces);
        fresh.draw(o);
        EXPECT_TRUE(same_pixels(worn.surface, fresh.surface));
        worn.draw(o); // and again, from its cache
        EXPECT_TRUE(same_pixels(worn.surface, fresh.surface));
    }
    // Many notices, one after another: the texts no draw uses any more are let go of.
    o.close();
    for (int n = 0; n < 3 * int(OverlayView::kCacheLimit); ++n) {
        o.notify("Achievement unlocked: Level " + std::to_string(n));
        worn.draw(o);
    }
    EXPECT_LE(worn.view->cached(), OverlayView::kCacheLimit);
    fs::remove_all(dir);
}

} // namespace
} // namespace kv::sdl
