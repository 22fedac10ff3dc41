#pragma once

// The program's one main window: the document area with its document
// windows, the custom events that dialogs, the core and start-up send it,
// the settings read in its constructor and written when it closes, and the
// single-instance marker it owns until it is destroyed.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <QCursor>
#include <QMainWindow>
#include <QPointer>

class QDialog;

namespace vdr {

namespace platform {
class InstanceLock;
}

class MDIChildWin;
class MyMDIArea;
class PanoImportDialog;

class KorvaneQT : public QMainWindow {
    Q_OBJECT
public:
    // Reads the settings, sets up the temp folder (a failure asks the event
    // loop to end as soon as it runs and names the folder on stderr), claims
    // the single-instance marker and starts the image system.
    explicit KorvaneQT(Qt::WindowFlags flags = {});
    ~KorvaneQT() override;

    // The document window commands act on: the document area's current
    // sub-window, or none.
    MDIChildWin* currentDocumentWindow() const;
    // Opens, shows and returns a new empty multi-row document window.
    QWidget* newDocument(const std::wstring& title);
    // The project-type dialog run, when [Form] ShowProjectDialog is set.
    void runProjectTypeDialog();
    // The title of the next new empty document: "Neues Panorama " and the
    // document counter + 1.
    QString nextDocumentTitle() const;

    // Set until the start-up continuation ran (or the command-line mode or
    // a shell request took over); while set, a new document does not offer
    // the project type.
    bool startPending = true;
    // Documents created so far in the run.
    int documentCounter = 0;
    // Set while the window closes.
    bool closing = false;
    // 1 fits new content to the width, 2 to the height.
    int autoFitMode = 2;
    MyMDIArea* mdiArea = nullptr;
    // Rotate, left, right, up, down, left-up, right-up, left-down,
    // right-down.
    std::array<QCursor, 9> cursors;
    // The panorama-import dialog, null until the import command first
    // opens it.
    PanoImportDialog* panoImportDialog = nullptr;
    // Calls of checkTempFolderAccess so far.
    int tempFolderChecks = 0;

    // Members that later parts of the main window complete (their bodies
    // record each call until then).
    void updateWorkflowPanel(int level);
    // Installs the light or the dark design the setting asks for; the proxy
    // style of the dark design keeps the setting's address.
    void applyDesign(bool* darkDesign);
    void modeIndexChanged(int index);
    void checkForUpdates(bool reportUpToDate, int timeoutSeconds, int intervalDays, bool reportErrors);
    void loadProject(const std::wstring& path, int kind, bool readerFlag);
    void showPreferences(int page);

    // Test-only: points currentDocumentWindow at a window (null: back to the
    // document area's); runs at the start of the destructor.
    void setCurrentDocumentWindowForTest(MDIChildWin* window);
    std::function<void()> destructorProbe;

public slots:
    void onNewProject();
    // The read-write check of the work folder; a failure names it and, with
    // openPreferences, offers the preferences' temp-folder page.
    void checkTempFolderAccess(bool openPreferences);
    // Takes the first-instance marker; true for the first instance.
    bool claimSingleInstance();

    void on_actionOpenProject_triggered(bool fromProjectDialog);
    void on_actionImportPanoImage_triggered(bool fromProjectDialog);
    void on_actionEditFocal_triggered();
    void on_actionZoomIn_triggered();
    void on_actionZoomOut_triggered();

protected:
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void readSettings();
    void applyMainMode(int entry);

    std::unique_ptr<platform::InstanceLock> instanceLock_;
    std::wstring settingsFile_;
    QPointer<MDIChildWin> testDocumentWindow_;
    bool testDocumentWindowSet_ = false;
};

// The one main window (null before it exists and after it is gone).
extern KorvaneQT* mainWindow;

// The open project-type dialog, null when none.
extern QDialog* projectTypeDialog;

} // namespace vdr
