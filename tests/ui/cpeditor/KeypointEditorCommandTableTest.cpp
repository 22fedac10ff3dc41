// The control-point editor's buttons and actions fired as a user fires
// them, each checked by the state its command leaves; a command without a
// row fails the table.

#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>

#include "matching/ControlPointModel.h"
#include "ui/cpeditor/KeypointEditorFixture.h"
#include "view/renderers/EditorRenderer.h"
#include "ui/CommandTable.h"

namespace {

using korvane::test::CommandRow;
using korvane::test::Fire;
using korvane::test::guiRecorder;

class KeypointEditorCommands : public korvane::test::KeypointEditorFixture {
protected:
    void TearDown() override
    {
        dialog_.reset();
        KeypointEditorFixture::TearDown();
    }
    // Three images, the first two joined by three points, the editor on
    // them.
    vdr::KeypointEditorDialog& make()
    {
        dialog_.reset();
        guiRecorder().clear();
        // Each editor starts with the point tool, whatever the last one
        // used.
        vdr::KeypointEditorDialog::rememberedAreaTool = false;
        panoramaOf(3);
        addPair(0, 1, {{4, 4, 6, 5}, {10, 8, 12, 9}, {18, 12, 20, 13}});
        dialog_ = shown(0, 1);
        return *dialog_;
    }
    std::unique_ptr<vdr::KeypointEditorDialog> dialog_;
};

TEST_F(KeypointEditorCommands, EveryButtonAndActionReachesItsCommand)
{
    int zoom = 0;
    std::unique_ptr<korvane::test::ProgressCounter> progress;
    const auto counting = [&progress] { progress = std::make_unique<korvane::test::ProgressCounter>(); };
    const auto progressShown = [&progress] { return progress && progress->shows > 0; };
    const auto zoomFrom = [this, &zoom](int step) {
        return [this, &zoom, step] {
            dialog_->fitButton->setChecked(false);
            dialog_->fitToView = false;
            dialog_->zoomStep = zoom = step;
        };
    };
    const auto pointSelected = [this] {
        dialog_->tabWidget->setCurrentWidget(dialog_->keypointSheet);
        QApplication::processEvents();
        dialog_->kpView->selectionModel()->select(dialog_->kpView->model()->index(0, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    const auto points = [this] { return dialog_->copy->pairs[0]->controlPoints.size(); };
    const std::vector<CommandRow> rows = {
        {"zoomInButton", Fire::click, [this, &zoom] { return dialog_->zoomStep == zoom - 1; }, "a zoom step in",
         zoomFrom(10)},
        {"zoomOutButton", Fire::click, [this, &zoom] { return dialog_->zoomStep == zoom + 1; }, "a zoom step out",
         zoomFrom(10)},
        {"rSizeButton", Fire::click, [this] { return dialog_->zoomStep == 15 && !dialog_->fitToView; },
         "the images at 1:1", zoomFrom(10)},
        {"fitButton", Fire::click, [this] { return dialog_->fitToView; }, "the images fitted", zoomFrom(10)},
        {"areaButton", Fire::click, [this] { return dialog_->leftRenderer->areaMode == 1; }, "the area tool"},
        {"pointButton", Fire::click, [this] { return dialog_->leftRenderer->areaMode == 0; }, "the point tool",
         [this] { dialog_->areaButton->click(); }},
        {"delCPButton", Fire::click, [points] { return points() == 2; }, "the selected point deleted",
         pointSelected},
        {"delLinkButton", Fire::click, [this] { return dialog_->copy->pairs.size() == 0; }, "the link deleted"},
        {"addImgLinksButton", Fire::click, progressShown, "links looked for", counting},
        {"newControlPointsButton", Fire::click, progressShown, "new points looked for", counting},
        {"removeBadButton", Fire::click, [this] { return dialog_->removeBadCount == 1; }, "bad points removed"},
        {"alignButton", Fire::click, progressShown, "the images aligned", counting},
        {"okButton", Fire::click, [this] { return dialog_->result() == QDialog::Accepted && !dialog_->isVisible(); },
         "the editor accepted"},
        {"cancelButton", Fire::click,
         [this] { return dialog_->result() == QDialog::Rejected && !dialog_->isVisible(); }, "the editor rejected"},
    };
    korvane::test::runCommandTable([this]() -> QWidget& { return make(); }, rows);
}

} // namespace
