#include "platform/sdl/textures.h"

#include "platform/sdl/parallel.h"
#include "platform/sdl/svg_bands.h"
#include "platform/small_file.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iostream>
#include <thread>
#include <utility>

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

Surface as_argb(Surface s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    return Surface(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// A surface of exactly w x h: the one given when it has that size, else a smooth rescale.
Surface sized(Surface s, int w, int h) {
    s = as_argb(std::move(s));
    if (!s || (s->w == w && s->h == h)) return s;
    Surface out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (out && SDL_SoftStretchLinear(s.get(), nullptr, out.get(), nullptr) != 0)
        SDL_BlitScaled(s.get(), nullptr, out.get(), nullptr);
    return out;
}

// Whether `until` (a performance counter's reading; 0: no end) has come.
bool past(Uint64 until) { return until != 0 && SDL_GetPerformanceCounter() >= until; }

} // namespace

// An art file read into a surface of exactly w x h, a step at a time: an SVG drawing is
// rasterised some rows a step (svg_bands.c), with the pixels SDL_image's SVG reader makes;
// a PNG is read in one step. The art's logical size is logical_w x logical_h.
class ImageTextures::ArtLoad {
public:
    ArtLoad(std::string base, int w, int h, int logical_w, int logical_h)
        : base_(std::move(base)), w_(w), h_(h), lw_(logical_w), lh_(logical_h) {}
    ~ArtLoad() { kv_svg_free(svg_); }
    ArtLoad(const ArtLoad&) = delete;
    ArtLoad& operator=(const ArtLoad&) = delete;

    // Does the next steps until `until` has come (at least one), or all of them; true once done.
    bool step(Uint64 until) {
        do {
            if (stage_ == Stage::done) return true;
            advance();
        } while (!past(until));
        return stage_ == Stage::done;
    }
    // The image; null when there is no such file, or with `fault` said when it would not load.
    Surface take(std::string& fault) {
        if (!fault_.empty()) fault = fault_;
        return std::move(out_);
    }

private:
    enum class Stage { find, parse, draw, done };
    void advance() {
        switch (stage_) {
        case Stage::find:
            return find();
        case Stage::parse:
            return parse();
        case Stage::draw:
            // A few rows at a time, so that a step stays short at any size.
            if (kv_svg_work(svg_, 8)) finish_drawing();
            return;
        case Stage::done:
            return;
        }
    }
    void find() {
        std::error_code ec;
        const std::string svg = base_ + ".svg", png = base_ + ".png";
        stage_ = Stage::done;
        if (std::filesystem::is_regular_file(svg, ec)) {
            path_ = svg;
            // The SVG reader draws nothing, without a word, from a file that holds no <svg>.
            const std::string why = read_small_file(svg, 16u << 20, text_);
            if (!why.empty() || text_.find("<svg") == std::string::npos)
                fault_ = svg + ": " + (why.empty() ? "not an SVG image" : why);
            else stage_ = Stage::parse;
        } else if (std::filesystem::is_regular_file(png, ec)) {
            out_.reset(IMG_Load(png.c_str()));
            if (!out_) fault_ = png + ": " + IMG_GetError();
            out_ = sized(std::move(out_), w_, h_);
        }
    }
    // The SVG reader scales a drawing to fit the size asked for, by the smaller of the two
    // scales; where w x h was rounded from its logical size (a window at 1.05, say) that
    // leaves the last column or row partly clear, and often one row more than asked, which
    // `sized` would then stretch away over the whole picture. Asked instead for the side
    // whose scale is the larger, it covers w x h and overhangs by at most a pixel or two at
    // the far edges, which are cut off: a backdrop stays opaque (copied, with nothing drawn
    // under it) and sharp. The scale and size are worked out as the reader does, in floats.
    void parse() {
        stage_ = Stage::done;
        svg_ = kv_svg_parse(text_.data());
        std::string().swap(text_);
        if (!svg_) {
            fault_ = path_ + ": Couldn't parse SVG image";
            return;
        }
        float iw = 0, ih = 0;
        kv_svg_size(svg_, &iw, &ih);
        const double sx = double(w_) / lw_, sy = double(h_) / lh_;
        const int aw = sx == sy || sx > sy ? w_ : 0, ah = sx == sy || sx < sy ? h_ : 0;
        float scale = 1.0f;
        if (aw > 0 && ah > 0) scale = std::min(float(aw) / iw, float(ah) / ih);
        else if (aw > 0) scale = float(aw) / iw;
        else if (ah > 0) scale = float(ah) / ih;
        out_.reset(SDL_CreateRGBSurfaceWithFormat(0, int(SDL_ceilf(iw * scale)), int(SDL_ceilf(ih * scale)), 32,
                                                  SDL_PIXELFORMAT_RGBA32));
        if (!out_ || !kv_svg_begin(svg_, scale, static_cast<unsigned char*>(out_->pixels), out_->w, out_->h, out_->pitch)) {
            fault_ = path_ + ": " + (out_ ? "out of memory" : SDL_GetError());
            out_.reset();
            return;
        }
        stage_ = Stage::draw;
    }
    void finish_drawing() {
        stage_ = Stage::done;
        kv_svg_free(std::exchange(svg_, nullptr));
        Surface s = as_argb(std::move(out_));
        if (s && !(s->w == w_ && s->h == h_) && s->w >= w_ && s->h >= h_ && s->w <= w_ + 2 && s->h <= h_ + 2) {
            Surface cut(SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888));
            SDL_Rect from{0, 0, w_, h_};
            if (cut && SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_NONE) == 0 &&
                SDL_BlitSurface(s.get(), &from, cut.get(), nullptr) == 0)
                s = std::move(cut); // else `sized` has its go
        }
        if (!s) fault_ = path_ + ": " + SDL_GetError();
        out_ = sized(std::move(s), w_, h_);
    }

    std::string base_, path_, text_, fault_;
    int w_, h_, lw_, lh_;
    Stage stage_ = Stage::find;
    KvSvg* svg_ = nullptr;
    Surface out_;
};

