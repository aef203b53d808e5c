#include "platform/sdl/pixel_scaler.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KIVARO_SCALER_AVX2 1
#endif

namespace kv::sdl {

namespace {

using u32 = std::uint32_t;

// Weights are in 64ths: a sixty-fourth of a pixel is finer than the eye follows, and a
// weight then fits a byte.
constexpr u32 kWhole = 64;

// One channel of a and b mixed, b weighing `wb` of 64.
inline u32 mix(u32 a, u32 b, u32 wb) { return (a * (kWhole - wb) + b * wb + kWhole / 2) >> 6; }

inline u32 mix_pixel(u32 a, u32 b, u32 wb) {
    return mix(a >> 24, b >> 24, wb) << 24 | mix(a >> 16 & 0xFF, b >> 16 & 0xFF, wb) << 16 |
           mix(a >> 8 & 0xFF, b >> 8 & 0xFF, wb) << 8 | mix(a & 0xFF, b & 0xFF, wb);
}

// What a target channel keeps under a source of opacity `sa`: d (255 - sa) / 255, rounded.
inline u32 keep(u32 d, u32 sa) {
    const u32 t = d * (255 - sa) + 128;
    return (t + (t >> 8)) >> 8;
}

inline u32 blend(u32 d, u32 s, int ta, ScaleBlend mode) {
    u32 ch[4];
    for (int k = 0; k < 4; ++k) ch[k] = (s >> (8 * k) & 0xFF) * u32(ta) >> 8;
    if (mode == ScaleBlend::copy) return ch[3] << 24 | ch[2] << 16 | ch[1] << 8 | ch[0];
    u32 out = 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
        const u32 dc = d >> (8 * k) & 0xFF;
        const u32 v = mode == ScaleBlend::add ? dc + ch[k] : keep(dc, ch[3]) + ch[k];
        out |= std::min(v, 255u) << (8 * k);
    }
    return out;
}

// Where each target column and row samples the frame: between frame pixels i and i + 1
// (from -1, the clear edge before the first, to w, the clear edge after the last), i + 1
// weighing `weight` of 64.
struct Samples {
    std::vector<int> index;
    std::vector<u32> weight;
};

void sample(Samples& s, int from, int n, double a, double b, int size) {
    s.index.resize(std::size_t(n));
    s.weight.resize(std::size_t(n));
    for (int k = 0; k < n; ++k) {
        const double f = (from + k + 0.5 - b) / a - 0.5; // the pixel centre, in the frame
        int i;
        u32 w = 0;
        if (!(f > -1)) i = -1;
        else if (!(f < size)) i = size;
        else {
            i = static_cast<int>(std::floor(f));
            w = std::min(kWhole - 1, static_cast<u32>((f - i) * kWhole));
        }
        s.index[std::size_t(k)] = i, s.weight[std::size_t(k)] = w;
    }
}

struct Scratch {
    Samples cols, rows;
    std::vector<u32> mixed; // a row of the frame mixed from two: [0] and from [w + 1] on clear
    std::vector<u32> clear; // a clear row, for those beyond the frame
    std::vector<std::uint64_t> col_weight; // a column's weights as four byte pairs (64 - w, w)
};

Scratch& scratch() {
    static thread_local Scratch s;
    return s;
}

// The frame's columns worth sampling for rows i and i + 1: [first, end).
void live_columns(const ScaledImage& img, int i, int& first, int& end) {
    first = 0, end = img.w;
    if (!img.spans || img.spans->size() != std::size_t(img.h)) return;
    first = img.w, end = 0;
    for (const int r : {i, i + 1}) {
        if (r < 0 || r >= img.h) continue;
        const ImageTexture::RowSpan& sp = (*img.spans)[std::size_t(r)];
        if (sp.first < sp.end) first = std::min(first, sp.first), end = std::max(end, sp.end);
    }
}

#ifdef KIVARO_SCALER_AVX2
#define KIVARO_AVX2 __attribute__((target("avx2"))) inline
// Pairs of bytes of x and y, in 16-bit lanes, mixed by byte pairs of weights (64 in all):
// the channels of pixels 0, 1, 4, 5 (lo) or 2, 3, 6, 7 (hi) of eight; packing lo with hi
// gives the eight in order.
KIVARO_AVX2 __m256i mix_lo(__m256i x, __m256i y, __m256i w) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(x, y), w), _mm256_set1_epi16(32)), 6);
}
KIVARO_AVX2 __m256i mix_hi(__m256i x, __m256i y, __m256i w) {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(x, y), w), _mm256_set1_epi16(32)), 6);
}
KIVARO_AVX2 __m256i load8(const u32* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
// Premultiplied pixels, as 16-bit channels, over target pixels.
KIVARO_AVX2 __m256i over16(__m256i s, __m256i d) {
    const __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), sa)), _mm256_set1_epi16(128));
    t = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
    return _mm256_add_epi16(s, t);
}

__attribute__((target("avx2"))) void mix_rows_avx2(const u32* a, const u32* b, u32* out, int n, u32 wb) {
    const __m256i w = _mm256_set1_epi16(short((kWhole - wb) | wb << 8));
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + k));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_packus_epi16(mix_lo(va, vb, w), mix_hi(va, vb, w)));
    }
    for (; k < n; ++k) out[k] = mix_pixel(a[k], b[k], wb);
}

