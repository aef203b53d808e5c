#pragma once
#include "platform/runtime.h"
#include "platform/sdl/canvas.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace kv::sdl {

// Drawing without a display: a surface of exactly the logical screen, 512 x 910, painted
// as a window on SDL's software renderer is, so that no window is ever opened. Throws FontError when there is no
// TrueType font, std::runtime_error when SDL cannot draw.
class Offscreen {
public:
    Offscreen(const ImageBank& bank, const std::string& images_dir);

    void render(Runtime& rt, const Overlays* overlays = nullptr); // the runtime's last frame
    std::string save(const std::string& path);                    // the last render, as a PNG
    Canvas& canvas() { return *canvas_; }

private:
    Surface surface_; // (let go of in the reverse order)
    Renderer renderer_;
    std::unique_ptr<Canvas> canvas_;
};

} // namespace kv::sdl
