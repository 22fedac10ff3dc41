#include "GuiTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMdiSubWindow>

#include "app/AppSettings.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaState.h"
#include "support/DocumentFixtures.h"
#include "support/WhenModal.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/ModalRun.h"
#include "ui/MyMDIArea.h"
#include "ui/ProgressDialog.h"
#include "ui/ProbeCalls.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/AccordionButton.h"

namespace korvane::test {

namespace {
StartupRecord startup;
std::vector<std::pair<std::string, std::function<bool()>>> shutdownChecks;
}

namespace {
std::mutex warningsMutex;
std::vector<QString> outsideCaseWarnings;
QtMessageHandler qtHandler = nullptr;

void checkConnectionWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && isConnectionWarning(message)) {
        if (::testing::UnitTest::GetInstance()->current_test_info()) {
            ADD_FAILURE() << "Qt could not make a connection: " << message.toStdString();
        } else {
            const std::lock_guard<std::mutex> lock(warningsMutex);
            outsideCaseWarnings.push_back(message);
        }
    }
    if (qtHandler)
        qtHandler(type, context, message);
}
} // namespace

bool isConnectionWarning(const QString& message)
{
    // A key two actions claim reaches neither of them.
    for (const char* text :
         {"QObject::connect", "No matching signal", "No such slot", "No such signal", "Ambiguous shortcut overload"})
        if (message.contains(QLatin1String(text)))
            return true;
    return false;
}

void installConnectionWarningCheck()
{
    qtHandler = qInstallMessageHandler(checkConnectionWarning);
}

std::vector<QString> connectionWarningsOutsideCases()
{
    const std::lock_guard<std::mutex> lock(warningsMutex);
    return outsideCaseWarnings;
}

vdr::KorvaneQT& guiMainWindow()
{
    return *vdr::mainWindow;
}

void GuiRecorder::clear()
{
    prompts.clear();
    promptAnswers.clear();
    modalRuns.clear();
    modalAnswers.clear();
}

GuiRecorder& guiRecorder()
{
    static GuiRecorder recorder;
    return recorder;
}

void installGuiRecorder()
{
    vdr::setPromptHandler([](const vdr::PromptRequest& request) {
        GuiRecorder& r = guiRecorder();
        r.prompts.push_back(request);
        if (!r.promptAnswers.empty()) {
            vdr::PromptAnswer answer = r.promptAnswers.front();
            r.promptAnswers.pop_front();
            return answer;
        }
        vdr::PromptAnswer answer;
        answer.button = request.defaultButton != QMessageBox::NoButton ? request.defaultButton : QMessageBox::Ok;
        return answer;
    });
    vdr::setModalRunner([](QDialog& dialog) {
        GuiRecorder& r = guiRecorder();
        r.modalRuns.push_back(QString::fromLatin1(dialog.metaObject()->className()));
        if (r.modalAnswers.empty())
            return int(QDialog::Rejected);
        const std::function<int(QDialog&)> answer = std::move(r.modalAnswers.front());
        r.modalAnswers.pop_front();
        return answer(dialog);
    });
}

std::vector<QString> documentTitles()
{
    std::vector<QString> titles;
    for (QMdiSubWindow* window : guiMainWindow().mdiArea->subWindowList(QMdiArea::CreationOrder))
        titles.push_back(window->windowTitle());
    return titles;
}

const StartupRecord& startupRecord()
{
    return startup;
}

std::vector<QString> callsWithout(const std::vector<QString>& calls, const char* name)
{
    std::vector<QString> kept;
    const QString prefix = QLatin1String(name) + QLatin1Char(' ');
    for (const QString& call : calls)
        if (call != QLatin1String(name) && !call.startsWith(prefix))
            kept.push_back(call);
    return kept;
}

void recordStartup()
{
    vdr::KorvaneQT& window = guiMainWindow();
    startup.pendingCalls = korvane::test::probeCalls;
    startup.modalRuns = guiRecorder().modalRuns;
    startup.documentTitles = documentTitles();
    startup.startPendingAfter = window.startPending;
    startup.documentCounter = window.documentCounter;
    startup.tempFolderChecks = window.tempFolderChecks;
    korvane::test::probeCalls.clear();
    guiRecorder().clear();
}

void checkAfterShutdown(const char* name, std::function<bool()> check)
{
    shutdownChecks.emplace_back(name, std::move(check));
}

bool runShutdownChecks()
{
    bool ok = true;
    for (const auto& [name, check] : shutdownChecks)
        if (!check()) {
            std::fprintf(stderr, "after shutdown: %s failed\n", name.c_str());
            ok = false;
        }
    return ok;
}

void deliverPostedEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The steps are laid out but not painted: nothing looks at their pixels,
// and painting a section that fades in through its opacity effect costs
// many times its layout. The window paints once, settled, at the next pass
// of the event loop.
void finishFolding(QWidget& root)
{
    constexpr int kTimerStepMs = 16;
    const QList<AccordionButton*> sections = root.findChildren<AccordionButton*>();
    const auto running = [&sections] {
        return std::any_of(sections.begin(), sections.end(), [](AccordionButton* section) {
            return section->animationGroup.state() == QAbstractAnimation::Running;
        });
    };
    if (!running())
        return;
    const bool painting = root.updatesEnabled();
    root.setUpdatesEnabled(false);
    for (int step = 0; step < 1000 && running(); ++step) {
        for (AccordionButton* section : sections) {
            QParallelAnimationGroup& folding = section->animationGroup;
            if (folding.state() != QAbstractAnimation::Running)
                continue;
            const int time = folding.currentTime();
            folding.setCurrentTime(folding.direction() == QAbstractAnimation::Forward
                                       ? std::min(time + kTimerStepMs, folding.totalDuration())
                                       : std::max(time - kTimerStepMs, 0));
        }
        QApplication::processEvents();
    }
    root.setUpdatesEnabled(painting);
}

vdr::MDIChildWin& TestDocuments::open(int32_t kind, int n, int32_t stage)
{
    vdr::KorvaneQT& w = guiMainWindow();
    auto* window = new vdr::MDIChildWin(w.mdiArea, L"Reise", kind);
    windows.push_back(window);
    addTestImages(*window->panorama(), n);
    window->document()->state.stage = stage;
    window->show();
    w.setCurrentDocumentWindowForTest(window);
    QApplication::processEvents();
    guiRecorder().clear();
    return *window;
}

void TestDocuments::closeAll()
{
    vdr::KorvaneQT& w = guiMainWindow();
    w.setCurrentDocumentWindowForTest(nullptr);
    w.closing = true;
    for (QPointer<vdr::MDIChildWin>& window : windows)
        delete window.data();
    windows.clear();
    w.closing = false;
    deliverPostedEvents();
}

std::unique_ptr<vdr::ProjectDocument> renderedSphereDocument(const QString& folder)
{
    vdr::appSettings.recentFiles.appletSaveDir = folder.toStdWString() + L"/";
    vdr::appSettings.useImportAsExportDirInteractive = false;
    auto document = std::make_unique<vdr::ProjectDocument>(L"Reise", 0, vdr::kPanoramaMultiRow, nullptr);
    vdr::PanoramaBase& panorama = *document->panorama;
    panorama.result = std::make_unique<KvRenderer::StreamImage>(720, 360, vdr::kPixelRgba8, false, 0);
    panorama.angleRange.extent[0] = 0;
    panorama.angleRange.extent[1] = 360;
    panorama.angleRange.extent[2] = -90;
    panorama.angleRange.extent[3] = 90;
    return document;
}

KeptMainWindow::KeptMainWindow() = default;
KeptMainWindow::~KeptMainWindow() = default;

void KeptMainWindow::keep()
{
    vdr::KorvaneQT& w = guiMainWindow();
    probe_ = std::exchange(w.projectCommandProbe, nullptr);
    settings_ = std::make_unique<vdr::AppSettings>(vdr::appSettings);
    guiRecorder().clear();
    deliverPostedEvents();
    before_.clear();
    for (QMdiSubWindow* sub : w.mdiArea->subWindowList())
        before_.push_back(sub);
}

void KeptMainWindow::restore()
{
    vdr::KorvaneQT& w = guiMainWindow();
    closeDocumentWindowsBut(before_);
    if (w.mdiArea->subWindowList().isEmpty()) {
        // An empty one again, without the project-type question.
        const bool pending = std::exchange(w.startPending, true);
        w.newDocument(w.nextDocumentTitle().toStdWString());
        w.startPending = pending;
    }
    // Forced, as in every fixture's tear-down: a case's busy document may be
    // closed already, and the main window's end of a busy state only unlocks
    // the menus while a busy document is there; the next case would find
    // them locked.
    w.endBusy(true);
    w.projectCommandProbe = std::move(probe_);
    if (settings_)
        vdr::appSettings = *settings_;
    settings_.reset();
    guiRecorder().clear();
}

vdr::MDIChildWin& KeptMainWindow::open(const std::vector<std::wstring>& files, int32_t kind, const wchar_t* title)
{
    vdr::KorvaneQT& w = guiMainWindow();
    auto* window = new vdr::MDIChildWin(w.mdiArea, title, kind);
    window->show();
    window->createViews();
    if (!files.empty()) {
        std::vector<std::wstring> loaded = files;
        EXPECT_TRUE(window->panorama()->loadImages(loaded, false, nullptr, -1, true));
    }
    w.mdiArea->setActiveSubWindow(window);
    w.setCurrentDocumentWindowForTest(window);
    QApplication::processEvents();
    guiRecorder().clear();
    return *window;
}

