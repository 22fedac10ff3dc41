#pragma once

// One batch job: a saved project file that is rendered later, without a
// window, to the outputs the project itself stores. The job carries the
// outputs and geometry read from the project, how far the project and the
// job's render got, and the result of its last render or check. The batch
// window keeps its jobs in one vector (keyed by the exact project path) and
// saves their status objects as "batchRenderList.json" between runs; the
// output settings and geometry are not saved but read again from each
// project. The rich-text summaries the batch window shows of a job are here
// too. GUI thread only; the vector has no lock.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QJsonObject>

#include "io/PanoramaGeometry.h"
#include "io/RenderOutputSettings.h"

namespace vdr {

// How far the job's project had got; only refresh sets it (to
// preparedToRender), apart from the list file.
enum class JobStatus : int32_t {
    imported = 0,
    stitched = 1,
    preparedToRender = 2,
};

// How far the job's render got; the run control sets it.
enum class JobResult : int32_t {
    notStarted = 0,
    rendering = 1,
    finished = 2,
};

// The result of a render or of a job check. A field of this type may hold
// any value: values without a name read and show as unspecifiedError.
enum class tRenderError : int32_t {
    noError = 0,
    outOfMemory = 1,
    outOfTempDiskSpace = 2,
    userAbort = 3,
    noValidPanorama = 4,
    noValidOutput = 5,
    unspecifiedError = 6,
    saveError = 7,
    notReadyToRender = 8,
    inptuImagesMissing = 9,
};

// The word a code is saved as, and the user's-language text it is shown as.
std::wstring renderErrorWord(tRenderError code);
std::wstring renderErrorText(tRenderError code);

struct BatchRenderEntry {
    // Full path of the project file; the job's key.
    std::wstring fileName;
    JobStatus status = JobStatus::imported;
    JobResult result = JobResult::notStarted;
    tRenderError errorCode = tRenderError::noError;
    RenderOutputSettings outputs;
    PanoramaGeometry geometry;
    // The project file's last-write time at the last read (100-ns ticks
    // since 1601); 0 when none is recorded.
    int64_t lastModified = 0;
    // Monotonic nanoseconds of the last look at the project; never saved.
    int64_t lastCheck = 0;
    // What the last look at the project answered; the throttle and the
    // unchanged-file shortcut of refresh answer it again. Never saved.
    bool lastCheckRenderable = false;

    // The job status object: "fileName", "status", "result", "errorCode"
    // (words) and "lastModified" (seconds since 1601 as a number).
    QJsonObject statusToJson() const;
    // Fills the job from a status object; false (the job unusable) without
    // "fileName" or when the project file does not open. A project written
    // more than a second after it was listed resets result and error code.
    bool statusFromJson(const QJsonObject& object);

    // Brings outputs, geometry, error code, status and lastModified up to
    // date with the project file, reading its header at most once in two
    // seconds and only when the file changed; true when the job can be
    // rendered as it is.
    bool refresh();

    // ---- The rich-text summaries (the toolkit's HTML subset).

    // One line about the job's state.
    std::wstring statusHtml() const;
    // The state line and a bulleted list of the outputs with their full
    // paths (the job table's tooltip).
    std::wstring outputListHtml() const;
    // A rule and a table of the outputs; done links the rows to "#SDR",
    // "#HDR" and "#HTML5". pathDisplay, when set, shortens the shown paths.
    std::wstring outputSummaryHtml(bool done, const std::wstring& ruleColour,
                                   const std::function<std::wstring(const std::wstring&)>& pathDisplay) const;
    // The info box's text: the project's facts, the state and the outputs.
    std::wstring projectInfoHtml(const std::wstring& ruleColour,
                                 const std::function<std::wstring(const std::wstring&)>& pathDisplay) const;
};

// "batchRenderList.json" in the settings folder.
std::wstring batchListPath(const std::wstring& settingsFolder);

// Reads a list file into the vector: true when the file was read and holds
// a JSON array, the vector then holding exactly the usable jobs in their
// order; false with the vector unchanged otherwise.
bool loadBatchList(const std::wstring& path, std::vector<BatchRenderEntry>& jobs);
// Writes the jobs' status objects as the list file. The old file is
// replaced only once the new one is complete on the disk, so a failure
// leaves it as it was. False when the file could not be written.
bool saveBatchList(const std::wstring& path, const std::vector<BatchRenderEntry>& jobs);

// Checks a new job for the project and appends it when it can be rendered
// and no job has exactly that path; the check's error code either way.
tRenderError addBatchJob(std::vector<BatchRenderEntry>& jobs, const std::wstring& path);
// The first job whose fileName is exactly the path, or -1.
int indexOfBatchJob(const std::vector<BatchRenderEntry>& jobs, const std::wstring& path);

// Rich-text pieces of the summaries.
std::wstring htmlTableRow(const std::wstring& label, const std::wstring& value, const std::wstring& link);
std::wstring htmlRule(const std::wstring& ruleColour);

namespace testing {
// Test-only: called with the path each time refresh reads a project's
// header (null: none).
void setBatchHeaderReadProbe(std::function<void(const std::wstring& path)> probe);
// Test-only: the monotonic clock refresh reads, in nanoseconds (null: the
// platform's).
void setBatchClock(std::function<int64_t()> clock);
} // namespace testing

} // namespace vdr
