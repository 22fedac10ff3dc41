// The image manager panel in a document window, offscreen: group and image
// rows after filling and updating, column categories and their settings,
// thumbnail size, selection and current row in both directions, the
// preference menu, links, check boxes with their propagation and the
// viewpoint notice, the hover rebuild of group rows, the lens dialog and
// the optimise commands; a multi-row document driven with the mouse; and a
// grab of the docked panel on an X server.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

#include "ui/GuiTestSupport.h"
#include "app/AppSettings.h"
#include "io/DocumentModeController.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "support/DocumentFixtures.h"
#include "support/TestScreens.h"
#include "image/PanoImage.h"
#include "ui/widgets/DpiScale.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/imagemanager/ImageManageWidget.h"
#include "ui/tools/ToolboxDialog.h"

namespace vdr {
namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;

std::vector<int32_t> selectedImages(const PanoramaBase& panorama)
{
    std::vector<int32_t> out;
    for (size_t i = 0; i < panorama.images.size(); ++i)
        if (panorama.images[i]->selected)
            out.push_back(int32_t(i));
    return out;
}

// Document windows with their panels, and the main window's calls the
// panels make, recorded instead of run.
class ImageManagerPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        savedSettings_ = appSettings;
        savedToolWindow_ = toolWindow;
        toolWindow = new ToolboxDialog(&guiMainWindow());
        savedSize_ = guiMainWindow().size();
        guiMainWindow().resize(1100, 800);
    }

    void TearDown() override
    {
        toolWindow->hide();
        guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
        for (QPointer<MDIChildWin>& window : windows_)
            delete window.data();
        deliverPostedEvents();
        delete toolWindow;
        toolWindow = savedToolWindow_;
        guiMainWindow().resize(savedSize_);
        appSettings = savedSettings_;
        guiRecorder().clear();
    }

    // A shown window of the kind with images in the given groups at the
    // stage, made current, its panel docked right and shown.
    MDIChildWin& open(int32_t kind, const std::vector<int>& groups, int32_t stage)
    {
        appSettings.imageManager.dockArea = 2;
        auto* window = new MDIChildWin(guiMainWindow().mdiArea, L"Verwaltung", kind);
        windows_.push_back(window);
        PanoramaBase* pano = window->panorama();
        korvane::test::addTestImages(*pano, int32_t(groups.size()), 24, 16);
        for (size_t k = 0; k < groups.size(); ++k)
            pano->images[k]->lensGroup = groups[k];
        window->document()->state.stage = stage;
        window->resize(1000, 700);
        window->show();
        guiMainWindow().setCurrentDocumentWindowForTest(window);
        window->showImageManager();
        QApplication::processEvents();
        EXPECT_NE(window->imageManager, nullptr);
        if (window->imageManager != nullptr)
            window->imageManager->mainWindowProbe = [this](const QString& call) {
                calls.push_back(call);
                return true;
            };
        return *window;
    }

    static IMTreeItem* topItem(ImageManageWidget& panel, int row) { return panel.imageTree->model->root->child(row); }
    static std::vector<int> childCounts(ImageManageWidget& panel)
    {
        std::vector<int> counts;
        for (int g = 0; g < panel.imageTree->model->root->childCount(); ++g)
            counts.push_back(topItem(panel, g)->childCount());
        return counts;
    }
    static QModelIndex indexOf(ImageManageWidget& panel, int image, int column)
    {
        return panel.imageTree->model->indexFromItem(panel.imageItem(image), column);
    }
    static void setCheck(ImageManageWidget& panel, int image, int column, bool on)
    {
        panel.imageTree->model->setData(indexOf(panel, image, column), on ? 2 : 0, Qt::CheckStateRole);
    }

    std::vector<QString> calls;
    std::vector<QPointer<MDIChildWin>> windows_;
    AppSettings savedSettings_;
    ToolboxDialog* savedToolWindow_ = nullptr;
    QSize savedSize_;
};

// ---- Rows.

