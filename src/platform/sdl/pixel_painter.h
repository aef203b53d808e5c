#pragma once
#include "platform/draw.h"
#include "platform/images.h"
#include "platform/sdl/draw_geometry.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/textures.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace kv::sdl {

// Whether the rows of discs, strips and turned images may be worked out with the widest
// vectors the processor has (a test turns it off to compare the two ways; they give the same
// bytes). KIVARO_PIXEL_PATH=baseline turns it off for a whole run.
extern bool wide_rows_allowed;

// The frame a turned image is sampled from.
struct ScaledImage {
    const std::uint32_t* pixels = nullptr; // premultiplied ARGB
    int pitch = 0;                         // pixels a row
    int w = 0, h = 0;
};

// A row of a turned image: target pixels [x0, x1) of `row` take the frame at
// (ru + ux (x + 0.5), rv + vx (x + 0.5)) (worked out in single precision), between the four
// pixels whose centres surround that point (weights in 256ths), clear beyond the frame;
// tinted, then over or added to what is there.
struct TurnedRow {
    double ru = 0, rv = 0, ux = 0, vx = 0;
};
struct Tint {
    bool plain = true;                                    // no tint: the factors are not applied
    std::uint32_t ta = 256, tr = 256, tg = 256, tb = 256; // factors of 256
};
void draw_turned_row(std::uint32_t* row, int x0, int x1, const ScaledImage& img, const TurnedRow& r, const Tint& tint, bool add);

// Draws a frame's drawing list straight into the pixels of a surface, as SDL's software
// renderer would draw it but at a fraction of the cost: pixman copies, scales (smoothly),
// blends and adds images and text, with the SIMD it picks for the processor; strips, discs
// and turned images are worked out here, a row at a time, and discs then blended by pixman.
// The images must be kept as pixels (Keep::pixels).
//
// Every pixel is worked out from its own position alone, never from where a clip starts,
// so that a redraw clipped to a few rectangles paints exactly what a whole redraw would.
class PixelPainter {
public:
    PixelPainter(ImageTextures& textures, const ImageBank& bank) : tex_(textures), bank_(bank) {}

    // Whether `s` is a surface this draws into: 32-bit xRGB or ARGB, unlocked.
    static bool can_draw_into(const SDL_Surface* s);

    // Lays the premultiplied ARGB8888 `layer`, as large as `s`, over the rectangles of `s`,
    // faded to `alpha` (0 to 255).
    static void lay_over(SDL_Surface* s, SDL_Surface* layer, const std::vector<SDL_Rect>& rects, Uint8 alpha = 255);

    // Fills the rectangles of `s` with an opaque colour.
    static void fill(SDL_Surface* s, Colour c, const std::vector<SDL_Rect>& rects);

    // Draws the calls into `s` (as the SDL painter does: scene coordinates through the
    // camera into `vp`), touching only the pixels inside `clip`. `covers_screen`: the first
    // call is an opaque backdrop over the whole screen, copied rather than blended.
    void draw(SDL_Surface* s, const std::vector<DrawCmd>& cmds, const Draw& fonts, double camera_x, double camera_y,
              const Viewport& vp, const std::vector<SDL_Rect>& clip, bool covers_screen);

private:
    struct Target;
    void image(Target& t, const DrawCmd& c, const View& v, bool copy);
    // A turned image, sampled and blended here: pixman's path for any transform costs
    // several times as much.
    void turned(Target& t, const DrawCmd& c, const ImageTexture& tex, const ImagePlace& ip, Uint8 alpha);
    void text(Target& t, const DrawCmd& c, const Draw& fonts, const View& v);
    void strip(Target& t, const DrawCmd& c, const View& v);
    void disc(Target& t, const DrawCmd& c, const View& v);

    ImageTextures& tex_;
    const ImageBank& bank_;
    std::vector<std::uint8_t> cover_;  // a disc's box: how much of each pixel it covers
    std::vector<std::uint32_t> shade_; // or its colours, premultiplied
};

} // namespace kv::sdl
