// The panorama-image import dialog over a document holding one imported
// image of a chosen size: the first guess, the slots, the two ways out and
// Escape, the horizon tool reading the dialog, and the document window
// going while the dialog shows.

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/DocumentModeController.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/SingleRowSettings.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/dialogs/PanoImportDialog.h"
#include "ui/tools/ToolboxDialog.h"
#include "view/ViewState.h"
#include "view/tools/HorizonMouseHandler.h"

namespace {

using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::singlerow::PanoramaSingleRow;

class PanoImport : public ::testing::Test {
protected:
    // No tool window shows around a case: a shown one takes the horizon
    // tool's updates the import dialog would get otherwise, and leaving the
    // dialog for the render stage shows one.
    void SetUp() override
    {
        guiRecorder().clear();
        saved = vdr::appSettings;
        if (vdr::toolWindow)
            vdr::toolWindow->hide();
    }
    void TearDown() override
    {
        if (dialog) {
            dialog->hide();
            delete dialog;
        }
        if (vdr::toolWindow)
            vdr::toolWindow->hide();
        documents.closeAll();
        guiMainWindow().endBusy(true);
        vdr::appSettings = saved;
        guiRecorder().clear();
    }
    // A single-row document holding one imported image of w x h, and the
    // dialog given it (not shown).
    PanoramaSingleRow& open(int32_t w, int32_t h, bool imported = true)
    {
        window = &documents.open(vdr::kPanoramaSingleRow, 1, 9);
        auto& pano = dynamic_cast<PanoramaSingleRow&>(*window->panorama());
        pano.images[0]->workImage = std::make_unique<vdr::PanoImage>(w, h, vdr::kPixelRgba8);
        if (imported)
            pano.setPanoramaAngle(180.0, 0.5);
        dialog = new vdr::PanoImportDialog(&guiMainWindow());
        dialog->setDocument(window, &pano);
        return pano;
    }
    static double horizon(const PanoramaSingleRow& pano) { return vdr::singlerow::horizonOf(*pano.options); }
    // The busy lock takes the file menu too, which nothing else disables.
    static bool menusLocked()
    {
        QMenuBar* bar = guiMainWindow().menuBar();
        for (QAction* action : bar->actions())
            if (action->menu() && action->menu()->objectName() == QLatin1String("menuFile"))
                return !action->isEnabled();
        ADD_FAILURE() << "no file menu";
        return false;
    }

