#include "threading/ThreadPool.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <system_error>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "image/Helpers.h"
#include "platform/SystemInfo.h"

namespace vdr {

thread_local int32_t tlsControllingThread = 0;
thread_local int32_t tlsWorkerIndex = 0;
thread_local int32_t tlsWorkerSlot = 0;
thread_local const ThreadPool* tlsWorkerPool = nullptr;

// Defined before the pools so that it outlives them at static destruction.
std::mutex poolControlMutex;
std::atomic<int32_t> nextWorkerSlot{1};

ThreadPool mainPool;
ThreadPool streamPool;
ThreadPool previewPool;
ThreadPool sparePool;

namespace {

constexpr int kMaxWorkers = 64;
// Most tasks a worker takes from the queue at once, while it has not seen
// how long the loop's tasks take, and once it has seen them end within
// kShortTask each. A claim's lock handoff costs about a microsecond when the
// workers collide: only tasks far shorter than that are worth taking in
// large batches, and a batch of them is still short if one of its tasks
// turns out long.
constexpr size_t kMaxClaim = 16;
constexpr size_t kMaxShortClaim = 64;
constexpr auto kShortTask = std::chrono::nanoseconds(500);
// Attempts to take the queue lock before sleeping on it: a few tens of
// microseconds of pause instructions, less than a sleep and wake-up costs.
constexpr int kLockSpins = 1024;

// A deadline ms milliseconds from now that cannot overflow the clock.
std::chrono::steady_clock::time_point deadlineAfter(std::chrono::milliseconds ms)
{
    const auto now = std::chrono::steady_clock::now();
    if (now > std::chrono::steady_clock::time_point::max() - ms)
        return std::chrono::steady_clock::time_point::max();
    return now + ms;
}

// Tells the processor that this is a spin loop (lets the other hardware
// thread of the core run).
inline void cpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Spins until done() holds or about 50 us have passed; true when it holds.
// First a tight spin, then one that yields the processor: on a machine with
// more runnable threads than processors, a spinning thread must not take the
// time of the threads it waits for. done() is tested after every
// pausesPerTest pauses: a test of a value other cores keep writing takes its
// cache line from them each time.
template <class Done>
bool spinBriefly(Done done, int pausesPerTest)
{
    const auto start = std::chrono::steady_clock::now();
    const auto yieldFrom = start + std::chrono::microseconds(10);
    const auto until = start + std::chrono::microseconds(50);
    for (int turn = 1; !done(); ++turn) {
        for (int p = 1; p < pausesPerTest; ++p)
            cpuRelax();
        if (turn % 16 != 0) {
            cpuRelax();
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= until)
            return false;
        if (now >= yieldFrom)
            std::this_thread::yield();
    }
    return true;
}

// Truncates toward zero, saturating: fed amounts come from plug-ins.
int32_t truncateToInt32(double v)
{
    if (!(v > -2147483648.0))
        return v != v ? 0 : INT32_MIN;
    if (v >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}

} // namespace

ThreadPool::ThreadPool()
{
    progress_.pool = this;
}

ThreadPool::~ThreadPool()
{
    if (!workers_.empty())
        stop();
}

void ThreadPool::start(int workerCount, int slotBase, bool reportProgress)
{
    {
        std::unique_lock<std::mutex> control(poolControlMutex);
        if (!workers_.empty())
            return;
        workerCount = std::clamp(workerCount, 1, kMaxWorkers);
        running_.store(true);
        numThreads_ = workerCount;
        reportsProgress_ = reportProgress;

        tlsWorkerIndex = 0;
        if (slotBase < nextWorkerSlot.load())
            nextWorkerSlot.store(slotBase + 1);
        tlsControllingThread = 1;

        unstartedWorkers_.store(workerCount);
        busy_.store(0);
        // Only matters for a pool started again after stop (test runs that
        // repeat their start-up): indices begin at 0 again.
        startedWorkers_.store(0);

        // The counters exist before any worker can count into them.
        {
            std::lock_guard<std::mutex> lock(progressMutex_);
            progress_.callback = nullptr;
            progress_.installed.store(false);
            progress_.counters.reset(new CounterSlot[size_t(workerCount) + 1]);
            progress_.total.store(0);
        }

        for (int i = 0; i < workerCount; ++i) {
            try {
                workers_.emplace_back(&ThreadPool::workerMain, this);
            } catch (const std::system_error&) {
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again),
                    "ThreadPool::start");
            }
        }
    }
    std::unique_lock<std::mutex> state(stateMutex_);
    workerStarted_.wait(state, [this] { return unstartedWorkers_.load() == 0; });
}

