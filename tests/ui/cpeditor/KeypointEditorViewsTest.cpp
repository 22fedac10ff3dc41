// The control-point editor's views, offscreen: the zoom steps and the
// wheel, the two markers becoming a point, key nudging, deleting points,
// the work images of the shown images, and marks that never touch the
// points' stored flags.

#include <array>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "app/AppSettings.h"
#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "io/ProjectReader.h"
#include "io/ProjectWriter.h"
#include "matching/ControlPointModel.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "support/DocumentFixtures.h"
#include "support/SphereJpegViews.h"
#include "ui/cpeditor/KeypointEditorDialog.h"
#include "ui/cpeditor/KeypointEditorFixture.h"
#include "view/renderers/EditorRenderer.h"

namespace {

using vdr::KeypointEditorDialog;

class KeypointEditorViews : public korvane::test::KeypointEditorFixture {};

TEST_F(KeypointEditorViews, ZoomStepsReadTheirPercentAndStopAtBothEnds)
{
    panoramaOf(2, 4, 4);
    addPair(0, 1, {{1, 1, 2, 2}});
    auto dialog = shown(0, 1);
    // Fit on a 4 x 4 image wants more than 16 times: step 0.
    EXPECT_TRUE(dialog->fitButton->isChecked());
    EXPECT_EQ(dialog->zoomStep, 0);

    const struct {
        int step;
        const char* label;
    } cases[] = {{1, "Ansicht: 1500%"}, {15, "Ansicht: 100%"}, {16, "Ansicht: 50%"}, {20, "Ansicht: 17%"},
                 {30, "Ansicht: 6%"}};
    dialog->fitToView = false;
    for (const auto& c : cases) {
        dialog->zoomStep = c.step;
        dialog->updateZoomLabel();
        EXPECT_EQ(dialog->zoomLabel->text(), c.label) << c.step;
        EXPECT_DOUBLE_EQ(dialog->leftRenderer->zoom, 1.0 / KeypointEditorDialog::zoomFactor(c.step));
    }
    EXPECT_FALSE(dialog->fitButton->isChecked());
    dialog->zoomStep = 1;
    dialog->on_zoomInButton_clicked();
    EXPECT_EQ(dialog->zoomStep, 1);
    dialog->zoomStep = 30;
    dialog->on_zoomOutButton_clicked();
    EXPECT_EQ(dialog->zoomStep, 30);
    dialog->on_rSizeButton_clicked();
    EXPECT_EQ(dialog->zoomStep, 15);
    EXPECT_EQ(dialog->zoomLabel->text(), "Ansicht: 100%");
}

TEST_F(KeypointEditorViews, TheWheelZoomsOnEveryHundredTwentyAndPassesOnWithAButtonHeld)
{
    panoramaOf(2);
    addPair(0, 1, {{1, 1, 2, 2}});
    auto dialog = shown(0, 1);
    dialog->on_rSizeButton_clicked();
    QWidget* viewport = dialog->leftImgPanel->viewport();
    auto wheel = [&](Qt::MouseButtons buttons) {
        QWheelEvent event(QPointF(10, 10), QPointF(viewport->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, 40),
                          buttons, Qt::NoModifier, Qt::NoScrollPhase, false);
        return dialog->eventFilter(viewport, &event);
    };
    EXPECT_TRUE(wheel(Qt::NoButton));
    EXPECT_TRUE(wheel(Qt::NoButton));
    EXPECT_EQ(dialog->zoomStep, 15);
    EXPECT_TRUE(wheel(Qt::NoButton));
    EXPECT_EQ(dialog->zoomStep, 14);
    EXPECT_FALSE(wheel(Qt::LeftButton));
    EXPECT_EQ(dialog->wheelAccumulator, 0);
}

TEST_F(KeypointEditorViews, TwoMarkersMakeOneHandMadeCurrentPointAndTheLink)
{
    panoramaOf(2);
    auto dialog = shown(0, 1);
    ASSERT_EQ(dialog->shownLeftImage, 0);
    ASSERT_EQ(dialog->shownRightImage, 1);
    ASSERT_EQ(dialog->copy->pairs.size(), 0u);
    dialog->leftRenderer->newPoint = {3.0, 4.0};
    dialog->onRendererEvent(dialog->leftRenderer.get(), vdr::editorNewPointSet, nullptr);
    EXPECT_EQ(dialog->copy->pairs.size(), 0u) << "one marker adds nothing";

    dialog->rightRenderer->newPoint = {5.0, 6.0};
    dialog->onRendererEvent(dialog->rightRenderer.get(), vdr::editorNewPointSet, nullptr);
    ASSERT_EQ(dialog->copy->pairs.size(), 1u);
    const vdr::MatchingImgPair& pair = *dialog->copy->pairs[0];
    ASSERT_EQ(pair.controlPoints.size(), 1u);
    EXPECT_EQ(pair.controlPoints[0].flags, vdr::controlPointSelected | vdr::controlPointManual);
    EXPECT_EQ(pair.controlPoints[0].x1, 3.0);
    EXPECT_EQ(pair.controlPoints[0].x2, 5.0);
    EXPECT_EQ(dialog->leftRenderer->newPoint.x, -1.0);
    EXPECT_EQ(dialog->leftRenderer->pairIndex, 0);
    EXPECT_EQ(dialog->kpView->model()->rowCount(), 1);
    EXPECT_TRUE(dialog->copy->modified);
    EXPECT_EQ(dialog->linkView->model()->index(1, 0).data().toString(), "  1 <-> 2");

    // Arrow keys move the current point by one pixel and stop at the edge.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    dialog->movePoint(0, 0, 0.0, 4.0, true);
    dialog->nudgeWithKeys(&left, false);
    EXPECT_EQ(pair.controlPoints[0].x1, 0.0);
    dialog->nudgeWithKeys(&right, false);
    EXPECT_EQ(pair.controlPoints[0].x1, 1.0);
    EXPECT_EQ(pair.controlPoints[0].error, -1.0);
    EXPECT_EQ(pair.rmsError, -1.0);
    EXPECT_EQ(dialog->kpView->model()->index(0, 1).data().toString().left(4), "[1/4");
}

TEST_F(KeypointEditorViews, DeletingRowsSelectsTheNextAndTheLastPointTakesThePair)
{
    panoramaOf(2);
    addPair(0, 1, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}});
    auto dialog = shown(0, 1);
    QItemSelectionModel* selection = dialog->kpView->selectionModel();
    const QAbstractItemModel* rows = dialog->kpView->model();
    ASSERT_EQ(rows->rowCount(), 5);
    selection->clearSelection();
    for (int row : {2, 4})
        selection->select(rows->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialog->on_delCPButton_clicked();
    ASSERT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(selection->selectedRows().size(), 1);
    EXPECT_EQ(selection->selectedRows().value(0).row(), 2);
    // The former row 4, numbered anew as the pair's third point.
    EXPECT_EQ(rows->index(2, 0).data().toString(), "3");
    EXPECT_EQ(dialog->pointList[2].x1, 4.0);

    selection->clearSelection();
    for (int row : {0, 1, 2})
        selection->select(rows->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialog->onkpView_DEL();
    EXPECT_EQ(dialog->copy->pairs.size(), 0u);
    EXPECT_EQ(dialog->selectedPair, -1);
    EXPECT_EQ(dialog->leftRenderer->pairIndex, -1);
    EXPECT_FALSE(dialog->keypointNumberLabel->isHidden());
    EXPECT_TRUE(dialog->copy->modified);
}

TEST_F(KeypointEditorViews, AnImageShownOnBothSidesIsReleasedOnlyWhenNeitherShowsIt)
{
    vdr::PanoramaMultiRow& pano = panoramaOf(3);
    auto dialog = shown(-1, -1);
    dialog->currentLeftImage = dialog->currentRightImage = 0;
    dialog->showImagePair();
    ASSERT_TRUE(pano.images[0]->workImage->hasStorage());
    dialog->currentLeftImage = 1;
    dialog->showImagePair();
    EXPECT_TRUE(pano.images[0]->workImage->hasStorage()) << "the right side still shows it";
    dialog->currentRightImage = 2;
    dialog->showImagePair();
    EXPECT_FALSE(pano.images[0]->workImage->hasStorage());
    EXPECT_TRUE(pano.images[1]->workImage->hasStorage());
}

TEST_F(KeypointEditorViews, MarksNeverTouchThePointsStoredFlags)
{
    panoramaOf(2);
    addPair(0, 1, {{1, 1, 1, 1}, {8, 8, 8, 8}});
    multi->imageMatch.pairs[0]->controlPoints[1].flags = vdr::controlPointManual;
    auto dialog = shown(0, 1);
    const vdr::MatchingImgPair& pair = *dialog->copy->pairs[0];
    QItemSelectionModel* selection = dialog->kpView->selectionModel();
    const QAbstractItemModel* rows = dialog->kpView->model();

    selection->select(rows->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selection->select(rows->index(0, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_EQ(pair.controlPoints[0].flags & vdr::controlPointManual, 0);

    dialog->markPointsInArea(10, 10, 5, 5, 0);
    EXPECT_FALSE(dialog->pointList[0].marked);
    EXPECT_TRUE(dialog->pointList[1].marked);
    EXPECT_EQ(selection->selectedRows().size(), 1);
    EXPECT_EQ(pair.controlPoints[0].flags, 0);

    dialog->clearMarks(false);
    EXPECT_EQ(pair.controlPoints[1].flags, vdr::controlPointManual);
    EXPECT_FALSE(dialog->pointList[1].marked);
    dialog->accept();
    EXPECT_EQ(multi->imageMatch.pairs[0]->controlPoints[0].flags, 0);
    EXPECT_EQ(multi->imageMatch.pairs[0]->controlPoints[1].flags, vdr::controlPointManual);
}

// The same through the project file: marks made and cleared while the
// editor shows, and rows still selected when OK closes it, leave the stored
// hand-made flag (bit 1) of every point as it was before the editor opened.
TEST_F(KeypointEditorViews, AProjectSavedAfterTheEditorStoresTheFlagsItHadBefore)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_NE(vdr::imagePluginHost(), nullptr);
    const std::wstring base = folder.path().toStdWString() + L"/";
    std::vector<std::wstring> files =
        korvane::test::writeSphereJpegViews({{0.0, 0.0, 0.0, 60.0}, {40.0, 0.0, 0.0, 60.0}}, 48, 32, 4, base);
    vdr::ProjectDocument document(L"marks", 1, 2, nullptr);
    ASSERT_TRUE(document.panorama->loadImages(files, false, nullptr, -1, true));
    auto& pano = dynamic_cast<vdr::PanoramaMultiRow&>(*document.panorama);
    ASSERT_EQ(pano.images.size(), 2u);
    for (vdr::InputImage* image : pano.images) {
        ASSERT_TRUE(image->workImage);
        if (!image->thumbnail)
            image->thumbnail = std::make_unique<vdr::PanoImage>(*image->workImage);
        image->keypoints.valid = true;
    }
    auto pair = std::make_unique<vdr::MatchingImgPair>();
    pair->index1 = 0;
    pair->index2 = 1;
    pair->size1 = {48, 32};
    pair->size2 = {48, 32};
    pair->rmsError = 0.5;
    const std::array<uint8_t, 3> before{0, vdr::controlPointManual, vdr::controlPointManual};
    for (int i = 0; i < 3; ++i)
        pair->addControlPoint(4.0 + 12.0 * i, 6.0 + 8.0 * i, 2.0 + 12.0 * i, 6.0 + 8.0 * i,
                              before[size_t(i)] != 0, 0);
    pano.imageMatch.pairs.append(std::move(pair));
    // Aligned: the level at which the project stores its pairs.
    document.state.stage = 10;

    {
        vdr::KeypointEditorDialog dialog(nullptr, &pano, 0, 1);
        dialog.resize(916, 537);
        dialog.show();
        QApplication::processEvents();
        QItemSelectionModel* selection = dialog.kpView->selectionModel();
        const QAbstractItemModel* rows = dialog.kpView->model();
        ASSERT_EQ(rows->rowCount(), 3);
        selection->select(rows->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selection->select(rows->index(1, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        dialog.markPointsInArea(0, 0, 48, 32, 0);
        dialog.clearMarks(false);
        selection->select(rows->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selection->select(rows->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dialog.accept();
    }

    const std::wstring project = base + L"marks.krv";
    ASSERT_TRUE(vdr::saveProject(project, &document));
    vdr::ProjectDocument loaded(L"loaded", 1, 2, nullptr);
    int level = -1;
    std::wstring missing;
    ASSERT_EQ(vdr::loadProject(project, &loaded, level, &missing, {}, true), 0);
    const auto& back = dynamic_cast<vdr::PanoramaMultiRow&>(*loaded.panorama);
    ASSERT_EQ(back.imageMatch.pairs.size(), 1u);
    const std::vector<vdr::ControlPoint>& stored = back.imageMatch.pairs[0]->controlPoints;
    ASSERT_EQ(stored.size(), 3u);
    for (size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i].flags & vdr::controlPointManual, before[i]) << "point " << i;
}

// Seen working: the point tool, a click in each view, the new row, and
// Delete taking it away again.
TEST_F(KeypointEditorViews, ClicksInBothViewsAddAPointAndDeleteRemovesIt)
{
    panoramaOf(2, 300, 200);
    addPair(0, 1, {{250, 150, 250, 150}});
    auto dialog = shown(0, 1);
    dialog->on_rSizeButton_clicked();
    dialog->areaButton->click();
    dialog->pointButton->click();
    EXPECT_TRUE(dialog->pointButton->isChecked());
    EXPECT_FALSE(dialog->areaButton->isChecked());
    EXPECT_EQ(dialog->leftRenderer->areaMode, 0u);
    dialog->leftRenderer->setHScroll(0);
    dialog->leftRenderer->setVScroll(0);
    dialog->rightRenderer->setHScroll(0);
    dialog->rightRenderer->setVScroll(0);
    QTest::mouseClick(dialog->leftImgPanel->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(dialog->rightImgPanel->viewport(), Qt::LeftButton, {}, QPoint(120, 90));
    const vdr::MatchingImgPair& pair = *dialog->copy->pairs[0];
    ASSERT_EQ(pair.controlPoints.size(), 2u);
    EXPECT_EQ(pair.controlPoints[1].flags, vdr::controlPointSelected | vdr::controlPointManual);
    EXPECT_NEAR(pair.controlPoints[1].x1, 100.0, 1.0);
    EXPECT_NEAR(pair.controlPoints[1].x2, 120.0, 1.0);
    EXPECT_EQ(dialog->kpView->model()->rowCount(), 2);
    EXPECT_EQ(dialog->linkView->model()->index(1, 1).data().toString(), "2");

    const int row = dialog->kpView->model()->index(1, 0).data().toString() == "2" ? 1 : 0;
    dialog->kpView->selectRow(row);
    dialog->kpView->setFocus();
    QTest::keyClick(dialog->kpView, Qt::Key_Delete);
    EXPECT_EQ(pair.controlPoints.size(), 1u);
    EXPECT_EQ(dialog->kpView->model()->rowCount(), 1);
}

TEST_F(KeypointEditorViews, DeletingTheOpenedLinkKeepsTheImagesShown)
{
    panoramaOf(3);
    addPair(0, 1, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}});
    addPair(0, 2, {{4, 4, 4, 4}});
    auto dialog = shown(0, 1);
    ASSERT_EQ(dialog->selectedPair, 0);
    ASSERT_TRUE(dialog->delLinkButton->isEnabled());
    dialog->delLinkButton->click();
    ASSERT_EQ(dialog->copy->pairs.size(), 1u);
    EXPECT_EQ(dialog->copy->pairs[0]->index2, 2);
    EXPECT_TRUE(dialog->copy->modified);
    EXPECT_EQ(dialog->selectedPair, -1);
    EXPECT_EQ(dialog->leftRenderer->pairIndex, -1);
    EXPECT_EQ(dialog->shownLeftImage, 0);
    EXPECT_EQ(dialog->shownRightImage, 1);
    EXPECT_FALSE(dialog->delLinkButton->isEnabled());
    EXPECT_EQ(dialog->kpView->model()->rowCount(), 0);
    EXPECT_FALSE(dialog->keypointNumberLabel->isHidden());
    // Images 1 and 3 keep their link under both: two headers... plus one link each.
    EXPECT_EQ(dialog->linkView->model()->rowCount(), 3 + 2);
    // Nothing selected: pressing again does nothing.
    dialog->on_delLinkButton_clicked();
    EXPECT_EQ(dialog->copy->pairs.size(), 1u);
}

TEST_F(KeypointEditorViews, TheToolButtonsAreOneRadioPairWithTheirIconsAndTheNextEditorStartsWithTheLast)
{
    for (const char* name : {":/icons/icons/KorvaIcons/png/cpoint.png", ":/icons/icons/KorvaIcons/png/carea.png"})
        EXPECT_EQ(QImage(name).size(), QSize(16, 16)) << name;
    panoramaOf(2);
    addPair(0, 1, {{1, 1, 1, 1}});
    {
        auto dialog = shown(0, 1);
        EXPECT_FALSE(dialog->pointButton->icon().isNull());
        dialog->areaButton->click();
        EXPECT_TRUE(dialog->areaButton->isChecked());
        EXPECT_FALSE(dialog->pointButton->isChecked());
        EXPECT_EQ(dialog->rightRenderer->areaMode, 1u);
        EXPECT_TRUE(KeypointEditorDialog::rememberedAreaTool);
    }
    auto next = shown(0, 1);
    EXPECT_TRUE(next->areaButton->isChecked());
    EXPECT_EQ(next->leftRenderer->areaMode, 1u);
    next->pointButton->click();
    EXPECT_FALSE(next->areaButton->isChecked());
    EXPECT_FALSE(KeypointEditorDialog::rememberedAreaTool);
}

} // namespace
