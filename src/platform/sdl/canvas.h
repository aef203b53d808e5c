#pragma once
#include "platform/runtime.h"
#include "platform/sdl/damage.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/overlay_view.h"
#include "platform/sdl/overlays.h"
#include "platform/sdl/pixel_painter.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/textures.h"

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kv::sdl {

// Everything that draws the game into one SDL renderer: the images, the painter of the
// drawing list and the overlays. Made once at start for a target of `scale` pixels per
// logical pixel.
//
// With Keep::pixels, the renderer is SDL's software renderer on a surface (a window's, or
// one of memory), the drawing list is painted straight into that surface's pixels, and
// only the overlays go through the renderer.
class Canvas {
public:
    Canvas(SDL_Renderer* renderer, const ImageBank& bank, const std::string& images_dir, double scale, const Typefaces& faces,
           Keep keep = Keep::textures);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Draws the runtime's last frame into the renderer's current target: black bars, the
    // logical screen in the scene's background colour, the frame's drawing list through
    // the camera, and the overlays (when given) on top. With Keep::pixels, `into` is the
    // surface the renderer draws on.
    void frame(Runtime& rt, const Viewport& vp, const Overlays* overlays = nullptr, SDL_Surface* into = nullptr);

    // The same for a target that keeps its pixels from one frame to the next (a window
    // drawn by the software renderer, `partial`): draws only what differs from the last
    // frame drawn this way, and nothing when nothing does. Without `partial` any change
    // draws everything. Returns what it drew, for the present.
    Damage::Change frame_changes(Runtime& rt, const Viewport& vp, const Overlays* overlays, bool partial,
                                 SDL_Surface* into = nullptr);
    // The target no longer shows the last frame (exposed, resized, drawn over).
    void forget_frame() { damage_.forget(); }

    ImageTextures& textures() { return textures_; }
    // A window's: the art of every scene after the first is made on worker threads while
    // the frames go on, and drawn once it is all ready (the curtains are over the scene
    // then). Otherwise a scene's first frame waits for its art.
    void make_art_in_background(bool on) { background_ = on; }
    // Waits for the art being made in the background, so that the next frame draws it all.
    void wait_for_art() {
        textures_.wait_for_background();
        damage_.forget();
    }
    double scale() const { return textures_.scale(); }

    // Art made a slice at a time, for a host whose one thread must not stall (a browser): with
    // a budget of milliseconds a turn, a new scene's art is made over as many turns as it
    // takes, and frame_changes() draws nothing until it is all made, so that the last frame
    // (the closed curtains) stays on the screen. 0, the default: all at once. An image first
    // drawn later in the scene is made in slices too, as the frames go on, and drawn once made.
    void set_art_budget(double ms) {
        art_budget_ms_ = ms;
        textures_.make_at_first_use(ms <= 0);
    }
    // (In slices, the outlined text made ahead holds the frames too; else it is made a few
    // milliseconds a frame as the frames go on.)
    bool making_art() const { return !pending_.empty() || (art_budget_ms_ > 0 && !outlines_pending_.empty()); }
    void make_more_art(); // the next slice

private:
    SDL_Renderer* r_;
    ImageTextures textures_;
    Painter painter_; // with Keep::pixels, only for where calls land
    PixelPainter pixels_;
    Typefaces faces_;
    std::unique_ptr<OverlayView> overlay_view_; // made at first use
    Damage damage_;
    std::vector<Damage::Extent> extents_;
    std::vector<SDL_Rect> bounds_;
    // Whether the drawing's first call is an opaque backdrop over the whole screen.
    bool backdrop_covers(const Draw& d, const Viewport& vp) {
        return !d.commands().empty() && painter_.covers(d.commands().front(), d.camera_x, d.camera_y, vp);
    }
    // A reading of SDL's performance counter `ms` milliseconds from now.
    static Uint64 after_ms(double ms) {
        return SDL_GetPerformanceCounter() + Uint64(ms * double(SDL_GetPerformanceFrequency()) / 1000.0);
    }
    void clear(Runtime& rt, const Viewport& vp, const SDL_Rect& screen, const SDL_Rect* area, SDL_Surface* into);
    void draw_overlays(const Overlays* overlays, const Viewport& vp);
    // Into pixels, the overlays are drawn on layers the size of `into`, premultiplied: the
    // screen shown, and the notice at full opacity, faded as it is laid over the frame.
    // Each is kept while `look` (what it shows, and where) stays the same.
    struct Layer { // (let go of in the reverse order: the view, its renderer, the surface)
        std::vector<double> look;
        Surface surface;
        Renderer renderer;
        std::unique_ptr<OverlayView> view;
    };
    Layer layer_, notice_layer_;
    double notice_alpha_ = 0; // the notice's opacity in the last frame drawn
    // Draws `overlays` on `l`; false when it cannot be made.
    bool make_layer(Layer& l, const Overlays& overlays, const Viewport& vp, const SDL_Surface* into,
                    const std::vector<double>& look);
    bool make_layers(const Overlays& overlays, const Viewport& vp, const SDL_Surface* into, const std::vector<double>& look);
    bool by_pixels() const { return textures_.keep() == Keep::pixels; }
    void make_images(Runtime& rt); // at a scene's first frame: what it draws, and no more
    std::uint64_t scene_ = ~std::uint64_t{0};
    bool background_ = false;
    std::vector<bool> wanted_now_;                    // of each image: asked for by this scene
    std::map<std::string, std::vector<int>> learned_; // of each scene: what it drew after its first frame
    std::vector<int> wanted_;
    std::vector<int> ahead_; // what the scene may draw later, made once its own art is in
    double art_budget_ms_ = 0;
    std::vector<int> pending_; // images of the scene still to make, a slice a turn
    // Outlined text the game asked for ahead: still to make, and made.
    std::vector<OutlineAhead> outlines_pending_, outlines_made_;
    int frames_in_scene_ = 0;
    void find_outlines_ahead(const Draw& d);
    const Draw* fonts_ = nullptr; // the drawing whose fonts the outlines name
    const FontInfo* scene_font(int font) const { return fonts_ ? fonts_->font_info(font) : nullptr; }
    bool make_outlines(Uint64 until); // true once all are made
};

// Reads `area` of the renderer's current target (before it is presented) and writes it
// as an opaque PNG. Returns an empty text, or what went wrong.
std::string save_png(SDL_Renderer* renderer, const SDL_Rect& area, const std::string& path);
// The same for `area` of a surface, scaled smoothly to w x h.
std::string save_png(SDL_Surface* surface, const SDL_Rect& area, int w, int h, const std::string& path);

} // namespace kv::sdl