    korvane::test::TestDocuments documents;
    vdr::MDIChildWin* window = nullptr;
    vdr::PanoImportDialog* dialog = nullptr;
    vdr::AppSettings saved;
};

TEST_F(PanoImport, ATwoToOneImageIsGuessedAsASphericalFullCircle)
{
    PanoramaSingleRow& pano = open(800, 400);
    dialog->show();
    EXPECT_TRUE(dialog->typeButton1->isChecked());
    EXPECT_EQ(dialog->typeButton1->text(), QStringLiteral("360°-Rundum-Panorama"));
    EXPECT_FALSE(dialog->typeButton2->isChecked());
    EXPECT_EQ(dialog->projectionBox->currentText(), QStringLiteral("Sphärisch"));
    EXPECT_FALSE(dialog->hfovEdit->isEnabled());
    EXPECT_DOUBLE_EQ(dialog->hfovEdit->value(), 360.0);
    EXPECT_DOUBLE_EQ(dialog->vfovEdit->value(), 180.0);
    EXPECT_DOUBLE_EQ(dialog->minTiltEdit->value(), -90.0);
    EXPECT_DOUBLE_EQ(dialog->maxTiltEdit->value(), 90.0);
    EXPECT_EQ(dialog->horizonEdit->value(), 50);
    EXPECT_EQ(pano.options->layout.fullCircle, 1);
    EXPECT_TRUE(dialog->textLabel->text().startsWith(QStringLiteral("Die folgenden Eingaben")));
    EXPECT_EQ(window->busy, 1) << "the main window is busy while it shows";
    EXPECT_TRUE(menusLocked());
}

TEST_F(PanoImport, AThreeToOneImageIsGuessedAsACylindricalWideAngle)
{
    PanoramaSingleRow& pano = open(600, 200);
    dialog->show();
    EXPECT_TRUE(dialog->typeButton2->isChecked());
    EXPECT_EQ(dialog->projectionBox->currentIndex(), 0);
    EXPECT_TRUE(dialog->hfovEdit->isEnabled());
    EXPECT_DOUBLE_EQ(dialog->hfovEdit->value(), 180.0);
    EXPECT_EQ(pano.options->layout.spherical, 0);
    EXPECT_EQ(pano.options->layout.fullCircle, 0);
    // The type buttons and the projection go into the panorama.
    QTest::mouseClick(dialog->typeButton1, Qt::LeftButton);
    EXPECT_EQ(pano.options->layout.fullCircle, 1);
    EXPECT_DOUBLE_EQ(pano.panoramaAngle, 360.0);
    EXPECT_FALSE(dialog->hfovEdit->isEnabled());
    dialog->projectionBox->setCurrentIndex(1);
    EXPECT_EQ(pano.options->layout.spherical, 1);
    QTest::mouseClick(dialog->typeButton2, Qt::LeftButton);
    EXPECT_EQ(pano.options->layout.fullCircle, 0);
    EXPECT_DOUBLE_EQ(pano.panoramaAngle, 180.0);
    dialog->hfovEdit->setValue(120.0);
    EXPECT_DOUBLE_EQ(pano.panoramaAngle, 120.0);
    EXPECT_DOUBLE_EQ(double(pano.angleRange.extent[1]), 120.0);
}

TEST_F(PanoImport, TheTiltsStayADegreeApart)
{
    PanoramaSingleRow& pano = open(600, 200);
    dialog->show();
    {
        const QSignalBlocker blocker(dialog->maxTiltEdit);
        dialog->maxTiltEdit->setValue(30.0);
    }
    dialog->minTiltEdit->setValue(40.0);
    EXPECT_DOUBLE_EQ(dialog->maxTiltEdit->value(), 41.0);
    EXPECT_NEAR(double(pano.angleRange.extent[3]), 41.0, 1e-6);
    EXPECT_NEAR(double(pano.angleRange.extent[2]), 40.0, 1e-6);
    dialog->maxTiltEdit->setValue(-20.0);
    EXPECT_DOUBLE_EQ(dialog->minTiltEdit->value(), -21.0);
    EXPECT_NEAR(double(pano.angleRange.extent[2]), -21.0, 1e-6);
}

TEST_F(PanoImport, TheHorizonEditCountsFromTheBottom)
{
    PanoramaSingleRow& pano = open(600, 200);
    dialog->show();
    dialog->horizonEdit->setValue(100);
    EXPECT_DOUBLE_EQ(horizon(pano), 0.0);
    EXPECT_DOUBLE_EQ(pano.horizon, 0.0);
    dialog->horizonEdit->setValue(0);
    EXPECT_DOUBLE_EQ(horizon(pano), 1.0);
    dialog->horizonEdit->setValue(25);
    EXPECT_DOUBLE_EQ(horizon(pano), 0.75);
}

TEST_F(PanoImport, APanoramaThatIsNoImportedImageMakesEverySlotANoOp)
{
    PanoramaSingleRow& pano = open(600, 200, false);
    const auto before = pano.angleRange;
    const double angle = pano.panoramaAngle;
    dialog->on_typeButton1_clicked();
    dialog->on_typeButton2_clicked();
    dialog->on_hfovEdit_valueChanged(90.0);
    dialog->on_vfovEdit_valueChanged(40.0);
    dialog->on_minTiltEdit_valueChanged(10.0);
    dialog->on_maxTiltEdit_valueChanged(20.0);
    dialog->on_horizonEdit_valueChanged(10);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(double(pano.angleRange.extent[i]), double(before.extent[i])) << i;
    EXPECT_EQ(pano.panoramaAngle, angle);
    EXPECT_EQ(pano.options->layout.fullCircle, 0);
}

TEST_F(PanoImport, EscapeLeavesTheToolModeWithoutARenderStage)
{
    open(800, 400);
    dialog->show();
    ASSERT_TRUE(menusLocked());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window->toolMode, vdr::ToolMode::None);
    EXPECT_EQ(window->busy, 0);
    EXPECT_FALSE(menusLocked());
    EXPECT_NE(window->toolMode, vdr::ToolMode::Render);
}

