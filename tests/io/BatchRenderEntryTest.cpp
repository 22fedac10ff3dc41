// The batch job record and the batch list file over project files the
// project writer saved (rendered with outputs, without outputs, at the
// alignment stage, cut short): the status object both ways, the list file's
// reading and its safe writing, adding and finding jobs, the job check with
// its throttle, and the job summaries' exact texts.

#include <sys/stat.h>
#include <fcntl.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "io/BatchRenderEntry.h"
#include "io/ProjectDocument.h"
#include "io/ProjectWriter.h"
#include "platform/FileSystem.h"
#include "platform/FileTimes.h"
#include "support/StreamImageTestSupport.h"
#include "support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using korvane::test::fileBytes;
using vdr::BatchRenderEntry;
using vdr::JobResult;
using vdr::JobStatus;
using vdr::tRenderError;

constexpr int64_t kSecond = 10000000; // file-time ticks

void writeFile(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(vdr::platform::toNativePath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sets the file's last-write time to `seconds` since 1970 plus `nanoseconds`.
void setWriteTime(const std::wstring& path, int64_t seconds, long nanoseconds = 0)
{
    const timespec times[2] = {{time_t(seconds), nanoseconds}, {time_t(seconds), nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, vdr::platform::toNativePath(path).c_str(), times, 0), 0);
}

// The file time of `seconds` since 1970.
int64_t ticksOf(int64_t seconds)
{
    return (seconds + 11644473600) * kSecond;
}

class BatchJobs : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int counter = 0;
        folder = korvane::test::testTempFolder() + L"batch-" + std::to_wstring(++counter) + L"/";
        fs::create_directories(vdr::platform::toNativePath(folder));
        rendered = project(L"rendered.krv", 11, true);
        noOutputs = project(L"nooutputs.krv", 11, false);
        aligned = project(L"aligned.krv", 10, true);
        truncated = folder + L"truncated.krv";
        writeFile(truncated, fileBytes(rendered).substr(0, 40));
        clock = 1000 * kNs;
        vdr::testing::setBatchClock([this] { return clock; });
        vdr::testing::setBatchHeaderReadProbe([this](const std::wstring&) { ++headerReads; });
    }
    void TearDown() override
    {
        vdr::testing::setBatchClock(nullptr);
        vdr::testing::setBatchHeaderReadProbe(nullptr);
        vdr::platform::testing::setFileSystem(nullptr);
        std::error_code ignored;
        fs::remove_all(vdr::platform::toNativePath(folder), ignored);
    }

    // A multi-row project saved at `stage`, naming an image output when
    // asked to.
    std::wstring project(const std::wstring& name, int32_t stage, bool withOutput)
    {
        vdr::ProjectDocument doc(L"job", 0, vdr::kPanoramaMultiRow, nullptr);
        doc.state.stage = stage;
        if (withOutput) {
            doc.outputSettings.imagePath = folder + L"out.jpg";
            doc.outputSettings.html5Path = folder + L"page.html";
        }
        const std::wstring path = folder + name;
        EXPECT_TRUE(vdr::saveProject(path, &doc));
        return path;
    }

    static QJsonObject statusObject(const std::wstring& file, const char* status, const char* result,
                                    const char* error, QJsonValue lastModified)
    {
        QJsonObject o;
        o.insert("fileName", QString::fromStdWString(file));
        o.insert("status", status);
        o.insert("result", result);
        o.insert("errorCode", error);
        o.insert("lastModified", lastModified);
        return o;
    }
    // The list file of the objects.
    std::wstring listFile(const QJsonArray& array)
    {
        const std::wstring path = folder + L"batchRenderList.json";
        writeFile(path, QJsonDocument(array).toJson().toStdString());
        return path;
    }

    static constexpr int64_t kNs = 1000000000;
    std::wstring folder, rendered, noOutputs, aligned, truncated;
    int64_t clock = 0;
    int headerReads = 0;
};

