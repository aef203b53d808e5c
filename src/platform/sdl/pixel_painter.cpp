#include "platform/sdl/pixel_painter.h"

#include "platform/sdl/renderer.h"

#include <pixman.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>

namespace kv::sdl {

namespace {

struct ImageUnref {
    void operator()(pixman_image_t* i) const {
        if (i) pixman_image_unref(i);
    }
};
using Image = std::unique_ptr<pixman_image_t, ImageUnref>;

// The pixels of `r` in a premultiplied ARGB8888 surface, as an image that shares them.
Image sub_image(SDL_Surface* s, const SDL_Rect& r) {
    auto* base = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + r.y * s->pitch + r.x * 4);
    return Image(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, r.w, r.h, base, s->pitch));
}

// A solid colour, premultiplied by `alpha` (0 to 255).
Image solid(Colour c, Uint8 alpha) {
    auto ch = [alpha](Uint8 v) { return static_cast<uint16_t>((v * alpha + 127) / 255 * 257); };
    const pixman_color_t p{ch(c.r), ch(c.g), ch(c.b), static_cast<uint16_t>(alpha * 257)};
    return Image(pixman_image_create_solid_fill(&p));
}

// What `alpha` below 255 leaves of a source: a solid mask; none at 255.
Image opacity(Uint8 alpha) { return alpha == 255 ? nullptr : solid(kWhite, alpha); }

pixman_op_t op_of(Blend b) { return b == Blend::additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER; }

// Gives `img` the transform that takes target pixels to its pixels: the inverse of
// `forward`. False when there is none, or it does not fit pixman's fixed point.
bool set_inverse(pixman_image_t* img, const pixman_f_transform& forward) {
    pixman_f_transform inverse;
    if (!pixman_f_transform_invert(&inverse, &forward)) return false;
    pixman_transform t;
    if (!pixman_transform_from_pixman_f_transform(&t, &inverse)) return false;
    pixman_image_set_transform(img, &t);
    pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    return true;
}

// Straight colour `r, g, b` at opacity `a` (0 to 255) over, or added to, a target pixel.
inline void blend_pixel(Uint32& d, int r, int g, int b, int a, bool add) {
    const int dr = int(d >> 16 & 0xFF), dg = int(d >> 8 & 0xFF), db = int(d & 0xFF);
    int nr, ng, nb;
    if (add) {
        nr = std::min(255, dr + (r * a + 127) / 255);
        ng = std::min(255, dg + (g * a + 127) / 255);
        nb = std::min(255, db + (b * a + 127) / 255);
    } else {
        nr = (r * a + dr * (255 - a) + 127) / 255;
        ng = (g * a + dg * (255 - a) + 127) / 255;
        nb = (b * a + db * (255 - a) + 127) / 255;
    }
    d = 0xFF000000u | Uint32(nr) << 16 | Uint32(ng) << 8 | Uint32(nb);
}

// A whole number of pixels from `v`, kept within reach of the target (NaN: far off it).
int to_pixels(double v) { return v > -1e8 ? (v < 1e8 ? static_cast<int>(v) : 100000000) : -100000000; }

int to_byte(double v) { return static_cast<int>(std::clamp(v, 0.0, 255.0) + 0.5); }

// The rows of discs and of a strip's triangles are plain loops without branches, which the
// compiler vectorises: once for the baseline of the processor family (SSE2 on x86-64) and,
// on x86-64, once more for AVX2, picked at run time. The same operations on each pixel,
// exactly rounded, nothing fused: the same bytes either way.
#if defined(__x86_64__) || defined(__i386__)
#define KIVARO_WIDE [[gnu::target("avx2")]]
#else
#define KIVARO_WIDE
#endif

// How much of each pixel of a row a disc covers: nothing beyond the rim's reach, all of it
// well inside, a share on the rim.
[[gnu::always_inline]] inline void cover_row(uint8_t* row, int x0, int x1, double cx, double dy, double r, double a,
                                             double solid_half, uint8_t full) {
    for (int x = x0; x < x1; ++x) {
        const double dx = x + 0.5 - cx;
        double share = r - std::sqrt(dx * dx + dy * dy) + 0.5;
        share = share < 0 ? 0 : share > 1 ? 1 : share;
        const auto part = static_cast<uint8_t>(static_cast<int>(a * share + 0.5)); // a * share lies in [0, 255]
        row[x - x0] = std::fabs(dx) < solid_half ? full : part;
    }
}
struct Shade {
    float cx, dy, r, alpha; // alpha 0 to 1
    float mr, mg, mb;       // the centre's colour
    float sr, sg, sb;       // the rim's less the centre's
};
// A row of a disc shaded from the centre's colour to the rim's, premultiplied.
[[gnu::always_inline]] inline void shade_row(uint32_t* row, int x0, int x1, const Shade& s) {
    for (int x = x0; x < x1; ++x) {
        const float dx = float(x) + 0.5f - s.cx;
        const float d = std::sqrt(dx * dx + s.dy * s.dy);
        float share = s.r - d + 0.5f;
        share = share < 0.0f ? 0.0f : share > 1.0f ? 1.0f : share;
        const float q = d / s.r, k = q < 1.0f ? q : 1.0f;
        const float al = s.alpha * share; // 0 to 1
        // Every level is in [0, 255]: a signed conversion gives what an unsigned one would.
        auto ch = [al](float level) { return static_cast<uint32_t>(static_cast<int>(level * al + 0.5f)); };
        row[x - x0] = ch(255.0f) << 24 | ch(s.mr + s.sr * k) << 16 | ch(s.mg + s.sg * k) << 8 | ch(s.mb + s.sb * k);
    }
}

