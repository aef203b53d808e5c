#include "platform/sdl/app.h"

#include "frame/session.h"

#include <iostream>

namespace kv::sdl {

int run(const Options& opts) {
    // The window is not built yet: run headless.
    std::cerr << "kivaro: no window yet, running headless\n";
    Options o = opts;
    return run_headless(o);
}

} // namespace kv::sdl
