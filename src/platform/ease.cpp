/*
 * Computes eased values from the time t, start b, change c and duration d. Each curve scales t to
 * a fraction of the move, shapes it, then multiplies by c and adds b; t is not clamped, so the
 * caller keeps it within 0 to d.
 */
#include "platform/ease.h"

#include <cmath>

namespace kv {

namespace {

double bounce_out(double t, double b, double c, double d) {
    double u = t / d;
    if (u < 1.0 / 2.75) return c * (7.5625 * u * u) + b;
    if (u < 2.0 / 2.75) {
        // Shifting u centres the arc on its lowest point. At u = 2/2.75 the shifted value is
        // 0.5/2.75, giving 0.25 + 0.75 = 1, a touch of the end value.
        u -= 1.5 / 2.75;
        return c * (7.5625 * u * u + 0.75) + b;
    }
    if (u < 2.5 / 2.75) {
        u -= 2.25 / 2.75;
        return c * (7.5625 * u * u + 0.9375) + b;
    }
    u -= 2.625 / 2.75;
    return c * (7.5625 * u * u + 0.984375) + b;
}

} // namespace

double ease(Ease curve, double t, double b, double c, double d) {
    // A move without duration is already at its end, which also avoids dividing by zero.
    if (d <= 0) return b + c;
    switch (curve) {
    case Ease::quartic_in:
        return c * std::pow(t / d, 4) + b;
    case Ease::quintic_in:
        return c * std::pow(t / d, 5) + b;
    case Ease::quartic_in_out: {
        double u = t / (d / 2);
        if (u < 1) return c / 2 * std::pow(u, 4) + b;
        return -c / 2 * (std::pow(u - 2, 4) - 2) + b;
    }
    case Ease::quintic_out:
        return c * (std::pow(t / d - 1, 5) + 1) + b;
    case Ease::bounce_out:
        return bounce_out(t, b, c, d);
    case Ease::cubic_out_in:
        if (t < d / 2) return c / 2 * (std::pow(2 * t / d - 1, 3) + 1) + b;
        return c / 2 * std::pow((2 * t - d) / d, 3) + b + c / 2;
    case Ease::linear:
        break;
    }
    return c * t / d + b;
}

} // namespace kv