TEST_F(ImageManagerPanel, GroupRowsFollowTheHighestGroupNumber)
{
    struct Case {
        std::vector<int> groups;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {{0, 0, 0}, {3}},
        {{0, 2, 0}, {2, 0, 1}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups.size());
        MDIChildWin& window = open(kPanoramaMultiRow, c.groups, 1);
        ImageManageWidget& panel = *window.imageManager;
        EXPECT_TRUE(panel.populated);
        EXPECT_EQ(childCounts(panel), c.counts);
        // Image rows in panorama order.
        for (size_t k = 0; k < c.groups.size(); ++k)
            EXPECT_EQ(panel.imageIndexOf(panel.imageItem(int(k))), int(k));
    }
    // Regrouping: image 1 moves to group 1, the last group empties.
    MDIChildWin& window = open(kPanoramaMultiRow, {0, 2, 0}, 1);
    ImageManageWidget& panel = *window.imageManager;
    IMTreeItem* first = panel.imageItem(0);
    window.panorama()->images[1]->lensGroup = 1;
    panel.updateGroups();
    EXPECT_EQ(childCounts(panel), (std::vector<int>{2, 1}));
    EXPECT_EQ(panel.imageItem(0), first) << "rows that stay keep their items";
    EXPECT_EQ(panel.imageIndexOf(panel.imageTree->childItem(1, 0)), 1);
}

TEST_F(ImageManagerPanel, AClosedSingleRowCircleListsItsLastImageOnlyBeforeMatching)
{
    MDIChildWin& window = open(kPanoramaSingleRow, {0, 0, 0, 0, 0}, 2);
    // Filling happened at stage 2 of a panorama not yet closed; fill anew.
    window.closeImageManager();
    window.document()->options.layout.fullCircle = 1;
    window.showImageManager();
    QApplication::processEvents();
    ImageManageWidget& closed = *window.imageManager;
    EXPECT_EQ(childCounts(closed), std::vector<int>{4});
    closed.updateGroupImages(0);
    EXPECT_EQ(childCounts(closed), std::vector<int>{5});
    window.document()->state.stage = 3;
    closed.updateGroupImages(0);
    EXPECT_EQ(childCounts(closed), std::vector<int>{4});
    // A place that names no row is left alone.
    closed.updateImageItem(0, 7);
    closed.updateImageItem(3, 0);
    EXPECT_EQ(childCounts(closed), std::vector<int>{4});
}

// ---- Columns and settings.

TEST_F(ImageManagerPanel, CategoriesChosenBeforeMatchingGoToTheirOwnSetting)
{
    MDIChildWin& window = open(kPanoramaMultiRow, {0, 0}, 1);
    ImageManageWidget& panel = *window.imageManager;
    appSettings.imageManager.aCategories = 7;
    panel.ui->columnsBox->setCurrentIndex(5); // "Ausrichtung und Belichtung"
    EXPECT_EQ(panel.categoriesBeforeAlignment, 6);
    EXPECT_EQ(appSettings.imageManager.pCategories, 6);
    EXPECT_EQ(appSettings.imageManager.aCategories, 7);
    EXPECT_FALSE(panel.imageTree->isColumnHidden(0));
    EXPECT_TRUE(panel.imageTree->isColumnHidden(1));
    EXPECT_TRUE(panel.imageTree->isColumnHidden(2));
    EXPECT_FALSE(panel.imageTree->isColumnHidden(3));
    EXPECT_FALSE(panel.imageTree->isColumnHidden(5));
    // Matched: the box shows the choice after alignment again.
    window.document()->state.stage = 3;
    panel.refresh(false, false);
    EXPECT_EQ(panel.ui->columnsBox->currentIndex(), 6);
    EXPECT_FALSE(panel.imageTree->isColumnHidden(1));
}

TEST_F(ImageManagerPanel, TheViewpointColumnShowsOnlyForMultiRowWithViewpointCorrection)
{
    struct Case {
        int32_t kind;
        int32_t flags;
        bool shown;
    };
    const Case cases[] = {
        {kPanoramaMultiRow, 1, true},
        {kPanoramaMultiRow, 0, false},
        {kPanoramaMultiRow, 2, false},
        {kPanoramaSingleRow, 1, false},
        {kPanoramaPlanar, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.flags);
        MDIChildWin& window = open(c.kind, {0, 0}, 10);
        window.document()->state.flags = c.flags;
        ImageManageWidget& panel = *window.imageManager;
        panel.categoriesAfterAlignment = 7;
        panel.refresh(false, false);
        EXPECT_EQ(!panel.imageTree->isColumnHidden(4), c.shown);
    }
}

