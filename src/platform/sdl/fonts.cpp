#include "platform/sdl/fonts.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace kv::sdl {

namespace {

const char* kInstall = "install the game's typeface (Debian: apt-get install fonts-dosis), or set KIVARO_FONT "
                       "to a .ttf or .otf file";

// The game's typeface: Dosis, rounded and bold, whose digits read well at any size. Its
// files are loaded by their path, so that every machine draws the same letters; fontconfig
// is asked only when they are missing.
constexpr const char* kDosisDirs[] = {"/usr/share/fonts/opentype/dosis", "/usr/share/fonts/truetype/dosis"};

std::string fontconfig_match(const char* pattern) {
    std::string out;
#ifdef __EMSCRIPTEN__
    // A browser has no fontconfig: the web build names its packaged fonts in KIVARO_FONT.
    (void)pattern;
    return out;
#else
    if (!FcInit()) return out;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return out;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) out = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return out;
#endif
}

bool is_truetype(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    std::error_code ec;
    return (ext == ".ttf" || ext == ".otf" || ext == ".ttc") && std::filesystem::is_regular_file(path, ec);
}

Surface argb(int w, int h) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) throw FontError(std::string("cannot make a glyph surface: ") + SDL_GetError());
    return s; // clear: SDL zeroes a new surface
}

// The columns of a surface where anything shows: [first, last], or first > last for none.
std::pair<int, int> visible_columns(SDL_Surface* s) {
    int first = s->w, last = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) > 8) first = std::min(first, x), last = std::max(last, x);
    }
    return {first, last};
}

// Copies (a glyph into an empty cell: no blending, so edge colours stay white) or blends.
void blit(SDL_Surface* src, SDL_Surface* dst, int x, int y, SDL_BlendMode mode) {
    SDL_SetSurfaceBlendMode(src, mode);
    SDL_Rect at{x, y, src->w, src->h};
    SDL_BlitSurface(src, nullptr, dst, &at);
}

// The dark layer of a glyph: a soft shadow (the glyph grown by rim + halo, at a third of
// full strength) under a solid rim (grown by rim). Both are black, which no tint changes.
Surface rim_layer(TTF_Font* rimmed, TTF_Font* shadowed, Uint32 ch) {
    const SDL_Color dark{0, 0, 0, 255};
    // (SDL_ttf's blended glyphs are ARGB8888.)
    Surface shadow(shadowed ? TTF_RenderGlyph32_Blended(shadowed, ch, dark) : nullptr);
    Surface solid(rimmed ? TTF_RenderGlyph32_Blended(rimmed, ch, dark) : nullptr);
    if (!shadow) return solid;
    for (int y = 0; y < shadow->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shadow->pixels) + y * shadow->pitch);
        for (int x = 0; x < shadow->w; ++x) row[x] = (row[x] & 0x00FFFFFFu) | ((row[x] >> 24) * 85 / 255) << 24;
    }
    if (solid) blit(solid.get(), shadow.get(), (shadow->w - solid->w) / 2, (shadow->h - solid->h) / 2, SDL_BLENDMODE_BLEND);
    return shadow;
}

} // namespace

std::string find_truetype(bool bold) {
    for (const char* var : {bold ? "KIVARO_FONT_BOLD" : "KIVARO_FONT", "KIVARO_FONT"}) {
        const char* env = std::getenv(var);
        if (env && *env) {
            if (!is_truetype(env)) throw FontError(std::string(var) + "='" + env + "' is not a TrueType file");
            return env;
        }
    }
    for (const char* dir : kDosisDirs) {
        const std::string file = std::string(dir) + (bold ? "/Dosis-ExtraBold.otf" : "/Dosis-SemiBold.otf");
        if (is_truetype(file)) return file;
    }
    for (const char* pattern :
         {bold ? "Dosis:extrabold" : "Dosis:semibold", bold ? "DejaVu Sans:bold" : "DejaVu Sans", bold ? "sans:bold" : "sans"}) {
        std::string file = fontconfig_match(pattern);
        if (is_truetype(file)) return file;
    }
    throw FontError(std::string("no TrueType font found: ") + kInstall);
}

TtfFont open_font(const std::string& path, int px) {
    TtfFont f(TTF_OpenFont(path.c_str(), std::max(1, px)));
    if (!f) throw FontError("cannot open the font '" + path + "': " + TTF_GetError() + "; " + kInstall);
    return f;
}

