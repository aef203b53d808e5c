#include "platform/sdl/offscreen.h"

#include "frame/session.h"
#include "platform/data_error.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/libraries.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace kv::sdl {

Offscreen::Offscreen(const ImageBank& bank, const std::string& images_dir) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, Runtime::kViewWidth, Runtime::kViewHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        if (surface_) SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    }
    canvas_ = std::make_unique<Canvas>(renderer_, bank, images_dir, 1.0, Typefaces::find());
}

Offscreen::~Offscreen() {
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::render(Runtime& rt, const Overlays* overlays) {
    canvas_->frame(rt, fit_viewport(Runtime::kViewWidth, Runtime::kViewHeight, Runtime::kViewWidth, Runtime::kViewHeight),
                   overlays);
}

std::string Offscreen::save(const std::string& path) {
    return save_png(renderer_, SDL_Rect{0, 0, Runtime::kViewWidth, Runtime::kViewHeight}, path);
}

int run_screenshot(const Options& opts) {
    Options o = opts;
    if (o.frames < 0) o.frames = o.at >= 0 ? o.at : 600;
    if (o.at > o.frames)
        throw UsageError("--at " + std::to_string(o.at) + " lies after the last frame (--frames " +
                         std::to_string(o.frames) + ")");
    const HeadlessSaveFolder save(o.save_dir);
    const std::string& save_dir = save.path();

    const std::string data_dir = find_data_dir(o);
    Session session(o, data_dir, save_dir);
    {
        Libraries libs(0);
        Offscreen screen(session.rt.images(), data_dir + "/images");
        auto shoot = [&]() {
            screen.render(session.rt);
            std::string err = screen.save(o.screenshot);
            if (!err.empty()) throw std::runtime_error(err);
        };
        session.start();
        bool shot = false;
        if (o.at == 0) shoot(), shot = true;
        while (!session.finished()) {
            session.step();
            if (!shot && session.rt.frame() == o.at) shoot(), shot = true;
        }
        if (!shot) {
            if (o.at >= 0)
                std::cerr << "kivaro: the game ended at frame " << session.rt.frame() << ", before --at "
                          << o.at << "; the screenshot shows the last frame\n";
            shoot();
        }
    }
    if (!o.dump.empty()) session.write_dump(o.dump);
    return 0;
}

} // namespace kv::sdl