// A row of a triangle of a strip: each pixel whose centre is inside, blended with the colour
// mixed from the corners'.
struct Corner {
    double x, y, r, g, b, a;
};
struct Triangle {
    Corner v0, v1, v2;
    double per_area;       // 1 / the area: a product per corner where a quotient costs several
    bool own0, own1, own2; // which of two triangles an edge's pixels belong to
};
// The edge function of a -> b at a point: positive inside.
[[gnu::always_inline]] inline double edge_at(const Corner& a, const Corner& b, double x, double y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}
template <bool add> [[gnu::always_inline]] inline void triangle_row(Uint32* row, int x0, int x1, double cy, const Triangle& tri) {
    const Triangle t = tri; // a copy the loop may keep in registers
    for (int x = x0; x < x1; ++x) {
        const double cx = x + 0.5;
        const double w0 = edge_at(t.v1, t.v2, cx, cy), w1 = edge_at(t.v2, t.v0, cx, cy), w2 = edge_at(t.v0, t.v1, cx, cy);
        // (& and |, not && and ||: no branch)
        const bool in = (w0 >= 0) & (w1 >= 0) & (w2 >= 0) & ((w0 != 0) | t.own0) & ((w1 != 0) | t.own1) & ((w2 != 0) | t.own2);
        const double k0 = w0 * t.per_area, k1 = w1 * t.per_area, k2 = w2 * t.per_area;
        const int mixed = to_byte(k0 * t.v0.a + k1 * t.v1.a + k2 * t.v2.a);
        const int a = in ? mixed : 0;
        const Uint32 d = row[x];
        Uint32 blended = d;
        blend_pixel(blended, to_byte(k0 * t.v0.r + k1 * t.v1.r + k2 * t.v2.r), to_byte(k0 * t.v0.g + k1 * t.v1.g + k2 * t.v2.g),
                    to_byte(k0 * t.v0.b + k1 * t.v1.b + k2 * t.v2.b), a, add);
        row[x] = a != 0 ? blended : d;
    }
}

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
// Each loop goes over whole blocks of 16 pixels, the run's last block worked out beyond the
// row's end from copies, and only the row's pixels written back: a turned particle's rows are
// some 20 pixels long, and a loop of any count would leave most of them to its scalar tail.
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
    constexpr int kRun = 64, kBlock = 16;
    int at[4][kRun];
    u32 mask[4][kRun], wxs[kRun], wys[kRun], in[kRun];
    for (int from = x0; from < x1; from += kRun) {
        const int n = std::min(kRun, x1 - from), blocks = (n + kBlock - 1) / kBlock;
        for (int blk = 0; blk < blocks * kBlock; blk += kBlock)
            for (int k = blk; k < blk + kBlock; ++k) {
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
        u32 q[4][kRun];
        for (int blk = 0; blk < blocks * kBlock; blk += kBlock) {
            KIVARO_NO_OVERLAP
            for (int k = blk; k < blk + kBlock; ++k)
                for (int c = 0; c < 4; ++c) q[c][k] = px[at[c][k]] & mask[c][k];
        }
        // The target's pixels, beyond the row's end none.
        u32 under[kRun];
        std::memcpy(under, row + from, std::size_t(n) * sizeof(u32));
        std::memset(under + n, 0, std::size_t(blocks * kBlock - n) * sizeof(u32));
        // Channel by channel in 16 bits (every product of a level and a weight fits), the
        // opacity first, for what the source leaves of the target.
        const auto* b00 = reinterpret_cast<const std::uint8_t*>(q[0]);
        const auto* b10 = reinterpret_cast<const std::uint8_t*>(q[1]);
        const auto* b01 = reinterpret_cast<const std::uint8_t*>(q[2]);
        const auto* b11 = reinterpret_cast<const std::uint8_t*>(q[3]);
        const std::uint16_t factor[4] = {std::uint16_t(tb), std::uint16_t(tg), std::uint16_t(tr), std::uint16_t(ta)};
        u32 out[kRun];
        auto* o = reinterpret_cast<std::uint8_t*>(out);
        const auto* d = reinterpret_cast<const std::uint8_t*>(under);
        for (int blk = 0; blk < blocks * kBlock; blk += kBlock)
            for (int k = blk; k < blk + kBlock; ++k) {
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
        for (int blk = 0; blk < blocks * kBlock; blk += kBlock)
            for (int k = blk; k < blk + kBlock; ++k) {
                const bool shows = (in[k] != 0) & ((q[0][k] | q[1][k] | q[2][k] | q[3][k]) != 0) & ((out[k] >> 24) != 0);
                out[k] = shows ? out[k] | 0xFF000000u : under[k];
            }
        std::memcpy(row + from, out, std::size_t(n) * sizeof(u32));
    }
}

// Each loop compiled both ways.
template <auto F> struct BothWays;
template <class... A, void (*F)(A...)> struct BothWays<F> {
    static void baseline(A... a) { F(a...); }
    KIVARO_WIDE static void wide(A... a) { F(a...); }
    static constexpr auto of(bool wide_rows) { return wide_rows ? &wide : &baseline; }
};
struct Rows {
    void (*cover)(uint8_t*, int, int, double, double, double, double, double, uint8_t);
    void (*shade)(uint32_t*, int, int, const Shade&);
    void (*triangle[2])(Uint32*, int, int, double, const Triangle&); // over, added
    void (*turned[2])(Uint32*, int, int, const ScaledImage&, const TurnedRow&, const Tint&);
};
constexpr Rows rows_of(bool w) {
    return {BothWays<cover_row>::of(w),
            BothWays<shade_row>::of(w),
            {BothWays<triangle_row<false>>::of(w), BothWays<triangle_row<true>>::of(w)},
            {BothWays<turned_row<false>>::of(w), BothWays<turned_row<true>>::of(w)}};
}
const Rows kBaselineRows = rows_of(false), kWideRows = rows_of(true);

} // namespace

