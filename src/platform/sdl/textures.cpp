#include "platform/sdl/textures.h"

#include "platform/sdl/parallel.h"
#include "platform/small_file.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <thread>

namespace kv::sdl {

Typefaces Typefaces::find() { return {find_truetype(false), find_truetype(true)}; }

namespace {

// The image fonts made from TrueType, with their dark rim and soft shadow in logical
// pixels. The large and the small font overlap their glyphs by 8 pixels: rim and shadow
// together reach a little more than half of that beyond each glyph. The floating numbers'
// font gets its outline from the game; its shadow only keeps the digits apart.
struct FontImage {
    const char* name;
    double outline, shadow;
};
constexpr FontImage kFontImages[] = {{"font", 3, 3}, {"font_peq", 2, 3}, {"font1", 0, 1.5}};

SDL_Surface* as_argb(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

// A surface of exactly w x h: the one given when it has that size, else a smooth rescale.
SDL_Surface* sized(SDL_Surface* s, int w, int h) {
    s = as_argb(s);
    if (!s || (s->w == w && s->h == h)) return s;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out && SDL_SoftStretchLinear(s, nullptr, out, nullptr) != 0) SDL_BlitScaled(s, nullptr, out, nullptr);
    SDL_FreeSurface(s);
    return out;
}

// Loads an SVG rasterised to w x h, or a PNG; null when there is no such file.
SDL_Surface* load_art(const std::string& base, int w, int h, std::string& fault) {
    std::error_code ec;
    const std::string svg = base + ".svg", png = base + ".png";
    if (std::filesystem::is_regular_file(svg, ec)) {
        // The SVG reader draws nothing, without a word, from a file that holds no <svg>.
        std::string text;
        const std::string why = read_small_file(svg, 16u << 20, text);
        if (!why.empty() || text.find("<svg") == std::string::npos) {
            fault = svg + ": " + (why.empty() ? "not an SVG image" : why);
            return nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!s) fault = svg + ": " + IMG_GetError();
        return sized(s, w, h);
    }
    if (std::filesystem::is_regular_file(png, ec)) {
        SDL_Surface* s = IMG_Load(png.c_str());
        if (!s) fault = png + ": " + IMG_GetError();
        return sized(s, w, h);
    }
    return nullptr;
}

SDL_Texture* to_texture(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

} // namespace

ImageTextures::ImageTextures(SDL_Renderer* renderer, const ImageBank& bank, std::string dir, double scale,
                             const Typefaces& faces)
    : renderer_(renderer), bank_(bank), dir_(std::move(dir)), scale_(scale), faces_(faces), labels_(faces.regular) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) max_w_ = info.max_texture_width, max_h_ = info.max_texture_height;
    if (max_w_ <= 0) max_w_ = 16384;
    if (max_h_ <= 0) max_h_ = 16384;
    images_.resize(static_cast<std::size_t>(bank.size()));
    // The art is read and rasterised on all cores, the largest first; meanwhile this
    // thread makes the fonts. The placeholders (made with SDL_ttf, like the fonts, which
    // wants one thread) and the textures follow here.
    std::vector<int> art, fonts;
    for (int id = 0; id < bank.size(); ++id) {
        bool font = false;
        for (const FontImage& f : kFontImages) font = font || bank.get(id).name == f.name;
        (font ? fonts : art).push_back(id);
    }
    std::stable_sort(art.begin(), art.end(), [&](int a, int b) {
        auto area = [&](int id) { return double(bank.get(id).width) * bank.get(id).height * bank.get(id).frames; };
        return area(a) > area(b);
    });
    std::vector<Prepared> ready(art.size());
    std::exception_ptr failed;
    std::thread workers([&] {
        try {
            parallel_for(art.size(), [&](std::size_t i) { ready[i] = prepare(bank_.get(art[i])); });
        } catch (...) {
            failed = std::current_exception();
        }
    });
    auto give_up = [&] {
        for (Prepared& p : ready)
            if (p.atlas) SDL_FreeSurface(p.atlas);
        release();
    };
    try {
        for (int id : fonts)
            for (const FontImage& f : kFontImages)
                if (bank.get(id).name == f.name) load_font(id, bank.get(id).height, f.outline, f.shadow);
    } catch (...) {
        workers.join();
        give_up();
        throw;
    }
    workers.join();
    if (failed) {
        give_up();
        std::rethrow_exception(failed);
    }
    for (std::size_t i = 0; i < art.size(); ++i) finish(art[i], ready[i]);
}

ImageTextures::~ImageTextures() { release(); }

void ImageTextures::release() {
    for (ImageTexture& t : images_) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        if (t.outline) SDL_DestroyTexture(t.outline);
        t.texture = t.outline = nullptr;
    }
}

const ImageTexture* ImageTextures::get(int image) const {
    if (image < 0 || image >= static_cast<int>(images_.size())) return nullptr;
    const ImageTexture& t = images_[static_cast<std::size_t>(image)];
    return t.texture ? &t : nullptr;
}

