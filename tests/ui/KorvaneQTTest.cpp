// The main window's custom events, its new documents and the last-window
// rule, over the process's one main window with the recording members.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileOpenEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "app/PanoApplication.h"
#include "app/TempFolder.h"
#include "ui/CustomEvents.h"
#include "panorama/PanoramaBase.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/ProbeCalls.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using korvane::test::probeCalls;

std::vector<QString> expectedCalls(std::initializer_list<const char*> texts)
{
    std::vector<QString> out;
    for (const char* t : texts)
        out.push_back(QString::fromUtf8(t));
    return out;
}

class MainWindowEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        deliverPostedEvents();
        probeCalls.clear();
        guiRecorder().clear();
        saved = vdr::appSettings.form;
    }
    void TearDown() override
    {
        vdr::appSettings.form = saved;
        guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
        guiMainWindow().closing = false;
        guiMainWindow().startPending = false;
        probeCalls.clear();
        guiRecorder().clear();
    }

    vdr::MDIChildWin* anyDocument()
    {
        for (QMdiSubWindow* w : guiMainWindow().mdiArea->subWindowList())
            if (auto* d = qobject_cast<vdr::MDIChildWin*>(w))
                return d;
        return nullptr;
    }

    vdr::AppSettings::Form saved;
};

TEST(StartupContinuation, NewPanoramaOneThenTheUpdateCheckAndOneProjectTypeRun)
{
    const korvane::test::StartupRecord& r = korvane::test::startupRecord();
    EXPECT_EQ(r.documentTitles, std::vector<QString>{QStringLiteral("Neues Panorama 1")});
    EXPECT_EQ(r.documentCounter, 1);
    EXPECT_FALSE(r.startPendingAfter);
    // The fresh settings hold the defaults: the update check is on.
    EXPECT_EQ(korvane::test::callsWithout(r.pendingCalls, "updateWorkflowPanel"),
              expectedCalls({"checkForUpdates (false, 1, 3, false)"}));
    EXPECT_EQ(r.modalRuns, std::vector<QString>{QStringLiteral("vdr::ProjectTypeDialog")});
    // The first document scheduled the temp-folder check once.
    EXPECT_EQ(r.tempFolderChecks, 1);
    EXPECT_TRUE(vdr::tempFolders.checkDone);
}

TEST_F(MainWindowEvents, AContinuationWithADocumentAndTheUpdateCheckOffOnlyOffersTheProjectType)
{
    vdr::appSettings.form.autoUpdateCheck = false;
    vdr::KorvaneQT& window = guiMainWindow();
    const int documents = window.documentCounter;
    window.startPending = true;
    vdr::DocumentWindowEvent event(vdr::kStartupContinueEvent, anyDocument());
    QCoreApplication::sendEvent(&window, &event);
    EXPECT_EQ(window.documentCounter, documents);
    EXPECT_FALSE(window.startPending);
    EXPECT_TRUE(probeCalls.empty());
    EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString>{QStringLiteral("vdr::ProjectTypeDialog")});

    // Without ShowProjectDialog the dialog does not run.
    guiRecorder().clear();
    vdr::appSettings.form.showProjectDialog = false;
    QCoreApplication::sendEvent(&window, &event);
    EXPECT_TRUE(guiRecorder().modalRuns.empty());
}

TEST_F(MainWindowEvents, AContinuationWhoseWindowClosedBeforeDeliveryOpensANewDocument)
{
    vdr::KorvaneQT& window = guiMainWindow();
    auto* closing = new vdr::MDIChildWin(window.mdiArea, L"geht", 2);
    QCoreApplication::postEvent(&window, new vdr::DocumentWindowEvent(vdr::kStartupContinueEvent, closing));
    const int documents = window.documentCounter;
    window.closing = true; // its going opens nothing itself
    delete closing;
    window.closing = false;
    deliverPostedEvents();
    EXPECT_EQ(window.documentCounter, documents + 1);
    EXPECT_EQ(korvane::test::documentTitles().back(),
              QStringLiteral("Neues Panorama ") + QString::number(documents + 1));
}