bool wide_rows_allowed = true;

namespace {
bool wide_rows() {
#if defined(__x86_64__) || defined(__i386__)
    // KIVARO_PIXEL_PATH=baseline keeps to the baseline, to measure it (with PIXMAN_DISABLE=ssse3
    // for pixman's side).
    static const bool yes = __builtin_cpu_supports("avx2") &&
                            !(std::getenv("KIVARO_PIXEL_PATH") && std::strcmp(std::getenv("KIVARO_PIXEL_PATH"), "baseline") == 0);
    return yes && wide_rows_allowed;
#else
    return false;
#endif
}

const Rows& rows() { return wide_rows() ? kWideRows : kBaselineRows; }
} // namespace

void draw_turned_row(Uint32* row, int x0, int x1, const ScaledImage& img, const TurnedRow& r, const Tint& tint, bool add) {
    rows().turned[add ? 1 : 0](row, x0, x1, img, r, tint.plain ? Tint{} : tint);
}

// The surface being drawn, as pixman sees it, and the rectangles that may change.
struct PixelPainter::Target {
    SDL_Surface* s;
    Image dst;
    std::vector<SDL_Rect> clip; // inside the surface, without overlaps, in bands from the top
    SDL_Rect all{0, 0, 0, 0};   // the clip's bounding box
    Target(SDL_Surface* surface, const std::vector<SDL_Rect>& rects) : s(surface) {
        // As pixman's region: in bands from the top, so that a call finds the few it meets
        // at once, and nothing is drawn twice where two rectangles overlap.
        const SDL_Rect whole{0, 0, s->w, s->h};
        std::vector<pixman_box32_t> in;
        in.reserve(rects.size());
        for (const SDL_Rect& r : rects) {
            SDL_Rect part;
            if (SDL_IntersectRect(&r, &whole, &part)) in.push_back({part.x, part.y, part.x + part.w, part.y + part.h});
        }
        pixman_region32_t region;
        pixman_region32_init_rects(&region, in.data(), static_cast<int>(in.size()));
        int n = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &n);
        for (int i = 0; i < n; ++i)
            clip.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2 - boxes[i].x1, boxes[i].y2 - boxes[i].y1});
        if (n > 0) {
            const pixman_box32_t* e = pixman_region32_extents(&region);
            all = {e->x1, e->y1, e->x2 - e->x1, e->y2 - e->y1};
        }
        pixman_region32_fini(&region);
        // Seen as ARGB even when it has no alpha (every pixel drawn is opaque, and stays so):
        // pixman adds into ARGB many times faster than into xRGB. No clip of its own: each
        // call is cut to the few rectangles it meets, where a clip region would be walked
        // whole at every call.
        dst.reset(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, s->w, s->h, static_cast<uint32_t*>(s->pixels), s->pitch));
    }

    Uint32* row(int y) const { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); }

    // The part of `box` worth drawing; false when none is.
    bool meets(const SDL_Rect& box, SDL_Rect& out) const { return SDL_IntersectRect(&box, &all, &out) == SDL_TRUE; }
    // Calls `f` with each part of `box` inside the clip.
    template <class F> void each(const SDL_Rect& box, F&& f) const {
        // The bands' bottoms never go up: the first rectangle that reaches below the box's top.
        auto it = std::partition_point(clip.begin(), clip.end(), [&box](const SDL_Rect& r) { return r.y + r.h <= box.y; });
        for (; it != clip.end() && it->y < box.y + box.h; ++it) {
            SDL_Rect part;
            if (SDL_IntersectRect(&box, &*it, &part)) f(part);
        }
    }
    // Composites `src` (through `mask`) over the clip's parts of `box`, their pixels (sx, sy)
    // and (mx, my) on the box's top-left corner; by default both sampled at target positions.
    void composite(pixman_op_t op, pixman_image_t* src, pixman_image_t* mask, const SDL_Rect& box) const {
        composite(op, src, mask, box, box.x, box.y, box.x, box.y);
    }
    void composite(pixman_op_t op, pixman_image_t* src, pixman_image_t* mask, const SDL_Rect& box, int sx, int sy, int mx,
                   int my) const {
        each(box, [&](const SDL_Rect& p) {
            const int dx = p.x - box.x, dy = p.y - box.y;
            pixman_image_composite32(op, src, mask, dst.get(), sx + dx, sy + dy, mx + dx, my + dy, p.x, p.y, p.w, p.h);
        });
    }
};

