#pragma once
#include "platform/draw.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace kv::sdl {

// What of the screen one drawing list changes against the last one drawn.
//
// Calls that stand in both lists, unchanged and in the same order among themselves, draw
// the same pixels; only where a call of either list stands alone can the screen differ.
// Those places are handed back as a few rectangles that do not overlap (or as "everything"
// once they cover most of the screen). A call that draws differently when it is cut (a
// scaled or turned image: its pixels are sampled from where the cut falls) lies wholly in
// one rectangle or outside them all, so that a redraw clipped to the rectangles paints
// exactly what a whole redraw would.
class Damage {
public:
    struct Change {
        bool none = false;           // the screen stays as it is
        bool full = false;           // draw it all
        std::vector<SDL_Rect> rects; // otherwise: redraw these
    };
    // Target pixels that a call may touch (empty when it touches none), and whether it must
    // be drawn whole.
    struct Extent {
        SDL_Rect rect{0, 0, 0, 0};
        bool whole = false;
    };
    using Bounds = std::function<Extent(const DrawCmd&)>;

    // `screen`: the area of the target the lists draw into; `context`: anything else the
    // picture depends on (a change of it redraws everything).
    // `extents` holds the Extent of every call of `now`.
    Change compare(const std::vector<DrawCmd>& now, const std::vector<Extent>& extents, const SDL_Rect& screen,
                   const std::vector<double>& context, const Bounds& bounds);
    // Keeps the list as the one on the screen.
    void remember(const std::vector<DrawCmd>& drawn, const std::vector<double>& context);
    // The screen no longer shows the last list (it was exposed, resized, drawn over).
    void forget() { known_ = false; }

private:
    std::vector<DrawCmd> last_;
    std::vector<double> context_;
    bool known_ = false;
    std::vector<std::pair<std::uint64_t, std::size_t>> old_by_hash_; // scratch of compare
    std::vector<char> old_matched_;
};

} // namespace kv::sdl
