#include "platform/sdl/overlays.h"

#include <algorithm>

namespace kv::sdl {

void Overlays::show(Screen s) {
    screen_ = std::move(s);
    shown_frames_ = 0;
}

void Overlays::show_from_next_frame(Screen s) { coming_ = std::move(s); }

bool Overlays::press() {
    if (!showing()) return false;
    if (shown_frames_ >= kGuardFrames) close();
    return true;
}

bool Overlays::back() {
    if (!showing()) return false;
    close();
    return true;
}

void Overlays::notify(std::string text, int frames) {
    notice_ = std::move(text);
    notice_left_ = std::max(1, frames);
}

double Overlays::notice_alpha() const {
    if (notice_left_ <= 0) return 0;
    return std::min(1.0, notice_left_ / 30.0);
}

void Overlays::tick() {
    if (coming_) {
        show(std::move(*coming_));
        coming_.reset();
    } else if (showing()) {
        ++shown_frames_;
    }
    if (notice_left_ > 0 && --notice_left_ == 0) notice_.clear();
}

} // namespace kv::sdl
