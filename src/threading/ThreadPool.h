#pragma once

// The process-wide task pools and the parallel loop that fans a range of
// indices out over one of them.
//
// Four pools live for the whole run: mainPool carries every parallel loop
// except the stream-image fills, streamPool those fills, previewPool the
// live-preview updates, sparePool nothing. The GUI thread starts them at
// start-up (startThreadPools) and stops them at exit (stopThreadPools).
//
// A pool serves one parallel loop at a time. A loop that finds its pool in
// use runs on the calling thread and hands the rest of its range to the
// workers as soon as the pool becomes idle, so a loop nested in a loop body
// simply runs on the worker that calls it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace vdr {

// How ThreadPool::loop cuts its range into tasks.
enum tLoopStrategy : int {
    // Contiguous chunks, about one per worker (or as maxTasks, numTasks or
    // chunk say); the last chunk takes the remainder.
    LoopChunked = 0,
    // Interleaved: task k takes begin + k, begin + k + step, ... with step
    // the smaller of the index count and the thread count (capped by maxTasks).
    LoopInterleaved = 1,
    // One task per index; treated as LoopChunked when maxTasks is positive.
    LoopPerIndex = 2,
};

// Per-thread identity, 0 on every thread no pool started.
// 1 only on the thread that started the pools (the GUI thread): progress
// reports and the job log act only there.
extern thread_local int32_t tlsControllingThread;
// A worker's index within its pool, in registration order; indexes per-worker
// scratch of one loop call (sized by the pool's workerIndexCount()).
extern thread_local int32_t tlsWorkerIndex;
// The worker's global slot: 0 on the GUI thread and on every thread no pool
// started; indexes process-wide per-thread tables that outlive a loop
// (sized by nextWorkerSlot).
extern thread_local int32_t tlsWorkerSlot;
class ThreadPool;
// The pool whose worker runs on this thread; null on every other thread.
extern thread_local const ThreadPool* tlsWorkerPool;

// Serialises start, stop and worker registration of all pools.
extern std::mutex poolControlMutex;
// The next free global worker slot. After start-up it is the number of slots
// in use (processors + 3) and sizes every per-slot table; it does not change
// afterwards unless another pool is started.
extern std::atomic<int32_t> nextWorkerSlot;

class ThreadPool {
public:
    using Task = std::function<void()>;
    using ProgressFn = std::function<void(double)>;

    // One worker's progress count on a cache line of its own.
    struct alignas(64) CounterSlot {
        std::atomic<int32_t> count{0};
    };

    // Turns per-worker item counts into a fraction for a progress callback.
    struct Progress {
        ProgressFn callback;                      // guarded by the pool's progressMutex
        std::mutex feedMutex;                     // taken only by the external feed
        std::unique_ptr<CounterSlot[]> counters;  // threadCount() + 1 slots once started
        std::atomic<int32_t> total{0};            // items of the current span; 0: none
        ThreadPool* pool = nullptr;
        // Mirrors "callback is not empty" so that workers can test it without
        // the lock; written only under progressMutex.
        std::atomic<bool> installed{false};
    };

    ThreadPool();
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Starts workerCount workers (1 to 64) once and returns when every one has
    // registered. A slotBase below nextWorkerSlot makes the workers' global
    // slots start again at slotBase + 1 (the pools that share slots pass 0).
    // Marks the calling thread as the controlling thread. A pool that already
    // has workers is left as it is. Throws std::system_error
    // (resource_unavailable_try_again) when a thread cannot be created.
    void start(int workerCount, int slotBase, bool reportProgress);
    // Ends and joins every worker; a running task finishes first, queued tasks
    // never run (and stay counted in pendingTasks()).
    void stop();

    // Appends a task; pendingTasks() has grown by one when this returns.
    // An exception escaping a bare task is logged and dropped.
    template <class T>
    void enqueue(T&& task);
    // Returns when no task is pending. The first waiter on the controlling
    // thread of a reporting pool reports progress at least every 50 ms.
    void waitAll();
    // Drops every queued task without running it (running ones continue).
    void discardQueued();

