#pragma once
#include "platform/sdl/text_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kv::sdl {

// No TrueType font could be found or opened.
class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The font file of the game's text: $KIVARO_FONT (or $KIVARO_FONT_BOLD for the bold face)
// when set, otherwise Dosis (ExtraBold for the bold face, SemiBold else) from Debian's
// fonts-dosis, by its file; failing that, whatever fontconfig offers.
// Throws FontError naming what to install when there is none.
std::string find_truetype(bool bold);

// SDL's surfaces, textures, renderers and fonts, let go of with SDL's own functions.
struct SdlDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Surface = std::unique_ptr<SDL_Surface, SdlDeleter>;
using Texture = std::unique_ptr<SDL_Texture, SdlDeleter>;
using Renderer = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TtfFont = std::unique_ptr<TTF_Font, SdlDeleter>;

// Opens a font at a size in pixels; throws FontError.
TtfFont open_font(const std::string& path, int px);

// The glyphs of an image font made from a TrueType font: white glyphs (so that the text
// colour tints them) for the characters first .. first + count - 1, each in a cell of the
// font image's frame height. A second layer holds a dark rim around every glyph and a soft
// shadow beyond it; text draws the rims of a line first and the glyphs on top, so that
// glyphs that overlap (the image fonts' negative gap) merge their rims instead of cutting
// into each other. The shadow is part of what shows of a glyph, so it sets how far apart
// proportional glyphs stand.
struct GlyphSheet {
    Surface fill;                // cells side by side in rows
    Surface outline;             // null without an outline
    std::vector<SDL_Rect> cells; // pixel rectangle of each glyph's cell
    std::vector<GlyphBox> boxes; // visible part of each, in logical pixels
    double space = 0;            // advance of a space, logical
    double pixel_scale = 1;      // pixels per logical pixel
};

struct GlyphStyle {
    std::string ttf;        // the file
    double cell_height = 0; // logical pixels: the font image's frame height
    double outline = 0;     // logical pixels of dark rim; 0: none
    double shadow = 0;      // logical pixels of soft shadow beyond the rim; 0: none
    int first = 32, count = 96;
};

// `scale`: pixels per logical pixel of the target the glyphs are made for.
GlyphSheet make_glyph_sheet(const GlyphStyle& style, double scale);

} // namespace kv::sdl