TEST_F(PanoImport, CroppingCentresTheFirstImageAndEntersTheRenderStage)
{
    PanoramaSingleRow& pano = open(800, 400);
    dialog->show();
    QTest::mouseClick(dialog->closeButton, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_DOUBLE_EQ(pano.images[0]->geometry.yaw, 180.0);
    EXPECT_EQ(pano.images[0]->geometry.pitch, 0.0);
    EXPECT_EQ(window->toolMode, vdr::ToolMode::Render);
}

TEST_F(PanoImport, StraighteningEntersTheHorizonToolOfTheImport)
{
    open(800, 400);
    dialog->show();
    QTest::mouseClick(dialog->horizonButton, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window->toolMode, vdr::ToolMode::Horizon3D);
    ASSERT_NE(vdr::toolWindow, nullptr);
    EXPECT_EQ(vdr::toolWindow->toolKind, 6);
    vdr::toolWindow->hide();
}

TEST_F(PanoImport, TheHorizonToolDescribesTheHorizonOnlyWhileTheDialogShows)
{
    vdr::KorvaneQT& main = guiMainWindow();
    PanoramaSingleRow& pano = open(800, 400);
    ASSERT_NE(vdr::uiCallbacks, nullptr);
    auto visible = vdr::uiCallbacks->ui.isImportDialogVisible;
    ASSERT_NE(visible, nullptr);
    vdr::PanoImportDialog* before = std::exchange(main.panoImportDialog, dialog);
    EXPECT_FALSE(visible());
    dialog->show();
    EXPECT_TRUE(visible());
    vdr::HorizonMouseHandler handler(window, window->document(), window->viewState.get(), window->renderer.get());
    vdr::RepaintRect rect;
    const int y = window->viewState->panoToScreenY(100);
    handler.mousePress(10, y, rect, 0, vdr::ButtonLeft);
    EXPECT_DOUBLE_EQ(horizon(pano), 0.25);
    EXPECT_EQ(dialog->horizonEdit->value(), 75);
    EXPECT_LT(double(pano.angleRange.extent[2]), 0.0) << "the tilt range refitted";
    EXPECT_GT(double(pano.angleRange.extent[3]), double(pano.angleRange.extent[2]));
    dialog->hide();
    EXPECT_FALSE(visible());
    // Hidden, the tool leaves the range alone.
    const double top = double(pano.angleRange.extent[2]);
    handler.mousePress(10, window->viewState->panoToScreenY(300), rect, 0, vdr::ButtonLeft);
    EXPECT_EQ(double(pano.angleRange.extent[2]), top);
    main.panoImportDialog = before;
}

TEST_F(PanoImport, TheDocumentWindowClosingWhileTheDialogShowsHidesItAndUnlocksTheMenus)
{
    open(800, 400);
    dialog->show();
    ASSERT_TRUE(menusLocked());
    korvane::test::closeDocumentWindows(documents.windows);
    documents.windows.clear();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->documentWindow(), nullptr);
    EXPECT_EQ(dialog->panorama(), nullptr);
    EXPECT_FALSE(menusLocked());
    // Later slots and keys find no document and touch nothing.
    dialog->on_typeButton1_clicked();
    dialog->updateControls(nullptr);
    dialog->show();
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTest::mouseClick(dialog->closeButton, Qt::LeftButton);
    EXPECT_FALSE(menusLocked());
}

} // namespace
