// The callback table as the application fills it: every entry present, the
// core's own entries kept, the cursor codes, the progress fraction, the
// scroll-bar operations, the HDR question, and both groups saved, replaced
// and restored the way a batch run does.

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "support/UiCallbackEntries.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/MyMDIArea.h"
#include "ui/ProbeCalls.h"
#include "ui/ProgressDialog.h"
#include "ui/ScrollBarEntry.h"
#include "ui/UiCallbacks.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/dialogs/HdrModeDialog.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;

vdr::CoreUiCallbacks& table()
{
    return *vdr::uiCallbacks;
}

vdr::MDIChildWin* anyDocument()
{
    for (QMdiSubWindow* w : guiMainWindow().mdiArea->subWindowList())
        if (auto* document = qobject_cast<vdr::MDIChildWin*>(w))
            return document;
    return nullptr;
}

class UiEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        deliverPostedEvents();
        guiRecorder().clear();
        korvane::test::probeCalls.clear();
        savedHdr = vdr::appSettings.hdr;
    }
    void TearDown() override
    {
        endProgress();
        vdr::appSettings.hdr = savedHdr;
        guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
        guiRecorder().clear();
        korvane::test::probeCalls.clear();
    }

    decltype(vdr::appSettings.hdr) savedHdr;
};

TEST_F(UiEntries, EveryEntryIsFilledAndTheCoresOwnAreKept)
{
    EXPECT_EQ(vdr::uiCallbacks, &vdr::coreUiCallbacks);
    EXPECT_EQ(korvane::test::emptyUiEntries(table()), std::vector<std::string>{});

    // What the core fills and the GUI keeps, against a fresh core table.
    const vdr::CoreUiCallbacks gui = table();
    vdr::installCoreUiCallbacks();
    const vdr::CoreUiCallbacks core = table();
    vdr::installUiCallbacks();
    EXPECT_EQ(table().ui.tempFolder, core.ui.tempFolder);
    EXPECT_EQ(table().ui.encodeJpeg, core.ui.encodeJpeg);
    EXPECT_EQ(table().ui.freeJpeg, core.ui.freeJpeg);
    EXPECT_EQ(table().ui.rawEntryIndex, core.ui.rawEntryIndex);
    EXPECT_EQ(table().ui.dngEntryIndex, core.ui.dngEntryIndex);
    EXPECT_EQ(table().ui.logMessage, core.ui.logMessage);
    EXPECT_EQ(table().memAllocate, core.memAllocate);
    EXPECT_EQ(table().memRelease, core.memRelease);
    EXPECT_EQ(table().appSettings, &vdr::appSettings);
    // ... and what it answers itself.
    EXPECT_EQ(table().ui.refreshDocument, &uiCurrentDocumentRefresh);
    EXPECT_EQ(table().ui.scrollBar, &uiScrollBar);
    EXPECT_EQ(table().ui.setViewCursor, &uiSetCursor);
    EXPECT_EQ(table().ui.askHdrMode, &askHdrMode);
    EXPECT_EQ(table().progress.errorOverProgress, &uiErrorOverProgress);
    EXPECT_EQ(table().progress.isProgressVisible, &uiProgressVisible);
    EXPECT_NE(table().ui.refreshDocument, core.ui.refreshDocument);
    EXPECT_EQ(gui.ui.refreshDocument, table().ui.refreshDocument);
}