bool PixelPainter::can_draw_into(const SDL_Surface* s) {
    return s && s->pixels && s->format->BytesPerPixel == 4 && s->format->Rmask == 0xFF0000u && s->format->Gmask == 0xFF00u &&
           s->format->Bmask == 0xFFu && (s->format->Amask == 0 || s->format->Amask == 0xFF000000u) && s->pitch % 4 == 0 &&
           !SDL_MUSTLOCK(s);
}

void PixelPainter::lay_over(SDL_Surface* s, SDL_Surface* layer, const std::vector<SDL_Rect>& rects, Uint8 alpha) {
    if (!can_draw_into(s) || !layer || layer->w != s->w || layer->h != s->h) return;
    Target t(s, rects);
    Image over(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, layer->w, layer->h, static_cast<uint32_t*>(layer->pixels),
                                                 layer->pitch));
    if (t.clip.empty()) return;
    Image fade = opacity(alpha);
    t.composite(PIXMAN_OP_OVER, over.get(), fade.get(), t.all);
}

void PixelPainter::fill(SDL_Surface* s, Colour c, const std::vector<SDL_Rect>& rects) {
    const Target t(s, rects);
    const Uint32 v = 0xFF000000u | Uint32(c.r) << 16 | Uint32(c.g) << 8 | Uint32(c.b);
    for (const SDL_Rect& in : t.clip) pixman_fill(static_cast<uint32_t*>(s->pixels), s->pitch / 4, 32, in.x, in.y, in.w, in.h, v);
}

void PixelPainter::draw(SDL_Surface* s, const std::vector<DrawCmd>& cmds, const Draw& fonts, double camera_x, double camera_y,
                        const Viewport& vp, const std::vector<SDL_Rect>& clip, bool covers_screen) {
    if (!can_draw_into(s)) return;
    Target t(s, clip);
    if (t.clip.empty()) return;
    const View v{vp, camera_x, camera_y};
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        const DrawCmd& c = cmds[i];
        switch (c.type) {
        case DrawCmd::Type::image:
            image(t, c, v, i == 0 && covers_screen);
            break;
        case DrawCmd::Type::text:
            text(t, c, fonts, v);
            break;
        case DrawCmd::Type::strip:
            strip(t, c, v);
            break;
        case DrawCmd::Type::disc:
            disc(t, c, v);
            break;
        }
    }
}

