#include "platform/sdl/parallel.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace kv::sdl {
namespace {

#ifdef __linux__
int own_niceness() { return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); }
#endif

// Art made while the frames go on must never keep a woken frame loop off a core: its
// threads run at the lowest priority. Work the caller waits for runs at the caller's.
TEST(ParallelFor, WorkBesideTheFramesYieldsToThem) {
#ifndef __linux__
    GTEST_SKIP() << "thread priorities are read here through Linux's niceness";
#else
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "one core: no worker threads";
    const int caller = own_niceness();
    for (const bool yielding : {false, true}) {
        SCOPED_TRACE(yielding ? "yielding" : "waited for");
        std::mutex m;
        std::set<std::pair<std::thread::id, int>> seen;
        parallel_for(
            64,
            [&](std::size_t) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1)); // so that every thread takes some
                const std::lock_guard<std::mutex> lock(m);
                seen.insert({std::this_thread::get_id(), own_niceness()});
            },
            yielding);
        int workers = 0;
        for (const auto& [thread, nice] : seen) {
            if (thread == std::this_thread::get_id()) {
                EXPECT_EQ(nice, caller) << "the calling thread keeps its own";
                continue;
            }
            ++workers;
            EXPECT_EQ(nice, yielding ? 19 : caller);
        }
        EXPECT_GT(workers, 0);
        EXPECT_EQ(own_niceness(), caller);
    }
#endif
}

} // namespace
} // namespace kv::sdl
