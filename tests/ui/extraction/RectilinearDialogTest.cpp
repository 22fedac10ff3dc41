// The projection extraction dialog driven through its form: the view it
// starts from, the projection switch, the edits, presets, last-used views,
// the aspect ratio box, the texts describing a view, the start-view
// selection of the web export and its picker.

#include <array>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "app/AppSettings.h"
#include "app/SettingsFile.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "support/TestPanorama.h"
#include "ui/extraction/RectilinearDialog.h"
#include "webtour/ExportParams.h"

namespace vdr {
namespace {

class RectilinearDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedStitch = appSettings.stitch;
        savedLastUsed = lastUsedViewSettings;
        for (ViewSettings& v : lastUsedViewSettings)
            v = ViewSettings();
        image = std::make_unique<KvRenderer::StreamImage>(72, 36, kPixelRgba8, true, 0);
    }
    void TearDown() override
    {
        appSettings.stitch = savedStitch;
        lastUsedViewSettings = savedLastUsed;
    }
    // A dialog on a panorama of the given horizontal extent, not shown.
    std::unique_ptr<RectilinearDialog> open(double extent, bool wraps = false)
    {
        auto d = std::make_unique<RectilinearDialog>(nullptr);
        d->setSourcePanorama(image.get(), extent, -90.0, 90.0, true, wraps, nullptr, nullptr, nullptr, nullptr);
        return d;
    }

    AppSettings::Stitch savedStitch;
    std::array<ViewSettings, 4> savedLastUsed;
    std::unique_ptr<KvRenderer::StreamImage> image;
};

TEST_F(RectilinearDialogTest, ANewViewIsCentredOnThePanoramaAndOpensOnTheOverview)
{
    const struct {
        double extent;
        double pan, hfov;
    } cases[] = {{90.0, 45.0, 90.0}, {360.0, 180.0, 100.0}};
    for (const auto& c : cases) {
        auto d = open(c.extent, c.extent >= 360.0);
        EXPECT_EQ(d->ui->projectionBox->currentIndex(), 0) << c.extent;
        EXPECT_EQ(d->viewSettings.projection, 0);
        EXPECT_DOUBLE_EQ(d->viewSettings.pan, c.pan) << c.extent;
        EXPECT_DOUBLE_EQ(d->viewSettings.hfov, c.hfov) << c.extent;
        EXPECT_FALSE(d->viewSettings.isSet);
        EXPECT_EQ(d->ui->tabWidget->count(), 1) << "the result tab comes with the first render";
        EXPECT_TRUE(d->ui->okCancelBox->isHidden());
    }
}

TEST_F(RectilinearDialogTest, AStoredViewOpensOnTheOverviewAndHidingStoresTheView)
{
    korvane::test::TestPanorama panorama;
    ViewSettings& stored = panorama.options->viewSettings;
    stored.isSet = true;
    stored.projection = 64;
    stored.pan = 77;
    stored.tilt = 5;
    stored.hfov = 180;
    stored.outputWidth = 1234;
    stored.interpolation = 9;
    appSettings.stitch.projectionInterpolation = 3;
    {
        RectilinearDialog d(nullptr);
        d.setSourcePanorama(image.get(), 360.0, -90.0, 90.0, true, true, nullptr, &panorama, nullptr, nullptr);
        EXPECT_EQ(d.ui->projectionBox->currentIndex(), 0);
        EXPECT_EQ(d.viewSettings.projection, 0);
        EXPECT_EQ(d.viewSettings.interpolation, 3) << "the program setting wins";
        EXPECT_DOUBLE_EQ(d.viewSettings.outputWidth, 1234.0);
        d.ui->projectionBox->setCurrentIndex(2);
        EXPECT_DOUBLE_EQ(d.viewSettings.pan, 77.0);
        EXPECT_DOUBLE_EQ(d.ui->paniniHfovEdit->value(), 180.0);
        d.show();
        d.ui->paniniPanEdit->setValue(90.0);
        d.editTimerTimer(false);
        d.hide();
    }
    EXPECT_TRUE(stored.isSet);
    EXPECT_EQ(stored.projection, 64);
    EXPECT_DOUBLE_EQ(stored.pan, 90.0);
    EXPECT_EQ(stored.interpolation, 3);
}

