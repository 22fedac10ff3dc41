#include "ui/dialogs/BatchRenderDialog.h"

#include <atomic>
#include <cmath>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QThread>
#include <QUrl>

#include "app/AppSettings.h"
#include "app/ProgramFolders.h"
#include "image/Helpers.h"
#include "threading/ThreadPool.h"
#include "io/DialogState.h"
#include "io/ProjectFormat.h"
#include "io/ProjectPaths.h"
#include "io/ProjectReader.h"
#include "ui/CoreTexts.h"
#include "ui/CustomEvents.h"
#include "ui/KorvaneQT.h"
#include "ui/Prompt.h"
#include "ui/batch/BatchJobTable.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/SvgIconEngine.h"

#include "ui_BatchRenderWindow.h"

namespace vdr {

namespace {

QIcon batchIcon(const char* name, int fixed = -1)
{
    return QIcon(new SvgIconEngine(QStringLiteral(":/svgs/duotoneSvgs/") + QLatin1String(name), true, fixed, fixed));
}

QString qs(const std::wstring& s) { return QString::fromStdWString(s); }

QString fileNameOnly(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"/\\");
    return qs(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

// The widest part of a text split at white space and dashes.
int widestWordWidth(const QFontMetrics& metrics, const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s\\-\u2013\u2014]+"));
    int widest = 0;
    for (const QString& part : text.split(separators))
        widest = std::max(widest, metrics.horizontalAdvance(part));
    return widest;
}

} // namespace

std::wstring batchRenderListPath()
{
    std::wstring folder = settingsFolderPath();
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    return folder + L"batchRenderList.json";
}

BatchRenderDialog::BatchRenderDialog(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::BatchRenderWindow>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    revealFile = [](const std::wstring& path) { showInExplorer(path); };
    openInBrowser = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    // 1. The progress bar with its label centred inside it.
    progressBar = new QProgressBar(ui->statusbar);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setRange(0, 1000);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    ui->statusbar->addWidget(progressBar, 1);
    auto* barLayout = new QHBoxLayout(progressBar);
    barLayout->setContentsMargins(6, 0, 6, 0);
    progressLabel = new QLabel(progressBar);
    progressLabel->setAlignment(Qt::AlignCenter);
    progressLabel->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background-color: rgba(160, 160, 160, 160); border-radius: 4px; padding-left: 8px; "
        "padding-right: 8px;  }"));
    barLayout->addStretch();
    barLayout->addWidget(progressLabel);
    barLayout->addStretch();
    applyDropShadow(progressLabel);
    progressLabel->hide();
    connect(progressBar, &QProgressBar::valueChanged, this, &BatchRenderDialog::progressLabelUpdate);
    ui->overwriteFilesBox->setChecked(appSettings.other.batchOverwrite);

    // 2. Icons and the Run action's two looks.
    ui->actionRun->setIcon(batchIcon("play.svg"));
    ui->actionPause->setIcon(batchIcon("pause.svg"));
    ui->actionStop->setIcon(batchIcon("stop.svg"));
    ui->actionUpdate->setIcon(batchIcon("undo.svg"));
    ui->actionRemove->setIcon(batchIcon("trash.svg"));
    ui->actionAdd->setIcon(batchIcon("addToStack.svg"));
    ui->actionEdit->setIcon(batchIcon("pencil.svg"));
    ui->actionClose->setIcon(batchIcon("close.svg"));
    ui->actionPause->setVisible(false);
    runText = tr("Starten");
    runIconText = tr("Start");
    pauseText = tr("Pausieren");
    pauseIconText = tr("Pause");
    // The form's own text would show until the first run changes the look.
    setRunLook(false);

    // 3. The jobs of the last session.
    model = new ItemTableModel(this, ui->projectsView, &runActive);
    std::vector<BatchRenderEntry> saved;
    if (loadBatchList(batchRenderListPath(), saved))
        model->jobs = std::move(saved);

    // 4.-5.
    setupProjectsView();
    connect(ui->projectsView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &BatchRenderDialog::onCurrentChanged);

    // 6.-7.
    ui->infoLabel->setOpenExternalLinks(false);
    connect(ui->infoLabel, &QLabel::linkActivated, this, &BatchRenderDialog::infoLinkClicked);
    ui->infoBox->installEventFilter(this);
    ui->mainContainer->installEventFilter(this);
    ui->projectsView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->projectsView, &QWidget::customContextMenuRequested, this, &BatchRenderDialog::onProjectsContextMenu);

    // 8.-9.
    onCurrentChanged(ui->projectsView->currentIndex(), QModelIndex());
    contextMenu = new QMenu(ui->projectsView);
    contextMenu->addAction(ui->actionAdd);
    contextMenu->addAction(ui->actionRemove);
    contextMenu->addAction(ui->actionEdit);
    contextMenu->addAction(ui->actionReset);
    contextMenu->addAction(ui->actionOpenProjFolder);

    // 10. Close at the right end of the tool bar.
    auto* spacer = new QWidget(ui->toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ui->toolBar->insertWidget(ui->actionClose, spacer);

    // 11. The clear-log button in the log's corner.
    clearLogButton = new QPushButton(ui->logOutput);
    clearLogButton->setObjectName(QStringLiteral("clearLogButton"));
    clearLogButton->setFlat(true);
    clearLogButton->setIcon(batchIcon("trash.svg", appSettings.form.winDarkMode4 ? 0xAAAAAA : 0x333333));
    clearLogButton->setIconSize(QSize(20, 20));
    clearLogButton->setFixedSize(26, 26);
    clearLogButton->setToolTip(tr("Log-Datei löschen"));
    clearLogButton->setCursor(Qt::PointingHandCursor);
    connect(clearLogButton, &QPushButton::clicked, ui->logOutput, &QTextBrowser::clear);
    ui->logOutput->installEventFilter(this);

    // 12.
    scaleWidgetForDpi(this, false);
}

