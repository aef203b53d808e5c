#include "platform/sdl/canvas.h"

#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace kv::sdl {

Canvas::Canvas(SDL_Renderer* renderer, const ImageBank& bank, const std::string& images_dir, double scale, const Typefaces& faces,
               Keep keep)
    : r_(renderer), textures_(renderer, bank, images_dir, scale, faces, keep), painter_(renderer, textures_, bank),
      pixels_(textures_, bank), faces_(faces) {
    textures_.make_fonts(); // the glyph sheets at start, not at a frame
}

void Canvas::clear(Runtime& rt, const Viewport& vp, const SDL_Rect& screen, const SDL_Rect* area, SDL_Surface* into) {
    // An opaque backdrop that covers the screen hides whatever is under it: no fill.
    const Draw& d = rt.draw();
    if (!backdrop_covers(d, vp)) {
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

void Canvas::find_outlines_ahead(const Draw& d) {
    auto same = [](const OutlineAhead& a, const OutlineAhead& b) {
        return a.font == b.font && a.rim == b.rim && a.width == b.width;
    };
    for (const OutlineAhead& o : d.outlines_ahead()) {
        auto in = [&](const std::vector<OutlineAhead>& list) {
            return std::any_of(list.begin(), list.end(), [&](const OutlineAhead& m) { return same(m, o); });
        };
        if (!in(outlines_made_) && !in(outlines_pending_)) outlines_pending_.push_back(o);
    }
    // A font's id stands for its image only until fonts are made again.
    if (d.outlines_ahead().empty()) outlines_made_.clear();
}

bool Canvas::make_outlines(Uint64 until) {
    while (!outlines_pending_.empty()) {
        const OutlineAhead& o = outlines_pending_.front();
        const FontInfo* f = scene_font(o.font);
        if (f && !textures_.make_outlined_within(f->image, o.rim, o.width, o.fills, until)) return false;
        outlines_made_.push_back(o);
        outlines_pending_.erase(outlines_pending_.begin());
        if (SDL_GetPerformanceCounter() >= until) return outlines_pending_.empty();
    }
    return true;
}

void Canvas::make_images(Runtime& rt) {
    const Draw& d = rt.draw();
    fonts_ = &d;
    find_outlines_ahead(d);
    // Made 2 ms a frame once the scene has run a second (its first second has its own art to
    // take in), so that no frame waits for all of them; in slices, with the art instead.
    if (d.scene != scene_) frames_in_scene_ = 0;
    ++frames_in_scene_;
    if (art_budget_ms_ <= 0 && frames_in_scene_ > 60 && !outlines_pending_.empty()) make_outlines(after_ms(2));
    if (textures_.collect()) {
        damage_.forget(); // art made in the background, drawn from now on
        textures_.make_in_background(ahead_, true);
    }
    if (d.scene == scene_) {
        if (art_budget_ms_ > 0 && pending_.empty() && textures_.make_asked_within(after_ms(art_budget_ms_))) damage_.forget();
        // What the scene draws beyond what its first frame asked for, for its next visit.
        if (!background_) return;
        std::vector<int>& seen = learned_[rt.scene()];
        for (const DrawCmd& c : d.commands())
            if (c.type == DrawCmd::Type::image && c.image >= 0 && std::size_t(c.image) < wanted_now_.size() &&
                !wanted_now_[std::size_t(c.image)])
                wanted_now_[std::size_t(c.image)] = true, seen.push_back(c.image);
        return;
    }
    const bool first = scene_ == ~std::uint64_t{0};
    scene_ = d.scene;
    ahead_ = d.art_ahead();
    wanted_.clear();
    for (const DrawCmd& c : d.commands()) {
        if (c.type == DrawCmd::Type::image) wanted_.push_back(c.image);
        else if (c.type == DrawCmd::Type::text)
            if (const FontInfo* f = d.font_info(c.font)) wanted_.push_back(f->image);
    }
    if (art_budget_ms_ > 0) {
        // In slices (a browser's one thread): what the scene draws and is made already stays,
        // the rest goes; what is missing is made from this turn on.
        std::vector<int> made;
        pending_.clear();
        for (int id : wanted_) (textures_.find(id) ? made : pending_).push_back(id);
        textures_.make(made, true);
        make_more_art();
    } else if (background_ && !first) {
        // Besides what the first frame draws: the images of the scene's entities, shown or
        // not yet, and what the scene drew at an earlier visit.
        rt.each_entity([&](const Entity& e) {
            if (e.image >= 0) wanted_.push_back(e.image);
        });
        const std::vector<int>& seen = learned_[rt.scene()];
        wanted_.insert(wanted_.end(), seen.begin(), seen.end());
        wanted_now_.assign(std::size_t(rt.images().size()), false);
        for (const int id : wanted_)
            if (id >= 0 && std::size_t(id) < wanted_now_.size()) wanted_now_[std::size_t(id)] = true;
        textures_.make_in_background(wanted_);
    } else {
        textures_.make(wanted_, true);
        if (background_) textures_.make_in_background(ahead_, true);
    }
}

void Canvas::make_more_art() {
    // Some of the next image at least, then more while the budget lasts; an image too large
    // for one turn (a backdrop) goes on at the next.
    const Uint64 until = after_ms(art_budget_ms_);
    while (!pending_.empty() && textures_.make_within(pending_.front(), until)) {
        pending_.erase(pending_.begin());
        if (SDL_GetPerformanceCounter() >= until) return;
    }
    if (pending_.empty()) make_outlines(until);
}

void Canvas::draw_overlays(const Overlays* overlays, const Viewport& vp) {
    if (overlays && (overlays->showing() || !overlays->notice().empty())) {
        if (!overlay_view_) overlay_view_ = std::make_unique<OverlayView>(r_, faces_.regular, faces_.bold, scale());
        overlay_view_->draw(*overlays, vp);
    }
}

void Canvas::frame(Runtime& rt, const Viewport& vp, const Overlays* overlays, SDL_Surface* into) {
    make_images(rt);
    const Draw& d = rt.draw();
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
        pixels_.draw(into, d.commands(), d, d.camera_x, d.camera_y, vp, {screen}, backdrop_covers(d, vp));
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
    mix(s.action);
    mix(s.entry ? s.text + "|" : ""); // a text field as it is typed
    mix(o.notice());                  // (not its opacity: the notice's layer is faded as it is laid)
    out.push_back(static_cast<double>(s.kind));
    out.push_back(static_cast<double>(h >> 32));
    out.push_back(static_cast<double>(h & 0xFFFFFFFFu));
}

} // namespace

bool Canvas::make_layer(Layer& l, const Overlays& overlays, const Viewport& vp, const SDL_Surface* into,
                        const std::vector<double>& look) {
    if (l.surface && l.surface->w == into->w && l.surface->h == into->h && look == l.look) return true;
    if (!l.surface || l.surface->w != into->w || l.surface->h != into->h) {
        l.view.reset(); // before the renderer its texts were made with
        l.renderer.reset();
        l.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, into->w, into->h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (l.surface) l.renderer.reset(SDL_CreateSoftwareRenderer(l.surface.get()));
        if (!l.renderer) return l.surface.reset(), false;
        l.view = std::make_unique<OverlayView>(l.renderer.get(), faces_.regular, faces_.bold, scale());
    }
    l.look = look;
    // Blended onto clear pixels, SDL's blending leaves them premultiplied: what the layer
    // then adds over a frame is what the overlays drawn on it would.
    SDL_FillRect(l.surface.get(), nullptr, 0);
    l.view->draw(overlays, vp);
    SDL_RenderFlush(l.renderer.get());
    return true;
}

bool Canvas::make_layers(const Overlays& overlays, const Viewport& vp, const SDL_Surface* into, const std::vector<double>& look) {
    if (overlays.showing()) {
        Overlays screen = overlays;
        screen.notify("", 0); // the screen alone
        if (!make_layer(layer_, screen, vp, into, look)) return false;
    }
    if (!overlays.notice().empty()) {
        Overlays notice; // the notice alone, at full opacity
        notice.notify(overlays.notice(), Overlays::kNoticeFrames);
        if (!make_layer(notice_layer_, notice, vp, into, look)) return false;
    }
    return true;
}

Damage::Change Canvas::frame_changes(Runtime& rt, const Viewport& vp, const Overlays* overlays, bool partial, SDL_Surface* into) {
    make_images(rt);
    const Draw& d = rt.draw();
    if (making_art()) return Damage::Change{true, false, {}}; // the last frame stays until the art is made
    const SDL_Rect screen{int(vp.x), int(vp.y), int(std::ceil(vp.w)), int(std::ceil(vp.h))};
    const Colour bg = rt.background();
    std::vector<double> context{vp.x,       vp.y,       vp.w,         vp.h,         vp.scale,
                                d.camera_x, d.camera_y, double(bg.r), double(bg.g), double(bg.b)};
    const bool overlaid = overlays && (overlays->showing() || !overlays->notice().empty());
    const bool pixels = by_pixels() && into && partial;
    // Through SDL, the overlays are drawn on the frame: while they show, every frame is drawn
    // whole. Into pixels they are drawn once, on a layer laid over every frame, drawn anew
    // (and the frame with them) when they change.
    if (overlaid && !pixels) damage_.forget();
    if (overlaid && pixels) overlay_look(*overlays, context);
    // The notice's layer is made at the first frame, with the typeface it writes in, so that
    // the first notice of a run does not hold its frame up making them.
    if (pixels && !notice_layer_.surface) {
        Overlays warm;
        warm.notify("Kivaro", Overlays::kNoticeFrames);
        make_layer(notice_layer_, warm, vp, into, {});
    }
    // A notice fading: the frame under it drawn again, the layers laid over it as they are.
    const double alpha = overlaid ? overlays->notice_alpha() : 0;
    if (pixels && alpha != notice_alpha_) damage_.forget();
    notice_alpha_ = alpha;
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
            layered = overlaid && make_layers(*overlays, vp, into, context);
            frame(rt, vp, layered ? nullptr : overlays, into); // without a layer, on the frame
        } else {
            for (const SDL_Rect& area : change.rects) clear(rt, vp, screen, &area, into);
            pixels_.draw(into, d.commands(), d, d.camera_x, d.camera_y, vp, change.rects, backdrop_covers(d, vp));
        }
        if (layered) {
            const std::vector<SDL_Rect> where = change.full ? std::vector<SDL_Rect>{screen} : change.rects;
            if (overlays->showing()) PixelPainter::lay_over(into, layer_.surface.get(), where);
            if (!overlays->notice().empty()) PixelPainter::lay_over(into, notice_layer_.surface.get(), where, alpha_byte(alpha));
        }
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
    const Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return std::string("cannot make the screenshot: ") + SDL_GetError();
    const Surface part(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_Rect from = area;
    if (!part || SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE) != 0 ||
        SDL_BlitSurface(surface, &from, part.get(), nullptr) != 0 ||
        (area.w == w && area.h == h ? SDL_BlitSurface(part.get(), nullptr, s.get(), nullptr)
                                    : SDL_SoftStretchLinear(part.get(), nullptr, s.get(), nullptr)) != 0)
        return std::string("cannot read the frame: ") + SDL_GetError();
    return save_opaque(s.get(), path);
}

std::string save_png(SDL_Renderer* renderer, const SDL_Rect& area, const std::string& path) {
    const Surface s(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) return std::string("cannot make the screenshot: ") + SDL_GetError();
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0)
        return std::string("cannot read the frame: ") + SDL_GetError();
    return save_opaque(s.get(), path);
}

} // namespace kv::sdl
