// The control-point editor's operations on links, offscreen: realigning and
// its commit, removing bad points and redistributing them, the messages of
// the search for further links, matching two drawn areas, and the keypoint
// detection before an image is shown.

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QTest>

#include "matching/ControlPointModel.h"
#include "matching/MatchingImgPair.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "support/TestScreens.h"
#include "ui/GuiTestSupport.h"
#include "ui/ProgressDialog.h"
#include "ui/cpeditor/KeypointEditorDialog.h"
#include "ui/cpeditor/KeypointEditorFixture.h"
#include "view/renderers/EditorRenderer.h"

namespace {

using korvane::test::guiRecorder;
using vdr::KeypointEditorDialog;

class KeypointEditorOperations : public korvane::test::KeypointEditorFixture {};

// Rows of the link table that read `text` in their first column.
int rowsReading(const KeypointEditorDialog& dialog, const QString& text)
{
    const QAbstractItemModel* model = dialog.linkView->model();
    int n = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        n += model->index(row, 0).data().toString() == text ? 1 : 0;
    return n;
}

TEST_F(KeypointEditorOperations, TheAlignButtonCommitsAnEditThatCancelKeeps)
{
    panoramaOf(2);
    addPair(0, 1, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {5, 5, 5, 5}});
    records.state.stage = 10;
    records.options.focalMode = 2;
    records.options.layout.focalSearch = 0;
    auto dialog = shown(0, 1);

    // Without an edit nothing goes stale and the fresh copy is the panorama's list.
    dialog->alignButton->click();
    EXPECT_EQ(records.state.stage, 10);
    EXPECT_EQ(records.options.layout.focalSearch, 2) << "the chosen focal-length mode becomes the active one";
    ASSERT_NE(dialog->copy, nullptr);
    EXPECT_FALSE(dialog->copy->modified);
    ASSERT_EQ(dialog->copy->pairs.size(), multi->imageMatch.pairs.size());
    EXPECT_EQ(dialog->copy->pairs[0]->controlPoints.size(), 4u);
    EXPECT_EQ(dialog->selectedPair, 0) << "the shown link is selected again";
    EXPECT_EQ(dialog->leftRenderer->model, dialog->copy.get());

    // An edit, realigned, then Cancel: the edit stays in the panorama.
    dialog->deletePoints({3});
    ASSERT_TRUE(dialog->copy->modified);
    dialog->alignButton->click();
    EXPECT_FALSE(dialog->copy->modified);
    ASSERT_EQ(multi->imageMatch.pairs.size(), 1u);
    EXPECT_EQ(multi->imageMatch.pairs[0]->controlPoints.size(), 3u);
    dialog->reject();
    EXPECT_FALSE(dialog->changed);
    ASSERT_EQ(multi->imageMatch.pairs.size(), 1u);
    EXPECT_EQ(multi->imageMatch.pairs[0]->controlPoints.size(), 3u);
}

TEST_F(KeypointEditorOperations, RemoveBadIsDisabledAfterThreePressesAndARedistributionEnablesItAgain)
{
    panoramaOf(2);
    addPair(0, 1, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 14, 4}});
    multi->imageMatch.pairs[0]->controlPoints[3].flags = vdr::controlPointManual;
    // Matched and aligned, as a panorama with links is (at stage 0 the
    // alignment would match anew from features, which grey images lack).
    records.state.stage = 10;
    auto dialog = shown(0, 1);
    auto handMadeKept = [](const vdr::ImagePairsList& pairs) {
        bool kept = false;
        for (size_t k = 0; k < pairs.size(); ++k)
            for (const vdr::ControlPoint& p : pairs[k]->controlPoints)
                kept = kept || (p.flags & vdr::controlPointManual) != 0;
        return kept;
    };
    for (int press = 1; press <= 3; ++press) {
        ASSERT_TRUE(dialog->removeBadButton->isEnabled()) << press;
        dialog->removeBadButton->click();
        EXPECT_EQ(dialog->removeBadButton->isEnabled(), press < 3) << press;
        ASSERT_NE(dialog->copy, nullptr);
        EXPECT_FALSE(dialog->copy->modified);
    }
    EXPECT_TRUE(handMadeKept(multi->imageMatch.pairs));

    korvane::test::ProgressCounter progress;
    dialog->newControlPointsButton->click();
    EXPECT_EQ(dialog->removeBadCount, 2);
    EXPECT_TRUE(dialog->removeBadButton->isEnabled());
    EXPECT_GE(progress.shows, 1);
    EXPECT_EQ(vdr::progressWindow(), nullptr);
    // Grey images match nothing: the link keeps its points.
    ASSERT_EQ(dialog->copy->pairs.size(), 1u);
    EXPECT_TRUE(handMadeKept(dialog->copy->pairs));

    dialog->removeBadButton->click();
    EXPECT_FALSE(dialog->removeBadButton->isEnabled());
    // The commits stay although the dialog is cancelled.
    dialog->reject();
    EXPECT_TRUE(handMadeKept(multi->imageMatch.pairs));
}