    int pendingTasks() const { return pending_.load(); }
    int threadCount() const { return numThreads_; }
    // Workers registered so far: the size of per-worker scratch indexed by
    // tlsWorkerIndex. workerIndexCount is the same.
    int startedWorkers() const { return startedWorkers_.load(); }
    int workerIndexCount() const { return startedWorkers_.load(); }
    bool isLoopActive() const { return loopActive_.load(); }
    // False from the moment stop() has begun (and before start()): a running
    // task can tell that nothing queued behind it will run.
    bool isRunning() const { return running_.load(); }

    // Items per task of a loop over n items; writes the task count back into
    // tasks when it was 0 (or when there are fewer items than tasks).
    int computeChunking(int n, int& tasks, int chunk, int maxTasks) const;

    // Calls body(i) exactly once for every i in [begin, end) and returns when
    // every call has returned. body is never copied and must tolerate being
    // called concurrently. progressFn receives the fraction done, on the
    // controlling thread only. maxTasks 1 runs everything on the calling
    // thread; numTasks and chunk refine LoopChunked (0: let the split decide).
    // When a body throws, the remaining indices are skipped and the first
    // exception is rethrown on the calling thread after every task has ended.
    template <class F>
    void loop(int begin, int end, F&& body, tLoopStrategy strategy, ProgressFn progressFn,
              int maxTasks, int numTasks, int chunk);

    // Progress spans. beginProgress takes progressMutex; beginProgressLocked
    // expects the caller to hold it. Both act only on the controlling thread
    // of a reporting pool; an empty callback and 0 end the span.
    void beginProgress(ProgressFn callback, int total);
    void beginProgressLocked(ProgressFn callback, int total);
    // Counts one finished item for the calling worker while a span is open.
    void countProgress();
    bool isReportingProgress() const;
    void resetProgress();
    // Calls the installed callback with the counted fraction (not clamped).
    void reportProgress();
    // The external feed of the image plug-ins while a loop owns the pool:
    // stores done and expected (scaled by 100) as slot 0 and the span total.
    void feedProgress(double done, double expected);
    std::mutex& progressMutex() { return progressMutex_; }

    static bool isControllingThread() { return tlsControllingThread != 0; }
    static int currentWorkerSlot() { return tlsWorkerSlot; }
    static const ThreadPool* currentPool() { return tlsWorkerPool; }
    static int currentWorkerIndex() { return tlsWorkerIndex; }
    // Global slots in use: the length of per-slot tables.
    static int workerSlotCount() { return nextWorkerSlot.load(); }

private:
    template <class F>
    struct LoopContext {
        F* body = nullptr;
        ThreadPool* pool = nullptr;
        int end = 0;
        std::atomic<bool> failed{false};
        std::mutex errorMutex;
        std::exception_ptr error;

        void fail(std::exception_ptr e)
        {
            {
                std::lock_guard<std::mutex> lock(errorMutex);
                if (!error)
                    error = std::move(e);
            }
            failed.store(true, std::memory_order_release);
        }
    };

    // Appends make(0), make(1), ... make(count - 1) under one lock and wakes
    // the workers once: a loop's tasks enter together, in their order.
    template <class Make>
    void enqueueMany(int count, Make&& make);

    template <class F>
    static void runChunk(LoopContext<F>* context, int start, int end);
    template <class F>
    static void runStride(LoopContext<F>* context, int start, int step);
    template <class F>
    static void runOne(LoopContext<F>* context, int index);
    template <class F>
    void runPooled(int begin, int end, F& body, tLoopStrategy strategy, ProgressFn progressFn,
                   int maxTasks, int numTasks, int chunk);

    bool tryAdmit(int maxTasks);
    bool tryClaim();
    void workerMain();
    void spinWhileIdle() const;
    void waitForIdleAfterFailure();

    // Takes queueMutex_, spinning briefly first: the lock is held only to
    // move a few tasks, far shorter than a sleep on it and the wake-up after.
    void lockQueue(std::unique_lock<std::mutex>& queue);
    // How many tasks a worker takes at once from a queue of queued tasks
    // (at least 1, at most queued when queued > 0).
    size_t claimCount(size_t queued, bool shortTasks) const;