namespace {

// Whether every pixel of the frames is opaque (an ARGB8888 surface).
bool all_opaque(SDL_Surface* s, const std::vector<SDL_Rect>& frames) {
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return false;
    for (const SDL_Rect& f : frames)
        for (int y = f.y; y < f.y + f.h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = f.x; x < f.x + f.w; ++x)
                if ((row[x] >> 24) != 0xFF) return false;
        }
    return !frames.empty();
}

Texture to_texture(SDL_Renderer* r, SDL_Surface* s) {
    Texture t(SDL_CreateTextureFromSurface(r, s));
    if (t) {
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    }
    return t;
}

// A premultiplied copy of an ARGB8888 surface, as a painter that blends pixels wants it.
Surface premultiplied(SDL_Surface* s) {
    Surface out(SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (out && SDL_PremultiplyAlpha(s->w, s->h, s->format->format, s->pixels, s->pitch, out->format->format, out->pixels,
                                    out->pitch) != 0)
        out.reset();
    return out;
}

// Of each frame, each row: where its pixels that are not wholly clear begin and end.
std::vector<std::vector<ImageTexture::RowSpan>> row_spans(const SDL_Surface* s, const std::vector<SDL_Rect>& frames) {
    std::vector<std::vector<ImageTexture::RowSpan>> out;
    for (const SDL_Rect& f : frames) {
        std::vector<ImageTexture::RowSpan>& rows = out.emplace_back(static_cast<std::size_t>(f.h));
        for (int y = 0; y < f.h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (f.y + y) * s->pitch) + f.x;
            int a = 0, b = f.w;
            while (a < b && !(row[a] >> 24)) ++a;
            while (b > a && !(row[b - 1] >> 24)) --b;
            rows[static_cast<std::size_t>(y)] = {a, b};
        }
    }
    return out;
}

bool is_made(const ImageTexture& t) { return t.texture || t.pixels; }