TEST_F(MainWindowEvents, EachTypeCallsItsMembers)
{
    vdr::KorvaneQT& window = guiMainWindow();
    window.setCurrentDocumentWindowForTest(anyDocument());
    ASSERT_NE(window.currentDocumentWindow(), nullptr);
    struct Case {
        int type;
        std::vector<QString> calls;
        std::vector<QString> modalRuns;
    };
    const Case cases[] = {
        // The mode change refreshes the panel, and the event once more.
        {vdr::kSingleRowModeEvent, expectedCalls({"updateWorkflowPanel (0)", "updateWorkflowPanel (0)"}), {}},
        {vdr::kDocumentModeEvent, expectedCalls({"updateWorkflowPanel (0)", "updateWorkflowPanel (0)"}), {}},
        {vdr::kPanoramaModeEvent, expectedCalls({"updateWorkflowPanel (0)", "updateWorkflowPanel (0)"}), {}},
        // The import and open commands ask for their file (here: cancelled);
        // the import makes the document a single-row one and back.
        {vdr::kImportPanoImageEvent,
         expectedCalls({"updateWorkflowPanel (0)", "updateWorkflowPanel (0)", "updateWorkflowPanel (0)"}),
         {QStringLiteral("QFileDialog")}},
        {vdr::kOpenProjectDialogEvent, expectedCalls({"updateWorkflowPanel (0)"}), {QStringLiteral("QFileDialog")}},
        {1709, {}, {}},
        {vdr::kThumbnailViewEvent, {}, {}},
        {vdr::kThumbnailRenderEvent, {}, {}},
        {vdr::kProjectTypeEvent, {}, {QStringLiteral("vdr::ProjectTypeDialog")}},
        {vdr::kCommandLineDoneEvent, expectedCalls({"checkForUpdates (false, 1, 3, false)"}), {}},
        // The focal tool needs two images; the empty document opens nothing.
        {vdr::kGridAlignEvent, {}, {}},
        {1799, {}, {}},
        {QEvent::User, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        probeCalls.clear();
        guiRecorder().clear();
        if (c.type == vdr::kProjectTypeEvent || c.type == vdr::kCommandLineDoneEvent) {
            vdr::DocumentWindowEvent event(vdr::CustomEventType(c.type), window.currentDocumentWindow());
            QCoreApplication::sendEvent(&window, &event);
        } else {
            QEvent event(QEvent::Type(c.type));
            QCoreApplication::sendEvent(&window, &event);
        }
        EXPECT_EQ(probeCalls, c.calls);
        EXPECT_EQ(guiRecorder().modalRuns, c.modalRuns);
        // The mode events set the empty document's kind.
        const int kinds[][2] = {
            {vdr::kSingleRowModeEvent, 0}, {vdr::kDocumentModeEvent, 1}, {vdr::kPanoramaModeEvent, 2}};
        for (const auto& kind : kinds) {
            if (c.type == kind[0]) {
                EXPECT_EQ(window.currentDocumentWindow()->panorama()->kind, kind[1]);
            }
        }
    }

    // The update check after the command-line mode only when it is on.
    probeCalls.clear();
    vdr::appSettings.form.autoUpdateCheck = false;
    vdr::DocumentWindowEvent done(vdr::kCommandLineDoneEvent, nullptr);
    QCoreApplication::sendEvent(&window, &done);
    EXPECT_TRUE(probeCalls.empty());

    // 1753 loads with its flag, the second argument 0.
    for (bool flag : {true, false}) {
        probeCalls.clear();
        vdr::LoadProjectEvent load(L"/data/Berge.krv", flag);
        QCoreApplication::sendEvent(&window, &load);
        EXPECT_EQ(probeCalls, std::vector<QString>{QStringLiteral("loadProject (/data/Berge.krv, 0, ") +
                                                            (flag ? "true" : "false") + ")"});
    }
}

TEST_F(MainWindowEvents, TheModeEventsDoNothingWithoutADocumentWindow)
{
    vdr::KorvaneQT& window = guiMainWindow();
    // A window that closed before the event came.
    auto* gone = new vdr::MDIChildWin(window.mdiArea, L"gone", 2);
    window.setCurrentDocumentWindowForTest(gone);
    window.closing = true; // its going opens nothing
    delete gone;
    window.closing = false;
    probeCalls.clear();
    for (int type : {vdr::kSingleRowModeEvent, vdr::kDocumentModeEvent, vdr::kPanoramaModeEvent}) {
        QEvent event {QEvent::Type(type)};
        QCoreApplication::sendEvent(&window, &event);
    }
    EXPECT_TRUE(probeCalls.empty());
}

TEST_F(MainWindowEvents, ClosingTheLastDocumentOpensTheNextNumberUnlessClosingOrModal)
{
    vdr::KorvaneQT& window = guiMainWindow();
    deliverPostedEvents();
    // Down to one document window.
    std::vector<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : window.mdiArea->subWindowList())
        windows.push_back(w);
    ASSERT_FALSE(windows.empty());
    window.closing = true;
    for (size_t i = 1; i < windows.size(); ++i)
        delete windows[i];
    window.closing = false;

    const int counter = window.documentCounter;
    ASSERT_TRUE(windows[0]->close());
    deliverPostedEvents();
    const QString expected = QStringLiteral("Neues Panorama ") + QString::number(counter + 1);
    EXPECT_EQ(korvane::test::documentTitles(), std::vector<QString>{expected});
    EXPECT_EQ(window.documentCounter, counter + 1);
    // A new document later in the run offers the project type.
    EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString>{QStringLiteral("vdr::ProjectTypeDialog")});

    // While the main window closes: none.
    window.closing = true;
    delete window.mdiArea->subWindowList().front();
    EXPECT_TRUE(window.mdiArea->subWindowList().isEmpty());
    window.closing = false;

    // While a modal window is active: none.
    window.onNewProject();
    ASSERT_EQ(window.mdiArea->subWindowList().size(), 1);
    QDialog modal(&window);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    delete window.mdiArea->subWindowList().front();
    EXPECT_TRUE(window.mdiArea->subWindowList().isEmpty());
    modal.hide();

    window.onNewProject();
    EXPECT_EQ(window.mdiArea->subWindowList().size(), 1);
}