void PixelPainter::image(Target& t, const DrawCmd& c, const View& v, bool copy) {
    if (c.image < 0 || c.image >= bank_.size() || c.alpha <= 0 || c.xscale == 0 || c.yscale == 0) return;
    const ImageTexture* tex = tex_.get(c.image);
    if (!tex || !tex->pixels || tex->frames.empty()) return;
    const ImagePlace ip = place_image(bank_.get(c.image), *tex, c, v);
    const SDL_Rect& src = ip.src;
    const SDL_FPoint p = ip.at;
    const float w = ip.w, h = ip.h;
    if (!(w > 0 && h > 0)) return;
    const double l = ip.left, tp = ip.top;

    const Uint8 a = alpha_byte(c.alpha);
    const bool whole = c.angle == 0 && c.xscale > 0 && c.yscale > 0 && w == float(src.w) && h == float(src.h);
    // Pixel for pixel, at whole pixels (as SDL places a copy).
    const SDL_Rect box{to_pixels(float(p.x + l)), to_pixels(float(p.y + tp)), src.w, src.h};
    if (c.angle != 0 && !copy) {
        turned(t, c, *tex, ip, a);
        return;
    }
    Image pixels = sub_image(tex->pixels.get(), src);
    if (!(c.colour == kWhite)) {
        // Tinted: each channel of the image times the tint's, made once for this draw.
        Image tinted(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, src.w, src.h, nullptr, 0));
        if (!tinted) return;
        auto* out = pixman_image_get_data(tinted.get());
        const int out_pitch = pixman_image_get_stride(tinted.get()) / 4;
        const Uint32 tr = c.colour.r + (c.colour.r >> 7u), tg = c.colour.g + (c.colour.g >> 7u),
                     tb = c.colour.b + (c.colour.b >> 7u);
        for (int y = 0; y < src.h; ++y) {
            const auto* in_row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(tex->pixels->pixels) +
                                                                 (src.y + y) * tex->pixels->pitch) +
                                 src.x;
            uint32_t* out_row = out + y * out_pitch;
            for (int x = 0; x < src.w; ++x) {
                const Uint32 q = in_row[x];
                out_row[x] = (q & 0xFF000000u) | ((q >> 16 & 0xFF) * tr >> 8) << 16 | ((q >> 8 & 0xFF) * tg >> 8) << 8 |
                             ((q & 0xFF) * tb >> 8);
            }
        }
        pixels = std::move(tinted);
    }
    Image mask = opacity(a);
    const pixman_op_t op = copy ? PIXMAN_OP_SRC : op_of(c.blend);

    // Blended, what is clear in a band of rows leaves the target as it is: only the part of
    // each band that is not is composited.
    // (Small images are composited whole: a call costs more than the pixels it saves.)
    const std::vector<ImageTexture::RowSpan>* spans =
        op != PIXMAN_OP_SRC && c.angle == 0 && w * h >= 12000 && tex->spans.size() == tex->frames.size()
            ? &tex->spans[static_cast<std::size_t>(ip.frame)]
            : nullptr;
    // The columns [first, end) that rows [r0, r1) of the frame have not wholly clear.
    auto columns = [&](int r0, int r1, int& first, int& end) {
        first = src.w, end = 0;
        for (int y = std::max(r0, 0); y < std::min(r1, src.h); ++y) {
            const ImageTexture::RowSpan& sp = (*spans)[static_cast<std::size_t>(y)];
            if (sp.first >= sp.end) continue;
            first = std::min(first, sp.first), end = std::max(end, sp.end);
        }
        return first < end;
    };
    constexpr int kBand = 8;

    if (whole) {
        SDL_Rect in;
        if (!t.meets(box, in)) return;
        auto part_of = [&](const SDL_Rect& part) {
            t.composite(op, pixels.get(), mask.get(), part, part.x - box.x, part.y - box.y, 0, 0);
        };
        if (!spans) return part_of(in);
        for (int y = in.y; y < in.y + in.h; y += kBand) {
            const int y1 = std::min(y + kBand, in.y + in.h);
            int first, end;
            if (!columns(y - box.y, y1 - box.y, first, end)) continue;
            const SDL_Rect band{box.x + first, y, end - first, y1 - y};
            SDL_Rect part;
            if (SDL_IntersectRect(&band, &in, &part)) part_of(part);
        }
        return;
    }
    // Scaled, mirrored, or a turned backdrop (which `turned` does not copy), sampled smoothly
    // by pixman: image pixel (u, v) lands at p + turn(l + u kx, tp + v ky), u and v counted
    // from the other edge when mirrored.
    const double kx = double(w) / src.w, ky = double(h) / src.h;
    const double mx = c.xscale < 0 ? -kx : kx, bx = l + (c.xscale < 0 ? src.w * kx : 0);
    const double my = c.yscale < 0 ? -ky : ky, by = tp + (c.yscale < 0 ? src.h * ky : 0);
    const double turn = -c.angle * std::numbers::pi / 180, cs = std::cos(turn), sn = std::sin(turn);
    pixman_f_transform forward;
    pixman_f_transform_init_identity(&forward);
    forward.m[0][0] = cs * mx, forward.m[0][1] = -sn * my, forward.m[0][2] = p.x + cs * bx - sn * by;
    forward.m[1][0] = sn * mx, forward.m[1][1] = cs * my, forward.m[1][2] = p.y + sn * bx + cs * by;
    // The box around the four corners.
    double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
    for (const double u : {0.0, double(src.w)})
        for (const double vv : {0.0, double(src.h)}) {
            const double x = forward.m[0][0] * u + forward.m[0][1] * vv + forward.m[0][2];
            const double y = forward.m[1][0] * u + forward.m[1][1] * vv + forward.m[1][2];
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    SDL_Rect in;
    if (!t.meets(around(left, top, right, bottom), in) || !set_inverse(pixels.get(), forward)) return;
    if (!spans) return t.composite(op, pixels.get(), mask.get(), in);
    // A band of target rows samples the frame's rows between those its edges fall on, give
    // or take one; of those, only the columns not wholly clear, give or take one.
    const double tx = forward.m[0][2], ty = forward.m[1][2];
    for (int y = in.y; y < in.y + in.h; y += kBand) {
        const int y1 = std::min(y + kBand, in.y + in.h);
        const double va = (y - ty) / my, vb = (y1 - ty) / my;
        int first, end;
        if (!columns(to_pixels(std::floor(std::min(va, vb))) - 1, to_pixels(std::ceil(std::max(va, vb))) + 2, first, end))
            continue;
        const double xa = mx * (first - 1) + tx, xb = mx * (end + 1) + tx;
        const int x0 = to_pixels(std::floor(std::min(xa, xb))) - 1, x1 = to_pixels(std::ceil(std::max(xa, xb))) + 1;
        const SDL_Rect band{x0, y, x1 - x0, y1 - y};
        SDL_Rect part;
        if (SDL_IntersectRect(&band, &in, &part)) t.composite(op, pixels.get(), mask.get(), part);
    }
}

