/*
 * Turns a list of drawing commands into SDL render calls, in list order, so later ones land on
 * top. draw hands each command to the method for its type, while bounds, extent and covers draw
 * nothing and tell which pixels a command would touch, so that a caller can redraw part of a
 * frame. Scene points go through one View made from the viewport and the camera. draw sets copy_
 * before each command it hands on and image reads it; strip and disc refill verts_ and indices_ at
 * each call.
 */
#include "platform/sdl/renderer.h"

#include "platform/sdl/draw_geometry.h"
#include "platform/sdl/text_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv::sdl {

SDL_BlendMode blend_mode(Blend b) { return b == Blend::additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// Rounds to the nearest step, so 0.5 gives 128 and 0.999 already gives 255, which covers takes as
// opaque.
Uint8 alpha_byte(double a) { return static_cast<Uint8>(std::lround(std::clamp(a, 0.0, 1.0) * 255)); }

void Painter::draw(const std::vector<DrawCmd>& cmds, const Draw& fonts, double camera_x, double camera_y, const Viewport& vp,
                   const std::vector<SDL_Rect>* bounds, const SDL_Rect* only) {
    const View v{vp, camera_x, camera_y};
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        const DrawCmd& c = cmds[i];
        // `bounds` runs in step with `cmds` and needs an entry for each. An empty rectangle meets
        // nothing, so commands that draw nothing are passed over here too.
        if (only && bounds && !SDL_HasIntersection(&(*bounds)[i], only)) continue;
        // Only the first command may be copied instead of blended. The flag is worked out again
        // for each command drawn, so that it does not stay set for a later image.
        copy_ = i == 0 && covers(c, camera_x, camera_y, vp);
        switch (c.type) {
        case DrawCmd::Type::image:
            image(c, v);
            break;
        case DrawCmd::Type::text:
            text(c, fonts, v);
            break;
        case DrawCmd::Type::strip:
            strip(c, v);
            break;
        case DrawCmd::Type::disc:
            disc(c, v);
            break;
        }
    }
}

SDL_Rect Painter::bounds(const DrawCmd& c, const Draw& fonts, double camera_x, double camera_y, const Viewport& vp) {
    const View v{vp, camera_x, camera_y};
    const double s = vp.scale;
    switch (c.type) {
    case DrawCmd::Type::image: {
        // The same tests as in image(), so that a command it turns down has empty bounds. They
        // also keep a bad index away from the bank.
        if (c.image < 0 || c.image >= bank_.size() || c.alpha <= 0 || c.xscale == 0 || c.yscale == 0) return {};
        const ImageInfo& info = bank_.get(c.image);
        const double ax = std::fabs(c.xscale), ay = std::fabs(c.yscale);
        // Mirroring moves the origin to the other side: with width 100, origin 30 and xscale -1,
        // ox is 70 and the picture runs from 70 left of the point to 30 right of it.
        const double ox = c.xscale < 0 ? info.width - info.origin_x : info.origin_x;
        const double oy = c.yscale < 0 ? info.height - info.origin_y : info.origin_y;
        const SDL_FPoint p = v.at(c.x, c.y);
        if (c.angle == 0)
            return around(p.x - ox * ax * s, p.y - oy * ay * s, p.x + (info.width - ox) * ax * s,
                          p.y + (info.height - oy) * ay * s);
        // A turned image stays within a circle round its origin that reaches the farthest corner,
        // whatever the angle. For 100 x 60 with the origin in the middle, that is hypot(50, 30),
        // about 58.3.
        const double reach = std::hypot(std::max(ox, info.width - ox) * ax, std::max(oy, info.height - oy) * ay) * s;
        return around(p.x - reach, p.y - reach, p.x + reach, p.y + reach);
    }
    case DrawCmd::Type::text: {
        const FontInfo* fi = fonts.font_info(c.font);
        if (!fi || c.text.empty() || c.alpha <= 0) return {};
        const FontShape& f = tex_.font_shape(*fi);
        double l = 1e18, t = 1e18, r = -1e18, b = -1e18;
        // The same layout call as in text(), so the box follows the glyphs as they are drawn.
        for (const PlacedGlyph& g : placed_text(f, c, v.cx, v.vp)) {
            const SDL_FPoint p = v.at(g.x, g.y);
            // The glyph's whole cell: its rim and shadow reach past the visible part.
            l = std::min(l, double(p.x) - f.cell_width * s);
            r = std::max(r, double(p.x) + (f.cell_width + g.width) * std::fabs(c.xscale) * s);
            t = std::min(t, double(p.y));
            b = std::max(b, double(p.y) + f.height * std::fabs(c.yscale) * s);
        }
        return around(l, t, r, b);
    }
    case DrawCmd::Type::strip: {
        if (c.vertices.size() < 3) return {};
        // The box starts inside out, so the first vertex sets all four sides.
        double l = 1e18, t = 1e18, r = -1e18, b = -1e18;
        for (const Vertex& p : c.vertices) {
            const SDL_FPoint q = v.at(p.x, p.y);
            l = std::min(l, double(q.x)), r = std::max(r, double(q.x));
            t = std::min(t, double(q.y)), b = std::max(b, double(q.y));
        }
        return around(l, t, r, b);
    }
    case DrawCmd::Type::disc: {
        if (c.radius <= 0 || c.alpha <= 0) return {};
        const SDL_FPoint p = v.at(c.x, c.y);
        const double r = c.radius * s;
        return around(p.x - r, p.y - r, p.x + r, p.y + r);
    }
    }
    return {};
}

