// The HDR panel: the fusion sliders' mappings and enabling, the mode
// sections and the status box, opening the tool over stored modes, an
// imported panorama, Cancel, and the tool driven with mouse and keys.

#include <gtest/gtest.h>

#include <string>

#include <QLabel>
#include <QTest>

#include "ui/tools/ToneToolFixture.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/DoubleClickSlider.h"
#include "ui/widgets/DoubleSliderSpinBox.h"

namespace {

using korvane::test::drag;
using korvane::test::shown;
using korvane::test::ToneTools;
using vdr::MDIChildWin;
using vdr::ToolboxHDR;

// Ends a section's animation at once, as 300 ms of waiting would.
void settle(AccordionButton* section)
{
    section->animationGroup.setCurrentTime(section->animationGroup.totalDuration());
}

class Hdr : public ToneTools {
protected:
    ToolboxHDR& panel() { return *tool->hdrPanel; }
    vdr::HdrForm& ui() { return panel().ui; }
    QString status() { return ui().hdrStatusLabel->text(); }
    int32_t mode(MDIChildWin& window) { return window.document()->options.hdrMode; }
};

TEST_F(Hdr, FusionSlidersMapSigmaWeightingAndSeparations)
{
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 3, 1);
    setBrackets(window, 2, 3);
    openTool(window, vdr::ToolMode::HdrToneMapping);
    settle(ui().exposureFusionAccordion);
    vdr::TonemapSettings& s = settings(window);
    EXPECT_EQ(shown(ui().sigmaSlider), 50) << "the default sigma 0.18 shows 49.6, rounded";
    struct Case {
        vdr::DoubleSliderSpinBox* slider;
        int position;
        float* value;
        double stored;
    };
    const Case cases[] = {
        {ui().sigmaSlider, 0, &s.fusionSigma, 1.0},          {ui().sigmaSlider, 50, &s.fusionSigma, 0.1766},
        {ui().sigmaSlider, 58, &s.fusionSigma, 0.1164},      {ui().sigmaSlider, 100, &s.fusionSigma, 0.01},
        {ui().efLightsSlider, 100, &s.fusionLights, 0.0},    {ui().efLightsSlider, 0, &s.fusionLights, 1.0},
        {ui().efShadowsSlider, 30, &s.fusionShadows, 0.7},   {ui().efWeightingSlider, 50, &s.fusionBrightness, 0.75},
        {ui().ppClaritySlider, 40, &s.clarity, 0.2},         {ui().ppSaturationSlider, -50, &s.saturation, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider->objectName().toStdString() + " " + std::to_string(c.position));
        drag(c.slider, c.position);
        EXPECT_NEAR(*c.value, c.stored, 1e-4);
        const float l = s.fusionSigma + s.fusionLights;
        const float sh = s.fusionSigma + s.fusionShadows;
        EXPECT_FLOAT_EQ(s.fusionLightsFactor, 1.0f / (2.0f * l * l));
        EXPECT_FLOAT_EQ(s.fusionShadowsFactor, 1.0f / (2.0f * sh * sh));
    }
    // Weighting at its ends turns off the separation it makes meaningless.
    drag(ui().efWeightingSlider, -100);
    EXPECT_FLOAT_EQ(s.fusionBrightness, 0.0f);
    EXPECT_FALSE(ui().efShadowsSlider->isEnabled());
    EXPECT_TRUE(ui().efLightsSlider->isEnabled());
    drag(ui().efWeightingSlider, 100);
    EXPECT_FLOAT_EQ(s.fusionBrightness, 1.0f);
    EXPECT_TRUE(ui().efShadowsSlider->isEnabled());
    EXPECT_FALSE(ui().efLightsSlider->isEnabled());
    drag(ui().efWeightingSlider, 0);
    // Both separations 1: sigma has nothing left to weigh.
    drag(ui().efLightsSlider, 0);
    drag(ui().efShadowsSlider, 0);
    EXPECT_FALSE(ui().sigmaSlider->isEnabled());
    drag(ui().efShadowsSlider, 10);
    EXPECT_TRUE(ui().sigmaSlider->isEnabled());

    tool->ResetButton->click();
    EXPECT_EQ(shown(ui().efLightsSlider), 100);
    EXPECT_EQ(shown(ui().efShadowsSlider), 100);
    EXPECT_EQ(shown(ui().sigmaSlider), 50);
    EXPECT_EQ(mode(window), 1) << "Reset keeps the mode";
}