std::vector<vdr::MDIChildWin*> KeptMainWindow::newWindows() const
{
    std::vector<vdr::MDIChildWin*> windows;
    for (QMdiSubWindow* sub : guiMainWindow().mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (std::find(before_.begin(), before_.end(), sub) == before_.end() && sub->isVisible())
            if (auto* w = qobject_cast<vdr::MDIChildWin*>(sub))
                windows.push_back(w);
    return windows;
}

void closeDocumentWindows(const std::vector<QPointer<vdr::MDIChildWin>>& windows)
{
    guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
    for (const QPointer<vdr::MDIChildWin>& window : windows)
        delete window.data();
    deliverPostedEvents();
}

void closeDocumentWindowsBut(const std::vector<QMdiSubWindow*>& kept)
{
    vdr::KorvaneQT& w = guiMainWindow();
    w.setCurrentDocumentWindowForTest(nullptr);
    // The last window's going opens nothing.
    w.closing = true;
    for (QMdiSubWindow* sub : w.mdiArea->subWindowList())
        if (std::find(kept.begin(), kept.end(), sub) == kept.end())
            delete sub;
    w.closing = false;
    deliverPostedEvents();
}

void dropToolAndDocument(QPointer<vdr::ToolboxDialog>& tool, QPointer<vdr::MDIChildWin>& window)
{
    if (tool)
        tool->hide();
    guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
    delete window.data();
    deliverPostedEvents();
    delete tool.data();
}

vdr::MDIChildWin& freshToolAndDocument(QPointer<vdr::ToolboxDialog>& tool, QPointer<vdr::MDIChildWin>& window,
                                       const wchar_t* title, int32_t kind)
{
    dropToolAndDocument(tool, window);
    guiRecorder().clear();
    tool = vdr::toolWindow = new vdr::ToolboxDialog(&guiMainWindow());
    window = new vdr::MDIChildWin(guiMainWindow().mdiArea, title, kind);
    return *window;
}

namespace {

// Where a heading stood when its tool window was made.
const char* const kOpenWhenMade = "korvaneTestOpenWhenMade";

} // namespace

vdr::MDIChildWin& freshDocumentUnderTool(QPointer<vdr::ToolboxDialog>& tool, QPointer<vdr::MDIChildWin>& window,
                                         const wchar_t* title, int32_t kind)
{
    if (!tool) {
        vdr::MDIChildWin& made = freshToolAndDocument(tool, window, title, kind);
        for (vdr::AccordionButton* heading : tool->findChildren<vdr::AccordionButton*>())
            heading->setProperty(kOpenWhenMade, heading->open);
        return made;
    }
    tool->hide();
    guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
    delete window.data();
    deliverPostedEvents();
    // The sections the rows before opened or closed stand as in a window
    // made afresh (a closed one disables its controls), at once: a heading
    // clicked last may still be running its animation.
    for (vdr::AccordionButton* heading : tool->findChildren<vdr::AccordionButton*>()) {
        const QVariant made = heading->property(kOpenWhenMade);
        if (!made.isValid())
            continue;
        heading->animationGroup.stop();
        if (made.toBool() && (!heading->open || heading->collapsed)) {
            heading->collapse(true);
            heading->expand(true);
        } else if (!made.toBool() && (heading->open || !heading->collapsed)) {
            heading->expand(true);
            heading->collapse(true);
        }
        // Opening checks the heading, whose toggle starts the animation
        // again: it ends where the heading now stands.
        heading->animationGroup.stop();
    }
    guiRecorder().clear();
    vdr::toolWindow = tool;
    window = new vdr::MDIChildWin(guiMainWindow().mdiArea, title, kind);
    return *window;
}

void showThreeImagesSideBySide(vdr::MDIChildWin& window)
{
    auto images = addTestImages(*window.panorama(), 3, 160, 120);
    for (int32_t i = 0; i < 3; ++i)
        images[size_t(i)]->workImage->positionX = i * 160;
    window.document()->state.stage = 10;
    window.document()->options.layout.layoutValid = 1;
    window.resize(700, 400);
    window.show();
    window.createViews();
    guiMainWindow().setCurrentDocumentWindowForTest(&window);
    QApplication::processEvents();
}

ProgressCounter::ProgressCounter()
{
    qApp->installEventFilter(this);
}

ProgressCounter::~ProgressCounter()
{
    qApp->removeEventFilter(this);
}

bool ProgressCounter::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::Show && qobject_cast<vdr::ProgressDialog*>(object))
        ++shows;
    return false;
}

void whenModal(const char* className, std::function<void(QWidget&)> act)
{
    whenModalShows(className, std::move(act), [className] { ADD_FAILURE() << className << " never showed"; });
}

} // namespace korvane::test