TEST_F(BatchJobs, StatusObjectWritesEveryWordAndReadsItBack)
{
    setWriteTime(rendered, 1700000000);
    struct Case {
        int32_t status, result, error;
        const char *statusWord, *resultWord, *errorWord;
        int32_t readStatus, readResult, readError;
    };
    const Case cases[] = {
        {0, 0, 0, "imported", "notStarted", "noError", 0, 0, 0},
        {1, 1, 1, "stitched", "rendering", "unspecifiedError", 1, 1, 6},
        {2, 2, 2, "preparedToRender", "finished", "unspecifiedError", 2, 2, 6},
        {2, 2, 3, "preparedToRender", "finished", "userAbort", 2, 2, 3},
        {2, 2, 4, "preparedToRender", "finished", "noValidPanorama", 2, 2, 4},
        {2, 2, 5, "preparedToRender", "finished", "noValidOutput", 2, 2, 5},
        {2, 2, 6, "preparedToRender", "finished", "unspecifiedError", 2, 2, 6},
        {2, 2, 7, "preparedToRender", "finished", "saveError", 2, 2, 7},
        {2, 2, 8, "preparedToRender", "finished", "notReadyToRender", 2, 2, 8},
        {2, 2, 9, "preparedToRender", "finished", "inptuImagesMissing", 2, 2, 9},
        {7, 9, 99, "unknown", "unknown", "unspecifiedError", 0, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errorWord + std::string(" ") + std::to_string(c.error));
        BatchRenderEntry job;
        job.fileName = rendered;
        job.status = JobStatus(c.status);
        job.result = JobResult(c.result);
        job.errorCode = tRenderError(c.error);
        job.lastModified = ticksOf(1700000000);
        const QJsonObject o = job.statusToJson();
        EXPECT_EQ(o.size(), 5);
        EXPECT_EQ(o.value("fileName").toString().toStdWString(), rendered);
        EXPECT_EQ(o.value("status").toString().toStdString(), c.statusWord);
        EXPECT_EQ(o.value("result").toString().toStdString(), c.resultWord);
        EXPECT_EQ(o.value("errorCode").toString().toStdString(), c.errorWord);
        ASSERT_TRUE(o.value("lastModified").isDouble());
        EXPECT_DOUBLE_EQ(o.value("lastModified").toDouble(), 1700000000.0 + 11644473600.0);

        BatchRenderEntry back;
        ASSERT_TRUE(back.statusFromJson(o));
        EXPECT_EQ(int32_t(back.status), c.readStatus);
        EXPECT_EQ(int32_t(back.result), c.readResult);
        EXPECT_EQ(int32_t(back.errorCode), c.readError);
        EXPECT_EQ(back.lastModified, ticksOf(1700000000));
    }
    // Words nobody writes read as the first of each list.
    BatchRenderEntry odd;
    ASSERT_TRUE(odd.statusFromJson(statusObject(rendered, "done", "paused", "lostTrack", 1700000000.0 + 11644473600.0)));
    EXPECT_EQ(odd.status, JobStatus::imported);
    EXPECT_EQ(odd.result, JobResult::notStarted);
    EXPECT_EQ(odd.errorCode, tRenderError::unspecifiedError);
}

TEST_F(BatchJobs, StatusObjectWithoutFileNameOrProjectIsUnusable)
{
    BatchRenderEntry job;
    job.fileName = L"kept";
    QJsonObject noName = statusObject(rendered, "stitched", "finished", "saveError", 1.0);
    noName.remove("fileName");
    EXPECT_FALSE(job.statusFromJson(noName));
    EXPECT_EQ(job.fileName, L"kept");
    EXPECT_EQ(job.result, JobResult::notStarted);

    EXPECT_FALSE(job.statusFromJson(statusObject(folder + L"gone.krv", "stitched", "finished", "saveError", 1.0)));
    EXPECT_EQ(job.fileName, folder + L"gone.krv");
    EXPECT_EQ(job.result, JobResult::notStarted);
}

