// The batch window's tool-bar and context-menu actions and its log button
// fired as a user fires them, each checked by the state its command
// leaves; a command without a row fails the table.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeView>

#include "io/BatchRenderEntry.h"
#include "io/ProjectDocument.h"
#include "io/ProjectWriter.h"
#include "panorama/PanoramaBase.h"
#include "ui/CommandTable.h"
#include "ui/GuiTestSupport.h"
#include "ui/batch/BatchJobTable.h"
#include "ui/dialogs/BatchRenderDialog.h"
#include "ui/platform/FileDialogHost.h"

namespace vdr {
namespace {

using korvane::test::CommandRow;
using korvane::test::Fire;
using korvane::test::guiRecorder;

// Opens the run flags to the table.
class CommandBatchWindow : public BatchRenderDialog {
public:
    using BatchRenderDialog::BatchRenderDialog;
    void setRunning(bool running) { runActive = running; }
    bool stopping() const { return stopRequested; }
};

class BatchCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() / "batch-commands";
        std::filesystem::create_directories(folder_);
        std::filesystem::remove(std::filesystem::path(batchRenderListPath()));
        guiRecorder().clear();
        // A project of no images at the render stage with an image output.
        ProjectDocument doc(L"job", 0, kPanoramaSingleRow, nullptr);
        doc.state.stage = 11;
        doc.outputSettings.imagePath = (folder_ / "job.jpg").wstring();
        project_ = (folder_ / "job.krv").wstring();
        ASSERT_TRUE(saveProject(project_, &doc));
    }
    void TearDown() override
    {
        drop();
        vdr::setFileDialogTestHook({});
        std::filesystem::remove(std::filesystem::path(batchRenderListPath()));
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        guiRecorder().clear();
    }
    void drop()
    {
        if (window_)
            window_->setRunning(false);
        window_.reset();
    }

    // A shown window with the project queued, current and selected.
    CommandBatchWindow& make()
    {
        drop();
        guiRecorder().clear();
        fileDialogs_ = 0;
        revealed_.clear();
        vdr::setFileDialogTestHook([this](FileDialogHost& host) {
            ++fileDialogs_;
            host.reject();
        });
        window_ = std::make_unique<CommandBatchWindow>(nullptr);
        window_->editTarget = &editTarget_;
        window_->revealFile = [this](const std::wstring& path) { revealed_.push_back(path); };
        window_->openInBrowser = [](const QString&) {};
        window_->show();
        window_->addProject(project_);
        auto* view = window_->findChild<QTreeView*>(QStringLiteral("projectsView"));
        view->setCurrentIndex(view->model()->index(0, 0));
        view->selectionModel()->select(view->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QApplication::processEvents();
        return *window_;
    }
    std::vector<BatchRenderEntry>& jobs() { return window_->jobModel()->jobs; }

    std::filesystem::path folder_;
    std::wstring project_;
    std::unique_ptr<CommandBatchWindow> window_;
    QObject editTarget_;
    int fileDialogs_ = 0;
    std::vector<std::wstring> revealed_;
};

// The project's information shows a path too long for the window cut in
// the middle, and whole as the tool tip.
TEST_F(BatchCommands, ALongOutputPathShowsWholeInTheInformationsToolTip)
{
    std::wstring name(180, L'x');
    name += L".jpg";
    const std::wstring image = (folder_ / name).wstring();
    ProjectDocument doc(L"job", 0, kPanoramaSingleRow, nullptr);
    doc.state.stage = 11;
    doc.outputSettings.imagePath = image;
    ASSERT_TRUE(saveProject(project_, &doc));
    CommandBatchWindow& window = make();
    window.findChild<QAction*>(QStringLiteral("actionUpdate"))->trigger();
    const auto* info = window.findChild<QLabel*>(QStringLiteral("infoLabel"));
    EXPECT_FALSE(info->text().contains(QString::fromStdWString(image))) << info->text().toStdString();
    EXPECT_TRUE(info->text().contains(QChar(0x2026))) << info->text().toStdString();
    EXPECT_TRUE(info->toolTip().split(QLatin1Char('\n')).contains(QString::fromStdWString(image)))
        << info->toolTip().toStdString();
}

TEST_F(BatchCommands, EveryActionAndButtonReachesItsCommand)
{
    const auto logged = [this] {
        window_->findChild<QTextBrowser*>(QStringLiteral("logOutput"))->setPlainText(QStringLiteral("Zeile"));
    };
    const std::vector<CommandRow> rows = {
        {"actionAdd", Fire::trigger, [this] { return fileDialogs_ == 1; }, "the project file dialog"},
        {"actionRemove", Fire::trigger, [this] { return jobs().empty(); }, "the selected project removed"},
        {"actionRemove", Fire::shortcut, [this] { return jobs().empty(); }, "the selected project removed"},
        {"actionEdit", Fire::trigger,
         [this] { return window_->editRequest() == project_ && !window_->isVisible(); },
         "the project handed to the main window, the window closed"},
        {"actionRun", Fire::trigger, [this] { return !jobs().empty() && jobs()[0].result != JobResult::notStarted; },
         "the queued project run"},
        {"actionStop", Fire::trigger, [this] { return window_->stopping(); }, "the run asked to stop",
         [this] {
             window_->setRunning(true);
             window_->findChild<QAction*>(QStringLiteral("actionStop"))->setEnabled(true);
         }},
        {"actionUpdate", Fire::trigger,
         [this] { return !window_->findChild<QLabel*>(QStringLiteral("infoLabel"))->text().isEmpty(); },
         "the current project's information", [this] {
             window_->findChild<QLabel*>(QStringLiteral("infoLabel"))->clear();
         }},
        {"actionReset", Fire::trigger, [this] { return jobs()[0].result == JobResult::notStarted; },
         "the project's state reset", [this] { jobs()[0].result = JobResult::finished; }},
        {"actionOpenProjFolder", Fire::trigger, [this] { return revealed_ == std::vector<std::wstring>{project_}; },
         "the project's folder shown"},
        {"actionClose", Fire::trigger, [this] { return !window_->isVisible(); }, "the window closed"},
        {"clearLogButton", Fire::click,
         [this] { return window_->findChild<QTextBrowser*>(QStringLiteral("logOutput"))->toPlainText().isEmpty(); },
         "the log emptied", logged},
    };
    // The pause action is hidden and does nothing: the run action pauses.
    korvane::test::runCommandTable([this]() -> QWidget& { return make(); }, rows, {"actionPause"});
}

} // namespace
} // namespace vdr
