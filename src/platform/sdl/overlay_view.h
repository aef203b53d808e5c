#pragma once
#include "platform/sdl/letterbox.h"
#include "platform/sdl/overlays.h"
#include "platform/sdl/placeholder.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace kv::sdl {

// Draws the desktop services' screens and notices over the game, in logical screen
// coordinates, with TrueType text.
class OverlayView {
public:
    OverlayView(SDL_Renderer* renderer, std::string regular_ttf, std::string bold_ttf, double scale);
    ~OverlayView();
    OverlayView(const OverlayView&) = delete;
    OverlayView& operator=(const OverlayView&) = delete;

    void draw(const Overlays& o, const Viewport& vp);

    // Past this many texts, those the last draw did not use are let go of after it.
    static constexpr std::size_t kCacheLimit = 128;
    std::size_t cached() const { return cache_.size(); }

private:
    // A text made once, shared by the cache and whoever draws it: dropped from the cache, it
    // lives on until the last holder lets go, so a card never draws a texture that is gone.
    struct Text {
        std::shared_ptr<SDL_Texture> tex;
        double w = 0, h = 0; // logical
    };
    // Text of `px` logical pixels, wrapped at `wrap` logical pixels (0: one line).
    Text text(const std::string& s, int px, bool bold, int wrap, SDL_Color c);
    void put(const Text& t, const Viewport& vp, double x, double y, double alpha = 1); // x: centre
    // Text with an outline `w` pixels wide: `ink` drawn round about, then `fill` over it.
    void put_outlined(const Text& fill, const Text& ink, const Viewport& vp, double x, double y, double w);
    void screen(const Overlays::Screen& s, const Viewport& vp);
    void notice(const Overlays& o, const Viewport& vp);

    SDL_Renderer* r_;
    LabelFonts regular_, bold_;
    double scale_;
    using Key = std::tuple<std::string, int, bool, int, Uint32>;
    struct Cached {
        Text text;
        std::uint64_t drawn = 0; // the last draw that used it
    };
    std::map<Key, Cached> cache_;
    std::uint64_t draws_ = 0;
    Overlays::Box action_box_, footer_box_; // where the last screen's buttons were drawn
};

// A filled rectangle with rounded corners, in target pixels.
void fill_rounded(SDL_Renderer* r, SDL_FRect rect, float radius, SDL_Color c);

} // namespace kv::sdl