TEST_F(UiEntries, ABatchRunSavesReplacesAndRestoresBothGroups)
{
    static std::vector<std::wstring> batchLog;
    batchLog.clear();
    const vdr::UiInterfaceCallbacks savedUi = table().ui;
    const vdr::UiProgressCallbacks savedProgress = table().progress;
    table().progress.setProgressStatus = [](const wchar_t* text) { batchLog.push_back(L"status " + std::wstring(text)); };
    table().progress.setProgressFraction = [](double f) { batchLog.push_back(L"fraction " + std::to_wstring(f)); };
    table().progress.isCancelled = [] { return true; };
    table().progress.clearCancel = [] { batchLog.push_back(L"clear"); };
    table().progress.beginProgress = [](int32_t) {};
    table().progress.endProgress = [] {};
    table().ui.criticalBox = [](const wchar_t* text, const wchar_t* title) {
        batchLog.push_back(std::wstring(title) + L": " + text);
        return 0;
    };

    table().progress.beginProgress(1);
    vdr::uiProgressStatus(L"Job 1");
    vdr::uiProgressFraction(0.5);
    EXPECT_TRUE(vdr::uiIsCancelled());
    vdr::uiClearCancel();
    // A load error of the job reaches the batch window, though no progress
    // window is open.
    vdr::uiErrorOverProgress(L"a.jpg kann nicht gelesen werden", L"Fehler");
    table().progress.endProgress();
    EXPECT_EQ(vdr::progressWindow(), nullptr);
    EXPECT_EQ(batchLog, (std::vector<std::wstring>{L"status Job 1", L"fraction 0.500000", L"clear",
                                                   L"Fehler: a.jpg kann nicht gelesen werden"}));
    EXPECT_TRUE(guiRecorder().prompts.empty());

    table().ui = savedUi;
    table().progress = savedProgress;
    EXPECT_FALSE(vdr::uiIsCancelled());
    table().progress.beginProgress(0);
    ASSERT_NE(vdr::progressWindow(), nullptr);
    vdr::uiProgressStatus(L"wieder da");
    EXPECT_EQ(vdr::progressWindow()->statusLabel->text(), QStringLiteral("Status: wieder da"));
    table().progress.endProgress();
    EXPECT_EQ(vdr::progressWindow(), nullptr);
    EXPECT_EQ(batchLog.size(), 4u);
}

TEST_F(UiEntries, CursorCodes)
{
    vdr::MDIChildWin* document = anyDocument();
    ASSERT_NE(document, nullptr);
    guiMainWindow().setCurrentDocumentWindowForTest(document);
    const Qt::CursorShape shapes[22] = {
        Qt::PointingHandCursor, Qt::ArrowCursor,   Qt::ArrowCursor,     Qt::SizeAllCursor,    Qt::SizeHorCursor,
        Qt::SizeVerCursor,      Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::BitmapCursor,   Qt::BitmapCursor,
        Qt::BitmapCursor,       Qt::BitmapCursor,  Qt::BitmapCursor,    Qt::BitmapCursor,     Qt::BitmapCursor,
        Qt::BitmapCursor,       Qt::BitmapCursor,  Qt::CrossCursor,     Qt::WhatsThisCursor,  Qt::OpenHandCursor,
        Qt::ForbiddenCursor,    Qt::ClosedHandCursor,
    };
    for (int code = 0; code < 22; ++code) {
        document->setCursor(Qt::IBeamCursor);
        table().ui.setViewCursor(nullptr, code);
        const QCursor cursor = document->cursor();
        EXPECT_EQ(cursor.shape(), shapes[code]) << code;
        if (shapes[code] == Qt::BitmapCursor) {
            const QCursor& own = guiMainWindow().cursors[size_t(code - 8)];
            EXPECT_EQ(cursor.pixmap().toImage(), own.pixmap().toImage()) << code;
            EXPECT_EQ(cursor.hotSpot(), QPoint(16, 16)) << code;
        }
    }
    for (int code : {22, -1, 1000}) {
        document->setCursor(Qt::IBeamCursor);
        table().ui.setViewCursor(nullptr, code);
        EXPECT_EQ(document->cursor().shape(), Qt::IBeamCursor) << code;
    }
}

TEST_F(UiEntries, ProgressFractionInThousandths)
{
    beginProgress(0, nullptr);
    vdr::ProgressDialog* window = vdr::progressWindow();
    ASSERT_NE(window, nullptr);
    table().progress.setProgressFraction(0.9996);
    EXPECT_EQ(window->progressBar->maximum(), 1000);
    EXPECT_EQ(window->progressBar->value(), 1000);
    table().progress.setProgressFraction(0.25);
    EXPECT_EQ(window->progressBar->value(), 250);
    // Negative and not a number: unknown, the bar unchanged, the call
    // counted.
    for (double unknown : {-0.5, std::numeric_limits<double>::quiet_NaN()}) {
        const int counter = vdr::progressState().callCounter;
        table().progress.setProgressFraction(unknown);
        EXPECT_EQ(window->progressBar->value(), 250) << unknown;
        EXPECT_EQ(window->progressBar->maximum(), 1000) << unknown;
        EXPECT_EQ(vdr::progressState().callCounter, (counter + 1) % 3) << unknown;
    }
    // Reset: the bar to 0 and the status text empty.
    setProgressStatus(L"Ausrichten");
    table().progress.resetProgress();
    EXPECT_EQ(window->progressBar->value(), 0);
    EXPECT_TRUE(window->statusLabel->text().isEmpty());
    // Visibility, as the HDR question hides and restores it.
    EXPECT_TRUE(table().progress.isProgressVisible());
    table().progress.setProgressVisible(0);
    EXPECT_FALSE(table().progress.isProgressVisible());
    table().progress.setProgressVisible(1);
    EXPECT_TRUE(table().progress.isProgressVisible());
    endProgress();
    EXPECT_FALSE(table().progress.isProgressVisible());
}

