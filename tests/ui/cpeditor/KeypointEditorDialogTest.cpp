// The control-point editor, offscreen: the link table grouped by image, its
// sorts and selection, the point table of a swapped pair, the thumbnails,
// what OK, Cancel and the close button do with the copy, and the editor
// opened from the main window and driven with the mouse.

#include <cstdio>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QStandardItemModel>
#include <QTest>

#include "app/AppSettings.h"
#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "matching/ControlPointModel.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "platform/Locale.h"
#include "support/DocumentFixtures.h"
#include "support/TestScreens.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/ModalRun.h"
#include "ui/cpeditor/KeypointEditorDialog.h"
#include "ui/cpeditor/KeypointEditorFixture.h"
#include "view/renderers/EditorRenderer.h"

namespace {

using korvane::test::guiRecorder;
using vdr::KeypointEditorDialog;
using vdr::PanoImage;

struct MultiRowRecords {
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
};

// Gives every image a thumbnail of its work image.
void addThumbnails(vdr::PanoramaBase& panorama)
{
    for (vdr::InputImage* image : panorama.images)
        image->thumbnail = std::make_unique<PanoImage>(*image->workImage);
}

// A pair of images a and b holding the points, each (x1, y1, x2, y2, error).
vdr::MatchingImgPair& addMatchedPair(vdr::PanoramaMultiRow& panorama, int a, int b, double rms,
                                     std::initializer_list<std::array<double, 5>> points)
{
    auto pair = std::make_unique<vdr::MatchingImgPair>();
    pair->index1 = a;
    pair->index2 = b;
    pair->rmsError = rms;
    for (const auto& p : points) {
        const int32_t i = pair->addControlPoint(p[0], p[1], p[2], p[3], false, 0);
        pair->controlPoints[size_t(i)].error = p[4];
    }
    vdr::MatchingImgPair& kept = *pair;
    panorama.imageMatch.pairs.append(std::move(pair));
    return kept;
}

QString cell(const QAbstractItemModel* model, int row, int column)
{
    return model->index(row, column).data().toString();
}

class KeypointEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = vdr::appSettings;
        savedDisplay_ = vdr::displayColorManagementEnabled.exchange(false);
        KeypointEditorDialog::rememberedAreaTool = false;
        guiRecorder().clear();
    }
    void TearDown() override
    {
        vdr::appSettings = saved_;
        vdr::displayColorManagementEnabled.store(savedDisplay_);
        guiRecorder().clear();
    }

    // n images of w x h with work images and thumbnails.
    vdr::PanoramaMultiRow& panoramaOf(int n, int32_t w = 24, int32_t h = 16)
    {
        multi = std::make_unique<vdr::PanoramaMultiRow>(L"points", 1, &records.state, &records.options,
                                                        &records.metadata, vdr::PanoramaMultiRow::PreviewCallback{});
        korvane::test::addTestImages(*multi, n, w, h);
        addThumbnails(*multi);
        return *multi;
    }

    std::unique_ptr<KeypointEditorDialog> shown(int left, int right)
    {
        auto dialog = std::make_unique<KeypointEditorDialog>(nullptr, multi.get(), left, right);
        dialog->resize(916, 537);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    MultiRowRecords records;
    std::unique_ptr<vdr::PanoramaMultiRow> multi;

private:
    korvane::test::KeptEditorMemory memory_;
    vdr::AppSettings saved_;
    bool savedDisplay_ = false;
};

// ---- Deviation colours -----------------------------------------------------------------

TEST(KeypointEditorColours, DeviationsRunFromGreenToRed)
{
    struct Case {
        double deviation;
        uint32_t rgb;
    } cases[] = {{0.4, 0x00A000}, {1.2, 0x805000}, {2.0, 0xFF0000}, {-1.0, 0x00A000}, {0.0, 0x00A000},
                 {std::nan(""), 0x00A000}, {5.0, 0xFF0000}};
    for (const Case& c : cases)
        EXPECT_EQ(vdr::deviationColor(c.deviation), c.rgb) << c.deviation;
}

// ---- The link table ----------------------------------------------------------------------

