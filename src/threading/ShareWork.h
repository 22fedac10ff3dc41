#pragma once
// Short pieces of work shared between the calling thread and a pool's idle
// workers, for a caller that must not sit out the wake-up of sleeping
// workers.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "threading/ThreadPool.h"

namespace vdr {

// Queues `count` tasks on `pool` that each join the shared work. The task
// holds the shared record, not the caller's frame: it may run long after the
// caller has returned. A task the pool refuses is left out; the caller does
// its share.
template <class Shared>
void enlistHelpers(ThreadPool& pool, int count, const std::shared_ptr<Shared>& shared)
{
    for (int h = 0; h < count; ++h) {
        try {
            pool.enqueue([shared] { shared->work(); });
        } catch (...) {
            break;
        }
    }
}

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
    enlistHelpers(pool, std::min(std::max(helpers, 0), std::min(count - 1, pool.threadCount())), shared);
    shared->work();
    {
        std::unique_lock<std::mutex> lock(shared->mutex);
        shared->allEnded.wait(lock, [&] { return shared->ended.load() == count; });
    }
    if (shared->error)
        std::rethrow_exception(shared->error);
}

// Work that comes in stages, each needing all of the stage before it,
// shared as shareWork shares its pieces: calls body(stage, i) exactly once
// for every i in [0, counts[stage]) of every stage. The calling thread and
// up to `helpers` workers of `pool` claim the items one at a time, stage
// after stage; an item starts only once every item of the earlier stages
// has returned, which its thread awaits by spinning. It waits only for
// items already claimed, and so running: none ever waits for work that
// nobody runs. One call stands for one pool loop per stage: no wake-up of
// sleeping workers between the stages, and none at the start, where the
// caller begins at once. Returns when every call has returned; the first
// exception a body throws is rethrown then (the items not yet taken are
// skipped, and count as returned).
template <class Body>
void shareStages(ThreadPool& pool, int helpers, std::initializer_list<size_t> counts, const Body& body)
{
    struct Shared {
        std::vector<size_t> ends;
        size_t total = 0;
        std::atomic<size_t> next{0};
        std::atomic<size_t> returned{0};
        std::atomic<bool> failed{false};
        const Body* body = nullptr;
        std::mutex mutex;
        std::exception_ptr error;

        static void spinUntil(const std::atomic<size_t>& count, size_t wanted)
        {
            for (int turn = 1; count.load(std::memory_order_acquire) < wanted; ++turn)
                if (turn % 64 == 0)
                    std::this_thread::yield();
        }

        void work()
        {
            size_t stage = 0;
            for (size_t i = next.fetch_add(1); i < total; i = next.fetch_add(1)) {
                while (i >= ends[stage])
                    ++stage;
                const size_t first = stage > 0 ? ends[stage - 1] : 0;
                spinUntil(returned, first);
                if (!failed.load(std::memory_order_relaxed)) {
                    try {
                        (*body)(static_cast<int>(stage), i - first);
                    } catch (...) {
                        std::lock_guard<std::mutex> lock(mutex);
                        if (!error)
                            error = std::current_exception();
                        failed.store(true);
                    }
                }
                returned.fetch_add(1, std::memory_order_release);
            }
        }
    };
    auto shared = std::make_shared<Shared>();
    for (size_t c : counts)
        shared->ends.push_back(shared->total += c);
    if (shared->total == 0)
        return;
    shared->body = &body;
    const size_t most = std::min<size_t>(shared->total - 1, static_cast<size_t>(pool.threadCount()));
    enlistHelpers(pool, static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(helpers, 0)), most)), shared);
    shared->work();
    Shared::spinUntil(shared->returned, shared->total);
    if (shared->error)
        std::rethrow_exception(shared->error);
}

} // namespace vdr
