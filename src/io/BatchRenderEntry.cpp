#include "io/BatchRenderEntry.h"

#include <cmath>
#include <utility>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QString>

#include "io/ProjectPaths.h"
#include "io/ProjectReader.h"
#include "platform/FileSystem.h"
#include "platform/FileTimes.h"
#include "platform/ReplacingFile.h"

namespace vdr {

namespace {

// Only this many bytes of a list file are read: a thousand jobs take about
// a quarter of a megabyte, so anything near the bound is no list.
constexpr int64_t kMaxListBytes = 64ll << 20;
// refresh looks at a project at most once in this time.
constexpr int64_t kRefreshIntervalNs = 2000000000;

std::function<void(const std::wstring&)>& headerReadProbe()
{
    static std::function<void(const std::wstring&)> probe;
    return probe;
}

std::function<int64_t()>& batchClock()
{
    static std::function<int64_t()> clock;
    return clock;
}

int64_t nowNs()
{
    return batchClock() ? batchClock()() : platform::monotonicNanoseconds();
}

const wchar_t* statusWord(JobStatus status)
{
    switch (status) {
    case JobStatus::imported: return L"imported";
    case JobStatus::stitched: return L"stitched";
    case JobStatus::preparedToRender: return L"preparedToRender";
    }
    return L"unknown";
}

const wchar_t* resultWord(JobResult result)
{
    switch (result) {
    case JobResult::notStarted: return L"notStarted";
    case JobResult::rendering: return L"rendering";
    case JobResult::finished: return L"finished";
    }
    return L"unknown";
}

JobStatus statusFromWord(const QString& word)
{
    if (word == QLatin1String("preparedToRender"))
        return JobStatus::preparedToRender;
    if (word == QLatin1String("stitched"))
        return JobStatus::stitched;
    return JobStatus::imported;
}

JobResult resultFromWord(const QString& word)
{
    if (word == QLatin1String("rendering"))
        return JobResult::rendering;
    if (word == QLatin1String("finished"))
        return JobResult::finished;
    return JobResult::notStarted;
}

tRenderError errorFromWord(const QString& word)
{
    static const std::pair<const char*, tRenderError> kWords[] = {
        {"noError", tRenderError::noError},
        {"notReadyToRender", tRenderError::notReadyToRender},
        {"noValidPanorama", tRenderError::noValidPanorama},
        {"saveError", tRenderError::saveError},
        {"userAbort", tRenderError::userAbort},
        {"noValidOutput", tRenderError::noValidOutput},
        {"inptuImagesMissing", tRenderError::inptuImagesMissing},
    };
    for (const auto& [text, code] : kWords)
        if (word == QLatin1String(text))
            return code;
    return tRenderError::unspecifiedError;
}

bool noOutput(const RenderOutputSettings& outputs)
{
    return outputs.imagePath.empty() && outputs.hdrImagePath.empty() && outputs.html5Path.empty();
}

// The whole file, at most kMaxListBytes; false when it cannot be read.
bool readWholeFile(const std::wstring& path, QByteArray& bytes)
{
    platform::FileSystem& fs = platform::fileSystem();
    const int fd = fs.openRead(path);
    if (fd < 0)
        return false;
    bytes.clear();
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const int64_t n = fs.read(fd, buffer, sizeof buffer);
        if (n < 0 || bytes.size() + n > kMaxListBytes) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        bytes.append(buffer, int(n));
    }
    fs.close(fd);
    return ok;
}

} // namespace

std::wstring renderErrorWord(tRenderError code)
{
    switch (code) {
    case tRenderError::noError: return L"noError";
    case tRenderError::userAbort: return L"userAbort";
    case tRenderError::noValidPanorama: return L"noValidPanorama";
    case tRenderError::noValidOutput: return L"noValidOutput";
    case tRenderError::saveError: return L"saveError";
    case tRenderError::notReadyToRender: return L"notReadyToRender";
    case tRenderError::inptuImagesMissing: return L"inptuImagesMissing";
    default: return L"unspecifiedError";
    }
}

QJsonObject BatchRenderEntry::statusToJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("fileName"), QString::fromStdWString(fileName));
    object.insert(QStringLiteral("status"), QString::fromWCharArray(statusWord(status)));
    object.insert(QStringLiteral("result"), QString::fromWCharArray(resultWord(result)));
    object.insert(QStringLiteral("errorCode"), QString::fromStdWString(renderErrorWord(errorCode)));
    object.insert(QStringLiteral("lastModified"), double(lastModified) * 1e-7);
    return object;
}