// A pixel of an ARGB8888 surface; clear outside it.
Uint32 at(const SDL_Surface* s, int x, int y) {
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}

// The images of `art` the largest first, for the cores to finish together.
void largest_first(std::vector<int>& art, const ImageBank& bank) {
    std::stable_sort(art.begin(), art.end(), [&](int a, int b) {
        auto area = [&](int id) { return double(bank.get(id).width) * bank.get(id).height * bank.get(id).frames; };
        return area(a) > area(b);
    });
}

} // namespace

void ImageTextures::store(SDL_Surface* s, Texture& texture, Surface& pixels) {
    if (keep_ == Keep::pixels) {
        pixels = premultiplied(s);
        return;
    }
    if (!gl_flush_) {
        texture = to_texture(renderer_, s);
        if (texture) sent_bytes_ += std::size_t(s->h) * std::size_t(s->pitch);
        return;
    }
    // A GL driver may keep a new texture's pixels aside until a draw first samples it, and
    // a browser that reads its canvas back (software compositing) then waits, in the frame
    // that first shows the scene, for all of them at once. So each texture is drawn once
    // where nothing shows (one pixel, into a target of its own) and sent on at once. The
    // target is set before the upload: setting it waits for the work already sent.
    if (!scratch_) scratch_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1));
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_);
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    const bool aside = scratch_ && SDL_SetRenderTarget(renderer_, scratch_.get()) == 0;
    texture = to_texture(renderer_, s);
    if (aside) {
        const SDL_Rect one{0, 0, 1, 1};
        if (texture) SDL_RenderCopy(renderer_, texture.get(), &one, &one);
        SDL_SetRenderTarget(renderer_, before);
        if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
    }
    gl_flush_();
    if (texture) sent_bytes_ += std::size_t(s->h) * std::size_t(s->pitch);
}

ImageTextures::ImageTextures(SDL_Renderer* renderer, const ImageBank& bank, std::string dir, double scale, const Typefaces& faces,
                             Keep keep)
    : renderer_(renderer), keep_(keep), bank_(bank), dir_(std::move(dir)), scale_(scale), faces_(faces), labels_(faces.regular) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
        max_w_ = info.max_texture_width, max_h_ = info.max_texture_height;
    if (max_w_ <= 0) max_w_ = 16384;
    if (max_h_ <= 0) max_h_ = 16384;
    if (renderer_ && keep_ == Keep::textures && info.name && std::string(info.name).rfind("opengl", 0) == 0)
        gl_flush_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
    images_.resize(static_cast<std::size_t>(bank.size()));
    tried_.assign(images_.size(), false);
    pending_.assign(images_.size(), false);
}

ImageTextures::~ImageTextures() {
    bg_.stop = true;
    if (bg_.workers.joinable()) bg_.workers.join();
}

void ImageTextures::make_fonts() {
    for (const FontImage& f : kFontImages) {
        if (!bank_.has(f.name)) continue;
        const int id = bank_.id(f.name);
        if (!tried_[static_cast<std::size_t>(id)]) load_font(id);
    }
}

void ImageTextures::make_in_background(const std::vector<int>& wanted, bool ahead) {
    bg_.stop = bg_.ahead;  // art made ahead gives way to a scene's own
    wait_for_background(); // one job at a time
    std::vector<int> art = sort_out(wanted, !ahead);
    if (art.empty()) return;
    if (!kThreads) return make(art, false);
    largest_first(art, bank_);
    for (int id : art) pending_[static_cast<std::size_t>(id)] = true;
    bg_.art = std::move(art);
    bg_.ready.clear();
    bg_.ready.resize(bg_.art.size());
    bg_.made.assign(bg_.art.size(), 0);
    bg_.failed = nullptr;
    bg_.done = false;
    bg_.stop = false;
    bg_.ahead = ahead;
    bg_.workers = std::thread([this] {
        SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
        try {
            parallel_for(
                bg_.art.size(),
                [&](std::size_t i) {
                    if (bg_.stop) return;
                    bg_.ready[i] = prepare(bank_.get(bg_.art[i]));
                    bg_.made[i] = 1;
                },
                true);
        } catch (...) {
            bg_.failed = std::current_exception();
        }
        bg_.done = true;
    });
}

