#pragma once
#include "platform/threads.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace kv::sdl {

using kv::kThreads;

// Runs f(0) .. f(n - 1) on the machine's cores and returns when all are done. For work
// that touches nothing shared (rasterising art into surfaces, making sounds); the first
// exception thrown is thrown again here. `yielding`: work done while the frames go on, on
// threads of the lowest priority (the calling thread's own is the caller's business), so
// that a core it holds is the frame loop's (and the display server's) the moment either
// wakes: at the same priority, a frame waited for a time slice of the art.
template <class F> void parallel_for(std::size_t n, F&& f, bool yielding = false) {
    const std::size_t workers = std::min<std::size_t>(n, std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (!kThreads || workers <= 1) {
        for (std::size_t i = 0; i < n; ++i) f(i);
        return;
    }
    std::atomic<std::size_t> next{0};
    std::exception_ptr error;
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < n;) {
            try {
                f(i);
            } catch (...) {
                if (!failed.exchange(true)) error = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t w = 1; w < workers; ++w)
        pool.emplace_back([&] {
            if (yielding) SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
            work();
        });
    work();
    for (std::thread& t : pool) t.join();
    if (error) std::rethrow_exception(error);
}

} // namespace kv::sdl
