// The panorama size dialog as the scale command fills it: the edits, the
// ratio coupling, the print size and the values kept for the run.

#include <gtest/gtest.h>

#include <QTest>

#include "app/AppSettings.h"
#include "ui/GuiTestSupport.h"
#include "ui/dialogs/SizeDialog.h"

namespace {

class PanoramaSize : public ::testing::Test {
protected:
    void SetUp() override
    {
        keepRatio = vdr::sizeDialogKeepRatio;
        unit = vdr::sizeDialogUnit;
        dpi = vdr::sizeDialogDpi;
    }
    void TearDown() override
    {
        vdr::sizeDialogKeepRatio = keepRatio;
        vdr::sizeDialogUnit = unit;
        vdr::sizeDialogDpi = dpi;
    }
    // Filled as the scale command fills it.
    static void fill(vdr::SizeDialog& d, int width, int height, int resolution)
    {
        d.originalWidth = d.newWidth = float(width);
        d.originalHeight = d.newHeight = float(height);
        vdr::sizeDialogDpi = resolution;
        d.dpiEdit->setValue(resolution);
        d.connectEdits();
    }
    int keepRatio = 1, unit = 1, dpi = 100;
};

TEST_F(PanoramaSize, OpensWithTheSizesPercentagesAndPrintSizeInCentimetres)
{
    vdr::sizeDialogUnit = 1;
    vdr::SizeDialog d(nullptr);
    fill(d, 4000, 2000, 72);
    d.show();
    EXPECT_EQ(d.pixelXEdit->value(), 4000);
    EXPECT_EQ(d.pixelYEdit->value(), 2000);
    EXPECT_EQ(d.prozXEdit->value(), 100);
    EXPECT_EQ(d.prozYEdit->value(), 100);
    EXPECT_EQ(d.sizeLabel->text(), QStringLiteral("141.11 x 70.56 ")) << "the C decimal point in every locale";
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Panorama skalieren"));
}

TEST_F(PanoramaSize, TheKeptRatioCouplesBothSides)
{
    vdr::sizeDialogKeepRatio = 1;
    vdr::SizeDialog d(nullptr);
    fill(d, 4000, 2000, 72);
    ASSERT_TRUE(d.ratioBox->isChecked());
    d.prozXEdit->setValue(50);
    EXPECT_EQ(d.newWidth, 2000.5f) << "scaled to its integer part";
    EXPECT_EQ(d.newHeight, 1000.0f);
    EXPECT_EQ(d.pixelXEdit->value(), 2000);
    EXPECT_EQ(d.pixelYEdit->value(), 1000);
    EXPECT_EQ(d.prozYEdit->value(), 50);
    d.pixelXEdit->setValue(3001);
    EXPECT_EQ(d.pixelYEdit->value(), 1501);
    EXPECT_EQ(d.newHeight, 1501.0f);
    EXPECT_EQ(d.prozYEdit->value(), d.prozXEdit->value()) << "copied, not computed";
    EXPECT_EQ(d.prozXEdit->value(), 75);
    d.pixelYEdit->setValue(500);
    EXPECT_EQ(d.newWidth, 1000.0f);
    EXPECT_EQ(d.prozXEdit->value(), 25);
}

TEST_F(PanoramaSize, WithoutTheRatioEachEditChangesOnlyItsSide)
{
    vdr::sizeDialogKeepRatio = 0;
    vdr::SizeDialog d(nullptr);
    fill(d, 1000, 500, 72);
    d.pixelXEdit->setValue(800);
    EXPECT_EQ(d.newHeight, 500.0f);
    EXPECT_EQ(d.prozXEdit->value(), 80);
    EXPECT_EQ(d.prozYEdit->value(), 100);
    d.prozXEdit->setValue(33);
    EXPECT_EQ(d.newWidth, 330.5f) << "kept with its fraction";
    EXPECT_EQ(d.pixelXEdit->value(), 330);
    d.prozYEdit->setValue(10);
    EXPECT_EQ(d.newHeight, 50.5f);
    EXPECT_EQ(d.newWidth, 330.5f);
    // Ticking the ratio derives the height from the width.
    d.ratioBox->setChecked(true);
    EXPECT_EQ(d.pixelYEdit->value(), 165);
}

TEST_F(PanoramaSize, TheUnitsDecimalsAndTheRoundedUpPercentage)
{
    vdr::SizeDialog d(nullptr);
    fill(d, 4000, 2000, 100);
    d.mBox->setCurrentIndex(0);
    EXPECT_EQ(d.sizeLabel->text(), QStringLiteral("1016.0 x 508.0 "));
    d.mBox->setCurrentIndex(2);
    EXPECT_EQ(d.sizeLabel->text(), QStringLiteral("40.00 x 20.00 "));
    d.dpiEdit->setValue(200);
    EXPECT_EQ(d.sizeLabel->text(), QStringLiteral("20.00 x 10.00 "));

    vdr::SizeDialog narrow(nullptr);
    fill(narrow, 40, 20, 72);
    EXPECT_EQ(narrow.prozXEdit->value(), 101);
    EXPECT_EQ(narrow.pixelXEdit->value(), 40);
}

TEST_F(PanoramaSize, RatioAndUnitSurviveAReopeningTheResolutionDoesNot)
{
    vdr::sizeDialogKeepRatio = 1;
    vdr::sizeDialogUnit = 1;
    {
        vdr::SizeDialog d(nullptr);
        fill(d, 4000, 2000, 72);
        d.ratioBox->setChecked(false);
        d.mBox->setCurrentIndex(2);
        d.dpiEdit->setValue(300);
        d.on_buttonBox_accepted();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(vdr::sizeDialogKeepRatio, 0);
    EXPECT_EQ(vdr::sizeDialogUnit, 2);
    EXPECT_EQ(vdr::sizeDialogDpi, 300);
    vdr::SizeDialog again(nullptr);
    EXPECT_FALSE(again.ratioBox->isChecked());
    EXPECT_EQ(again.mBox->currentIndex(), 2);
    EXPECT_EQ(again.dpiEdit->value(), vdr::appSettings.stitch.defaultDPI) << "starts from the default resolution";
    fill(again, 4000, 2000, 96);
    EXPECT_EQ(again.dpiEdit->value(), 96) << "then the panorama's own";
}

TEST_F(PanoramaSize, ASizeBeyondThePixelEditsIsLimitedToWhatTheyShow)
{
    vdr::sizeDialogKeepRatio = 1;
    vdr::SizeDialog d(nullptr);
    fill(d, 40000, 20000, 72);
    d.prozXEdit->setValue(1000);
    EXPECT_EQ(d.pixelXEdit->value(), 300000);
    EXPECT_EQ(d.newWidth, 300000.0f);
    EXPECT_EQ(d.pixelYEdit->value(), 150000);
    EXPECT_EQ(d.newHeight, 150000.0f);
    // A derived side beyond the range, too: a tall panorama's height.
    vdr::SizeDialog tall(nullptr);
    fill(tall, 1000, 40000, 72);
    tall.pixelXEdit->setValue(10000);
    EXPECT_EQ(tall.newHeight, 300000.0f);
    EXPECT_EQ(tall.pixelYEdit->value(), 300000);
}

} // namespace
