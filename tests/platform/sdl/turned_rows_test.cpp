#include "platform/sdl/pixel_painter.h"

#include <gtest/gtest.h>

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
};

Picture picture(int w, int h, unsigned seed) {
    Picture p{w, h, std::vector<std::uint32_t>(std::size_t(w * h))};
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool border = x < 2 || y < 1 || x >= w - 3;
            const int kind = int(rng() % 4);
            std::uint32_t a = border || kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
            auto ch = [&] { return std::uint32_t(rng() % (a + 1)); };
            p.px[std::size_t(y * w + x)] = a << 24 | ch() << 16 | ch() << 8 | ch();
        }
    return p;
}

std::vector<std::uint32_t> backdrop(int w, int h) {
    std::vector<std::uint32_t> t(std::size_t(w * h));
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8 & 0xFFFFFF);
    return t;
}

// A target pixel of a turned row worked out on its own, as plainly as it can be said: what
// the row's loop, written without branches, must give.
// Where it samples is worked out in single precision, from the centre of the row's pixel 0.
void turned_pixel(std::uint32_t& d, int x, const ScaledImage& img, const TurnedRow& r, const Tint& tint, bool add) {
    using u32 = std::uint32_t;
    const float fu = float(r.ru + r.ux * 0.5) + float(r.ux) * float(x), fv = float(r.rv + r.vx * 0.5) + float(r.vx) * float(x);
    if (!(fu > -1 && fv > -1 && fu < float(img.w) && fv < float(img.h))) return;
    const int i = int(std::floor(fu)), j = int(std::floor(fv));
    const u32 wx = u32((fu - float(i)) * 256), wy = u32((fv - float(j)) * 256);
    auto at = [&](int a, int b) -> u32 { return a < 0 || b < 0 || a >= img.w || b >= img.h ? 0 : img.pixels[b * img.pitch + a]; };
    auto lerp = [](u32 a, u32 b, u32 w, int k) { return ((a >> k & 0xFF) * (256 - w) + (b >> k & 0xFF) * w) >> 8; };
    const u32 p00 = at(i, j), p10 = at(i + 1, j), p01 = at(i, j + 1), p11 = at(i + 1, j + 1);
    if (!(p00 | p10 | p01 | p11)) return;
    u32 ch[4];
    for (int k = 0; k < 4; ++k) ch[k] = (lerp(p00, p10, wx, 8 * k) * (256 - wy) + lerp(p01, p11, wx, 8 * k) * wy) >> 8;
    if (!tint.plain)
        ch[0] = ch[0] * tint.tb >> 8, ch[1] = ch[1] * tint.tg >> 8, ch[2] = ch[2] * tint.tr >> 8, ch[3] = ch[3] * tint.ta >> 8;
    if (ch[3] == 0 && !add) return;
    const u32 keep = add ? 256 : 256 - (ch[3] + (ch[3] >> 7));
    u32 out = 0xFF000000u;
    for (int k = 0; k < 3; ++k) out |= std::min(255u, ((d >> (8 * k) & 0xFF) * keep >> 8) + ch[k]) << (8 * k);
    d = out;
}

// A turned image, a row at a time: the row's loop, on the baseline and on the widest vectors,
// gives what each pixel worked out alone gives, at any turn, tint and blend, out to the clear
// edge and beyond it, and leaves the pixels past the row's end as they were.
TEST(TurnedRows, EveryPixelIsWhatItAloneGives) {
    const Picture p = picture(45, 31, 5);
    const ScaledImage img{p.px.data(), p.w, p.w, p.h};
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> unit(0, 1);
    int drawn = 0;
    for (int k = 0; k < 200; ++k) {
        const double turn = unit(rng) * 6.3, scale = 0.4 + unit(rng) * 2;
        TurnedRow r;
        r.ux = std::cos(turn) / scale * (k % 3 == 0 ? -1 : 1), r.vx = std::sin(turn) / scale;
        r.ru = -20 + unit(rng) * 60, r.rv = -15 + unit(rng) * 50;
        Tint tint;
        if (k % 2)
            tint = {false, 1 + std::uint32_t(rng() % 256), std::uint32_t(rng() % 257), std::uint32_t(rng() % 257),
                    std::uint32_t(rng() % 257)};
        const bool add = k % 5 == 0;
        std::vector<std::uint32_t> plain = backdrop(120, 1);
        // Most rows nearly as long as the target; every fourth as short as a particle's,
        // ending anywhere in a block of the loop.
        int x0 = int(rng() % 9), x1 = 120 - int(rng() % 9);
        if (k % 4 == 3) x0 = int(rng() % 80), x1 = x0 + 1 + int(rng() % 40);
        for (int x = x0; x < x1; ++x) turned_pixel(plain[std::size_t(x)], x, img, r, tint, add);
        for (const bool widest : {false, true}) {
            std::vector<std::uint32_t> row = backdrop(120, 1);
            wide_rows_allowed = widest;
            draw_turned_row(row.data(), x0, x1, img, r, tint, add);
            wide_rows_allowed = true;
            ASSERT_EQ(row, plain) << "case " << k << (widest ? ", widest" : ", baseline");
        }
        drawn += plain != backdrop(120, 1);
    }
    EXPECT_GT(drawn, 60); // many rows cross the image
}

} // namespace
} // namespace kv::sdl
