/*
 * Places text by measuring each line and then stepping a pen along it. layout_text counts the
 * lines to find the top of the block and asks text_width where each one starts. Both pick frames
 * with frame_of and step with advance, so the two must keep agreeing or centred and right-aligned
 * text drifts. No state is kept between calls.
 */
#include "platform/sdl/text_layout.h"

namespace kv::sdl {

namespace {

// The frame of a character, or -1 when the font has none for it.
int frame_of(const FontShape& f, unsigned char c) {
    // With first 32 and 96 frames, byte 200 gives 168, out of range, so it falls back to '?' at
    // frame 31.
    int i = int(c) - f.first;
    if (i >= 0 && i < f.frames) return i;
    i = int('?') - f.first;
    return i >= 0 && i < f.frames ? i : -1;
}

GlyphBox box_of(const FontShape& f, int frame) {
    if (frame < 0 || static_cast<std::size_t>(frame) >= f.glyphs.size()) return {0, f.cell_width};
    return f.glyphs[static_cast<std::size_t>(frame)];
}

double advance(const FontShape& f, int frame) {
    if (!f.proportional) return f.cell_width;
    GlyphBox b = box_of(f, frame);
    if (b.width > 0) return b.width;
    return f.space > 0 ? f.space : f.height / 3;
}

// Empty text still counts as one line, and a trailing '\n' adds an empty last one.
template <class F> void each_line(std::string_view text, F&& f) {
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        f(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

} // namespace

double text_width(const FontShape& f, std::string_view line) {
    double w = 0;
    int n = 0;
    for (char ch : line) {
        int frame = frame_of(f, static_cast<unsigned char>(ch));
        if (frame < 0) continue;
        w += advance(f, frame);
        ++n;
    }
    // Skipped characters are not in n, so they add no gap: three glyphs get two.
    return n > 1 ? w + f.gap * (n - 1) : w;
}

std::vector<PlacedGlyph> layout_text(const FontShape& f, std::string_view text, double x, double y, HAlign h, VAlign v,
                                     double xscale, double yscale) {
    int lines = 0;
    each_line(text, [&](std::string_view) { ++lines; });
    const double line_h = f.height * yscale;
    double top = y;
    if (v == VAlign::middle) top = y - lines * line_h / 2;
    else if (v == VAlign::bottom) top = y - lines * line_h;

    std::vector<PlacedGlyph> out;
    int row = 0;
    each_line(text, [&](std::string_view line) {
        const double w = text_width(f, line) * xscale;
        double cx = x;
        if (h == HAlign::center) cx = x - w / 2;
        else if (h == HAlign::right) cx = x - w;
        const double cy = top + row * line_h;
        for (char ch : line) {
            const int frame = frame_of(f, static_cast<unsigned char>(ch));
            if (frame < 0) continue;
            GlyphBox b = f.proportional ? box_of(f, frame) : GlyphBox{0, f.cell_width};
            if (b.width > 0) out.push_back({frame, b.left, b.width, cx, cy});
            // The gap added after the last glyph moves nothing, as cx starts afresh on each line.
            cx += (advance(f, frame) + f.gap) * xscale;
        }
        ++row;
    });
    return out;
}

void keep_between(std::vector<PlacedGlyph>& glyphs, double xscale, double left, double right) {
    if (glyphs.empty()) return;
    double l = glyphs.front().x, r = l;
    for (const PlacedGlyph& g : glyphs) {
        l = std::min(l, g.x);
        r = std::max(r, g.x + g.width * xscale);
    }
    // The right edge wins: between 0 and 100, glyphs spanning 10 to 120 move by -20, to -10.
    const double shift = r > right ? right - r : (l < left ? left - l : 0);
    for (PlacedGlyph& g : glyphs) g.x += shift;
}

} // namespace kv::sdl