TEST_F(Hdr, FusionSlidersStoreNothingOutsideAMultiRowFusion)
{
    for (const auto& [kind, stored] : {std::pair{vdr::kPanoramaSingleRow, 1}, std::pair{vdr::kPanoramaMultiRow, 2}}) {
        SCOPED_TRACE(kind);
        MDIChildWin& window = open(kind, 3, stored);
        openTool(window, vdr::ToolMode::HdrToneMapping);
        const vdr::TonemapSettings before = settings(window);
        drag(ui().sigmaSlider, 10);
        drag(ui().efLightsSlider, 40);
        drag(ui().efShadowsSlider, 40);
        drag(ui().efWeightingSlider, 40);
        const vdr::TonemapSettings& s = settings(window);
        EXPECT_EQ(s.fusionSigma, before.fusionSigma);
        EXPECT_EQ(s.fusionLights, before.fusionLights);
        EXPECT_EQ(s.fusionShadows, before.fusionShadows);
        EXPECT_EQ(s.fusionBrightness, before.fusionBrightness);
        tool->hide();
    }
}

TEST_F(Hdr, TheModeSectionsSetTheModeAndTheStatus)
{
    struct Case {
        int32_t brackets;
        int32_t size;
        int32_t mode;
        const char* name;
        const char* detail;
    };
    const Case cases[] = {
        {0, 1, 3, "Exposure Fusion auf Einzelbildern aktiv", "<b>Keine Belichtungsreihen gefunden</b>"},
        {3, 5, 1, "Exposure Fusion aktiv", "3 Belichtungsreihen aus bis zu 5 Bildern"},
        {1, 4, 1, "Exposure Fusion aktiv", "Eine Belichtungsreihe aus 4 Bildern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MDIChildWin& window = open(vdr::kPanoramaMultiRow, 3, 0);
        setBrackets(window, c.brackets, c.size);
        openTool(window, vdr::ToolMode::HdrToneMapping);
        ui().exposureFusionAccordion->click();
        EXPECT_EQ(mode(window), c.mode);
        EXPECT_TRUE(status().contains(QString::fromUtf8(c.name))) << status().toStdString();
        EXPECT_TRUE(status().contains(QString::fromUtf8(c.detail))) << status().toStdString();
        EXPECT_EQ(window.lastInvalidateLevel, 1);
        // The tone-mapping section takes over, and closing it ends HDR.
        ui().hdrTonemappingAccordion->click();
        EXPECT_FALSE(ui().exposureFusionAccordion->isChecked());
        EXPECT_EQ(mode(window), 2);
        ui().hdrTonemappingAccordion->click();
        EXPECT_EQ(mode(window), 0);
        EXPECT_TRUE(status().contains(QStringLiteral("HDR deaktiviert")));
        tool->hide();
    }
}

TEST_F(Hdr, OnASingleRowPanoramaOnlyTheToneMappingSectionSetsTheMode)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 3, 2);
    openTool(window, vdr::ToolMode::HdrToneMapping);
    EXPECT_TRUE(ui().hdrTonemappingAccordion->isChecked());
    ui().exposureFusionAccordion->click();
    EXPECT_FALSE(ui().hdrTonemappingAccordion->isChecked());
    EXPECT_EQ(mode(window), 2);
    EXPECT_TRUE(status().contains(QStringLiteral("HDR/Tonemapping aktiv")));
}

TEST_F(Hdr, OpeningTheToolKeepsModesNeitherSectionStandsFor)
{
    struct Case {
        int32_t kind;
        int32_t stored;
        const char* leftOpen; // the section the previous document left open
        int32_t brackets;
        int32_t after;
    };
    const Case cases[] = {
        {vdr::kPanoramaMultiRow, 6, "hdr", 0, 6},      {vdr::kPanoramaMultiRow, 6, "fusion", 0, 6},
        {vdr::kPanoramaMultiRow, 6, "", 0, 6},         {vdr::kPanoramaMultiRow, 7, "hdr", 0, 7},
        {vdr::kPanoramaMultiRow, 7, "fusion", 0, 7},   {vdr::kPanoramaSingleRow, 6, "hdr", 0, 6},
        {vdr::kPanoramaMultiRow, 5, "fusion", 0, 5},   {vdr::kPanoramaMultiRow, 4, "", 0, 3},
        {vdr::kPanoramaMultiRow, 4, "hdr", 2, 1},      {vdr::kPanoramaMultiRow, 2, "fusion", 0, 2},
    };
    MDIChildWin& previous = open(vdr::kPanoramaMultiRow, 3, 0);
    MDIChildWin& multi = open(vdr::kPanoramaMultiRow, 3, 0);
    MDIChildWin& single = open(vdr::kPanoramaSingleRow, 3, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " after " + c.leftOpen);
        // The previous document leaves a section open.
        previous.document()->options.hdrMode = 0;
        makeCurrent(previous);
        openTool(previous, vdr::ToolMode::HdrToneMapping);
        if (std::string(c.leftOpen) == "hdr")
            ui().hdrTonemappingAccordion->click();
        else if (std::string(c.leftOpen) == "fusion")
            ui().exposureFusionAccordion->click();
        tool->hide();

        MDIChildWin& window = c.kind == vdr::kPanoramaMultiRow ? multi : single;
        window.document()->options.hdrMode = c.stored;
        if (c.kind == vdr::kPanoramaMultiRow)
            setBrackets(window, c.brackets, 3);
        makeCurrent(window);
        openTool(window, vdr::ToolMode::HdrToneMapping);
        EXPECT_EQ(mode(window), c.after);
        const bool fusion = c.after == 1 || c.after == 3 || c.after == 4;
        EXPECT_EQ(ui().exposureFusionAccordion->isChecked(), fusion);
        EXPECT_EQ(ui().hdrTonemappingAccordion->isChecked(), c.after == 2);
        tool->hide();
    }
}