TEST_F(UiEntries, ScrollBarOperationsOnAScrollArea)
{
    QAbstractScrollArea area;
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.resize(300, 200);
    area.show();
    const int width = area.viewport()->width();
    const int height = area.viewport()->height();
    ASSERT_GT(width, 100);
    ASSERT_GT(height, 100);
    vdr::ScrollExtents extents;
    const auto op = [&](int horizontal, int operation, int value) {
        return vdr::scrollAreaOperation(&area, extents, &area, horizontal, operation, value);
    };
    EXPECT_EQ(op(1, 2, 1000), 0);
    EXPECT_EQ(area.horizontalScrollBar()->maximum(), 1000 - width);
    EXPECT_EQ(area.horizontalScrollBar()->pageStep(), width);
    EXPECT_EQ(op(1, 3, 0), 1000);
    EXPECT_EQ(op(1, 0, 120), 0);
    EXPECT_EQ(area.horizontalScrollBar()->value(), 120);
    EXPECT_EQ(op(1, 1, 0), 120);
    // A value below the page: the range 0 .. 0, the extent still the value.
    EXPECT_EQ(op(0, 2, 50), 0);
    EXPECT_EQ(area.verticalScrollBar()->minimum(), 0);
    EXPECT_EQ(area.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(op(0, 3, 0), 50);
    EXPECT_EQ(op(1, 3, 0), 1000);
    EXPECT_EQ(op(0, 1, 0), 0);
    EXPECT_EQ(op(1, 4, 7), 0);
    EXPECT_EQ(op(1, -1, 7), 0);
    EXPECT_EQ(vdr::scrollAreaOperation(nullptr, extents, nullptr, 1, 3, 0), 0);

    // Through the entry: a document window's own canvas, no window.
    vdr::MDIChildWin* document = anyDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->canvas, nullptr);
    EXPECT_EQ(table().ui.scrollBar(nullptr, 1, 1, 0), 0);
    const vdr::ScrollExtents kept = document->canvas->extents;
    EXPECT_EQ(table().ui.scrollBar(document, 1, 2, 90000), 0);
    EXPECT_EQ(table().ui.scrollBar(document, 1, 3, 0), 90000);
    EXPECT_EQ(table().ui.scrollBar(document, 1, 0, 30), 0);
    EXPECT_EQ(table().ui.scrollBar(document, 1, 1, 0), 30);
    table().ui.scrollBar(document, 1, 0, 0);
    document->canvas->extents = kept;
}

