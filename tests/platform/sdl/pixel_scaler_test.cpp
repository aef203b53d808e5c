/*
 * Holds the pixel scaler to two references. The wide code must give the very bytes of the plain
 * code, with or without row spans, and both images and turned rows are tried; against pixman, only
 * a small difference per channel is allowed. The source pictures come from seeded random numbers
 * and are drawn over a patterned opaque backdrop, so a misplaced or skipped pixel is likely to
 * show.
 */
#include "platform/sdl/pixel_scaler.h"

#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

namespace kv::sdl {
namespace {

// A premultiplied image with a clear border, clear and opaque patches and soft pixels.
struct Picture {
    int w, h;
    std::vector<std::uint32_t> px;
    // One entry per row, from the first pixel that is not zero up to, but not including, end. An
    // empty row is {0, 0}.
    std::vector<ImageTexture::RowSpan> spans;
};

Picture picture(int w, int h, unsigned seed) {
    Picture p{w, h, std::vector<std::uint32_t>(std::size_t(w * h)), {}};
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool border = x < 2 || y < 1 || x >= w - 3;
            const int kind = int(rng() % 4);
            // Of the pixels inside the border, about a quarter are clear, a quarter opaque and the
            // rest have a random alpha.
            std::uint32_t a = border || kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
            // A premultiplied channel can't exceed its alpha, so each is drawn from 0 to a.
            auto ch = [&] { return std::uint32_t(rng() % (a + 1)); };
            // The compiler may run the three ch() calls in either order. That does no harm, as
            // each test compares results drawn from the same picture.
            p.px[std::size_t(y * w + x)] = a << 24 | ch() << 16 | ch() << 8 | ch();
        }
    for (int y = 0; y < h; ++y) {
        // Starts inside out, with first at the width and end at 0, so a row without any pixel is
        // recognised afterwards by first >= end.
        ImageTexture::RowSpan s{w, 0};
        for (int x = 0; x < w; ++x)
            if (p.px[std::size_t(y * w + x)]) s.first = std::min(s.first, x), s.end = x + 1;
        if (s.first >= s.end) s = {0, 0};
        p.spans.push_back(s);
    }
    return p;
}

std::vector<std::uint32_t> backdrop(int w, int h) {
    std::vector<std::uint32_t> t(std::size_t(w * h));
    // The multiplication scatters the index over the colour bits, so neighbouring pixels differ
    // and a shift by one is visible.
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8 & 0xFFFFFF);
    return t;
}

struct Case {
    const char* name;
    int w, h;
    // Target x is ax times source x plus bx, and likewise for y. In the mirrored case, source
    // columns 0 to 40 run from 60.3 down to 16.3.
    ScaleMap map;
    int alpha;
    ScaleBlend blend;
};

// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"grown", 37, 23, {1.37, 5.2, 1.21, 3.7}, 255, ScaleBlend::over},
    {"shrunk a little", 61, 29, {0.91, 2.5, 0.87, 1.1}, 255, ScaleBlend::over},
    {"shrunk to a third", 90, 40, {0.33, 4.0, 0.4, 2.0}, 255, ScaleBlend::over},
    {"mirrored", 40, 30, {-1.1, 60.3, -0.95, 40.6}, 255, ScaleBlend::over},
    {"half seen", 40, 30, {1.05, 1.5, 1.02, 2.5}, 128, ScaleBlend::over},
    {"added", 40, 30, {1.2, 3.3, 1.2, 1.1}, 200, ScaleBlend::add},
    {"copied", 50, 33, {1.5, -3.2, 1.4, -2.6}, 255, ScaleBlend::copy},
    {"one pixel", 1, 1, {9.5, 20.2, 7.5, 10.0}, 255, ScaleBlend::over},
};

class PixelScaler : public ::testing::TestWithParam<Case> {};

