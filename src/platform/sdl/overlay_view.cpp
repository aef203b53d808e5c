/*
 * Draws the overlays over the game: a sign with title, lines, entry field, grid, table and
 * buttons, and a passing notice. Each draw paints the sign first and the notice above it, then
 * trims the text cache. Shapes go through fill_rounded; strings go through text, which keeps them
 * as textures, and put, which places them. Layout is worked out in logical pixels, and the
 * viewport turns it into target units at the moment of drawing. The boxes of the buttons are
 * recorded while the sign is painted, then handed to the overlays.
 */
#include "platform/sdl/overlay_view.h"

#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace kv::sdl {

// Builds the shape as a fan of triangles around its centre. Only the corner arcs have points of
// their own; the straight sides come from joining the end of one arc to the start of the next.
void fill_rounded(SDL_Renderer* r, SDL_FRect rect, float radius, SDL_Color c) {
    // Corners may not overlap, so half the shorter side is the limit; a radius of exactly that
    // gives a pill, or a circle when the sides are equal.
    radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) / 2);
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.push_back({{rect.x + rect.w / 2, rect.y + rect.h / 2}, c, {0, 0}});
    // Corner centres, clockwise from the top-right; each corner a quarter circle.
    const SDL_FPoint corners[4] = {{rect.x + rect.w - radius, rect.y + radius},
                                   {rect.x + rect.w - radius, rect.y + rect.h - radius},
                                   {rect.x + radius, rect.y + rect.h - radius},
                                   {rect.x + radius, rect.y + radius}};
    const int steps = 8;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= steps; ++i) {
            // y grows downwards, so -90 degrees is the top: corner 0 runs from -90 to 0, corner 1
            // from 0 to 90, matching the clockwise order of the centres.
            const double a = (-90 + 90 * k + 90.0 * i / steps) * std::numbers::pi / 180;
            v.push_back({{float(corners[k].x + radius * std::cos(a)), float(corners[k].y + radius * std::sin(a))}, c, {0, 0}});
        }
    const int rim = static_cast<int>(v.size()) - 1;
    // Vertex 0 is the centre and the rim has 4 * 9 = 36 points. The remainder closes the fan: i =
    // 36 is joined to point 1.
    for (int i = 1; i <= rim; ++i) idx.insert(idx.end(), {0, i, i % rim + 1});
    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

OverlayView::OverlayView(SDL_Renderer* renderer, std::string regular_ttf, std::string bold_ttf, double scale)
    : r_(renderer), regular_(std::move(regular_ttf)), bold_(std::move(bold_ttf)), scale_(scale) {}

OverlayView::~OverlayView() = default;

// Renders a string once and serves it from the cache afterwards. The returned size is in logical
// pixels, whatever the scale of the texture.
OverlayView::Text OverlayView::text(const std::string& s, int px, bool bold, int wrap, SDL_Color c) {
    // The colour is rendered into the texture, so it belongs to the key: the same title in white
    // and in ink makes two entries.
    const Uint32 rgba = Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
    Key key{s, px, bold, wrap, rgba};
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        // Marks the entry as used by this draw, which keeps it from being trimmed at the end.
        it->second.drawn = draws_;
        return it->second.text;
    }
    Text t;
    // Glyphs are rendered at the target's resolution: 34 logical pixels at scale 1.5 ask for a
    // font of 51. The sizes below are divided by the scale again for the layout.
    TTF_Font* f = (bold ? bold_ : regular_).at(int(std::lround(px * scale_)));
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    const Surface surf(wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), c, Uint32(std::lround(wrap * scale_)))
                                : TTF_RenderUTF8_Blended(f, s.c_str(), c));
    if (surf) {
        // Shared ownership: copies of a Text use one texture, which outlives its cache entry while
        // a copy is still held.
        t.tex.reset(SDL_CreateTextureFromSurface(r_, surf.get()), SDL_DestroyTexture);
        if (t.tex) SDL_SetTextureScaleMode(t.tex.get(), SDL_ScaleModeLinear);
        t.w = surf->w / scale_;
        t.h = surf->h / scale_;
    }
    // A string that could not be rendered is kept too, without a texture; put skips it, and it is
    // not tried again while it stays cached.
    cache_.emplace(std::move(key), Cached{t, draws_});
    return t;
}

// x is the middle of the text and y its top edge: a text 100 wide put at x 256 starts at 206.
void OverlayView::put(const Text& t, const Viewport& vp, double x, double y, double alpha) {
    if (!t.tex) return;
    // Set at every use, because the texture is shared and would otherwise keep the alpha of its
    // last drawing.
    SDL_SetTextureAlphaMod(t.tex.get(), alpha_byte(alpha));
    const SDL_FPoint p = {float(vp.x + (x - t.w / 2) * vp.scale), float(vp.y + y * vp.scale)};
    const SDL_FRect dst{p.x, p.y, float(t.w * vp.scale), float(t.h * vp.scale)};
    SDL_RenderCopyF(r_, t.tex.get(), nullptr, &dst);
}

