#pragma once
#include "platform/sdl/letterbox.h"
#include "platform/sdl/overlays.h"
#include "platform/sdl/placeholder.h"

#include <SDL.h>

#include <map>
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

private:
    struct Text {
        SDL_Texture* tex = nullptr;
        double w = 0, h = 0; // logical
    };
    // Text of `px` logical pixels, wrapped at `wrap` logical pixels (0: one line).
    const Text& text(const std::string& s, int px, bool bold, int wrap, SDL_Color c);
    void put(const Text& t, const Viewport& vp, double x, double y, double alpha = 1); // x: centre
    // Text with an outline `w` pixels wide: `ink` drawn round about, then `fill` over it.
    void put_outlined(const Text& fill, const Text& ink, const Viewport& vp, double x, double y, double w);
    void screen(const Overlays::Screen& s, const Viewport& vp);
    void notice(const Overlays& o, const Viewport& vp);

    SDL_Renderer* r_;
    LabelFonts regular_, bold_;
    double scale_;
    using Key = std::tuple<std::string, int, bool, int, Uint32>;
    std::map<Key, Text> cache_;
};

// A filled rectangle with rounded corners, in target pixels.
void fill_rounded(SDL_Renderer* r, SDL_FRect rect, float radius, SDL_Color c);

} // namespace kv::sdl