// Target pixels [0, n) of `row` from the mixed row: column k between mixed[index[k] + 1]
// and the pixel after it, weighed by `pairs` (each column's weights as four byte pairs).
template <ScaleBlend mode, bool whole_opacity>
__attribute__((target("avx2"))) void mix_columns_avx2(u32* row, const u32* below, const u32* mixed, const int* index,
                                                      const u32* weight, const std::uint64_t* pairs, int n, int ta) {
    const __m256i ta16 = _mm256_set1_epi16(short(ta)), opaque = _mm256_set1_epi32(int(0xFF000000u)), zero = _mm256_setzero_si256();
    const int* base = reinterpret_cast<const int*>(mixed);
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index + k));
        __m256i p, q;
        const int first = std::min(index[k], index[k + 7]), span = std::max(index[k], index[k + 7]) - first;
        if (span <= 7) {
            // Eight columns that sample eight neighbouring pixels or fewer: a shuffle of them.
            const __m256i rel = _mm256_sub_epi32(at, _mm256_set1_epi32(first));
            p = _mm256_permutevar8x32_epi32(load8(mixed + first + 1), rel);
            q = _mm256_permutevar8x32_epi32(load8(mixed + first + 2), rel);
        } else if (span <= 15) {
            // Sixteen or fewer (scaled down, not below half): a shuffle of each eight.
            const __m256i rel = _mm256_sub_epi32(at, _mm256_set1_epi32(first));
            const __m256i upper = _mm256_cmpgt_epi32(rel, _mm256_set1_epi32(7));
            p = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(load8(mixed + first + 1), rel), _mm256_permutevar8x32_epi32(load8(mixed + first + 9), rel), upper);
            q = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(load8(mixed + first + 2), rel), _mm256_permutevar8x32_epi32(load8(mixed + first + 10), rel), upper);
        } else {
            p = _mm256_i32gather_epi32(base, _mm256_add_epi32(at, _mm256_set1_epi32(1)), 4);
            q = _mm256_i32gather_epi32(base, _mm256_add_epi32(at, _mm256_set1_epi32(2)), 4);
        }
        if (mode != ScaleBlend::copy && _mm256_testz_si256(_mm256_or_si256(p, q), _mm256_or_si256(p, q))) { // all clear
            if (below != row) _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + k), load8(below + k));
            continue;
        }
        const __m256i w03 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs + k));
        const __m256i w47 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs + k + 4));
        __m256i lo = mix_lo(p, q, _mm256_permute2x128_si256(w03, w47, 0x20));
        __m256i hi = mix_hi(p, q, _mm256_permute2x128_si256(w03, w47, 0x31));
        if (!whole_opacity) lo = _mm256_srli_epi16(_mm256_mullo_epi16(lo, ta16), 8), hi = _mm256_srli_epi16(_mm256_mullo_epi16(hi, ta16), 8);
        __m256i* d = reinterpret_cast<__m256i*>(row + k);
        if (mode == ScaleBlend::copy) {
            _mm256_storeu_si256(d, _mm256_packus_epi16(lo, hi));
            continue;
        }
        if (mode == ScaleBlend::over && whole_opacity &&
            _mm256_testc_si256(_mm256_and_si256(p, q), opaque)) { // all opaque: nothing shows through
            _mm256_storeu_si256(d, _mm256_packus_epi16(lo, hi));
            continue;
        }
        const __m256i dv = load8(below + k);
        const __m256i out = mode == ScaleBlend::add
                                ? _mm256_adds_epu8(dv, _mm256_packus_epi16(lo, hi))
                                : _mm256_packus_epi16(over16(lo, _mm256_unpacklo_epi8(dv, zero)), over16(hi, _mm256_unpackhi_epi8(dv, zero)));
        _mm256_storeu_si256(d, _mm256_or_si256(out, opaque));
    }
    for (; k < n; ++k) row[k] = blend(below[k], mix_pixel(mixed[index[k] + 1], mixed[index[k] + 2], weight[k]), ta, mode);
}

template <ScaleBlend mode>
void mix_columns_avx2(u32* row, const u32* below, const u32* mixed, const int* index, const u32* weight, const std::uint64_t* pairs,
                      int n, int ta) {
    if (ta == 256) mix_columns_avx2<mode, true>(row, below, mixed, index, weight, pairs, n, ta);
    else mix_columns_avx2<mode, false>(row, below, mixed, index, weight, pairs, n, ta);
}

void mix_columns_avx2(u32* row, const u32* below, const u32* mixed, const int* index, const u32* weight, const std::uint64_t* pairs,
                      int n, int ta, ScaleBlend mode) {
    switch (mode) {
    case ScaleBlend::over: return mix_columns_avx2<ScaleBlend::over>(row, below, mixed, index, weight, pairs, n, ta);
    case ScaleBlend::add: return mix_columns_avx2<ScaleBlend::add>(row, below, mixed, index, weight, pairs, n, ta);
    case ScaleBlend::copy: return mix_columns_avx2<ScaleBlend::copy>(row, below, mixed, index, weight, pairs, n, ta);
    }
}

