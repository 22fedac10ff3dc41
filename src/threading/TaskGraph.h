// Items that wait only for the items they depend on, run on a pool's
// workers without a barrier between groups of items.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <queue>
#include <utility>
#include <vector>

#include "threading/ThreadPool.h"

namespace vdr {

// Items numbered 0 .. size() - 1, each depending on items of lower numbers
// only.
class TaskGraph {
public:
    explicit TaskGraph(size_t items) : dependents_(items), waits_(items, 0) {}

    size_t size() const { return waits_.size(); }
    // `later` starts only once `earlier` has returned; earlier < later.
    void addDependency(size_t earlier, size_t later)
    {
        dependents_[earlier].push_back(uint32_t(later));
        ++waits_[later];
    }
    const std::vector<uint32_t>& dependents(size_t item) const { return dependents_[item]; }
    int32_t waits(size_t item) const { return waits_[item]; }

private:
    std::vector<std::vector<uint32_t>> dependents_;
    std::vector<int32_t> waits_;
};

// Calls body(item) exactly once for every item of `graph`, on up to `tasks`
// tasks of the pool: each task takes the lowest-numbered item whose
// dependencies have all returned, and sleeps while none is ready. One task
// alone runs the items in increasing order. Returns when every item has
// returned; the first exception a body throws is rethrown then (the items
// not yet started are skipped, and count as returned). `progress` is the
// pool loop's own.
template <class Body>
void runTaskGraph(ThreadPool& pool, int tasks, const TaskGraph& graph, const Body& body,
                  ThreadPool::ProgressFn progress = {})
{
    const size_t total = graph.size();
    if (total == 0)
        return;
    std::vector<int32_t> waiting(total);
    std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> ready;
    for (size_t i = 0; i < total; ++i) {
        waiting[i] = graph.waits(i);
        if (waiting[i] == 0)
            ready.push(i);
    }
    std::mutex mutex;
    std::condition_variable changed;
    size_t returned = 0;
    bool failed = false;
    std::exception_ptr error;
    auto work = [&](int) {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return !ready.empty() || returned == total; });
            if (ready.empty())
                return;
            const size_t item = ready.top();
            ready.pop();
            const bool skip = failed;
            lock.unlock();
            if (!skip) {
                try {
                    body(item);
                } catch (...) {
                    std::lock_guard<std::mutex> guard(mutex);
                    if (!error)
                        error = std::current_exception();
                    failed = true;
                }
            }
            lock.lock();
            ++returned;
            size_t woken = 0;
            for (const uint32_t next : graph.dependents(item))
                if (--waiting[next] == 0) {
                    ready.push(next);
                    ++woken;
                }
            // This task takes one of the new items itself.
            if (returned == total)
                changed.notify_all();
            else
                for (size_t k = 1; k < woken; ++k)
                    changed.notify_one();
        }
    };
    pool.loop(0, std::clamp(tasks, 1, int(std::min<size_t>(total, size_t(1) << 20))), work, LoopPerIndex,
              std::move(progress), 0, 0, 0);
    if (error)
        std::rethrow_exception(error);
}

} // namespace vdr