BatchRenderDialog::~BatchRenderDialog()
{
    // The installed callbacks point at this window.
    restoreCallbacks();
    if (!pendingEditPath.empty()) {
        QObject* target = editTarget ? editTarget : parent();
        if (target)
            QCoreApplication::postEvent(target, new LoadProjectEvent(pendingEditPath, editLoadFlag));
    }
}

void BatchRenderDialog::setupProjectsView()
{
    QTreeView* view = ui->projectsView;
    view->setModel(model);
    view->setDragEnabled(true);
    view->setAcceptDrops(true);
    view->setDropIndicatorShown(true);
    view->setDragDropMode(QAbstractItemView::InternalMove);
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &BatchRenderDialog::onSelectionChanged);
    onSelectionChanged(view->selectionModel()->selection(), QItemSelection());
    delegate = new MultiIconDelegate(view);
    view->setItemDelegateForColumn(2, delegate);
    view->setIconSize(QSize(30, 30));
    view->viewport()->setMouseTracking(true);
    QHeaderView* header = view->header();
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    header->setMinimumSectionSize(int(std::lround(30 * dpiScaleFactor(this) + 8)));
    auto* filter = new IconInteractionFilter(view, delegate);
    view->viewport()->installEventFilter(filter);
    connect(filter, &IconInteractionFilter::iconClicked, this, &BatchRenderDialog::onIconClicked);
    connect(filter, &IconInteractionFilter::iconHovered, this, &BatchRenderDialog::onIconHovered);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideMiddle);
}

int BatchRenderDialog::currentRow() const
{
    const QModelIndex current = ui->projectsView->currentIndex();
    return current.isValid() && current.row() < int(model->jobs.size()) ? current.row() : -1;
}

bool BatchRenderDialog::rowIsRendering(int row) const
{
    return row >= 0 && size_t(row) < model->jobs.size() && model->jobs[size_t(row)].result == JobResult::rendering;
}

// ---- Adding

int BatchRenderDialog::addProject(const std::wstring& path)
{
    if (!isProjectFile(path))
        return 4;
    {
        ProjectHeader header;
        int error = 0;
        if (!openProject(path, header, error))
            return 4;
        if (header.multiRow() && header.version < 48)
            return 8;
    }
    const int existing = indexOfBatchJob(model->jobs, path);
    if (existing >= 0) {
        model->jobs[size_t(existing)].result = JobResult::notStarted;
        model->jobs[size_t(existing)].errorCode = tRenderError::noError;
        model->rowChanged(existing);
        selectRow(existing);
        ui->projectsView->setCurrentIndex(model->index(existing, 0));
        return 0;
    }
    // The check appends to a scratch list first, so the view learns of the
    // row before it exists for it.
    std::vector<BatchRenderEntry> scratch;
    const tRenderError code = addBatchJob(scratch, path);
    if (code != tRenderError::noError || scratch.empty())
        return int(code);
    model->beginAppend(1);
    model->jobs.push_back(std::move(scratch.front()));
    model->endAppend();
    const int row = int(model->jobs.size()) - 1;
    selectRow(row);
    ui->projectsView->selectionModel()->setCurrentIndex(model->index(row, 0), QItemSelectionModel::NoUpdate);
    return 0;
}