void PixelPainter::turned(Target& t, const DrawCmd& c, const ImageTexture& tex, const ImagePlace& ip, Uint8 alpha) {
    // Frame pixel (u, v) lands at p + turn(l + u kx, tp + v ky), u and v counted from the
    // other edge when mirrored; each target pixel's centre is taken back into the frame.
    const SDL_Rect& src = ip.src;
    const SDL_FPoint p = ip.at;
    const double kx = double(ip.w) / src.w, ky = double(ip.h) / src.h, l = ip.left, tp = ip.top;
    const double turn = -c.angle * std::numbers::pi / 180, cs = std::cos(turn), sn = std::sin(turn);
    SDL_Rect in;
    if (!t.meets(around(p.x - ip.reach, p.y - ip.reach, p.x + ip.reach, p.y + ip.reach), in)) return;
    // Back from the target: local = turn back (x - p); u = (local.x - l) / kx, mirrored.
    const bool mirror_x = c.xscale < 0, mirror_y = c.yscale < 0;
    auto back = [&](double x, double y, double& u, double& vv) {
        const double dx = x - p.x, dy = y - p.y;
        const double lx = cs * dx + sn * dy, ly = -sn * dx + cs * dy;
        u = (lx - l) / kx, vv = (ly - tp) / ky;
        if (mirror_x) u = src.w - u;
        if (mirror_y) vv = src.h - vv;
    };
    // u and v are affine in the target position: u = u0 + ux x + uy y.
    double u0, v0, u1, v1, u2, v2;
    back(0, 0, u0, v0), back(1, 0, u1, v1), back(0, 1, u2, v2);
    const double ux = u1 - u0, vx = v1 - v0, uy = u2 - u0, vy = v2 - v0;

    const SDL_Surface* px = tex.pixels.get();
    const ScaledImage img{reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(px->pixels) + src.y * px->pitch) + src.x,
                          px->pitch / 4, src.w, src.h};
    // Tint and opacity, as factors of 256.
    Tint tint;
    tint.plain = c.colour == kWhite && alpha == 255;
    tint.ta = alpha + (alpha >> 7u);
    tint.tr = (c.colour.r + (c.colour.r >> 7u)) * tint.ta >> 8, tint.tg = (c.colour.g + (c.colour.g >> 7u)) * tint.ta >> 8,
    tint.tb = (c.colour.b + (c.colour.b >> 7u)) * tint.ta >> 8;
    const bool add = c.blend == Blend::additive;
    t.each(in, [&](const SDL_Rect& part) {
        for (int y = part.y; y < part.y + part.h; ++y) {
            const double cy = y + 0.5;
            // The centres of this row that fall within a pixel of the frame: where both u
            // and v lie in [-1, size + 1], give or take a pixel.
            double lo = part.x, hi = part.x + part.w;
            for (const auto& [k, c0, size] :
                 {std::tuple{ux, u0 + uy * cy, double(src.w)}, std::tuple{vx, v0 + vy * cy, double(src.h)}}) {
                if (k == 0) {
                    if (c0 < -1 || c0 > size + 1) hi = lo - 1;
                    continue;
                }
                const double a0 = (-1 - c0) / k - 0.5, a1 = (size + 1 - c0) / k - 0.5;
                lo = std::max(lo, std::min(a0, a1) - 1), hi = std::min(hi, std::max(a0, a1) + 1);
            }
            const int x0 = std::max(part.x, to_pixels(std::floor(lo)));
            const int x1 = std::min(part.x + part.w, to_pixels(std::ceil(hi)) + 1);
            if (x0 < x1) draw_turned_row(t.row(y), x0, x1, img, {u0 + uy * cy - 0.5, v0 + vy * cy - 0.5, ux, vx}, tint, add);
        }
    });
}