TEST_F(BatchJobs, AProjectWrittenAfterListingResetsTheJob)
{
    const double listed = 1700000000.0 + 11644473600.0;
    struct Case {
        const char* name;
        int64_t fileSeconds;
        long fileNanoseconds;
        QJsonValue lastModified;
        bool reset;
    };
    const Case cases[] = {
        {"untouched", 1700000000, 0, listed, false},
        {"within a second", 1700000000, 900000000, listed, false},
        {"two seconds later", 1700000002, 0, listed, true},
        {"a string time", 1700000000, 0, QString("1700000000"), true},
        {"no time", 1700000000, 0, QJsonValue(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWriteTime(rendered, c.fileSeconds, c.fileNanoseconds);
        QJsonObject o = statusObject(rendered, "stitched", "finished", "saveError", c.lastModified);
        if (c.lastModified.isNull())
            o.remove("lastModified");
        BatchRenderEntry job;
        ASSERT_TRUE(job.statusFromJson(o));
        EXPECT_EQ(job.status, JobStatus::stitched);
        EXPECT_EQ(job.result, c.reset ? JobResult::notStarted : JobResult::finished);
        EXPECT_EQ(job.errorCode, c.reset ? tRenderError::noError : tRenderError::saveError);
        EXPECT_EQ(job.lastModified == 0, c.reset);
    }
}

TEST_F(BatchJobs, ListFileReadsOnlyAnArrayAndKeepsTheUsableJobsInOrder)
{
    setWriteTime(rendered, 1700000000);
    setWriteTime(aligned, 1700000000);
    const double listed = 1700000000.0 + 11644473600.0;
    std::vector<BatchRenderEntry> jobs(2);
    jobs[0].fileName = L"before";

    // No file, an empty file, an object, a broken text: nothing changes.
    EXPECT_FALSE(vdr::loadBatchList(folder + L"missing.json", jobs));
    for (const std::string text : {"", "{\"fileName\": \"x\"}", "[{\"fileName\": "}) {
        SCOPED_TRACE(text);
        writeFile(folder + L"list.json", text);
        EXPECT_FALSE(vdr::loadBatchList(folder + L"list.json", jobs));
        ASSERT_EQ(jobs.size(), 2u);
        EXPECT_EQ(jobs[0].fileName, L"before");
    }

    QJsonArray array;
    array.append(statusObject(aligned, "stitched", "finished", "saveError", listed));
    array.append(42);
    array.append(statusObject(folder + L"gone.krv", "imported", "notStarted", "noError", listed));
    QJsonObject noName;
    noName.insert("status", "stitched");
    array.append(noName);
    array.append(statusObject(rendered, "preparedToRender", "finished", "unspecifiedError", listed));
    ASSERT_TRUE(vdr::loadBatchList(listFile(array), jobs));
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].fileName, aligned);
    EXPECT_EQ(jobs[0].errorCode, tRenderError::saveError);
    EXPECT_EQ(jobs[1].fileName, rendered);
    EXPECT_EQ(jobs[1].status, JobStatus::preparedToRender);
    // Loaded jobs know nothing of their outputs until they are refreshed.
    EXPECT_TRUE(jobs[1].outputs.imagePath.empty());
    EXPECT_EQ(jobs[1].geometry.width, 0);

    ASSERT_TRUE(vdr::loadBatchList(listFile(QJsonArray()), jobs));
    EXPECT_TRUE(jobs.empty());
}

TEST_F(BatchJobs, SavedListLoadsBackAndAFailedWriteKeepsTheOldList)
{
    std::vector<BatchRenderEntry> jobs(2);
    jobs[0].fileName = rendered;
    jobs[0].result = JobResult::finished;
    jobs[0].errorCode = tRenderError::outOfMemory;
    jobs[0].lastModified = vdr::platform::fileLastWriteTime(rendered);
    jobs[1].fileName = aligned;
    jobs[1].lastModified = vdr::platform::fileLastWriteTime(aligned);
    const std::wstring path = vdr::batchListPath(folder);
    EXPECT_EQ(path, folder + L"batchRenderList.json");
    EXPECT_EQ(vdr::batchListPath(L"/settings"), L"/settings/batchRenderList.json");
    ASSERT_TRUE(vdr::saveBatchList(path, jobs));

    std::vector<BatchRenderEntry> back;
    ASSERT_TRUE(vdr::loadBatchList(path, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].fileName, rendered);
    EXPECT_EQ(back[0].result, JobResult::finished);
    // A render that ran out of memory is saved without a word of its own.
    EXPECT_EQ(back[0].errorCode, tRenderError::unspecifiedError);
    EXPECT_EQ(back[1].fileName, aligned);

    const std::string before = fileBytes(path);
    jobs.pop_back();
    korvane::test::FailingFileSystem failing;
    vdr::platform::testing::setFileSystem(&failing);
    EXPECT_FALSE(vdr::saveBatchList(path, jobs));
    vdr::platform::testing::setFileSystem(nullptr);
    EXPECT_EQ(fileBytes(path), before);
    // Nothing of the failed write is left in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(vdr::platform::toNativePath(folder)))
        ++entries;
    EXPECT_EQ(entries, 5); // four projects and the list
}

