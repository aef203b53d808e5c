#pragma once
#include <SDL.h>

namespace kv::app {

// Fullscreen and back for the game's window (F11, Alt+Enter, --fullscreen). Where a window
// manager makes windows fullscreen, SDL asks it to. An X display without one ignores the
// request while SDL goes on drawing a picture of the display's size into the window, of
// which only a strip shows; there the window is moved over the whole display by hand and
// put back where it stood.
class Fullscreen {
public:
    explicit Fullscreen(SDL_Window* window) : window_(window) {}

    bool on() const;
    void toggle();
    void enter();

private:
    void leave();

    SDL_Window* window_;
    bool by_hand_ = false; // the window was moved over the display by hand
    SDL_Rect before_{};    // where it stood then
};

// Whether fullscreen can be left to the window manager: false only on an X display with no
// window manager that follows the desktop standards (_NET_SUPPORTING_WM_CHECK).
bool window_manager_does_fullscreen(SDL_Window* window);

} // namespace kv::app
