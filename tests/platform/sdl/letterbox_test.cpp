/*
 * Checks the arithmetic that places a 512 x 910 logical screen in a window: fitting the viewport,
 * converting points both ways and choosing the first window's scale. Most tests walk a table whose
 * rows carry a label, which SCOPED_TRACE adds to a failure so the row can be told apart.
 */
#include "platform/sdl/letterbox.h"

#include <gtest/gtest.h>

namespace kv::sdl {
namespace {

struct FitCase {
    const char* what;
    double tw, th;
    Viewport want;
};

TEST(Letterbox, FitsTheScreenCentredWithBars) {
    // The tighter side sets the scale. For 1920 x 1080 that is 1080 / 910, giving a width of about
    // 607.6; half of what is left is 656.2, and the corner goes to 656.
    const FitCase cases[] = {
        {"exact fit", 512, 910, {0, 0, 512, 910, 1}},
        {"twice the size (a high-density display)", 1024, 1820, {0, 0, 1024, 1820, 2}},
        {"wide window: bars left and right", 1920, 910, {704, 0, 512, 910, 1}},
        {"tall window: bars above and below", 512, 1200, {0, 145, 512, 910, 1}},
        {"landscape desktop", 1920, 1080, {656, 0, 512 * 1080 / 910.0, 1080, 1080 / 910.0}},
        {"odd leftover: the corner stays on a whole pixel", 515, 910, {1, 0, 512, 910, 1}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        Viewport v = fit_viewport(c.tw, c.th, 512, 910);
        EXPECT_NEAR(v.x, c.want.x, 1e-9);
        EXPECT_NEAR(v.y, c.want.y, 1e-9);
        EXPECT_NEAR(v.w, c.want.w, 1e-9);
        EXPECT_NEAR(v.h, c.want.h, 1e-9);
        EXPECT_NEAR(v.scale, c.want.scale, 1e-12);
        // The cast drops any fraction, so these hold only when the corner is a whole number.
        EXPECT_EQ(v.x, double(long(v.x)));
        EXPECT_EQ(v.y, double(long(v.y)));
    }
}

TEST(Letterbox, TargetWithoutAreaGivesNoViewportAndNoNaN) {
    for (auto [w, h] : {std::pair{0.0, 0.0}, {0.0, 910.0}, {512.0, -3.0}}) {
        Viewport v = fit_viewport(w, h, 512, 910);
        EXPECT_EQ(v.scale, 0);
        EXPECT_FALSE(v.contains(0, 0));
        // With a scale of 0, a plain division would give infinity or NaN; the point must come out
        // as zero instead.
        Point p = target_to_logical(v, 10, 10);
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
    }
}

struct PointCase {
    const char* what;
    double px, py;
    double lx, ly;
    bool inside;
};

TEST(Letterbox, WindowPointsMapOntoTheLogicalScreen) {
    // A 1000 x 1000 window: the screen is 1000 * 512 / 910 wide, centred.
    const Viewport v = fit_viewport(1000, 1000, 512, 910);
    // x0 is read from the viewport because exact centring would give about 218.68, not a whole
    // pixel.
    const double s = 1000 / 910.0, x0 = v.x;
    // Points on the bars still convert, to values below 0 or past 512; only contains tells them
    // apart. The right edge is exclusive, so 512 itself is outside.
    const PointCase cases[] = {
        {"top-left corner of the screen", x0, 0, 0, 0, true},
        {"centre of the window", 500, 500, (500 - x0) / s, 500 / s, true},
        {"bottom-right pixel", x0 + 511.5 * s, 909.5 * s, 511.5, 909.5, true},
        {"on the left bar", x0 - 10, 300, -10 / s, 300 / s, false},
        {"on the right bar", x0 + 512 * s + 1, 300, 512 + 1 / s, 300 / s, false},
        {"the right edge itself is outside", x0 + 512 * s, 300, 512, 300 / s, false},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.what);
        Point p = target_to_logical(v, c.px, c.py);
        EXPECT_NEAR(p.x, c.lx, 1e-9);
        EXPECT_NEAR(p.y, c.ly, 1e-9);
        EXPECT_EQ(v.contains(c.px, c.py), c.inside);
        // Converting back must return the starting point, on the bars too.
        Point back = logical_to_target(v, p.x, p.y);
        EXPECT_NEAR(back.x, c.px, 1e-9);
        EXPECT_NEAR(back.y, c.py, 1e-9);
    }
}

TEST(Letterbox, TheFirstWindowFitsTheDesktop) {
    // An asked value of 0 means no scale was requested, and a usable size of 0 x 0 an unknown
    // desktop. The chosen scales stay below the bare ratio: 1040 / 910 is about 1.14, yet 1.05 is
    // expected.
    struct Case {
        const char* what;
        double asked, uw, uh, want;
    } cases[] = {
        {"1080p desktop with a task bar", 0, 1920, 1040, 1.05},
        {"4K desktop", 0, 3840, 2100, 2.25},
        {"small laptop", 0, 1366, 728, 0.7},
        {"portrait monitor: the width decides", 0, 540, 1900, 1.0},
        {"unknown desktop", 0, 0, 0, 1.0},
        {"a scale asked for that fits", 0.5, 1280, 1024, 0.5},
        {"a scale asked for, too tall for 1,024 rows", 1.5, 1280, 1024, 1.05},
        {"a scale asked for on an unknown desktop", 1.5, 0, 0, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double k = window_scale(c.asked, c.uw, c.uh);
        EXPECT_DOUBLE_EQ(k, c.want);
        // An unknown desktop has no size to fit within, so the bounds are checked only for known
        // ones.
        if (c.uw > 0) {
            EXPECT_LE(512 * k, c.uw);
            EXPECT_LE(910 * k, c.uh);
        }
    }
}

} // namespace
} // namespace kv::sdl