TEST_F(KeypointEditorOperations, RedistributingNoLinksOnlyOpensAndClosesTheProgress)
{
    panoramaOf(2);
    auto dialog = shown(0, 1);
    dialog->removeBadCount = 3;
    dialog->removeBadButton->setEnabled(false);
    korvane::test::ProgressCounter progress;
    dialog->on_newControlPointsButton_clicked();
    EXPECT_EQ(vdr::progressWindow(), nullptr);
    EXPECT_EQ(dialog->removeBadCount, 3);
    EXPECT_FALSE(dialog->removeBadButton->isEnabled());
    EXPECT_FALSE(dialog->copy->modified);
}

TEST_F(KeypointEditorOperations, TheRedistributionsProgressRunsOverAllPairs)
{
    panoramaOf(2);
    auto dialog = shown(0, 1);
    ::beginProgress(0, dialog.get());
    ASSERT_NE(vdr::progressWindow(), nullptr);
    QProgressBar* bar = vdr::progressWindow()->progressBar;
    dialog->redistributionCount = 2;
    const struct {
        int pair;
        double fraction;
        int permille;
    } cases[] = {{0, 0.0, 0}, {0, 0.5, 250}, {1, 0.0, 500}, {1, 1.0, 1000}};
    for (const auto& c : cases) {
        dialog->redistributionPair = c.pair;
        dialog->redistributionProgress(c.fraction);
        EXPECT_EQ(bar->value() * 1000 / std::max(bar->maximum(), 1), c.permille) << c.pair << " " << c.fraction;
    }
    ::endProgress();
}

TEST_F(KeypointEditorOperations, TheFurtherLinksMessages)
{
    EXPECT_EQ(KeypointEditorDialog::furtherLinksMessage(1), "Es wurde eine Bildverknüpfung ergänzt.");
    EXPECT_EQ(KeypointEditorDialog::furtherLinksMessage(3), "Es wurden 3 Bildverknüpfungen ergänzt.");
    for (int n : {0, -1})
        EXPECT_EQ(KeypointEditorDialog::furtherLinksMessage(n), "Es konnten keine weiteren Bilder verknüpft werden.");

    // No group to link to: the information box says so and nothing is committed.
    panoramaOf(3);
    addPair(0, 1, {{1, 1, 1, 1}});
    records.state.stage = 10;
    auto dialog = shown(0, 1);
    dialog->addImgLinksButton->click();
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].title, "Information");
    EXPECT_EQ(guiRecorder().prompts[0].text, "Es konnten keine weiteren Bilder verknüpft werden.");
    EXPECT_EQ(guiRecorder().prompts[0].icon, QMessageBox::Information);
    EXPECT_EQ(guiRecorder().prompts[0].parent, dialog.get());
    EXPECT_FALSE(dialog->copy->modified);
    EXPECT_EQ(records.state.stage, 10);
}

TEST_F(KeypointEditorOperations, AreaMatchesOnAListedPixelAreSkippedAndOthersAddedInThePairsOrder)
{
    panoramaOf(3);
    // Stored right image first: image 1's positions come first.
    addPair(1, 0, {{10.2, 5.7, 3.4, 2.1}, {20, 8, 12, 6}});
    auto dialog = shown(0, 1);
    ASSERT_EQ(dialog->selectedPair, 0);
    ASSERT_TRUE(dialog->pairSwapped);

    vdr::MatchingImgPair found;
    // First positions in the shown left image 0, second in image 1.
    found.addControlPoint(3.9, 2.0, 15.0, 15.0, false, 0);  // left pixel of the first point
    found.addControlPoint(1.0, 1.0, 20.5, 8.9, false, 0);   // right pixel of the second point
    found.addControlPoint(4.0, 2.0, 11.0, 5.0, false, 0);   // a pixel further in both
    dialog->mergeAreaPoints(found);
    const vdr::MatchingImgPair& pair = *dialog->copy->pairs[0];
    ASSERT_EQ(pair.controlPoints.size(), 3u);
    const vdr::ControlPoint& added = pair.controlPoints[2];
    EXPECT_EQ(added.x1, 11.0);
    EXPECT_EQ(added.y1, 5.0);
    EXPECT_EQ(added.x2, 4.0);
    EXPECT_EQ(added.y2, 2.0);
    EXPECT_EQ(added.flags, 0) << "neither current, marked nor hand-made";
    EXPECT_EQ(pair.rmsError, -1.0);
    EXPECT_TRUE(dialog->copy->modified);
}

