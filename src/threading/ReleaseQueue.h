#pragma once
// Destruction off the calling thread for objects whose release is slow: a
// large image gives its memory back to the system page by page, and while
// the pages are unmapped every other thread of the process is interrupted
// too. On the thread the workers wait for, that time is lost to all of them.

#include <condition_variable>
#include <memory>
#include <mutex>

#include "threading/ThreadPool.h"

namespace vdr {

// Hands objects to the spare pool's worker, which destroys them while their
// owner goes on. The queue's destructor waits for every object handed over.
class ReleaseQueue {
public:
    ReleaseQueue() = default;
    ReleaseQueue(const ReleaseQueue&) = delete;
    ReleaseQueue& operator=(const ReleaseQueue&) = delete;
    ~ReleaseQueue() { finish(); }

    // Destroys `object` on the spare pool's worker; on the calling thread
    // when that pool runs no worker or the caller is its worker.
    template <class T>
    void release(std::unique_ptr<T> object)
    {
        if (!object)
            return;
        if (sparePool.startedWorkers() == 0 || !sparePool.isRunning() || ThreadPool::currentPool() == &sparePool) {
            object.reset();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++outstanding_;
        }
        T* raw = object.release();
        try {
            sparePool.enqueue([this, raw] {
                delete raw;
                std::lock_guard<std::mutex> lock(mutex_);
                if (--outstanding_ == 0)
                    done_.notify_all();
            });
        } catch (...) {
            // Not queued: released here instead.
            delete raw;
            std::lock_guard<std::mutex> lock(mutex_);
            --outstanding_;
        }
    }

    // Returns when every object handed over so far has been destroyed.
    void finish()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return outstanding_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    int outstanding_ = 0;
};

} // namespace vdr
