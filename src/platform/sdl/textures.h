#pragma once
#include "platform/draw.h"
#include "platform/images.h"
#include "platform/sdl/placeholder.h"
#include "platform/sdl/text_layout.h"

#include <SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace kv::sdl {

// One image on the graphics card: all its frames in one texture. Kept for drawing straight
// into pixels instead, the same as premultiplied ARGB8888 surfaces.
struct ImageTexture {
    Texture texture;
    Texture outline; // image fonts made from TrueType: the rim layer
    Surface pixels;
    Surface outline_pixels;
    struct RowSpan {
        int first = 0, end = 0; // the pixels of a row that are not wholly clear: [first, end)
    };
    std::vector<std::vector<RowSpan>> spans; // kept as pixels: of each frame, each row
    std::vector<std::uint8_t> coverage;      // kept as pixels, image fonts: the glyphs' alpha alone
    int coverage_pitch = 0;                  // bytes a row, a multiple of 4
    std::vector<SDL_Rect> frames;            // each frame's pixels in the texture
    double pixel_scale = 1;                  // texture pixels per logical pixel
    bool opaque = false;                     // every pixel of every frame is opaque
    std::vector<GlyphBox> glyphs;            // image fonts: the visible part of each frame
    double space = 0;                        // image fonts: the advance of a space
    Surface glyph_pixels;                    // image fonts: the white glyphs, for outlined copies
    Surface rim_pixels;                      // and their rim layer, when they have one
    struct Outlined {
        Colour fill, rim;
        int width;
        Texture texture;
        Surface pixels;
    };
    std::vector<Outlined> outlined; // image fonts: glyphs made once with their rim, by colour
    struct Under {                  // what lies under the glyphs of an outlined text
        Colour rim;
        int width;
        std::vector<float> pixels; // premultiplied red, green, blue and what stays clear
        int rows = 0;              // rows of it worked out so far
    };
    std::vector<Under> under;
};

// The typefaces of the game's text: bold for the image fonts, regular for labels.
struct Typefaces {
    std::string regular, bold;
    static Typefaces find(); // throws FontError
};

// What the images are kept as: textures of an SDL renderer, or pixels for a painter that
// draws into a surface itself.
enum class Keep { textures, pixels };

// The images of the list on the graphics card, each made when it is first needed for a
// target of `scale` pixels per logical pixel: SVG art rasterised at the size it is drawn at,
// PNG art scaled to it, and for what has no file yet a placeholder. The image fonts
// `font`, `font_peq` and `font1` are made from the TrueType typeface.
//
// A scene makes what its first frame draws, all at once (on all cores where there are
// threads), and lets go of what it does not draw; anything else is made when it is first
// drawn. In a window the art of a scene after the first is made on worker threads of the
// lowest priority while the frames go on: until it is ready it is not drawn (the curtains
// are still over the scene). What the scene asked for ahead (Draw::art_ahead) is made the
// same way after it. The image fonts' glyph sheets are made at start.
class ImageTextures {
public:
    ImageTextures(SDL_Renderer* renderer, const ImageBank& bank, std::string dir, double scale, const Typefaces& faces,
                  Keep keep = Keep::textures);
    ~ImageTextures();
    ImageTextures(const ImageTextures&) = delete;
    ImageTextures& operator=(const ImageTextures&) = delete;

    // The image, made now if it was not; null when it has no pixels at all. Without
    // make_at_first_use, one that is not made yet is null, and asked for: made by
    // make_asked_within.
    const ImageTexture* get(int image);
    void make_at_first_use(bool on) { at_first_use_ = on; }
    // Makes images asked for by get() a step at a time, as make_within, until `until`; true
    // when one was made (the frame is to be drawn anew).
    bool make_asked_within(Uint64 until);
    // The image if it is made, without making it.
    const ImageTexture* find(int image) const;
    // Makes every image of `wanted` that is not made yet, and with `keep_only` lets go of
    // every other.
    void make(const std::vector<int>& wanted, bool keep_only);
    // The same on worker threads (fonts at once, here), letting go of every other image; the
    // art is not drawn until `collect` has found it ready. `ahead`: images that may be drawn
    // later, made while the scene goes on, letting go of nothing: one drawn before it is
    // ready is waited for, and a scene's art asked for meanwhile cuts the making short.
    void make_in_background(const std::vector<int>& wanted, bool ahead = false);
    // Takes in the art made in the background once all of it is ready (on this thread: the
    // textures and placeholders). True when it took in a scene's art: the frame is to be
    // drawn anew.
    bool collect();
    void wait_for_background(); // and takes it in
    // Makes the image fonts' glyph sheets.
    void make_fonts();
    // Makes some of `image`, until `until` (a reading of SDL's performance counter) has
    // come: at least one step, a few milliseconds at most (a file's parse, or some rows of
    // its drawing). True once the image is made (or there is nothing to make); otherwise the
    // next call goes on where this one stopped; a large texture, once sent to the graphics
    // card, is said to be made at the next call. For a host whose one thread must not stall.
    bool make_within(int image, Uint64 until);
    static constexpr std::size_t kLargeUpload = 1u << 20; // bytes of texture: large (a backdrop, not a button)
    int made() const;                                     // how many images are on the card
    double scale() const { return scale_; }
    // The images drawn wholly or partly as placeholders, of those made so far.
    const std::vector<std::string>& missing() const { return missing_; }

