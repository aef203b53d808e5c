#include "platform/sdl/pixel_scaler.h"

#include <algorithm>
#include <bit>

namespace kv::sdl {

namespace {

using u32 = std::uint32_t;

// The frame and the row it is drawn into never overlap: the loads are free to be gathers.
#if defined(__clang__)
#define KIVARO_NO_OVERLAP _Pragma("clang loop vectorize(assume_safety)")
#else
#define KIVARO_NO_OVERLAP _Pragma("GCC ivdep")
#endif

static_assert(std::endian::native == std::endian::little, "pixels are read a channel at a time, blue first");

// Every target pixel from its own position, without branches so that the compiler
// vectorises the row, in runs of up to 64 pixels: first where each samples the frame (the
// four pixels around, as offsets and masks of all ones or none: clear beyond the frame, read
// at its first pixel), then the pixels mixed, tinted and blended, kept only where the image
// shows. (Without a tint the factors are 256, which change nothing.)
template <bool add>
[[gnu::always_inline]] inline void turned_row(u32* row, int x0, int x1, const ScaledImage& img, const TurnedRow& r,
                                              const Tint& tint) {
    const u32* __restrict px = img.pixels; // (the frame is never the target)
    const int w = img.w, h = img.h, pitch = img.pitch;
    // In single precision (four lanes to a vector on SSE2, where doubles have two): far finer
    // than the 256ths of the weights across any screen.
    const float ru = float(r.ru + r.ux * 0.5), rv = float(r.rv + r.vx * 0.5), ux = float(r.ux), vx = float(r.vx);
    const float fw = float(w), fh = float(h);
    const u32 ta = tint.ta, tr = tint.tr, tg = tint.tg, tb = tint.tb;
    constexpr int kRun = 64;
    int at[4][kRun];
    u32 mask[4][kRun], wxs[kRun], wys[kRun], in[kRun];
    for (int from = x0; from < x1; from += kRun) {
        const int n = std::min(kRun, x1 - from);
        for (int k = 0; k < n; ++k) {
            const auto cx = float(from + k);
            const float fu0 = ru + ux * cx, fv0 = rv + vx * cx;
            const bool inside = (fu0 > -1) & (fv0 > -1) & (fu0 < fw) & (fv0 < fh);
            // Outside, 0: the conversions stay in range.
            const float fu = inside ? fu0 : 0, fv = inside ? fv0 : 0;
            const int i = static_cast<int>(fu + 1) - 1, j = static_cast<int>(fv + 1) - 1; // floor
            wxs[k] = static_cast<u32>((fu - float(i)) * 256), wys[k] = static_cast<u32>((fv - float(j)) * 256);
            const int i0 = -int(i >= 0), i1 = -int(i + 1 < w), j0 = -int(j >= 0), j1 = -int(j + 1 < h);
            const int o = j * pitch + i;
            at[0][k] = o & i0 & j0, at[1][k] = (o + 1) & i1 & j0, at[2][k] = (o + pitch) & i0 & j1,
            at[3][k] = (o + pitch + 1) & i1 & j1;
            mask[0][k] = u32(i0 & j0), mask[1][k] = u32(i1 & j0), mask[2][k] = u32(i0 & j1), mask[3][k] = u32(i1 & j1);
            in[k] = inside;
        }
        u32* __restrict out_row = row + from;
        u32 q[4][kRun];
        KIVARO_NO_OVERLAP
        for (int k = 0; k < n; ++k)
            for (int c = 0; c < 4; ++c) q[c][k] = px[at[c][k]] & mask[c][k];
        // Channel by channel in 16 bits (every product of a level and a weight fits), the
        // opacity first, for what the source leaves of the target.
        const auto* b00 = reinterpret_cast<const std::uint8_t*>(q[0]);
        const auto* b10 = reinterpret_cast<const std::uint8_t*>(q[1]);
        const auto* b01 = reinterpret_cast<const std::uint8_t*>(q[2]);
        const auto* b11 = reinterpret_cast<const std::uint8_t*>(q[3]);
        const std::uint16_t factor[4] = {std::uint16_t(tb), std::uint16_t(tg), std::uint16_t(tr), std::uint16_t(ta)};
        u32 out[kRun];
        auto* o = reinterpret_cast<std::uint8_t*>(out);
        const auto* d = reinterpret_cast<const std::uint8_t*>(out_row);
        for (int k = 0; k < n; ++k) {
            const auto wx = std::uint16_t(wxs[k]), wy = std::uint16_t(wys[k]);
            // A weighted pair of levels, weights summing to 256: at most 255 * 256, which fits
            // 16 bits, so each sum is cut to 16 bits before its shift and the whole mix stays
            // in 16-bit lanes (on SSE2 as on AVX2).
            auto mix = [](std::uint16_t a, std::uint16_t b, std::uint16_t weight) {
                return std::uint16_t(std::uint16_t(std::uint16_t(a * (256 - weight)) + std::uint16_t(b * weight)) >> 8);
            };
            auto sample = [&](int c) {
                const int e = 4 * k + c;
                const std::uint16_t level = mix(mix(b00[e], b10[e], wx), mix(b01[e], b11[e], wx), wy);
                return std::uint16_t(std::uint16_t(level * factor[c]) >> 8);
            };
            const std::uint16_t sa = sample(3);
            // Added, or over: what the source leaves of the target, then the source.
            const auto keep = std::uint16_t(add ? 256 : 256 - (sa + (sa >> 7)));
            for (int c = 0; c < 3; ++c) { // the two added, stopping at 255
                const auto left = std::uint8_t(std::uint16_t(d[4 * k + c] * keep) >> 8), source = std::uint8_t(sample(c));
                const auto sum = std::uint8_t(left + source);
                o[4 * k + c] = sum < left ? std::uint8_t(255) : sum;
            }
            o[4 * k + 3] = add ? 0xFF : std::uint8_t(sa == 0 ? 0 : 0xFF); // a clear source leaves the pixel as it is
        }
        for (int k = 0; k < n; ++k) {
            const bool shows = (in[k] != 0) & ((q[0][k] | q[1][k] | q[2][k] | q[3][k]) != 0) & ((out[k] >> 24) != 0);
            out_row[k] = shows ? out[k] | 0xFF000000u : out_row[k];
        }
    }
}

using RowLoop = void (*)(u32*, int, int, const ScaledImage&, const TurnedRow&, const Tint&);
template <bool add>
void turned_row_plain(u32* row, int x0, int x1, const ScaledImage& img, const TurnedRow& r, const Tint& tint) {
    turned_row<add>(row, x0, x1, img, r, tint);
}
#if defined(__x86_64__) || defined(__i386__)
template <bool add>
[[gnu::target("avx2")]] void turned_row_wide(u32* row, int x0, int x1, const ScaledImage& img, const TurnedRow& r,
                                             const Tint& tint) {
    turned_row<add>(row, x0, x1, img, r, tint);
}
#else
template <bool add> constexpr RowLoop turned_row_wide = turned_row_plain<add>;
#endif

} // namespace

void draw_turned_row(u32* row, int x0, int x1, const ScaledImage& img, const TurnedRow& r, const Tint& tint, bool add,
                     bool wide) {
    const Tint t = tint.plain ? Tint{} : tint;
    const RowLoop loop =
        wide ? (add ? turned_row_wide<true> : turned_row_wide<false>) : (add ? turned_row_plain<true> : turned_row_plain<false>);
    loop(row, x0, x1, img, r, t);
}

} // namespace kv::sdl
