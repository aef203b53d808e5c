#pragma once
#include "platform/sdl/fonts.h"

#include <SDL.h>

#include <map>
#include <string>

namespace kv::sdl {

// Fonts for small labels, opened once per pixel size.
class LabelFonts {
public:
    explicit LabelFonts(std::string ttf) : ttf_(std::move(ttf)) {}
    TTF_Font* at(int px);

private:
    std::string ttf_;
    std::map<int, TtfFont> fonts_;
};

// The stand-in for one frame of an image that has no art yet: a rounded box in a colour
// of its own (each frame of a multi-frame image in another colour, so that animation and
// the kinds of a tile stay apart) with the image's name and, for multi-frame images, the
// frame number. `w` x `h` are pixels. Returns a new ARGB8888 surface.
Surface make_placeholder(const std::string& name, int frame, int frames, int w, int h, double scale, LabelFonts& fonts);

} // namespace kv::sdl