    // The layout data of an image font, worked out at its first use.
    const FontShape& font_shape(const FontInfo& f);
    // The glyphs of an image font in `fill`, each inside a rim of `rim` reaching `width`
    // logical pixels, as drawing the glyph in the rim colour at every whole offset up to
    // `width` and then in `fill` on top would leave them: made at first use, then kept
    // with the font (as a texture or as pixels, as this keeps images). Null when the font
    // has no glyphs.
    const ImageTexture::Outlined* outlined(int font_image, Colour fill, Colour rim, int width);
    // Makes the outlined glyphs of `font_image` in each of `fills` ahead of their first use,
    // until `until` (as make_within; 0: all of them): a few rows of the rim a step. True once
    // all are made.
    bool make_outlined_within(int font_image, Colour rim, int width, const std::vector<Colour>& fills, Uint64 until);
    Keep keep() const { return keep_; }

private:
    // An image's frames in one surface, read from its files; safe on any thread.
    struct Prepared {
        Surface atlas;
        Surface premultiplied;                                 // kept as pixels, every frame drawn: the atlas as kept
        std::vector<std::vector<ImageTexture::RowSpan>> spans; // and its rows
        bool opaque = false;
        std::vector<SDL_Rect> frames;
        std::vector<int> missing; // frames without art
        int fw = 0, fh = 0;       // a frame's pixels
        std::string fault;
    };
    Prepared prepare(const ImageInfo& info) const;
    static void put_frame(SDL_Surface* f, const SDL_Rect* src, Prepared& p, int i); // `src` of f: frame i, copied
    class ArtLoad;
    struct Preparing;
    // The next steps of `job` until `until` (0: all of them); true once it is done.
    bool prepare_step(Preparing& job, Uint64 until) const;
    std::unique_ptr<Preparing> slice_; // the image being made by make_within
    int slice_id_ = -1;
    void finish(int id, Prepared& p); // placeholders and the texture
    bool is_font(int id) const;
    // Of `wanted`, the art not made yet; the fonts among them are made now. With
    // `keep_only`, every other image but the fonts is let go of.
    std::vector<int> sort_out(const std::vector<int>& wanted, bool keep_only);
    void load_font(int id);
    void free_image(int id);
    // What lies under the glyphs outlined in `rim`, made or being made; and its rows up to `end`.
    static ImageTexture::Under& under_for(ImageTexture& t, Colour rim, int width);
    static void under_rows(const ImageTexture& t, ImageTexture::Under& u, int end, bool all_cores);
    // Stores a surface as this keeps images: a texture or premultiplied pixels.
    void store(SDL_Surface* s, Texture& texture, Surface& pixels);
    // With a GL renderer each new texture is drawn once into a hidden target and sent on
    // (glFlush) at once; see store().
    Texture scratch_;
    void (*gl_flush_)() = nullptr;
    std::size_t sent_bytes_ = 0; // of the textures stored since it was zeroed
    int settling_ = -1;          // made by make_within, and said to be so at its next call
    bool at_first_use_ = true;
    std::vector<int> asked_; // by get(), not made yet, without at_first_use_

    SDL_Renderer* renderer_;
    Keep keep_;
    const ImageBank& bank_;
    std::string dir_;
    double scale_;
    Typefaces faces_;
    LabelFonts labels_;
    int max_w_ = 0, max_h_ = 0;
    std::vector<ImageTexture> images_;
    std::vector<bool> tried_; // made, or found to have nothing to show
    // The art being made in the background: which, as it comes, and when all of it is done.
    struct Background {
        std::vector<int> art;
        std::vector<Prepared> ready;
        std::vector<char> made; // of each: prepared (not given up on)
        std::exception_ptr failed;
        std::atomic<bool> done{false}, stop{false};
        bool ahead = false;
        std::thread workers;
    } bg_;
    std::vector<bool> pending_; // of each image: being made in the background
    std::vector<std::string> missing_;
    std::map<std::tuple<int, int, bool, int>, FontShape> shapes_; // by image, first, proportional, gap
    FontShape shape_for_now_;                                     // of a font not made yet
};

} // namespace kv::sdl