bool ImageTextures::collect() {
    if (!bg_.workers.joinable() || !bg_.done) return false;
    const bool scene_art = !bg_.ahead;
    wait_for_background();
    return scene_art;
}

void ImageTextures::wait_for_background() {
    if (!bg_.workers.joinable()) return;
    bg_.workers.join();
    for (int id : bg_.art) pending_[static_cast<std::size_t>(id)] = false;
    if (bg_.failed) {
        bg_.ready.clear();
        std::rethrow_exception(std::exchange(bg_.failed, nullptr));
    }
    for (std::size_t i = 0; i < bg_.art.size(); ++i)
        if (bg_.made[i]) finish(bg_.art[i], bg_.ready[i]); // (what was given up on is made when it is needed)
    bg_.art.clear();
    bg_.ready.clear();
    bg_.ahead = false;
}

bool ImageTextures::is_font(int id) const {
    for (const FontImage& f : kFontImages)
        if (bank_.get(id).name == f.name) return true;
    return false;
}

std::vector<int> ImageTextures::sort_out(const std::vector<int>& wanted, bool keep_only) {
    std::vector<bool> want(images_.size(), false);
    std::vector<int> art;
    for (int id : wanted) {
        if (id < 0 || id >= static_cast<int>(images_.size()) || want[static_cast<std::size_t>(id)]) continue;
        want[static_cast<std::size_t>(id)] = true;
        if (tried_[static_cast<std::size_t>(id)] || pending_[static_cast<std::size_t>(id)]) continue;
        if (is_font(id)) load_font(id); // (a canvas makes them at start)
        else art.push_back(id);
    }
    if (keep_only)
        for (std::size_t id = 0; id < images_.size(); ++id)
            if (!want[id] && !pending_[id] && !is_font(static_cast<int>(id))) free_image(static_cast<int>(id)); // fonts are kept
    return art;
}

void ImageTextures::make(const std::vector<int>& wanted, bool keep_only) {
    if (keep_only) asked_.clear(); // another scene's art
    std::vector<int> art = sort_out(wanted, keep_only);
    // The art is read and rasterised on all cores, the largest first. The placeholders (made
    // with SDL_ttf, which wants one thread) and the textures follow here.
    largest_first(art, bank_);
    std::vector<Prepared> ready(art.size());
    parallel_for(art.size(), [&](std::size_t i) { ready[i] = prepare(bank_.get(art[i])); });
    for (std::size_t i = 0; i < art.size(); ++i) finish(art[i], ready[i]);
}

const ImageTexture* ImageTextures::get(int image) {
    if (image < 0 || image >= static_cast<int>(images_.size())) return nullptr;
    if (pending_[static_cast<std::size_t>(image)]) {
        // A scene's own art is not drawn until all of it is ready; art made ahead is drawn
        // as soon as it is wanted.
        if (!bg_.ahead) return nullptr;
        wait_for_background();
    }
    if (!tried_[static_cast<std::size_t>(image)]) {
        if (!at_first_use_) {
            // Not drawn until it is made, a step a frame (make_asked_within).
            if (std::find(asked_.begin(), asked_.end(), image) == asked_.end()) asked_.push_back(image);
            return nullptr;
        }
        make({image}, false);
    }
    return find(image);
}

const ImageTexture* ImageTextures::find(int image) const {
    if (image < 0 || image >= static_cast<int>(images_.size())) return nullptr;
    const ImageTexture& t = images_[static_cast<std::size_t>(image)];
    return is_made(t) ? &t : nullptr;
}

int ImageTextures::made() const { return static_cast<int>(std::count_if(images_.begin(), images_.end(), is_made)); }