TEST_F(ImageManagerPanel, OnlyTheCurrentShownPanelWritesItsSettingsButADockMoveAlwaysDoes)
{
    MDIChildWin& other = open(kPanoramaMultiRow, {0}, 1);
    MDIChildWin& window = open(kPanoramaMultiRow, {0}, 1);
    ImageManageWidget& panel = *window.imageManager;
    appSettings.imageManager.pCategories = 1;
    appSettings.imageManager.thumbSize = 0;
    appSettings.imageManager.width = 111;
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        if (step == 0) {
            guiMainWindow().setCurrentDocumentWindowForTest(&other);
        } else {
            guiMainWindow().setCurrentDocumentWindowForTest(&window);
            panel.hide();
        }
        panel.ui->columnsBox->setCurrentIndex(2 + step);
        panel.largeThumbsAction->trigger();
        panel.storeDockSize();
        EXPECT_EQ(appSettings.imageManager.pCategories, 1);
        EXPECT_EQ(appSettings.imageManager.thumbSize, 0);
        EXPECT_EQ(appSettings.imageManager.width, 111);
        panel.mDockLocationChanged(Qt::LeftDockWidgetArea);
        EXPECT_EQ(appSettings.imageManager.dockArea, 1);
        appSettings.imageManager.dockArea = 2;
    }
    // Current and shown: all of them.
    panel.show();
    panel.ui->columnsBox->setCurrentIndex(1);
    panel.mediumThumbsAction->trigger();
    panel.storeDockSize();
    EXPECT_EQ(appSettings.imageManager.pCategories, 2);
    EXPECT_EQ(appSettings.imageManager.thumbSize, 1);
    EXPECT_EQ(appSettings.imageManager.width, panel.width());
}

TEST_F(ImageManagerPanel, TheSameThumbnailSizeTwiceReplacesTheItemsOnce)
{
    MDIChildWin& window = open(kPanoramaMultiRow, {0, 0}, 1);
    ImageManageWidget& panel = *window.imageManager;
    IMTreeItem* before = panel.imageItem(1);
    panel.largeThumbsAction->trigger();
    IMTreeItem* after = panel.imageItem(1);
    EXPECT_NE(after, before);
    EXPECT_EQ(panel.thumbSize, 2);
    EXPECT_EQ(panel.imageTree->iconSize().width(), int(128 * dpiScaleFactor(panel.imageTree)));
    EXPECT_TRUE(panel.largeThumbsAction->isChecked());
    EXPECT_FALSE(panel.smallThumbsAction->isChecked());
    panel.largeThumbsAction->trigger();
    EXPECT_EQ(panel.imageItem(1), after);
    EXPECT_TRUE(panel.largeThumbsAction->isChecked()) << "the action stays checked";
}

// ---- Selection and current row.