TEST_F(MainWindowEvents, ASecondNewDocumentSchedulesNoTempFolderCheck)
{
    vdr::KorvaneQT& window = guiMainWindow();
    const int checks = window.tempFolderChecks;
    ASSERT_TRUE(vdr::tempFolders.checkDone);
    window.newDocument(L"zweites");
    deliverPostedEvents();
    EXPECT_EQ(window.tempFolderChecks, checks);
}

TEST_F(MainWindowEvents, AShellRequestClearsTheStartFlagAndLoadsThroughTheEventLoop)
{
    vdr::KorvaneQT& window = guiMainWindow();
    window.startPending = true;
    QFileOpenEvent open(QStringLiteral("/data/Küste.krv"));
    QCoreApplication::sendEvent(qApp, &open);
    EXPECT_FALSE(window.startPending);
    EXPECT_TRUE(probeCalls.empty()); // nothing before the loop runs
    deliverPostedEvents();
    // The panel's refreshes (a document window activated on the way) aside.
    EXPECT_EQ(korvane::test::callsWithout(probeCalls, "updateWorkflowPanel"),
              expectedCalls({"loadProject (/data/Küste.krv, 0, false)"}));

    // Before the main window exists the request is dropped.
    probeCalls.clear();
    vdr::mainWindow = nullptr;
    QFileOpenEvent early(QStringLiteral("/data/früh.krv"));
    EXPECT_TRUE(QCoreApplication::sendEvent(qApp, &early));
    vdr::mainWindow = &window;
    deliverPostedEvents();
    EXPECT_TRUE(probeCalls.empty());
}

TEST_F(MainWindowEvents, AShellRequestDuringTheProjectTypeDialogsNestedBoxLeavesItToTheEventLoop)
{
    vdr::KorvaneQT& window = guiMainWindow();
    QPointer<QDialog> seen;
    bool visibleAfter = true;
    guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
        seen = &dialog;
        dialog.show();
        // A notice box of the dialog's own slot, with its nested loop, and
        // the request arriving in it.
        QEventLoop box;
        QCoreApplication::postEvent(&window, new vdr::OpenProjectEvent(L"/data/Insel.krv"));
        QTimer::singleShot(0, &box, &QEventLoop::quit);
        box.exec();
        // Back in the dialog's slot: the dialog must still be there.
        visibleAfter = dialog.isVisible();
        return dialog.result();
    });
    window.runProjectTypeDialog();
    EXPECT_EQ(vdr::projectTypeDialog, nullptr);
    EXPECT_FALSE(visibleAfter); // rejected
    ASSERT_FALSE(seen.isNull()); // its delete waits for the event loop
    deliverPostedEvents();
    EXPECT_TRUE(seen.isNull());
    // The panel's refreshes (a document window activated on the way) aside.
    EXPECT_EQ(korvane::test::callsWithout(probeCalls, "updateWorkflowPanel"),
              expectedCalls({"loadProject (/data/Insel.krv, 0, false)"}));
}

} // namespace
