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
    std::vector<int> before; // [v + 2]: the first column past those with index < v (> v mirrored)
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
    if (k == n) return;
    // The last few through eight of their own (one by one they would cost as much again).
    alignas(32) u32 a8[8] = {}, b8[8] = {};
    const std::size_t m = std::size_t(n - k);
    std::copy(a + k, a + n, a8), std::copy(b + k, b + n, b8);
    const __m256i va = _mm256_load_si256(reinterpret_cast<const __m256i*>(a8)), vb = _mm256_load_si256(reinterpret_cast<const __m256i*>(b8));
    _mm256_store_si256(reinterpret_cast<__m256i*>(a8), _mm256_packus_epi16(mix_lo(va, vb, w), mix_hi(va, vb, w)));
    std::copy(a8, a8 + m, out + k);
}

// Eight target pixels `row` from the mixed row: column k between mixed[index[k] + 1] and the
// pixel after it, weighed by `pairs` (each column's weights as four byte pairs), over
// `below` (when `separate`, not the row itself).
template <ScaleBlend mode, bool whole_opacity>
KIVARO_AVX2 void columns8(u32* row, const u32* below, bool separate, const u32* mixed, const int* index, const std::uint64_t* pairs,
                          __m256i ta16) {
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u)), zero = _mm256_setzero_si256();
    const int* base = reinterpret_cast<const int*>(mixed);
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index));
    __m256i p, q;
    const int first = std::min(index[0], index[7]), span = std::max(index[0], index[7]) - first;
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
        if (separate) _mm256_storeu_si256(reinterpret_cast<__m256i*>(row), load8(below));
        return;
    }
    const __m256i w03 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs));
    const __m256i w47 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs + 4));
    __m256i lo = mix_lo(p, q, _mm256_permute2x128_si256(w03, w47, 0x20));
    __m256i hi = mix_hi(p, q, _mm256_permute2x128_si256(w03, w47, 0x31));
    if (!whole_opacity) lo = _mm256_srli_epi16(_mm256_mullo_epi16(lo, ta16), 8), hi = _mm256_srli_epi16(_mm256_mullo_epi16(hi, ta16), 8);
    __m256i* d = reinterpret_cast<__m256i*>(row);
    if (mode == ScaleBlend::copy) {
        _mm256_storeu_si256(d, _mm256_packus_epi16(lo, hi));
        return;
    }
    if (mode == ScaleBlend::over && whole_opacity && _mm256_testc_si256(_mm256_and_si256(p, q), opaque)) { // all opaque: nothing shows through
        _mm256_storeu_si256(d, _mm256_packus_epi16(lo, hi));
        return;
    }
    const __m256i dv = load8(below);
    const __m256i out = mode == ScaleBlend::add
                            ? _mm256_adds_epu8(dv, _mm256_packus_epi16(lo, hi))
                            : _mm256_packus_epi16(over16(lo, _mm256_unpacklo_epi8(dv, zero)), over16(hi, _mm256_unpackhi_epi8(dv, zero)));
    _mm256_storeu_si256(d, _mm256_or_si256(out, opaque));
}

// Target pixels [0, n) of `row` from the mixed row, eight at a time.
template <ScaleBlend mode, bool whole_opacity>
__attribute__((target("avx2"))) void mix_columns_avx2(u32* row, const u32* below, const u32* mixed, const int* index,
                                                      const std::uint64_t* pairs, int n, int ta) {
    const __m256i ta16 = _mm256_set1_epi16(short(ta));
    int k = 0;
    for (; k + 8 <= n; k += 8) columns8<mode, whole_opacity>(row + k, below + k, below != row, mixed, index + k, pairs + k, ta16);
    if (k == n) return;
    // The last few through eight of their own, the eight filled out with the last column.
    alignas(32) u32 row8[8], below8[8];
    alignas(32) int index8[8];
    alignas(32) std::uint64_t pairs8[8];
    const int m = n - k;
    for (int j = 0; j < 8; ++j) {
        const int c = k + std::min(j, m - 1);
        below8[j] = below[c], index8[j] = index[c], pairs8[j] = pairs[c];
    }
    columns8<mode, whole_opacity>(row8, below8, true, mixed, index8, pairs8, ta16);
    std::copy(row8, row8 + m, row + k);
}