Damage::Extent Painter::extent(const DrawCmd& c, const Draw& fonts, double camera_x, double camera_y, const Viewport& vp) {
    // Strips and discs keep `whole` false: a clip may cut them.
    Damage::Extent e{bounds(c, fonts, camera_x, camera_y, vp), false};
    if (c.type == DrawCmd::Type::text) {
        e.whole = true;
    } else if (c.type == DrawCmd::Type::image && e.rect.w > 0) {
        // Non-empty bounds mean that the index passed the range test in bounds(), so the lookups
        // here and in the bank get a valid one.
        const ImageTexture* t = tex_.find(c.image); // a call of the last frame may name a freed image
        // Without a texture there is no source size to compare with, so the call counts as one
        // that must not be cut.
        if (c.angle != 0 || c.xscale < 0 || c.yscale < 0 || !t || t->frames.empty()) {
            e.whole = true;
        } else {
            // A plain copy, pixel for pixel, cuts cleanly; anything stretched does not.
            const ImageInfo& info = bank_.get(c.image);
            const SDL_Rect& src = t->frames.front();
            const float w = drawn_size(info.width, c.xscale, vp.scale, src.w);
            const float h = drawn_size(info.height, c.yscale, vp.scale, src.h);
            e.whole = static_cast<int>(w) != src.w || static_cast<int>(h) != src.h;
        }
    }
    return e;
}

bool Painter::covers(const DrawCmd& c, double camera_x, double camera_y, const Viewport& vp) {
    // Anything that would let the pixels below show through rules the call out: blending other
    // than normal, opacity below 255 once rounded, a turn or a mirrored side. The tint does not
    // matter.
    if (c.type != DrawCmd::Type::image || c.blend != Blend::normal || alpha_byte(c.alpha) != 255 || c.angle != 0 ||
        c.xscale <= 0 || c.yscale <= 0 || c.image < 0 || c.image >= bank_.size())
        return false;
    const ImageTexture* t = tex_.find(c.image);
    if (!t || !t->opaque) return false;
    const ImageInfo& info = bank_.get(c.image);
    const View v{vp, camera_x, camera_y};
    const SDL_FPoint p = v.at(c.x, c.y);
    const SDL_Rect& src = t->frames.front();
    const double s = vp.scale, l = p.x - info.origin_x * c.xscale * s, t0 = p.y - info.origin_y * c.yscale * s;
    const double r = l + drawn_size(info.width, c.xscale, s, src.w), b = t0 + drawn_size(info.height, c.yscale, s, src.h);
    // The image must reach whole target pixels, not just the viewport's exact edges: with x = 10.5
    // and w = 100.2 it has to span 10 to 111.
    return l <= std::floor(vp.x) && t0 <= std::floor(vp.y) && r >= std::floor(vp.x) + std::ceil(vp.w) &&
           b >= std::floor(vp.y) + std::ceil(vp.h);
}

