#pragma once
// Turned images sampled between the four nearest pixels onto 32-bit pixels, a row at a time,
// each pixel from its four, weights in 256ths. (Scaled ones go through pixman.)
#include "platform/sdl/textures.h"

#include <cstdint>
#include <vector>

namespace kv::sdl {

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
    bool plain = true; // no tint: the factors are not applied
    std::uint32_t ta = 256, tr = 256, tg = 256, tb = 256; // factors of 256
};
// `wide`: compiled for the widest vectors the processor has (the same bytes as without).
void draw_turned_row(std::uint32_t* row, int x0, int x1, const ScaledImage& img, const TurnedRow& r, const Tint& tint, bool add,
                     bool wide);

} // namespace kv::sdl
