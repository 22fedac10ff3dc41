// Items of very different cost spread over a fixed number of tasks.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <utility>

#include "threading/ThreadPool.h"

namespace vdr {

// Calls body(task, i) exactly once for every i in [0, count), on `tasks`
// tasks of the pool (at least one), each claiming the next index as soon as
// it is done with one, so that a long item does not hold back the short
// ones behind it. task (0 .. tasks - 1) names what a task may own alone,
// such as its scratch. Returns when every call has returned. `progress`
// is the pool loop's own.
template <class Body>
void claimEach(ThreadPool& pool, int tasks, size_t count, const Body& body, ThreadPool::ProgressFn progress = {})
{
    std::atomic<size_t> next{0};
    pool.loop(
        0, std::max(tasks, 1),
        [&](int task) {
            for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1))
                body(task, i);
        },
        LoopPerIndex, std::move(progress), 0, 0, 0);
}

} // namespace vdr
