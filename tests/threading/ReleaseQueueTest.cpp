#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "threading/ReleaseQueue.h"
#include "threading/ThreadPool.h"

namespace {

using namespace std::chrono_literals;

// Records where and whether it was destroyed; the slow one takes its time.
struct Tracked {
    std::atomic<int>* destroyed = nullptr;
    std::thread::id* destroyedOn = nullptr;
    std::chrono::milliseconds takes{0};
    ~Tracked()
    {
        std::this_thread::sleep_for(takes);
        if (destroyedOn != nullptr)
            *destroyedOn = std::this_thread::get_id();
        destroyed->fetch_add(1);
    }
};

std::unique_ptr<Tracked> tracked(std::atomic<int>& destroyed, std::thread::id* on = nullptr,
                                 std::chrono::milliseconds takes = 0ms)
{
    auto t = std::make_unique<Tracked>();
    t->destroyed = &destroyed;
    t->destroyedOn = on;
    t->takes = takes;
    return t;
}

TEST(ReleaseQueue, DestroysOnTheSparePoolsWorkerAndFinishWaitsForIt)
{
    ASSERT_GT(vdr::sparePool.startedWorkers(), 0);
    std::atomic<int> destroyed{0};
    std::thread::id on;
    vdr::ReleaseQueue queue;
    queue.release(tracked(destroyed, &on, 30ms));
    for (int i = 0; i < 5; ++i)
        queue.release(tracked(destroyed));
    queue.release(std::unique_ptr<Tracked>());
    queue.finish();
    EXPECT_EQ(destroyed.load(), 6);
    EXPECT_NE(on, std::this_thread::get_id());
}

TEST(ReleaseQueue, DestructorWaitsForWhatItWasHanded)
{
    std::atomic<int> destroyed{0};
    {
        vdr::ReleaseQueue queue;
        queue.release(tracked(destroyed, nullptr, 20ms));
        queue.release(tracked(destroyed, nullptr, 20ms));
    }
    EXPECT_EQ(destroyed.load(), 2);
}

TEST(ReleaseQueue, ReleasesOnTheCallingThreadFromTheSparePoolsOwnWorker)
{
    std::atomic<int> destroyed{0};
    std::thread::id on, worker;
    vdr::ReleaseQueue queue;
    std::atomic<bool> ran{false};
    vdr::sparePool.enqueue([&] {
        worker = std::this_thread::get_id();
        // Queued behind this very task it could never run before finish().
        queue.release(tracked(destroyed, &on));
        ran = true;
    });
    vdr::sparePool.waitAll();
    ASSERT_TRUE(ran.load());
    queue.finish();
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(on, worker);
}

} // namespace
