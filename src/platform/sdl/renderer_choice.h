#pragma once
#include <SDL.h>

#include <string>
#include <string_view>

namespace kv::sdl {

// Whether a GL renderer string names a rasteriser that runs on the CPU (Mesa's llvmpipe or
// softpipe, and their kin): "accelerated" drawing through it costs more than SDL's own
// software renderer drawing straight into the window.
bool is_software_rasteriser(std::string_view gl_renderer);

struct WindowRenderer {
    SDL_Renderer* renderer = nullptr;
    bool software = false; // SDL's software renderer, drawing into the window's own pixels
    bool vsync = false;
    std::string name; // SDL's name of the renderer, and the GL renderer's when there is one
};

// Makes the renderer of a window. `asked`: "software", "accelerated", or empty for the
// accelerated renderer unless it is a software rasteriser. Throws std::runtime_error.
WindowRenderer make_window_renderer(SDL_Window* window, const std::string& asked);

} // namespace kv::sdl