template <ScaleBlend mode>
void mix_columns_avx2(u32* row, const u32* below, const u32* mixed, const int* index, const std::uint64_t* pairs, int n, int ta) {
    if (ta == 256) mix_columns_avx2<mode, true>(row, below, mixed, index, pairs, n, ta);
    else mix_columns_avx2<mode, false>(row, below, mixed, index, pairs, n, ta);
}

void mix_columns_avx2(u32* row, const u32* below, const u32* mixed, const int* index, const std::uint64_t* pairs, int n, int ta,
                      ScaleBlend mode) {
    switch (mode) {
    case ScaleBlend::over: return mix_columns_avx2<ScaleBlend::over>(row, below, mixed, index, pairs, n, ta);
    case ScaleBlend::add: return mix_columns_avx2<ScaleBlend::add>(row, below, mixed, index, pairs, n, ta);
    case ScaleBlend::copy: return mix_columns_avx2<ScaleBlend::copy>(row, below, mixed, index, pairs, n, ta);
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
    if (mode != ScaleBlend::copy) {
        // Where the columns of each frame index start, for every index from -2 to w, found
        // once here rather than searched for at every row (the index runs up, or down when
        // mirrored).
        s.before.resize(std::size_t(img.w) + 3);
        const int n = box[2];
        if (!mirrored)
            for (int v = -2, k = 0; v <= img.w; ++v) {
                while (k < n && idx[k] < v) ++k;
                s.before[std::size_t(v + 2)] = k;
            }
        else
            for (int v = -2, k = n; v <= img.w; ++v) {
                while (k > 0 && idx[k - 1] <= v) --k;
                s.before[std::size_t(v + 2)] = k;
            }
    }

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
            auto before = [&](int v) { return s.before[std::size_t(v + 2)]; };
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
            mix_columns_avx2(row + x0, below + x0, s.mixed.data(), idx + x0, s.col_weight.data() + x0, x1 - x0, ta, mode);
            continue;
        }
#endif
        for (int k = x0; k < x1; ++k)
            row[k] = blend(below[k], mix_pixel(s.mixed[std::size_t(idx[k] + 1)], s.mixed[std::size_t(idx[k] + 2)], s.cols.weight[std::size_t(k)]), ta, mode);
    }
}

