#pragma once

// The batch renderer's window: the user collects saved projects, sees for
// each whether and where it will be rendered, runs the queue and reads a
// log. The job list is read from the batch list file when the window is
// built and written back at every accepted close; a project handed back
// for editing reaches the main window when the window is destroyed. Not
// modal by itself (the main window makes it application-modal). GUI thread
// only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QModelIndex>

#include "io/BatchRenderEntry.h"

class QItemSelection;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

namespace Ui {
class BatchRenderWindow;
}

namespace vdr {

class ItemTableModel;
class MultiIconDelegate;

// The batch list file in the per-user settings folder.
std::wstring batchRenderListPath();

class BatchRenderDialog : public QMainWindow {
    Q_OBJECT
public:
    explicit BatchRenderDialog(QWidget* parent);
    ~BatchRenderDialog() override;

    // Queues one project: 0 added or already queued (then reset and
    // selected), 4 not a valid project or unreadable, 5 no output
    // information, 8 not ready to render.
    int addProject(const std::wstring& path);
    // Adds the files in order, reporting each failure; true when the user
    // chose to edit one of them (the rest are not looked at, the window is
    // to close).
    bool addProjects(const std::vector<std::wstring>& paths);
    // Tells the user why a file was not added; true when the user chose to
    // close the window and edit the project.
    bool reportAddFailure(int code, const std::wstring& path);
    void updateInfoBox(int row);
    void selectRow(int row);
    // Shows an output of a row's job: "#SDR", "#HDR" (in the file manager)
    // or "#HTML5" (in the user's browser, only for an existing ".html"
    // file); anything else does nothing.
    void openOutput(int row, const QString& tag);

    ItemTableModel* jobModel() const { return model; }
    const std::wstring& editRequest() const { return pendingEditPath; }
    bool editRequestFlag() const { return editLoadFlag; }
    bool isRunning() const { return runActive; }

    // Where a project handed back for editing is posted; null: the parent.
    QObject* editTarget = nullptr;
    // Opens a file URL in the user's browser (tests replace it).
    std::function<void(const QString& path)> openInBrowser;
    // Shows a file in the file manager (tests replace it).
    std::function<void(const std::wstring& path)> revealFile;

public slots:
    void on_actionRun_triggered();
    void on_actionStop_triggered();
    void on_actionPause_triggered();
    void on_actionAdd_triggered();
    void on_actionRemove_triggered();
    void on_actionEdit_triggered();
    void on_actionUpdate_triggered();
    void on_actionReset_triggered();
    void on_actionOpenProjFolder_triggered();
    void on_actionClose_triggered();
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void progressLabelUpdate(int value);
    void infoLinkClicked(const QString& link);
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onProjectsContextMenu(const QPoint& point);
    void onIconClicked(const QModelIndex& index, int iconIndex);
    void onIconHovered(const QModelIndex& index, int iconIndex);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setupProjectsView();
    int currentRow() const;
    bool rowIsRendering(int row) const;
    void placeClearLogButton();

    std::unique_ptr<Ui::BatchRenderWindow> ui;
    ItemTableModel* model = nullptr;
    MultiIconDelegate* delegate = nullptr;
    std::wstring pendingEditPath;
    bool editLoadFlag = false;

protected:
    bool runActive = false;
    bool runPaused = false;
    bool stopRequested = false;
    bool closeRequested = false;

private:
    QMenu* contextMenu = nullptr;
    QPushButton* clearLogButton = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* progressLabel = nullptr;
    QString runText, runIconText, pauseText, pauseIconText;
};

} // namespace vdr