void BatchRenderDialog::selectRow(int row)
{
    QItemSelectionModel* selection = ui->projectsView->selectionModel();
    selection->clearSelection();
    if (row < 0 || size_t(row) >= model->jobs.size())
        return;
    selection->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ui->projectsView->scrollTo(model->index(row, 0));
}

bool BatchRenderDialog::reportAddFailure(int code, const std::wstring& path)
{
    const QString name = fileNameOnly(path);
    switch (code) {
    case 0:
        return false;
    case 4:
        criticalBox(parentWidget(), QString(),
                    tr("Es scheint bei %1 nicht um ein gültiges Panorama-Projekt zu handeln!").arg(name));
        return false;
    case 5:
    case 8: {
        // Yes closes the window and hands the project to the main window.
        const QString text =
            code == 5 ? tr("Das Projekt  %1 enthält keine Ausgabeinformation!\nBatch-Renderer schließen und "
                           "Panorama bearbeiten?")
                      : tr("Das Panorama %1 ist noch nicht bereit zum Berechnen/Zuschneiden.\nBatch-Renderer "
                           "schließen und Panorama bearbeiten?");
        if (!questionBox(this, QString(), text.arg(name)))
            return false;
        pendingEditPath = path;
        editLoadFlag = code == 5;
        return true;
    }
    default:
        criticalBox(parentWidget(), QString(), tr("Es ist ein Fehler aufgetreten beim Verarbeiten von %1").arg(name));
        return false;
    }
}

bool BatchRenderDialog::addProjects(const std::vector<std::wstring>& paths)
{
    for (const std::wstring& path : paths) {
        const int code = addProject(path);
        if (code != 0 && reportAddFailure(code, path))
            return true;
    }
    return false;
}

void BatchRenderDialog::on_actionAdd_triggered()
{
    ProjectDialogState& record = projectDialogRecord();
    const bool multiBefore = record.multiSelect;
    record.selectedFile.clear();
    record.multiSelect = true;
    bool closeAfter = false;
    if (openProjectFileDialog()) {
        std::vector<std::wstring> chosen = record.selectedFiles;
        if (chosen.empty() && !record.selectedFile.empty())
            chosen.push_back(record.selectedFile);
        if (!chosen.empty()) {
            const std::wstring folder = directoryOfPath(chosen.front());
            if (!folder.empty())
                appSettings.recentFiles.loadProjDir = folder;
        }
        closeAfter = addProjects(chosen);
    }
    record.multiSelect = multiBefore;
    ui->projectsView->viewport()->update();
    if (closeAfter)
        close();
}

// ---- The other actions

void BatchRenderDialog::on_actionRemove_triggered()
{
    QItemSelectionModel* selection = ui->projectsView->selectionModel();
    for (int row = int(model->jobs.size()) - 1; row >= 0; --row) {
        bool selected = false;
        for (int c = 0; c < 3 && !selected; ++c)
            selected = selection->isSelected(model->index(row, c));
        if (selected && !rowIsRendering(row))
            model->removeRows(row, 1);
    }
}

void BatchRenderDialog::on_actionEdit_triggered()
{
    const int row = currentRow();
    if (row < 0)
        return;
    pendingEditPath = model->jobs[size_t(row)].fileName;
    editLoadFlag = true;
    close();
}

void BatchRenderDialog::on_actionOpenProjFolder_triggered()
{
    const int row = currentRow();
    if (row >= 0 && !model->jobs[size_t(row)].fileName.empty())
        revealFile(model->jobs[size_t(row)].fileName);
}

void BatchRenderDialog::on_actionUpdate_triggered()
{
    ui->projectsView->viewport()->update();
    updateInfoBox(currentRow());
}

void BatchRenderDialog::on_actionReset_triggered()
{
    QItemSelectionModel* selection = ui->projectsView->selectionModel();
    for (int row = 0; row < int(model->jobs.size()); ++row) {
        bool selected = false;
        for (int c = 0; c < 3 && !selected; ++c)
            selected = selection->isSelected(model->index(row, c));
        if (selected) {
            model->jobs[size_t(row)].result = JobResult::notStarted;
            model->jobs[size_t(row)].errorCode = tRenderError::noError;
            model->rowChanged(row);
        }
    }
    updateInfoBox(currentRow());
}

