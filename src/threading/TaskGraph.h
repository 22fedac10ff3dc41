// Items that wait only for the items they depend on, run on a pool's
// workers without a barrier between groups of items.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <utility>
#include <vector>

#include "threading/ShareWork.h"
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

// Calls body(item) exactly once for every item of `graph`. The calling
// thread first runs `alongside` (work of its own, which no item waits for),
// then takes items itself; up to `helpers` workers of `pool` take items as
// they wake. Each takes the lowest-numbered item whose dependencies have
// all returned, and sleeps while none is ready. The caller alone runs the
// items in increasing order. Returns when every item has returned; a worker
// that comes after the last item finds none and leaves. The first exception
// a body or `alongside` throws is rethrown then (the items not yet started
// are skipped, and count as returned). `progress` is called on the calling
// thread after `alongside` and after each item it runs.
template <class Body>
void runTaskGraph(ThreadPool& pool, int helpers, const TaskGraph& graph, const Body& body,
                  const std::function<void()>& progress = {}, const std::function<void()>& alongside = {})
{
    const size_t total = graph.size();
    struct Shared {
        const TaskGraph* graph = nullptr;
        const Body* body = nullptr;
        size_t total = 0;
        std::vector<int32_t> waiting;
        std::priority_queue<size_t, std::vector<size_t>, std::greater<size_t>> ready;
        std::mutex mutex;
        std::condition_variable changed;
        size_t returned = 0;
        bool failed = false;
        std::exception_ptr error;

        void fail(std::exception_ptr e)
        {
            std::lock_guard<std::mutex> guard(mutex);
            if (!error)
                error = std::move(e);
            failed = true;
        }
        // Takes and runs items until every item has returned; `after` runs
        // after each item.
        void work(const std::function<void()>* after = nullptr)
        {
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
                        (*body)(item);
                        if (after != nullptr && *after)
                            (*after)();
                    } catch (...) {
                        fail(std::current_exception());
                    }
                }
                lock.lock();
                ++returned;
                size_t woken = 0;
                for (const uint32_t next : graph->dependents(item))
                    if (--waiting[next] == 0) {
                        ready.push(next);
                        ++woken;
                    }
                // This thread takes one of the new items itself.
                if (returned == total)
                    changed.notify_all();
                else
                    for (size_t k = 1; k < woken; ++k)
                        changed.notify_one();
            }
        }
    };
    auto shared = std::make_shared<Shared>();
    shared->graph = &graph;
    shared->body = &body;
    shared->total = total;
    shared->waiting.resize(total);
    for (size_t i = 0; i < total; ++i) {
        shared->waiting[i] = graph.waits(i);
        if (shared->waiting[i] == 0)
            shared->ready.push(i);
    }
    if (total > 0)
        enlistHelpers(pool, std::min(std::max(helpers, 0), pool.threadCount()), shared);
    if (alongside) {
        try {
            alongside();
        } catch (...) {
            shared->fail(std::current_exception());
        }
        if (progress)
            progress();
    }
    shared->work(&progress);
    if (shared->error)
        std::rethrow_exception(shared->error);
}

} // namespace vdr
