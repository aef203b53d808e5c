#include "platform/sdl/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv::sdl {
namespace {

// Runs the clock over a list of real-time steps; returns the frames of each call.
std::vector<int> run(FrameClock& c, const std::vector<double>& steps) {
    std::vector<int> out;
    for (double s : steps) out.push_back(c.advance(s));
    return out;
}

struct RateCase {
    const char* what;
    double refresh_hz;
    double seconds;
    int max_per_call;
};

TEST(FrameClock, SixtyFramesASecondWhateverTheDisplay) {
    const RateCase cases[] = {
        {"60 Hz display", 60, 10, 1}, {"59.94 Hz display", 59.94, 10, 1}, {"144 Hz display", 144, 10, 1},
        {"30 Hz display", 30, 10, 2}, {"24 Hz display", 24, 10, 3},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.what);
        FrameClock clock;
        long frames = 0;
        int most = 0;
        const int calls = int(c.seconds * c.refresh_hz);
        for (int i = 0; i < calls; ++i) {
            int n = clock.advance(1.0 / c.refresh_hz);
            frames += n;
            most = std::max(most, n);
        }
        EXPECT_NEAR(double(frames), calls / c.refresh_hz * 60, 1.0);
        EXPECT_LE(most, c.max_per_call);
    }
}

TEST(FrameClock, UnevenLoopStillAveragesSixty) {
    FrameClock clock;
    // Alternating late and early turns: 9 ms, 24 ms, ...
    long frames = 0;
    for (int i = 0; i < 600; ++i) frames += clock.advance(i % 2 ? 0.024 : 0.009);
    EXPECT_NEAR(double(frames), 600 * 0.0165 * 60, 1.0);
}

TEST(FrameClock, NoCatchUpBurstAfterAStall) {
    FrameClock clock;
    EXPECT_EQ(run(clock, {1 / 60.0, 1 / 60.0}), (std::vector<int>{1, 1}));
    // Five seconds without a turn (a dragged window): one frame, then on as before.
    EXPECT_EQ(clock.advance(5.0), 1);
    EXPECT_EQ(run(clock, {1 / 60.0, 1 / 60.0, 1 / 60.0}), (std::vector<int>{1, 1, 1}));
}

TEST(FrameClock, ShortHitchIsCaughtUpOnlyAFewFramesAtATime) {
    FrameClock clock;
    // 200 ms late, under the stall limit: at most kMaxBurst frames now, the rest forgotten
    // but one frame's worth.
    const int n = clock.advance(0.2);
    EXPECT_EQ(n, FrameClock::kMaxBurst);
    EXPECT_LE(clock.advance(0.0), 1);
    EXPECT_LE(clock.advance(1 / 60.0), 2);
}

TEST(FrameClock, TimeThatDidNotPassRunsNothing) {
    FrameClock clock;
    EXPECT_EQ(run(clock, {0.0, -1.0, 0.004, 0.004, 0.004}), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(clock.advance(0.005), 1); // 17 ms in all
}

TEST(FrameClock, SaysHowLongUntilTheNextFrame) {
    FrameClock clock;
    EXPECT_NEAR(clock.until_next(), 1 / 60.0, 1e-9);
    clock.advance(0.010);
    EXPECT_NEAR(clock.until_next(), 1 / 60.0 - 0.010, 1e-9);
    clock.advance(0.010); // a frame ran; 3.3 ms of the next one passed
    EXPECT_NEAR(clock.until_next(), 2 / 60.0 - 0.020, 1e-9);
}

} // namespace
} // namespace kv::sdl
