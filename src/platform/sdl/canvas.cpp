#include "platform/sdl/canvas.h"

#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace kv::sdl {

Canvas::Canvas(SDL_Renderer* renderer, const ImageBank& bank, const std::string& images_dir, double scale,
               const Typefaces& faces, Keep keep)
    : r_(renderer), textures_(renderer, bank, images_dir, scale, faces, keep), painter_(renderer, textures_, bank),
      pixels_(textures_, bank), faces_(faces) {}

void Canvas::clear(Runtime& rt, const Viewport& vp, const SDL_Rect& screen, const SDL_Rect* area, SDL_Surface* into) {
    // An opaque backdrop that covers the screen hides whatever is under it: no fill.
    const Draw& d = rt.draw();
    if (d.commands().empty() || !painter_.covers(d.commands().front(), d.camera_x, d.camera_y, vp)) {
        const Colour bg = rt.background();
#if KIVARO_PIXELS
        if (into) {
            PixelPainter::fill(into, bg, {area ? *area : screen});
            return;
        }
#endif
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(r_, area ? area : &screen);
    }
}

void Canvas::make_images(const Draw& d) {
    if (d.scene == scene_) return;
    scene_ = d.scene;
    wanted_.clear();
    for (const DrawCmd& c : d.commands()) {
        if (c.type == DrawCmd::Type::image) wanted_.push_back(c.image);
        else if (c.type == DrawCmd::Type::text)
            if (const FontInfo* f = d.font_info(c.font)) wanted_.push_back(f->image);
    }
    if (art_budget_ms_ <= 0) {
        textures_.make(wanted_, true);
        return;
    }
    // In slices: what the scene draws and is made already stays, the rest goes; what is
    // missing is made from this turn on.
    std::vector<int> made;
    pending_.clear();
    for (int id : wanted_) (textures_.find(id) ? made : pending_).push_back(id);
    textures_.make(made, true);
    make_more_art();
}

void Canvas::make_more_art() {
    // At least one image a turn, then more while the budget lasts.
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticks_per_ms = double(SDL_GetPerformanceFrequency()) / 1000.0;
    std::size_t i = 0;
    while (i < pending_.size() && (i == 0 || double(SDL_GetPerformanceCounter() - start) / ticks_per_ms < art_budget_ms_))
        textures_.make({pending_[i++]}, false);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
}

void Canvas::draw_overlays(const Overlays* overlays, const Viewport& vp) {
    if (overlays && (overlays->showing() || !overlays->notice().empty())) {
        if (!overlay_view_) overlay_view_ = std::make_unique<OverlayView>(r_, faces_.regular, faces_.bold, scale());
        overlay_view_->draw(*overlays, vp);
    }
}

void Canvas::frame(Runtime& rt, const Viewport& vp, const Overlays* overlays, SDL_Surface* into) {
    const Draw& d = rt.draw();
    make_images(d);
    SDL_RenderSetClipRect(r_, nullptr);
    const SDL_Rect screen{int(vp.x), int(vp.y), int(std::ceil(vp.w)), int(std::ceil(vp.h))};
    int tw = 0, th = 0;
    SDL_GetRendererOutputSize(r_, &tw, &th);
    const bool bars = screen.x > 0 || screen.y > 0 || screen.w < tw || screen.h < th;
    if (!by_pixels()) into = nullptr;
#if KIVARO_PIXELS
    if (into) {
        if (bars) PixelPainter::fill(into, kBlack, {SDL_Rect{0, 0, into->w, into->h}});
        clear(rt, vp, screen, nullptr, into);
        const bool covers = !d.commands().empty() && painter_.covers(d.commands().front(), d.camera_x, d.camera_y, vp);
        pixels_.draw(into, d.commands(), d, d.camera_x, d.camera_y, vp, {screen}, covers);
        SDL_RenderSetClipRect(r_, &screen);
        draw_overlays(overlays, vp);
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
#endif
    if (bars) {
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
    }
    clear(rt, vp, screen, nullptr, nullptr);
    // Nothing outside the logical screen shows, as on the phone.
    SDL_RenderSetClipRect(r_, &screen);
    painter_.draw(d.commands(), d, d.camera_x, d.camera_y, vp);
    draw_overlays(overlays, vp);
    SDL_RenderSetClipRect(r_, nullptr);
}

namespace {

// What the overlays show, as numbers: equal when they look the same.
void overlay_look(const Overlays& o, std::vector<double>& out) {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](const std::string& s) {
        for (const char ch : s) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
        h = (h ^ 0xFF) * 1099511628211ULL;
    };
    const Overlays::Screen& s = o.screen();
    mix(s.title);
    for (const std::string& l : s.lines) mix(l);
    for (const bool lit : s.grid) mix(lit ? "1" : "0");
    for (const Overlays::Screen::Row& r : s.table) mix(r.rank), mix(r.value), mix(r.latest ? "1" : "0");
    mix(s.note);
    mix(s.footer);
    mix(o.notice());
    out.push_back(static_cast<double>(s.kind));
    out.push_back(static_cast<double>(h >> 32));
    out.push_back(static_cast<double>(h & 0xFFFFFFFFu));
    out.push_back(o.notice().empty() ? 0 : o.notice_alpha());
}

} // namespace