void BatchRenderDialog::on_actionClose_triggered()
{
    close();
}

void BatchRenderDialog::onProjectsContextMenu(const QPoint& point)
{
    contextMenu->popup(ui->projectsView->viewport()->mapToGlobal(point));
}

void BatchRenderDialog::onSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    int count = 0;
    bool rendering = false;
    for (const QModelIndex& index : ui->projectsView->selectionModel()->selectedRows(0)) {
        if (index.row() < 0 || size_t(index.row()) >= model->jobs.size())
            continue;
        ++count;
        rendering = rendering || rowIsRendering(index.row());
    }
    const bool enable = count > 0 && !rendering;
    ui->actionRemove->setEnabled(enable);
    ui->actionReset->setEnabled(enable);
    const QString text = count == 1 ? tr("Projekt entfernen") : tr("Projekte entfernen");
    ui->actionRemove->setText(text);
    ui->actionRemove->setToolTip(text);
    if (count == 0)
        ui->projectsView->selectionModel()->clearCurrentIndex();
}

void BatchRenderDialog::onCurrentChanged(const QModelIndex& current, const QModelIndex&)
{
    const int row = current.isValid() && current.row() < int(model->jobs.size()) ? current.row() : -1;
    updateInfoBox(row);
    ui->actionEdit->setEnabled(row >= 0 && !rowIsRendering(row));
    ui->actionOpenProjFolder->setEnabled(row >= 0);
}

void BatchRenderDialog::updateInfoBox(int row)
{
    const QFontMetrics metrics(ui->infoLabel->font());
    int w = 0;
    for (const QString& label : {tr("Bild:"), tr("HDR-Bild:"), tr("HTML5-Panorama:")})
        w = std::max(w, widestWordWidth(metrics, label));
    if (row < 0 || size_t(row) >= model->jobs.size()) {
        ui->infoLabel->setText(QString());
        ui->infoLabel->setToolTip(QString());
        return;
    }
    BatchRenderEntry& job = model->jobs[size_t(row)];
    if (!job.refresh()) {
        ui->infoLabel->setText(QString());
        ui->infoLabel->setToolTip(QString());
        return;
    }
    const QString colour = ui->infoLabel->palette().color(QPalette::WindowText).name();
    const int width = ui->infoLabel->width() - w - 30;
    const QFont font = ui->infoLabel->font();
    // A path cut in the middle shows whole in the tool tip.
    QStringList cut;
    ui->infoLabel->setText(
        qs(job.projectInfoHtml(colour.toStdWString(), [font, width, &cut](const std::wstring& text) {
            const QString whole = qs(text);
            const QString shown = QFontMetrics(font).elidedText(whole, Qt::ElideMiddle, std::max(width, 0));
            if (shown != whole)
                cut << whole;
            return shown.toStdWString();
        })));
    ui->infoLabel->setToolTip(cut.join(QLatin1Char('\n')));
}

// ---- Outputs

void BatchRenderDialog::infoLinkClicked(const QString& link)
{
    const int row = currentRow();
    if (row >= 0)
        openOutput(row, link);
}