ImageTextures::Prepared ImageTextures::prepare(const ImageInfo& info) const {
    Prepared p;
    // Frames in rows, one pixel apart so that smooth scaling never bleeds a neighbour in;
    // an image too large for one texture at this scale is made smaller.
    double scale = scale_;
    int cols = 1, rows = 1;
    for (int tries = 0; tries < 8; ++tries, scale *= 0.75) {
        p.fw = std::max(1, int(std::lround(info.width * scale)));
        p.fh = std::max(1, int(std::lround(info.height * scale)));
        cols = std::clamp(int(std::ceil(std::sqrt(double(info.frames)))), 1, std::max(1, max_w_ / (p.fw + 2)));
        rows = (info.frames + cols - 1) / cols;
        if (cols * (p.fw + 2) <= max_w_ && rows * (p.fh + 2) <= max_h_) break;
    }
    const int fw = p.fw, fh = p.fh;
    p.atlas = SDL_CreateRGBSurfaceWithFormat(0, cols * (fw + 2), rows * (fh + 2), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!p.atlas) return p;
    SDL_FillRect(p.atlas, nullptr, 0);
    for (int i = 0; i < info.frames; ++i) p.frames.push_back({(i % cols) * (fw + 2) + 1, (i / cols) * (fh + 2) + 1, fw, fh});

    auto put = [&](SDL_Surface* f, int i, const SDL_Rect* src = nullptr) {
        SDL_SetSurfaceBlendMode(f, SDL_BLENDMODE_NONE);
        SDL_Rect at = p.frames[static_cast<std::size_t>(i)];
        SDL_BlitSurface(f, src, p.atlas, &at);
    };
    std::vector<bool> have(static_cast<std::size_t>(info.frames), false);
    const std::string base = dir_ + "/" + info.file;
    if (info.sheet) {
        if (SDL_Surface* sheet = load_art(base, fw * info.frames, fh, p.fault)) {
            for (int i = 0; i < info.frames; ++i) {
                SDL_Rect src{i * fw, 0, fw, fh};
                put(sheet, i, &src);
                have[static_cast<std::size_t>(i)] = true;
            }
            SDL_FreeSurface(sheet);
        }
    } else {
        for (int i = 0; i < info.frames; ++i) {
            std::string fault;
            SDL_Surface* f = load_art(info.frames == 1 ? base : base + "_" + std::to_string(i), fw, fh, fault);
            if (!fault.empty() && p.fault.empty()) p.fault = fault;
            if (!f) continue;
            put(f, i);
            SDL_FreeSurface(f);
            have[static_cast<std::size_t>(i)] = true;
        }
    }
    for (int i = 0; i < info.frames; ++i)
        if (!have[static_cast<std::size_t>(i)]) p.missing.push_back(i);
    return p;
}

void ImageTextures::finish(int id, Prepared& p) {
    const ImageInfo& info = bank_.get(id);
    ImageTexture& out = images_[static_cast<std::size_t>(id)];
    if (!p.fault.empty()) faults_.push_back(p.fault);
    if (!p.atlas) return;
    for (int i : p.missing) {
        SDL_Surface* f = make_placeholder(info.name, i, info.frames, p.fw, p.fh, scale_, labels_);
        if (!f) continue;
        SDL_SetSurfaceBlendMode(f, SDL_BLENDMODE_NONE);
        SDL_Rect at = p.frames[static_cast<std::size_t>(i)];
        SDL_BlitSurface(f, nullptr, p.atlas, &at);
        SDL_FreeSurface(f);
    }
    out.texture = to_texture(renderer_, p.atlas);
    SDL_FreeSurface(p.atlas);
    p.atlas = nullptr;
    out.frames = std::move(p.frames);
    out.pixel_scale = double(p.fw) / info.width;
    out.placeholder = !p.missing.empty();
    if (out.placeholder) missing_.push_back(info.name);
}

void ImageTextures::load_font(int id, double cell_height, double outline, double shadow) {
    ImageTexture& out = images_[static_cast<std::size_t>(id)];
    GlyphStyle style;
    style.ttf = faces_.bold;
    style.cell_height = cell_height;
    style.outline = outline;
    style.shadow = shadow;
    style.count = bank_.get(id).frames;
    GlyphSheet sheet = make_glyph_sheet(style, scale_);
    out.texture = to_texture(renderer_, sheet.fill);
    if (sheet.outline) out.outline = to_texture(renderer_, sheet.outline);
    out.frames = sheet.cells;
    out.glyphs = sheet.boxes;
    out.space = sheet.space;
    out.pixel_scale = sheet.pixel_scale;
}

FontShape ImageTextures::font_shape(const FontInfo& f) const {
    FontShape s;
    s.first = f.first;
    s.proportional = f.proportional;
    s.gap = f.gap;
    if (f.image < 0 || f.image >= bank_.size()) return s;
    const ImageInfo& info = bank_.get(f.image);
    s.frames = info.frames;
    s.cell_width = info.width;
    s.height = info.height;
    if (const ImageTexture* t = get(f.image)) {
        s.glyphs = t->glyphs;
        s.space = t->space;
        if (!t->glyphs.empty() && !t->frames.empty()) s.cell_width = t->frames[0].w / t->pixel_scale;
    }
    return s;
}

} // namespace kv::sdl
