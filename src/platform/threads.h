#pragma once

namespace kv {

// Whether this build may start threads: a browser build without shared memory may not.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreads = false;
#else
inline constexpr bool kThreads = true;
#endif

} // namespace kv