    // The members that every worker touches once per claimed batch sit on
    // cache lines of their own, grouped by who writes them, so that a core
    // that claims, counts or spins does not keep pulling a line another core
    // is writing.
    Progress progress_;
    std::atomic<int32_t> startedWorkers_{0};
    std::vector<std::thread> workers_;
    int32_t numThreads_ = 1;
    bool reportsProgress_ = false;
    std::atomic<int32_t> unstartedWorkers_{0};
    std::mutex stateMutex_;
    std::mutex waiterMutex_;
    std::mutex progressMutex_;
    std::condition_variable idleFirstWaiter_;
    std::condition_variable idleOtherWaiters_;
    std::condition_variable workerStarted_;
    // Alone on its line: workers waiting for the lock test it over and over,
    // which must not take from the holder the line it is writing.
    alignas(64) std::mutex queueMutex_;
    // Changed only by the holder of the queue lock (the condition variable
    // also by the threads that notify it).
    alignas(64) std::deque<Task> taskQueue_;    // guarded by queueMutex_
    std::atomic<int32_t> busy_{0};              // after registration, changed under queueMutex_
    std::condition_variable taskAvailable_;
    // taskQueue_.size(), readable without the lock: idle workers spin on it.
    alignas(64) std::atomic<int32_t> queuedTasks_{0};
    // Lowered by the workers once per batch, watched by the waiter.
    alignas(64) std::atomic<int32_t> pending_{0};
    // Read on every claim and spin turn, written once or twice per loop.
    alignas(64) std::atomic<bool> running_{false};
    std::atomic<bool> waiting_{false};
    std::atomic<bool> loopActive_{false};
};

// The four process-wide pools.
extern ThreadPool mainPool;
extern ThreadPool streamPool;
extern ThreadPool previewPool;
extern ThreadPool sparePool;

// Per-slot scratch that outlives a loop (the minimiser's, the residual
// tasks', the point buffers) may be used only from mainPool workers and
// threads of no pool: streamPool workers share mainPool's slots 1..n, so a
// stream task would write a main worker's scratch. The slot-indexed
// accessors assert it.
inline bool mayUseSlotScratch()
{
    return ThreadPool::currentPool() != &streamPool;
}

// Start-up of the pools as the program's main function does it, on the GUI
// thread: tlsWorkerSlot 0, nextWorkerSlot 1, then mainPool (n workers,
// reporting), streamPool (n, sharing mainPool's slots 1..n), previewPool and
// sparePool (one worker each, slots n + 1 and n + 2). n is clamped to 1..64;
// afterwards nextWorkerSlot is n + 3.
void startThreadPools(int workerCount);
// The number of workers the program gives mainPool and streamPool:
// min(processors this process may use, 64).
int defaultPoolWorkerCount();
// Stops the four pools in start order.
void stopThreadPools();

// ---------------------------------------------------------------------------

// Inline: loop tasks call it after every index.
inline void ThreadPool::countProgress()
{
    if (!reportsProgress_ || !progress_.installed.load(std::memory_order_relaxed))
        return;
    const int index = tlsWorkerIndex;
    if (index < 0 || index > numThreads_ || !progress_.counters)
        return;
    // Each worker writes only its own slot (slot 0 is shared with the external
    // feed, which writes only while a plug-in runs and no loop task counts).
    std::atomic<int32_t>& slot = progress_.counters[index].count;
    slot.store(slot.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

template <class T>
void ThreadPool::enqueue(T&& task)
{
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        taskQueue_.emplace_back(std::forward<T>(task));
        queuedTasks_.fetch_add(1);
        // After the insertion, so a failed insertion leaves the count as it was.
        pending_.fetch_add(1);
    }
    taskAvailable_.notify_one();
}

template <class Make>
void ThreadPool::enqueueMany(int count, Make&& make)
{
    int added = 0;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        try {
            for (; added < count; ++added)
                taskQueue_.emplace_back(make(added));
        } catch (...) {
            // What entered the queue counts and runs; the failure reaches the caller.
            queuedTasks_.fetch_add(added);
            pending_.fetch_add(added);
            throw;
        }
        queuedTasks_.fetch_add(added);
        pending_.fetch_add(added);
    }
    // Fewer tasks than workers: wake only as many as can take one; the
    // others would find the queue empty and go back to sleep.
    if (added >= numThreads_) {
        taskAvailable_.notify_all();
    } else {
        for (int k = 0; k < added; ++k)
            taskAvailable_.notify_one();
    }
}

template <class F>
void ThreadPool::runChunk(LoopContext<F>* context, int start, int end)
{
    try {
        for (int i = start; i < end; ++i) {
            if (context->failed.load(std::memory_order_relaxed))
                return;
            (*context->body)(i);
            context->pool->countProgress();
        }
    } catch (...) {
        context->fail(std::current_exception());
    }
}

