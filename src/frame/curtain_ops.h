#pragma once
// The curtain moves that the screens and the back key start. Every move lasts 60 frames
// and eases in and out, so a timer of 60 frames set with it fires in the frame in which the
// curtains meet.
#include "frame/game.h"

namespace kv {

inline constexpr int kCurtainFrames = 60;
inline constexpr int kCurtainEase = 13;

// A fresh pair, closed at the camera, parting to 540 pixels either side of it.
inline void open_curtains(Game& game) {
    Runtime& rt = game.rt;
    const double left = rt.camera_left, top = rt.camera_top;
    Entity& c1 = rt.create("cortina1", left, top);
    Entity& c2 = rt.create("cortina2", left, top);
    rt.ease_to(c1, left + 540, c1.y, kCurtainFrames, kCurtainEase);
    rt.ease_to(c2, left - 540, c2.y, kCurtainFrames, kCurtainEase);
}

// The map's opening: a pair at the scene's origin, parting to (540, 0) and (-540, 0).
inline void open_curtains_on_map(Game& game) {
    Runtime& rt = game.rt;
    rt.create("cortina1", 0, 0);
    rt.create("cortina2", 0, 0);
    rt.each("cortina1", [&](Entity& e) {
        e.visible = true;
        rt.ease_to(e, 540, 0, kCurtainFrames, kCurtainEase);
    });
    rt.each("cortina2", [&](Entity& e) {
        e.visible = true;
        rt.ease_to(e, -540, 0, kCurtainFrames, kCurtainEase);
    });
}

// Every curtain slides from where it stands to x = 0.
inline void close_curtains_in_place(Game& game) {
    Runtime& rt = game.rt;
    for (const char* k : {"cortina1", "cortina2"})
        rt.each(k, [&](Entity& e) { rt.ease_to(e, 0, e.y, kCurtainFrames, kCurtainEase); });
}

// Every curtain starts again from 540 pixels either side of the camera, in view, and meets
// at the camera.
inline void close_curtains_from_sides(Game& game) {
    Runtime& rt = game.rt;
    const double left = rt.camera_left, top = rt.camera_top;
    rt.each("cortina1", [&](Entity& e) {
        e.x = left + 540, e.y = top, e.visible = true;
        rt.ease_to(e, left, top, kCurtainFrames, kCurtainEase);
    });
    rt.each("cortina2", [&](Entity& e) {
        e.x = left - 540, e.y = top, e.visible = true;
        rt.ease_to(e, left, top, kCurtainFrames, kCurtainEase);
    });
}

} // namespace kv
