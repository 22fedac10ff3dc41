#pragma once

// The records a render hands to its blenders: the progress channel (where
// progress goes and which sub-range of the caller's bar the current stage
// maps into) and the status around it (the failure mark and the cancel
// query).

#include <functional>
#include <utility>

namespace KvRenderer {

struct BlenderProgress {
    using ReportFunction = std::function<void(double)>;

    // A stage that has done the fraction f of its work reports
    // offset + scale * f. A negative f (and NaN) carries no fraction and
    // passes unchanged: it only tells the receiver that work goes on.
    // Nothing happens without a callback.
    void report(double f) const
    {
        if (!callback)
            return;
        if (f >= 0.0)
            callback(offset + scale * f);
        else
            callback(f);
    }

    // Drops the callback and returns to the full range, so nothing is
    // reported until a new callback is installed.
    void resetProgressRange()
    {
        callback = nullptr;
        offset = 0.0;
        scale = 1.0;
    }

    ReportFunction callback;
    // Sub-range of the caller's bar the current stage maps its progress
    // into; callers narrow both before handing the record to a sub-stage.
    double offset = 0.0;
    double scale = 1.0;
};

struct BlenderStatus {
    using CancelQuery = std::function<bool()>;

    BlenderStatus() = default;
    // Both passed by value: the callback is moved into the progress channel,
    // the cancel query is a copy of the caller's.
    BlenderStatus(BlenderProgress::ReportFunction callback, CancelQuery cancel)
        : isCancelled(std::move(cancel))
    {
        progress.callback = std::move(callback);
    }
    BlenderStatus(const BlenderStatus&) = default;
    BlenderStatus& operator=(const BlenderStatus&) = default;
    // The cancel query goes first, then the progress callback.
    ~BlenderStatus()
    {
        isCancelled = nullptr;
        progress.callback = nullptr;
    }

    // A status that reports through the application's progress fraction and
    // asks the application's cancel test, as the multi-row render uses it.
    static BlenderStatus forApplication();

    // False when no cancel query is installed.
    bool cancelRequested() const { return isCancelled && isCancelled(); }

    // Failure mark: a level or result image had a swap-file error and the
    // result must be discarded. A user cancel leaves it false.
    bool cancelled = false;
    BlenderProgress progress;
    CancelQuery isCancelled;
};

} // namespace KvRenderer
