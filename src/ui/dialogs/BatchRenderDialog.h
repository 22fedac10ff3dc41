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

#include "app/CoreUiCallbacks.h"
#include "io/BatchRenderEntry.h"
#include "ui/batch/BatchRenderer.h"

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

// Splits the progress bar among the stages of the job being rendered.
struct BatchProgressStages {
    // The last fraction reported within the current stage.
    double lastFraction = 0.0;
    int stageIndex = 0;
    // Set before each job; the renderer raises it through its stage count.
    int stageCount = 1;
    int initialStageCount = 1;
    // The outputs the job names.
    int outputCount = 0;
    // The bar's share per stage; they need not sum to 1.
    std::vector<double> weights;
};

// Fills the weights for the stage and output counts and starts at stage 0.
void computeStageWeights(BatchProgressStages& stages);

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

    // ---- The run. It executes inside the Run action's slot on the GUI
    // thread; the window stays usable through the event processing of the
    // progress display and of the pause wait.

    // Renders one job; BatchRenderer::render unless a test puts another.
    using RenderFunction = std::function<tRenderError(BatchRenderEntry& job, int& stageCount, double& initMs,
                                                      double& loadMs, double& renderMs, double& saveMs,
                                                      bool skipExisting)>;
    RenderFunction renderJob = &BatchRenderer::render;

    // Installs the window's progress and message callbacks, keeping the
    // application's to put back after the run.
    void initBatchProgress();
    // Whether a run may start: true while any job is left to do, else the
    // user's choice to render all or the failed jobs again.
    bool askRerun();
    // Lists the job's output paths in the log, before its render.
    void logPlannedOutputs(const BatchRenderEntry& job);
    // Logs and counts the job's outputs that exist and are not overwritten.
    int skipExistingOutputs(const BatchRenderEntry& job);
    void showJobResult(const BatchRenderEntry& job, int skipped);
    // The job's durations (milliseconds) as a table in seconds.
    static QString timingTableHtml(double initMs, double loadMs, double renderMs, double saveMs);
    // One paragraph of the log; nothing off the GUI thread.
    void appendLog(const QString& text);
    // The progress callbacks while a run is active; calls off the GUI
    // thread (the pool's workers) change nothing.
    void progressStatus(const QString& text);
    void progressFraction(double fraction);
    BatchProgressStages& progressStages() { return stages; }
    QProgressBar* progress() const { return progressBar; }
    QLabel* progressText() const { return progressLabel; }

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
    BatchProgressStages stages;
    UiProgressCallbacks savedProgressCallbacks;
    UiInterfaceCallbacks savedUiCallbacks;

    bool callbacksInstalled = false;

    void restoreCallbacks();
    void setRunLook(bool pauseLook);
    void renderJobs();
};

} // namespace vdr