void ThreadPool::stop()
{
    std::lock_guard<std::mutex> control(poolControlMutex);
    {
        std::lock_guard<std::mutex> queue(queueMutex_);
        running_.store(false);
        taskAvailable_.notify_all();
    }
    for (std::thread& worker : workers_)
        worker.join();
    workers_.clear();
    std::lock_guard<std::mutex> lock(progressMutex_);
    progress_.callback = nullptr;
    progress_.installed.store(false);
    progress_.total.store(0);
    progress_.counters.reset();
}

void ThreadPool::workerMain()
{
    {
        std::lock_guard<std::mutex> control(poolControlMutex);
        tlsWorkerIndex = startedWorkers_.fetch_add(1);
        tlsWorkerSlot = nextWorkerSlot.fetch_add(1);
        tlsWorkerPool = this;
        busy_.fetch_add(1);
        tlsControllingThread = 0;
    }
    {
        std::lock_guard<std::mutex> state(stateMutex_);
        unstartedWorkers_.fetch_sub(1);
        workerStarted_.notify_one();
    }
    std::array<Task, kMaxShortClaim> claimed;
    // Set while the worker's last batch ran short tasks; cleared when it goes idle.
    bool shortTasks = false;
    std::unique_lock<std::mutex> queue(queueMutex_);
    busy_.fetch_sub(1);
    for (;;) {
        if (taskQueue_.empty()) {
            shortTasks = false;
            queue.unlock();
            if (waiting_.load() && busy_.load() == 0 && queuedTasks_.load() == 0) {
                idleFirstWaiter_.notify_all();
                idleOtherWaiters_.notify_all();
            }
            // A loop's tasks, and the next loop of a caller, usually follow
            // within microseconds: a short spin saves the sleep and the
            // wake-up, which cost more than many small tasks.
            spinWhileIdle();
            lockQueue(queue);
            taskAvailable_.wait(queue, [this] { return !running_.load() || !taskQueue_.empty(); });
        }
        if (!running_.load())
            return;
        // A long queue of small tasks would have every worker fight for the
        // lock once per task: a worker then takes a few from the front at
        // once (still in queue order), never more than its share, so that
        // the others stay busy to the end. Tasks of unknown length are taken
        // a quarter share at a time, so that a few long ones cannot pile up
        // on one worker; tasks seen to be short, a whole share, which
        // divides the claims, the lock's traffic and its waits by four. One
        // worker takes one at a time, which keeps discardQueued exact for
        // the preview pool.
        const size_t take = claimCount(taskQueue_.size(), shortTasks);
        // Timing a batch costs two clock reads; it is worth them only while
        // enough tasks are left for the two claim sizes to differ.
        const bool timed = numThreads_ > 1 && taskQueue_.size() - take >= 2 * static_cast<size_t>(numThreads_);
        for (size_t t = 0; t < take; ++t) {
            claimed[t] = std::move(taskQueue_.front());
            taskQueue_.pop_front();
        }
        queuedTasks_.fetch_sub(static_cast<int32_t>(take));
        busy_.fetch_add(1);
        queue.unlock();

        // The batch is counted off in one step when it ends: one write to
        // the shared count per batch instead of one per task. A task still
        // counts until its call has returned, as waiters expect.
        int32_t finished = 0;
        const auto batchStart = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
        for (size_t t = 0; t < take; ++t) {
            if (t > 0 && !running_.load()) {
                // Stopped: what was claimed but not started goes back to the
                // front, queued and counted as if never taken.
                pending_.fetch_sub(finished);
                lockQueue(queue);
                for (size_t r = take; r-- > t;)
                    taskQueue_.push_front(std::move(claimed[r]));
                queuedTasks_.fetch_add(static_cast<int32_t>(take - t));
                busy_.fetch_sub(1);
                return;
            }
            Task task = std::move(claimed[t]);
            claimed[t] = nullptr;
            if (task) {
                // Loop tasks catch their bodies' exceptions themselves; what
                // reaches here came from a bare task, whose caller waits for
                // no result, so it is logged and the worker carries on.
                try {
                    task();
                } catch (const std::exception& e) {
                    jobLogAnyThread("ThreadPool: a task failed: %s", e.what());
                } catch (...) {
                    jobLogAnyThread("ThreadPool: a task failed");
                }
            }
            // Destroyed before the count drops, so that a waiter finds
            // whatever the task captured already released.
            task = nullptr;
            ++finished;
        }
        pending_.fetch_sub(finished);
        if (timed)
            shortTasks = std::chrono::steady_clock::now() - batchStart < kShortTask * static_cast<int64_t>(take);

        // A task left in the queue is taken at once; only an empty queue
        // sends the worker through the idle test and to sleep.
        lockQueue(queue);
        busy_.fetch_sub(1);
    }
}