bool has_avx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

void draw(const ScaleTarget& t, const int box[4], const ScaledImage& img, const ScaleMap& map, int alpha, ScaleBlend mode,
          bool wide) {
    if (box[2] <= 0 || box[3] <= 0 || img.w <= 0 || img.h <= 0 || map.ax == 0 || map.ay == 0) return;
    const int ta = std::clamp(alpha, 0, 255) + (std::clamp(alpha, 0, 255) >> 7); // opacity in 256ths
    Scratch& s = scratch();
    sample(s.cols, box[0], box[2], map.ax, map.bx, img.w);
    sample(s.rows, box[1], box[3], map.ay, map.by, img.h);
    s.mixed.assign(std::size_t(img.w) + 3 + 16, 0); // and sixteen to spare for whole loads
    if (s.clear.size() < std::size_t(img.w)) s.clear.assign(std::size_t(img.w), 0);
    s.col_weight.resize(std::size_t(box[2]));
    for (std::size_t k = 0; k < s.col_weight.size(); ++k) s.col_weight[k] = ((kWhole - s.cols.weight[k]) | s.cols.weight[k] << 8) * 0x0001000100010001ull;
    const bool mirrored = map.ax < 0;
    const int* idx = s.cols.index.data();

    for (int r = 0; r < box[3]; ++r) {
        u32* row = t.pixels + std::ptrdiff_t(box[1] + r) * t.pitch + box[0];
        const u32* below = t.under ? t.under + std::ptrdiff_t(r) * t.under_pitch : row; // what the image goes over
        auto keep_below = [&](int from, int to) { // columns [from, to) show what lies under them
            if (below != row && to > from) std::copy(below + from, below + to, row + from);
        };
        const int i = s.rows.index[std::size_t(r)];
        const u32 wy = s.rows.weight[std::size_t(r)];
        int first = 0, end = img.w;
        int x0 = 0, x1 = box[2];
        if (mode != ScaleBlend::copy) {
            // Only the columns that sample something not clear can change.
            live_columns(img, i, first, end);
            // Columns whose index lies in [first - 1, end - 1]; the index runs up, or down
            // when mirrored.
            auto before = [&](int v) { // the first column past those with index < v (> v mirrored)
                return mirrored ? int(std::partition_point(idx, idx + box[2], [v](int q) { return q > v; }) - idx)
                                : int(std::lower_bound(idx, idx + box[2], v) - idx);
            };
            if (first >= end) x0 = x1 = 0;
            else if (!mirrored) x0 = before(first - 1), x1 = before(end);
            else x0 = before(end - 1), x1 = before(first - 2);
            if (x0 >= x1) {
                keep_below(0, box[2]);
                continue;
            }
            keep_below(0, x0);
            keep_below(x1, box[2]);
        }
        // The frame columns those sample: [lo, hi], within the frame.
        const int a = idx[x0], b = idx[x1 - 1];
        const int lo = std::max(0, std::min(a, b)), hi = std::min(img.w - 1, std::max(a, b) + 1);
        const u32* ra = i >= 0 && i < img.h ? img.pixels + std::ptrdiff_t(i) * img.pitch : s.clear.data();
        const u32* rb = i + 1 >= 0 && i + 1 < img.h ? img.pixels + std::ptrdiff_t(i + 1) * img.pitch : s.clear.data();
        u32* mixed = s.mixed.data() + 1; // mixed[k]: frame column k
        if (hi >= lo) {
#ifdef KIVARO_SCALER_AVX2
            if (wide) mix_rows_avx2(ra + lo, rb + lo, mixed + lo, hi - lo + 1, wy);
            else
#endif
                for (int k = lo; k <= hi; ++k) mixed[k] = mix_pixel(ra[k], rb[k], wy);
        }
#ifdef KIVARO_SCALER_AVX2
        if (wide) {
            mix_columns_avx2(row + x0, below + x0, s.mixed.data(), idx + x0, s.cols.weight.data() + x0, s.col_weight.data() + x0,
                             x1 - x0, ta, mode);
            continue;
        }
#endif
        for (int k = x0; k < x1; ++k)
            row[k] = blend(below[k], mix_pixel(s.mixed[std::size_t(idx[k] + 1)], s.mixed[std::size_t(idx[k] + 2)], s.cols.weight[std::size_t(k)]), ta, mode);
    }
}

} // namespace

void draw_scaled(const ScaleTarget& t, const int box[4], const ScaledImage& img, const ScaleMap& map, int alpha,
                 ScaleBlend blend) {
#ifdef KIVARO_SCALER_AVX2
    draw(t, box, img, map, alpha, blend, has_avx2());
#else
    draw(t, box, img, map, alpha, blend, false);
#endif
}

void draw_scaled_plain(const ScaleTarget& t, const int box[4], const ScaledImage& img, const ScaleMap& map, int alpha,
                       ScaleBlend blend) {
    draw(t, box, img, map, alpha, blend, false);
}

} // namespace kv::sdl
