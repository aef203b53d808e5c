#pragma once

namespace kv {

// The ease curves by id: f(t, b, c, d) gives the value at time t of a move that starts at b,
// changes by c and lasts d frames.
//   7   linear
//   10  quartic in
//   11  quintic in
//   13  quartic in-out
//   17  quintic out
//   36  bounce out: the classic four-arc bounce (Penner's easeOutBounce), landing at t = d
//   174 cubic out-in
// An unknown id moves linearly.
double ease(int id, double t, double b, double c, double d);

} // namespace kv
