/*
 * Works out which target pixels a drawing call covers, without drawing or keeping any state. An
 * image call needs place_image() alone; a text call goes through placed_text(), whose glyphs
 * glyph_quads() then turns into pairs of source and target rectangles.
 */
#include "platform/sdl/draw_geometry.h"

#include <algorithm>
#include <cmath>

namespace kv::sdl {

float drawn_size(double logical, double scale, double view_scale, int pixels) {
    const double want = logical * scale * view_scale;
    return scale == 1 && std::fabs(want - pixels) < 1 ? float(pixels) : float(want);
}

SDL_Rect around(double left, double top, double right, double bottom) {
    // Written as a negation so that a NaN edge also gives the empty box.
    if (!(left < right && top < bottom)) return {0, 0, 0, 0};
    const double l = std::floor(left) - 1, t = std::floor(top) - 1, r = std::ceil(right) + 1, b = std::ceil(bottom) + 1;
    // Converting a double outside the range of int is undefined, so huge or infinite edges are
    // limited first.
    auto clampi = [](double d) { return static_cast<int>(std::clamp(d, -1e8, 1e8)); };
    return {clampi(l), clampi(t), clampi(r - l), clampi(b - t)};
}

ImagePlace place_image(const ImageInfo& info, const ImageTexture& t, const DrawCmd& c, const View& v) {
    ImagePlace ip;
    const int n = static_cast<int>(t.frames.size());
    // In C++ the remainder of a negative number is negative: with 4 frames, -1 gives -1, then 3.
    // There must be at least one frame.
    ip.frame = ((c.frame % n) + n) % n;
    ip.src = t.frames[static_cast<std::size_t>(ip.frame)];
    const double s = v.vp.scale, ax = std::fabs(c.xscale), ay = std::fabs(c.yscale);
    const double ox = c.xscale < 0 ? info.width - info.origin_x : info.origin_x;
    const double oy = c.yscale < 0 ? info.height - info.origin_y : info.origin_y;
    ip.at = v.at(c.x, c.y);
    ip.w = drawn_size(info.width, ax, s, ip.src.w);
    ip.h = drawn_size(info.height, ay, s, ip.src.h);
    ip.left = -ox * ax * s;
    ip.top = -oy * ay * s;
    // The distance to the farthest corner, which no turn about the origin changes. A 50 by 40
    // image with its origin at (10, 10) has that corner 40 across and 30 down, so it reaches 50 at
    // scale 1.
    ip.reach = std::hypot(std::max(ox, info.width - ox) * ax, std::max(oy, info.height - oy) * ay) * s;
    return ip;
}

std::vector<PlacedGlyph> placed_text(const FontShape& f, const DrawCmd& c, double camera_x, const Viewport& vp) {
    std::vector<PlacedGlyph> glyphs =
        layout_text(f, c.text, c.x, c.y, c.halign, c.valign, std::fabs(c.xscale), std::fabs(c.yscale));
    if (c.keep_in_view && vp.scale > 0) {
        // The rim reaches `outline` pixels past the glyphs: it stays in view too.
        const double view_w = vp.w / vp.scale;
        keep_between(glyphs, std::fabs(c.xscale), camera_x + c.outline, camera_x + view_w - c.outline);
    }
    return glyphs;
}

std::vector<GlyphQuad> glyph_quads(const ImageTexture& t, const FontShape& f, const std::vector<PlacedGlyph>& glyphs,
                                   const DrawCmd& c, const View& v, int grow) {
    std::vector<GlyphQuad> out;
    out.reserve(glyphs.size());
    const double s = v.vp.scale;
    for (const PlacedGlyph& g : glyphs) {
        if (g.frame < 0 || g.frame >= static_cast<int>(t.frames.size())) continue;
        const SDL_Rect& cell = t.frames[static_cast<std::size_t>(g.frame)];
        const int left = int(std::lround(g.src_left * t.pixel_scale));
        const int sx = std::max(0, left - grow);
        // Only the part of `grow` that fitted on the left is added: with left 1, grow 3 and a
        // width of 10, sx is 0 and sw is 10 + 1 + 3 = 14, unless the cell ends sooner.
        const int sw = std::min(cell.w - sx, std::max(1, int(std::lround(g.width * t.pixel_scale))) + (left - sx) + grow);
        const double k = std::fabs(c.xscale) * s / t.pixel_scale; // target pixels per texture pixel
        const SDL_FPoint p = v.at(g.x, g.y);
        // The target starts earlier by what was taken in on the left, so the glyph itself lands on
        // the same spot for any `grow` and a rim lines up with its fill.
        out.push_back({{cell.x + sx, cell.y, sw, cell.h},
                       {float(p.x - (left - sx) * k), p.y, float(sw * k), float(f.height * std::fabs(c.yscale) * s)}});
    }
    return out;
}

} // namespace kv::sdl
