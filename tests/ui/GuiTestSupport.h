#pragma once

// What every GUI test shares: the one application and main window of the
// process (started by the GUI test main), recorders in place of message
// boxes and modal runs, and checks that can only run after shutdown.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

#include "ui/Prompt.h"

class QWidget;

class QDialog;
class QMdiSubWindow;

// Readable failure messages of the cases that compare texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace vdr {
struct AppSettings;
class KorvaneQT;
class MDIChildWin;
class ProjectDocument;
class ToolboxDialog;
} // namespace vdr

namespace korvane::test {

// The main window appStartup built.
vdr::KorvaneQT& guiMainWindow();

// The prompt layer's and the modal runner's recorders, installed before
// start-up and for the whole run. A prompt answers from its queue, else
// with its default button (Ok without one); a modal run answers from its
// queue (each entry may act on the dialog, nested loops included), else
// QDialog::Rejected.
struct GuiRecorder {
    std::vector<vdr::PromptRequest> prompts;
    std::deque<vdr::PromptAnswer> promptAnswers;
    // The class name of each dialog run, oldest first.
    std::vector<QString> modalRuns;
    std::deque<std::function<int(QDialog&)>> modalAnswers;

    void clear();
};
GuiRecorder& guiRecorder();
void installGuiRecorder();

// Qt's warnings of a connection that cannot be made (a by-name slot without
// its signal, a connect to a member or signal that does not exist, a key
// two actions claim): under
// the handler the GUI test main installs first, such a warning fails the
// running case; one outside every case (start-up, shutdown) is kept and
// fails the run. The handler passes every message on to Qt's own.
bool isConnectionWarning(const QString& message);
void installConnectionWarningCheck();
// The connection warnings given outside every case so far.
std::vector<QString> connectionWarningsOutsideCases();

// What the start-up continuation left, as the GUI test main saw it right
// after posting and delivering it once.
struct StartupRecord {
    std::vector<QString> pendingCalls;
    std::vector<QString> modalRuns;
    std::vector<QString> documentTitles;
    bool startPendingAfter = true;
    int documentCounter = 0;
    int tempFolderChecks = 0;
};
const StartupRecord& startupRecord();
void recordStartup();

// The titles of the document windows in creation order.
std::vector<QString> documentTitles();

// Runs after appShutdown; a false result fails the run with the message.
void checkAfterShutdown(const char* name, std::function<bool()> check);
bool runShutdownChecks();

// The calls but those to `name` (a shown document window refreshes the
// workflow panel, which tests of other members leave aside).
std::vector<QString> callsWithout(const std::vector<QString>& calls, const char* name);

// Delivers posted events, deferred deletes included.
void deliverPostedEvents();

// Every folding section under `root` run to the end of its animation in
// the steps the animation timer takes, the layouts of each step settled
// before the next, as the user sees it: only without waiting for the timer,
// so that what a case looks at next never depends on how far the timer got.
void finishFolding(QWidget& root);

// Once a modal window of the class shows in a loop of its own, acts on it
// as the user would (for dialogs another library runs, past the modal
// runner's answers). Gives up after a minute with a failure.
void whenModal(const char* className, std::function<void(QWidget&)> act);

// A document whose panorama is rendered, a whole sphere of 720 x 360 as the
// web export takes it, with the export's folder set to `folder` in the
// settings.
std::unique_ptr<vdr::ProjectDocument> renderedSphereDocument(const QString& folder);

// Document windows a test opens in the main window.
class TestDocuments {
public:
    // A shown window titled "Reise" of the kind with n test images at the
    // stage, current for the main window; the recorders are cleared after.
    vdr::MDIChildWin& open(int32_t kind, int n, int32_t stage);
    // The main window back to its own current window, then every window
    // opened deleted as while the main window closes, and what they posted
    // delivered.
    void closeAll();

    std::vector<QPointer<vdr::MDIChildWin>> windows;
};

// The main window round a case that opens, loads and saves document windows
// through the real commands: keep() sets the project commands' probe aside
// and keeps the settings and the windows there; restore() deletes the
// windows made since, as while the main window closes, opens an empty
// document again when none is left (a project load closes the start-up
// document the other cases use) and puts the probe and the settings back.
class KeptMainWindow {
public:
    KeptMainWindow();
    ~KeptMainWindow();
    void keep();
    void restore();

    // A shown window titled `title` of the kind with `files` loaded (none:
    // an empty one), active and current for the main window; the recorders
    // are cleared after.
    vdr::MDIChildWin& open(const std::vector<std::wstring>& files, int32_t kind = 0, const wchar_t* title = L"Reise");
    // The visible document windows made since keep(), in creation order.
    std::vector<vdr::MDIChildWin*> newWindows() const;

private:
    std::vector<QMdiSubWindow*> before_;
    std::function<bool(const QString&)> probe_;
    std::unique_ptr<vdr::AppSettings> settings_;
};

// No current document window any more, the windows deleted (those still
// there) and their deferred deletes delivered.
void closeDocumentWindows(const std::vector<QPointer<vdr::MDIChildWin>>& windows);

// The main window's document windows but the kept ones (those a case found
// open, say) deleted as while the main window closes, after no current
// document window is set any more, and what they posted delivered.
void closeDocumentWindowsBut(const std::vector<QMdiSubWindow*>& kept);

// A command table's rows fire on a tool window put in as the program's over
// a document window of its own, made afresh for each row (the tool window
// may be kept, see freshDocumentUnderTool).
// dropToolAndDocument: the tool window hidden, no current document window,
// the document deleted and what it posted delivered, then the tool deleted.
void dropToolAndDocument(QPointer<vdr::ToolboxDialog>& tool, QPointer<vdr::MDIChildWin>& window);
// freshToolAndDocument: the pair before dropped and the recorders cleared,
// then a new tool window as the program's and a new document window of the
// kind, not shown yet, in the main window's area.
vdr::MDIChildWin& freshToolAndDocument(QPointer<vdr::ToolboxDialog>& tool, QPointer<vdr::MDIChildWin>& window,
                                       const wchar_t* title, int32_t kind);
// freshDocumentUnderTool: as freshToolAndDocument, but a tool window made
// before is kept (hidden) for the new document, as the program keeps its one
// tool window across documents, with its sections open or closed as when it
// was made; building it costs more than most rows.
vdr::MDIChildWin& freshDocumentUnderTool(QPointer<vdr::ToolboxDialog>& tool, QPointer<vdr::MDIChildWin>& window,
                                         const wchar_t* title, int32_t kind);

// Three 160 x 120 test images side by side in the window's panorama, at the
// aligned stage with a valid layout; the window shown at 700 x 400 with its
// views, current for the main window.
void showThreeImagesSideBySide(vdr::MDIChildWin& window);

// Counts the shared progress window's openings while it lives.
class ProgressCounter : public QObject {
public:
    ProgressCounter();
    ~ProgressCounter() override;
    bool eventFilter(QObject* object, QEvent* event) override;
    int shows = 0;
};

} // namespace korvane::test
