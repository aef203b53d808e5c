/*
 * Paints the runtime's frames into a surface in memory and saves them as PNG files. The surface,
 * renderer and canvas are built in that order, each drawing into the one before, and save follows
 * a render.
 */
#include "platform/sdl/offscreen.h"

#include "platform/sdl/fonts.h"

#include <stdexcept>

namespace kv::sdl {

Offscreen::Offscreen(const ImageBank& bank, const std::string& images_dir) {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, Runtime::kViewWidth, Runtime::kViewHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    // Without a surface the renderer stays null, so the one check below catches both failures.
    if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
#if KIVARO_PIXELS
    canvas_ = std::make_unique<Canvas>(renderer_.get(), bank, images_dir, 1.0, Typefaces::find(), Keep::pixels);
#else
    canvas_ = std::make_unique<Canvas>(renderer_.get(), bank, images_dir, 1.0, Typefaces::find());
#endif
}

void Offscreen::render(Runtime& rt, const Overlays* overlays) {
    // Target and logical size are equal, so the scale is 1 and no bars appear.
    canvas_->frame(rt, fit_viewport(Runtime::kViewWidth, Runtime::kViewHeight, Runtime::kViewWidth, Runtime::kViewHeight),
                   overlays, surface_.get());
}

std::string Offscreen::save(const std::string& path) {
    return save_png(renderer_.get(), SDL_Rect{0, 0, Runtime::kViewWidth, Runtime::kViewHeight}, path);
}

} // namespace kv::sdl
