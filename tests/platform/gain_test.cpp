#include "platform/gain.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv {
namespace {

// A block of `frames` stereo frames, every sample at full scale.
std::vector<std::int16_t> loud(int frames) { return std::vector<std::int16_t>(std::size_t(frames) * 2, 10000); }

TEST(GainRamp, FadeReachesItsTargetOnTheLastFrameAndStaysThere) {
    GainRamp r;
    r.ramp_to(0, 100);
    auto a = loud(100);
    r.apply(a.data(), 100, 2);
    EXPECT_EQ(a[0], 9900);  // the first frame already one step down
    EXPECT_EQ(a[1], 9900);  // both channels alike
    EXPECT_EQ(a[98], 5000); // half-way
    EXPECT_EQ(a[198], 0);   // the last frame on the target
    EXPECT_FALSE(r.ramping());
    auto b = loud(10);
    r.apply(b.data(), 10, 2);
    EXPECT_EQ(b, std::vector<std::int16_t>(20, 0));
}

TEST(GainRamp, RampSpanningBlocksIsOneStraightLine) {
    GainRamp whole, split;
    whole.ramp_to(0.5, 300);
    split.ramp_to(0.5, 300);
    auto a = loud(400), b = loud(400);
    whole.apply(a.data(), 400, 2);
    split.apply(b.data(), 150, 2);
    split.apply(b.data() + 300, 250, 2);
    EXPECT_EQ(a, b);
}

TEST(GainRamp, NewFadeStartsWhereTheOldOneStands) {
    GainRamp r;
    r.ramp_to(0, 100);
    auto a = loud(50);
    r.apply(a.data(), 50, 2);
    EXPECT_NEAR(r.gain(), 0.5, 1e-9);
    r.ramp_to(1, 50); // back up from 0.5, not from 0 or 1
    auto b = loud(50);
    r.apply(b.data(), 50, 2);
    EXPECT_EQ(b[0], 5100);
    EXPECT_EQ(b[98], 10000);
}

TEST(GainRamp, SilentSoundCanBeFadedBack) {
    GainRamp r;
    r.ramp_to(0, 0);
    auto a = loud(4);
    r.apply(a.data(), 4, 2);
    EXPECT_EQ(a, std::vector<std::int16_t>(8, 0));
    r.ramp_to(1, 4);
    auto b = loud(4);
    r.apply(b.data(), 4, 2);
    EXPECT_EQ(b, (std::vector<std::int16_t>{2500, 2500, 5000, 5000, 7500, 7500, 10000, 10000}));
}

TEST(GainRamp, FloatSamplesAndOutOfRangeTargets) {
    GainRamp r;
    r.ramp_to(3.0, 0);  // clamped to 1
    r.ramp_to(-1.0, 2); // clamped to 0
    std::vector<float> s = {1, 1, 1, 1};
    r.apply(s.data(), 2, 2);
    EXPECT_FLOAT_EQ(s[0], 0.5f);
    EXPECT_FLOAT_EQ(s[2], 0.0f);
}

} // namespace
} // namespace kv