TEST_F(BatchJobs, AddingChecksTheProjectAndAppendsEachPathOnce)
{
    struct Case {
        const std::wstring* path;
        tRenderError answer;
        size_t jobsAfter;
    };
    std::vector<BatchRenderEntry> jobs;
    const Case cases[] = {
        {&rendered, tRenderError::noError, 1},
        {&rendered, tRenderError::noError, 1}, // already listed
        {&truncated, tRenderError::noValidPanorama, 1},
        {&noOutputs, tRenderError::noValidOutput, 1},
        {&aligned, tRenderError::notReadyToRender, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path->begin(), c.path->end()));
        EXPECT_EQ(vdr::addBatchJob(jobs, *c.path), c.answer);
        EXPECT_EQ(jobs.size(), c.jobsAfter);
    }
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].fileName, rendered);
    EXPECT_EQ(jobs[0].outputs.imagePath, folder + L"out.jpg");
    EXPECT_EQ(jobs[0].outputs.html5Path, folder + L"page.html");
    EXPECT_NE(jobs[0].lastModified, 0);

    // Paths are keys as they stand: another case, or "\" for "/", is another
    // job (here another file too).
    const std::wstring upper = folder + L"RENDERED.krv";
    const std::wstring backslash = folder + L"sub\\rendered.krv";
    fs::copy_file(vdr::platform::toNativePath(rendered), vdr::platform::toNativePath(upper));
    fs::copy_file(vdr::platform::toNativePath(rendered), vdr::platform::toNativePath(backslash));
    EXPECT_EQ(vdr::addBatchJob(jobs, upper), tRenderError::noError);
    EXPECT_EQ(vdr::addBatchJob(jobs, backslash), tRenderError::noError);
    ASSERT_EQ(jobs.size(), 3u);

    EXPECT_EQ(vdr::indexOfBatchJob({}, rendered), -1);
    EXPECT_EQ(vdr::indexOfBatchJob(jobs, rendered), 0);
    EXPECT_EQ(vdr::indexOfBatchJob(jobs, upper), 1);
    EXPECT_EQ(vdr::indexOfBatchJob(jobs, backslash), 2);
    EXPECT_EQ(vdr::indexOfBatchJob(jobs, folder + L"sub/rendered.krv"), -1);
}

TEST_F(BatchJobs, RefreshReadsTheHeaderOnlyWhenDueAndTheFileChanged)
{
    BatchRenderEntry job;
    job.fileName = rendered;
    EXPECT_TRUE(job.refresh());
    EXPECT_EQ(headerReads, 1);
    // Within two seconds nothing is read, even of a changed file.
    clock += kNs;
    setWriteTime(rendered, 1600000000);
    EXPECT_TRUE(job.refresh());
    EXPECT_EQ(headerReads, 1);
    // Later the changed file is read; then, unchanged, it is not again.
    clock += 2 * kNs;
    EXPECT_TRUE(job.refresh());
    EXPECT_EQ(headerReads, 2);
    EXPECT_EQ(job.lastModified, ticksOf(1600000000));
    clock += 3 * kNs;
    EXPECT_TRUE(job.refresh());
    EXPECT_EQ(headerReads, 2);

    // A started or aborted job keeps its result and becomes prepared; a job
    // never started gets its error code back to noError.
    struct Case {
        JobResult result;
        tRenderError error;
        JobStatus status;
        tRenderError errorAfter;
    };
    const Case cases[] = {
        {JobResult::finished, tRenderError::saveError, JobStatus::preparedToRender, tRenderError::saveError},
        {JobResult::notStarted, tRenderError::userAbort, JobStatus::preparedToRender, tRenderError::userAbort},
        {JobResult::notStarted, tRenderError::outOfMemory, JobStatus::imported, tRenderError::noError},
    };
    for (const Case& c : cases) {
        BatchRenderEntry other;
        other.fileName = rendered;
        other.result = c.result;
        other.errorCode = c.error;
        EXPECT_TRUE(other.refresh());
        EXPECT_EQ(other.status, c.status);
        EXPECT_EQ(other.result, c.result);
        EXPECT_EQ(other.errorCode, c.errorAfter);
    }
}

