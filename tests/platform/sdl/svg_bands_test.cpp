// SVG art rasterised a few rows at a time: the same bytes as SDL_image's SVG reader makes
// in one call, however the work is cut.
#include "platform/sdl/svg_bands.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The drawing of `text` as SDL_image makes it, asked for w x h (0: from the other side).
SDL_Surface* by_sdl_image(const std::string& text, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

// The same drawing in steps of `units`, into a surface of the size SDL_image's came out at.
// Returns the number of steps it took.
int in_steps(std::string text, int units, float scale, SDL_Surface* into) {
    KvSvg* svg = kv_svg_parse(text.data());
    if (!svg) return -1;
    EXPECT_EQ(kv_svg_begin(svg, scale, static_cast<unsigned char*>(into->pixels), into->w, into->h, into->pitch), 1);
    int steps = 1;
    while (!kv_svg_work(svg, units)) ++steps;
    kv_svg_free(svg);
    return steps;
}

// A drawing with what the reader treats apart: a stroke, an even-odd fill, a gradient,
// shapes that overlap and half-clear pixels beside clear ones (which take their neighbours'
// colour), a hidden shape and one that draws nothing.
const char* kShapes = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48" viewBox="0 0 64 48">
<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#f80"/><stop offset="1" stop-color="#08f" stop-opacity="0.3"/></linearGradient></defs>
<rect x="3.3" y="2.7" width="40" height="30" rx="6" fill="url(#g)" stroke="#123" stroke-width="2.5"/>
<path d="M10 40 L60 5 L55 45 Z M30 30 L45 20 L44 35 Z" fill="#3c6" fill-rule="evenodd" opacity="0.7"/>
<circle cx="50" cy="38" r="9.4" fill="none" stroke="#e22" stroke-width="1.2" stroke-dasharray="3 2"/>
<rect x="0" y="0" width="5" height="5" fill="#000" visibility="hidden"/>
<rect x="8" y="8" width="4" height="4" fill="none"/>
</svg>)svg";

TEST(SvgBands, TheSameBytesAsSdlImageHoweverTheWorkIsCut) {
    const std::string data = KIVARO_SOURCE_DATA_DIR;
    struct Case {
        std::string text;
        int w, h;    // as SDL_image is asked
        float scale; // as it works it out
    } cases[] = {
        {kShapes, 64, 48, 1.0f},
        {kShapes, 0, 113, 113.0f / 48},                                 // a scale that rounds up a row
        {read(data + "/images/fondo_mapa1.svg"), 563, 0, 563.0f / 512}, // a backdrop, as a window at 1.1
        {read(data + "/images/boton_nivel_0.svg"), 0, 70, -1},
    };
    for (Case& c : cases) {
        ASSERT_NE(c.text.find("<svg"), std::string::npos);
        SDL_Surface* want = by_sdl_image(c.text, c.w, c.h);
        ASSERT_NE(want, nullptr) << IMG_GetError();
        if (c.scale < 0) {
            // The scale from the drawing's own height, as the reader works it out.
            std::string copy = c.text;
            KvSvg* svg = kv_svg_parse(copy.data());
            ASSERT_NE(svg, nullptr);
            float iw = 0, ih = 0;
            kv_svg_size(svg, &iw, &ih);
            kv_svg_free(svg);
            c.scale = float(c.h) / ih;
        }
        for (const int units : {1, 7, 1 << 30}) {
            SDL_Surface* got = SDL_CreateRGBSurfaceWithFormat(0, want->w, want->h, 32, SDL_PIXELFORMAT_RGBA32);
            std::memset(got->pixels, 0x5A,
                        static_cast<std::size_t>(got->pitch) * static_cast<std::size_t>(got->h)); // cleared by begin
            const int steps = in_steps(c.text, units, c.scale, got);
            if (units == 1) {
                EXPECT_GT(steps, want->h) << "a row a step at most";
            }
            if (units == 1 << 30) {
                EXPECT_EQ(steps, 1);
            }
            long first = -1;
            for (int y = 0; y < want->h && first < 0; ++y)
                for (int x = 0; x < want->w * 4 && first < 0; ++x)
                    if (static_cast<Uint8*>(want->pixels)[y * want->pitch + x] !=
                        static_cast<Uint8*>(got->pixels)[y * got->pitch + x])
                        first = long(y) * want->w + x / 4;
            EXPECT_EQ(first, -1) << c.w << "x" << c.h << " in steps of " << units << ": pixel " << first % want->w << ","
                                 << first / want->w;
            SDL_FreeSurface(got);
        }
        SDL_FreeSurface(want);
    }
}

TEST(SvgBands, NoDrawingNoImage) {
    for (std::string text : {std::string(""), std::string("<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>"),
                             std::string("<svg width=\"0\" height=\"10\"></svg>")}) {
        KvSvg* svg = kv_svg_parse(text.data());
        EXPECT_EQ(svg, nullptr) << text;
        kv_svg_free(svg);
    }
}

} // namespace