TEST_F(RectilinearDialogTest, TheProjectionTablesMapKindsAndIndicesBothWays)
{
    auto d = open(360.0, true);
    ASSERT_EQ(d->projections.size(), 16u);
    ASSERT_EQ(d->ui->projectionBox->count(), 16);
    for (int i = 0; i < 16; ++i) {
        const int kind = static_cast<int>(d->projections[i].kind);
        EXPECT_EQ(d->projectionIndexForKind(kind), i);
        EXPECT_EQ(d->ui->projectionBox->itemData(i).toInt(), kind);
        d->ui->projectionBox->setCurrentIndex(i);
        EXPECT_EQ(d->currentProjectionKind(), kind);
    }
    EXPECT_EQ(d->projectionIndexForKind(256), 1) << "converging verticals count as rectilinear";
    EXPECT_EQ(d->projectionIndexForKind(256, true), 0);
    EXPECT_EQ(d->projectionIndexForKind(12345), 0);
}

TEST_F(RectilinearDialogTest, PreviousAndNextWrapAroundAndSkipTheOverview)
{
    auto d = open(360.0, true);
    d->ui->projectionBox->setCurrentIndex(15);
    d->stepProjection(1);
    EXPECT_EQ(d->ui->projectionBox->currentIndex(), 1);
    d->stepProjection(-1);
    EXPECT_EQ(d->ui->projectionBox->currentIndex(), 15);
    d->ui->projectionBox->setCurrentIndex(3);
    d->nextButton->click();
    EXPECT_EQ(d->ui->projectionBox->currentIndex(), 4);
    d->previousButton->click();
    EXPECT_EQ(d->ui->projectionBox->currentIndex(), 3);
    d->overviewButton->click();
    EXPECT_EQ(d->ui->projectionBox->currentIndex(), 0);
}

