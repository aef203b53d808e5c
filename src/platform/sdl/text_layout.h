#pragma once
#include "platform/draw.h"

#include <string_view>
#include <vector>

namespace kv::sdl {

// The visible part of one glyph frame, in logical pixels from the frame's left edge.
struct GlyphBox {
    double left = 0, width = 0;
};

// What text layout needs of an image font.
struct FontShape {
    int first = 32; // the character of frame 0
    int frames = 96;
    double cell_width = 0;        // a frame's width
    double height = 0;            // a frame's height: one line
    bool proportional = true;     // advance by the visible part, not by the frame
    double gap = 0;               // added between neighbouring glyphs
    std::vector<GlyphBox> glyphs; // per frame; empty: every frame is wholly visible
    double space = 0;             // the advance of a glyph with nothing visible (0: a third of the height)
};

// One glyph to draw: the part of `frame` from `src_left` (logical, within the frame) that
// is `width` wide goes to (x, y), the top-left corner of its line.
struct PlacedGlyph {
    int frame = 0;
    double src_left = 0, width = 0;
    double x = 0, y = 0;
};

// The width of one line of text.
double text_width(const FontShape& f, std::string_view line);

// Lays out `text` (lines split at '\n') with its anchor at (x, y): horizontally the left
// edge, centre or right edge of each line, vertically the top, middle or bottom of the
// block of lines. Characters outside the font show as '?' when the font has one; spaces
// and glyphs without a visible part advance without drawing.
std::vector<PlacedGlyph> layout_text(const FontShape& f, std::string_view text, double x, double y, HAlign h, VAlign v,
                                     double xscale = 1, double yscale = 1);

// Shifts laid-out glyphs (drawn `xscale` wide) sideways by as much as they pass `right`, or
// else `left`, so that they stand between the two when they fit.
void keep_between(std::vector<PlacedGlyph>& glyphs, double xscale, double left, double right);

} // namespace kv::sdl
