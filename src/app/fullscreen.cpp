/*
 * Switches a window in and out of fullscreen, through SDL where a window manager can do it, else
 * by stretching the window over its display. enter() picks the way, and leave() undoes the one
 * used, which by_hand_ remembers, with the old bounds in before_. on() is true for either way, so
 * a second enter() cannot overwrite those bounds.
 */
#include "app/fullscreen.h"

#include <SDL_syswm.h>

#include <cstring>

namespace kv::app {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11) && KIVARO_X11
// The window that a standards-following window manager names on the root window, if it is
// still there and names itself in turn (a manager that died leaves the root's property).
Window named_window(Display* d, Window on, Atom check) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window w = None;
    // Xlib hands back format 32 items as C longs, 8 bytes each on 64-bit Linux; Window has that
    // size too, so the copy takes one whole item.
    if (XGetWindowProperty(d, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        std::memcpy(&w, data, sizeof w);
    if (data) XFree(data);
    return w;
}
#endif

} // namespace

bool window_manager_does_fullscreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && KIVARO_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* d = info.info.x11.display;
    // True looks the atom up without creating it: None means no client of this X server has
    // interned it, so no manager can have set the property.
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    const Window wm = named_window(d, DefaultRootWindow(d), check);
    return wm != None && named_window(d, wm, check) == wm;
#else
    (void)window;
    return true;
#endif
}

bool Fullscreen::on() const { return by_hand_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Fullscreen::toggle() {
    if (on()) leave();
    else enter();
}

void Fullscreen::enter() {
    if (on()) return;
    if (window_manager_does_fullscreen(window_)) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return; // it stays as it was
    SDL_GetWindowPosition(window_, &before_.x, &before_.y);
    SDL_GetWindowSize(window_, &before_.w, &before_.h);
    // SDL's own flag stays clear on this path; without by_hand_, on() would say false and leave()
    // would not restore before_.
    by_hand_ = true;
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
}

void Fullscreen::leave() {
    if (!by_hand_) {
        SDL_SetWindowFullscreen(window_, 0);
        return;
    }
    by_hand_ = false;
    SDL_SetWindowSize(window_, before_.w, before_.h);
    SDL_SetWindowPosition(window_, before_.x, before_.y);
}

} // namespace kv::app