TEST_F(RectilinearDialogTest, SwitchingProjectionsShowsTheirPagesAndLimits)
{
    auto d = open(360.0, true);
    d->ui->outputSizeEdit->setValue(50.0);
    d->ui->projectionBox->setCurrentIndex(5);
    EXPECT_EQ(d->viewSettings.projection, 0x20000);
    EXPECT_EQ(d->ui->projectionWidget->currentWidget(), d->ui->fisheyeWidgetPage);
    EXPECT_DOUBLE_EQ(d->ui->fisheyeFovEdit->value(), 180.0) << "the orthographic fisheye shows 180";
    EXPECT_DOUBLE_EQ(d->ui->fisheyeFovEdit->maximum(), 180.0);
    EXPECT_DOUBLE_EQ(d->ui->outputSizeEdit->value(), 100.0) << "coming from the overview";
    EXPECT_TRUE(d->ui->fisheyeFullframe->isHidden());

    // Between projections the percentage stays only under its lock; without
    // it the pixel size stays.
    d->ui->outputSizeEdit->setValue(50.0);
    const double width = d->viewSettings.outputWidth;
    d->ui->projectionBox->setCurrentIndex(4);
    EXPECT_DOUBLE_EQ(d->viewSettings.outputWidth, width);
    d->ui->lockPercentageButton->setChecked(true);
    d->ui->outputSizeEdit->setValue(50.0);
    d->ui->projectionBox->setCurrentIndex(5);
    EXPECT_DOUBLE_EQ(d->ui->outputSizeEdit->value(), 50.0) << "the locked percentage stays";
    d->ui->lockPercentageButton->setChecked(false);
    d->ui->projectionBox->setCurrentIndex(4);
    EXPECT_FALSE(d->ui->fisheyeFullframe->isHidden());
    EXPECT_DOUBLE_EQ(d->ui->fisheyeFovEdit->maximum(), 360.0);

    d->ui->fisheyeFovEdit->setValue(250.0);
    d->editTimerTimer(false);
    EXPECT_DOUBLE_EQ(d->viewSettings.fisheyeFov, 250.0);
    d->ui->fisheyeEffectEdit->setValue(0.0);
    EXPECT_DOUBLE_EQ(d->viewSettings.fisheyeEffect, 0.0);
    EXPECT_DOUBLE_EQ(d->viewSettings.fisheyeFov, 170.0) << "no fisheye effect caps the field of view";
    EXPECT_DOUBLE_EQ(d->ui->fisheyeFovEdit->value(), 170.0);

    d->ui->projectionBox->setCurrentIndex(3);
    EXPECT_EQ(d->viewSettings.projection, 8);
    EXPECT_TRUE(d->ui->fisheyeEffectEdit->isHidden());
    d->ui->projectionBox->setCurrentIndex(2);
    EXPECT_EQ(d->ui->projectionWidget->currentWidget(), d->ui->paniniWidgetPage);
    d->ui->projectionBox->setCurrentIndex(11);
    EXPECT_EQ(d->ui->projectionWidget->currentWidget(), d->ui->mapWidgetPage);
    EXPECT_TRUE(d->ui->mapValidButton->isHidden()) << "transverse kinds";
    EXPECT_EQ(d->ui->mapFovLabel->disabledText, QStringLiteral("Vert. Sichtfeld (VFoV):"));
    d->ui->projectionBox->setCurrentIndex(6);
    EXPECT_FALSE(d->ui->mapValidButton->isHidden());
    EXPECT_EQ(d->ui->mapFovLabel->disabledText, QStringLiteral("Horz. Sichtfeld (HFoV):"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Projektion erstellen - Sphärisch (Equirectangular)"));
}

TEST_F(RectilinearDialogTest, ALockedAspectRatioFollowsTheWidthDownToTheMinimum)
{
    auto d = open(360.0, true);
    d->ui->projectionBox->setCurrentIndex(6);
    d->viewSettings.outputWidth = 2400;
    d->viewSettings.outputHeight = 1500;
    d->updateControlsFromView();
    d->ui->lockAspectRatio->setChecked(true);
    d->ui->widthEdit->setValue(20);
    d->editTimerTimer(false);
    EXPECT_DOUBLE_EQ(d->viewSettings.outputHeight, 12.5);
    EXPECT_EQ(d->ui->heightEdit->value(), 12);
    d->viewSettings.outputWidth = 2400;
    d->viewSettings.outputHeight = 1500;
    d->updateControlsFromView();
    d->ui->widthEdit->setValue(10);
    d->editTimerTimer(false);
    EXPECT_DOUBLE_EQ(d->viewSettings.outputHeight, 10.0);
}

TEST_F(RectilinearDialogTest, ConvergingVerticalsUnderPanniniOnlyShowOrHideTheValidAreaBox)
{
    auto d = open(360.0, true);
    d->ui->projectionBox->setCurrentIndex(2);
    for (const bool checked : {true, false}) {
        d->ui->keystoningBox->setChecked(checked);
        EXPECT_EQ(d->viewSettings.projection, 64) << checked;
        EXPECT_EQ(d->ui->planarValidBox->isHidden(), d->ui->keystoningBox->isChecked()) << checked;
        EXPECT_EQ(d->ui->projectionBox->currentIndex(), 2);
    }
    d->ui->projectionBox->setCurrentIndex(1);
    d->ui->keystoningBox->setChecked(true);
    EXPECT_EQ(d->viewSettings.projection, 256);
}

TEST_F(RectilinearDialogTest, PresetsSetTheirViewAndKeepOrCentreThePan)
{
    auto d = open(200.0);
    d->fillPresetsBox();
    ASSERT_EQ(d->ui->presetsBox->count(), 6);
    EXPECT_EQ(d->ui->presetsBox->currentIndex(), -1);
    d->ui->presetsBox->setCurrentIndex(1);
    EXPECT_EQ(d->ui->presetsBox->currentIndex(), -1) << "a chosen preset is never shown selected";
    EXPECT_EQ(d->viewSettings.projection, 1);
    EXPECT_DOUBLE_EQ(d->viewSettings.pan, 45.0);
    EXPECT_DOUBLE_EQ(d->ui->outputSizeEdit->value(), 100.0) << "a preset opens at 100 percent";
    EXPECT_DOUBLE_EQ(d->viewSettings.outputWidth, d->viewSettings.outputHeight) << "at the preset's square aspect";
    d->ui->presetsBox->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(d->viewSettings.pan, 100.0) << "its stored pan 0 moves to the middle";
    d->ui->presetsBox->setCurrentIndex(2);
    EXPECT_EQ(d->ui->projectionBox->currentIndex(), 2);
    EXPECT_DOUBLE_EQ(d->viewSettings.paniniShiftY, 1.5);
    d->ui->presetsBox->setCurrentIndex(5);
    EXPECT_EQ(d->viewSettings.projection, 4);
    EXPECT_EQ(d->ui->projectionBox->currentIndex(), 6);
}

TEST_F(RectilinearDialogTest, TheSameViewIsListedOnceAndTheNewestFourStay)
{
    auto d = open(360.0, true);
    ViewSettings v;
    v.projection = 1;
    v.pan = 10;
    d->addLastUsed(v);
    d->addLastUsed(v);
    ViewSettings yawOnly = v;
    yawOnly.yaw = 33;
    d->addLastUsed(yawOnly);
    EXPECT_EQ(d->ui->lastUsedBox->count(), 1);
    EXPECT_FALSE(lastUsedViewSettings[1].isSet);

    for (int i = 1; i <= 5; ++i) {
        ViewSettings n = v;
        n.pan = 100 + i;
        d->addLastUsed(n);
    }
    EXPECT_EQ(d->ui->lastUsedBox->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(lastUsedViewSettings[i].pan, 105 - i) << i;

    std::array<std::wstring, 4> stored;
    for (int i = 0; i < 4; ++i)
        stored[i] = formatLastUsedEntry(lastUsedViewSettings[i]);
    for (ViewSettings& e : lastUsedViewSettings)
        e = ViewSettings();
    for (int i = 0; i < 4; ++i)
        readLastUsedEntry(stored[i], lastUsedViewSettings[i]);
    d->fillLastUsedBox();
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(lastUsedViewSettings[i].pan, 105 - i) << "after the settings file, " << i;

    d->ui->lastUsedBox->setCurrentIndex(2);
    EXPECT_EQ(d->ui->lastUsedBox->currentIndex(), -1);
    EXPECT_DOUBLE_EQ(d->viewSettings.pan, 103.0);
    EXPECT_EQ(d->ui->projectionBox->currentIndex(), 1);
}

TEST_F(RectilinearDialogTest, UnsetEntriesAreCompactedToTheBack)
{
    std::array<ViewSettings, 4> views;
    views[1].isSet = views[3].isSet = true;
    views[1].pan = 1;
    views[3].pan = 3;
    compactLastUsed(views);
    EXPECT_TRUE(views[0].isSet && views[1].isSet);
    EXPECT_FALSE(views[2].isSet || views[3].isSet);
    EXPECT_DOUBLE_EQ(views[0].pan, 1);
    EXPECT_DOUBLE_EQ(views[1].pan, 3);
}

TEST_F(RectilinearDialogTest, AStoredEntryDescribesItselfInTheBox)
{
    auto d = open(360.0, true);
    readLastUsedEntry(L"4;180.0000;0.0000;120.0000;90.0000;1.0000;1;2000;1000;0;0.5000;0.5000;360.0000;0.0000;"
                      L"0.0000;0.0000;180.0000;305.0000;0;1.0000;0.0000;0.0000;0.0000;1.0000;1.0000",
                      lastUsedViewSettings[0]);
    ASSERT_TRUE(lastUsedViewSettings[0].isSet);
    d->fillLastUsedBox();
    ASSERT_EQ(d->ui->lastUsedBox->count(), 1);
    EXPECT_EQ(d->ui->lastUsedBox->itemText(0), QStringLiteral("Sphärisch (Equirectangular), x/y 50% 50%, FoV: 360°"));
    const QString tip = d->ui->lastUsedBox->itemData(0, Qt::ToolTipRole).toString();
    EXPECT_EQ(tip, QStringLiteral("<h4>Sphärisch (Equirectangular)</h4><p>Position (x/y): 50% 50%, FoV: 360°<br>"
                                  "Transformation (y/p/r): 0°|0°|0°<br>Max. Größe: 2000 x 1000 Pixel</p>"));
}

TEST_F(RectilinearDialogTest, DescriptionTextsFollowTheProjectionGroup)
{
    auto d = open(360.0, true);
    ViewSettings v;
    v.projection = 64;
    v.pan = 12;
    v.tilt = -3;
    v.hfov = 180;
    EXPECT_EQ(d->presetDescriptionHtml(v, false, QString()), QStringLiteral("Pannini, 12°|-3°, FoV: 180°, C: 1"));
    EXPECT_EQ(d->presetDescriptionHtml(v, true, QStringLiteral("P")),
              QStringLiteral("<h4>P</h4><p>12°|-3°, FoV: 180°, C: 1, T: 0, B: 0<br>y|p|r 0°|0°|0°<br>"
                             "max.size: 2400 x 1500 pixels</p>"));
    v.projection = 8;
    EXPECT_EQ(d->presetDescriptionHtml(v, false, QString()), QStringLiteral("Stereographic, 12°/90°, FoV: 305°"));
    v.projection = 0x10000;
    EXPECT_EQ(d->presetDescriptionHtml(v, false, QString()),
              QStringLiteral("Fisheye (equidistant), 12°/-3°, FOV: 180°"));
    v.projection = 1024;
    EXPECT_EQ(d->presetDescriptionHtml(v, false, QString()), QStringLiteral(", x/y 50% 50%, FoV: 360°"));
}

TEST_F(RectilinearDialogTest, TheAspectBoxNamesTheRatioAndSelectsAMatchingOne)
{
    EXPECT_EQ(formatRatioNumber(2.35), QStringLiteral("2.35"));
    EXPECT_EQ(formatRatioNumber(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(formatRatioNumber(16), QStringLiteral("16"));
    auto d = open(360.0, true);
    QComboBox* box = d->ui->aspectRatioBox;
    ASSERT_EQ(box->count(), 18);
    EXPECT_EQ(box->itemText(2), QStringLiteral("2.35:1"));
    const struct {
        double w, h;
        const char* text;
        int selected;
    } cases[] = {{1920, 1080, "1.78:1", 4}, {1000, 1001, "1:1.0", 9}, {1000, 1003, "1:1.0", 0}};
    for (const auto& c : cases) {
        RectilinearDialog::updateAspectRatioBox(box, d->aspectRatios, c.w, c.h);
        EXPECT_EQ(box->itemText(0), QString::fromLatin1(c.text)) << c.w << "x" << c.h;
        EXPECT_EQ(box->currentIndex(), c.selected) << c.w << "x" << c.h;
    }
}

TEST_F(RectilinearDialogTest, HidingWritesTheSettingsAndTheStartViewSelectionLeavesConvergingVerticals)
{
    appSettings.stitch.convergingVerticals = 1;
    {
        auto d = open(360.0, true);
        d->fieldOfViewSelection = true;
        d->setupForFieldOfViewSelection(800, 600);
        d->show();
        EXPECT_FALSE(d->ui->okCancelBox->isHidden());
        EXPECT_FALSE(d->ui->vertFOVLabel->isHidden());
        EXPECT_FALSE(d->ui->infoWidget->isHidden());
        EXPECT_FALSE(d->ui->viewAccordion->isHidden());
        EXPECT_FALSE(d->ui->viewAccordion->isCheckable()) << "the view section stays open";
        EXPECT_TRUE(d->ui->hfovEdit->isEnabled());
        EXPECT_GT(d->ui->viewContentWidget->maximumHeight(), 100);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 d->ui->projectionContainer, d->ui->presetsContainer, d->ui->transformationAccordion,
                 d->ui->outputAccordion, d->ui->renderButton, d->ui->planarValidBox, d->ui->keystoningBox})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        EXPECT_TRUE(d->overviewButton->isHidden() && d->nextButton->isHidden() && d->previousButton->isHidden());
        EXPECT_EQ(d->viewSettings.projection, 1);
        EXPECT_TRUE(d->viewSettings.validArea);
        EXPECT_TRUE(d->ui->vertFOVLabel->text().startsWith(QStringLiteral("Vert. Sichtfeld (VFoV): ")));
        d->ui->projectionBox->setCurrentIndex(0);
        EXPECT_EQ(d->viewSettings.projection, 1) << "the overview is not reachable";
        d->ui->keystoningBox->setChecked(false);
        d->hide();
    }
    EXPECT_EQ(appSettings.stitch.convergingVerticals, 1);
    {
        auto d = open(360.0, true);
        d->show();
        d->ui->keystoningBox->setChecked(false);
        d->ui->interpolationBox->setCurrentIndex(4);
        d->hide();
    }
    EXPECT_EQ(appSettings.stitch.convergingVerticals, 0);
    EXPECT_EQ(appSettings.stitch.projectionInterpolation, 6);
}

TEST_F(RectilinearDialogTest, TheWebExportPickerWritesTheViewBackOnlyWhenAccepted)
{
    ExportParams params;
    params.image = image.get();
    params.imageKind = 1;
    params.width = image->getWidth();
    params.height = image->getHeight();
    params.minPan = 0;
    params.maxPan = 360;
    params.minTilt = -90;
    params.maxTilt = 90;
    params.full360 = 1;
    params.projectFlag = 1;
    params.pickView = &pickViewCallback;
    appSettings.stitch.convergingVerticals = 1;
    for (const bool accept : {false, true}) {
        double pan = 120, tilt = 10, hfov = 70;
        QTimer::singleShot(0, [accept] {
            auto* d = qobject_cast<RectilinearDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_FALSE(d->ui->okCancelBox->isHidden());
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Sichtfeld einstellen..."));
            d->ui->hfovEdit->setValue(60.0);
            d->editTimerTimer(false);
            if (accept)
                d->ui->okCancelBox->button(QDialogButtonBox::Ok)->click();
            else
                d->ui->okCancelBox->button(QDialogButtonBox::Cancel)->click();
        });
        const int32_t answer = params.pickView(&params, &pan, &tilt, &hfov, 800, 600, 30.0, 90.0, nullptr, nullptr);
        EXPECT_EQ(answer, accept ? 1 : 0);
        EXPECT_DOUBLE_EQ(hfov, accept ? 60.0 : 70.0) << accept;
        if (!accept) {
            EXPECT_DOUBLE_EQ(pan, 120.0);
            EXPECT_DOUBLE_EQ(tilt, 10.0);
        }
    }
    EXPECT_EQ(appSettings.stitch.convergingVerticals, 1);
}

} // namespace
} // namespace vdr