void ImageTextures::free_image(int id) {
    images_[static_cast<std::size_t>(id)] = ImageTexture{};
    tried_[static_cast<std::size_t>(id)] = false;
}

// An image being made a step at a time: its atlas laid out, then each of its files read
// into it, then (kept as pixels) the atlas made ready to draw.
struct ImageTextures::Preparing {
    explicit Preparing(const ImageInfo& i) : info(i) {}
    const ImageInfo& info;
    Prepared p;
    bool laid_out = false;
    int next = 0; // the next file: its frame, or 0 for a sheet
    std::vector<bool> have;
    std::unique_ptr<ArtLoad> load;
};

ImageTextures::Prepared ImageTextures::prepare(const ImageInfo& info) const {
    Preparing job(info);
    while (!prepare_step(job, 0)) {}
    return std::exchange(job.p, Prepared{});
}

void ImageTextures::put_frame(SDL_Surface* f, const SDL_Rect* src, Prepared& p, int i) {
    SDL_SetSurfaceBlendMode(f, SDL_BLENDMODE_NONE);
    SDL_Rect at = p.frames[static_cast<std::size_t>(i)];
    SDL_BlitSurface(f, src, p.atlas.get(), &at);
}

bool ImageTextures::prepare_step(Preparing& job, Uint64 until) const {
    const ImageInfo& info = job.info;
    Prepared& p = job.p;
    if (!job.laid_out) {
        job.laid_out = true;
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
        p.atlas.reset(SDL_CreateRGBSurfaceWithFormat(0, cols * (fw + 2), rows * (fh + 2), 32, SDL_PIXELFORMAT_ARGB8888));
        if (!p.atlas) return true; // (clear: SDL zeroes a new surface)
        for (int i = 0; i < info.frames; ++i) p.frames.push_back({(i % cols) * (fw + 2) + 1, (i / cols) * (fh + 2) + 1, fw, fh});
        job.have.assign(static_cast<std::size_t>(info.frames), false);
        if (past(until)) return false;
    }
    if (!p.atlas) return true;
    const int fw = p.fw, fh = p.fh;
    const std::string base = dir_ + "/" + info.file;
    // A sheet is one file of every frame side by side; else each frame has a file.
    const int files = info.sheet ? 1 : info.frames;
    while (job.next < files) {
        const int i = job.next;
        if (!job.load) {
            if (info.sheet)
                job.load = std::make_unique<ArtLoad>(base, fw * info.frames, fh, info.width * info.frames, info.height);
            else
                job.load = std::make_unique<ArtLoad>(info.frames == 1 ? base : base + "_" + std::to_string(i), fw, fh, info.width,
                                                     info.height);
        }
        if (!job.load->step(until)) return false;
        std::string fault;
        const Surface f = job.load->take(fault);
        job.load.reset();
        ++job.next;
        if (!fault.empty() && p.fault.empty()) p.fault = fault;
        if (f && info.sheet) {
            for (int k = 0; k < info.frames; ++k) {
                SDL_Rect src{k * fw, 0, fw, fh};
                put_frame(f.get(), &src, p, k);
                job.have[static_cast<std::size_t>(k)] = true;
            }
        } else if (f) {
            put_frame(f.get(), nullptr, p, i);
            job.have[static_cast<std::size_t>(i)] = true;
        }
        if (past(until)) return false;
    }
    for (int i = 0; i < info.frames; ++i)
        if (!job.have[static_cast<std::size_t>(i)]) p.missing.push_back(i);
    // Kept as pixels, the atlas is made ready here too, on whichever thread this runs (the
    // placeholders of frames without art are drawn in `finish`, and the rest with them).
    if (keep_ == Keep::pixels && p.missing.empty()) {
        p.opaque = all_opaque(p.atlas.get(), p.frames);
        p.premultiplied = premultiplied(p.atlas.get());
        if (p.premultiplied) p.spans = row_spans(p.premultiplied.get(), p.frames);
    }
    return true;
}

