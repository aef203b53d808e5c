/*
 * Scales blocks of interleaved samples by a gain that is fixed or gliding. Setting a gain touches
 * no samples; apply_to does the work for both sample types. The frames left carry over between
 * calls, so one ramp may span several blocks.
 */
#include "platform/gain.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace kv {

void GainRamp::jump(double gain) {
    gain_ = target_ = std::clamp(gain, 0.0, 1.0);
    step_ = 0;
    left_ = 0;
}

void GainRamp::ramp_to(double target, std::int64_t frames) {
    target = std::clamp(target, 0.0, 1.0);
    if (frames <= 0) {
        jump(target);
        return;
    }
    target_ = target;
    left_ = frames;
    // From gain 1 to 0 over 4 frames the step is -0.25, and the frames get 0.75, 0.5, 0.25 and 0.
    step_ = (target_ - gain_) / double(frames);
}

template <class T> void GainRamp::apply_to(T* s, int frames, int channels) {
    int f = 0;
    // The ramp, one step a frame; the last step lands exactly on the target.
    for (; f < frames && left_ > 0; ++f) {
        --left_;
        // Summed steps can miss the target by a rounding error, and the exact tests for 1.0 and
        // 0.0 below would then fail.
        gain_ = left_ == 0 ? target_ : gain_ + step_;
        for (int c = 0; c < channels; ++c, ++s) {
            if constexpr (std::is_same_v<T, float>) *s = static_cast<float>(*s * gain_);
            else *s = static_cast<T>(std::lround(*s * gain_));
        }
    }
    if (f == frames || gain_ == 1.0) return;
    const std::size_t rest = static_cast<std::size_t>(frames - f) * static_cast<std::size_t>(channels);
    if (gain_ == 0.0) {
        std::fill(s, s + rest, T(0));
        return;
    }
    for (std::size_t i = 0; i < rest; ++i) {
        if constexpr (std::is_same_v<T, float>) s[i] = static_cast<float>(s[i] * gain_);
        else s[i] = static_cast<T>(std::lround(s[i] * gain_));
    }
}

void GainRamp::apply(std::int16_t* samples, int frames, int channels) { apply_to(samples, frames, channels); }
void GainRamp::apply(float* samples, int frames, int channels) { apply_to(samples, frames, channels); }

} // namespace kv
