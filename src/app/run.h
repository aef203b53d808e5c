#pragma once
// The ways the program runs the game without a window of its own.
#include "platform/cli.h"

#include <string>

namespace kv::app {

// The data folder: --data-dir, $KIVARO_DATA_DIR, data/ beside the program, or the
// share/kivaro of its prefix. Throws std::runtime_error when there is none.
std::string find_data_dir(const Options& opts);

// A run without a window: exit code 0; throws DataError on a data fault.
int run_headless(const Options& opts);

// --headless --screenshot: runs like a headless run (the same stand-in services, and a
// save folder of its own unless --save-dir is given) and writes frame --at (default: the
// last) as a PNG. Returns the exit code.
int run_screenshot(const Options& opts);

} // namespace kv::app