bool ImageTextures::make_within(int image, Uint64 until) {
    if (std::exchange(settling_, -1) == image && tried_[static_cast<std::size_t>(image)]) return true;
    if (image < 0 || image >= static_cast<int>(images_.size()) || tried_[static_cast<std::size_t>(image)] ||
        pending_[static_cast<std::size_t>(image)])
        return true;
    if (is_font(image)) {
        load_font(image);
        return true;
    }
    if (!slice_ || slice_id_ != image) {
        slice_ = std::make_unique<Preparing>(bank_.get(image));
        slice_id_ = image;
    }
    if (!prepare_step(*slice_, until)) return false;
    const std::unique_ptr<Preparing> done = std::move(slice_);
    slice_id_ = -1;
    sent_bytes_ = 0;
    finish(image, done->p);
    // A large texture is said to be made at the next call (the next turn, as a host slices
    // its art): the graphics card takes it in meanwhile, not in the first frame that draws it.
    if (sent_bytes_ < kLargeUpload) return true;
    settling_ = image;
    return false;
}

bool ImageTextures::make_asked_within(Uint64 until) {
    bool made_one = false;
    while (!asked_.empty()) {
        if (!make_within(asked_.front(), until)) return made_one;
        asked_.erase(asked_.begin());
        made_one = true;
        if (past(until)) break;
    }
    return made_one;
}

void ImageTextures::finish(int id, Prepared& p) {
    const ImageInfo& info = bank_.get(id);
    ImageTexture& out = images_[static_cast<std::size_t>(id)];
    tried_[static_cast<std::size_t>(id)] = true;
    // A file that would not load is said when found, as a scene's art is made: once a run,
    // however often it is remade.
    static std::vector<std::string> said;
    if (!p.fault.empty() && std::find(said.begin(), said.end(), p.fault) == said.end()) {
        said.push_back(p.fault);
        std::cerr << "kivaro: cannot load " << p.fault << "\n";
    }
    if (!p.atlas) return;
    if (p.premultiplied) {
        out.opaque = p.opaque;
        out.pixels = std::move(p.premultiplied);
        out.spans = std::move(p.spans);
    }
    for (int i : p.missing) {
        const Surface f = make_placeholder(info.name, i, info.frames, p.fw, p.fh, scale_, labels_);
        if (f) put_frame(f.get(), nullptr, p, i);
    }
    if (!out.pixels) {
        out.opaque = all_opaque(p.atlas.get(), p.frames);
        store(p.atlas.get(), out.texture, out.pixels);
        if (out.pixels) out.spans = row_spans(out.pixels.get(), p.frames);
    }
    p.atlas.reset();
    out.frames = std::move(p.frames);
    out.pixel_scale = double(p.fw) / info.width;
    if (!p.missing.empty() && std::find(missing_.begin(), missing_.end(), info.name) == missing_.end())
        missing_.push_back(info.name);
}

void ImageTextures::load_font(int id) {
    ImageTexture& out = images_[static_cast<std::size_t>(id)];
    tried_[static_cast<std::size_t>(id)] = true;
    const FontImage* f = nullptr;
    for (const FontImage& k : kFontImages)
        if (bank_.get(id).name == k.name) f = &k;
    if (!f) return;
    GlyphStyle style;
    style.ttf = faces_.bold;
    style.cell_height = bank_.get(id).height;
    style.outline = f->outline;
    style.shadow = f->shadow;
    style.count = bank_.get(id).frames;
    GlyphSheet sheet = make_glyph_sheet(style, scale_);
    store(sheet.fill.get(), out.texture, out.pixels);
    if (out.pixels) {
        // The glyphs are white: drawn in a colour, only how much of each pixel they cover counts.
        out.coverage_pitch = (out.pixels->w + 3) / 4 * 4;
        out.coverage.assign(static_cast<std::size_t>(out.coverage_pitch) * static_cast<std::size_t>(out.pixels->h), 0);
        for (int y = 0; y < out.pixels->h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(out.pixels->pixels) + y * out.pixels->pitch);
            for (int x = 0; x < out.pixels->w; ++x)
                out.coverage[static_cast<std::size_t>(y * out.coverage_pitch + x)] = static_cast<std::uint8_t>(row[x] >> 24);
        }
    }
    if (sheet.outline) store(sheet.outline.get(), out.outline, out.outline_pixels);
    out.glyph_pixels = std::move(sheet.fill); // (ARGB8888 already)
    out.rim_pixels = std::move(sheet.outline);
    out.frames = sheet.cells;
    out.glyphs = sheet.boxes;
    out.space = sheet.space;
    out.pixel_scale = sheet.pixel_scale;
}

