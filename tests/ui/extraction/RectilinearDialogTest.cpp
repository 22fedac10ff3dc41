// The projection extraction dialog driven through its form: the view it
// starts from, the projection switch, the edits, presets, last-used views,
// the aspect ratio box, the texts describing a view, the start-view
// selection of the web export and its picker.

#include <array>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "app/AppSettings.h"
#include "app/SettingsFile.h"
#include "color/ColorManagement.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ProjectDocument.h"
#include "io/RawImportSettings.h"
#include "panorama/PanoramaBase.h"
#include "platform/IniFile.h"
#include "support/ModalGuard.h"
#include "support/TestPanorama.h"
#include "ui/extraction/RectilinearDialog.h"
#include "webtour/ExportParams.h"

namespace vdr {
namespace {

// The view picker's dialog, asked from a timer inside its modal run. Any
// other modal window fails the case and is closed, so the run never waits
// on a dialog nobody answers.
RectilinearDialog* activePicker()
{
    QWidget* modal = QApplication::activeModalWidget();
    auto* d = qobject_cast<RectilinearDialog*>(modal);
    if (!d) {
        ADD_FAILURE() << "the view picker is not the open modal window";
        if (auto* other = qobject_cast<QDialog*>(modal))
            other->reject();
    }
    return d;
}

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
    // The picker runs its own loop; the cases answer it from timers.
    korvane::test::ExpectRealModals realPicker;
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

TEST_F(RectilinearDialogTest, APresetKeepsItsPixelSizeOnlyWhenTheOutputEditShowsOneHundred)
{
    // The preset's view is written into the controls first, so the edit
    // shows the share of the preset's own pixel size before it is set to
    // 100: the pixel size stays only when it already is the one-to-one size
    // (a 2000-pixel spherical map of a 2000-pixel panorama); otherwise the
    // preset gives the aspect ratio of a 100 percent output and a locked size
    // comes off. Where the edit stood before does not matter.
    const struct {
        int sourceWidth;
        double percentBefore;
        bool sizeLocked;
        int preset;
        double presetW, presetH;
        bool keepsPixels;
    } cases[] = {
        {2000, 100.0, false, 5, 2000, 1000, true}, // spherical map, 2:1
        {2000, 50.0, true, 5, 2000, 1000, true},
        {1440, 100.0, false, 2, 2350, 1000, false}, // Pannini, 2.35:1
        {1440, 100.0, true, 0, 3000, 2000, false},  // rectilinear, 3:2
        {1440, 50.0, false, 2, 2350, 1000, false},
        {1440, 250.0, true, 5, 2000, 1000, false},
        {1440, 50.0, false, 4, 1000, 1000, false}, // fulldome, square
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sourceWidth << " wide, " << c.percentBefore << "% preset "
                                          << c.preset);
        image = std::make_unique<KvRenderer::StreamImage>(c.sourceWidth, c.sourceWidth / 2, kPixelRgba8, true, 0);
        auto d = open(360.0, true);
        d->fillPresetsBox();
        d->ui->projectionBox->setCurrentIndex(1);
        d->ui->outputSizeEdit->setValue(c.percentBefore);
        d->ui->lockSizeButton->setChecked(c.sizeLocked);
        ASSERT_DOUBLE_EQ(d->ui->outputSizeEdit->value(), c.percentBefore);
        d->ui->presetsBox->setCurrentIndex(c.preset);
        EXPECT_DOUBLE_EQ(d->ui->outputSizeEdit->value(), 100.0);
        const double w = d->viewSettings.outputWidth, h = d->viewSettings.outputHeight;
        EXPECT_NEAR(w / h, c.presetW / c.presetH, 1e-3) << "the preset's aspect ratio";
        EXPECT_EQ(d->ui->widthEdit->value(), static_cast<int>(w));
        EXPECT_EQ(d->ui->heightEdit->value(), static_cast<int>(h));
        if (c.keepsPixels) {
            EXPECT_DOUBLE_EQ(w, c.presetW);
            EXPECT_DOUBLE_EQ(h, c.presetH);
            EXPECT_EQ(d->ui->lockSizeButton->isChecked(), c.sizeLocked);
        } else {
            EXPECT_GT(std::abs(w - c.presetW), 1.0) << "the one-to-one size, not the preset's";
            EXPECT_FALSE(d->ui->lockSizeButton->isChecked()) << "the size lock comes off";
        }
        d->setOutputSizePercent(100.0);
        EXPECT_NEAR(d->viewSettings.outputWidth, w, 1e-6) << "the 100 percent size";
        EXPECT_NEAR(d->viewSettings.outputHeight, h, 1e-6);
    }
}

TEST_F(RectilinearDialogTest, FiveRendersLeaveTheNewestFourInTheSettingsFileAndAfterTheRestart)
{
    // The program-wide records the settings file holds, as they were.
    const AppSettings savedSettings = appSettings;
    const RawImportSettings savedRaw = rawSettings;
    const std::array<std::wstring, 4> savedGraphics = graphicsLastUsed, savedHotspots = hotspotsLastUsed;
    const bool savedDisplayColour = displayColorManagementEnabled;
    ASSERT_TRUE(appSettings.readComplete);

    ProjectDocument doc(L"Auszug", 1, 2, {});
    QStringList itemsBefore;
    {
        RectilinearDialog d(nullptr);
        d.setSourcePanorama(image.get(), 360.0, -90.0, 90.0, true, true, nullptr, doc.panorama.get(), &doc, nullptr);
        d.ui->projectionBox->setCurrentIndex(1);
        d.ui->planarValidBox->setChecked(false);
        d.viewSettings.validArea = false;
        for (int i = 1; i <= 5; ++i) {
            d.ui->panEdit->setValue(10.0 * i);
            d.editTimerTimer(false);
            d.on_renderButton_clicked();
            ASSERT_NE(d.resultImage, nullptr) << i;
        }
        ASSERT_EQ(d.ui->lastUsedBox->count(), 4);
        for (int i = 0; i < 4; ++i)
            itemsBefore << d.ui->lastUsedBox->itemText(i);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(lastUsedViewSettings[i].pan, 50.0 - 10.0 * i) << "newest first, " << i;

    // What the main window does when it closes and when the program starts
    // again: the whole file written, the whole file read.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::wstring file = folder.filePath(QStringLiteral("Korvane.INI")).toStdWString();
    ASSERT_TRUE(writeAllSettings(file, WindowPlacement{0, 0, 640, 480, false}, L"0"));
    const wchar_t* keys[] = {L"LastUsed1", L"LastUsed2", L"LastUsed3", L"LastUsed4"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(platform::readProfileString(L"Projections", keys[i], L"", file),
                  formatLastUsedEntry(lastUsedViewSettings[i]))
            << i;
    const std::array<ViewSettings, 4> written = lastUsedViewSettings;
    for (ViewSettings& v : lastUsedViewSettings)
        v = ViewSettings();
    const bool read = readAllSettings(file, SettingsReadContext{});
    const std::array<ViewSettings, 4> reread = lastUsedViewSettings;
    appSettings = savedSettings;
    rawSettings = savedRaw;
    graphicsLastUsed = savedGraphics;
    hotspotsLastUsed = savedHotspots;
    displayColorManagementEnabled = savedDisplayColour;
    setViewColourScheme(appSettings.form.workSpaceProfile);
    ASSERT_TRUE(read);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(reread[i].isSet) << i;
        EXPECT_DOUBLE_EQ(reread[i].pan, 50.0 - 10.0 * i) << "after the restart, " << i;
        EXPECT_EQ(reread[i].projection, 1) << i;
        EXPECT_DOUBLE_EQ(reread[i].outputWidth, std::trunc(written[i].outputWidth)) << i;
        EXPECT_EQ(formatLastUsedEntry(reread[i]), formatLastUsedEntry(written[i])) << i;
    }

    // A dialog of the restarted program lists the same four in the same order.
    RectilinearDialog again(nullptr);
    again.setSourcePanorama(image.get(), 360.0, -90.0, 90.0, true, true, nullptr, nullptr, nullptr, nullptr);
    again.show();
    ASSERT_EQ(again.ui->lastUsedBox->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(again.ui->lastUsedBox->itemText(i), itemsBefore[i]) << i;
    again.hide();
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
            auto* d = activePicker();
            if (!d)
                return;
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

TEST_F(RectilinearDialogTest, ThePickerKeepsTheFieldOfViewWithinItsLimits)
{
    ExportParams params;
    params.image = image.get();
    params.imageKind = 1;
    params.width = image->getWidth();
    params.height = image->getHeight();
    params.maxPan = 360;
    params.minTilt = -90;
    params.maxTilt = 90;
    params.full360 = 1;
    params.projectFlag = 1;
    // Limits 30 to 90 degrees (given either way round); the user's edit, or
    // none (-1), then OK or Cancel.
    const struct {
        double minHfov, maxHfov;
        double given;
        double shown;
        double edited;
        bool accept;
        double written;
    } cases[] = {
        {30, 90, 120, 90, -1, true, 90}, {30, 90, 10, 30, -1, true, 30},     {30, 90, 70, 70, 150, true, 90},
        {30, 90, 70, 70, 5, true, 30},   {90, 30, 120, 90, -1, true, 90},    {30, 90, 120, 90, 60, false, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.minHfov << ".." << c.maxHfov << " given " << c.given << " edited "
                                        << c.edited << (c.accept ? " OK" : " Cancel"));
        double pan = 120, tilt = 10, hfov = c.given;
        double shown = -1;
        QTimer::singleShot(0, [&] {
            auto* d = activePicker();
            if (!d)
                return;
            shown = d->ui->hfovEdit->value();
            if (c.edited > 0) {
                d->ui->hfovEdit->setValue(c.edited);
                d->editTimerTimer(false);
            }
            d->ui->okCancelBox->button(c.accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        const int32_t answer =
            pickViewCallback(&params, &pan, &tilt, &hfov, 800, 600, c.minHfov, c.maxHfov, nullptr, nullptr);
        EXPECT_EQ(answer, c.accept ? 1 : 0);
        EXPECT_DOUBLE_EQ(shown, c.shown) << "the field of view the picker opens with";
        EXPECT_DOUBLE_EQ(hfov, c.written);
    }
}

TEST_F(RectilinearDialogTest, ClosingThePickerLeavesTheProjectsViewAndConvergingVerticalsAlone)
{
    korvane::test::TestPanorama panorama;
    ViewSettings& stored = panorama.options->viewSettings;
    stored.isSet = true;
    stored.projection = 64;
    stored.pan = 77;
    stored.tilt = -12;
    stored.hfov = 200;
    stored.outputWidth = 1234;
    stored.outputHeight = 567;
    const std::wstring storedText = formatLastUsedEntry(stored);
    ExportParams params;
    params.image = image.get();
    params.imageKind = 1;
    params.width = image->getWidth();
    params.height = image->getHeight();
    params.maxPan = 360;
    params.minTilt = -90;
    params.maxTilt = 90;
    params.full360 = 1;
    params.projectFlag = 1;
    params.project = &panorama;
    for (const int converging : {0, 1}) {
        for (const bool accept : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "ConvergingVerticals " << converging << (accept ? " OK" : " Cancel"));
            appSettings.stitch.convergingVerticals = converging;
            double pan = 100, tilt = 0, hfov = 60;
            QTimer::singleShot(0, [accept] {
                auto* d = activePicker();
                if (!d)
                    return;
                // The hidden box flipped all the same: it must not reach the setting.
                d->ui->keystoningBox->setChecked(!d->ui->keystoningBox->isChecked());
                d->ui->panEdit->setValue(140.0);
                d->editTimerTimer(false);
                d->ui->okCancelBox->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
            });
            pickViewCallback(&params, &pan, &tilt, &hfov, 800, 600, 30.0, 120.0, nullptr, nullptr);
            EXPECT_DOUBLE_EQ(pan, accept ? 140.0 : 100.0);
            EXPECT_EQ(appSettings.stitch.convergingVerticals, converging);
            EXPECT_TRUE(stored.isSet);
            EXPECT_EQ(formatLastUsedEntry(stored), storedText) << "the project's own view";
        }
    }
}

} // namespace
} // namespace vdr