// Two channels at once, each in its own 16 bits: (a (256 - w) + b w) / 256.
inline u32 lerp256(u32 a, u32 b, u32 w) {
    const u32 rb = (((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    const u32 ag = ((a >> 8 & 0xFF00FFu) * (256 - w) + (b >> 8 & 0xFF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

// One target pixel of a turned row (left as it is where the image is clear).
inline void turned_pixel(u32& d, double cx, const ScaledImage& img, const TurnedRow& r, const Tint& tint, bool add) {
    const double fu = r.ru + r.ux * cx, fv = r.rv + r.vx * cx;
    if (!(fu > -1 && fv > -1 && fu < img.w && fv < img.h)) return;
    const int i = static_cast<int>(fu + 1) - 1, j = static_cast<int>(fv + 1) - 1; // floor
    const u32 wx = static_cast<u32>((fu - i) * 256), wy = static_cast<u32>((fv - j) * 256);
    auto at = [&](int a, int b) -> u32 {
        return a < 0 || b < 0 || a >= img.w || b >= img.h ? 0 : img.pixels[std::ptrdiff_t(b) * img.pitch + a];
    };
    const u32 p00 = at(i, j), p10 = at(i + 1, j), p01 = at(i, j + 1), p11 = at(i + 1, j + 1);
    if (!(p00 | p10 | p01 | p11)) return;
    u32 sp = lerp256(lerp256(p00, p10, wx), lerp256(p01, p11, wx), wy); // premultiplied
    if (!tint.plain)
        sp = ((sp >> 24) * tint.ta >> 8) << 24 | ((sp >> 16 & 0xFF) * tint.tr >> 8) << 16 | ((sp >> 8 & 0xFF) * tint.tg >> 8) << 8 |
             ((sp & 0xFF) * tint.tb >> 8);
    const u32 sa = sp >> 24;
    if (sa == 0 && !add) return;
    if (add) {
        const u32 rr = std::min(255u, (d >> 16 & 0xFF) + (sp >> 16 & 0xFF));
        const u32 g = std::min(255u, (d >> 8 & 0xFF) + (sp >> 8 & 0xFF));
        const u32 b = std::min(255u, (d & 0xFF) + (sp & 0xFF));
        d = 0xFF000000u | rr << 16 | g << 8 | b;
    } else {
        // Over: what the source leaves of the target, then the source.
        const u32 keep = 256 - (sa + (sa >> 7u));
        auto over = [&](int shift) { return std::min(255u, ((d >> shift & 0xFF) * keep >> 8) + (sp >> shift & 0xFF)) << shift; };
        d = 0xFF000000u | over(16) | over(8) | over(0);
    }
}

#ifdef KIVARO_SCALER_AVX2
// Eight 32-bit lanes from two sets of four doubles, truncated.
KIVARO_AVX2 __m256i truncate8(__m256d lo, __m256d hi) { return _mm256_set_m128i(_mm256_cvttpd_epi32(hi), _mm256_cvttpd_epi32(lo)); }
// Eight 32-bit masks from two sets of four 64-bit ones.
KIVARO_AVX2 __m256i masks8(__m256d lo, __m256d hi) {
    const __m256i pick = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    return _mm256_set_m128i(_mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(hi), pick)),
                            _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(lo), pick)));
}
KIVARO_AVX2 __m256d inside4(__m256d fu, __m256d fv, __m256d w, __m256d h) {
    const __m256d minus1 = _mm256_set1_pd(-1);
    return _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(fu, minus1, _CMP_GT_OQ), _mm256_cmp_pd(fv, minus1, _CMP_GT_OQ)),
                         _mm256_and_pd(_mm256_cmp_pd(fu, w, _CMP_LT_OQ), _mm256_cmp_pd(fv, h, _CMP_LT_OQ)));
}
// The fractions of f past whole numbers i, in 256ths.
KIVARO_AVX2 __m256i weights8(__m256d f_lo, __m256d f_hi, __m256i i) {
    const __m256d k256 = _mm256_set1_pd(256);
    const __m256d lo = _mm256_mul_pd(_mm256_sub_pd(f_lo, _mm256_cvtepi32_pd(_mm256_castsi256_si128(i))), k256);
    const __m256d hi = _mm256_mul_pd(_mm256_sub_pd(f_hi, _mm256_cvtepi32_pd(_mm256_extracti128_si256(i, 1))), k256);
    return truncate8(lo, hi);
}
// A 32-bit weight of each of eight pixels, as 16-bit lanes beside each channel of the
// pixels 0, 1, 4, 5 (lo) or 2, 3, 6, 7 (hi), as unpacking bytes with zeros lays them.
KIVARO_AVX2 __m256i weights_lo(__m256i w) {
    const __m256i w2 = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
    return _mm256_unpacklo_epi32(w2, w2);
}
KIVARO_AVX2 __m256i weights_hi(__m256i w) {
    const __m256i w2 = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
    return _mm256_unpackhi_epi32(w2, w2);
}
// (a (256 - w) + b w) / 256 in 16-bit lanes.
KIVARO_AVX2 __m256i lerp16(__m256i a, __m256i b, __m256i w) {
    const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(_mm256_set1_epi16(256), w)), _mm256_mullo_epi16(b, w));
    return _mm256_srli_epi16(sum, 8);
}
// The pixel at offset `at` (plus `step`) of the lanes in mask `m`; clear in the others.
KIVARO_AVX2 __m256i corner8(const int* base, __m256i at, int step, __m256i m) {
    return _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), base, _mm256_and_si256(_mm256_add_epi32(at, _mm256_set1_epi32(step)), m), m, 4);
}
// Premultiplied pixels over target pixels, in 16-bit lanes: what the source leaves, in
// 256ths, then the source.
KIVARO_AVX2 __m256i over256(__m256i s, __m256i d) {
    const __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(256), _mm256_add_epi16(sa, _mm256_srli_epi16(sa, 7)));
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(d, keep), 8), s);
}

