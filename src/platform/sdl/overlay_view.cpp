#include "platform/sdl/overlay_view.h"

#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kv::sdl {

void fill_rounded(SDL_Renderer* r, SDL_FRect rect, float radius, SDL_Color c) {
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
            const double a = (-90 + 90 * k + 90.0 * i / steps) * std::numbers::pi / 180;
            v.push_back({{float(corners[k].x + radius * std::cos(a)), float(corners[k].y + radius * std::sin(a))}, c, {0, 0}});
        }
    const int rim = static_cast<int>(v.size()) - 1;
    for (int i = 1; i <= rim; ++i) idx.insert(idx.end(), {0, i, i % rim + 1});
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

OverlayView::OverlayView(SDL_Renderer* renderer, std::string regular_ttf, std::string bold_ttf, double scale)
    : r_(renderer), regular_(std::move(regular_ttf)), bold_(std::move(bold_ttf)), scale_(scale) {}

OverlayView::~OverlayView() {
    for (auto& [k, t] : cache_)
        if (t.tex) SDL_DestroyTexture(t.tex);
}

const OverlayView::Text& OverlayView::text(const std::string& s, int px, bool bold, int wrap, SDL_Color c) {
    const Uint32 rgba = Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
    Key key{s, px, bold, wrap, rgba};
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    if (cache_.size() > 128) {
        for (auto& [k, t] : cache_)
            if (t.tex) SDL_DestroyTexture(t.tex);
        cache_.clear();
    }
    Text t;
    TTF_Font* f = (bold ? bold_ : regular_).at(int(std::lround(px * scale_)));
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surf = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), c, Uint32(std::lround(wrap * scale_)))
                                 : TTF_RenderUTF8_Blended(f, s.c_str(), c);
    if (surf) {
        t.tex = SDL_CreateTextureFromSurface(r_, surf);
        if (t.tex) SDL_SetTextureScaleMode(t.tex, SDL_ScaleModeLinear);
        t.w = surf->w / scale_;
        t.h = surf->h / scale_;
        SDL_FreeSurface(surf);
    }
    return cache_.emplace(key, t).first->second;
}

void OverlayView::put(const Text& t, const Viewport& vp, double x, double y, double alpha) {
    if (!t.tex) return;
    SDL_SetTextureAlphaMod(t.tex, alpha_byte(alpha));
    const SDL_FPoint p = {float(vp.x + (x - t.w / 2) * vp.scale), float(vp.y + y * vp.scale)};
    const SDL_FRect dst{p.x, p.y, float(t.w * vp.scale), float(t.h * vp.scale)};
    SDL_RenderCopyF(r_, t.tex, nullptr, &dst);
}

void OverlayView::draw(const Overlays& o, const Viewport& vp) {
    if (o.showing()) screen(o.screen(), vp);
    if (!o.notice().empty()) notice(o, vp);
}

void OverlayView::screen(const Overlays::Screen& s, const Viewport& vp) {
    auto rect = [&](double x, double y, double w, double h) {
        return SDL_FRect{float(vp.x + x * vp.scale), float(vp.y + y * vp.scale), float(w * vp.scale), float(h * vp.scale)};
    };
    // The game dimmed behind a card.
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, 10, 12, 30, 180);
    const SDL_FRect all = rect(0, 0, 512, 910);
    SDL_RenderFillRectF(r_, &all);

    const double card_w = 440, x0 = (512 - card_w) / 2, pad = 28, inner = card_w - 2 * pad;
    const SDL_Color ink{60, 50, 70, 255}, title_ink{226, 87, 76, 255}, faint{140, 130, 140, 255};
    const Text& title = text(s.title, 34, true, 0, title_ink);
    std::vector<const Text*> lines;
    for (const std::string& l : s.lines) lines.push_back(&text(l, 22, false, int(inner), ink));
    const Text& footer = text(s.footer, 18, false, 0, faint);
    const int per_row = 10;
    const double cell = 36, spacing = 4.5;
    const int grid_rows = (static_cast<int>(s.grid.size()) + per_row - 1) / per_row;
    double h = pad + title.h + 16;
    for (const Text* l : lines) h += l->h + 8;
    if (grid_rows > 0) h += grid_rows * (cell + spacing) + 12;
    h += 10 + footer.h + pad;
    const double y0 = std::max(20.0, (910 - h) / 2);

    fill_rounded(r_, rect(x0 - 4, y0 - 4, card_w + 8, h + 8), float(26 * vp.scale), SDL_Color{242, 163, 58, 255});
    fill_rounded(r_, rect(x0, y0, card_w, h), float(22 * vp.scale), SDL_Color{255, 248, 236, 255});
    double y = y0 + pad;
    put(title, vp, 256, y);
    y += title.h + 16;
    for (const Text* l : lines) {
        put(*l, vp, 256, y);
        y += l->h + 8;
    }
    if (grid_rows > 0) {
        const double gx = 256 - (per_row * (cell + spacing) - spacing) / 2;
        for (std::size_t i = 0; i < s.grid.size(); ++i) {
            const double cx = gx + double(i % per_row) * (cell + spacing), cy = y + double(i / per_row) * (cell + spacing);
            const bool lit = s.grid[i];
            fill_rounded(r_, rect(cx, cy, cell, cell), float(8 * vp.scale),
                         lit ? SDL_Color{245, 197, 66, 255} : SDL_Color{226, 222, 228, 255});
            const Text& n = text(std::to_string(i + 1), 15, lit, 0, lit ? SDL_Color{90, 60, 10, 255} : faint);
            put(n, vp, cx + cell / 2, cy + (cell - n.h) / 2);
        }
        y += grid_rows * (cell + spacing) + 12;
    }
    put(footer, vp, 256, y + 10);
}

void OverlayView::notice(const Overlays& o, const Viewport& vp) {
    const double a = o.notice_alpha();
    const Text& t = text(o.notice(), 19, false, 420, SDL_Color{255, 255, 255, 255});
    const double w = t.w + 36, h = t.h + 22, x = 256 - w / 2, y = 820 - h;
    fill_rounded(r_, SDL_FRect{float(vp.x + x * vp.scale), float(vp.y + y * vp.scale), float(w * vp.scale), float(h * vp.scale)},
                 float(16 * vp.scale), SDL_Color{30, 28, 40, alpha_byte(0.88 * a)});
    put(t, vp, 256, y + 11, a);
}

} // namespace kv::sdl