TEST_F(KeypointEditorOperations, AnAreaMatchBetweenUnlinkedImagesCreatesAnUnknownLinkUnderBoth)
{
    panoramaOf(3);
    addPair(0, 1, {{1, 1, 1, 1}});
    auto dialog = shown(0, 2);
    ASSERT_EQ(dialog->selectedPair, -1);
    vdr::MatchingImgPair found;
    found.addControlPoint(3, 3, 4, 4, false, 0);
    found.addControlPoint(3.5, 3.5, 4.5, 4.5, false, 0);  // no listed points: both count
    dialog->mergeAreaPoints(found);
    ASSERT_EQ(dialog->copy->pairs.size(), 2u);
    const vdr::MatchingImgPair& pair = *dialog->copy->pairs[1];
    EXPECT_EQ(pair.index1, 0);
    EXPECT_EQ(pair.index2, 2);
    EXPECT_EQ(pair.controlPoints.size(), 2u);
    EXPECT_LT(pair.rmsError, 0.0);

    // The request's bookkeeping after a match: tables rebuilt, areas gone.
    dialog->leftRenderer->areaStart = {20, 12};
    dialog->leftRenderer->areaEnd = {2, 1};
    dialog->rightRenderer->areaStart = {0, 0};
    dialog->rightRenderer->areaEnd = {20, 12};
    dialog->onRendererEvent(dialog->rightRenderer.get(), vdr::editorAreaCompleted, nullptr);
    EXPECT_EQ(dialog->leftRenderer->areaStart.x, -1);
    EXPECT_EQ(dialog->rightRenderer->areaEnd.x, -1);
    EXPECT_EQ(vdr::progressWindow(), nullptr);
    EXPECT_EQ(dialog->selectedPair, 1);
    EXPECT_EQ(dialog->leftRenderer->pairIndex, 1);
    EXPECT_EQ(dialog->kpView->model()->rowCount(), 2);
    EXPECT_EQ(rowsReading(*dialog, "  1 <-> 3"), 1);
    EXPECT_EQ(rowsReading(*dialog, "  3 <-> 1"), 1);
    const QAbstractItemModel* links = dialog->linkView->model();
    for (int row = 0; row < links->rowCount(); ++row) {
        if (links->index(row, 0).data().toString().endsWith("<-> 3")) {
            EXPECT_EQ(links->index(row, 2).data().toString(), "-");
        }
    }
}

TEST_F(KeypointEditorOperations, TwoDrawnAreasOverTheSameContentAddItsMatches)
{
    texturedPair(160, 120, 30);
    auto dialog = shown(0, 1);
    ASSERT_EQ(dialog->copy->pairs.size(), 0u);
    ASSERT_FALSE(multi->images[0]->keypoints.keypoints.empty()) << "the texture has no features";
    // Drawn from the far corner, as a user may drag.
    dialog->leftRenderer->areaStart = {150, 110};
    dialog->leftRenderer->areaEnd = {40, 10};
    dialog->rightRenderer->areaStart = {10, 10};
    dialog->rightRenderer->areaEnd = {120, 110};
    dialog->onRendererEvent(dialog->leftRenderer.get(), vdr::editorAreaCompleted, nullptr);
    ASSERT_EQ(dialog->copy->pairs.size(), 1u);
    const vdr::MatchingImgPair& pair = *dialog->copy->pairs[0];
    ASSERT_GT(pair.controlPoints.size(), 3u);
    for (const vdr::ControlPoint& p : pair.controlPoints) {
        EXPECT_NEAR(p.x1 - p.x2, 30.0, 1.5);
        EXPECT_NEAR(p.y1, p.y2, 1.5);
        EXPECT_GE(p.x1, 39.0);
        EXPECT_EQ(p.flags, 0);
    }
    EXPECT_EQ(dialog->kpView->model()->rowCount(), int(pair.controlPoints.size()));

    // The same areas again find only points already listed.
    const size_t before = pair.controlPoints.size();
    dialog->leftRenderer->areaStart = {40, 10};
    dialog->leftRenderer->areaEnd = {150, 110};
    dialog->rightRenderer->areaStart = {10, 10};
    dialog->rightRenderer->areaEnd = {120, 110};
    dialog->matchAreaRequest();
    EXPECT_EQ(dialog->copy->pairs[0]->controlPoints.size(), before);
}

