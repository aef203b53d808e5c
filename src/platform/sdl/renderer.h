#pragma once
#include "platform/draw.h"
#include "platform/images.h"
#include "platform/sdl/damage.h"
#include "platform/sdl/draw_geometry.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/textures.h"

#include <SDL.h>

#include <vector>

namespace kv::sdl {

// Draws a frame's list of drawing commands with an SDL renderer: images (frame, origin,
// scale, angle, tint, opacity, blending), image-font text with its alignment, triangle
// strips with a colour per vertex and discs shaded from centre to rim.
class Painter {
public:
    Painter(SDL_Renderer* renderer, ImageTextures& textures, const ImageBank& bank) : r_(renderer), tex_(textures), bank_(bank) {}

    // Commands are in scene coordinates; (camera_x, camera_y) is the scene point at the
    // logical screen's top-left corner, which `vp` places in the target.
    // With `only`, just the calls whose `bounds` (one for each call) meet that rectangle.
    void draw(const std::vector<DrawCmd>& cmds, const Draw& fonts, double camera_x, double camera_y, const Viewport& vp,
              const std::vector<SDL_Rect>* bounds = nullptr, const SDL_Rect* only = nullptr);
    // The target pixels a call may touch, with a pixel to spare for smoothing; empty when
    // it draws nothing.
    SDL_Rect bounds(const DrawCmd& c, const Draw& fonts, double camera_x, double camera_y, const Viewport& vp);
    // The bounds, and whether the call draws other pixels when it is cut by a clip (what
    // is scaled or turned samples its source from where the cut falls): such a call is
    // redrawn whole or not at all.
    Damage::Extent extent(const DrawCmd& c, const Draw& fonts, double camera_x, double camera_y, const Viewport& vp);
    // Whether a call paints every pixel of `screen` opaquely (a backdrop), so that nothing
    // under it needs drawing.
    bool covers(const DrawCmd& c, double camera_x, double camera_y, const Viewport& vp);

private:
    void image(const DrawCmd& c, const View& v);
    void text(const DrawCmd& c, const Draw& fonts, const View& v);
    void strip(const DrawCmd& c, const View& v);
    void disc(const DrawCmd& c, const View& v);
    bool off_screen(const View& v, SDL_FPoint p, double radius) const;

    SDL_Renderer* r_;
    ImageTextures& tex_;
    const ImageBank& bank_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    bool copy_ = false; // the image at hand covers the screen opaquely: copied, not blended
};

SDL_BlendMode blend_mode(Blend b);
Uint8 alpha_byte(double a);

} // namespace kv::sdl