void OverlayView::draw(const Overlays& o, const Viewport& vp) {
    // Counted before any text is asked for, so that everything this draw uses carries its number.
    ++draws_;
    if (o.showing()) {
        screen(o.screen(), vp);
        o.place_buttons(action_box_, footer_box_);
    }
    if (!o.notice().empty()) notice(o, vp);
    // Trimmed between draws, never during one, and never of what this draw used: a card
    // with more texts than the limit is not made again at every frame.
    if (cache_.size() > kCacheLimit) std::erase_if(cache_, [this](const auto& entry) { return entry.second.drawn != draws_; });
}

namespace {
// The game's own colours: the ink of every outline, the cream of its signs, their gold rim.
constexpr SDL_Color kInk{58, 33, 64, 255};
constexpr SDL_Color kCream{255, 250, 240, 255};
constexpr SDL_Color kRimGold{255, 208, 74, 255};
constexpr SDL_Color kRimOrange{240, 138, 26, 255};
constexpr SDL_Color kRibbon{255, 79, 122, 255};
constexpr SDL_Color kGreen{79, 207, 58, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
} // namespace

// Makes an outline from eight copies of the ink text, 45 degrees apart on a circle of radius w,
// with the fill on top. Both texts must be the same string at the same size, or the outline won't
// line up.
void OverlayView::put_outlined(const Text& fill, const Text& ink, const Viewport& vp, double x, double y, double w) {
    for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4;
        put(ink, vp, x + w * std::cos(a), y + w * std::sin(a));
    }
    put(fill, vp, x, y);
}