// Tests the square of half-width `radius` round the point. One that just touches the viewport's
// edge still counts as on the screen.
bool Painter::off_screen(const View& v, SDL_FPoint p, double radius) const {
    return p.x + radius < v.vp.x || p.x - radius > v.vp.x + v.vp.w || p.y + radius < v.vp.y || p.y - radius > v.vp.y + v.vp.h;
}

void Painter::image(const DrawCmd& c, const View& v) {
    if (c.image < 0 || c.image >= bank_.size() || c.alpha <= 0 || c.xscale == 0 || c.yscale == 0) return;
    const ImageTexture* t = tex_.get(c.image);
    if (!t || t->frames.empty()) return;
    SDL_Texture* tex = t->texture.get();
    const ImagePlace ip = place_image(bank_.get(c.image), *t, c, v);
    const SDL_Rect& src = ip.src;
    const SDL_FPoint p = ip.at;
    const float w = ip.w, h = ip.h;
    const SDL_FRect dst{float(p.x + ip.left), float(p.y + ip.top), w, h};
    // Far off the screen (an entity parked outside the view): nothing to draw.
    if (off_screen(v, p, ip.reach)) return;

    // Blend mode and colour factors stay on the texture between draws, and commands share
    // textures, so they are set anew each time.
    SDL_SetTextureBlendMode(tex, copy_ ? SDL_BLENDMODE_NONE : blend_mode(c.blend));
    // An upright image needs no vertices: the tint and opacity go into the texture's factors and
    // SDL stretches the frame into dst.
    if (c.angle == 0 && c.xscale > 0 && c.yscale > 0) {
        SDL_SetTextureColorMod(tex, c.colour.r, c.colour.g, c.colour.b);
        SDL_SetTextureAlphaMod(tex, alpha_byte(c.alpha));
        SDL_RenderCopyF(r_, tex, &src, &dst);
        return;
    }
    // Turned or mirrored: two textured triangles, which every renderer draws as they are
    // (a turned copy would make a turned image anew at every draw). The game's angles turn
    // counter-clockwise; on the screen, with y down, that is a turn by -angle.
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    // On this path tint and opacity travel in the vertices, so the texture's own factors go back
    // to full.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    // With y down, an angle of 90 gives cs = 0 and sn = -1, so a point 10 to the right of the
    // origin lands 10 above it.
    const double turn = -c.angle * std::numbers::pi / 180, cs = std::cos(turn), sn = std::sin(turn);
    // SDL wants texture coordinates as fractions of the whole texture: a frame at x = 64, 64 wide,
    // in a texture of 256 runs from 0.25 to 0.5.
    float u0 = float(src.x) / float(tw), u1 = float(src.x + src.w) / float(tw);
    float v0 = float(src.y) / float(th), v1 = float(src.y + src.h) / float(th);
    // Mirroring swaps the texture coordinates and leaves the corners where they are.
    if (c.xscale < 0) std::swap(u0, u1);
    if (c.yscale < 0) std::swap(v0, v1);
    const double l = ip.left, tp = ip.top, r = l + w, b = tp + h;
    const SDL_Color col{c.colour.r, c.colour.g, c.colour.b, alpha_byte(c.alpha)};
    auto corner = [&](double dx, double dy, float tu, float tv) {
        return SDL_Vertex{{float(p.x + dx * cs - dy * sn), float(p.y + dx * sn + dy * cs)}, col, {tu, tv}};
    };
    const SDL_Vertex quad[4] = {corner(l, tp, u0, v0), corner(r, tp, u1, v0), corner(r, b, u1, v1), corner(l, b, u0, v1)};
    // Both triangles share the diagonal from corner 0 to corner 2, so together they fill the quad.
    static const int kTriangles[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, tex, quad, 4, kTriangles, 6);
}

