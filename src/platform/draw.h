#pragma once
#include "platform/colour.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class Blend { normal, additive };
enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };

// An image font: a multi-frame image whose frames are the glyphs of consecutive characters.
struct FontInfo {
    int image = -1;
    int first = 32;           // the character of frame 0
    bool proportional = true; // each glyph as wide as its frame's visible part
    int gap = 0;              // pixels between glyphs (negative: they overlap)
};

// Outlined text the game will write in `font`: its glyphs in each of `fills` inside a rim of
// `rim` reaching `width`, made by the backend ahead of their first use.
struct OutlineAhead {
    int font = -1;
    Colour rim;
    int width = 0;
    std::vector<Colour> fills;
};

struct Vertex {
    double x = 0, y = 0;
    Colour colour;
    double alpha = 1;
    friend bool operator==(const Vertex&, const Vertex&) = default;
};

// One drawing call, in scene coordinates. A backend renders the list of a frame in order.
struct DrawCmd {
    enum class Type { image, text, strip, disc } type = Type::image;
    Blend blend = Blend::normal;
    Colour colour; // image tint, text colour, disc centre colour
    double alpha = 1;
    // image
    int image = -1;
    int frame = 0;
    double x = 0, y = 0;
    double xscale = 1, yscale = 1, angle = 0; // angle in degrees, counter-clockwise
    // text (x, y as above)
    int font = -1;
    std::string text;
    HAlign halign = HAlign::left;
    VAlign valign = VAlign::top;
    // triangle strip
    std::vector<Vertex> vertices;
    // disc: centre (x, y), radius, and the colour at the rim; outlined text: its rim
    double radius = 0;
    Colour rim;
    int outline = 0;           // outlined text: the rim's reach
    bool keep_in_view = false; // text: drawn shifted inward by what would pass the view's sides

    // The same call draws the same pixels: a backend redraws only what changed.
    friend bool operator==(const DrawCmd&, const DrawCmd&) = default;
};

// The drawing interface of the handlers. Its state (colour, opacity, font, alignment,
// blending) is global: it stays as the last call left it, across entities and frames.
class Draw {
public:
    // State.
    void set_colour(Colour c) { colour_ = c; }
    void set_alpha(double a) { alpha_ = a; }
    void set_font(int font) { font_ = font; }
    void set_halign(HAlign h) { halign_ = h; }
    void set_valign(VAlign v) { valign_ = v; }
    void set_blend(Blend b) { blend_ = b; }
    Colour colour() const { return colour_; }
    double alpha() const { return alpha_; }
    int font() const { return font_; }
    HAlign halign() const { return halign_; }
    VAlign valign() const { return valign_; }
    Blend blend() const { return blend_; }

    // Fonts.
    int add_font(FontInfo f);
    const FontInfo* font_info(int font) const;
    const std::vector<FontInfo>& fonts() const { return fonts_; }
    // Forgets every font (a repeated boot builds them again).
    void clear_fonts() {
        fonts_.clear();
        outlines_ahead_.clear();
    }
    // Asks for outlined text to be made ahead (once for each font, rim and width).
    void outline_ahead(const OutlineAhead& o);
    const std::vector<OutlineAhead>& outlines_ahead() const { return outlines_ahead_; }
    // Asks for an image that the scene begun may draw later than its first frame (a
    // power-up, a blast, a particle) to be made ahead, beside the frames, so that no frame
    // waits for it to be made. Forgotten when the next scene begins.
    void art_ahead(int image) { art_ahead_.push_back(image); }
    const std::vector<int>& art_ahead() const { return art_ahead_; }
    void clear_art_ahead() { art_ahead_.clear(); }

    // Calls. Images are drawn with their own tint and opacity, not the global ones.
    void image(int image, int frame, double x, double y, double xscale = 1, double yscale = 1, double angle = 0,
               Colour tint = kWhite, double alpha = 1);
    void text(double x, double y, std::string_view s); // current font, colour, opacity, alignment
    // The same text inside a rim of `rim` colour reaching `width` pixels around it: what
    // drawing it in the rim colour at every whole offset up to `width` and then once in the
    // current colour on top would show, in one call. `keep_in_view`: a text that would pass a
    // side of the view is drawn shifted inward by as much (its position stays).
    void text_outlined(double x, double y, std::string_view s, Colour rim, int width, bool keep_in_view = false);
    void strip_begin();
    void strip_vertex(double x, double y, Colour c, double alpha);
    void strip_vertex(double x, double y, double alpha) { strip_vertex(x, y, colour_, alpha); }
    void strip_end(); // draws the strip with the current blending
    void disc(double cx, double cy, double radius, Colour centre, Colour rim, double alpha = 1);

    const std::vector<DrawCmd>& commands() const { return cmds_; }
    void clear_commands() { cmds_.clear(); }
    // Off: the calls keep and change the state but make no commands (nothing will draw them).
    void set_recording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }

    // The camera the commands were drawn for: the scene's top-left corner on the screen.
    // (A scene change after the drawing moves the runtime's camera, not this one.)
    double camera_x = 0, camera_y = 0;
    // Which scene the commands were drawn for: the count of scenes begun so far.
    std::uint64_t scene = 0;

private:
    std::vector<DrawCmd> cmds_;
    std::vector<FontInfo> fonts_;
    std::vector<OutlineAhead> outlines_ahead_;
    std::vector<int> art_ahead_;
    std::vector<Vertex> strip_;
    Colour colour_ = kWhite;
    double alpha_ = 1;
    int font_ = -1;
    HAlign halign_ = HAlign::left;
    VAlign valign_ = VAlign::top;
    Blend blend_ = Blend::normal;
    bool recording_ = true;
};

} // namespace kv
