#pragma once
#include <cstdint>

namespace kv {

// The gain of one playing sound, moved in a straight line to a target over a number of
// sample frames. A gain of 0 is silence, not an end: the sound goes on and can be brought
// back.
class GainRamp {
public:
    void jump(double gain);                           // at once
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

} // namespace kv