void BatchRenderDialog::openOutput(int row, const QString& tag)
{
    if (row < 0 || size_t(row) >= model->jobs.size())
        return;
    const RenderOutputSettings& out = model->jobs[size_t(row)].outputs;
    if (tag == QLatin1String("#SDR")) {
        if (!out.imagePath.empty())
            revealFile(out.imagePath);
    } else if (tag == QLatin1String("#HDR")) {
        if (!out.hdrImagePath.empty())
            revealFile(out.hdrImagePath);
    } else if (tag == QLatin1String("#HTML5")) {
        // The path comes from a project file: only an existing page is
        // opened, and only as a file URL, so a project cannot make the
        // desktop start a program.
        const QFileInfo page(qs(out.html5Path));
        if (!out.html5Path.empty() && page.exists() && page.isFile() && !page.isSymLink() &&
            page.fileName().endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
            openInBrowser(page.absoluteFilePath());
    }
}

void BatchRenderDialog::onIconClicked(const QModelIndex& index, int iconIndex)
{
    if (!index.isValid() || index.row() >= int(model->jobs.size()))
        return;
    ui->projectsView->setCurrentIndex(index);
    const BatchRenderEntry& job = model->jobs[size_t(index.row())];
    if (job.result != JobResult::finished || job.errorCode != tRenderError::noError)
        return;
    QStringList tags;
    if (!job.outputs.imagePath.empty())
        tags << QStringLiteral("#SDR");
    if (!job.outputs.hdrImagePath.empty())
        tags << QStringLiteral("#HDR");
    if (!job.outputs.html5Path.empty())
        tags << QStringLiteral("#HTML5");
    if (iconIndex >= 0 && iconIndex < tags.size())
        openOutput(index.row(), tags[iconIndex]);
}

void BatchRenderDialog::onIconHovered(const QModelIndex& index, int iconIndex)
{
    QWidget* viewport = ui->projectsView->viewport();
    if (iconIndex >= 0 && index.isValid() && index.row() < int(model->jobs.size()) &&
        model->jobs[size_t(index.row())].result == JobResult::finished &&
        model->jobs[size_t(index.row())].errorCode == tRenderError::noError)
        viewport->setCursor(Qt::PointingHandCursor);
    else
        viewport->unsetCursor();
}

// ---- Events

bool BatchRenderDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->logOutput && event->type() == QEvent::Paint && clearLogButton)
        placeClearLogButton();
    else if (watched == ui->mainContainer && event->type() == QEvent::Resize) {
        const int width = ui->mainContainer->width();
        ui->projectsBox->setMaximumWidth(2 * width / 3);
        ui->infoBox->setMaximumWidth(width / 3);
    } else if (watched == ui->infoBox && event->type() == QEvent::Resize)
        onCurrentChanged(ui->projectsView->currentIndex(), QModelIndex());
    return QMainWindow::eventFilter(watched, event);
}

void BatchRenderDialog::placeClearLogButton()
{
    const int m = int(std::lround(2 * dpiScaleFactor(ui->logOutput)));
    const QWidget* viewport = ui->logOutput->viewport();
    const QPoint corner = viewport->mapTo(ui->logOutput, QPoint(0, 0));
    clearLogButton->move(corner.x() + viewport->width() - m - clearLogButton->width(),
                         corner.y() + viewport->height() - clearLogButton->height() - m);
}

void BatchRenderDialog::closeEvent(QCloseEvent* event)
{
    if (runActive) {
        if (questionBox(this, tr("Schließen bestätigen"), tr("Laufenden Batch-Prozess abbrechen?"))) {
            on_actionStop_triggered();
            closeRequested = true;
        } else {
            pendingEditPath.clear();
        }
        event->ignore();
        return;
    }
    const int edited = indexOfBatchJob(model->jobs, pendingEditPath);
    if (!pendingEditPath.empty() && edited >= 0) {
        model->jobs[size_t(edited)].result = JobResult::notStarted;
        model->jobs[size_t(edited)].errorCode = tRenderError::noError;
    }
    saveBatchList(batchRenderListPath(), model->jobs);
    appSettings.other.batchOverwrite = ui->overwriteFilesBox->isChecked();
    event->accept();
}

// ---- The run

void computeStageWeights(BatchProgressStages& stages)
{
    stages.stageIndex = 0;
    stages.lastFraction = 0.0;
    stages.weights.clear();
    if (stages.stageCount < 1)
        return;
    if (stages.stageCount <= 5) {
        if (stages.stageCount > stages.initialStageCount)
            stages.weights = {0.1, 0.3, 0.6};
        else
            stages.weights = {0.1, 0.9};
    } else {
        stages.weights.push_back(0.25);
        for (int k = 0; k < stages.stageCount - stages.outputCount - 1; ++k)
            stages.weights.push_back(0.15);
    }
    // Each output takes 0.12 of every weight as it stood before any output.
    for (double& w : stages.weights)
        w -= stages.outputCount * 0.12 * w;
    for (int k = 0; k < stages.outputCount; ++k)
        stages.weights.push_back(0.12);
}

void BatchRenderDialog::setRunLook(bool pauseLook)
{
    ui->actionRun->setIcon(batchIcon(pauseLook ? "pause.svg" : "play.svg"));
    ui->actionRun->setText(pauseLook ? pauseText : runText);
    ui->actionRun->setIconText(pauseLook ? pauseIconText : runIconText);
}

void BatchRenderDialog::appendLog(const QString& text)
{
    if (ThreadPool::isControllingThread())
        ui->logOutput->append(text);
}

namespace {

// A log line that shows the text as it is spelt: rich text by its leading
// tag, whatever the text holds, its line breaks kept.
QString plainLogText(const QString& text)
{
    return QStringLiteral("<span>") + text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
           QStringLiteral("</span>");
}

} // namespace

