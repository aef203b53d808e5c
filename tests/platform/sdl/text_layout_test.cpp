#include "platform/sdl/text_layout.h"

#include <gtest/gtest.h>

namespace kv::sdl {
namespace {

// A font of '?' (6 wide), '@' (nothing visible), 'A' (10 wide) and 'B' (20 wide, drawn
// from 4 px into its frame), on 40 x 30 frames, with the glyphs overlapping by 8.
FontShape small_font() {
    FontShape f;
    f.first = '?';
    f.frames = 4; // '?', '@', 'A', 'B'
    f.cell_width = 40;
    f.height = 30;
    f.gap = -8;
    f.glyphs = {{1, 6}, {0, 0}, {0, 10}, {4, 20}};
    f.space = 12;
    return f;
}

TEST(TextLayout, ProportionalWidthAddsTheGapBetweenGlyphsOnly) {
    const FontShape f = small_font();
    EXPECT_EQ(text_width(f, ""), 0);
    EXPECT_EQ(text_width(f, "A"), 10);
    EXPECT_EQ(text_width(f, "AB"), 10 + 20 - 8);
    EXPECT_EQ(text_width(f, "ABA"), 10 + 20 + 10 - 16);
    EXPECT_EQ(text_width(f, "A@A"), 10 + 12 + 10 - 16) << "a glyph with nothing visible advances like a space";
    EXPECT_EQ(text_width(f, "AzA"), 10 + 6 + 10 - 16) << "unknown characters show as '?'";
}

TEST(TextLayout, AlignmentPlacesTheBlockAroundTheAnchor) {
    const FontShape f = small_font(); // "AB" is 22 wide, a line 30 high
    struct Case {
        HAlign h;
        VAlign v;
        double x0, y0; // where the first glyph lands for an anchor at (100, 200)
    } cases[] = {
        {HAlign::left, VAlign::top, 100, 200},     {HAlign::center, VAlign::top, 89, 200},
        {HAlign::right, VAlign::top, 78, 200},     {HAlign::left, VAlign::middle, 100, 185},
        {HAlign::center, VAlign::bottom, 89, 170}, {HAlign::right, VAlign::bottom, 78, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.h) * 10 + int(c.v));
        auto g = layout_text(f, "AB", 100, 200, c.h, c.v);
        ASSERT_EQ(g.size(), 2u);
        EXPECT_DOUBLE_EQ(g[0].x, c.x0);
        EXPECT_DOUBLE_EQ(g[0].y, c.y0);
        EXPECT_DOUBLE_EQ(g[1].x, c.x0 + 10 - 8);
        EXPECT_EQ(g[1].frame, 3);
        EXPECT_DOUBLE_EQ(g[1].src_left, 4);
        EXPECT_DOUBLE_EQ(g[1].width, 20);
    }
}

TEST(TextLayout, LinesAlignOneByOneAndTheBlockCentresAsAWhole) {
    const FontShape f = small_font();
    auto g = layout_text(f, "AB\nA", 100, 200, HAlign::center, VAlign::middle);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_DOUBLE_EQ(g[0].x, 89);
    EXPECT_DOUBLE_EQ(g[0].y, 170); // two lines, 60 high, centred on 200
    EXPECT_DOUBLE_EQ(g[2].x, 95);
    EXPECT_DOUBLE_EQ(g[2].y, 200);
}

TEST(TextLayout, ScaleStretchesAdvancesAndLines) {
    const FontShape f = small_font();
    auto g = layout_text(f, "AB", 0, 0, HAlign::left, VAlign::bottom, 2, 3);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_DOUBLE_EQ(g[1].x, (10 - 8) * 2);
    EXPECT_DOUBLE_EQ(g[0].y, -90);
}

TEST(TextLayout, MonospacedFontsAdvanceByTheFrame) {
    FontShape f = small_font();
    f.proportional = false;
    f.gap = 2;
    EXPECT_EQ(text_width(f, "AB"), 40 + 40 + 2);
    auto g = layout_text(f, "AB", 0, 0, HAlign::left, VAlign::top);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_DOUBLE_EQ(g[1].x, 42);
    EXPECT_DOUBLE_EQ(g[1].src_left, 0);
    EXPECT_DOUBLE_EQ(g[1].width, 40);
}

TEST(TextLayout, KeptBetweenTheSidesShiftsOnlyWhatPassesThem) {
    const FontShape f = small_font(); // "AB": 22 wide
    struct Case {
        double x, xscale, want_left;
    } cases[] = {
        {100, 1, 100}, // inside: left alone
        {490, 1, 478}, // passes the right side by 12
        {-5, 1, 0},    // passes the left side
        {480, 2, 456}, // drawn twice as wide: 44
    };
    for (const Case& k : cases) {
        auto glyphs = layout_text(f, "AB", k.x, 0, HAlign::left, VAlign::top, k.xscale);
        keep_between(glyphs, k.xscale, 0, 500);
        EXPECT_DOUBLE_EQ(glyphs.front().x, k.want_left) << k.x;
        EXPECT_LE(glyphs.back().x + glyphs.back().width * k.xscale, 500) << k.x;
    }
}

} // namespace
} // namespace kv::sdl