TEST_F(BatchJobs, RefreshOfAProjectThatFailedItsCheckStaysFalse)
{
    for (const std::wstring* path : {&truncated, &noOutputs, &aligned}) {
        SCOPED_TRACE(std::string(path->begin(), path->end()));
        BatchRenderEntry job;
        job.fileName = *path;
        EXPECT_FALSE(job.refresh());
        EXPECT_NE(job.lastModified, 0);
        const int reads = headerReads;
        // The throttle, then the unchanged file: the verdict stays.
        clock += kNs;
        EXPECT_FALSE(job.refresh());
        clock += 3 * kNs;
        EXPECT_FALSE(job.refresh());
        EXPECT_EQ(headerReads, reads);
    }
    // A job whose project went away is no longer renderable at once.
    BatchRenderEntry job;
    job.fileName = rendered;
    ASSERT_TRUE(job.refresh());
    fs::remove(vdr::platform::toNativePath(rendered));
    clock += 3 * kNs;
    EXPECT_FALSE(job.refresh());
    clock += kNs;
    EXPECT_FALSE(job.refresh());
    // A folder is no project.
    job.fileName = folder;
    clock += 3 * kNs;
    EXPECT_FALSE(job.refresh());
}

// ---- The job summaries -----------------------------------------------------

const std::wstring kRule = L"<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">        <tr > <td "
                           L"style=\"border-top: 1px solid #808080;\"></td></tr>        </table>";
const std::wstring kTable = L"<table border=\"0\" cellspacing=\"4\" cellpadding=\"2\">";

TEST(BatchSummaries, StateLineOfEveryResultAndError)
{
    struct Case {
        JobResult result;
        tRenderError error;
        const wchar_t* line;
    };
    const Case cases[] = {
        {JobResult::notStarted, tRenderError::noError, L"<b>Projekt noch nicht berechnet.</b></b>"},
        {JobResult::notStarted, tRenderError::userAbort, L"<b>Projekt noch nicht berechnet.</b></b>"},
        {JobResult::notStarted, tRenderError::noValidOutput,
         L"<b>Berechnung nicht möglich!</b><br>Projekt enthält keine Ausgabeinformation!"},
        {JobResult::rendering, tRenderError::saveError, L"<b>Berechnung läuft!</b>"},
        {JobResult::finished, tRenderError::noError, L"<b>Fertig berechnet!</b>"},
        {JobResult::finished, tRenderError::userAbort, L"<b>Abbruch durch Nutzer!</b>"},
        {JobResult::finished, tRenderError::saveError, L"<b>Fehler aufgetreten!</b><br>Fehler beim Schreiben!"},
        {JobResult::finished, tRenderError::outOfTempDiskSpace, L"<b>Fehler aufgetreten!</b><br>unbestimmter Fehler!"},
        {JobResult::finished, tRenderError(42), L"<b>Fehler aufgetreten!</b><br>unbestimmter Fehler!"},
        {JobResult::finished, tRenderError::inptuImagesMissing,
         L"<b>Fehler aufgetreten!</b><br>Ein oder mehrere Einzelbilder nicht gefunden!"},
    };
    for (const Case& c : cases) {
        BatchRenderEntry job;
        job.result = c.result;
        job.errorCode = c.error;
        EXPECT_EQ(job.statusHtml(), c.line);
    }
    EXPECT_EQ(vdr::renderErrorText(tRenderError::noError), L"kein Fehler aufgetreten");
    EXPECT_EQ(vdr::renderErrorText(tRenderError::noValidPanorama), L"Datei nicht als gültiges Panorama-Projekt erkannt!");
    EXPECT_EQ(vdr::renderErrorText(tRenderError::notReadyToRender), L"Projekt noch nicht für die Berechnung vorbereitet!");
}