TEST_F(ImageManagerPanel, SelectionAndCurrentRowMirrorTheDocument)
{
    MDIChildWin& window = open(kPanoramaMultiRow, {0, 0, 0, 0, 0, 0}, 10);
    ImageManageWidget& panel = *window.imageManager;
    // The panel's selection reaches the document, and the document's
    // selection comes back to the same tree.
    EXPECT_TRUE(panel.selectImages({2, 5}));
    EXPECT_EQ(selectedImages(*window.panorama()), (std::vector<int32_t>{2, 5}));
    EXPECT_FALSE(panel.selectImages({2, 5}));
    EXPECT_TRUE(panel.imageItem(2)->isSelected());
    EXPECT_TRUE(panel.imageItem(5)->isSelected());
    EXPECT_FALSE(panel.imageItem(3)->isSelected());
    EXPECT_TRUE(window.setSelectedImages({3}));
    EXPECT_TRUE(panel.imageItem(3)->isSelected());
    EXPECT_FALSE(panel.imageItem(2)->isSelected());
    EXPECT_EQ(selectedImages(*window.panorama()), (std::vector<int32_t>{3}));
    // The document's selection reaches the tree in one step per direction,
    // so the document hears of it once, not once per row.
    QSignalSpy reports(panel.imageTree, &IMTreeWidget::itemSelectionChanged);
    EXPECT_TRUE(window.setSelectedImages({0, 1, 3, 4, 5}));
    EXPECT_EQ(reports.count(), 1);
    EXPECT_EQ(selectedImages(*window.panorama()), (std::vector<int32_t>{0, 1, 3, 4, 5}));
    reports.clear();
    EXPECT_TRUE(window.setSelectedImages({2}));
    EXPECT_EQ(reports.count(), 2);
    EXPECT_EQ(selectedImages(*window.panorama()), (std::vector<int32_t>{2}));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(panel.imageItem(k)->isSelected(), k == 2) << k;
    EXPECT_TRUE(window.setSelectedImages({3}));

    // The current row: set quietly, answered false when it already is.
    window.modeController()->currentIndex = 0;
    EXPECT_TRUE(panel.setCurrentImage(4));
    EXPECT_EQ(window.modeController()->currentIndex, 0) << "the panel's own change is not echoed";
    EXPECT_EQ(panel.currentImageRow(), 4);
    EXPECT_FALSE(panel.setCurrentImage(4));
    EXPECT_TRUE(panel.setCurrentImage(-1));
    EXPECT_EQ(panel.currentImageRow(), -1);
    EXPECT_FALSE(panel.setCurrentImage(-1));
    // The user's current row reaches the document.
    panel.imageTree->setCurrentIndex(indexOf(panel, 1, 0));
    EXPECT_EQ(window.modeController()->currentIndex, 1);
    panel.hide();
    EXPECT_EQ(panel.currentImageRow(), -1);
    // Showing again mirrors what the document chose meanwhile.
    for (size_t k = 0; k < 6; ++k)
        window.panorama()->images[k]->selected = k == 1;
    window.modeController()->currentIndex = 5;
    panel.show();
    EXPECT_TRUE(panel.imageItem(1)->isSelected());
    EXPECT_FALSE(panel.imageItem(3)->isSelected());
    EXPECT_EQ(panel.currentImageRow(), 5);
}

// ---- Preferences and optimisation.

TEST_F(ImageManagerPanel, ThePreferenceMenuSwitchesTheSelectiveFlags)
{
    MDIChildWin& window = open(kPanoramaMultiRow, {0, 0, 0}, 10);
    ImageManageWidget& panel = *window.imageManager;
    auto& pano = dynamic_cast<PanoramaMultiRow&>(*window.panorama());
    for (InputImage* image : pano.images)
        pano.selectedImages.append(image);
    PanoramaState& state = window.document()->state;
    state.flags = 0;
    state.realignPending = 0;
    emit panel.prefsMenu->aboutToShow();
    EXPECT_TRUE(panel.selectiveAlignmentAction->isEnabled());
    EXPECT_FALSE(panel.viewpointAction->isChecked());
    panel.viewpointAction->trigger();
    EXPECT_EQ(state.flags, 1);
    EXPECT_EQ(state.realignPending, 0);
    EXPECT_FALSE(panel.imageTree->isColumnHidden(4));
    panel.selectiveAlignmentAction->trigger();
    EXPECT_EQ(state.flags, 3);
    EXPECT_EQ(state.realignPending, 1);
    // Off again: the first aligned image becomes the fixed reference.
    panel.selectiveAlignmentAction->trigger();
    EXPECT_EQ(state.flags, 1);
    EXPECT_EQ(pano.images[0]->optimizeFlags & 7u, 0u);
    EXPECT_EQ(pano.images[1]->optimizeFlags & 7u, 7u);
    panel.selectiveExposureAction->trigger();
    EXPECT_EQ(state.flags, 5);
    // Before matching the selective entries are disabled.
    state.stage = 1;
    panel.refresh(false, false);
    emit panel.prefsMenu->aboutToShow();
    EXPECT_FALSE(panel.selectiveAlignmentAction->isEnabled());
    EXPECT_FALSE(panel.selectiveExposureAction->isChecked());
    EXPECT_TRUE(panel.viewpointAction->isEnabled());
}