void BatchRenderDialog::initBatchProgress()
{
    runActive = true;
    if (!callbacksInstalled) {
        savedProgressCallbacks = uiCallbacks->progress;
        savedUiCallbacks = uiCallbacks->ui;
        callbacksInstalled = true;
    }
    UiProgressCallbacks& progress = uiCallbacks->progress;
    progress.beginProgress = [](int32_t) {};
    progress.endProgress = [] {};
    progress.setProgressStatus = [this](const wchar_t* text) {
        progressStatus(QString::fromStdWString(coreText(text)));
    };
    progress.setProgressFraction = [this](double f) { progressFraction(f); };
    progress.isCancelled = [this] { return stopRequested; };
    progress.clearCancel = [this] { stopRequested = false; };
    uiCallbacks->ui.criticalBox = [this](const wchar_t* text, const wchar_t*) {
        // As text: a message may name a path a project chose.
        appendLog(text ? plainLogText(QString::fromStdWString(coreText(text))) : QString());
        return 0;
    };
    progressBar->setValue(0);
    progressLabel->show();
}

void BatchRenderDialog::restoreCallbacks()
{
    if (!callbacksInstalled)
        return;
    uiCallbacks->progress = savedProgressCallbacks;
    uiCallbacks->ui = savedUiCallbacks;
    callbacksInstalled = false;
}

void BatchRenderDialog::progressStatus(const QString& text)
{
    // The pool's workers report too (an image loaded): the bar is a widget,
    // touched on the GUI thread only.
    if (!ThreadPool::isControllingThread())
        return;
    progressBar->setFormat(QStringLiteral("%p% - ") + text);
    progressLabelUpdate(progressBar->value());
}

void BatchRenderDialog::progressFraction(double f)
{
    if (!ThreadPool::isControllingThread())
        return;
    // The event processing of a bar step can lead back here.
    static std::atomic<bool> inside{false};
    if (inside.exchange(true))
        return;
    if (f >= 0.0 && f <= 1.0) {
        if (stages.stageCount != int(stages.weights.size()))
            computeStageWeights(stages);
        if (stages.lastFraction > 0.0 && f == 0.0)
            ++stages.stageIndex;
        double overall = f;
        if (stages.stageIndex < int(stages.weights.size())) {
            overall = 0.0;
            for (int k = 0; k < stages.stageIndex; ++k)
                overall += stages.weights[size_t(k)];
            overall += f * stages.weights[size_t(stages.stageIndex)];
            stages.lastFraction = f;
        }
        progressBar->setValue(int(1000.0 * overall + 0.5));
    }
    inside = false;
}

void BatchRenderDialog::progressLabelUpdate(int)
{
    const int value = progressBar->value();
    if (value == 0) {
        progressLabel->setText(QString());
    } else {
        const int maximum = progressBar->maximum();
        const int percent = maximum > 0 ? int(int64_t(value) * 100 / maximum) : 0;
        QString text = progressBar->format();
        text.replace(QStringLiteral("%p"), QString::number(percent));
        text.replace(QStringLiteral("%v"), QString::number(value));
        progressLabel->setText(text);
    }
    if (ThreadPool::isControllingThread())
        QCoreApplication::processEvents();
}

