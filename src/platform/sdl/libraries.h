#pragma once
#include <SDL.h>

namespace kv::sdl {

// SDL with SDL_image and SDL_ttf, started for as long as this lives. `subsystems`: the
// SDL_INIT_ flags needed (0 for drawing without a display). Throws std::runtime_error.
class Libraries {
public:
    explicit Libraries(Uint32 subsystems);
    ~Libraries();
    Libraries(const Libraries&) = delete;
    Libraries& operator=(const Libraries&) = delete;

private:
    Uint32 subsystems_;
};

} // namespace kv::sdl
