// The batch renderer's window over small projects the project writer saved
// (no images, at the render stage, with or without an output), with message
// boxes answered by a script: adding, the add failures and the edit
// request they make, removing, closing with the list file, the layout
// limits and which output links open anything.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTimer>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>

#include "app/CoreUiCallbacks.h"
#include "app/ProgramFolders.h"
#include "io/ProjectDocument.h"
#include "io/ProjectWriter.h"
#include "panorama/PanoramaBase.h"
#include "ui/CustomEvents.h"
#include "ui/Prompt.h"
#include "ui/batch/BatchJobTable.h"
#include "ui/dialogs/BatchRenderDialog.h"

namespace vdr {
namespace {

// Keeps what the window posts for the main window.
class EditRecorder : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == eventType(kLoadProjectEvent)) {
            auto* load = static_cast<LoadProjectEvent*>(e);
            paths.push_back(load->path);
            flags.push_back(load->readerFlag);
            return true;
        }
        return QObject::event(e);
    }
    std::vector<std::wstring> paths;
    std::vector<bool> flags;
};

// Opens the run flags to the cases.
class TestBatchWindow : public BatchRenderDialog {
public:
    using BatchRenderDialog::BatchRenderDialog;
    void setRunning(bool running) { runActive = running; }
};

class BatchWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = std::filesystem::temp_directory_path() / "batch-window";
        std::filesystem::create_directories(folder);
    }
    void SetUp() override
    {
        std::filesystem::remove(std::filesystem::path(batchRenderListPath()));
        previousPrompt = promptHandler();
        setPromptHandler([this](const PromptRequest& request) {
            prompts.push_back(request.text);
            PromptAnswer answer;
            answer.button = request.buttons.testFlag(QMessageBox::Yes) ? (yes ? QMessageBox::Yes : QMessageBox::No)
                                                                       : QMessageBox::Ok;
            return answer;
        });
        window = std::make_unique<TestBatchWindow>(nullptr);
        window->editTarget = &recorder;
        window->revealFile = [this](const std::wstring& path) { revealed.push_back(path); };
        window->openInBrowser = [this](const QString& path) { browsed.push_back(path); };
    }
    void TearDown() override
    {
        if (window)
            window->setRunning(false);
        window.reset();
        // The closed window wrote its jobs for the next one: the next
        // case's batch window, wherever it is, starts from none.
        std::filesystem::remove(std::filesystem::path(batchRenderListPath()));
        setPromptHandler(previousPrompt);
    }

    // A project of no images at the render stage; with an image output
    // unless told otherwise.
    static std::wstring project(const std::string& name, bool output = true, int32_t stage = 11)
    {
        ProjectDocument doc(L"job", 0, kPanoramaSingleRow, nullptr);
        doc.state.stage = stage;
        if (output)
            doc.outputSettings.imagePath = (folder / (name + ".jpg")).wstring();
        const std::wstring path = (folder / (name + ".krv")).wstring();
        EXPECT_TRUE(saveProject(path, &doc));
        return path;
    }
    std::vector<std::wstring> queued() const
    {
        std::vector<std::wstring> names;
        for (const BatchRenderEntry& job : window->jobModel()->jobs)
            names.push_back(job.fileName);
        return names;
    }
    QTreeView* view() const { return part<QTreeView>("projectsView"); }
    template <class T>
    T* part(const char* name) const
    {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static std::filesystem::path folder;
    std::unique_ptr<TestBatchWindow> window;
    EditRecorder recorder;
    std::vector<QString> prompts;
    std::vector<std::wstring> revealed;
    std::vector<QString> browsed;
    bool yes = true;
    PromptHandler previousPrompt;
};

std::filesystem::path BatchWindow::folder;

