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
        setPromptHandler(nullptr);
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