TEST_F(KeypointEditorOperations, AWellFittingAlignmentMatchesTheAreasByPosition)
{
    // Two views of the same scene from one direction, linked with a good fit.
    texturedPair(160, 120, 0);
    addPair(0, 1, {{2.5, 2.5, 2.5, 2.5}, {150.5, 2.5, 150.5, 2.5}, {2.5, 110.5, 2.5, 110.5}, {150.5, 110.5, 150.5, 110.5}});
    for (vdr::ControlPoint& p : multi->imageMatch.pairs[0]->controlPoints)
        p.error = 0.2;
    auto dialog = shown(0, 1);
    ASSERT_TRUE(dialog->geometricMatching());
    dialog->leftRenderer->areaStart = {40, 10};
    dialog->leftRenderer->areaEnd = {150, 100};
    dialog->rightRenderer->areaStart = {0, 0};
    dialog->rightRenderer->areaEnd = {159, 119};
    dialog->matchAreaRequest();
    const vdr::MatchingImgPair& pair = *dialog->copy->pairs[0];
    ASSERT_GT(pair.controlPoints.size(), 4u + 3u);
    for (size_t i = 4; i < pair.controlPoints.size(); ++i) {
        const vdr::ControlPoint& p = pair.controlPoints[i];
        EXPECT_NEAR(p.x1, p.x2, 1.5);
        EXPECT_NEAR(p.y1, p.y2, 1.5);
        EXPECT_TRUE(p.x1 >= 39.0 && p.x1 <= 151.0 && p.y1 >= 9.0 && p.y1 <= 101.0) << p.x1 << " " << p.y1;
    }
    EXPECT_EQ(pair.rmsError, -1.0);
}

TEST_F(KeypointEditorOperations, AreasInOneViewOrOnOneImageMatchNothing)
{
    panoramaOf(2);
    addPair(0, 1, {{1, 1, 1, 1}});
    auto dialog = shown(0, 1);
    korvane::test::ProgressCounter progress;
    dialog->leftRenderer->areaStart = {1, 1};
    dialog->leftRenderer->areaEnd = {10, 10};
    dialog->matchAreaRequest();
    EXPECT_EQ(dialog->leftRenderer->areaStart.x, 1) << "one area stays for the other";
    EXPECT_FALSE(dialog->copy->modified);

    dialog->currentRightImage = 0;
    dialog->showImagePair();
    dialog->rightRenderer->areaStart = {2, 2};
    dialog->rightRenderer->areaEnd = {12, 12};
    dialog->matchAreaRequest();
    EXPECT_EQ(dialog->leftRenderer->areaStart.x, -1);
    EXPECT_EQ(dialog->rightRenderer->areaStart.x, -1);
    EXPECT_FALSE(dialog->copy->modified);
    EXPECT_EQ(progress.shows, 0);
}

TEST_F(KeypointEditorOperations, ShowingAnImageWithoutKeypointsDetectsThemOnce)
{
    panoramaOf(3);
    for (vdr::InputImage* image : multi->images)
        image->keypoints.valid = false;
    addPair(0, 1, {{1, 1, 1, 1}});
    korvane::test::ProgressCounter progress;
    auto dialog = shown(0, 1);
    EXPECT_EQ(progress.shows, 1);
    EXPECT_EQ(vdr::progressWindow(), nullptr);
    for (const vdr::InputImage* image : multi->images)
        EXPECT_TRUE(image->keypoints.valid);
    // Grey images have none, yet they count as looked at.
    dialog->currentRightImage = 2;
    dialog->showImagePair();
    EXPECT_EQ(progress.shows, 1);
}

// On an X server: both views at 100 % with the point tool and two points
// marked, grabbed.
class KeypointEditorViewsOnX : public KeypointEditorOperations {};

TEST_F(KeypointEditorViewsOnX, BothViewsAtFullSizeWithTwoMarkedPointsAreGrabbed)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    texturedPair(360, 260, 60);
    addPair(0, 1, {{100, 60, 40, 60}, {200, 150, 140, 150}, {300, 200, 240, 200}});
    auto dialog = shown(0, 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->on_rSizeButton_clicked();
    ASSERT_TRUE(dialog->pointButton->isChecked());
    for (vdr::EditorRenderer* renderer : {dialog->leftRenderer.get(), dialog->rightRenderer.get()}) {
        renderer->setHScroll(0);
        renderer->setVScroll(0);
    }
    QItemSelectionModel* selection = dialog->kpView->selectionModel();
    const QAbstractItemModel* rows = dialog->kpView->model();
    selection->clearSelection();
    for (int row : {0, 1})
        selection->select(rows->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    int marked = 0;
    for (const vdr::PointListEntry& e : dialog->pointList)
        marked += e.marked ? 1 : 0;
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(dialog->zoomLabel->text(), "Ansicht: 100%");
    dialog->repaintViews();
    QApplication::processEvents();
    korvane::test::saveTestScreen(dialog->grab().toImage(), "keypoint-editor-views-x.png");
}

} // namespace
