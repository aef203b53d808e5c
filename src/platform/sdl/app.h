#pragma once
#include "platform/cli.h"

namespace kv::sdl {

// Runs the game in a window (or, with --screenshot, on an offscreen target that is
// written to a PNG). Returns the program's exit code.
int run(const Options& opts);

} // namespace kv::sdl