TEST_P(PixelScaler, EightAtATimeIsOneAtATimeAndSpansOnlySaveWork) {
    const Case& c = GetParam();
    constexpr int kW = 83, kH = 67;
    const Picture p = picture(c.w, c.h, 7);
    // Left, top, width and height: columns 3 to 80 and rows 2 to 64. That leaves an edge on all
    // four sides, where the last loop looks for stray writes.
    const int box[4] = {3, 2, kW - 5, kH - 4};
    auto run = [&](bool wide, bool spans) {
        std::vector<std::uint32_t> t = backdrop(kW, kH);
        const ScaledImage img{p.px.data(), c.w, c.w, c.h, spans ? &p.spans : nullptr};
        (wide ? draw_scaled : draw_scaled_plain)({t.data(), kW}, box, img, c.map, c.alpha, c.blend);
        return t;
    };
    const auto plain = run(false, false);
    EXPECT_EQ(run(true, false), plain) << c.name;
    EXPECT_EQ(run(true, true), plain) << c.name;
    EXPECT_EQ(run(false, true), plain) << c.name;
    // Drawn over what lies under the box, kept elsewhere, into a target that does not hold
    // it yet: the same pixels in the box.
    for (const bool wide : {false, true}) {
        const std::vector<std::uint32_t> below = backdrop(kW, kH);
        // Starts out green, so a pixel where the picture is clear shows green unless the backdrop
        // was copied in there first.
        std::vector<std::uint32_t> t(below.size(), 0xFF00FF00u);
        // The two pointers start at different places: t.data() at the target's corner, but below
        // at the corner of the box, 2 * 83 + 3 = 169 pixels in.
        ScaleTarget target{t.data(), kW, below.data() + box[1] * kW + box[0], kW};
        (wide ? draw_scaled : draw_scaled_plain)(target, box, {p.px.data(), c.w, c.w, c.h, &p.spans}, c.map, c.alpha, c.blend);
        for (int y = box[1]; y < box[1] + box[3]; ++y)
            for (int x = box[0]; x < box[0] + box[2]; ++x)
                ASSERT_EQ(t[std::size_t(y * kW + x)], plain[std::size_t(y * kW + x)]) << c.name << (wide ? " wide" : "") << " at " << x << "," << y;
    }
    // Outside the box nothing changes.
    const auto before = backdrop(kW, kH);
    // Checking the plain result is enough, since the other three were compared with it over the
    // whole target.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (x >= box[0] && y >= box[1] && x < box[0] + box[2] && y < box[1] + box[3]) continue;
            ASSERT_EQ(plain[std::size_t(y * kW + x)], before[std::size_t(y * kW + x)]) << c.name << " at " << x << "," << y;
        }
}