TEST_F(ImageManagerPanel, OptimiseCommandsNameTheirKindAndWaitForModalWindows)
{
    MDIChildWin& window = open(kPanoramaMultiRow, {0, 0}, 10);
    ImageManageWidget& panel = *window.imageManager;
    EXPECT_TRUE(panel.ui->optimizeButton->isEnabled());
    emit panel.optimizeMenu->aboutToShow();
    EXPECT_TRUE(panel.ui->actionFullRealign->isEnabled());
    emit panel.ui->optimizeButton->clicked();
    panel.ui->actionOneStepOptimize->trigger();
    panel.ui->actionTwoStepOptimize->trigger();
    panel.ui->actionFullRealign->trigger();
    EXPECT_EQ(calls, (std::vector<QString>{"realignPanorama (1)", "realignPanorama (0)", "realignPanorama (1)",
                                           "realignPanorama (2)"}));
    calls.clear();
    QDialog modal(&guiMainWindow());
    modal.setModal(true);
    modal.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    emit panel.ui->optimizeButton->clicked();
    panel.ui->actionTwoStepOptimize->trigger();
    EXPECT_TRUE(calls.empty());
    modal.hide();
    // Before matching the menu's kinds are disabled.
    window.document()->state.stage = 2;
    panel.refresh(false, false);
    emit panel.optimizeMenu->aboutToShow();
    EXPECT_FALSE(panel.ui->actionOneStepOptimize->isEnabled());
    EXPECT_FALSE(panel.ui->optimizeButton->isEnabled());
}

// ---- Links.

TEST_F(ImageManagerPanel, ImageLinksSendTheirParameterCodeWithTheCurrentImage)
{
    MDIChildWin& window = open(kPanoramaMultiRow, {0, 0, 0}, 10);
    ImageManageWidget& panel = *window.imageManager;
    panel.setCurrentImage(2);
    const struct {
        const char* anchor;
        const char* call;
    } cases[] = {
        {"yaw", "editImageAlignment (2, 1)"},      {"pitch", "editImageAlignment (2, 2)"},
        {"roll", "editImageAlignment (2, 3)"},     {"vp", "editImageAlignment (2, 4)"},
        {"vp1", "editImageAlignment (2, 4)"},      {"vp5", "editImageAlignment (2, 8)"},
        {"exposure", "onImageLinkActivated (2, 9)"}, {"wbblue", "onImageLinkActivated (2, 11)"},
        {"lens", nullptr},                         {"nothing", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor);
        calls.clear();
        panel.onItemLinkActivated(indexOf(panel, 2, 3), QString::fromLatin1(c.anchor));
        EXPECT_EQ(calls, c.call ? std::vector<QString>{QString::fromLatin1(c.call)} : std::vector<QString>{});
    }
    // Group links: the focal-length presets; image links there do nothing.
    calls.clear();
    const QModelIndex group = panel.imageTree->model->indexFromItem(topItem(panel, 0), 0);
    panel.onItemLinkActivated(group, QStringLiteral("focal2"));
    panel.onItemLinkActivated(group, QStringLiteral("yaw"));
    panel.onItemLinkActivated(QModelIndex(), QStringLiteral("yaw"));
    EXPECT_EQ(calls, std::vector<QString>{"actionPresets"});
}

