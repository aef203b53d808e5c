#pragma once
#include <atomic>
#include <cstdint>

namespace kv::sdl {

// The gain of one playing sound, moved in a straight line to a target over a number of
// sample frames. A gain of 0 is silence, not an end: the sound goes on and can be brought
// back. Lives on the audio thread.
class GainRamp {
public:
    void jump(double gain); // at once
    void ramp_to(double target, std::int64_t frames); // from where it stands now; 0: at once

    double gain() const { return gain_; }
    double target() const { return target_; }
    bool ramping() const { return left_ > 0; }

    // Multiplies `frames` interleaved sample frames of `channels` samples by the gain,
    // advancing the ramp by one step per frame.
    void apply(std::int16_t* samples, int frames, int channels);
    void apply(float* samples, int frames, int channels);

private:
    template <class T> void apply_to(T* samples, int frames, int channels);
    double gain_ = 1, target_ = 1, step_ = 0;
    std::int64_t left_ = 0;
};

// A gain set from the game's thread and applied on the audio thread. The game posts the
// newest request; the audio thread takes it before its next block. Requests are packed in
// one atomic word, so neither side ever waits for the other.
class GainControl {
public:
    // Game thread: move to `gain` (0..1) over `frames` sample frames (0: at once).
    void request(double gain, std::uint32_t frames);

    // Audio thread: takes any new request, then applies the gain to a block.
    template <class T> void apply(T* samples, int frames, int channels) {
        take();
        ramp_.apply(samples, frames, channels);
    }
    const GainRamp& ramp() const { return ramp_; } // audio thread (or once it has stopped)

private:
    void take();
    std::atomic<std::uint64_t> request_{0};
    std::uint16_t seen_ = 0;
    GainRamp ramp_;
};

} // namespace kv::sdl