TEST_P(PixelScaler, SamplesWherePixmanSamples) {
    const Case& c = GetParam();
    constexpr int kW = 83, kH = 67;
    Picture p = picture(c.w, c.h, 11);
    const int box[4] = {0, 0, kW, kH};
    std::vector<std::uint32_t> ours = backdrop(kW, kH), theirs = ours;
    draw_scaled({ours.data(), kW}, box, {p.px.data(), c.w, c.w, c.h, &p.spans}, c.map, c.alpha, c.blend);

    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, c.w, c.h, p.px.data(), c.w * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, theirs.data(), kW * 4);
    pixman_f_transform f, inv;
    pixman_f_transform_init_identity(&f);
    f.m[0][0] = c.map.ax, f.m[0][2] = c.map.bx, f.m[1][1] = c.map.ay, f.m[1][2] = c.map.by;
    // Pixman wants the map from target to source, the opposite of ScaleMap, so the matrix is
    // inverted before it is turned into fixed point.
    ASSERT_TRUE(pixman_f_transform_invert(&inv, &f));
    pixman_transform t;
    ASSERT_TRUE(pixman_transform_from_pixman_f_transform(&t, &inv));
    pixman_image_set_transform(src, &t);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Multiplying by 257 widens 8 bits to pixman's 16 exactly: 255 becomes 65535 and 128 becomes
    // 32896.
    const std::uint16_t a16 = std::uint16_t(c.alpha * 257);
    const pixman_color_t opacity{a16, a16, a16, a16};
    // Full opacity needs no mask; a null mask leaves the source as it is.
    pixman_image_t* mask = c.alpha < 255 ? pixman_image_create_solid_fill(&opacity) : nullptr;
    const pixman_op_t op = c.blend == ScaleBlend::copy ? PIXMAN_OP_SRC : c.blend == ScaleBlend::add ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, kW, kH);
    // Pixman doesn't own pixels handed to it: releasing the images leaves p.px and theirs in place
    // for the comparison below.
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);

    int worst = 0;
    // Alpha, in the top byte, is compared only for copy; the other blends are judged by their
    // three colour channels.
    for (std::size_t i = 0; i < ours.size(); ++i)
        for (int k = 0; k < (c.blend == ScaleBlend::copy ? 32 : 24); k += 8)
            worst = std::max(worst, std::abs(int(ours[i] >> k & 0xFF) - int(theirs[i] >> k & 0xFF)));
    // Weights in 64ths here, in 128ths there: a few levels apart at most, never a pixel off.
    EXPECT_LE(worst, 6) << c.name;
}

// A turned image, a row at a time: eight pixels at a time give what one at a time gives,
// at any turn, tint and blend, out to the clear edge and beyond it.
TEST(TurnedRows, EightAtATimeIsOneAtATime) {
    const Picture p = picture(45, 31, 5);
    const ScaledImage img{p.px.data(), p.w, p.w, p.h, nullptr};
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> unit(0, 1);
    int drawn = 0;
    for (int k = 0; k < 200; ++k) {
        const double turn = unit(rng) * 6.3, scale = 0.4 + unit(rng) * 2;
        TurnedRow r;
        // Dividing by the scale makes the steps through the image smaller as it grows: at scale 2,
        // half an image pixel per target pixel. Every third case is mirrored by the change of
        // sign.
        r.ux = std::cos(turn) / scale * (k % 3 == 0 ? -1 : 1), r.vx = std::sin(turn) / scale;
        // The start ranges over -20 to 40 and -15 to 35 around a 45 x 31 image, so rows begin both
        // inside it and beyond its edges.
        r.ru = -20 + unit(rng) * 60, r.rv = -15 + unit(rng) * 50;
        Tint tint;
        if (k % 2) tint = {false, 1 + std::uint32_t(rng() % 256), std::uint32_t(rng() % 257), std::uint32_t(rng() % 257), std::uint32_t(rng() % 257)};
        const bool add = k % 5 == 0;
        std::vector<std::uint32_t> plain = backdrop(120, 1), wide = plain;
        // Starts at 0 to 8 and ends at 112 to 120, so the row's length is often no multiple of
        // eight and the leftover pixels get tested too.
        const int x0 = int(rng() % 9), x1 = 120 - int(rng() % 9);
        draw_turned_row_plain(plain.data(), x0, x1, img, r, tint, add);
        draw_turned_row(wide.data(), x0, x1, img, r, tint, add);
        ASSERT_EQ(wide, plain) << "case " << k;
        // Adds 1 when the row changed the backdrop. Without this count the test could pass on rows
        // that all miss the image.
        drawn += plain != backdrop(120, 1);
    }
    EXPECT_GT(drawn, 60); // many rows cross the image
}

INSTANTIATE_TEST_SUITE_P(Cases, PixelScaler, ::testing::ValuesIn(kCases), [](const auto& test) {
    std::string n = test.param.name;
    // GoogleTest accepts only letters, digits and underscores in these names, so spaces are
    // replaced; a new case's name must stay unique afterwards.
    std::replace(n.begin(), n.end(), ' ', '_');
    return n;
});

} // namespace
} // namespace kv::sdl