TEST_F(BatchWindow, AQueuedProjectAddedAgainIsResetSelectedAndNotDoubled)
{
    const std::wstring a = project("a"), b = project("b");
    ASSERT_EQ(window->addProject(a), 0);
    ASSERT_EQ(window->addProject(b), 0);
    window->jobModel()->jobs[0].result = JobResult::finished;
    window->jobModel()->jobs[0].errorCode = tRenderError::saveError;
    EXPECT_EQ(window->addProject(a), 0);
    EXPECT_EQ(queued(), (std::vector<std::wstring>{a, b}));
    EXPECT_EQ(window->jobModel()->jobs[0].result, JobResult::notStarted);
    EXPECT_EQ(window->jobModel()->jobs[0].errorCode, tRenderError::noError);
    EXPECT_EQ(view()->currentIndex().row(), 0);
    EXPECT_EQ(view()->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(prompts.empty());
}

TEST_F(BatchWindow, AnsweringYesForAProjectWithoutOutputsStopsAddingAndHandsItToTheMainWindow)
{
    const std::wstring first = project("first"), bare = project("bare", false), third = project("third");
    EXPECT_TRUE(window->addProjects({first, bare, third}));
    EXPECT_EQ(queued(), std::vector<std::wstring>{first});
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], QStringLiteral("Das Projekt  bare.krv enthält keine Ausgabeinformation!\n"
                                         "Batch-Renderer schließen und Panorama bearbeiten?"));
    EXPECT_TRUE(window->close());
    window.reset();
    QCoreApplication::sendPostedEvents(&recorder);
    ASSERT_EQ(recorder.paths.size(), 1u);
    EXPECT_EQ(recorder.paths[0], bare);
    EXPECT_TRUE(recorder.flags[0]);
}

TEST_F(BatchWindow, AddFailuresNameTheFileOnly)
{
    const std::filesystem::path text = folder / "notes.krv";
    std::ofstream(text) << "no project";
    EXPECT_EQ(window->addProject(text.wstring()), 4);
    EXPECT_FALSE(window->reportAddFailure(4, text.wstring()));
    EXPECT_FALSE(window->reportAddFailure(7, text.wstring()));
    yes = false;
    EXPECT_FALSE(window->reportAddFailure(8, text.wstring()));
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0], QStringLiteral("Es scheint bei notes.krv nicht um ein gültiges Panorama-Projekt zu handeln!"));
    EXPECT_EQ(prompts[1], QStringLiteral("Es ist ein Fehler aufgetreten beim Verarbeiten von notes.krv"));
    EXPECT_TRUE(prompts[2].startsWith(QStringLiteral("Das Panorama notes.krv ist noch nicht bereit")));
    EXPECT_TRUE(window->editRequest().empty());
}