bool BatchRenderDialog::askRerun()
{
    int done = 0, failed = 0;
    for (const BatchRenderEntry& job : model->jobs) {
        if (job.result != JobResult::finished)
            continue;
        if (job.errorCode == tRenderError::noError)
            ++done;
        else if (job.errorCode != tRenderError::userAbort)
            ++failed;
    }
    if (int(model->jobs.size()) - done - failed > 0)
        return true;
    PromptRequest request;
    request.parent = this;
    request.icon = QMessageBox::Question;
    request.title = tr("Keine unerledigten Projekte!");
    request.buttons = QMessageBox::NoButton;
    const PromptButton all{tr("Alle neu berechnen"), QMessageBox::AcceptRole};
    const PromptButton retry{tr("Fehlgeschlagene erneut berechnen"), QMessageBox::DestructiveRole};
    const PromptButton cancel{tr("Abbrechen"), QMessageBox::RejectRole};
    int allIndex = -1, retryIndex = -1;
    if (done >= 1 && failed == 0) {
        request.text = tr("Alle Projekte wurden bereits berechnet.\nMöchten Sie alle Projekte neu berechnen?");
        request.customButtons = {all, cancel};
        allIndex = 0;
    } else if (done == 0 && failed >= 1) {
        request.text = tr("Alle Projekte wurden bereits berechnet und sind fehlgeschlagen.\nMöchten Sie die "
                          "Projekte erneut berechnen?");
        request.customButtons = {retry, cancel};
        retryIndex = 0;
    } else if (done >= 1 && failed >= 1) {
        request.text = tr("Alle Projekte wurden bereits berechnet oder mit einem Fehler beendet.\nMöchten Sie alle "
                          "Projekte neu berechnen oder die gescheiterten Projekte erneut versuchen?");
        request.customButtons = {all, retry, cancel};
        allIndex = 0;
        retryIndex = 1;
    } else {
        request.customButtons = {cancel};
    }
    const PromptAnswer answer = prompt(request);
    if (answer.customButton >= 0 && answer.customButton == allIndex) {
        for (BatchRenderEntry& job : model->jobs)
            if (job.result == JobResult::finished)
                job.result = JobResult::notStarted;
        return true;
    }
    if (answer.customButton >= 0 && answer.customButton == retryIndex) {
        for (BatchRenderEntry& job : model->jobs)
            if (job.result == JobResult::finished && job.errorCode != tRenderError::noError &&
                job.errorCode != tRenderError::userAbort)
                job.result = JobResult::notStarted;
        return true;
    }
    return false;
}

void BatchRenderDialog::logPlannedOutputs(const BatchRenderEntry& job)
{
    // Where a job writes is the project's choice, and the project may come
    // from anyone: every path is in the log before anything is written.
    const struct {
        QString label;
        const std::wstring& path;
    } outputs[] = {{tr("Bild:"), job.outputs.imagePath},
                   {tr("HDR-Bild:"), job.outputs.hdrImagePath},
                   {tr("HTML5-Panorama:"), job.outputs.html5Path}};
    // Rich text by its leading tag, so that the path shows as it is spelt
    // whatever it holds.
    for (const auto& output : outputs)
        if (!output.path.empty())
            appendLog(QStringLiteral("<span>&nbsp;&nbsp;") + output.label.toHtmlEscaped() + QLatin1Char(' ') +
                      qs(output.path).toHtmlEscaped() + QStringLiteral("</span>"));
}

int BatchRenderDialog::skipExistingOutputs(const BatchRenderEntry& job)
{
    if (ui->overwriteFilesBox->isChecked())
        return 0;
    int skipped = 0;
    for (const std::wstring* path : {&job.outputs.imagePath, &job.outputs.hdrImagePath, &job.outputs.html5Path})
        if (!path->empty() && fileExists(*path)) {
            appendLog(tr("Datei %1 existiert bereits! Übersprungen.").arg(qs(*path)));
            ++skipped;
        }
    return skipped;
}

void BatchRenderDialog::showJobResult(const BatchRenderEntry& job, int skipped)
{
    if (job.result != JobResult::finished)
        return;
    const int empty = int(job.outputs.imagePath.empty()) + int(job.outputs.hdrImagePath.empty()) +
                      int(job.outputs.html5Path.empty());
    if (skipped + empty == 3)
        appendLog(tr("Keine Ausgabe generiert."));
    else if (job.errorCode == tRenderError::noError)
        appendLog(tr("<b>Projekt erfolgreich berechnet!</b>"));
    else if (job.errorCode == tRenderError::userAbort)
        appendLog(tr("Abbruch durch Nutzer!"));
    else {
        appendLog(tr("Berechnung fehlgeschlagen:"));
        appendLog(QStringLiteral("  ") + qs(renderErrorText(job.errorCode)));
    }
}

QString BatchRenderDialog::timingTableHtml(double initMs, double loadMs, double renderMs, double saveMs)
{
    const QString unit = tr(" sek");
    const auto seconds = [&unit](double ms) {
        char buffer[64];
        sprintfC(buffer, sizeof buffer, "%.2f", ms / 1000.0);
        return QString::fromLatin1(buffer) + unit;
    };
    const QStringList rows = {
        tr("Gesamtdauer:") + QStringLiteral("</td><td>") + seconds(initMs + loadMs + renderMs + saveMs),
        tr("Initialisieren:") + QStringLiteral("</td><td>") + seconds(initMs),
        tr("Laden:") + QStringLiteral("</td><td>") + seconds(loadMs),
        tr("Rendern:") + QStringLiteral("</td><td>") + seconds(renderMs),
        tr("Speichern:") + QStringLiteral("</td><td>") + seconds(saveMs),
    };
    QString html = QStringLiteral("<table border=\"0\" ><tr><td>");
    for (int k = 0; k < rows.size(); ++k) {
        if (k > 0)
            html += QStringLiteral("</td></tr><tr><td>");
        html += QStringLiteral("&nbsp;&nbsp;") + rows[k];
    }
    return html + QStringLiteral("</td></tr></table>");
}