TEST(BatchSummaries, RowsRulesAndOutputLists)
{
    EXPECT_EQ(vdr::htmlTableRow(L"Bild:", L"/a.jpg", L"#SDR"),
              L"<tr><td  align='right'>Bild:</td><td><a href=\"#SDR\">/a.jpg</a></td></tr>");
    EXPECT_EQ(vdr::htmlTableRow(L"Bild:", L"/a.jpg", L""), L"<tr><td  align='right'>Bild:</td><td>/a.jpg</td></tr>");
    EXPECT_EQ(vdr::htmlRule(L"#808080"), kRule);

    BatchRenderEntry job;
    const std::wstring list = L"<ul style=\"margin-top: 0px; margin-bottom: 0px; margin-left: 15px; margin-right: 0px; "
                              L"-qt-list-indent:0; \">";
    EXPECT_EQ(job.outputListHtml(), L"<b>Projekt noch nicht berechnet.</b></b><hr><b>Geplante Ausgabe:</b><br>" +
                                        list + L"<li></li></ul>");
    EXPECT_EQ(job.outputSummaryHtml(false, L"#808080", nullptr), kRule + L"<b>Geplante Ausgabe</b>" + kTable + L"</table>");

    job.outputs.imagePath = L"/out/a.jpg";
    job.outputs.html5Path = L"/out/<page>.html";
    job.result = JobResult::finished;
    EXPECT_EQ(job.outputListHtml(), L"<b>Fertig berechnet!</b><hr><b>Ausgabe:</b><br>" + list +
                                        L"<li>Bild:<br>  /out/a.jpg<br></li><li>HTML5-Panorama:<br>  "
                                        L"/out/<page>.html<br></li></ul>");
    const auto shorten = [](const std::wstring& path) { return L"…" + path.substr(path.size() - 5); };
    EXPECT_EQ(job.outputSummaryHtml(true, L"#808080", shorten),
              kRule + L"<b>Ausgabe</b>" + kTable +
                  L"<tr><td  align='right'>Bild:</td><td><a href=\"#SDR\">…a.jpg</a></td></tr>"
                  L"<tr><td  align='right'>HTML5-Panorama:</td><td><a href=\"#HTML5\">….html</a></td></tr></table>");
    job.errorCode = tRenderError::saveError;
    job.outputs.html5Path.clear();
    job.outputs.hdrImagePath = L"/out/a.exr";
    EXPECT_EQ(job.projectInfoHtml(L"#808080", nullptr),
              kTable + L"<tr><td align='right'>Anzahl Bilder:</td><td>0</td></tr></table><br><br>" + kRule +
                  L"<b>Fehler aufgetreten!</b><br>Fehler beim Schreiben!<br>" + kRule + L"<b>Geplante Ausgabe</b>" +
                  kTable + L"<tr><td  align='right'>Bild:</td><td>/out/a.jpg</td></tr>"
                  L"<tr><td  align='right'>HDR-Bild:</td><td>/out/a.exr</td></tr></table>");
}

TEST(BatchSummaries, ProjectFactsOfTheGeometry)
{
    struct Case {
        const char* name;
        vdr::PanoramaGeometry geometry;
        const wchar_t* facts;
    };
    const Case cases[] = {
        {"spherical", {10000, 5000, 3, 4, 0.0, 360.0, -90.0, 90.0},
         L"<tr><td align='right'>Größe:</td><td>10000 x 5000 Pixel<br>(50.00 Megapixel)</td></tr>"
         L"<tr><td align='right'>Sichtfeld (FoV):</td><td>360.0° x 180.0°</td></tr>"
         L"<tr><td align='right'>Projektion:</td><td>Sphärisch</td></tr>"
         L"<tr><td align='right'>Anzahl Bilder:</td><td>3</td></tr>"},
        {"document", {1234, 567, 2, 512, 0.0, 10.0, -5.0, 5.0},
         L"<tr><td align='right'>Größe:</td><td>1234 x 567 Pixel<br>(0.70 Megapixel)</td></tr>"
         L"<tr><td align='right'>Projektion:</td><td>Planar (Dokument)</td></tr>"
         L"<tr><td align='right'>Anzahl Bilder:</td><td>2</td></tr>"},
        {"unknown projection", {20, 10, 1, 3, 12.5, 100.0, -20.25, 30.0},
         L"<tr><td align='right'>Größe:</td><td>20 x 10 Pixel<br>(0.00 Megapixel)</td></tr>"
         L"<tr><td align='right'>Sichtfeld (FoV):</td><td>87.5° x 50.2°</td></tr>"
         L"<tr><td align='right'>Projektion:</td><td>?</td></tr>"
         L"<tr><td align='right'>Anzahl Bilder:</td><td>1</td></tr>"},
        {"not read yet", {0, 5000, 7, 4, 0.0, 360.0, -90.0, 90.0},
         L"<tr><td align='right'>Anzahl Bilder:</td><td>7</td></tr>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchRenderEntry job;
        job.geometry = c.geometry;
        job.outputs.imagePath = L"/a.jpg";
        EXPECT_EQ(job.projectInfoHtml(L"red", nullptr),
                  kTable + c.facts + L"</table><br><br>" + vdr::htmlRule(L"red") +
                      L"<b>Projekt noch nicht berechnet.</b></b><br>" + vdr::htmlRule(L"red") +
                      L"<b>Geplante Ausgabe</b>" + kTable +
                      L"<tr><td  align='right'>Bild:</td><td>/a.jpg</td></tr></table>");
    }
}

} // namespace