void PixelPainter::text(Target& t, const DrawCmd& c, const Draw& fonts, const View& v) {
    const FontInfo* fi = fonts.font_info(c.font);
    if (!fi || c.text.empty() || c.alpha <= 0) return;
    const ImageTexture* tex = tex_.get(fi->image);
    if (!tex || !tex->pixels || tex->frames.empty()) return;
    const FontShape& f = tex_.font_shape(*fi);
    const std::vector<PlacedGlyph> glyphs = placed_text(f, c, v.cx, v.vp);
    const Uint8 a = alpha_byte(c.alpha);
    const pixman_op_t op = op_of(c.blend);
    // Each glyph from `sheet`: as the source under `other` (an opacity), or as the mask of
    // `other` (a colour).
    auto pass = [&](SDL_Surface* sheet, pixman_image_t* other, bool as_mask, int grow) {
        for (const GlyphQuad& q : glyph_quads(*tex, f, glyphs, c, v, grow)) {
            // As a mask, the glyph's coverage alone (which pixman blends several times faster).
            Image g = as_mask && !tex->coverage.empty()
                          ? Image(pixman_image_create_bits_no_clear(
                                PIXMAN_a8, q.src.w, q.src.h,
                                reinterpret_cast<uint32_t*>(const_cast<std::uint8_t*>(tex->coverage.data()) +
                                                            q.src.y * tex->coverage_pitch + q.src.x),
                                tex->coverage_pitch))
                          : sub_image(sheet, q.src);
            pixman_image_t* src = as_mask ? other : g.get();
            pixman_image_t* mask = as_mask ? g.get() : other;
            SDL_Rect in;
            if (q.dst.w == float(q.src.w) && q.dst.h == float(q.src.h)) {
                const SDL_Rect box{to_pixels(q.dst.x), to_pixels(q.dst.y), q.src.w, q.src.h};
                if (t.meets(box, in)) t.composite(op, src, mask, box, 0, 0, 0, 0);
                continue;
            }
            if (!(q.dst.w > 0 && q.dst.h > 0) || !t.meets(around(q.dst.x, q.dst.y, q.dst.x + q.dst.w, q.dst.y + q.dst.h), in))
                continue;
            pixman_f_transform forward;
            pixman_f_transform_init_scale(&forward, double(q.dst.w) / q.src.w, double(q.dst.h) / q.src.h);
            forward.m[0][2] = q.dst.x, forward.m[1][2] = q.dst.y;
            if (!set_inverse(g.get(), forward)) continue;
            t.composite(op, src, mask, in);
        }
    };
    if (c.outline > 0) {
        // The glyphs made once with their rim, in this colour: one copy each.
        if (const ImageTexture::Outlined* both = tex_.outlined(fi->image, c.colour, c.rim, c.outline); both && both->pixels) {
            Image o = opacity(a);
            pass(both->pixels.get(), o.get(), false, to_pixels(std::ceil(c.outline * tex->pixel_scale)));
            return;
        }
    }
    if (tex->outline_pixels) {
        Image o = opacity(a);
        pass(tex->outline_pixels.get(), o.get(), false, 0);
    }
    // The glyphs are white: their coverage paints the text's colour.
    Image paint = solid(c.colour, a);
    pass(tex->pixels.get(), paint.get(), true, 0);
}