TEST_F(ImageManagerPanel, MovingBetweenTheLensAndVignettingLinksRebuildsTheGroupRow)
{
    MDIChildWin& window = open(kPanoramaMultiRow, {0, 0}, 10);
    ImageManageWidget& panel = *window.imageManager;
    IMTreeItem* group = topItem(panel, 0);
    IMTreeModel* model = panel.imageTree->model;
    const QModelIndex index = model->indexFromItem(group, 0);
    const QString labels = group->text(0);
    auto hover = [&](const char* anchor) {
        group->cells[0].hoveredLink = QString::fromLatin1(anchor);
        emit model->dataChanged(index, index, {});
    };
    hover("lens");
    EXPECT_TRUE(group->lensHover);
    const QString lens = group->text(0);
    EXPECT_NE(lens, labels);
    hover("vign");
    EXPECT_TRUE(group->vignHover);
    EXPECT_FALSE(group->lensHover);
    const QString vign = group->text(0);
    EXPECT_NE(vign, lens);
    // Within the same link nothing is rebuilt.
    group->setData(0, Qt::DisplayRole, QStringLiteral("kept"));
    hover("vign");
    EXPECT_EQ(group->text(0), QStringLiteral("kept"));
    hover("");
    EXPECT_FALSE(group->vignHover);
    EXPECT_EQ(group->text(0), labels);
}

TEST_F(ImageManagerPanel, ACancelledLensDialogChangesNothing)
{
    MDIChildWin& window = open(kPanoramaMultiRow, {0, 0}, 10);
    ImageManageWidget& panel = *window.imageManager;
    window.document()->state.realignPending = 0;
    IMTreeItem* group = topItem(panel, 0);
    const QModelIndex index = panel.imageTree->model->indexFromItem(group, 0);
    const QString before = group->text(0);
    panel.onItemLinkActivated(index, QStringLiteral("vign"));
    EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString>{"vdr::LensParametersDialog"});
    EXPECT_EQ(window.document()->state.realignPending, 0);
    EXPECT_EQ(group->text(0), before);
    EXPECT_FALSE(panel.ui->optimizeButton->font().bold());
    // Accepted: a new optimisation is due.
    guiRecorder().modalAnswers.push_back([](QDialog&) { return int(QDialog::Accepted); });
    panel.onItemLinkActivated(index, QStringLiteral("lens"));
    EXPECT_EQ(window.document()->state.realignPending, 1);
    EXPECT_TRUE(panel.ui->optimizeButton->font().bold());
}

// ---- Check boxes.

TEST_F(ImageManagerPanel, TheViewpointBoxReachesEverySelectedImageAndTheNoticeComesOnce)
{
    MDIChildWin& window = open(kPanoramaMultiRow, {0, 0, 0, 0}, 10);
    ImageManageWidget& panel = *window.imageManager;
    PanoramaBase& pano = *window.panorama();
    appSettings.form.showViewpointNotice = true;
    window.document()->state.realignPending = 0;
    panel.selectImages({0, 1, 2});
    setCheck(panel, 1, 4, true);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const bool on = k < 3;
        EXPECT_EQ(panel.imageItem(k)->checkState(4), on ? 2 : 0);
        EXPECT_EQ(pano.images[size_t(k)]->optimizeFlags, on ? 0x1DFu : 7u);
    }
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_TRUE(guiRecorder().prompts[0].hintCheckBox);
    EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Hinweis"));
    EXPECT_TRUE(pano.options->viewpointNoticeShown);
    EXPECT_EQ(window.document()->state.realignPending, 1);
    // Unticking keeps the orientation bits and clears the higher ones.
    setCheck(panel, 0, 4, false);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(pano.images[size_t(k)]->optimizeFlags, 7u) << k;
    setCheck(panel, 0, 4, true);
    EXPECT_EQ(guiRecorder().prompts.size(), 1u) << "once per panorama";

    // Another panorama: the notice again, until its check box is ticked.
    MDIChildWin& second = open(kPanoramaMultiRow, {0, 0}, 10);
    ImageManageWidget& other = *second.imageManager;
    guiRecorder().promptAnswers.push_back({QMessageBox::Ok, -1, true});
    setCheck(other, 0, 4, true);
    EXPECT_EQ(guiRecorder().prompts.size(), 2u);
    EXPECT_FALSE(appSettings.form.showViewpointNotice);
    second.document()->options.viewpointNoticeShown = false;
    setCheck(other, 1, 4, true);
    EXPECT_EQ(guiRecorder().prompts.size(), 2u) << "never after its box was ticked";
}