TEST_F(KeypointEditor, ALinkIsListedUnderBothImagesAndOpensFromEither)
{
    vdr::PanoramaMultiRow& pano = panoramaOf(6);
    addMatchedPair(pano, 1, 4, -1.0, {{1, 2, 3, 4, 0.0}, {5, 6, 7, 8, 1.2}, {9, 9, 9, 9, 3.0}});
    addMatchedPair(pano, 0, 2, 0.0, {{1, 1, 1, 1, 0.5}});
    auto dialog = shown(-1, -1);
    const QAbstractItemModel* links = dialog->linkView->model();
    // Opened at first show: the first link, images 1 and 3.
    EXPECT_EQ(dialog->shownLeftImage, 0);
    EXPECT_EQ(dialog->shownRightImage, 2);

    // Headers and links, each link under both of its images.
    ASSERT_EQ(links->rowCount(), 6 + 4);
    EXPECT_EQ(cell(links, 0, 0), "Verknüpfungen Bild 1");
    EXPECT_EQ(cell(links, 1, 0), "  1 <-> 3");
    EXPECT_EQ(cell(links, 2, 0), "Verknüpfungen Bild 2");
    EXPECT_EQ(cell(links, 3, 0), "  2 <-> 5");
    EXPECT_EQ(cell(links, 3, 1), "3");
    EXPECT_EQ(cell(links, 7, 0), "Verknüpfungen Bild 5");
    EXPECT_EQ(cell(links, 8, 0), "  5 <-> 2");
    EXPECT_EQ(dialog->linkView->columnSpan(0, 0), 3);
    EXPECT_EQ(links->index(8, 0).data(Qt::UserRole).toInt(), 8);

    // Unknown deviation: "-" without colour; exactly 0: "0.00%" without colour.
    EXPECT_EQ(cell(links, 3, 2), "-");
    EXPECT_FALSE(links->index(3, 2).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(cell(links, 1, 2), "0.00%");
    EXPECT_FALSE(links->index(1, 2).data(Qt::ForegroundRole).isValid());

    // The second listing opens image 5 on the left.
    dialog->on_linkView_doubleClicked(links->index(8, 0));
    EXPECT_EQ(dialog->shownLeftImage, 4);
    EXPECT_EQ(dialog->shownRightImage, 1);
    EXPECT_TRUE(dialog->pairSwapped);
    EXPECT_EQ(dialog->leftRenderer->image, pano.images[4]->workImage.get());
    EXPECT_EQ(dialog->rightRenderer->imageIndex, 1);
    EXPECT_TRUE(dialog->linkView->selectionModel()->isRowSelected(8, QModelIndex()));
    EXPECT_TRUE(dialog->delLinkButton->isEnabled());

    // Its points: a deviation of 0 shows "-" in green, others in their colour.
    const QAbstractItemModel* points = dialog->kpView->model();
    ASSERT_EQ(points->rowCount(), 3);
    EXPECT_TRUE(dialog->keypointNumberLabel->isHidden());
    EXPECT_EQ(cell(points, 0, 0), "1");
    EXPECT_EQ(cell(points, 0, 3), "-");
    EXPECT_EQ(points->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 160, 0));
    EXPECT_EQ(cell(points, 1, 3), "1.20%");
    EXPECT_EQ(points->index(1, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(128, 80, 0));

    // Header rows, double-clicked, open nothing.
    dialog->on_linkView_doubleClicked(links->index(0, 0));
    EXPECT_EQ(dialog->shownLeftImage, 4);
}

// The tables' numbers keep their decimal point under a German thread locale.
TEST_F(KeypointEditor, TheTablesShowADecimalPointWhateverTheUsersLocale)
{
    const bool german = vdr::platform::testing::setUserLocale("de_DE.UTF-8");
    if (!german)
        GTEST_SKIP() << "de_DE.UTF-8 is missing (locales-all)";
    vdr::PanoramaMultiRow& pano = panoramaOf(2);
    addMatchedPair(pano, 0, 1, 1.25, {{1.4, 2.6, 3, 4, 0.75}});
    {
        const vdr::platform::ScopedThreadLocale user(vdr::platform::ScopedThreadLocale::Kind::User);
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        EXPECT_STREQ(probe, "0,5");
        auto dialog = shown(0, 1);
        EXPECT_EQ(cell(dialog->linkView->model(), 1, 2), "1.25%");
        EXPECT_EQ(cell(dialog->kpView->model(), 0, 3), "0.75%");
        EXPECT_EQ(cell(dialog->kpView->model(), 0, 1), "[1/3]");
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        EXPECT_STREQ(probe, "0,5") << "the thread's locale is back after the tables";
    }
    vdr::platform::testing::setUserLocale("");
}

TEST_F(KeypointEditor, HeaderRowsNeverMoveOrSelect)
{
    vdr::PanoramaMultiRow& pano = panoramaOf(3);
    addMatchedPair(pano, 0, 1, 0.5, {{1, 1, 1, 1, 0}});
    addMatchedPair(pano, 0, 2, 1.5, {{1, 1, 1, 1, 0}, {2, 2, 2, 2, 0}});
    auto dialog = shown(0, 1);
    const QAbstractItemModel* links = dialog->linkView->model();
    QItemSelectionModel* selection = dialog->linkView->selectionModel();
    ASSERT_EQ(links->rowCount(), 3 + 4);
    const std::vector<int> headers{0, 3, 5};
    auto headerRows = [&] {
        std::vector<int> rows;
        for (int r = 0; r < links->rowCount(); ++r)
            if (cell(links, r, 0).startsWith("Verknüpfungen"))
                rows.push_back(r);
        return rows;
    };
    EXPECT_EQ(headerRows(), headers);

    // Sorting by the point count, both ways: only the group of image 1 moves.
    for (Qt::SortOrder order : {Qt::DescendingOrder, Qt::AscendingOrder}) {
        dialog->linkView->horizontalHeader()->setSortIndicator(1, order);
        EXPECT_EQ(headerRows(), headers);
        const bool ascending = order == Qt::DescendingOrder;
        EXPECT_EQ(cell(links, 1, 0), ascending ? "  1 <-> 2" : "  1 <-> 3");
        EXPECT_EQ(cell(links, 2, 0), ascending ? "  1 <-> 3" : "  1 <-> 2");
        // The shown pair's row stays selected wherever it went.
        const int shownRow = ascending ? 1 : 2;
        EXPECT_TRUE(selection->isRowSelected(shownRow, QModelIndex()));
        EXPECT_EQ(dialog->selectedLink, shownRow);
    }

    // A range over everything selects the link rows only; a click selects nothing.
    static_cast<vdr::LinkSelectionModel*>(selection)->select(links->index(0, 0), links->index(6, 2));
    for (int r = 0; r < links->rowCount(); ++r)
        EXPECT_EQ(selection->isSelected(links->index(r, 0)), std::find(headers.begin(), headers.end(), r) == headers.end())
            << r;
    dialog->selectLinkRow(3);
    EXPECT_FALSE(selection->hasSelection());
    const QRect header = dialog->linkView->visualRect(links->index(0, 0));
    QTest::mouseClick(dialog->linkView->viewport(), Qt::LeftButton, {}, header.center());
    EXPECT_FALSE(selection->isRowSelected(0, QModelIndex()));
}

TEST_F(KeypointEditor, ASwappedPairShowsTheLeftImagesPositionsOnTheLeftAndSortsByThem)
{
    vdr::PanoramaMultiRow& pano = panoramaOf(3);
    // Stored as (image 3, image 1): the second positions belong to image 1.
    addMatchedPair(pano, 2, 0, 0.8, {{30, 1, 7, 2, 0.5}, {10, 3, 9, 4, 0.6}, {20, 5, 8, 6, 0.7}});
    auto dialog = shown(0, 2);
    EXPECT_EQ(dialog->shownLeftImage, 0);
    EXPECT_EQ(dialog->shownRightImage, 2);
    ASSERT_TRUE(dialog->pairSwapped);
    const QAbstractItemModel* points = dialog->kpView->model();
    ASSERT_EQ(points->rowCount(), 3);
    EXPECT_EQ(cell(points, 0, 1), "[7/2]");
    EXPECT_EQ(cell(points, 0, 2), "[30/1]");

    dialog->kpView->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    EXPECT_EQ(cell(points, 0, 1), "[7/2]");
    EXPECT_EQ(cell(points, 1, 1), "[8/6]");
    EXPECT_EQ(cell(points, 2, 1), "[9/4]");
    EXPECT_EQ(cell(points, 2, 0), "2");
    dialog->kpView->horizontalHeader()->setSortIndicator(2, Qt::DescendingOrder);
    EXPECT_EQ(cell(points, 0, 2), "[10/3]");
    EXPECT_EQ(cell(points, 2, 2), "[30/1]");
}

TEST_F(KeypointEditor, APointRowMadeCurrentCentresItAndLeavesTheAreaTool)
{
    vdr::PanoramaMultiRow& pano = panoramaOf(2);
    addMatchedPair(pano, 0, 1, 0.8, {{3, 1, 7, 2, 0.5}, {1, 3, 9, 4, 0.6}, {2, 5, 8, 6, 0.7}});
    KeypointEditorDialog::rememberedAreaTool = true;
    auto dialog = shown(0, 1);
    EXPECT_TRUE(dialog->areaButton->isChecked());
    EXPECT_EQ(dialog->leftRenderer->areaMode, 1u);
    dialog->tabWidget->setCurrentWidget(dialog->keypointSheet);
    dialog->kpView->setCurrentIndex(dialog->kpView->model()->index(2, 0));
    const auto& points = dialog->copy->pairs[0]->controlPoints;
    EXPECT_EQ(points[2].flags & vdr::controlPointSelected, vdr::controlPointSelected);
    EXPECT_EQ(points[0].flags & vdr::controlPointSelected, 0);
    EXPECT_TRUE(dialog->pointList[2].current);
    EXPECT_FALSE(dialog->areaButton->isChecked());
    EXPECT_TRUE(dialog->pointButton->isChecked());
    EXPECT_FALSE(KeypointEditorDialog::rememberedAreaTool);
    EXPECT_EQ(dialog->leftRenderer->areaMode, 0u);

    // Sorting keeps the current point current and its row selected.
    dialog->kpView->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    EXPECT_EQ(cell(dialog->kpView->model(), 1, 0), "3");
    EXPECT_TRUE(dialog->kpView->selectionModel()->isRowSelected(1, QModelIndex()));
    EXPECT_EQ(points[2].flags & vdr::controlPointSelected, vdr::controlPointSelected);
}

TEST_F(KeypointEditor, AnUnlinkedImageIsShownAloneWithTheWarning)
{
    vdr::PanoramaMultiRow& pano = panoramaOf(3);
    addMatchedPair(pano, 1, 2, 0.5, {{1, 1, 1, 1, 0}});
    auto dialog = shown(0, -1);
    EXPECT_EQ(dialog->leftImgRow->currentColumn(), 0);
    EXPECT_EQ(dialog->shownLeftImage, 0);
    EXPECT_EQ(dialog->shownRightImage, -1);
    EXPECT_EQ(dialog->selectedPair, -1);
    EXPECT_EQ(dialog->kpView->model()->rowCount(), 0);
    EXPECT_FALSE(dialog->keypointNumberLabel->isHidden());
    EXPECT_FALSE(dialog->delLinkButton->isEnabled());
    EXPECT_TRUE(dialog->fitButton->isChecked());

    // Images 1 and 3 are not linked; images 2 and 3 are.
    dialog->rightImgRow->setCurrentCell(0, 2);
    EXPECT_EQ(dialog->selectedPair, -1);
    dialog->leftImgRow->setCurrentCell(0, 1);
    EXPECT_EQ(dialog->selectedPair, 0);
    EXPECT_EQ(dialog->kpView->model()->rowCount(), 1);
    EXPECT_TRUE(dialog->delLinkButton->isEnabled());
    EXPECT_TRUE(dialog->linkView->selectionModel()->isRowSelected(2, QModelIndex()));

    dialog->tabWidget->setCurrentWidget(dialog->keypointSheet);
    EXPECT_EQ(dialog->cpInfoLabel->text(), "Kontrollpunkte Bild 2 und 3");
}

// ---- Thumbnails --------------------------------------------------------------------------

TEST_F(KeypointEditor, ThumbnailsAreSampledIntoTheIconAndFloatIsDrawnLikeHalf)
{
    panoramaOf(1);
    KeypointEditorDialog dialog(nullptr, multi.get(), -1, -1);
    auto icon = [&](const PanoImage& image) {
        std::unique_ptr<QTableWidgetItem> item(dialog.createThumbItem(&image, "tip", dialog.leftImgRow, 1));
        EXPECT_EQ(item->toolTip(), "tip");
        EXPECT_TRUE(item->text().isEmpty());
        return item->icon().pixmap(QSize(80, 76)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    PanoImage large(3000, 2000, vdr::kPixelRgba8);
    for (int32_t y = 0; y < 2000; ++y)
        std::memset(large.getRow(y), 0xC0, 3000 * 4);
    const QImage drawn = icon(large);
    ASSERT_EQ(drawn.size(), QSize(80, 76));
    EXPECT_EQ(qAlpha(drawn.pixel(1, 40)), 0) << "left of the square: transparent";
    EXPECT_EQ(drawn.pixel(2, 40), 0xFFC0C0C0u);
    EXPECT_EQ(drawn.pixel(79, 63), 0xFFC0C0C0u);
    EXPECT_EQ(drawn.pixel(79, 64), 0xFF303030u);
    EXPECT_EQ(drawn.pixel(40, 10), 0xFF303030u);
    EXPECT_EQ(drawn.pixel(40, 11), 0xFFC0C0C0u);

    PanoImage asFloat(30, 20, vdr::kPixelRgbaFloat);
    PanoImage asHalf(30, 20, vdr::kPixelRgbaHalf);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 30; ++x)
            for (int c = 0; c < 4; ++c) {
                const float v = c == 3 ? 1.0f : float((x + c * 8) % 16) / 16.0f;
                std::memcpy(asFloat.getRow(y) + size_t(x) * 16 + size_t(c) * 4, &v, 4);
                const uint16_t h = vdr::floatToHalfTable(v);
                std::memcpy(asHalf.getRow(y) + size_t(x) * 8 + size_t(c) * 2, &h, 2);
            }
    const QImage fromFloat = icon(asFloat);
    EXPECT_EQ(fromFloat, icon(asHalf));
    EXPECT_NE(fromFloat.pixel(60, 40), 0xFF000000u);
}

// ---- Closing -----------------------------------------------------------------------------

TEST_F(KeypointEditor, CancelAndTheCloseButtonDiscardTheCopyAndOkCommitsIt)
{
    enum class End { Cancel, CloseButton, OkUnchanged, OkChanged };
    for (End end : {End::Cancel, End::CloseButton, End::OkUnchanged, End::OkChanged}) {
        SCOPED_TRACE(int(end));
        vdr::PanoramaMultiRow& pano = panoramaOf(3);
        addMatchedPair(pano, 0, 1, 0.5, {{1, 1, 1, 1, 0}});
        auto dialog = shown(0, 1);
        ASSERT_TRUE(dialog->copy);
        if (end != End::OkUnchanged) {
            vdr::EditorControlPoint point;
            point.imageA = 1;
            point.imageB = 2;
            dialog->copy->addPoint(point, 0, true);
        }
        switch (end) {
        case End::Cancel:
            dialog->cancelButton->click();
            break;
        case End::CloseButton:
            dialog->close();
            break;
        default:
            dialog->okButton->click();
            break;
        }
        QApplication::processEvents();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->copy) << "the copy is gone after the close handling";
        EXPECT_EQ(dialog->changed, end == End::OkChanged);
        EXPECT_EQ(pano.imageMatch.pairs.size(), end == End::OkChanged ? 2u : 1u);
        EXPECT_EQ(dialog->result(), end == End::OkUnchanged || end == End::OkChanged ? int(QDialog::Accepted)
                                                                                     : int(QDialog::Rejected));
        EXPECT_EQ(dialog->leftImgPanel->renderHost, nullptr);
    }
}

TEST_F(KeypointEditor, EmptyPairsAreDroppedWhenOkCommits)
{
    vdr::PanoramaMultiRow& pano = panoramaOf(3);
    addMatchedPair(pano, 0, 1, 0.5, {{1, 1, 1, 1, 0}});
    addMatchedPair(pano, 1, 2, 0.5, {});
    auto dialog = shown(-1, -1);
    dialog->okButton->click();
    EXPECT_TRUE(dialog->changed) << "dropping the empty pair is a change";
    ASSERT_EQ(pano.imageMatch.pairs.size(), 1u);
    EXPECT_EQ(pano.imageMatch.pairs[0]->index2, 1);
}

// ---- Seen working --------------------------------------------------------------------------

class KeypointEditorWindow : public KeypointEditor {
protected:
    void TearDown() override
    {
        guiMainWindow().alignmentProbe = nullptr;
        documents_.closeAll();
        KeypointEditor::TearDown();
    }
    static vdr::KorvaneQT& guiMainWindow() { return korvane::test::guiMainWindow(); }
    korvane::test::TestDocuments documents_;
};

TEST_F(KeypointEditorWindow, TheEditorOpensFromTheMainWindowAndIsDrivenWithTheMouse)
{
    vdr::MDIChildWin& window = documents_.open(vdr::kPanoramaMultiRow, 3, 10);
    window.document()->options.layout.layoutValid = 1;
    auto& pano = static_cast<vdr::PanoramaMultiRow&>(*window.panorama());
    addThumbnails(pano);
    addMatchedPair(pano, 0, 1, 0.5, {{1, 1, 2, 2, 0.2}});
    addMatchedPair(pano, 0, 2, 1.5, {{3, 3, 4, 4, 0.3}, {5, 5, 6, 6, 0.4}, {7, 7, 8, 8, 0.5}});
    guiMainWindow().alignmentProbe = [](vdr::PanoramaMultiRow&, bool) {};

    bool ran = false;
    guiRecorder().modalAnswers.push_back([&](QDialog& d) {
        ran = true;
        auto& editor = static_cast<KeypointEditorDialog&>(d);
        editor.resize(916, 537);
        editor.show();
        QApplication::processEvents();
        // Opened on the first link of the current image.
        EXPECT_EQ(editor.shownLeftImage, 0);
        EXPECT_EQ(editor.shownRightImage, 1);
        EXPECT_EQ(editor.leftImgRow->columnCount(), 3);
        EXPECT_FALSE(editor.leftImgRow->item(0, 2)->icon().isNull());
        EXPECT_EQ(editor.rightImgRow->item(0, 1)->toolTip().left(3), "#2 ");

        // Row 2 is the link of images 1 and 3: one click does not open it,
        // a second one makes the double click.
        const QModelIndex second = editor.linkView->model()->index(2, 0);
        EXPECT_EQ(second.data().toString(), "  1 <-> 3");
        const QPoint at = editor.linkView->visualRect(second).center();
        QTest::mouseClick(editor.linkView->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(editor.shownRightImage, 1);
        QTest::mouseDClick(editor.linkView->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(editor.leftRenderer->image, pano.images[0]->workImage.get());
        EXPECT_EQ(editor.rightRenderer->image, pano.images[2]->workImage.get());
        EXPECT_EQ(editor.kpView->model()->rowCount(), 3);

        // Two rows with Shift: both marked, the delete button enabled and
        // the points' own flag bits left alone.
        editor.tabWidget->setCurrentWidget(editor.keypointSheet);
        QApplication::processEvents();
        auto rowCentre = [&](int row) {
            return editor.kpView->visualRect(editor.kpView->model()->index(row, 1)).center();
        };
        QTest::mouseClick(editor.kpView->viewport(), Qt::LeftButton, {}, rowCentre(0));
        QTest::mouseClick(editor.kpView->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(1));
        EXPECT_TRUE(editor.pointList[0].marked);
        EXPECT_TRUE(editor.pointList[1].marked);
        EXPECT_FALSE(editor.pointList[2].marked);
        EXPECT_TRUE(editor.delCPButton->isEnabled());
        const vdr::MatchingImgPair& pair = *editor.copy->pairs[size_t(editor.selectedPair)];
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(pair.controlPoints[size_t(i)].flags & vdr::controlPointManual, 0) << i;
        EXPECT_EQ(editor.cpInfoLabel->text(), "Kontrollpunkte Bild 1 und 3");
        korvane::test::saveTestScreen(editor.grab().toImage(), "keypoint-editor-offscreen.png");
        editor.reject();
        return int(QDialog::Rejected);
    });
    guiMainWindow().on_actionEditKeyPoints_triggered();
    EXPECT_TRUE(ran);
    EXPECT_EQ(window.document()->state.stage, 10) << "nothing changed: the panorama goes on from the exposure fit";
}

// On an X server: the editor on three images, grabbed.
class KeypointEditorOnX : public KeypointEditor {};

TEST_F(KeypointEditorOnX, TheEditorOnThreeImagesIsGrabbed)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    vdr::PanoramaMultiRow& pano = panoramaOf(3, 120, 80);
    addMatchedPair(pano, 0, 1, 0.5, {{10, 10, 20, 20, 0.2}, {30, 40, 50, 60, 1.1}});
    addMatchedPair(pano, 1, 2, -1.0, {{15, 15, 25, 25, 2.5}});
    auto dialog = shown(0, 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_EQ(dialog->linkView->model()->rowCount(), 3 + 4);
    EXPECT_FALSE(dialog->rightImgRow->item(0, 2)->icon().isNull());
    korvane::test::saveTestScreen(dialog->grab().toImage(), "keypoint-editor-x.png");
}

} // namespace
