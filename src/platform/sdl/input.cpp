/*
 * Turns SDL mouse, touch and key events into press, move, release and back calls on a sink, in
 * scene coordinates. handle chooses the events that count and passes them to down, moved and up,
 * which share held_ and last_. A press starts only while none is held, so each press the sink gets
 * is ended by one release before the next begins.
 */
#include "platform/sdl/input.h"

namespace kv::sdl {

Point PointerInput::scene(const InputGeometry& g, double wx, double wy) const {
    Point p = target_to_logical(g.vp, wx, wy);
    // With the viewport at x 100, scale 2 and camera_x 30, window x 300 becomes (300 - 100) / 2 +
    // 30 = 130.
    return {p.x + g.camera_x, p.y + g.camera_y};
}

void PointerInput::down(const InputGeometry& g, double wx, double wy, InputSink& sink) {
    if (held_ || !g.vp.contains(wx, wy)) return;
    held_ = true;
    last_ = scene(g, wx, wy);
    sink.press(last_.x, last_.y);
}

void PointerInput::moved(const InputGeometry& g, double wx, double wy, InputSink& sink) {
    if (!held_) return;
    last_ = scene(g, wx, wy);
    sink.move(last_.x, last_.y);
}

void PointerInput::up(const InputGeometry& g, double wx, double wy, InputSink& sink) {
    if (!held_) return;
    // Cleared before the sink is told, so that a cancel called from within release finds nothing
    // left to end.
    held_ = false;
    last_ = scene(g, wx, wy);
    sink.release(last_.x, last_.y);
}

void PointerInput::cancel(InputSink& sink) {
    if (!held_) return;
    held_ = false;
    sink.release(last_.x, last_.y);
}

bool PointerInput::handle(const SDL_Event& e, const InputGeometry& g, InputSink& sink) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        // by_finger_ may change only while nothing is held; otherwise a click during a touch would
        // cut the finger off from its own press.
        if (!held_) by_finger_ = false, down(g, e.button.x, e.button.y, sink);
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        if (!by_finger_) moved(g, e.motion.x, e.motion.y, sink);
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        if (!by_finger_) up(g, e.button.x, e.button.y, sink);
        return true;
    case SDL_FINGERDOWN:
        if (held_) return true; // a second finger
        by_finger_ = true;
        finger_ = e.tfinger.fingerId;
        down(g, e.tfinger.x * g.window_w, e.tfinger.y * g.window_h, sink);
        return true;
    case SDL_FINGERMOTION:
        if (by_finger_ && e.tfinger.fingerId == finger_) moved(g, e.tfinger.x * g.window_w, e.tfinger.y * g.window_h, sink);
        return true;
    case SDL_FINGERUP:
        if (by_finger_ && e.tfinger.fingerId == finger_) up(g, e.tfinger.x * g.window_w, e.tfinger.y * g.window_h, sink);
        return true;
    case SDL_KEYDOWN:
        if (e.key.repeat) return false;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE || e.key.keysym.sym == SDLK_AC_BACK) {
            sink.back();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace kv::sdl
