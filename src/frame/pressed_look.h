#pragma once
// A button's pressed look: drawn from the frame of a press (the press handlers run before the
// drawing of their frame) until the pointer lets go, and for a few frames more after a quick
// tap, so that every press is seen at once, also one that the button then ignores.
#include "platform/runtime.h"

#include <functional>
#include <string_view>
#include <vector>

namespace kv {

// A tap shows the look for at least this long: a fifth of a second.
inline constexpr int kPressedFrames = 12;

struct PressedLook {
    // Drawn in the place of the button's own image: the button's frame when the image has
    // that many, else frame 0. -1: the button's own image, drawn smaller.
    int image = -1;
    // Drawn over it (frame 0), at the same place and scale. -1: nothing.
    int over = -1;
    // The button's own image pushed in by this much when it stands for the pressed image.
    double sink = 0.92;
    // Whether a press on the button's box is the button's (empty: every one is). A press it
    // refuses neither shows nor reaches the button's press handler.
    std::function<bool(const Entity&)> takes;
    // Whether a press it takes shows (empty: every one does); the press reaches the button's
    // handler all the same.
    std::function<bool(const Entity&)> shows;
};

// Gives every entity of `k` the look while it is pressed. Call it after the kind's press,
// release and draw handlers are set: it keeps them and runs them as before, but for the draw
// handler while the look shows, so that one must do nothing but draw.
void give_pressed_look(Runtime& rt, Kind& k, PressedLook look);
// The same with the image NAME_pulsado of the art, in the place of the button's own.
void give_pressed_look(Runtime& rt, Kind& k, std::string_view image_name);

// Has `image` made with the scene in which an entity of `k` is first drawn: drawn unseen
// (opacity 0) in that frame, the first a window makes a scene's art for. An image first
// drawn later is rasterised in the frame that first draws it, which holds that frame back
// (a press on a big sign's button, for one).
void make_with_scene(Runtime& rt, Kind& k, int image);

} // namespace kv
