#include "platform/sdl/clock.h"

#include <algorithm>
#include <cmath>

namespace kv::sdl {

int FrameClock::advance(double elapsed) {
    if (!(elapsed > 0)) return 0; // also NaN: a clock that went backwards
    if (elapsed > kStall) {
        owed_ = 0;
        return 1;
    }
    owed_ += elapsed;
    // A hair of tolerance, so that sixty steps of exactly 1/60 s make sixty frames.
    int n = static_cast<int>(std::floor(owed_ / frame_ + 1e-6));
    n = std::min(n, kMaxBurst);
    owed_ = std::clamp(owed_ - n * frame_, 0.0, frame_);
    return n;
}

} // namespace kv::sdl