ImageTexture::Under& ImageTextures::under_for(ImageTexture& t, Colour rim, int width) {
    for (ImageTexture::Under& u : t.under)
        if (u.rim == rim && u.width == width) return u;
    const std::size_t n = static_cast<std::size_t>(t.glyph_pixels->w) * static_cast<std::size_t>(t.glyph_pixels->h);
    t.under.push_back({rim, width, std::vector<float>(n * 4), 0});
    return t.under.back();
}

void ImageTextures::under_rows(const ImageTexture& t, ImageTexture::Under& u, int end, bool all_cores) {
    SDL_Surface* glyphs = t.glyph_pixels.get();
    const Colour rim = u.rim;
    std::vector<int> offsets;
    for (int i = -u.width; i <= u.width; ++i) offsets.push_back(static_cast<int>(std::lround(i * t.pixel_scale)));
    // Each row on its own, on all cores: a rim of three pixels is a hundred layers a pixel.
    // (A few rows in a frame are not worth the threads.)
    const int first = u.rows;
    auto one_row = [&](std::size_t row) {
        const int y = first + static_cast<int>(row);
        for (int x = 0; x < glyphs->w; ++x) {
            double r = 0, g = 0, b = 0, clear = 1;
            auto over = [&](double cr, double cg, double cb, double a) {
                r = cr * a + r * (1 - a), g = cg * a + g * (1 - a), b = cb * a + b * (1 - a);
                clear *= 1 - a;
            };
            auto layer = [&](SDL_Surface* s, int dx, int dy, const Colour* tint) {
                const Uint32 v = at(s, x - dx, y - dy);
                if (!(v >> 24)) return;
                const double a = double(v >> 24) / 255;
                if (tint) // the glyphs are white, so that the colour they are drawn in tints them
                    over(tint->r * double(v >> 16 & 0xFF) / 255, tint->g * double(v >> 8 & 0xFF) / 255,
                         tint->b * double(v & 0xFF) / 255, a);
                else over(double(v >> 16 & 0xFF), double(v >> 8 & 0xFF), double(v & 0xFF), a);
            };
            for (int dx : offsets)
                for (int dy : offsets) {
                    layer(t.rim_pixels.get(), dx, dy, nullptr);
                    layer(glyphs, dx, dy, &rim);
                }
            layer(t.rim_pixels.get(), 0, 0, nullptr);
            float* out =
                &u.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(glyphs->w) + static_cast<std::size_t>(x)) * 4];
            out[0] = float(r), out[1] = float(g), out[2] = float(b), out[3] = float(clear);
        }
    };
    if (all_cores) parallel_for(static_cast<std::size_t>(end - first), one_row);
    else
        for (std::size_t row = 0; row < static_cast<std::size_t>(end - first); ++row) one_row(row);
    u.rows = end;
}

bool ImageTextures::make_outlined_within(int font_image, Colour rim, int width, const std::vector<Colour>& fills, Uint64 until) {
    if (!get(font_image)) return true;
    ImageTexture& t = images_[static_cast<std::size_t>(font_image)];
    if (!t.glyph_pixels) return true;
    ImageTexture::Under& u = under_for(t, rim, width);
    const int h = t.glyph_pixels->h;
    // A few rows a step on this thread, all of them on every core without an end.
    const int rows = until == 0 ? h : 4;
    while (u.rows < h) {
        under_rows(t, u, std::min(h, u.rows + rows), until == 0);
        if (u.rows < h && past(until)) return false;
    }
    for (const Colour fill : fills) {
        if (std::any_of(t.outlined.begin(), t.outlined.end(),
                        [&](const ImageTexture::Outlined& o) { return o.fill == fill && o.rim == rim && o.width == width; }))
            continue;
        outlined(font_image, fill, rim, width);
        if (past(until)) return false;
    }
    return true;
}