TEST_F(ImageManagerPanel, OrientationAndExposureBoxesSwitchTheirBitsOnTheSelectedRows)
{
    MDIChildWin& window = open(kPanoramaMultiRow, {0, 0, 0}, 10);
    ImageManageWidget& panel = *window.imageManager;
    PanoramaBase& pano = *window.panorama();
    window.document()->state.flags = 1 | 2 | 4;
    panel.refresh(true, true);
    for (InputImage* image : pano.images)
        image->optimizeFlags = 7u | 0x1D8u;
    window.document()->state.realignPending = 0;
    panel.selectImages({0, 2});
    ASSERT_EQ(panel.imageItem(0)->checkState(3), 2);
    setCheck(panel, 0, 3, false);
    EXPECT_EQ(pano.images[0]->optimizeFlags, 0x1D8u);
    EXPECT_EQ(pano.images[2]->optimizeFlags, 0x1D8u);
    EXPECT_EQ(pano.images[1]->optimizeFlags, 0x1DFu);
    EXPECT_EQ(panel.imageItem(2)->checkState(3), 0);
    EXPECT_EQ(window.document()->state.realignPending, 0) << "unticking calls for no optimisation";
    setCheck(panel, 2, 5, false);
    EXPECT_EQ(pano.images[0]->extraFlags & 1u, 0u);
    EXPECT_EQ(pano.images[2]->extraFlags & 1u, 0u);
    EXPECT_EQ(pano.images[1]->extraFlags & 1u, 1u);
    EXPECT_EQ(window.document()->state.realignPending, 0);
    setCheck(panel, 2, 5, true);
    EXPECT_EQ(pano.images[0]->extraFlags & 1u, 1u);
    EXPECT_EQ(window.document()->state.realignPending, 1);
    // Before matching, ticking leaves it clear.
    window.document()->state.stage = 1;
    window.document()->state.realignPending = 0;
    panel.refresh(false, false);
    setCheck(panel, 0, 3, true);
    EXPECT_EQ(pano.images[0]->optimizeFlags, 0x1DFu);
    EXPECT_EQ(window.document()->state.realignPending, 0);
}

// ---- Seen working.

TEST_F(ImageManagerPanel, SeenWorkingInAMultiRowDocument)
{
    MDIChildWin& window = open(kPanoramaMultiRow, {0, 0, 0, 0, 0, 0}, 10);
    window.document()->state.flags = 1 | 2 | 4;
    ImageManageWidget& panel = *window.imageManager;
    panel.refresh(true, true);
    EXPECT_EQ(window.inner->dockWidgetArea(&panel), Qt::RightDockWidgetArea);
    EXPECT_TRUE(panel.isVisible());
    window.document()->state.realignPending = 0;
    for (int image : {2, 5}) {
        const QModelIndex index = indexOf(panel, image, 0);
        panel.imageTree->scrollTo(index);
        const QRect rect = panel.imageTree->visualRect(index);
        ASSERT_FALSE(rect.isEmpty()) << image;
        QTest::mouseClick(panel.imageTree->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
    }
    EXPECT_EQ(selectedImages(*window.panorama()), (std::vector<int32_t>{2, 5}));
    setCheck(panel, 2, 3, false);
    EXPECT_EQ(window.panorama()->images[2]->optimizeFlags & 7u, 0u);
    EXPECT_EQ(window.panorama()->images[5]->optimizeFlags & 7u, 0u);
    EXPECT_EQ(window.panorama()->images[0]->optimizeFlags & 7u, 7u);
    EXPECT_EQ(window.document()->state.realignPending, 0);

    window.inner->addDockWidget(Qt::BottomDockWidgetArea, &panel);
    QApplication::processEvents();
    EXPECT_EQ(appSettings.imageManager.dockArea, 8);
    const int height = panel.ui->dockWidgetContents->height();
    window.close();
    deliverPostedEvents();
    EXPECT_EQ(appSettings.imageManager.dockArea, 8);
    EXPECT_EQ(appSettings.imageManager.height, height);
}

TEST_F(ImageManagerPanel, TheCloseButtonHandsThePanelBackToItsWindow)
{
    MDIChildWin& window = open(kPanoramaMultiRow, {0, 0}, 10);
    ImageManageWidget* panel = window.imageManager;
    EXPECT_FALSE(panel->close());
    deliverPostedEvents();
    EXPECT_EQ(window.imageManager, nullptr);
}

TEST_F(ImageManagerPanel, ToolBarAndContextMenuHoldTheMainWindowsActions)
{
    MDIChildWin& window = open(kPanoramaMultiRow, {0, 0}, 10);
    ImageManageWidget& panel = *window.imageManager;
    const Ui::KorvaneQTClass& m = *guiMainWindow().ui;
    auto* bar = panel.toolBarHost->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> actions = bar->actions();
    EXPECT_FALSE(panel.toolBarHost->isWindow());
    EXPECT_TRUE(bar->isVisible());
    ASSERT_GE(actions.size(), 5);
    EXPECT_EQ(actions[0], m.actionImportImages2);
    EXPECT_EQ(actions[1], m.actionRemoveSelectedImages);
    EXPECT_EQ(actions[2], m.actionReplaceImages);
    EXPECT_EQ(actions.back(), panel.ui->actionSelectiveParameters);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(panel.ui->actionSelectiveParameters));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
    const QList<QAction*> menu = panel.contextMenu->actions();
    ASSERT_EQ(menu.size(), 13);
    EXPECT_EQ(menu[5], m.actionEditKeyPoints);
    EXPECT_EQ(menu.back(), m.actionReplaceImages);
    // A single-row panel has no optimise button and names its offsets.
    MDIChildWin& single = open(kPanoramaSingleRow, {0, 0}, 10);
    EXPECT_TRUE(single.imageManager->ui->bottomWidget->isHidden());
    EXPECT_EQ(single.imageManager->contextMenu->actions().size(), 14);
    EXPECT_EQ(single.imageManager->imageTree->model->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("Ausrichtung (x-Offset|y-Offset)"));
}