size_t ThreadPool::claimCount(size_t queued, bool shortTasks) const
{
    if (numThreads_ <= 1)
        return 1;
    const size_t workers = static_cast<size_t>(numThreads_);
    if (shortTasks)
        return std::clamp<size_t>(queued / workers, 1, kMaxShortClaim);
    return std::clamp<size_t>(queued / (4 * workers), 1, kMaxClaim);
}

void ThreadPool::lockQueue(std::unique_lock<std::mutex>& queue)
{
    for (int attempt = 0; attempt < kLockSpins; ++attempt) {
        if (queue.try_lock())
            return;
        cpuRelax();
    }
    queue.lock();
}

void ThreadPool::spinWhileIdle() const
{
    spinBriefly([this] {
        return queuedTasks_.load(std::memory_order_relaxed) != 0 || !running_.load(std::memory_order_relaxed);
    }, 1);
}

void ThreadPool::waitAll()
{
    // Tested and set under the queue lock, so that of two threads arriving
    // together only one becomes the first waiter.
    std::unique_lock<std::mutex> queue(queueMutex_);
    if (!waiting_.load()) {
        waiting_.store(true);
        bool spun = false;
        for (;;) {
            // The report may call into the GUI: no pool lock is held meanwhile.
            queue.unlock();
            try {
                reportProgress();
            } catch (...) {
                queue.lock();
                waiting_.store(false);
                throw;
            }
            // A loop of small tasks ends within microseconds of its caller
            // starting to wait: watching the count for a moment saves the
            // sleep and the wake-up, which would cost more than the tasks.
            // The end of the watch counts as a wake-up: report, then test.
            // The count is tested every few microseconds, as the workers
            // write it after every batch.
            if (!spun && pending_.load() != 0) {
                spun = true;
                spinBriefly([this] { return pending_.load(std::memory_order_relaxed) == 0; }, 128);
                lockQueue(queue);
                continue;
            }
            lockQueue(queue);
            if (pending_.load() == 0)
                break;
            idleFirstWaiter_.wait_until(queue, deadlineAfter(std::chrono::milliseconds(50)));
        }
        waiting_.store(false);
        return;
    }
    queue.unlock();
    std::unique_lock<std::mutex> waiters(waiterMutex_);
    while (pending_.load() != 0)
        idleOtherWaiters_.wait_until(waiters, deadlineAfter(std::chrono::milliseconds(20)));
}

