#pragma once

namespace kv::sdl {

// The game's fixed rate against the real clock: told how much real time passed since it was
// last asked, it says how many frames to run now, so that the game runs at 60 frames a
// second whatever the display's refresh rate.
//
// Time owed is carried from one call to the next, so a display slightly faster or slower
// than 60 Hz, or an uneven loop, still averages 60 frames a second. It never runs more
// than kMaxBurst frames at once, and a stall longer than kStall (a dragged window, a
// debugger, a machine waking up) is forgotten: the game then runs one frame and goes on
// from there instead of racing to catch up.
class FrameClock {
public:
    static constexpr double kStall = 0.25; // seconds
    static constexpr int kMaxBurst = 3;    // keeps 60 a second on displays down to 20 Hz

    explicit FrameClock(double fps = 60) : frame_(1.0 / fps) {}

    // `elapsed`: real seconds since the last call. Returns the frames to run now.
    int advance(double elapsed);

    // Seconds until the next frame is due (0 when one is due now).
    double until_next() const { return owed_ >= frame_ ? 0 : frame_ - owed_; }

private:
    double frame_;
    double owed_ = 0; // real time not yet turned into frames
};

} // namespace kv::sdl