TEST_F(Hdr, AnImportedPanoramaHasNoFusion)
{
    MDIChildWin& window = openImported(true, 1);
    openTool(window, vdr::ToolMode::HdrToneMapping);
    EXPECT_EQ(mode(window), 0);
    EXPECT_TRUE(ui().exposureFusionAccordion->isHidden());
    EXPECT_FALSE(ui().exposureFusionAccordion->isEnabled());
    EXPECT_FALSE(ui().ppClaritySlider->isEnabled());
    EXPECT_FALSE(ui().ppClarityLabel->isEnabled());
    EXPECT_TRUE(status().contains(QStringLiteral("Importiertes HDR-Panorama")));
    EXPECT_TRUE(status().contains(QStringLiteral("Tonemapping verfügbar")));
    tool->hide();
    // A plain document shows the section again.
    MDIChildWin& plain = open(vdr::kPanoramaMultiRow, 3, 0);
    openTool(plain, vdr::ToolMode::HdrToneMapping);
    EXPECT_FALSE(ui().exposureFusionAccordion->isHidden());
    EXPECT_TRUE(ui().ppClaritySlider->isEnabled());
}

TEST_F(Hdr, CancelRestoresTheSlidersButKeepsAChosenMode)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 3, 0);
    settings(window).contrast = 0.1f;
    openTool(window, vdr::ToolMode::HdrToneMapping);
    ui().hdrTonemappingAccordion->click();
    ASSERT_EQ(mode(window), 2);
    drag(ui().ppContrastSlider, 80);
    drag(ui().hdrBlackPointSlider, -20);
    drag(ui().ppClaritySlider, 60);
    tool->CancelButton->click();
    EXPECT_EQ(mode(window), 2);
    EXPECT_FLOAT_EQ(settings(window).contrast, 0.1f);
    EXPECT_FLOAT_EQ(settings(window).blackpoint, 0.0f);
    EXPECT_FLOAT_EQ(settings(window).clarity, 0.0f);
    EXPECT_EQ(window.toolMode, vdr::ToolMode::None);
}

TEST_F(Hdr, SeenWorkingWithMouseAndKeys)
{
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 3, 0);
    setBrackets(window, 3, 5);
    window.previewVariant = 4;
    openTool(window, vdr::ToolMode::HdrToneMapping);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->currentPanel, tool->hdrPanel);
    EXPECT_EQ(window.previewVariant, 8);
    EXPECT_TRUE(ui().postProcessingAccordion->isChecked());

    AccordionButton* fusion = ui().exposureFusionAccordion;
    QTest::mouseClick(fusion, Qt::LeftButton, Qt::NoModifier, QPoint(fusion->width() / 2, fusion->height() / 2));
    EXPECT_EQ(mode(window), 1);
    EXPECT_TRUE(status().contains(QStringLiteral("Exposure Fusion aktiv")));
    EXPECT_TRUE(status().contains(QStringLiteral("3 Belichtungsreihen aus bis zu 5 Bildern")));
    EXPECT_EQ(refreshes.count, 1);

    settle(fusion);
    ASSERT_TRUE(ui().sigmaSlider->isEnabled());
    ui().sigmaSlider->slider->setFocus();
    QTest::keyClick(ui().sigmaSlider->slider, Qt::Key_Home);
    EXPECT_EQ(shown(ui().sigmaSlider), 0);
    const vdr::TonemapSettings& s = settings(window);
    EXPECT_FLOAT_EQ(s.fusionSigma, 1.0f);
    EXPECT_FLOAT_EQ(s.fusionLightsFactor, 0.5f);
    EXPECT_FLOAT_EQ(s.fusionShadowsFactor, 0.5f);
    EXPECT_EQ(refreshes.count, 1) << "the fusion sliders refresh the view only";

    tool->CancelButton->click();
    EXPECT_FLOAT_EQ(s.fusionSigma, 0.18f);
    EXPECT_EQ(mode(window), 1);
}

} // namespace
