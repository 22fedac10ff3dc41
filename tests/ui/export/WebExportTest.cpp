// The main program's side of the web viewer export: the parameter record
// both deliverables share, webtour's entry, and the export against a
// recording stand-in for webtour: the order of its operations, the blocks
// kept in the project, the boxes, the proposed page and the callbacks.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonObject>
#include <QTemporaryDir>

#include "app/AppSettings.h"
#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/PanoramaMetadata.h"
#include "io/ProjectDocument.h"
#include "io/TiledExport.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "support/TestEnvironment.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/export/WebExport.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/widgets/DpiScale.h"
#include "webtour/ExportApplet.h"
#include "webtour/ExportParams.h"

namespace vdr {
namespace {

using korvane::test::guiRecorder;

TEST(ExportParams, PathCopyRefusesWhatDoesNotFitAndNeverCuts)
{
    std::wstring buffer(kExportPathCapacity, L'x');
    const struct {
        std::size_t length;
        bool fits;
    } cases[] = {{0, true}, {5, true}, {kExportPathCapacity - 1, true}, {kExportPathCapacity, false},
                 {kExportPathCapacity + 10, false}};
    for (const auto& c : cases) {
        buffer.assign(kExportPathCapacity, L'x');
        buffer[0] = L'\0';
        const std::wstring path(c.length, L'p');
        EXPECT_EQ(copyExportPath(buffer.data(), path), c.fits) << c.length;
        if (c.fits) {
            EXPECT_EQ(std::wstring(buffer.c_str()), path) << c.length;
        } else {
            EXPECT_EQ(buffer[0], L'\0') << "a refused path leaves the buffer alone: " << c.length;
        }
    }
    EXPECT_FALSE(copyExportPath(nullptr, L"/a"));
}

TEST(ExportParams, ViewPickerPlaceholderAcceptsNothingAndChangesNothing)
{
    ExportParams params;
    ASSERT_NE(params.pickView, nullptr);
    double pan = 10, tilt = -5, hfov = 70;
    EXPECT_EQ(params.pickView(&params, &pan, &tilt, &hfov, 1600, 900, 5, 140, nullptr, nullptr), 0);
    EXPECT_EQ(pan, 10);
    EXPECT_EQ(tilt, -5);
    EXPECT_EQ(hfov, 70);
    EXPECT_EQ(ViewRecord{}.size, 48);
}

TEST(ExportApplet, UnknownOperationsAndAnUnarmedWriteClearTheSlot)
{
    ExportParams params;
    for (int32_t operation : {1, 8, 10, -1}) {
        intptr_t slot = 1234;
        EXPECT_EQ(export_applet(operation, &params, &slot), 0) << operation;
        EXPECT_EQ(slot, 0) << operation;
    }
    EXPECT_EQ(export_applet(1, &params, nullptr), 0);
    EXPECT_EQ(exportAppletEntry, &export_applet) << "the program calls webtour's entry";
}

// ---- Against a recording webtour ---------------------------------------------------------

// Plays webtour's part: operation 0 takes the proposal (no dialog) or the
// page the "user" chose, operation 1 writes when armed and reports
// `writeResult`, 2 and 4 hand out blocks it frees in 3 and 5.
struct RecordingWebtour {
    std::vector<int32_t> operations;
    std::vector<uint8_t> blockIn6;   // what 6 was handed (its length word's worth)
    std::vector<uint8_t> blockIn7;
    bool nullIn6 = false, nullIn7 = false;
    std::wstring proposal;           // pagePathInOut as operation 0 found it
    ExportParams atOperation0;
    ExportParams atOperation1;
    bool accept = true;              // the dialog's answer
    std::wstring chosenPage = L"/web/tour.html";
    intptr_t writeResult = 0;
    std::wstring failure;            // why operation 1 failed, as it says
    bool armed = false;
    std::wstring armedPage;
    // Handed out by 2 (its length word 10, then garbage beyond it) and 4.
    uint8_t* blob = nullptr;
    ViewRecord* view = nullptr;
    int blobsFreed = 0, viewsFreed = 0;
    // Operation 8: a file of another's the armed export would replace
    // (empty: none); operation 9: the project's own scripts of the page.
    std::wstring foreign;
    intptr_t ownScripts = 0;
    intptr_t mapLeftOut = 0; // what 10 answers
};
RecordingWebtour* webtour = nullptr;

std::vector<uint8_t> readBlock(intptr_t slot)
{
    const auto* p = reinterpret_cast<const uint8_t*>(slot);
    int32_t length = 0;
    std::memcpy(&length, p, 4);
    return std::vector<uint8_t>(p, p + length);
}

int64_t recordingEntry(int32_t operation, ExportParams* params, intptr_t* slot)
{
    RecordingWebtour& w = *webtour;
    w.operations.push_back(operation);
    switch (operation) {
    case 0:
        w.atOperation0 = *params;
        w.proposal = params->pagePathInOut;
        w.armed = false;
        w.armedPage = params->noDialog ? std::wstring(params->pagePathInOut) : w.accept ? w.chosenPage : L"";
        params->pagePathInOut[0] = L'\0';
        if (!w.armedPage.empty()) {
            w.armed = true;
            copyExportPath(params->pagePathOut, w.armedPage);
            if (!params->noDialog) {
                params->winX = 800;
                params->winSizeUnit = 1;
                params->jpegQuality = 0x00000042;
            }
        }
        *slot = 0;
        break;
    case 1:
        w.atOperation1 = *params;
        *slot = 0;
        if (!w.armed)
            break;
        w.armed = false;
        *slot = w.writeResult;
        if (params->failureOut)
            copyExportPath(params->failureOut, w.failure);
        if (w.writeResult == 0) {
            copyExportPath(params->pagePathInOut, w.armedPage);
            copyExportPath(params->pagePathOut, w.armedPage);
            params->startPan = 33;
            params->startHfov = 77;
        }
        break;
    case 2:
        w.blob = new uint8_t[64];
        std::memset(w.blob, 0xEE, 64);
        w.blob[0] = 10, w.blob[1] = w.blob[2] = w.blob[3] = 0;
        for (int i = 4; i < 10; ++i)
            w.blob[i] = uint8_t(i);
        *slot = reinterpret_cast<intptr_t>(w.blob);
        break;
    case 3:
        delete[] w.blob;
        w.blob = nullptr;
        ++w.blobsFreed;
        break;
    case 4:
        w.view = new ViewRecord{48, 90, 140, 5, 180, 0};
        *slot = reinterpret_cast<intptr_t>(w.view);
        break;
    case 5:
        delete w.view;
        w.view = nullptr;
        ++w.viewsFreed;
        break;
    case 6:
        w.nullIn6 = *slot == 0;
        if (*slot)
            w.blockIn6 = readBlock(*slot);
        break;
    case 7:
        w.nullIn7 = *slot == 0;
        if (*slot)
            w.blockIn7 = readBlock(*slot);
        break;
    case 8:
        *slot = w.armed && !w.foreign.empty() ? 1 : 0;
        if (*slot && params->failureOut)
            copyExportPath(params->failureOut, w.foreign);
        break;
    case 9:
        *slot = w.ownScripts;
        break;
    case 10:
        *slot = w.mapLeftOut;
        break;
    default:
        *slot = 0;
    }
    return 0;
}

std::vector<uint8_t> block(int32_t length, uint8_t fill)
{
    std::vector<uint8_t> b(size_t(length), fill);
    std::memcpy(b.data(), &length, 4);
    return b;
}

class WebExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = appSettings;
        webtour = &webtour_;
        exportAppletEntry = &recordingEntry;
        guiRecorder().clear();
        appSettings.recentFiles.appletSaveDir = L"/exports/";
        appSettings.recentFiles.importDir = L"/imports";
        appSettings.useImportAsExportDirInteractive = false;
        appSettings.suggestNameFromSrc = false;
        document_ = std::make_unique<ProjectDocument>(L"Reise", 0, kPanoramaMultiRow, nullptr);
        PanoramaBase& p = *document_->panorama;
        p.result = std::make_unique<KvRenderer::StreamImage>(64, 32, kPixelRgba8, false, 0);
        p.angleRange.extent[0] = 0;
        p.angleRange.extent[1] = 360;
        p.angleRange.extent[2] = -90;
        p.angleRange.extent[3] = 90;
        options().viewerSettings = block(12, 0x11);
        options().viewerStartView = block(48, 0x22);
    }
    void TearDown() override
    {
        exportAppletEntry = &export_applet;
        webtour = nullptr;
        delete[] webtour_.blob;
        delete webtour_.view;
        document_.reset();
        appSettings = saved_;
        guiRecorder().clear();
    }

