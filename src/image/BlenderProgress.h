#pragma once

// The progress record a render hands to its blenders: where progress goes,
// which sub-range of the caller's bar the current stage maps into, how to ask
// for a cancel, and a mark that the result must be discarded.

#include <functional>
#include <utility>

namespace KvRenderer {

struct BlenderProgress {
    using ReportFunction = std::function<void(double)>;
    using CancelTest = std::function<bool()>;

    BlenderProgress() = default;
    // Both passed by value: the report function is moved into the record,
    // the cancel test is a copy of the caller's.
    BlenderProgress(ReportFunction reportFunction, CancelTest cancel)
        : report(std::move(reportFunction)), cancelTest(std::move(cancel))
    {
    }

    // A record that reports through the application's progress fraction and
    // asks the application's cancel test, as the multi-row render uses it.
    static BlenderProgress forApplication();

    // A stage that has done the fraction f of its work reports
    // offset + scale * f; nothing when no report function is installed.
    void reportFraction(double f) const
    {
        if (report)
            report(offset + scale * f);
    }

    // Drops the progress callback and returns to the full range, so nothing
    // is reported until a new callback is installed; the failure mark and the
    // cancel test stay, since the caller still needs both after a run ends.
    void resetProgressRange()
    {
        report = nullptr;
        offset = 0.0;
        scale = 1.0;
    }

    // False when no cancel test is installed.
    bool isCancelled() const { return cancelTest && cancelTest(); }

    // Set by a blender when its result must be discarded (for instance when
    // the result image's I/O error flag is set).
    bool aborted = false;
    ReportFunction report;
    // Sub-range of the caller's bar the current stage maps its progress
    // into; callers narrow both before handing the record to a sub-stage.
    double offset = 0.0;
    double scale = 1.0;
    CancelTest cancelTest;
};

} // namespace KvRenderer
