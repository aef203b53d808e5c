/*
 * Starts SDL, SDL_image and SDL_ttf in the constructor and stops them in reverse order in the
 * destructor.
 */
#include "platform/sdl/libraries.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

namespace kv::sdl {

Libraries::Libraries(Uint32 subsystems) : subsystems_(subsystems) {
    if (SDL_Init(subsystems) != 0) throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    IMG_Init(IMG_INIT_PNG); // SVG needs no start
    if (TTF_Init() != 0) {
        // The destructor does not run when the constructor throws, so the subsystems are stopped
        // here.
        SDL_QuitSubSystem(subsystems);
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
}

Libraries::~Libraries() {
    TTF_Quit();
    IMG_Quit();
    SDL_QuitSubSystem(subsystems_);
    SDL_Quit();
}

} // namespace kv::sdl