void Painter::text(const DrawCmd& c, const Draw& fonts, const View& v) {
    const FontInfo* fi = fonts.font_info(c.font);
    if (!fi || c.text.empty() || c.alpha <= 0) return;
    const ImageTexture* t = tex_.get(fi->image);
    if (!t || t->frames.empty()) return;
    const FontShape& f = tex_.font_shape(*fi);
    const std::vector<PlacedGlyph> glyphs = placed_text(f, c, v.cx, v.vp);
    const Uint8 a = alpha_byte(c.alpha);
    // Draws all the glyphs from one texture. `grow` widens the quads for a texture whose glyphs
    // carry a rim.
    auto pass = [&](SDL_Texture* tex, int grow = 0) {
        SDL_SetTextureAlphaMod(tex, a);
        SDL_SetTextureBlendMode(tex, blend_mode(c.blend));
        for (const GlyphQuad& q : glyph_quads(*t, f, glyphs, c, v, grow)) SDL_RenderCopyF(r_, tex, &q.src, &q.dst);
    };
    if (c.outline > 0) {
        // The glyphs made once with their rim, in this colour: one copy each.
        if (const ImageTexture::Outlined* both = tex_.outlined(fi->image, c.colour, c.rim, c.outline); both && both->texture) {
            // The rim reaches past the glyph's visible part.
            pass(both->texture.get(), static_cast<int>(std::ceil(c.outline * t->pixel_scale)));
            // Done only when the rimmed texture exists; otherwise the text is still drawn below,
            // without the rim asked for.
            return;
        }
    }
    // The outline goes first so that the glyphs lie over it. Only the glyph texture takes the
    // command's colour here.
    if (t->outline) pass(t->outline.get());
    SDL_SetTextureColorMod(t->texture.get(), c.colour.r, c.colour.g, c.colour.b);
    pass(t->texture.get());
}

void Painter::strip(const DrawCmd& c, const View& v) {
    const std::size_t n = c.vertices.size();
    if (n < 3) return;
    // Clearing keeps the memory, so later strips and discs seldom need to allocate.
    verts_.clear();
    indices_.clear();
    for (const Vertex& p : c.vertices)
        verts_.push_back({v.at(p.x, p.y), SDL_Color{p.colour.r, p.colour.g, p.colour.b, alpha_byte(p.alpha)}, {0, 0}});
    // N vertices make N - 2 triangles, each from three neighbours.
    for (int i = 0; i + 2 < static_cast<int>(n); ++i) indices_.insert(indices_.end(), {i, i + 1, i + 2});
    // Geometry without a texture blends by the renderer's draw mode, so that is set here and not
    // on a texture.
    SDL_SetRenderDrawBlendMode(r_, blend_mode(c.blend));
    SDL_RenderGeometry(r_, nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void Painter::disc(const DrawCmd& c, const View& v) {
    if (c.radius <= 0 || c.alpha <= 0) return;
    const double r = c.radius * v.vp.scale;
    const SDL_FPoint centre = v.at(c.x, c.y);
    if (off_screen(v, centre, r)) return;
    // A fan of triangles from the centre, fine enough that the rim looks round.
    const int segments = std::clamp(int(2 * std::numbers::pi * r / 6), 12, 128);
    const Uint8 a = alpha_byte(c.alpha);
    // The opacity is the same at centre and rim; only the colour changes between them, shaded by
    // SDL across each triangle.
    const SDL_Color mid{c.colour.r, c.colour.g, c.colour.b, a}, rim{c.rim.r, c.rim.g, c.rim.b, a};
    verts_.clear();
    indices_.clear();
    verts_.push_back({centre, mid, {0, 0}});
    // Runs one step past the last segment, so the first rim point is there again at the end and
    // closes the fan. A radius of 50 pixels gives 52 segments: the centre, 53 rim points, and a
    // last triangle of 0, 52 and 53.
    for (int i = 0; i <= segments; ++i) {
        const double ang = 2 * std::numbers::pi * i / segments;
        verts_.push_back({{float(centre.x + r * std::cos(ang)), float(centre.y + r * std::sin(ang))}, rim, {0, 0}});
    }
    for (int i = 1; i <= segments; ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    SDL_SetRenderDrawBlendMode(r_, blend_mode(c.blend));
    SDL_RenderGeometry(r_, nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

} // namespace kv::sdl
