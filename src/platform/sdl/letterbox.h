#pragma once

namespace kv::sdl {

// Where the portrait logical screen stands inside a window (or any drawing target): the
// largest rectangle of the screen's shape that fits, centred, with bars on the other two
// sides. All values are in the target's units (window points for the pointer, pixels for
// drawing: on a high-density display the two differ).
struct Viewport {
    double x = 0, y = 0; // top-left corner of the logical screen
    double w = 0, h = 0;
    double scale = 0; // target units per logical pixel; 0 when the target has no area

    bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct Point {
    double x = 0, y = 0;
};

// The viewport of a logical screen of logical_w x logical_h in a target of target_w x
// target_h. Its corner lies on whole units, so that the drawing stays sharp.
Viewport fit_viewport(double target_w, double target_h, double logical_w, double logical_h);

// A point of the target on the logical screen (outside the screen when it lies on a bar).
Point target_to_logical(const Viewport& v, double px, double py);

// A point of the logical screen in the target.
Point logical_to_target(const Viewport& v, double lx, double ly);

// The scale of the first window (window points per logical pixel): the one asked for (0:
// none) when it fits a desktop's usable area, else the largest that fits, leaving room for
// the window's frame; the one asked for when the area is unknown (0 by 0), or 1 if none was.
double window_scale(double asked, double usable_w, double usable_h, double logical_w = 512, double logical_h = 910);

} // namespace kv::sdl