TEST_F(ImageManagerPanel, TheContextMenuIsTheMainWindowsWhileImagesAreBeingSelected)
{
    MDIChildWin& window = open(kPanoramaMultiRow, {0, 0}, 10);
    ImageManageWidget& panel = *window.imageManager;
    QMenu* inputImages = guiMainWindow().ui->menuInputImages;
    for (int32_t mode : {ToolMode::ImageSelection, ToolMode::None}) {
        SCOPED_TRACE(mode);
        window.toolMode = mode;
        QSignalSpy main(inputImages, &QMenu::aboutToShow);
        QSignalSpy own(panel.contextMenu, &QMenu::aboutToShow);
        // The menu runs its own loop: closed as soon as it shows.
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        panel.on_imageTree_customContextMenuRequested(QPoint(4, 4));
        EXPECT_EQ(main.count(), mode == ToolMode::ImageSelection ? 1 : 0);
        EXPECT_EQ(own.count(), mode == ToolMode::ImageSelection ? 0 : 1);
    }
}

TEST(ImageManagerOnX, TheDocumentWindowWithItsPanelIsGrabbed)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    AppSettings saved = appSettings;
    appSettings.imageManager.dockArea = 2;
    QPointer<MDIChildWin> window = new MDIChildWin(guiMainWindow().mdiArea, L"Verwaltung", kPanoramaMultiRow);
    PanoramaBase* pano = window->panorama();
    korvane::test::addTestImages(*pano, 6, 96, 64);
    for (size_t k = 0; k < pano->images.size(); ++k) {
        pano->images[k]->lensGroup = int(k / 4);
        pano->images[k]->thumbnail = std::make_unique<PanoImage>(*pano->images[k]->image);
    }
    window->document()->state.stage = 10;
    window->document()->state.flags = 1 | 2 | 4;
    window->resize(1000, 640);
    window->show();
    guiMainWindow().setCurrentDocumentWindowForTest(window);
    window->showImageManager();
    ASSERT_NE(window->imageManager, nullptr);
    window->imageManager->selectImages({1, 4});
    QTest::qWait(50);
    korvane::test::saveTestScreen(window->grab().toImage(), "imagemanager-panel-x.png");
    guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
    delete window.data();
    deliverPostedEvents();
    appSettings = saved;
}

} // namespace
} // namespace vdr