// Works in two passes: texts are made and measured to find the sign's height, then the parts are
// painted from the top down with a running y. A part whose height changes must change in both
// passes, or the buttons drift from the sign's lower edge.
void OverlayView::screen(const Overlays::Screen& s, const Viewport& vp) {
    auto rect = [&](double x, double y, double w, double h) {
        return SDL_FRect{float(vp.x + x * vp.scale), float(vp.y + y * vp.scale), float(w * vp.scale), float(h * vp.scale)};
    };
    auto rounded = [&](double x, double y, double w, double h, double r, SDL_Color c) {
        fill_rounded(r_, rect(x, y, w, h), float(r * vp.scale), c);
    };
    // The game dimmed behind a sign.
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    // Alpha 170 of 255 covers two thirds, leaving a third of the game's brightness.
    SDL_SetRenderDrawColor(r_, 40, 20, 50, 170);
    const SDL_FRect all = rect(0, 0, 512, 910);
    SDL_RenderFillRectF(r_, &all);

    const double card_w = 440, x0 = (512 - card_w) / 2, pad = 26, inner = card_w - 2 * pad;
    const SDL_Color faint{150, 120, 150, 255};
    const Text title = text(s.title, 34, true, 0, kWhite);
    const Text title_ink = text(s.title, 34, true, 0, kInk);
    std::vector<Text> lines;
    for (const std::string& l : s.lines) lines.push_back(text(l, 22, true, int(inner), kInk));
    const std::optional<Text> note = s.note.empty() ? std::nullopt : std::optional(text(s.note, 17, false, int(inner), faint));
    const Text footer = text(s.footer, 20, true, 0, kWhite);
    const Text footer_ink = text(s.footer, 20, true, 0, kInk);
    const int per_row = 10;
    const double cell = 36, spacing = 4.5, row_h = 38;
    // Rounded up, so that a part-filled row counts: 25 cells give 34 / 10 = 3 rows.
    const int grid_rows = (static_cast<int>(s.grid.size()) + per_row - 1) / per_row;
    double h = 40 + title.h / 2;
    for (const Text& l : lines) h += l.h + 6;
    const double field_h = 46;
    if (s.entry) h += field_h + 12;
    if (grid_rows > 0) h += grid_rows * (cell + spacing) + 12;
    if (!s.table.empty()) h += static_cast<double>(s.table.size()) * row_h + 12;
    if (note) h += note->h + 10;
    // The fixed parts add up to 106, while the painting below uses 26 + 18 + 16 = 60 of them; the
    // green and pink faces therefore end 46 above the sign's lower edge.
    h += 24 + footer.h + 16 + pad;
    // Centred, but never higher than 60, which leaves room for the ribbon's upper half; a sign
    // taller than 790 grows downwards only.
    const double y0 = std::max(60.0, (910 - h) / 2);

    // The sign: a soft shadow, the ink outline, an orange and a gold rim, the cream face.
    // The shadow shows only below the outline's lower corners, which cover the rest of it:
    // it is blended there alone (SDL's software renderer blends each of its triangles
    // through a surface the size of the triangle's box, a good part of the sign each).
    SDL_Rect clip{};
    // The clip in force is remembered, since the shadow needs one of its own; it is put back right
    // after.
    SDL_RenderGetClipRect(r_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(r_);
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(r_, &out_w, &out_h);
    // The outline ends at y0 + h + 9 and its corners curve over the last 34; one more unit allows
    // for rounding.
    const int shadow_top = int(std::floor(vp.y + (y0 + h + 9 - 34) * vp.scale)) - 1;
    SDL_Rect below{0, shadow_top, out_w, out_h - shadow_top};
    if (clipped) SDL_IntersectRect(&clip, &below, &below);
    SDL_RenderSetClipRect(r_, &below);
    rounded(x0 - 6, y0 + 2, card_w + 12, h + 12, 32, SDL_Color{0, 0, 0, 60});
    SDL_RenderSetClipRect(r_, clipped ? &clip : nullptr);
    // Painted from the largest to the smallest. Each layer is 3 smaller on every side and its
    // radius 3 less, so the rims keep an even width round the corners.
    rounded(x0 - 9, y0 - 9, card_w + 18, h + 18, 34, kInk);
    rounded(x0 - 6, y0 - 6, card_w + 12, h + 12, 31, kRimOrange);
    rounded(x0 - 3, y0 - 3, card_w + 6, h + 6, 28, kRimGold);
    rounded(x0, y0, card_w, h, 25, kCream);
    // The title on a ribbon across the sign's top edge.
    const double rib_w = std::max(220.0, title.w + 70), rib_h = title.h + 16, rib_y = y0 - rib_h / 2;
    rounded(256 - rib_w / 2 - 3, rib_y - 3, rib_w + 6, rib_h + 6, rib_h / 2 + 3, kInk);
    rounded(256 - rib_w / 2, rib_y, rib_w, rib_h, rib_h / 2, kRibbon);
    rounded(256 - rib_w / 2 + 14, rib_y + 5, rib_w - 28, rib_h * 0.28, rib_h * 0.14, SDL_Color{255, 255, 255, 70});
    put_outlined(title, title_ink, vp, 256, rib_y + 8, 2.4);

    // Starts 18 below the ribbon, whose lower half reaches rib_h / 2 into the sign.
    double y = y0 + rib_h / 2 + 18;
    for (const Text& l : lines) {
        put(l, vp, 256, y);
        y += l.h + 6;
    }
    if (s.entry) {
        // The text field: white in an ink frame, the caret after the text.
        rounded(x0 + pad - 3, y + 3, inner + 6, field_h, 14, kInk);
        rounded(x0 + pad, y + 6, inner, field_h - 6, 11, kWhite);
        // An empty entry is measured as a space, so that the caret still gets a line height to
        // stand in.
        const Text typed = text(s.text.empty() ? " " : s.text, 24, true, 0, kInk);
        const double ty = y + 3 + (field_h - typed.h) / 2;
        put(typed, vp, 256 - 2, ty);
        // The text is centred on 254, so the caret moves by half of what is typed: 100 wide puts
        // it at 254 + 50 + 2 = 306.
        rounded(256 - 2 + typed.w / 2 + 2, ty + typed.h * 0.18, 3, typed.h * 0.64, 1.5, kRibbon); // the caret
        y += field_h + 12;
    }
    if (grid_rows > 0) {
        y += 6;
        // The last cell has no gap after it: 10 * 40.5 - 4.5 = 400.5 wide, so the grid starts at
        // 55.75.
        const double gx = 256 - (per_row * (cell + spacing) - spacing) / 2;
        for (std::size_t i = 0; i < s.grid.size(); ++i) {
            // Cells fill row by row: index 23 is column 3 of row 2, both counted from 0.
            const double cx = gx + double(i % per_row) * (cell + spacing), cy = y + double(i / per_row) * (cell + spacing);
            const bool lit = s.grid[i];
            rounded(cx, cy + 2, cell, cell, cell / 2, SDL_Color{0, 0, 0, 45});
            rounded(cx, cy, cell, cell, cell / 2, kInk);
            rounded(cx + 2, cy + 2, cell - 4, cell - 4, cell / 2 - 2, lit ? kRimGold : SDL_Color{222, 222, 232, 255});
            if (lit) rounded(cx + 8, cy + 5, cell - 16, 6, 3, SDL_Color{255, 255, 255, 110});
            const Text n = text(std::to_string(i + 1), 15, true, 0, lit ? kInk : faint);
            put(n, vp, cx + cell / 2, cy + (cell - n.h) / 2);
        }
        y += grid_rows * (cell + spacing) + 6;
    }
    if (!s.table.empty()) {
        y += 6;
        for (std::size_t i = 0; i < s.table.size(); ++i) {
            const auto& row = s.table[i];
            const double ry = y + static_cast<double>(i) * row_h;
            // The latest row's colour wins over the striping; other odd rows keep the sign's
            // cream.
            if (row.latest) rounded(x0 + pad - 6, ry, inner + 12, row_h - 4, 14, SDL_Color{255, 226, 122, 255});
            else if (i % 2 == 0) rounded(x0 + pad - 6, ry, inner + 12, row_h - 4, 14, SDL_Color{255, 236, 200, 255});
            const double disc = row_h - 10;
            rounded(x0 + pad, ry + 3, disc, disc, disc / 2, kInk);
            // Gold goes by position in the table, not by the text of the rank.
            rounded(x0 + pad + 2, ry + 5, disc - 4, disc - 4, disc / 2 - 2, i == 0 ? kRimGold : kRibbon);
            const Text rank = text(row.rank, 16, true, 0, i == 0 ? kInk : kWhite);
            put(rank, vp, x0 + pad + disc / 2, ry + 3 + (disc - rank.h) / 2);
            const Text value = text(row.value, 22, true, 0, kInk);
            // put centres, so half the width is taken off to line the values up on their right
            // edge, 8 inside the column.
            put(value, vp, x0 + pad + inner - value.w / 2 - 8, ry + (row_h - 4 - value.h) / 2);
            if (row.latest) {
                const Text mark = text("latest", 15, true, 0, kRimOrange);
                put(mark, vp, x0 + pad + disc + 16 + mark.w / 2, ry + (row_h - 4 - mark.h) / 2);
            }
        }
        y += static_cast<double>(s.table.size()) * row_h + 6;
    }
    if (note) {
        put(*note, vp, 256, y + 4);
        y += note->h + 10;
    }
    // The close button: a green pill, as the game's own buttons are; a second button, pink
    // as the ribbon, beside it.
    const double pill_w = footer.w + 48, pill_h = footer.h + 16, py = y + 18;
    const auto pill = [&](double cx, double w, SDL_Color face, const Text& fill, const Text& ink) {
        rounded(cx - w / 2 - 3, py - 3, w + 6, pill_h + 6, pill_h / 2 + 3, kInk);
        rounded(cx - w / 2, py, w, pill_h, pill_h / 2, face);
        rounded(cx - w / 2 + 12, py + 4, w - 24, pill_h * 0.3, pill_h * 0.15, SDL_Color{255, 255, 255, 80});
        put_outlined(fill, ink, vp, cx, py + 8, 2);
        // Left, top, right and bottom, not a width and height; the ink rim of 3 counts as part of
        // the button.
        return Overlays::Box{cx - w / 2 - 3, py - 3, cx + w / 2 + 3, py + pill_h + 3};
    };
    double footer_x = 256;
    // Emptied first, so that a sign without an action doesn't keep the button box of an earlier
    // one.
    action_box_ = {};
    if (!s.action.empty()) {
        const Text act = text(s.action, 20, true, 0, kWhite), act_ink = text(s.action, 20, true, 0, kInk);
        const double act_w = act.w + 48, gap = 18;
        // The pair is centred as one: widths 100 and 150 with the gap make 268, so left is 122 and
        // the footer's middle 122 + 100 + 18 + 75 = 315.
        const double left = 256 - (act_w + gap + pill_w) / 2;
        action_box_ = pill(left + act_w / 2, act_w, kRibbon, act, act_ink);
        footer_x = left + act_w + gap + pill_w / 2;
    }
    footer_box_ = pill(footer_x, pill_w, kGreen, footer, footer_ink);
}

void OverlayView::notice(const Overlays& o, const Viewport& vp) {
    const double a = o.notice_alpha();
    // Just under the maps' banner, above their first row of level buttons: a notice lasts about
    // three seconds and must never hide a button, least of all the one it announces.
    constexpr double kTop = 134;
    // Rendered opaque and faded by put, so that one cached texture serves the whole fade.
    const Text t = text(o.notice(), 16, false, 420, SDL_Color{255, 255, 255, 255});
    const double w = t.w + 28, h = t.h + 12, x = 256 - w / 2, y = kTop;
    const auto box = [&](double bx, double by, double bw, double bh, double r, SDL_Color c) {
        fill_rounded(
            r_, SDL_FRect{float(vp.x + bx * vp.scale), float(vp.y + by * vp.scale), float(bw * vp.scale), float(bh * vp.scale)},
            float(r * vp.scale), c);
    };
    // Both layers are scaled by the same fade as the text, so the notice appears and goes as one
    // piece.
    box(x - 3, y - 3, w + 6, h + 6, 19, SDL_Color{255, 208, 74, alpha_byte(0.95 * a)});
    box(x, y, w, h, 16, SDL_Color{58, 33, 64, alpha_byte(0.92 * a)});
    put(t, vp, 256, y + 6, a);
}

} // namespace kv::sdl