void PixelPainter::strip(Target& t, const DrawCmd& c, const View& v) {
    const std::size_t n = c.vertices.size();
    if (n < 3) return;
    std::vector<Corner> ps;
    ps.reserve(n);
    for (const Vertex& q : c.vertices) {
        const SDL_FPoint at = v.at(q.x, q.y);
        ps.push_back({at.x, at.y, double(q.colour.r), double(q.colour.g), double(q.colour.b), double(alpha_byte(q.alpha))});
    }
    const bool add = c.blend == Blend::additive;
    const auto triangle = rows().triangle[add ? 1 : 0];
    // N vertices make N - 2 triangles, each from three neighbours. A pixel is inside when its
    // centre is; one on an edge shared by two triangles belongs to one of them.
    for (std::size_t i = 0; i + 2 < n; ++i) {
        Corner v0 = ps[i], v1 = ps[i + 1], v2 = ps[i + 2];
        double area = (v1.x - v0.x) * (v2.y - v0.y) - (v1.y - v0.y) * (v2.x - v0.x);
        if (area == 0 || !std::isfinite(area)) continue;
        if (area < 0) std::swap(v1, v2), area = -area;
        SDL_Rect in;
        const SDL_Rect box = around(std::min({v0.x, v1.x, v2.x}), std::min({v0.y, v1.y, v2.y}), std::max({v0.x, v1.x, v2.x}),
                                    std::max({v0.y, v1.y, v2.y}));
        if (!t.meets(box, in)) continue;
        auto owns = [](const Corner& a, const Corner& b) { // ties go to one of the two directions of an edge
            return b.y - a.y < 0 || (b.y == a.y && b.x - a.x > 0);
        };
        const Triangle tri{v0, v1, v2, 1 / area, owns(v1, v2), owns(v2, v0), owns(v0, v1)};
        t.each(in, [&](const SDL_Rect& part) {
            for (int y = part.y; y < part.y + part.h; ++y) {
                Uint32* row = t.row(y);
                const double cy = y + 0.5;
                // The centres this row may have inside: where every edge function is at
                // least 0, give or take a pixel; each pixel is then judged exactly.
                double lo = part.x, hi = part.x + part.w;
                for (const auto& [a, b] : {std::pair{v1, v2}, std::pair{v2, v0}, std::pair{v0, v1}}) {
                    const double slope = -(b.y - a.y), at0 = edge_at(a, b, 0, cy); // edge(x) = at0 + slope x
                    if (slope > 0) lo = std::max(lo, -at0 / slope - 1);
                    else if (slope < 0) hi = std::min(hi, -at0 / slope + 1);
                    else if (at0 < 0) hi = lo - 1;
                }
                const int x0 = std::max(part.x, to_pixels(std::floor(lo)));
                const int x1 = std::min(part.x + part.w, to_pixels(std::ceil(hi)) + 1);
                if (x0 < x1) triangle(row, x0, x1, cy, tri);
            }
        });
    }
}

void PixelPainter::disc(Target& t, const DrawCmd& c, const View& v) {
    if (c.radius <= 0 || c.alpha <= 0) return;
    const double r = c.radius * v.vp.scale;
    const SDL_FPoint centre = v.at(c.x, c.y);
    SDL_Rect in;
    if (!t.meets(around(centre.x - r, centre.y - r, centre.x + r, centre.y + r), in)) return;
    const double a = alpha_byte(c.alpha);
    const double reach = r + 0.5, inner = r - 0.5;
    const Rows& loops = rows();
    // Worked out here a row at a time into a layer as large as its box (clear beyond the
    // rim's reach), which pixman then blends: the coverage of one colour, or the colours of
    // a disc shaded from the centre's colour to the rim's, its edge smoothed over a pixel.
    const bool one_colour = c.colour == c.rim;
    const int pitch = one_colour ? (in.w + 3) / 4 * 4 : in.w; // a8 rows are whole words
    const std::size_t size = std::size_t(pitch) * std::size_t(in.h);
    if (one_colour) cover_.assign(size, 0);
    else shade_.assign(size, 0);
    const auto full = static_cast<uint8_t>(to_byte(a));
    const Shade sh0{float(centre.x),
                    0,
                    float(r),
                    float(a) / 255.0f,
                    float(c.colour.r),
                    float(c.colour.g),
                    float(c.colour.b),
                    float(c.rim.r) - c.colour.r,
                    float(c.rim.g) - c.colour.g,
                    float(c.rim.b) - c.colour.b};
    for (int y = in.y; y < in.y + in.h; ++y) {
        const double dy = y + 0.5 - centre.y;
        if (std::fabs(dy) >= reach) continue;
        const double half = std::sqrt(reach * reach - dy * dy);
        const int x0 = std::max(in.x, to_pixels(std::floor(centre.x - half - 0.5)));
        const int x1 = std::min(in.x + in.w, to_pixels(std::ceil(centre.x + half + 0.5)));
        if (x0 >= x1) continue;
        const std::size_t at = std::size_t(y - in.y) * std::size_t(pitch) + std::size_t(x0 - in.x);
        if (one_colour) {
            const double solid_half = inner > std::fabs(dy) ? std::sqrt(inner * inner - dy * dy) : -1;
            loops.cover(cover_.data() + at, x0, x1, centre.x, dy, r, a, solid_half, full);
        } else {
            Shade sh = sh0;
            sh.dy = float(dy);
            loops.shade(shade_.data() + at, x0, x1, sh);
        }
    }
    const pixman_op_t op = op_of(c.blend);
    if (one_colour) {
        Image paint = solid(c.colour, 255);
        Image cover(pixman_image_create_bits_no_clear(PIXMAN_a8, in.w, in.h, reinterpret_cast<uint32_t*>(cover_.data()), pitch));
        t.composite(op, paint.get(), cover.get(), in, 0, 0, 0, 0);
    } else {
        Image shaded(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, in.w, in.h, shade_.data(), pitch * 4));
        t.composite(op, shaded.get(), nullptr, in, 0, 0, 0, 0);
    }
}

} // namespace kv::sdl
