#pragma once

namespace kv {

// The ease curves, by the ids the game's design gives them: f(t, b, c, d) gives the value at
// time t of a move that starts at b, changes by c and lasts d frames.
enum class Ease {
    linear = 7,
    quartic_in = 10,
    quintic_in = 11,
    quartic_in_out = 13,
    quintic_out = 17,
    bounce_out = 36, // the classic four-arc bounce (Penner's easeOutBounce), landing at t = d
    cubic_out_in = 174,
};

double ease(Ease curve, double t, double b, double c, double d);

} // namespace kv