const ImageTexture::Outlined* ImageTextures::outlined(int font_image, Colour fill, Colour rim, int width) {
    if (!get(font_image)) return nullptr;
    ImageTexture& t = images_[static_cast<std::size_t>(font_image)];
    for (const ImageTexture::Outlined& o : t.outlined)
        if (o.fill == fill && o.rim == rim && o.width == width) return &o;
    SDL_Surface* glyphs = t.glyph_pixels.get();
    if (!glyphs) return nullptr;
    // Each pixel goes through the same layers in the same order as the text drawn once at
    // every offset in the rim colour and then in `fill`, each time the rim layer first and
    // the glyphs on top, composited "over" a background b kept as colour + clear * b. All
    // but the last layer, the glyphs in `fill`, are the same for every fill colour: they are
    // worked out once for the rim.
    ImageTexture::Under* under = &under_for(t, rim, width);
    if (under->rows < glyphs->h) under_rows(t, *under, glyphs->h, true);
    const Surface dst(SDL_CreateRGBSurfaceWithFormat(0, glyphs->w, glyphs->h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!dst) return nullptr;
    parallel_for(static_cast<std::size_t>(glyphs->h), [&](std::size_t row) {
        const int y = static_cast<int>(row);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < glyphs->w; ++x) {
            const float* u =
                &under->pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(glyphs->w) + static_cast<std::size_t>(x)) *
                               4];
            const Uint32 v = at(glyphs, x, y);
            const double ga = double(v >> 24) / 255;
            const double r = fill.r * double(v >> 16 & 0xFF) / 255 * ga + u[0] * (1 - ga);
            const double g = fill.g * double(v >> 8 & 0xFF) / 255 * ga + u[1] * (1 - ga);
            const double b = fill.b * double(v & 0xFF) / 255 * ga + u[2] * (1 - ga);
            const double a = 1 - u[3] * (1 - ga);
            auto ch = [&](double c) { return a > 0 ? static_cast<Uint32>(std::clamp(std::lround(c / a), 0L, 255L)) : 0u; };
            out[x] = static_cast<Uint32>(std::lround(a * 255)) << 24 | ch(r) << 16 | ch(g) << 8 | ch(b);
        }
    });
    ImageTexture::Outlined made_now{fill, rim, width, nullptr, nullptr};
    store(dst.get(), made_now.texture, made_now.pixels);
    if (!made_now.texture && !made_now.pixels) return nullptr;
    t.outlined.push_back(std::move(made_now));
    return &t.outlined.back();
}

const FontShape& ImageTextures::font_shape(const FontInfo& f) {
    const auto key = std::make_tuple(f.image, f.first, f.proportional, f.gap);
    if (auto it = shapes_.find(key); it != shapes_.end()) return it->second;
    FontShape s;
    s.first = f.first;
    s.proportional = f.proportional;
    s.gap = f.gap;
    if (f.image < 0 || f.image >= bank_.size()) return shapes_[key] = s;
    const ImageInfo& info = bank_.get(f.image);
    s.frames = info.frames;
    s.cell_width = info.width;
    s.height = info.height;
    const ImageTexture* t = get(f.image);
    // Kept only once the font is made: the shape of one not made yet is its cells' alone.
    if (!t) return shape_for_now_ = s;
    s.glyphs = t->glyphs;
    s.space = t->space;
    if (!t->glyphs.empty() && !t->frames.empty()) s.cell_width = t->frames[0].w / t->pixel_scale;
    return shapes_[key] = s;
}

} // namespace kv::sdl