void BatchRenderDialog::on_actionRun_triggered()
{
    if (runActive) {
        if (stopRequested)
            return;
        runPaused = !runPaused;
        if (runPaused) {
            setRunLook(false);
            progressLabel->setText(tr("Pausiert!"));
            appendLog(QStringLiteral("  ") + tr("Pausiert!"));
            // The render that called into the progress display stays
            // suspended until the pause ends.
            while (runPaused && ThreadPool::isControllingThread()) {
                QThread::msleep(16);
                QCoreApplication::processEvents();
            }
        } else {
            setRunLook(true);
            progressLabelUpdate(progressBar->value());
            appendLog(QStringLiteral("  ") + tr("Berechnung fortgesetzt."));
        }
        return;
    }
    if (!askRerun())
        return;
    setRunLook(true);
    initBatchProgress();
    if (uiCallbacks->progress.clearCancel)
        uiCallbacks->progress.clearCancel();
    renderJobs();
    restoreCallbacks();
    progressBar->setValue(0);
    progressLabel->setText(QString());
    progressLabel->hide();
    if (closeRequested) {
        closeRequested = false;
        runActive = false;
        close();
    } else {
        runActive = false;
    }
    setRunLook(false);
    ui->actionStop->setEnabled(true);
    ui->actionRun->setEnabled(true);
}

void BatchRenderDialog::renderJobs()
{
    // Nested event processing lets the user add, remove and move jobs while
    // one renders, so the vector may reallocate and rows shift: the render
    // works on a copy, and the job is found again by its path afterwards.
    for (size_t i = 0; i < model->jobs.size();) {
        BatchRenderEntry& listed = model->jobs[i];
        if (listed.result != JobResult::notStarted && listed.errorCode != tRenderError::userAbort) {
            ++i;
            continue;
        }
        listed.result = JobResult::rendering;
        model->rowChanged(int(i));
        ui->projectsView->viewport()->update();
        updateInfoBox(currentRow());
        BatchRenderEntry job = listed;
        const int n = int(!job.outputs.imagePath.empty()) + int(!job.outputs.hdrImagePath.empty()) +
                      int(!job.outputs.html5Path.empty());
        stages.stageCount = stages.initialStageCount = n + 2;
        stages.outputCount = n;
        computeStageWeights(stages);
        appendLog(tr("Starte Berechnung von %1").arg(qs(job.fileName)));
        logPlannedOutputs(job);
        const int skipped = skipExistingOutputs(job);
        double initMs = 0, loadMs = 0, renderMs = 0, saveMs = 0;
        if (skipped < n)
            job.errorCode =
                renderJob(job, stages.stageCount, initMs, loadMs, renderMs, saveMs, !ui->overwriteFilesBox->isChecked());
        job.result = JobResult::finished;
        showJobResult(job, skipped);
        if (skipped < n)
            appendLog(timingTableHtml(initMs, loadMs, renderMs, saveMs));
        appendLog(QString());

        const int found = indexOfBatchJob(model->jobs, job.fileName);
        if (found >= 0) {
            BatchRenderEntry& stored = model->jobs[size_t(found)];
            stored.result = job.result;
            stored.errorCode = job.errorCode;
            stored.outputs = job.outputs;
            stored.geometry = job.geometry;
            model->rowChanged(found);
            i = size_t(found) + 1;
        }
        ui->projectsView->viewport()->update();
        updateInfoBox(currentRow());
        if (job.errorCode == tRenderError::userAbort)
            break;
    }
}

void BatchRenderDialog::on_actionStop_triggered()
{
    if (!runActive)
        return;
    if (runPaused) {
        runPaused = false;
        setRunLook(true);
        progressLabelUpdate(progressBar->value());
    }
    if (uiCallbacks->progress.setProgressStatus)
        uiCallbacks->progress.setProgressStatus(tr("Wird abgebrochen!").toStdWString().c_str());
    stopRequested = true;
    ui->actionStop->setEnabled(false);
    ui->actionRun->setEnabled(false);
}

void BatchRenderDialog::on_actionPause_triggered() {}

} // namespace vdr
