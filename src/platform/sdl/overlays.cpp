#include "platform/sdl/overlays.h"

#include <algorithm>

namespace kv::sdl {

void Overlays::show(Screen s) {
    screen_ = std::move(s);
    shown_frames_ = 0;
    // The buttons' boxes stay as last drawn until this screen is: the guard's frames cover
    // the draw, and a screen that looks as the last one did is drawn from its kept layer.
}

void Overlays::show_from_next_frame(Screen s) { coming_ = std::move(s); }

bool Overlays::press(double x, double y) {
    if (!showing()) return false;
    if (shown_frames_ < kGuardFrames) return true;
    if (!screen_.action.empty() && screen_.on_action && boxes_->first.holds(x, y)) {
        // The handler may show another screen in this one's place: it is called on a copy.
        const auto act = screen_.on_action;
        act();
    } else if (screen_.entry) {
        if (boxes_->second.holds(x, y)) enter();
    } else {
        close();
    }
    return true;
}

namespace {
std::size_t characters(const std::string& utf8) {
    std::size_t n = 0;
    for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}
} // namespace

void Overlays::type(const std::string& utf8) {
    if (!typing()) return;
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t end = at + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
        const std::string one = utf8.substr(at, end - at);
        at = end;
        if (one.size() == 1 && (static_cast<unsigned char>(one[0]) < 0x20 || one[0] == 0x7F)) continue;
        if (characters(screen_.text) >= screen_.max_chars) break;
        screen_.text += one;
    }
}

void Overlays::erase() {
    if (!typing()) return;
    std::string& t = screen_.text;
    while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
    if (!t.empty()) t.pop_back();
}

void Overlays::enter() {
    if (!typing() || !screen_.on_enter) return;
    const auto give = screen_.on_enter;
    give(screen_.text);
}

bool Overlays::back() {
    if (!showing()) return false;
    close();
    return true;
}

void Overlays::notify(std::string text, int frames) {
    notice_ = std::move(text);
    // At least 1, so that tick() can count down to 0 and clear the text.
    notice_left_ = std::max(1, frames);
}

double Overlays::notice_alpha() const {
    if (notice_left_ <= 0) return 0;
    // With 15 frames left this gives 0.5.
    return std::min(1.0, notice_left_ / 30.0);
}

void Overlays::tick() {
    if (coming_) {
        show(std::move(*coming_));
        coming_.reset();
    } else if (showing()) {
        ++shown_frames_;
    }
    if (showing() && screen_.live) {
        const auto live = screen_.live;
        live(screen_);
    }
    if (notice_left_ > 0 && --notice_left_ == 0) notice_.clear();
}

} // namespace kv::sdl