Canvas::~Canvas() {
    layer_view_.reset();
    if (layer_renderer_) SDL_DestroyRenderer(layer_renderer_);
    if (layer_) SDL_FreeSurface(layer_);
}

bool Canvas::make_layer(const Overlays& overlays, const Viewport& vp, const SDL_Surface* into,
                        const std::vector<double>& look) {
    if (layer_ && layer_->w == into->w && layer_->h == into->h && look == layer_look_) return true;
    layer_look_ = look;
    if (!layer_ || layer_->w != into->w || layer_->h != into->h) {
        layer_view_.reset();
        if (layer_renderer_) SDL_DestroyRenderer(layer_renderer_);
        if (layer_) SDL_FreeSurface(layer_);
        layer_renderer_ = nullptr;
        layer_ = SDL_CreateRGBSurfaceWithFormat(0, into->w, into->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (layer_) layer_renderer_ = SDL_CreateSoftwareRenderer(layer_);
        if (!layer_renderer_) {
            layer_look_.clear();
            return false;
        }
        layer_view_ = std::make_unique<OverlayView>(layer_renderer_, faces_.regular, faces_.bold, scale());
    }
    // Blended onto clear pixels, SDL's blending leaves them premultiplied: what the layer
    // then adds over a frame is what the overlays drawn on it would.
    SDL_FillRect(layer_, nullptr, 0);
    layer_view_->draw(overlays, vp);
    SDL_RenderFlush(layer_renderer_);
    return true;
}

Damage::Change Canvas::frame_changes(Runtime& rt, const Viewport& vp, const Overlays* overlays, bool partial,
                                     SDL_Surface* into) {
    const Draw& d = rt.draw();
    make_images(d);
    if (making_art()) return Damage::Change{true, false, {}}; // the last frame stays until the art is made
    const SDL_Rect screen{int(vp.x), int(vp.y), int(std::ceil(vp.w)), int(std::ceil(vp.h))};
    const Colour bg = rt.background();
    std::vector<double> context{vp.x, vp.y, vp.w, vp.h, vp.scale, d.camera_x, d.camera_y,
                                double(bg.r), double(bg.g), double(bg.b)};
    const bool overlaid = overlays && (overlays->showing() || !overlays->notice().empty());
    const bool pixels = by_pixels() && into && partial;
    // Through SDL, the overlays are drawn on the frame: while they show, every frame is drawn
    // whole. Into pixels they are drawn once, on a layer laid over every frame, drawn anew
    // (and the frame with them) when they change.
    if (overlaid && !pixels) damage_.forget();
    if (overlaid && pixels) overlay_look(*overlays, context);
    // Painted into pixels, a call cut by a clip paints what it would uncut: nothing need be
    // drawn whole.
    auto bounds = [&](const DrawCmd& c) {
        Damage::Extent e = painter_.extent(c, d, d.camera_x, d.camera_y, vp);
        if (by_pixels() && into) e.whole = false;
        return e;
    };
    extents_.clear();
    for (const DrawCmd& c : d.commands()) extents_.push_back(bounds(c));
    Damage::Change change = damage_.compare(d.commands(), extents_, screen, context, bounds);
    if (change.none) return change;
#if KIVARO_PIXELS
    if (pixels) {
        bool layered = overlaid;
        if (change.full) {
            change.rects.clear();
            layered = overlaid && make_layer(*overlays, vp, into, context);
            frame(rt, vp, layered ? nullptr : overlays, into); // without a layer, on the frame
        } else {
            for (const SDL_Rect& area : change.rects) clear(rt, vp, screen, &area, into);
            const bool covers = !d.commands().empty() && painter_.covers(d.commands().front(), d.camera_x, d.camera_y, vp);
            pixels_.draw(into, d.commands(), d, d.camera_x, d.camera_y, vp, change.rects, covers);
        }
        if (layered) PixelPainter::lay_over(into, layer_, change.full ? std::vector<SDL_Rect>{screen} : change.rects);
        if (overlaid && !layered) damage_.forget();
        else damage_.remember(d.commands(), context);
        return change;
    }
#endif
    if (change.full || !partial) {
        change.full = true;
        change.rects.clear();
        frame(rt, vp, overlays, into);
    } else {
        bounds_.clear();
        for (const Damage::Extent& e : extents_) bounds_.push_back(e.rect);
        for (const SDL_Rect& area : change.rects) {
            SDL_RenderSetClipRect(r_, &area);
            clear(rt, vp, screen, &area, nullptr);
            painter_.draw(d.commands(), d, d.camera_x, d.camera_y, vp, &bounds_, &area);
        }
        SDL_RenderSetClipRect(r_, nullptr);
    }
    if (overlaid) damage_.forget();
    else damage_.remember(d.commands(), context);
    return change;
}

namespace {

// Writes the RGBA32 `s` as a PNG, opaque: a frame is, whatever the target kept in its alpha.
std::string save_opaque(SDL_Surface* s, const std::string& path) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) row[4 * x + 3] = 255;
    }
    // IMG_SavePNG does not say whether closing its file wrote it (a full disk left an empty
    // PNG and a success): the file is opened and closed here, and both are checked.
    SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
    if (!out) return "cannot write the screenshot '" + path + "' (" + SDL_GetError() + ")";
    std::string why;
    if (IMG_SavePNG_RW(s, out, 0) != 0) why = IMG_GetError();
    errno = 0;
    if (SDL_RWclose(out) != 0 && why.empty()) why = errno != 0 ? std::strerror(errno) : SDL_GetError();
    if (why.empty()) return {};
    // Half a PNG is no picture: a file made here goes (a device such as /dev/full stays).
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    return "cannot write the screenshot '" + path + "' (" + why + ")";
}

} // namespace

std::string save_png(SDL_Surface* surface, const SDL_Rect& area, int w, int h, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return std::string("cannot make the screenshot: ") + SDL_GetError();
    std::string err;
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect from = area;
    if (!part || SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE) != 0 || SDL_BlitSurface(surface, &from, part, nullptr) != 0 ||
        (area.w == w && area.h == h ? SDL_BlitSurface(part, nullptr, s, nullptr) : SDL_SoftStretchLinear(part, nullptr, s, nullptr)) != 0) {
        err = std::string("cannot read the frame: ") + SDL_GetError();
    } else {
        err = save_opaque(s, path);
    }
    if (part) SDL_FreeSurface(part);
    SDL_FreeSurface(s);
    return err;
}

std::string save_png(SDL_Renderer* renderer, const SDL_Rect& area, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return std::string("cannot make the screenshot: ") + SDL_GetError();
    std::string err;
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        err = std::string("cannot read the frame: ") + SDL_GetError();
    } else {
        err = save_opaque(s, path);
    }
    SDL_FreeSurface(s);
    return err;
}

} // namespace kv::sdl
