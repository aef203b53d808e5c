#pragma once
// Where the calls of a drawing list land in a target: shared by the painters that draw
// through an SDL renderer and straight into pixels, so that both put every call on the
// same pixels.
#include "platform/draw.h"
#include "platform/images.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/text_layout.h"
#include "platform/sdl/textures.h"

#include <SDL.h>

#include <vector>

namespace kv::sdl {

// A scene point in the target, through the camera.
struct View {
    Viewport vp;
    double cx = 0, cy = 0; // the scene point at the logical screen's top-left corner
    SDL_FPoint at(double x, double y) const { return {float(vp.x + (x - cx) * vp.scale), float(vp.y + (y - cy) * vp.scale)}; }
};

// The size an image is drawn at: at its own scale, the pixels it was made with, so that it
// is copied pixel for pixel (they differ from the logical size times the scale by less
// than a pixel of rounding); otherwise stretched.
float drawn_size(double logical, double scale, double view_scale, int pixels);

// The whole pixels around a box, with one to spare on every side: smooth scaling and
// fractional positions bleed. Empty when the box is.
SDL_Rect around(double left, double top, double right, double bottom);

// Where a frame of an image call lands in the target.
struct ImagePlace {
    int frame = 0;            // the frame, wrapped into range
    SDL_Rect src{0, 0, 0, 0}; // its pixels in the texture
    SDL_FPoint at{0, 0};      // the image's origin
    float w = 0, h = 0;       // the size it is drawn at
    double left = 0, top = 0; // its top-left corner from `at`, before any turn
    double reach = 0;         // how far it reaches from `at`, turned any way
};
// Of a call with a non-zero scale, of an image with frames; mirrored, the origin is
// measured from the other edge.
ImagePlace place_image(const ImageInfo& info, const ImageTexture& t, const DrawCmd& c, const View& v);

// The glyphs of a text call, laid out, kept in view when it asks to be.
std::vector<PlacedGlyph> placed_text(const FontShape& f, const DrawCmd& c, double camera_x, const Viewport& vp);

// One glyph of a text: the part of the font's texture to copy and where it goes.
struct GlyphQuad {
    SDL_Rect src;
    SDL_FRect dst;
};
// `grow`: texture pixels of the cell taken in on each side of the glyph's visible part
// (where a rim reaches past it).
std::vector<GlyphQuad> glyph_quads(const ImageTexture& t, const FontShape& f, const std::vector<PlacedGlyph>& glyphs,
                                   const DrawCmd& c, const View& v, int grow);

} // namespace kv::sdl
