#include "platform/sdl/canvas.h"

#include <SDL_image.h>

#include <cmath>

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
    textures_.make(wanted_, true);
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

Damage::Change Canvas::frame_changes(Runtime& rt, const Viewport& vp, const Overlays* overlays, bool partial,
                                     SDL_Surface* into) {
    const Draw& d = rt.draw();
    make_images(d);
    const SDL_Rect screen{int(vp.x), int(vp.y), int(std::ceil(vp.w)), int(std::ceil(vp.h))};
    const Colour bg = rt.background();
    const std::vector<double> context{vp.x, vp.y, vp.w, vp.h, vp.scale, d.camera_x, d.camera_y,
                                      double(bg.r), double(bg.g), double(bg.b)};
    // The overlays are few and seldom shown: while they are, every frame is drawn whole.
    const bool overlaid = overlays && (overlays->showing() || !overlays->notice().empty());
    if (overlaid) damage_.forget();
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
    if (change.full || !partial) {
        change.full = true;
        change.rects.clear();
        frame(rt, vp, overlays, into);
#if KIVARO_PIXELS
    } else if (by_pixels() && into) {
        for (const SDL_Rect& area : change.rects) clear(rt, vp, screen, &area, into);
        const bool covers = !d.commands().empty() && painter_.covers(d.commands().front(), d.camera_x, d.camera_y, vp);
        pixels_.draw(into, d.commands(), d, d.camera_x, d.camera_y, vp, change.rects, covers);
#endif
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
        for (int y = 0; y < s->h; ++y) {
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) row[4 * x + 3] = 255;
        }
        if (IMG_SavePNG(s, path.c_str()) != 0) err = "cannot write '" + path + "': " + IMG_GetError();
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
        // A frame is opaque, whatever the target kept in its alpha.
        for (int y = 0; y < s->h; ++y) {
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) row[4 * x + 3] = 255;
        }
        if (IMG_SavePNG(s, path.c_str()) != 0) err = "cannot write '" + path + "': " + IMG_GetError();
    }
    SDL_FreeSurface(s);
    return err;
}

} // namespace kv::sdl