TEST_F(UiEntries, WindowEntriesWithoutTheirWindowsAndTheMainWindowsOwn)
{
    // Without the tool window the main window's first show made.
    vdr::ToolboxDialog* const shownToolWindow = std::exchange(vdr::toolWindow, nullptr);
    EXPECT_FALSE(table().ui.isToolWindowVisible());
    table().ui.updateToolNavigation();
    table().ui.selectToolItem(3, 1, 0);
    table().ui.refreshImportDialog();
    table().ui.repaintImportPreview();
    EXPECT_TRUE(korvane::test::probeCalls.empty());

    table().ui.refreshWorkflowPanel();
    // The zoom entries reach the main window's zoom commands, which need a
    // current document (their effect is the main window's tests').
    vdr::KorvaneQT& main = guiMainWindow();
    main.setCurrentDocumentWindowForTest(nullptr);
    const int box = main.viewBox->currentIndex();
    table().ui.zoomIn();
    table().ui.zoomOut();
    EXPECT_EQ(main.viewBox->currentIndex(), box);
    EXPECT_EQ(korvane::test::probeCalls, (std::vector<QString>{QStringLiteral("updateWorkflowPanel (0)")}));
    table().ui.statusMessage(L"Bild 3 von 7");
    EXPECT_EQ(guiMainWindow().statusBar()->currentMessage(), QStringLiteral("Bild 3 von 7"));

    // Cancelled choosers: the path stays, the relocation folder is empty.
    guiRecorder().clear();
    std::wstring path = L"alt";
    EXPECT_EQ(table().ui.chooseHotspotBitmap(path), 0);
    EXPECT_EQ(path, L"alt");
    std::wstring folder = L"alt";
    table().ui.relocateMissingImage(L"/fotos/a.jpg", folder);
    EXPECT_TRUE(folder.empty());
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_TRUE(guiRecorder().prompts[0].text.contains(QStringLiteral("/fotos/a.jpg")));
    EXPECT_EQ(guiRecorder().modalRuns, (std::vector<QString>{QStringLiteral("QFileDialog"),
                                                             QStringLiteral("QFileDialog")}));
    vdr::toolWindow = shownToolWindow;
}

// A project's image path where a folder, a named pipe or a device stands:
// the question that asks for another folder says what is there instead of
// calling the image missing.
TEST_F(UiEntries, RelocationQuestionSaysWhatStandsAtThePath)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("relocation-kinds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "IMG_1.JPG");
    const std::filesystem::path pipe = folder / "IMG_2.JPG";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::wstring path;
        const char* words;
    } cases[] = {
        {(folder / "IMG_1.JPG").wstring(), "ein Ordner, keine Datei"},
        {pipe.wstring(), "eine benannte Pipe (FIFO), keine Datei"},
        {L"/dev/null", "ein Gerät, keine Datei"},
        {(folder / "IMG_3.JPG").wstring(), "nicht mehr an seinem ursprünglichen Speicherort gefunden"},
    };
    for (const auto& c : cases) {
        guiRecorder().clear();
        std::wstring chosen = L"alt";
        table().ui.relocateMissingImage(c.path, chosen);
        ASSERT_EQ(guiRecorder().prompts.size(), 1u);
        const QString text = guiRecorder().prompts[0].text;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.words))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdWString(c.path))) << text.toStdString();
    }
    std::filesystem::remove_all(folder);
}

