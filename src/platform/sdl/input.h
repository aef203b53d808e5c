#pragma once
#include "platform/sdl/letterbox.h"

#include <SDL.h>

namespace kv::sdl {

// Where the translated input goes (the runtime, or the overlays in front of it), in
// scene coordinates.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void press(double x, double y) = 0;
    virtual void move(double x, double y) = 0;
    virtual void release(double x, double y) = 0;
    virtual void back() = 0;
};

// How a window point becomes a scene point: the window's size in points (finger events
// come as fractions of it), the logical screen's viewport in those points, and the camera.
struct InputGeometry {
    double window_w = 0, window_h = 0;
    Viewport vp;
    double camera_x = 0, camera_y = 0;
};

// The one pointer of the game, driven by the mouse's left button or by one finger. A
// touch screen sends each touch twice, as finger events and as emulated mouse events
// (which == SDL_TOUCH_MOUSEID); the emulated ones are ignored. A press on the bars
// beside the logical screen is ignored; moves are sent only while the pointer is held,
// and a release always ends a press, wherever it lands. The second finger of a
// multi-touch is ignored. Escape, Backspace and the phone's back key are the back key.
class PointerInput {
public:
    // Returns whether the event was input of the pointer or the back key.
    bool handle(const SDL_Event& e, const InputGeometry& g, InputSink& sink);
    // Ends a press that is held (the window lost the focus), where the pointer last was.
    void cancel(InputSink& sink);
    bool held() const { return held_; }

private:
    Point scene(const InputGeometry& g, double wx, double wy) const;
    void down(const InputGeometry& g, double wx, double wy, InputSink& sink);
    void moved(const InputGeometry& g, double wx, double wy, InputSink& sink);
    void up(const InputGeometry& g, double wx, double wy, InputSink& sink);

    bool held_ = false;
    bool by_finger_ = false;
    SDL_FingerID finger_ = 0;
    Point last_;
};

} // namespace kv::sdl
