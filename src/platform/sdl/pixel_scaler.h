#pragma once
// Images sampled between the four nearest pixels onto 32-bit pixels. One scaled (and
// perhaps mirrored) goes in two passes a row: the two frame rows a target row falls between
// are mixed first, then each target pixel mixes two neighbours of that row, weights in
// 64ths. One turned goes a row at a time, each pixel from its four, weights in 256ths. On a
// processor with AVX2 eight pixels go at a time; elsewhere one, to the same result bit for
// bit.
#include "platform/sdl/textures.h"

#include <cstdint>
#include <vector>

namespace kv::sdl {

struct ScaledImage {
    const std::uint32_t* pixels = nullptr; // premultiplied ARGB
    int pitch = 0;                         // pixels a row
    int w = 0, h = 0;
    // Of each row, the columns [first, end) that are not wholly clear; empty: not known.
    const std::vector<ImageTexture::RowSpan>* spans = nullptr;
};

// Target x = ax u + bx and y = ay v + by for frame position (u, v); a negative factor
// mirrors.
struct ScaleMap {
    double ax = 1, bx = 0, ay = 1, by = 0;
};

enum class ScaleBlend { over, add, copy };

struct ScaleTarget {
    std::uint32_t* pixels = nullptr; // xRGB or ARGB, left opaque where drawn over or added to
    int pitch = 0;                   // pixels a row
    // What lies under the box, when it is not yet in the target: opaque pixels, the first
    // under the box's top-left corner. Every pixel of the box is then written, the image
    // over what lies under it.
    const std::uint32_t* under = nullptr;
    int under_pitch = 0;
};

// Draws `img` through `map` into the target pixels of `box` (x, y, w, h, inside the target),
// at opacity `alpha` (0 to 255). `copy` writes what is sampled, clear where the image is not.
void draw_scaled(const ScaleTarget& t, const int box[4], const ScaledImage& img, const ScaleMap& map, int alpha,
                 ScaleBlend blend);

// The same, one pixel at a time whatever the processor (what the tests compare with).
void draw_scaled_plain(const ScaleTarget& t, const int box[4], const ScaledImage& img, const ScaleMap& map, int alpha,
                       ScaleBlend blend);

// A row of a turned image: target pixels [x0, x1) of `row` take the frame at
// (ru + ux (x + 0.5), rv + vx (x + 0.5)), between the four pixels whose centres surround
// that point (weights in 256ths), clear beyond the frame; tinted, then over or added to
// what is there.
struct TurnedRow {
    double ru = 0, rv = 0, ux = 0, vx = 0;
};
struct Tint {
    bool plain = true; // no tint: the factors are not applied
    std::uint32_t ta = 256, tr = 256, tg = 256, tb = 256; // factors of 256
};
void draw_turned_row(std::uint32_t* row, int x0, int x1, const ScaledImage& img, const TurnedRow& r, const Tint& tint, bool add);
void draw_turned_row_plain(std::uint32_t* row, int x0, int x1, const ScaledImage& img, const TurnedRow& r, const Tint& tint,
                           bool add);

} // namespace kv::sdl