void ThreadPool::waitForIdleAfterFailure()
{
    // Tasks still queued reference the caller's frame: it must not be left
    // before they have run.
    while (pending_.load() != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void ThreadPool::discardQueued()
{
    std::deque<Task> dropped;
    {
        std::lock_guard<std::mutex> queue(queueMutex_);
        dropped.swap(taskQueue_);
        queuedTasks_.store(0);
        pending_.fetch_sub(static_cast<int32_t>(dropped.size()));
    }
}

int ThreadPool::computeChunking(int n, int& tasks, int chunk, int maxTasks) const
{
    if (tasks == 0 && chunk > 0) {
        // 64-bit: n + chunk - 1 may exceed the int range for a huge chunk.
        tasks = static_cast<int>((int64_t(n) + chunk - 1) / chunk);
        return chunk;
    }
    if (tasks == 0)
        tasks = maxTasks > 0 ? maxTasks : numThreads_;
    const int per = n / tasks;
    if (per == 0) {
        tasks = n > 1 ? n : 1;
        return 1;
    }
    return per;
}

bool ThreadPool::tryAdmit(int maxTasks)
{
    std::lock_guard<std::mutex> state(stateMutex_);
    if (maxTasks == 1 || loopActive_.load() || waiting_.load() || pending_.load() > 0)
        return false;
    // A claim of another loop may race with this admission; only one of the
    // two can turn the flag on.
    return !loopActive_.exchange(true);
}

bool ThreadPool::tryClaim()
{
    // Most checks find the pool busy: decide those without the process-wide lock.
    if (loopActive_.load() || waiting_.load() || pending_.load() != 0)
        return false;
    std::lock_guard<std::mutex> control(poolControlMutex);
    if (loopActive_.load() || waiting_.load() || pending_.load() != 0)
        return false;
    return !loopActive_.exchange(true);
}

void ThreadPool::beginProgress(ProgressFn callback, int total)
{
    std::lock_guard<std::mutex> lock(progressMutex_);
    beginProgressLocked(std::move(callback), total);
}

void ThreadPool::beginProgressLocked(ProgressFn callback, int total)
{
    if (!isControllingThread() || !reportsProgress_)
        return;
    resetProgress();
    progress_.total.store(total);
    progress_.callback = std::move(callback);
    progress_.installed.store(static_cast<bool>(progress_.callback));
}

bool ThreadPool::isReportingProgress() const
{
    return reportsProgress_ && progress_.installed.load();
}

void ThreadPool::resetProgress()
{
    progress_.total.store(0);
    if (!progress_.counters)
        return;
    for (int i = 0; i <= numThreads_; ++i)
        progress_.counters[i].count.store(0, std::memory_order_relaxed);
}

void ThreadPool::reportProgress()
{
    if (!tlsControllingThread || !reportsProgress_)
        return;
    ProgressFn callback;
    double fraction = 0.0;
    {
        std::lock_guard<std::mutex> lock(progressMutex_);
        if (!progress_.callback || !progress_.counters)
            return;
        const int32_t total = progress_.total.load();
        if (total <= 0)
            return;
        callback = progress_.callback;
        double sum = 0.0;
        const int count = std::min(startedWorkers_.load(), numThreads_ + 1);
        for (int i = 0; i < count; ++i)
            sum += progress_.counters[i].count.load(std::memory_order_relaxed);
        fraction = sum / total;
    }
    // Called without any pool lock, so that the callback may pump GUI events
    // that start loops or enqueue on this pool.
    try {
        callback(fraction);
    } catch (...) {
        // A failing progress display must not end the work it displays.
    }
}

void ThreadPool::feedProgress(double done, double expected)
{
    if (!loopActive_.load())
        return;
    std::lock_guard<std::mutex> feed(progress_.feedMutex);
    if (!reportsProgress_ || !progress_.installed.load() || !progress_.counters)
        return;
    const int32_t scaledTotal = truncateToInt32(expected * 100.0);
    if (scaledTotal <= 0)
        return;
    progress_.counters[0].count.store(truncateToInt32(done * 100.0),
                                      std::memory_order_relaxed);
    progress_.total.store(scaledTotal);
}

int defaultPoolWorkerCount()
{
    return std::clamp(platform::processorCount(), 1, kMaxWorkers);
}

void startThreadPools(int workerCount)
{
    const int n = std::clamp(workerCount, 1, kMaxWorkers);
    tlsWorkerSlot = 0;
    nextWorkerSlot.store(1);
    mainPool.start(n, 0, true);
    streamPool.start(n, 0, false);
    previewPool.start(1, nextWorkerSlot.load(), false);
    sparePool.start(1, nextWorkerSlot.load(), false);
}

void stopThreadPools()
{
    mainPool.stop();
    streamPool.stop();
    previewPool.stop();
    sparePool.stop();
}

} // namespace vdr
