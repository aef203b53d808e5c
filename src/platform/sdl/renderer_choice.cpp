#include "platform/sdl/renderer_choice.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

namespace kv::sdl {

bool is_software_rasteriser(std::string_view gl_renderer) {
    std::string s(gl_renderer);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader"})
        if (s.find(name) != std::string::npos) return true;
    return false;
}

namespace {

// The GL renderer string of the context the renderer just made current, or "".
std::string gl_renderer_string() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return "";
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* s = get(kGlRenderer);
    return s ? reinterpret_cast<const char*>(s) : "";
}

WindowRenderer software(SDL_Window* window) {
    // The window's pixels in memory, sent to the display as they are: no GL texture between.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    WindowRenderer out;
    out.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!out.renderer) throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
    out.software = true;
    out.name = "software";
    return out;
}

} // namespace

// Whether the machine may have a GPU to draw with. On Linux, without a device under
// /dev/dri (or with Mesa told to draw in software) GL can only be a software rasteriser,
// and finding that out by starting it costs a GL context: tens of megabytes and a good
// part of a second.
bool gpu_possible() {
    if (const char* sw = SDL_getenv("LIBGL_ALWAYS_SOFTWARE"); sw && *sw && std::string(sw) != "0") return false;
#ifdef __linux__
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) && !std::filesystem::is_empty("/dev/dri", ec);
#else
    return true;
#endif
}

WindowRenderer make_window_renderer(SDL_Window* window, const std::string& asked) {
    if (asked == "software" || (asked.empty() && !gpu_possible())) return software(window);
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!r) {
        if (asked == "accelerated") throw std::runtime_error(std::string("no accelerated renderer: ") + SDL_GetError());
        return software(window);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    WindowRenderer out;
    out.renderer = r;
    out.name = info.name ? info.name : "?";
    out.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    out.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const std::string gl = out.name.rfind("opengl", 0) == 0 ? gl_renderer_string() : "";
    if (!gl.empty()) out.name += " (" + gl + ")";
    if (asked.empty() && is_software_rasteriser(gl)) {
        SDL_DestroyRenderer(r);
        return software(window);
    }
    return out;
}

} // namespace kv::sdl