TEST_F(BatchWindow, RemoveFollowsTheSelectionAndSparesTheJobBeingRendered)
{
    const std::wstring a = project("a"), b = project("b"), c = project("c");
    for (const std::wstring& p : {a, b, c})
        ASSERT_EQ(window->addProject(p), 0);
    QAction* remove = part<QAction>("actionRemove");
    window->selectRow(0);
    EXPECT_EQ(remove->text(), QStringLiteral("Projekt entfernen"));
    view()->selectionModel()->select(window->jobModel()->index(1, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(remove->text(), QStringLiteral("Projekte entfernen"));
    EXPECT_TRUE(remove->isEnabled());

    window->jobModel()->jobs[1].result = JobResult::rendering;
    window->selectRow(0);
    view()->selectionModel()->select(window->jobModel()->index(1, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(part<QAction>("actionReset")->isEnabled());
    window->on_actionRemove_triggered();
    EXPECT_EQ(queued(), (std::vector<std::wstring>{b, c}));
}

TEST_F(BatchWindow, EditDuringARunAsksAndNoDropsTheRequest)
{
    ASSERT_EQ(window->addProject(project("a")), 0);
    window->setRunning(true);
    yes = false;
    window->on_actionEdit_triggered();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], QStringLiteral("Laufenden Batch-Prozess abbrechen?"));
    EXPECT_TRUE(window->editRequest().empty());
    window->setRunning(false);
}

TEST_F(BatchWindow, CloseWritesOneObjectPerJobInTableOrderAndTheNextWindowReadsThem)
{
    const std::wstring a = project("a"), b = project("b"), c = project("c");
    for (const std::wstring& p : {c, a, b})
        ASSERT_EQ(window->addProject(p), 0);
    window->jobModel()->jobs[1].result = JobResult::finished;
    view()->setCurrentIndex(window->jobModel()->index(1, 0));
    window->on_actionEdit_triggered(); // the edited job is stored as not started
    window.reset();

    QFile file(QString::fromStdWString(batchRenderListPath()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).array();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].toObject()[QStringLiteral("fileName")].toString().toStdWString(), c);
    EXPECT_EQ(list[1].toObject()[QStringLiteral("fileName")].toString().toStdWString(), a);
    EXPECT_EQ(list[2].toObject()[QStringLiteral("fileName")].toString().toStdWString(), b);

    TestBatchWindow next(nullptr);
    ASSERT_EQ(next.jobModel()->jobs.size(), 3u);
    EXPECT_EQ(next.jobModel()->jobs[0].fileName, c);
    EXPECT_EQ(next.jobModel()->jobs[1].result, JobResult::notStarted);
}

TEST_F(BatchWindow, ResizingKeepsTheBoxLimitsAndTheClearLogButtonInTheCorner)
{
    window->resize(1200, 860);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->resize(1000, 700);
    QCoreApplication::processEvents();
    const int width = part<QWidget>("mainContainer")->width();
    EXPECT_EQ(part<QGroupBox>("projectsBox")->maximumWidth(), 2 * width / 3);
    EXPECT_EQ(part<QGroupBox>("infoBox")->maximumWidth(), width / 3);
    EXPECT_LE(part<QGroupBox>("projectsBox")->width(), 2 * width / 3);

    QTextBrowser* log = part<QTextBrowser>("logOutput");
    log->repaint();
    auto* button = log->findChild<QPushButton*>(QStringLiteral("clearLogButton"));
    ASSERT_NE(button, nullptr);
    const QRect viewport(log->viewport()->mapTo(log, QPoint(0, 0)), log->viewport()->size());
    EXPECT_EQ(button->geometry().right(), viewport.right() - 2);
    EXPECT_EQ(button->geometry().bottom(), viewport.bottom() - 2);
    log->append(QStringLiteral("line"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(log->toPlainText().isEmpty());
}

TEST_F(BatchWindow, OnlyAnExistingHtmlPageOpensInTheBrowser)
{
    ASSERT_EQ(window->addProject(project("a")), 0);
    BatchRenderEntry& job = window->jobModel()->jobs[0];
    const std::filesystem::path page = folder / "page.html";
    std::ofstream(page) << "<html></html>";
    const std::filesystem::path program = folder / "tool.sh";
    std::ofstream(program) << "#!/bin/sh\n";
    const std::filesystem::path link = folder / "link.html";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(program, link);
    struct Case {
        std::wstring path;
        bool opens;
    };
    const std::vector<Case> cases = {
        {page.wstring(), true},
        {program.wstring(), false},
        {(folder / "missing.html").wstring(), false},
        {folder.wstring(), false},
        {link.wstring(), false},
        {L"https://example.invalid/x.html", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        browsed.clear();
        job.outputs.html5Path = c.path;
        window->openOutput(0, QStringLiteral("#HTML5"));
        EXPECT_EQ(browsed.size(), c.opens ? 1u : 0u) << QString::fromStdWString(c.path).toStdString();
    }
    window->openOutput(0, QStringLiteral("#SDR"));
    window->openOutput(0, QStringLiteral("#other"));
    EXPECT_EQ(revealed, std::vector<std::wstring>{job.outputs.imagePath});
}

} // namespace
} // namespace vdr

namespace vdr {
namespace {

TEST(BatchStageWeights, FollowTheStageAndOutputCounts)
{
    struct Case {
        int stages, initial, outputs;
        std::vector<double> weights;
    };
    const std::vector<Case> cases = {
        {3, 3, 1, {0.088, 0.792, 0.12}},
        {5, 5, 3, {0.064, 0.576, 0.12, 0.12, 0.12}},
        {4, 3, 1, {0.088, 0.264, 0.528, 0.12}},
        {6, 6, 0, {0.25, 0.15, 0.15, 0.15, 0.15, 0.15}},
        {0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        BatchProgressStages stages;
        stages.stageCount = c.stages;
        stages.initialStageCount = c.initial;
        stages.outputCount = c.outputs;
        stages.stageIndex = 2;
        computeStageWeights(stages);
        ASSERT_EQ(stages.weights.size(), c.weights.size()) << c.stages;
        for (size_t k = 0; k < c.weights.size(); ++k)
            EXPECT_NEAR(stages.weights[k], c.weights[k], 1e-12) << c.stages << " " << k;
        EXPECT_EQ(stages.stageIndex, 0);
    }
}

// A window whose render function a case writes; runs start from the slot.
class BatchRun : public BatchWindow {
protected:
    void SetUp() override
    {
        BatchWindow::SetUp();
        window->renderJob = [this](BatchRenderEntry& job, int&, double& init, double& load, double& render,
                                   double& save, bool) {
            rendered.push_back(job.fileName);
            init = 1234;
            load = 500;
            render = 10000;
            save = 2500;
            return during ? during(job) : tRenderError::noError;
        };
    }
    QStringList log() const
    {
        return part<QTextBrowser>("logOutput")->toPlainText().split(QLatin1Char('\n'));
    }
    std::vector<std::wstring> rendered;
    std::function<tRenderError(BatchRenderEntry&)> during;
    std::vector<PromptRequest> requests;
};

TEST_F(BatchRun, TheBarWeighsStagesAndTheLabelShowsPercentAndStatus)
{
    window->initBatchProgress();
    BatchProgressStages& stages = window->progressStages();
    stages.stageCount = stages.initialStageCount = 3;
    stages.outputCount = 1;
    computeStageWeights(stages);
    uiCallbacks->progress.setProgressStatus(L"Rendern");
    uiCallbacks->progress.setProgressFraction(0.3);
    uiCallbacks->progress.setProgressFraction(0.0); // the second stage begins
    uiCallbacks->progress.setProgressFraction(0.5);
    EXPECT_EQ(window->progress()->value(), 484);
    EXPECT_EQ(window->progressText()->text(), QStringLiteral("48% - Rendern"));
    uiCallbacks->progress.setProgressFraction(1.5);
    uiCallbacks->progress.setProgressFraction(-0.1);
    EXPECT_EQ(window->progress()->value(), 484);
    EXPECT_EQ(stages.stageIndex, 1);
    window->progress()->setValue(0);
    EXPECT_TRUE(window->progressText()->text().isEmpty());
    // A window that goes away puts the application's callbacks back.
    window->setRunning(false);
    window.reset();
    EXPECT_FALSE(uiCallbacks->progress.isCancelled && uiCallbacks->progress.isCancelled());
}

TEST_F(BatchRun, DurationsAreSecondsWithADecimalPointUnderAGermanLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString html = BatchRenderDialog::timingTableHtml(1234, 500, 10000, 2500);
    QLocale::setDefault(before);
    EXPECT_EQ(html, QStringLiteral("<table border=\"0\" ><tr><td>&nbsp;&nbsp;Gesamtdauer:</td><td>14.23 sek"
                                   "</td></tr><tr><td>&nbsp;&nbsp;Initialisieren:</td><td>1.23 sek"
                                   "</td></tr><tr><td>&nbsp;&nbsp;Laden:</td><td>0.50 sek"
                                   "</td></tr><tr><td>&nbsp;&nbsp;Rendern:</td><td>10.00 sek"
                                   "</td></tr><tr><td>&nbsp;&nbsp;Speichern:</td><td>2.50 sek</td></tr></table>"));
}

TEST_F(BatchRun, NothingLeftToDoAsksWhatToRenderAgain)
{
    int choice = -1;
    setPromptHandler([&](const PromptRequest& request) {
        requests.push_back(request);
        PromptAnswer answer;
        answer.customButton = choice;
        return answer;
    });
    // The empty list.
    window->on_actionRun_triggered();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, QStringLiteral("Keine unerledigten Projekte!"));
    ASSERT_EQ(requests[0].customButtons.size(), 1u);
    EXPECT_EQ(requests[0].customButtons[0].text, QStringLiteral("Abbrechen"));

    const std::wstring a = project("a"), b = project("b");
    ASSERT_EQ(window->addProject(a), 0);
    ASSERT_EQ(window->addProject(b), 0);
    auto& jobs = window->jobModel()->jobs;
    struct Case {
        tRenderError first, second;
        QString text;
        std::vector<QString> buttons;
    };
    const QString all = QStringLiteral("Alle neu berechnen"), failed = QStringLiteral("Fehlgeschlagene erneut berechnen"),
                  cancel = QStringLiteral("Abbrechen");
    const std::vector<Case> cases = {
        {tRenderError::noError, tRenderError::noError,
         QStringLiteral("Alle Projekte wurden bereits berechnet.\nMöchten Sie alle Projekte neu berechnen?"),
         {all, cancel}},
        {tRenderError::saveError, tRenderError::outOfMemory,
         QStringLiteral("Alle Projekte wurden bereits berechnet und sind fehlgeschlagen.\nMöchten Sie die Projekte "
                        "erneut berechnen?"),
         {failed, cancel}},
        {tRenderError::noError, tRenderError::saveError,
         QStringLiteral("Alle Projekte wurden bereits berechnet oder mit einem Fehler beendet.\nMöchten Sie alle "
                        "Projekte neu berechnen oder die gescheiterten Projekte erneut versuchen?"),
         {all, failed, cancel}},
    };
    for (const Case& c : cases) {
        requests.clear();
        jobs[0].result = jobs[1].result = JobResult::finished;
        jobs[0].errorCode = c.first;
        jobs[1].errorCode = c.second;
        choice = -1;
        EXPECT_FALSE(window->askRerun());
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].text, c.text);
        std::vector<QString> buttons;
        for (const PromptButton& button : requests[0].customButtons)
            buttons.push_back(button.text);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(jobs[0].result, JobResult::finished);
    }
    // The mixed case: retry only the failed job.
    choice = 1;
    EXPECT_TRUE(window->askRerun());
    EXPECT_EQ(jobs[0].result, JobResult::finished);
    EXPECT_EQ(jobs[1].result, JobResult::notStarted);
    EXPECT_EQ(jobs[1].errorCode, tRenderError::saveError);
    choice = 0;
    jobs[1].result = JobResult::finished;
    EXPECT_TRUE(window->askRerun());
    EXPECT_EQ(jobs[0].result, JobResult::notStarted);
}

TEST_F(BatchRun, ExistingOutputsAreSkippedWhenNotOverwritingAndTheJobKeepsNoError)
{
    const std::wstring a = project("skip");
    ASSERT_EQ(window->addProject(a), 0);
    BatchRenderEntry& job = window->jobModel()->jobs[0];
    std::ofstream(std::filesystem::path(job.outputs.imagePath)) << "x";
    job.result = JobResult::finished;
    part<QCheckBox>("overwriteFilesBox")->setChecked(false);
    setPromptHandler([](const PromptRequest&) {
        PromptAnswer answer;
        answer.customButton = 0; // Alle neu berechnen
        return answer;
    });
    window->on_actionRun_triggered();
    EXPECT_TRUE(rendered.empty());
    const QStringList lines = log();
    EXPECT_TRUE(lines.contains(QStringLiteral("Datei %1 existiert bereits! Übersprungen.")
                                   .arg(QString::fromStdWString(job.outputs.imagePath))));
    EXPECT_TRUE(lines.contains(QStringLiteral("Keine Ausgabe generiert.")));
    EXPECT_EQ(window->jobModel()->jobs[0].errorCode, tRenderError::noError);
    EXPECT_EQ(window->jobModel()->jobs[0].result, JobResult::finished);
    std::filesystem::remove(std::filesystem::path(job.outputs.imagePath));
    part<QCheckBox>("overwriteFilesBox")->setChecked(true); // the setting the close writes
}

// Where a job writes is its project's choice: the log lists every path the
// project stores before the job's render starts, as plain text whatever the
// path holds.
TEST_F(BatchRun, EveryStoredOutputPathIsLoggedBeforeTheJobRenders)
{
    ProjectDocument doc(L"job", 0, kPanoramaSingleRow, nullptr);
    doc.state.stage = 11;
    const std::string marked = "<b>x</b>";
    doc.outputSettings.imagePath = (folder / "far" / "image.jpg").wstring();
    doc.outputSettings.hdrImagePath = (folder / ("hdr" + marked + ".exr")).wstring();
    doc.outputSettings.html5Path = (folder / "page.html").wstring();
    const std::wstring path = (folder / "stored.krv").wstring();
    ASSERT_TRUE(saveProject(path, &doc));
    ASSERT_EQ(window->addProject(path), 0);
    QStringList atRender;
    during = [&](BatchRenderEntry&) {
        atRender = log();
        // A refusal names the path a project chose: it is logged as text.
        showCriticalBox(L"/x/<b>y</b>.jpg: refused\nsecond line", L"Fehler");
        return tRenderError::noError;
    };
    window->on_actionRun_triggered();
    ASSERT_EQ(rendered.size(), 1u);
    const QStringList after = log();
    const int refused = after.indexOf(QStringLiteral("/x/<b>y</b>.jpg: refused"));
    ASSERT_GE(refused, 0) << after.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(after.value(refused + 1), QStringLiteral("second line"));
    const int start = atRender.indexOf(QStringLiteral("Starte Berechnung von %1").arg(QString::fromStdWString(path)));
    ASSERT_GE(start, 0) << atRender.join(QLatin1Char('\n')).toStdString();
    const QString nbsp2 = QStringLiteral("  ");
    EXPECT_EQ(atRender.mid(start + 1, 3),
              (QStringList{nbsp2 + QStringLiteral("Bild: ") + QString::fromStdWString(doc.outputSettings.imagePath),
                           nbsp2 + QStringLiteral("HDR-Bild: ") +
                               QString::fromStdWString(doc.outputSettings.hdrImagePath),
                           nbsp2 + QStringLiteral("HTML5-Panorama: ") +
                               QString::fromStdWString(doc.outputSettings.html5Path)}));
}

TEST_F(BatchRun, FailuresAndCoreMessagesAreLoggedAndTheCallbacksComeBack)
{
    const std::wstring a = project("a"), b = project("b"), c = project("c");
    for (const std::wstring& p : {a, b, c})
        ASSERT_EQ(window->addProject(p), 0);
    window->jobModel()->jobs[2].result = JobResult::finished;
    window->jobModel()->jobs[2].errorCode = tRenderError::userAbort; // rendered again
    const auto savedCritical = uiCallbacks->ui.criticalBox;
    const auto savedStatus = uiCallbacks->progress.setProgressStatus;
    int calls = 0;
    during = [&](BatchRenderEntry&) {
        ++calls;
        if (calls == 1) {
            showCriticalBox(L"Kein Speicher", L"Titel");
            return tRenderError::saveError;
        }
        return calls == 2 ? tRenderError::outOfMemory : tRenderError::noError;
    };
    window->on_actionRun_triggered();
    EXPECT_EQ(rendered, (std::vector<std::wstring>{a, b, c}));
    const QStringList lines = log();
    const int failed = int(lines.indexOf(QStringLiteral("Berechnung fehlgeschlagen:")));
    ASSERT_GE(failed, 0);
    EXPECT_EQ(lines[failed - 1], QStringLiteral("Kein Speicher"));
    EXPECT_EQ(lines[failed + 1], QStringLiteral("  Fehler beim Schreiben!"));
    EXPECT_TRUE(lines.contains(QStringLiteral("  unbestimmter Fehler!")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Projekt erfolgreich berechnet!")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Starte Berechnung von %1").arg(QString::fromStdWString(a))));
    EXPECT_TRUE(prompts.empty());
    EXPECT_FALSE(window->isRunning());
    EXPECT_EQ(window->jobModel()->jobs[0].errorCode, tRenderError::saveError);
    EXPECT_EQ(window->jobModel()->jobs[2].errorCode, tRenderError::noError);
    EXPECT_EQ(bool(uiCallbacks->ui.criticalBox), bool(savedCritical));
    EXPECT_EQ(bool(uiCallbacks->progress.setProgressStatus), bool(savedStatus));
    EXPECT_FALSE(uiCallbacks->progress.isCancelled && uiCallbacks->progress.isCancelled());
    EXPECT_TRUE(window->progressText()->isHidden());
}

TEST_F(BatchRun, PauseResumeAndPauseThenStop)
{
    const std::wstring a = project("a"), b = project("b");
    ASSERT_EQ(window->addProject(a), 0);
    ASSERT_EQ(window->addProject(b), 0);
    QAction* run = part<QAction>("actionRun");
    QAction* stop = part<QAction>("actionStop");
    int calls = 0;
    bool stopDisabled = false;
    QString pausedLabel;
    during = [&](BatchRenderEntry&) {
        ++calls;
        if (calls == 1) {
            // Resume from the pause wait's event processing.
            QTimer::singleShot(0, window.get(), [&] {
                pausedLabel = window->progressText()->text();
                window->on_actionRun_triggered();
            });
            window->on_actionRun_triggered();
            return tRenderError::noError;
        }
        QTimer::singleShot(0, window.get(), [&] {
            window->on_actionStop_triggered();
            stopDisabled = !stop->isEnabled() && !run->isEnabled();
        });
        window->on_actionRun_triggered(); // paused; Stop ends the wait
        return uiCallbacks->progress.isCancelled() ? tRenderError::userAbort : tRenderError::noError;
    };
    window->on_actionRun_triggered();
    EXPECT_EQ(pausedLabel, QStringLiteral("Pausiert!"));
    EXPECT_TRUE(stopDisabled);
    const QStringList lines = log();
    EXPECT_TRUE(lines.contains(QStringLiteral("  Pausiert!")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  Berechnung fortgesetzt.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Abbruch durch Nutzer!")));
    EXPECT_EQ(window->jobModel()->jobs[1].errorCode, tRenderError::userAbort);
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_TRUE(run->isEnabled());
    EXPECT_EQ(run->text(), QStringLiteral("Starten"));
}

TEST_F(BatchRun, JobsAddedAndRemovedDuringARenderLeaveTheResultWithTheRightJob)
{
    std::vector<std::wstring> paths;
    for (int k = 0; k < 4; ++k)
        paths.push_back(project("d" + std::to_string(k)));
    ASSERT_EQ(window->addProject(paths[0]), 0);
    ASSERT_EQ(window->addProject(paths[1]), 0);
    ASSERT_EQ(window->addProject(paths[2]), 0);
    std::vector<std::wstring> extra;
    for (int k = 0; k < 12; ++k)
        extra.push_back(project("extra" + std::to_string(k)));
    during = [&](BatchRenderEntry& job) {
        if (job.fileName != paths[1])
            return tRenderError::noError;
        // Enough new jobs to move the vector, and the job before removed.
        for (const std::wstring& p : extra)
            EXPECT_EQ(window->addProject(p), 0);
        window->selectRow(0);
        window->on_actionRemove_triggered();
        window->selectRow(0); // the job being rendered stays
        window->on_actionRemove_triggered();
        return tRenderError::saveError;
    };
    window->on_actionRun_triggered();
    auto& jobs = window->jobModel()->jobs;
    ASSERT_EQ(jobs.size(), 14u);
    EXPECT_EQ(jobs[0].fileName, paths[1]);
    EXPECT_EQ(jobs[0].errorCode, tRenderError::saveError);
    EXPECT_EQ(jobs[0].result, JobResult::finished);
    for (size_t k = 1; k < jobs.size(); ++k) {
        EXPECT_EQ(jobs[k].result, JobResult::finished) << k;
        EXPECT_EQ(jobs[k].errorCode, tRenderError::noError) << k;
    }
    EXPECT_EQ(rendered.size(), 15u); // d0, d1, then d2 and the twelve added
}

} // namespace
} // namespace vdr

namespace vdr {
namespace {

// The window as the user meets it: a list file of three jobs (a project
// that renders (answered at once), one without outputs, one whose file is gone), Run pressed,
// then the table, the log and the list file the next window reads.
TEST_F(BatchRun, ARunOverAListFileShowsResultsInTheTableLogAndNextWindow)
{
    const std::wstring good = project("good"), bare = project("bare", false), gone = project("gone");
    window.reset();
    {
        std::vector<BatchRenderEntry> jobs(3);
        jobs[0].fileName = good;
        jobs[1].fileName = bare;
        jobs[2].fileName = gone;
        ASSERT_TRUE(saveBatchList(batchRenderListPath(), jobs));
    }
    std::filesystem::remove(std::filesystem::path(gone));
    window = std::make_unique<TestBatchWindow>(nullptr);
    window->editTarget = &recorder;
    window->renderJob = [this](BatchRenderEntry& job, int&, double&, double&, double&, double&, bool) {
        rendered.push_back(job.fileName);
        return tRenderError::noError;
    };
    ASSERT_EQ(window->jobModel()->jobs.size(), 2u); // the missing project is dropped
    window->resize(1200, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    part<QAction>("actionRun")->trigger();
    EXPECT_FALSE(window->isRunning());
    // A job naming no output is not rendered.
    EXPECT_EQ(rendered, std::vector<std::wstring>{good});
    const auto& jobs = window->jobModel()->jobs;
    ItemTableModel* model = window->jobModel();
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(jobs[size_t(row)].result, JobResult::finished);
    }
    // The rendered job shows its result; the empty one finished without error.
    EXPECT_FALSE(model->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    const QStringList lines = log();
    EXPECT_TRUE(lines.contains(QStringLiteral("Starte Berechnung von %1").arg(QString::fromStdWString(good))));
    EXPECT_TRUE(lines.contains(QStringLiteral("Starte Berechnung von %1").arg(QString::fromStdWString(bare))));
    EXPECT_TRUE(lines.contains(QStringLiteral("Keine Ausgabe generiert.")));
    EXPECT_TRUE(part<QTextBrowser>("logOutput")->toPlainText().contains(QStringLiteral("Gesamtdauer:")));
    if (const char* grab = std::getenv("KORVANE_BATCH_GRAB"))
        window->grab().save(QString::fromLocal8Bit(grab));
    const tRenderError jobs0Error = jobs[0].errorCode;
    window->close();
    window.reset();
    TestBatchWindow next(nullptr);
    ASSERT_EQ(next.jobModel()->jobs.size(), 2u);
    EXPECT_EQ(next.jobModel()->jobs[0].result, JobResult::finished);
    EXPECT_EQ(next.jobModel()->jobs[0].errorCode, jobs0Error);
    EXPECT_EQ(next.jobModel()->jobs[1].result, JobResult::finished);
}

} // namespace
} // namespace vdr
