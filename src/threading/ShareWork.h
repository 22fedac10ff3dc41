#pragma once
// Short pieces of work shared between the calling thread and a pool's idle
// workers, for a caller that must not sit out the wake-up of sleeping
// workers.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

#include "threading/ThreadPool.h"

namespace vdr {

// Calls body(k) exactly once for every k in [0, count). The calling thread
// takes pieces itself; up to `helpers` workers of `pool` join in as they
// wake and take pieces too, one at a time. Returns when every call has
// returned: a worker that comes after the last piece was taken finds none
// and leaves, and the caller never waits for it. The first exception a
// body throws is rethrown on the calling thread once every taken piece has
// ended (the pieces not yet taken are skipped).
template <class Body>
void shareWork(ThreadPool& pool, int count, int helpers, const Body& body)
{
    if (count <= 0)
        return;
    struct Shared {
        std::atomic<int> next{0};
        std::atomic<int> ended{0};
        std::atomic<bool> failed{false};
        int count = 0;
        const Body* body = nullptr;
        std::mutex mutex;
        std::condition_variable allEnded;
        std::exception_ptr error;

        // Takes and runs pieces until none is left.
        void work()
        {
            for (int k = next.fetch_add(1); k < count; k = next.fetch_add(1)) {
                if (!failed.load(std::memory_order_relaxed)) {
                    try {
                        (*body)(k);
                    } catch (...) {
                        std::lock_guard<std::mutex> lock(mutex);
                        if (!error)
                            error = std::current_exception();
                        failed.store(true);
                    }
                }
                if (ended.fetch_add(1) + 1 == count) {
                    std::lock_guard<std::mutex> lock(mutex);
                    allEnded.notify_all();
                }
            }
        }
    };
    auto shared = std::make_shared<Shared>();
    shared->count = count;
    shared->body = &body;
    const int asked = std::min(std::max(helpers, 0), std::min(count - 1, pool.threadCount()));
    for (int h = 0; h < asked; ++h) {
        try {
            // The task holds the shared record, not the caller's frame: it may
            // run long after the caller has returned.
            pool.enqueue([shared] { shared->work(); });
        } catch (...) {
            break; // fewer helpers; the caller does their share
        }
    }
    shared->work();
    {
        std::unique_lock<std::mutex> lock(shared->mutex);
        shared->allEnded.wait(lock, [&] { return shared->ended.load() == count; });
    }
    if (shared->error)
        std::rethrow_exception(shared->error);
}

} // namespace vdr