GlyphSheet make_glyph_sheet(const GlyphStyle& st, double scale) {
    const int cell_h = std::max(4, int(std::lround(st.cell_height * scale)));
    const int rim = st.outline > 0 ? std::max(1, int(std::lround(st.outline * scale))) : 0;
    const int halo = st.shadow > 0 ? std::max(1, int(std::lround(st.shadow * scale))) : 0;
    const double ps = double(cell_h) / st.cell_height; // the pixels per logical pixel made

    // The largest size whose line, rims included, fits the cell.
    int px = std::max(4, int((cell_h - 2 * rim) / 1.17));
    TtfFont fill = open_font(st.ttf, px);
    while (px > 4 && TTF_FontHeight(fill.get()) + 2 * rim > cell_h) TTF_SetFontSize(fill.get(), --px);
    TtfFont rimmed, shadowed;
    if (rim > 0) {
        rimmed = open_font(st.ttf, px);
        TTF_SetFontOutline(rimmed.get(), rim);
    }
    if (halo > 0) {
        shadowed = open_font(st.ttf, px);
        TTF_SetFontOutline(shadowed.get(), rim + halo);
    }

    struct Cell {
        Surface fill, rim;
    };
    std::vector<Cell> cells(static_cast<std::size_t>(st.count));
    int cell_w = 1;
    const SDL_Color white{255, 255, 255, 255};
    for (int i = 0; i < st.count; ++i) {
        const auto ch = static_cast<Uint32>(st.first + i);
        if (ch < 32 || ch == 127 || !TTF_GlyphIsProvided32(fill.get(), ch)) continue;
        Cell& c = cells[static_cast<std::size_t>(i)];
        c.fill.reset(TTF_RenderGlyph32_Blended(fill.get(), ch, white));
        if (rimmed || shadowed) c.rim = rim_layer(rimmed.get(), shadowed.get(), ch);
        if (c.fill) cell_w = std::max(cell_w, c.fill->w + 2 * (rim + halo));
        if (c.rim) cell_w = std::max(cell_w, c.rim->w);
    }

    GlyphSheet sheet;
    sheet.pixel_scale = ps;
    // Cells one pixel apart, so that smooth scaling never picks up a neighbour's edge.
    const int cols = 16, rows = (st.count + cols - 1) / cols;
    sheet.fill = argb(cols * (cell_w + 2), rows * (cell_h + 2));
    if (rim + halo > 0) sheet.outline = argb(cols * (cell_w + 2), rows * (cell_h + 2));
    const Surface one = argb(cell_w, cell_h); // a cell, to find what shows
    for (int i = 0; i < st.count; ++i) {
        Cell& c = cells[static_cast<std::size_t>(i)];
        SDL_Rect r{(i % cols) * (cell_w + 2) + 1, (i / cols) * (cell_h + 2) + 1, cell_w, cell_h};
        sheet.cells.push_back(r);
        GlyphBox box;
        if (c.fill) {
            // Both layers centred in the cell; the rim's surface is the larger one.
            const int fx = (cell_w - c.fill->w) / 2, fy = (cell_h - c.fill->h) / 2;
            SDL_FillRect(one.get(), nullptr, 0);
            blit(c.fill.get(), one.get(), fx, fy, SDL_BLENDMODE_BLEND);
            SDL_SetClipRect(sheet.fill.get(), &r); // a shadow taller than the line stays in its cell
            blit(c.fill.get(), sheet.fill.get(), r.x + fx, r.y + fy, SDL_BLENDMODE_NONE);
            if (c.rim) {
                const int ox = (cell_w - c.rim->w) / 2, oy = (cell_h - c.rim->h) / 2;
                blit(c.rim.get(), one.get(), ox, oy, SDL_BLENDMODE_BLEND);
                SDL_SetClipRect(sheet.outline.get(), &r);
                blit(c.rim.get(), sheet.outline.get(), r.x + ox, r.y + oy, SDL_BLENDMODE_NONE);
            }
            auto [first, last] = visible_columns(one.get());
            if (first <= last) box = {first / ps, (last - first + 1) / ps};
        }
        sheet.boxes.push_back(box);
    }
    int minx, maxx, miny, maxy, adv = 0;
    if (TTF_GlyphMetrics32(fill.get(), ' ', &minx, &maxx, &miny, &maxy, &adv) == 0) sheet.space = (adv + 2 * (rim + halo)) / ps;
    return sheet;
}

} // namespace kv::sdl