TEST_F(UiEntries, BoxesGoThroughThePromptLayer)
{
    vdr::PromptAnswer no;
    no.button = QMessageBox::No;
    guiRecorder().promptAnswers.push_back(no);
    EXPECT_EQ(table().ui.questionBox(L"Weiter?", L"Hinweis"), vdr::kQuestionNo);
    EXPECT_EQ(table().ui.questionBox(L"Weiter?", L"Hinweis"), vdr::kQuestionYes);
    EXPECT_EQ(table().ui.criticalBox(L"kaputt", L"Fehler"), int(QMessageBox::Ok));
    const auto& prompts = guiRecorder().prompts;
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].parent, &guiMainWindow());
    EXPECT_EQ(prompts[0].defaultButton, QMessageBox::Yes);
    EXPECT_EQ(prompts[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(prompts[2].icon, QMessageBox::Critical);
    EXPECT_EQ(prompts[2].defaultButton, QMessageBox::Ok);
    EXPECT_EQ(prompts[2].text, QStringLiteral("kaputt"));
}

// ---- The HDR question ---------------------------------------------------------

// A modal run that acts on the dialog's controls.
void answerHdrDialog(std::function<void(vdr::HdrModeDialog&)> act)
{
    guiRecorder().modalAnswers.push_back([act](QDialog& dialog) {
        auto* hdr = qobject_cast<vdr::HdrModeDialog*>(&dialog);
        EXPECT_NE(hdr, nullptr);
        if (hdr)
            act(*hdr);
        return dialog.result();
    });
}

TEST_F(UiEntries, TheHdrQuestion)
{
    struct Case {
        const char* name;
        std::function<void(vdr::HdrModeDialog&)> act;
        int32_t answer;
        int32_t strategyAfter;
    };
    const Case cases[] = {
        {"ticked, no button checked",
         [](vdr::HdrModeDialog& d) {
             d.fusionButton->setAutoExclusive(false);
             d.fusionButton->setChecked(false);
         },
         0, 0},
        {"Escape with the defaults", [](vdr::HdrModeDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 1, 1},
        {"tone mapping, unticked",
         [](vdr::HdrModeDialog& d) {
             d.tonemapButton->setChecked(true);
             d.alwaysBox->setChecked(false);
             d.buttonBox->button(QDialogButtonBox::Ok)->click();
         },
         2, 3},
        {"no HDR, ticked", [](vdr::HdrModeDialog& d) { d.noHDRButton->setChecked(true); }, 0, 0},
    };
    for (const Case& c : cases) {
        vdr::appSettings.hdr.hdrStrategy = 3;
        guiRecorder().clear();
        answerHdrDialog(c.act);
        EXPECT_EQ(table().ui.askHdrMode(), c.answer) << c.name;
        EXPECT_EQ(vdr::appSettings.hdr.hdrStrategy, c.strategyAfter) << c.name;
        EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString>{QStringLiteral("vdr::HdrModeDialog")}) << c.name;
    }
}

TEST_F(UiEntries, TheHdrDialogAsBuilt)
{
    answerHdrDialog([](vdr::HdrModeDialog& d) {
        EXPECT_EQ(d.parentWidget(), &guiMainWindow());
        EXPECT_EQ(d.objectName(), QStringLiteral("hdrModeDialog"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("HDR-Panorama"));
        const Qt::WindowFlags flags = d.windowFlags();
        EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint);
        EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(d.fusionButton->isChecked());
        EXPECT_TRUE(d.alwaysBox->isChecked());
        EXPECT_TRUE(d.infoLabel->styleSheet().contains(QStringLiteral("background-color: #c1dfff")));
        EXPECT_TRUE(d.infoLabel->text().contains(QStringLiteral("Belichtungsreihen für ein HDR-Panorama gefunden.")));
        EXPECT_EQ(d.buttonBox->standardButtons(), QDialogButtonBox::Ok);
    });
    EXPECT_EQ(askHdrMode(), 1);
    EXPECT_EQ(guiRecorder().modalRuns.size(), 1u);
}

TEST_F(UiEntries, BracketsFoundWhileLoadingAskOnceWithTheProgressWindowHidden)
{
    vdr::MDIChildWin* document = anyDocument();
    ASSERT_NE(document, nullptr);
    auto* panorama = dynamic_cast<vdr::PanoramaMultiRow*>(document->panorama());
    ASSERT_NE(panorama, nullptr);
    const auto savedStacks = panorama->hdrProperties.stacks;
    const int32_t savedMode = panorama->options->hdrMode;
    const int32_t savedKind = panorama->state->hdrKind;

    panorama->hdrProperties.stacks = {{0, 1, 2}, {3, 4, 5}};
    panorama->options->hdrMode = 0;
    panorama->state->hdrKind = 3;
    vdr::appSettings.hdr.hdrStrategy = 3;
    beginProgress(1, nullptr);
    static bool visibleDuringQuestion = true;
    visibleDuringQuestion = true;
    answerHdrDialog([](vdr::HdrModeDialog& d) {
        visibleDuringQuestion = vdr::progressWindow() && vdr::progressWindow()->isVisible();
        d.tonemapButton->setChecked(true);
    });
    // The loading path: the strategy asks, and the caller asks questions.
    panorama->chooseHdrMode(vdr::appSettings.hdr.hdrStrategy, false);
    EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString>{QStringLiteral("vdr::HdrModeDialog")});
    EXPECT_FALSE(visibleDuringQuestion);
    ASSERT_NE(vdr::progressWindow(), nullptr);
    EXPECT_TRUE(vdr::progressWindow()->isVisible());
    EXPECT_EQ(panorama->options->hdrMode, 2);
    EXPECT_EQ(panorama->state->hdrKind, 2);
    EXPECT_EQ(vdr::appSettings.hdr.hdrStrategy, 2);
    endProgress();

    panorama->hdrProperties.stacks = savedStacks;
    panorama->options->hdrMode = savedMode;
    panorama->state->hdrKind = savedKind;
}

} // namespace
