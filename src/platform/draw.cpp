/*
 * Records drawing calls as a list of commands, each holding a copy of the state it needs, so that
 * later changes of colour, font or blending leave it as it was. With recording off the calls add
 * no commands. Strips are gathered vertex by vertex between strip_begin and strip_end, and become
 * one command at the end.
 */
#include "platform/draw.h"

namespace kv {

int Draw::add_font(FontInfo f) {
    fonts_.push_back(f);
    return static_cast<int>(fonts_.size()) - 1;
}

const FontInfo* Draw::font_info(int font) const {
    // The default font of -1 gives null here. The pointer returned lasts only until the font list
    // next changes.
    if (font < 0 || font >= static_cast<int>(fonts_.size())) return nullptr;
    return &fonts_[static_cast<std::size_t>(font)];
}

void Draw::image(int image, int frame, double x, double y, double xscale, double yscale, double angle, Colour tint,
                 double alpha) {
    if (!recording_) return;
    DrawCmd c;
    c.type = DrawCmd::Type::image;
    c.blend = blend_;
    c.image = image;
    c.frame = frame;
    c.x = x;
    c.y = y;
    c.xscale = xscale;
    c.yscale = yscale;
    c.angle = angle;
    c.colour = tint;
    c.alpha = alpha;
    cmds_.push_back(std::move(c));
}

void Draw::text(double x, double y, std::string_view s) {
    if (!recording_) return;
    DrawCmd c;
    c.type = DrawCmd::Type::text;
    c.blend = blend_;
    c.x = x;
    c.y = y;
    c.font = font_;
    c.text = std::string(s);
    c.colour = colour_;
    c.alpha = alpha_;
    c.halign = halign_;
    c.valign = valign_;
    cmds_.push_back(std::move(c));
}

void Draw::text_outlined(double x, double y, std::string_view s, Colour rim, int width, bool keep_in_view) {
    text(x, y, s);
    // With recording off, text() added nothing, so back() would change an earlier command or reach
    // into an empty list.
    if (!recording_) return;
    cmds_.back().keep_in_view = keep_in_view;
    if (width <= 0) return;
    cmds_.back().rim = rim;
    cmds_.back().outline = width;
}

void Draw::outline_ahead(const OutlineAhead& o) {
    for (const OutlineAhead& a : outlines_ahead_)
        if (a.font == o.font && a.rim == o.rim && a.width == o.width) return;
    outlines_ahead_.push_back(o);
}

void Draw::strip_begin() { strip_.clear(); }

void Draw::strip_vertex(double x, double y, Colour col, double alpha) {
    if (recording_) strip_.push_back(Vertex{x, y, col, alpha});
}

void Draw::strip_end() {
    if (!recording_) return;
    DrawCmd c;
    c.type = DrawCmd::Type::strip;
    c.blend = blend_;
    c.vertices = std::move(strip_);
    // A moved-from vector has no promised content, so it is emptied for the next strip.
    strip_.clear();
    cmds_.push_back(std::move(c));
}

void Draw::disc(double cx, double cy, double radius, Colour centre, Colour rim, double alpha) {
    if (!recording_) return;
    DrawCmd c;
    c.type = DrawCmd::Type::disc;
    c.blend = blend_;
    c.x = cx;
    c.y = cy;
    c.radius = radius;
    c.colour = centre;
    c.rim = rim;
    c.alpha = alpha;
    cmds_.push_back(std::move(c));
}

} // namespace kv