    PanoramaBase& panorama() { return *document_->panorama; }
    PanoramaOptions& options() { return *document_->panorama->options; }
    std::vector<QString> promptTexts() const
    {
        std::vector<QString> texts;
        for (const PromptRequest& r : guiRecorder().prompts)
            texts.push_back(r.title + QStringLiteral(": ") + r.text);
        return texts;
    }

    AppSettings saved_;
    RecordingWebtour webtour_;
    std::unique_ptr<ProjectDocument> document_;
};

const QString kSaveFailure = QStringLiteral("Fehler: Fehler beim Speichern! Datenträger voll oder schreibgeschützt!");
const QString kViewerMissing =
    QStringLiteral("Fehler: Installation möglicherweise fehlerhaft. Viewer-Dateien nicht gefunden!");

TEST_F(WebExport, InteractiveExportKeepsTheReturnedBlocksAndThePage)
{
    saveInteractivePanorama(*document_);
    EXPECT_EQ(webtour_.operations, (std::vector<int32_t>{6, 7, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(webtour_.blockIn6, block(12, 0x11)) << "the project's blob goes in";
    EXPECT_EQ(webtour_.blockIn7, block(48, 0x22));
    const std::vector<uint8_t> blob = {10, 0, 0, 0, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(options().viewerSettings, blob) << "copied at its own length";
    ASSERT_EQ(options().viewerStartView.size(), 48u);
    ViewRecord view;
    std::memcpy(&view, options().viewerStartView.data(), 48);
    EXPECT_EQ(view.hfov, 90);
    EXPECT_EQ(view.pan, 180);
    EXPECT_EQ(webtour_.blobsFreed, 1);
    EXPECT_EQ(webtour_.viewsFreed, 1);
    EXPECT_TRUE(guiRecorder().prompts.empty());

    // The record: the dialog, the document's image, the base extents.
    const ExportParams& e = webtour_.atOperation0;
    EXPECT_EQ(e.noDialog, 0);
    EXPECT_EQ(e.image, panorama().result.get());
    EXPECT_EQ(e.imageKind, 1);
    EXPECT_EQ(e.width, 64);
    EXPECT_EQ(e.maxPan, 360);
    EXPECT_EQ(e.mainWindow, static_cast<QWidget*>(mainWindow));
    EXPECT_EQ(e.project, &panorama());
    EXPECT_EQ(e.pickView, &pickViewCallback) << "the projection extraction picks the start view";
    EXPECT_EQ(e.exportTiles, &exportTilesCallback);
    EXPECT_EQ(e.startMinHfov, 5);
    EXPECT_EQ(e.startMaxHfov, 165);

    // The page: folder and page size remembered, start view kept, the
    // unsaved project named beside the page.
    EXPECT_EQ(appSettings.recentFiles.appletSaveDir, L"/web/");
    EXPECT_EQ(appSettings.applet.winX, 800);
    EXPECT_EQ(appSettings.applet.winUnit, 1);
    EXPECT_EQ(appSettings.applet.jpegWord, 0x42);
    EXPECT_EQ(options().viewerStartPan(), 33);
    EXPECT_EQ(options().viewerStartHfov(), 77);
    EXPECT_EQ(document_->outputSettings.html5Path, L"/web/tour.html");
    EXPECT_EQ(document_->state.modified, 1);
    EXPECT_EQ(panorama().name, L"/web/tour.krv");

    // A saved project keeps its path; the same page again changes nothing.
    document_->state.hasProjectFile = 1;
    document_->state.modified = 0;
    panorama().name = L"/projects/reise.krv";
    saveInteractivePanorama(*document_);
    EXPECT_EQ(panorama().name, L"/projects/reise.krv");
    EXPECT_EQ(document_->state.modified, 0);
}

TEST_F(WebExport, FailedWritesShowTheirBoxAndKeepTheProjectsBlocks)
{
    const struct {
        intptr_t result;
        QString text;
    } cases[] = {{5, kViewerMissing}, {2, kSaveFailure}, {1, kSaveFailure}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        webtour_.operations.clear();
        webtour_.writeResult = c.result;
        guiRecorder().clear();
        saveInteractivePanorama(*document_);
        EXPECT_EQ(webtour_.operations, (std::vector<int32_t>{6, 7, 0, 1}));
        EXPECT_EQ(promptTexts(), std::vector<QString>{c.text});
        ASSERT_EQ(guiRecorder().prompts.size(), 1u);
        EXPECT_EQ(guiRecorder().prompts[0].parent, static_cast<QWidget*>(mainWindow));
        EXPECT_EQ(options().viewerSettings, block(12, 0x11));
        EXPECT_EQ(options().viewerStartView, block(48, 0x22));
        EXPECT_EQ(appSettings.recentFiles.appletSaveDir, L"/exports/");
    }
}

// The page chosen in the dialog is never written over a photograph of the
// panorama or over its project file, also when a link leads there.
TEST_F(WebExport, APageOverAPhotographOrTheProjectIsRefusedBeforeTheWrite)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString folder = scratch.path();
    const QString photo = folder + QStringLiteral("/IMG_1.jpg");
    const QString project = folder + QStringLiteral("/reise.krv");
    for (const QString& file : {photo, project}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bytes");
    }
    ASSERT_TRUE(QFile::link(photo, folder + QStringLiteral("/link.html")));
    auto* first = new InputImage(std::make_unique<PanoImage>(4, 4, kPixelRgba8));
    first->image->sourceInfo.source.path = photo.toStdWString();
    panorama().images.append(first);
    document_->state.hasProjectFile = 1;
    panorama().name = project.toStdWString();
    for (const QString& chosen : {photo, folder + QStringLiteral("/link.html"), project}) {
        SCOPED_TRACE(chosen.toStdString());
        webtour_.operations.clear();
        webtour_.chosenPage = chosen.toStdWString();
        guiRecorder().clear();
        saveInteractivePanorama(*document_);
        EXPECT_EQ(webtour_.operations, (std::vector<int32_t>{6, 7, 0})) << "nothing written";
        ASSERT_EQ(guiRecorder().prompts.size(), 1u);
        EXPECT_TRUE(guiRecorder().prompts[0].text.contains(QStringLiteral("nicht überschrieben")))
            << guiRecorder().prompts[0].text.toStdString();
        EXPECT_TRUE(document_->outputSettings.html5Path.empty());
    }
    QFile f(photo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("bytes"));
}

TEST_F(WebExport, CancelledDialogRemembersNothing)
{
    webtour_.accept = false;
    saveInteractivePanorama(*document_);
    // Nothing armed: the write reports 0 and webtour's blocks (those it was
    // handed) come back.
    EXPECT_EQ(webtour_.operations, (std::vector<int32_t>{6, 7, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(appSettings.recentFiles.appletSaveDir, L"/exports/");
    EXPECT_TRUE(document_->outputSettings.html5Path.empty());
    EXPECT_EQ(document_->state.modified, 0);
    EXPECT_EQ(panorama().name, L"Reise");
    EXPECT_EQ(appSettings.applet.winX, saved_.applet.winX);
    EXPECT_TRUE(guiRecorder().prompts.empty());
}

TEST_F(WebExport, NothingHappensWithoutARenderedImage)
{
    panorama().result.reset();
    saveInteractivePanorama(*document_);
    EXPECT_TRUE(webtour_.operations.empty());
}

TEST_F(WebExport, ProposedPageFollowsTheFolderAndNameSettings)
{
    auto* first = new InputImage(std::make_unique<PanoImage>(4, 4, kPixelRgba8));
    first->image->sourceInfo.source.path = L"/photos/IMG_1.jpg";
    panorama().images.append(first);
    const struct {
        const char* name;
        std::wstring projectPath;
        bool suggest, importFolder;
        std::wstring expected;
    } cases[] = {
        {"unsaved, suggested", L"Reise", true, false, L"/exports/IMG_1_pano"},
        {"unsaved", L"Reise", false, false, L"/exports/Reise"},
        {"saved, suggestion off by the folder", L"/projects/tour.v2.krv", true, false, L"/exports/tour.v2"},
        {"import folder gets its slash", L"/projects/tour.krv", false, true, L"/imports/tour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panorama().name = c.projectPath;
        appSettings.suggestNameFromSrc = c.suggest;
        appSettings.useImportAsExportDirInteractive = c.importFolder;
        EXPECT_EQ(proposedPagePath(panorama()), c.expected);
        webtour_.accept = false;
        saveInteractivePanorama(*document_);
        EXPECT_EQ(webtour_.proposal, c.expected) << "handed to the dialog";
    }
    // A stored page path replaces the whole proposal.
    EXPECT_TRUE(fillExportParams(panorama(), 64, 32, 0, L"/stored/page.html").empty());
    EXPECT_EQ(webtour_.proposal, L"/stored/page.html");
}

TEST_F(WebExport, PreparationOfAMultiRowPanoramaUsesItsOwnExtents)
{
    auto& multi = static_cast<PanoramaMultiRow&>(panorama());
    const struct {
        double minPan, maxPan;
        uint8_t fullCircle;
        int32_t cylindrical;
        uint8_t spherical;
        int32_t full360, projectFlag;
    } cases[] = {
        {-10, 350, 0, 0, 0, 1, 1}, {0, 100, 0, 1, 0, 0, 0}, {0, 100, 1, 1, 1, 1, 1}, {0, 359.98, 0, 0, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxPan);
        multi.panoramaRange.extent[0] = c.minPan;
        multi.panoramaRange.extent[1] = c.maxPan;
        multi.panoramaRange.extent[2] = -30;
        multi.panoramaRange.extent[3] = 40;
        options().layout.fullCircle = c.fullCircle;
        options().cylindricalOutput = c.cylindrical;
        options().layout.spherical = c.spherical;
        EXPECT_EQ(fillExportParams(panorama(), 64, 32, 1, L"/web/p.html"), L"/web/p.html");
        const ExportParams& e = webtour_.atOperation0;
        EXPECT_EQ(e.minPan, c.minPan);
        EXPECT_EQ(e.maxPan, c.maxPan);
        EXPECT_EQ(e.minTilt, -30);
        EXPECT_EQ(e.maxTilt, 40);
        EXPECT_EQ(e.full360, c.full360);
        EXPECT_EQ(e.projectFlag, c.projectFlag);
        EXPECT_EQ(e.noDialog, 1);
    }
    // Without a dialog nothing is kept.
    EXPECT_EQ(webtour_.operations, (std::vector<int32_t>{6, 7, 0, 6, 7, 0, 6, 7, 0, 6, 7, 0}));
    EXPECT_EQ(options().viewerSettings, block(12, 0x11));
}

TEST_F(WebExport, PreparationWithTheDialogKeepsWhatTheUserChose)
{
    EXPECT_EQ(fillExportParams(panorama(), 64, 32, 0, L""), L"/web/tour.html");
    EXPECT_EQ(webtour_.operations, (std::vector<int32_t>{6, 7, 0, 2, 3, 4, 5}));
    EXPECT_EQ(options().viewerSettings.size(), 10u);
    EXPECT_EQ(options().viewerStartView.size(), 48u);
    EXPECT_EQ(appSettings.applet.winX, 800);
    // The page is not written yet: no folder remembered.
    EXPECT_EQ(appSettings.recentFiles.appletSaveDir, L"/exports/");

    webtour_.operations.clear();
    webtour_.accept = false;
    EXPECT_TRUE(fillExportParams(panorama(), 64, 32, 0, L"").empty()) << "cancelled";
    EXPECT_EQ(webtour_.operations, (std::vector<int32_t>{6, 7, 0}));
}

TEST_F(WebExport, DirectExportKeepsTheBlobAndNoStartView)
{
    document_->outputSettings.html5Path = L"/web/direct.html";
    KvRenderer::StreamImage image(80, 40, kPixelRgba8, false, 0);
    EXPECT_EQ(exportInteractivePanoramaDirect(*document_, &image, 0, false), 0);
    EXPECT_EQ(webtour_.operations, (std::vector<int32_t>{6, 7, 0, 1, 2, 3}));
    EXPECT_EQ(webtour_.proposal, L"/web/direct.html");
    EXPECT_EQ(options().viewerSettings.size(), 10u);
    EXPECT_TRUE(options().viewerStartView.empty());
    const ExportParams& e = webtour_.atOperation1;
    EXPECT_EQ(e.image, &image);
    EXPECT_EQ(e.imageKind, 0);
    EXPECT_EQ(e.width, 80);
    EXPECT_EQ(e.height, 40);
    EXPECT_EQ(e.noDialog, 0) << "not quiet: webtour may ask";
    EXPECT_EQ(e.mainWindow, static_cast<QWidget*>(mainWindow));
    EXPECT_TRUE(guiRecorder().prompts.empty());
}

// The console's note of a map left out for want of a key comes from
// webtour's answer, in the user's language.
TEST_F(WebExport, AMapLeftOutForWantOfAKeyIsNotedForTheConsole)
{
    for (intptr_t leftOut : {1, 0}) {
        webtour_.mapLeftOut = leftOut;
        const std::wstring note = interactiveMapLeftOutNote();
        EXPECT_EQ(webtour_.operations.back(), 10);
        if (leftOut)
            EXPECT_EQ(note.rfind(L"Die Karte wurde nicht exportiert", 0), 0u);
        else
            EXPECT_EQ(note, L"");
    }
}

TEST_F(WebExport, DirectExportFailuresAndTheirBoxes)
{
    document_->outputSettings.html5Path = L"/web/direct.html";
    KvRenderer::StreamImage image(80, 40, kPixelRgba8, false, 0);
    const std::wstring full = L"/web/direct.html: No space left on device";
    const struct {
        const char* name;
        intptr_t result;
        bool quiet, unattended;
        std::wstring failure; // the reason webtour gives
        std::vector<QString> prompts;
    } cases[] = {
        {"viewer missing", 5, false, false, L"", {kViewerMissing}},
        {"write failed", 2, false, false, L"", {kSaveFailure}},
        // The system's reason below the message.
        {"a full disk", 2, false, false, full, {kSaveFailure + QStringLiteral("\n\n") + QString::fromStdWString(full)}},
        {"quiet", 5, true, false, L"", {}},
        // Nobody watches: no parent for webtour, no box, the caller reports.
        {"unattended", 1, false, true, L"", {}},
        {"unattended on a full disk", 2, false, true, full, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        guiRecorder().clear();
        webtour_.operations.clear();
        webtour_.writeResult = c.result;
        webtour_.failure = c.failure;
        EXPECT_EQ(exportInteractivePanoramaDirect(*document_, &image, 1, c.quiet, c.unattended), int(c.result));
        EXPECT_EQ(promptTexts(), c.prompts);
        EXPECT_EQ(lastInteractiveExportFailure(), c.failure) << "for the caller to report";
        EXPECT_EQ(webtour_.operations, (std::vector<int32_t>{6, 7, 0, 1}));
        EXPECT_EQ(webtour_.atOperation1.noDialog, c.quiet ? 1 : 0);
        EXPECT_EQ(webtour_.atOperation1.mainWindow, c.unattended ? nullptr : static_cast<QWidget*>(mainWindow));
        EXPECT_EQ(options().viewerSettings, block(12, 0x11));
    }

    // A stored page longer than a path can be is refused whole: nothing is
    // handed on and the export fails.
    guiRecorder().clear();
    webtour_.operations.clear();
    webtour_.writeResult = 0;
    webtour_.failure.clear();
    document_->outputSettings.html5Path = L"/" + std::wstring(kExportPathCapacity, L'a');
    EXPECT_EQ(exportInteractivePanoramaDirect(*document_, &image, 1, false), 1);
    EXPECT_EQ(promptTexts(), std::vector<QString>{kSaveFailure});
    EXPECT_TRUE(webtour_.operations.empty());
}

// A file of another's under the page's export names is found ahead of any
// work and named: in English for the console, in the user's language in the
// window's box. A written page with the project's own script says so.
TEST_F(WebExport, AFileOfAnothersBesideThePageIsNamedAndTheProjectsScriptTold)
{
    webtour_.foreign = L"/web/tour.js";
    EXPECT_EQ(foreignInteractivePageEntry(panorama(), 64, 32, L"/web/tour.html"), L"/web/tour.js");
    EXPECT_EQ(lastInteractiveExportFailure(),
              L"/web/tour.js: exists and is no file of an earlier export of this page; an export replaces no other "
              L"file");
    EXPECT_EQ(webtour_.operations, (std::vector<int32_t>{6, 7, 0, 8}));
    webtour_.foreign.clear();
    EXPECT_EQ(foreignInteractivePageEntry(panorama(), 64, 32, L"/web/tour.html"), L"");

    // Operation 1 answers 3 for the same find: the box names the file.
    guiRecorder().clear();
    document_->outputSettings.html5Path = L"/web/tour.html";
    KvRenderer::StreamImage image(80, 40, kPixelRgba8, false, 0);
    webtour_.writeResult = 3;
    webtour_.failure = L"/web/tour_controls.js";
    EXPECT_EQ(exportInteractivePanoramaDirect(*document_, &image, 1, false), 3);
    EXPECT_EQ(promptTexts(), std::vector<QString>{QStringLiteral(
                                 "Fehler: /web/tour_controls.js besteht bereits und gehört nicht zu einer früheren "
                                 "Ausgabe dieser Seite: der Export überschreibt es nicht.")});
    EXPECT_EQ(lastInteractiveExportFailure(),
              L"/web/tour_controls.js: exists and is no file of an earlier export of this page; an export replaces "
              L"no other file");

    const struct {
        intptr_t scripts;
        std::wstring note;
    } notes[] = {
        {0, L""},
        {1, L"/web/tour.html: the page carries the project's own script (the close button's); it runs only when "
            L"clicked"},
        {2, L"/web/tour.html: the page carries the project's own script (a context-menu entry's); it runs only "
            L"when clicked"},
        {3, L"/web/tour.html: the page carries the project's own script (the close button's and a context-menu "
            L"entry's); it runs only when clicked"},
    };
    for (const auto& n : notes) {
        webtour_.ownScripts = n.scripts;
        EXPECT_EQ(interactivePageScriptNote(L"/web/tour.html"), n.note) << n.scripts;
    }
}

// ---- Callbacks ----------------------------------------------------------------------------

TEST_F(WebExport, LocationCallbacksGiveThePresentValuesOnly)
{
    GeoLocation& g = document_->metadata.geotag;
    ASSERT_EQ(panorama().metadata, &document_->metadata);
    const struct {
        bool position, altitude, direction, withPosition, withHeading;
        QStringList keys;
    } cases[] = {
        {true, true, true, true, true, {"alt", "heading", "lat", "lon"}},
        {true, false, true, true, false, {"lat", "lon"}},
        {false, true, false, true, true, {"alt"}},
        {true, true, true, false, true, {"heading"}},
        {false, false, false, true, true, {}},
    };
    g.latitude = 48.5;
    g.longitude = -2.25;
    g.altitude = 312;
    g.direction = 270;
    for (const auto& c : cases) {
        g.positionValid = c.position;
        g.altitudeValid = c.altitude;
        g.directionValid = c.direction;
        QJsonObject json;
        json.insert(QStringLiteral("id"), 1);
        locationJsonCallback(&panorama(), &json, c.withPosition, c.withHeading);
        QStringList keys = json.keys();
        keys.removeOne(QStringLiteral("id"));
        EXPECT_EQ(keys, c.keys) << c.position << c.altitude << c.direction << c.withPosition << c.withHeading;
        if (json.contains(QStringLiteral("lat"))) {
            EXPECT_EQ(json[QStringLiteral("lat")].toDouble(), 48.5);
            EXPECT_EQ(json[QStringLiteral("lon")].toDouble(), -2.25);
        }
        if (json.contains(QStringLiteral("heading"))) {
            EXPECT_EQ(json[QStringLiteral("heading")].toDouble(), 270);
        }
        bool hasPosition = !c.position, hasHeading = !c.direction;
        locationFlagsCallback(&panorama(), &hasPosition, &hasHeading);
        EXPECT_EQ(hasPosition, c.position);
        EXPECT_EQ(hasHeading, c.direction);
    }
    QJsonObject untouched;
    locationJsonCallback(nullptr, &untouched, true, true);
    locationJsonCallback(&panorama(), nullptr, true, true);
    EXPECT_TRUE(untouched.isEmpty());
    bool a = true, b = false;
    locationFlagsCallback(nullptr, &a, &b);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
}

TEST_F(WebExport, ConvertImageFileWritesTheTargetsFormat)
{
    const std::wstring folder = korvane::test::testTempFolder() + L"webexport/";
    QDir().mkpath(QString::fromStdWString(folder));
    const std::wstring target = folder + L"krv_tab_single.png";
    QFile::remove(QString::fromStdWString(target));
    EXPECT_EQ(convertImageFileCallback(L":/childwin/BMPS/png/tab_single.png", target), 1);
    QImageReader written(QString::fromStdWString(target));
    EXPECT_EQ(written.format(), QByteArray("png"));
    const QImage original(QStringLiteral(":/childwin/BMPS/png/tab_single.png"));
    EXPECT_EQ(written.read().size(), original.size());
    EXPECT_EQ(convertImageFileCallback(L":/childwin/none.png", folder + L"none.png"), 0);
    EXPECT_EQ(convertImageFileCallback(folder + L"missing.jpg", folder + L"none.png"), 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdWString(folder + L"none.png")));
}

struct TiledCall {
    int calls = 0;
    void* image = nullptr;
    int kind = 0;
    std::wstring folder, reference, base;
    QJsonObject* params = nullptr;
    int width = 0, height = 0, layout = 0, quality = 0;
    double hfov = 0, minTilt = 0, maxTilt = 0;
    int spherical = 0;
    void* transform = nullptr;
    hdr::PostProcessTonemap* tonemap = nullptr;
};
TiledCall tiledCall;

int recordingTiledExport(void* image, int kind, const std::wstring& folder, const std::wstring& reference,
                         const std::wstring& base, QJsonObject& params, int width, int height, int layout,
                         int quality, double hfov, double minTilt, double maxTilt, int spherical, void* transform,
                         hdr::PostProcessTonemap* tonemap)
{
    tiledCall = {tiledCall.calls + 1, image, kind, folder, reference, base, &params, width, height, layout,
                 quality, hfov, minTilt, maxTilt, spherical, transform, tonemap};
    return 7;
}

TEST_F(WebExport, TileCallbackPassesItsArgumentsToTheTiledExport)
{
    tiledExportEntry = &recordingTiledExport;
    tiledCall = {};
    QJsonObject params;
    auto* tonemap = reinterpret_cast<hdr::PostProcessTonemap*>(0x1234);
    EXPECT_EQ(exportTilesCallback(nullptr, 1, L"/out/", L"", L"node", params, 1, 1, 1, 80, 360, -90, 90, 1,
                                  nullptr, nullptr),
              0);
    EXPECT_EQ(tiledCall.calls, 0) << "no image, no export";

    int image = 0;
    ColorManagement cm;
    const cmsHTRANSFORM before = cm.toSrgbTransform;
    cm.toSrgbTransform = reinterpret_cast<cmsHTRANSFORM>(0x5678);
    EXPECT_EQ(exportTilesCallback(&image, 0, L"/out/", L"ref/", L"pano", params, 4000, 2000, 1, 0x10050, 300,
                                  -60, 45, 0, &cm, tonemap),
              7);
    cm.toSrgbTransform = before;
    EXPECT_EQ(tiledCall.calls, 1);
    EXPECT_EQ(tiledCall.image, &image);
    EXPECT_EQ(tiledCall.kind, 0);
    EXPECT_EQ(tiledCall.folder, L"/out/");
    EXPECT_EQ(tiledCall.reference, L"ref/");
    EXPECT_EQ(tiledCall.base, L"pano");
    EXPECT_EQ(tiledCall.params, &params);
    EXPECT_EQ(tiledCall.width, 4000);
    EXPECT_EQ(tiledCall.height, 2000);
    EXPECT_EQ(tiledCall.layout, 1);
    EXPECT_EQ(tiledCall.quality, 0x10050);
    EXPECT_EQ(tiledCall.hfov, 300);
    EXPECT_EQ(tiledCall.minTilt, -60);
    EXPECT_EQ(tiledCall.maxTilt, 45);
    EXPECT_EQ(tiledCall.spherical, 0);
    EXPECT_EQ(tiledCall.transform, reinterpret_cast<void*>(0x5678)) << "the colour management's sRGB transform";
    EXPECT_EQ(tiledCall.tonemap, tonemap);

    exportTilesCallback(&image, 1, L"", L"", L"pano", params, 1, 1, 2, 80, 360, -90, 90, 1, nullptr, nullptr);
    EXPECT_EQ(tiledCall.transform, nullptr) << "no colour management, no transform";
    tiledExportEntry = &ttiledImageExport::exportTiledImage;
}

TEST_F(WebExport, ScaleCallbacksFollowTheMainWindowsScreen)
{
    EXPECT_DOUBLE_EQ(uiScaleCallback(), dpiScaleFactor(mainWindow));
    QWidget dialog;
    dialog.resize(200, 100);
    scaleDialogCallback(&dialog, 0);
    const double f = dpiScaleFactor(&dialog);
    EXPECT_EQ(dialog.width(), int(200 * f));
    scaleDialogCallback(nullptr, 1);
}

} // namespace
} // namespace vdr