bool BatchRenderEntry::statusFromJson(const QJsonObject& object)
{
    const auto name = object.constFind(QStringLiteral("fileName"));
    if (name == object.constEnd())
        return false;
    fileName = name->toString().toStdWString();
    if (!fileExists(fileName))
        return false;
    if (const auto v = object.constFind(QStringLiteral("status")); v != object.constEnd())
        status = statusFromWord(v->toString());
    if (const auto v = object.constFind(QStringLiteral("result")); v != object.constEnd())
        result = resultFromWord(v->toString());
    if (const auto v = object.constFind(QStringLiteral("errorCode")); v != object.constEnd())
        errorCode = errorFromWord(v->toString());
    if (const auto v = object.constFind(QStringLiteral("lastModified")); v != object.constEnd() && v->isDouble()) {
        // Out-of-range numbers would make the conversion undefined; they
        // count as no time recorded.
        const double ticks = std::trunc(v->toDouble() * 10000000.0);
        lastModified = std::isfinite(ticks) && std::fabs(ticks) < 9.2e18 ? int64_t(ticks) : 0;
    }
    const int64_t t = platform::fileLastWriteTime(fileName);
    if (std::fabs(double(t) * 1e-7 - double(lastModified) * 1e-7) > 1.0) {
        lastModified = 0;
        result = JobResult::notStarted;
        errorCode = tRenderError::noError;
    }
    return true;
}

bool BatchRenderEntry::refresh()
{
    const int64_t now = nowNs();
    if (now - lastCheck < kRefreshIntervalNs && lastModified != 0)
        return lastCheckRenderable;
    const int64_t t = platform::fileLastWriteTime(fileName);
    if (t == lastModified && lastCheck != 0)
        return lastCheckRenderable;
    lastCheck = now;
    // A path that is gone (or is no plain file) is not renderable: the
    // verdict must not outlive the file it was made for.
    lastCheckRenderable = false;
    if (!platform::isPlainFile(fileName))
        return false;

    if (headerReadProbe())
        headerReadProbe()(fileName);
    bool ready = false;
    lastModified = t;
    if (readProjectForBatch(fileName, outputs, geometry, ready) != kProjectLoaded) {
        errorCode = tRenderError::noValidPanorama;
        return false;
    }
    if (!ready) {
        errorCode = tRenderError::notReadyToRender;
        return false;
    }
    if (noOutput(outputs)) {
        errorCode = tRenderError::noValidOutput;
        return false;
    }
    if (result != JobResult::notStarted || errorCode == tRenderError::userAbort)
        status = JobStatus::preparedToRender;
    else
        errorCode = tRenderError::noError;
    lastCheckRenderable = true;
    return true;
}

std::wstring batchListPath(const std::wstring& settingsFolder)
{
    if (settingsFolder.empty() || settingsFolder.back() == L'/' || settingsFolder.back() == L'\\')
        return settingsFolder + L"batchRenderList.json";
    return settingsFolder + L"/batchRenderList.json";
}

bool loadBatchList(const std::wstring& path, std::vector<BatchRenderEntry>& jobs)
{
    QByteArray bytes;
    if (!readWholeFile(path, bytes))
        return false;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return false;
    jobs.clear();
    for (const QJsonValue& element : document.array()) {
        if (!element.isObject())
            continue;
        BatchRenderEntry job;
        if (job.statusFromJson(element.toObject()))
            jobs.push_back(std::move(job));
    }
    return true;
}

bool saveBatchList(const std::wstring& path, const std::vector<BatchRenderEntry>& jobs)
{
    QJsonArray array;
    for (const BatchRenderEntry& job : jobs)
        array.append(job.statusToJson());
    const QByteArray bytes = QJsonDocument(array).toJson();
    platform::ReplacingFile file;
    if (!file.open(path))
        return false;
    if (!platform::writeFully(file.fd(), bytes.constData(), size_t(bytes.size())))
        return false; // the temporary file goes with `file`
    return file.commit();
}

tRenderError addBatchJob(std::vector<BatchRenderEntry>& jobs, const std::wstring& path)
{
    BatchRenderEntry job;
    job.fileName = path;
    if (job.refresh() && indexOfBatchJob(jobs, path) < 0)
        jobs.push_back(job);
    return job.errorCode;
}

int indexOfBatchJob(const std::vector<BatchRenderEntry>& jobs, const std::wstring& path)
{
    for (size_t i = 0; i < jobs.size(); ++i)
        if (jobs[i].fileName == path)
            return int(i);
    return -1;
}

namespace testing {
void setBatchHeaderReadProbe(std::function<void(const std::wstring& path)> probe)
{
    headerReadProbe() = std::move(probe);
}
void setBatchClock(std::function<int64_t()> clock)
{
    batchClock() = std::move(clock);
}
} // namespace testing

} // namespace vdr