template <class F>
void ThreadPool::runStride(LoopContext<F>* context, int start, int step)
{
    try {
        // 64-bit so that the last step cannot overflow near INT_MAX.
        for (int64_t i = start; i < context->end; i += step) {
            if (context->failed.load(std::memory_order_relaxed))
                return;
            (*context->body)(static_cast<int>(i));
            context->pool->countProgress();
        }
    } catch (...) {
        context->fail(std::current_exception());
    }
}

template <class F>
void ThreadPool::runOne(LoopContext<F>* context, int index)
{
    try {
        if (context->failed.load(std::memory_order_relaxed))
            return;
        (*context->body)(index);
        context->pool->countProgress();
    } catch (...) {
        context->fail(std::current_exception());
    }
}

template <class F>
void ThreadPool::loop(int begin, int end, F&& body, tLoopStrategy strategy, ProgressFn progressFn,
                      int maxTasks, int numTasks, int chunk)
{
    if (end <= begin)
        return;
    if (!tryAdmit(maxTasks)) {
        // Inline phase: the pool is in use (or the caller wants one task).
        const int first = begin;
        const double count = static_cast<double>(int64_t(end) - first);
        for (int i = begin; i < end; ++i) {
            if (progressFn && isControllingThread() && reportsProgress_ && !isReportingProgress())
                progressFn(static_cast<double>(int64_t(i) - first + 1) / count);
            body(i);
            // Claim only with at least two indices left after i.
            if (maxTasks != 1 && int64_t(end) - i > 2 && tryClaim()) {
                runPooled(i + 1, end, body, strategy, std::move(progressFn), maxTasks, numTasks,
                          chunk);
                return;
            }
        }
        return;
    }
    runPooled(begin, end, body, strategy, std::move(progressFn), maxTasks, numTasks, chunk);
}

template <class F>
void ThreadPool::runPooled(int begin, int end, F& body, tLoopStrategy strategy,
                           ProgressFn progressFn, int maxTasks, int numTasks, int chunk)
{
    using Body = std::remove_reference_t<F>;
    LoopContext<Body> context;
    context.body = &body;
    context.pool = this;
    context.end = end;
    const int n = end - begin;
    {
        std::lock_guard<std::mutex> lock(progressMutex_);
        beginProgressLocked(progressFn, n);
    }
    if (maxTasks > 0 && strategy == LoopPerIndex)
        strategy = LoopChunked;
    // Every index must run: unknown strategies split like the default one, and
    // a negative task count lets the split decide.
    if (strategy != LoopInterleaved && strategy != LoopPerIndex)
        strategy = LoopChunked;
    if (numTasks < 0)
        numTasks = 0;

    // The tasks hold a pointer to the context (and so to body) and small
    // integers only, which std::function stores without allocating.
    LoopContext<Body>* c = &context;
    try {
        if (strategy == LoopChunked) {
            int tasks = numTasks;
            const int per = computeChunking(n, tasks, chunk, maxTasks);
            enqueueMany(tasks, [c, begin, end, per, tasks](int k) {
                const int s = begin + k * per;
                const int e = (k == tasks - 1) ? end : s + per;
                return [c, s, e] { runChunk(c, s, e); };
            });
        } else if (strategy == LoopInterleaved) {
            int step = n < threadCount() ? n : threadCount();
            if (maxTasks > 0 && maxTasks < step)
                step = maxTasks;
            enqueueMany(step, [c, begin, step](int k) {
                const int s = begin + k;
                return [c, s, step] { runStride(c, s, step); };
            });
        } else {
            enqueueMany(n, [c, begin](int k) {
                const int i = begin + k;
                return [c, i] { runOne(c, i); };
            });
        }
    } catch (...) {
        // Queuing failed part-way: the tasks already queued still run (and
        // skip their indices); the failure reaches the caller below.
        context.fail(std::current_exception());
    }
    try {
        waitAll();
    } catch (...) {
        context.fail(std::current_exception());
        waitForIdleAfterFailure();
    }
    try {
        beginProgress(ProgressFn(), 0);
    } catch (...) {
        context.fail(std::current_exception());
    }
    loopActive_.exchange(false);
    if (context.error)
        std::rethrow_exception(context.error);
}

} // namespace vdr