__attribute__((target("avx2"))) void turned_row_avx2(u32* row, int x0, int x1, const ScaledImage& img, const TurnedRow& r,
                                                     const Tint& tint, bool add) {
    const __m256d ru = _mm256_set1_pd(r.ru), rv = _mm256_set1_pd(r.rv), ux = _mm256_set1_pd(r.ux), vx = _mm256_set1_pd(r.vx);
    const __m256d one = _mm256_set1_pd(1), half = _mm256_set1_pd(0.5), w = _mm256_set1_pd(img.w), h = _mm256_set1_pd(img.h);
    const __m256i iw = _mm256_set1_epi32(img.w), ih = _mm256_set1_epi32(img.h), pitch = _mm256_set1_epi32(img.pitch);
    const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi32(-1), one32 = _mm256_set1_epi32(1);
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i tints = _mm256_set1_epi64x(std::int64_t(std::uint64_t(tint.ta) << 48 | std::uint64_t(tint.tr) << 32 |
                                                          std::uint64_t(tint.tg) << 16 | std::uint64_t(tint.tb)));
    const int* base = reinterpret_cast<const int*>(img.pixels);
    int x = x0;
    for (; x + 8 <= x1; x += 8) {
        const __m256d cx_lo = _mm256_add_pd(_mm256_set_pd(x + 3, x + 2, x + 1, x), half);
        const __m256d cx_hi = _mm256_add_pd(_mm256_set_pd(x + 7, x + 6, x + 5, x + 4), half);
        const __m256d fu_lo = _mm256_add_pd(ru, _mm256_mul_pd(ux, cx_lo)), fu_hi = _mm256_add_pd(ru, _mm256_mul_pd(ux, cx_hi));
        const __m256d fv_lo = _mm256_add_pd(rv, _mm256_mul_pd(vx, cx_lo)), fv_hi = _mm256_add_pd(rv, _mm256_mul_pd(vx, cx_hi));
        const __m256d in_lo = inside4(fu_lo, fv_lo, w, h), in_hi = inside4(fu_hi, fv_hi, w, h);
        if (!(_mm256_movemask_pd(in_lo) | _mm256_movemask_pd(in_hi))) continue;
        // Lanes outside take 0, so that the conversions stay in range.
        const __m256d gu_lo = _mm256_and_pd(fu_lo, in_lo), gu_hi = _mm256_and_pd(fu_hi, in_hi);
        const __m256d gv_lo = _mm256_and_pd(fv_lo, in_lo), gv_hi = _mm256_and_pd(fv_hi, in_hi);
        const __m256i i = _mm256_sub_epi32(truncate8(_mm256_add_pd(gu_lo, one), _mm256_add_pd(gu_hi, one)), one32); // floor
        const __m256i j = _mm256_sub_epi32(truncate8(_mm256_add_pd(gv_lo, one), _mm256_add_pd(gv_hi, one)), one32);
        const __m256i wx = weights8(gu_lo, gu_hi, i), wy = weights8(gv_lo, gv_hi, j);
        const __m256i inside = masks8(in_lo, in_hi);
        // The four pixels around, clear beyond the frame.
        const __m256i i_ok = _mm256_and_si256(inside, _mm256_cmpgt_epi32(i, ones));
        const __m256i i1_ok = _mm256_and_si256(inside, _mm256_cmpgt_epi32(iw, _mm256_add_epi32(i, one32)));
        const __m256i j_ok = _mm256_cmpgt_epi32(j, ones), j1_ok = _mm256_cmpgt_epi32(ih, _mm256_add_epi32(j, one32));
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(j, pitch), i);
        const __m256i p00 = corner8(base, at, 0, _mm256_and_si256(i_ok, j_ok));
        const __m256i p10 = corner8(base, at, 1, _mm256_and_si256(i1_ok, j_ok));
        const __m256i p01 = corner8(base, at, img.pitch, _mm256_and_si256(i_ok, j1_ok));
        const __m256i p11 = corner8(base, at, img.pitch + 1, _mm256_and_si256(i1_ok, j1_ok));
        const __m256i some = _mm256_or_si256(_mm256_or_si256(p00, p10), _mm256_or_si256(p01, p11));
        __m256i live = _mm256_andnot_si256(_mm256_cmpeq_epi32(some, zero), inside);
        const __m256i wxl = weights_lo(wx), wxh = weights_hi(wx);
        __m256i lo = lerp16(lerp16(_mm256_unpacklo_epi8(p00, zero), _mm256_unpacklo_epi8(p10, zero), wxl),
                            lerp16(_mm256_unpacklo_epi8(p01, zero), _mm256_unpacklo_epi8(p11, zero), wxl), weights_lo(wy));
        __m256i hi = lerp16(lerp16(_mm256_unpackhi_epi8(p00, zero), _mm256_unpackhi_epi8(p10, zero), wxh),
                            lerp16(_mm256_unpackhi_epi8(p01, zero), _mm256_unpackhi_epi8(p11, zero), wxh), weights_hi(wy));
        if (!tint.plain) lo = _mm256_srli_epi16(_mm256_mullo_epi16(lo, tints), 8), hi = _mm256_srli_epi16(_mm256_mullo_epi16(hi, tints), 8);
        __m256i* d = reinterpret_cast<__m256i*>(row + x);
        const __m256i dv = _mm256_loadu_si256(d);
        const __m256i src = _mm256_packus_epi16(lo, hi);
        __m256i out;
        if (add) {
            out = _mm256_adds_epu8(dv, src);
        } else {
            live = _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_srli_epi32(src, 24), zero), live); // clear: as it is
            out = _mm256_packus_epi16(over256(lo, _mm256_unpacklo_epi8(dv, zero)), over256(hi, _mm256_unpackhi_epi8(dv, zero)));
        }
        _mm256_storeu_si256(d, _mm256_blendv_epi8(dv, _mm256_or_si256(out, opaque), live));
    }
    for (; x < x1; ++x) turned_pixel(row[x], x + 0.5, img, r, tint, add);
}
#endif

void turned_row(u32* row, int x0, int x1, const ScaledImage& img, const TurnedRow& r, const Tint& tint, bool add, bool wide) {
#ifdef KIVARO_SCALER_AVX2
    if (wide) return turned_row_avx2(row, x0, x1, img, r, tint, add);
#endif
    (void)wide;
    for (int x = x0; x < x1; ++x) turned_pixel(row[x], x + 0.5, img, r, tint, add);
}

} // namespace

void draw_turned_row(u32* row, int x0, int x1, const ScaledImage& img, const TurnedRow& r, const Tint& tint, bool add) {
#ifdef KIVARO_SCALER_AVX2
    turned_row(row, x0, x1, img, r, tint, add, has_avx2());
#else
    turned_row(row, x0, x1, img, r, tint, add, false);
#endif
}

void draw_turned_row_plain(u32* row, int x0, int x1, const ScaledImage& img, const TurnedRow& r, const Tint& tint, bool add) {
    turned_row(row, x0, x1, img, r, tint, add, false);
}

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
