// The post-processing panel: its slider mappings both ways, the heading of
// the tone-mapping section, the channel double-click, Cancel and Reset, the
// curve texts in the C locale, and the panel on screen.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QToolButton>

#include "platform/Locale.h"
#include "support/TestScreens.h"
#include "ui/tools/ToneToolFixture.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/DoubleClickSlider.h"
#include "ui/widgets/DoubleSliderSpinBox.h"
#include "ui/widgets/TCurveEdit.h"
#include "ui/widgets/TGradientBar.h"

namespace {

using korvane::test::drag;
using korvane::test::shown;
using korvane::test::ToneTools;
using vdr::CurvePoint;
using vdr::CurvePoints;
using vdr::MDIChildWin;
using vdr::ToolboxPostProcessing;

bool samePoints(const CurvePoints& a, const CurvePoints& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

const CurvePoints kIdentity = {{0.0f, 0.0f}, {1.0f, 1.0f}};

class PostProcessing : public ToneTools {
protected:
    ToolboxPostProcessing& panel() { return *tool->postProcessingPanel; }
};

TEST_F(PostProcessing, SliderStepsStoreTheMappedValueAndLoadingShowsItBack)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow);
    openTool(window, vdr::ToolMode::PostProcessing);
    vdr::PostProcessingForm& ui = panel().ui;
    vdr::TonemapSettings& s = settings(window);
    struct Case {
        vdr::DoubleSliderSpinBox* slider;
        int position;
        float* value;
        float stored;
    };
    const Case cases[] = {
        {ui.ppSaturationSlider, -100, &s.saturation, 0.0f},
        {ui.ppSaturationSlider, 100, &s.saturation, 2.0f},
        {ui.hdrCompressionSlider, 50, &s.compression, -0.5f},
        {ui.hdrExposureSlider, -100, &s.exposure, -5.0f},
        {ui.ppVibranceSlider, 30, &s.vibrance, 1.3f},
        {ui.blueShadowsBar, -40, &s.balance[8], -40.0f},
        {ui.redLightsBar, 25, &s.balance[0], 25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider->objectName().toStdString() + " " + std::to_string(c.position));
        refreshes.count = 0;
        drag(c.slider, c.position);
        EXPECT_FLOAT_EQ(*c.value, c.stored);
        EXPECT_EQ(refreshes.count, 1) << "every step refreshes the thumbnails at once";
        EXPECT_EQ(window.lastInvalidateLevel, 5);
    }
    // Loaded values; a stored 7 EV lies beyond the slider's end and stays.
    s.saturation = 1.5f;
    s.compression = -0.5f;
    s.exposure = 7.0f;
    panel().loadFromCurrent(window.document());
    EXPECT_EQ(shown(ui.ppSaturationSlider), 50);
    EXPECT_EQ(shown(ui.hdrCompressionSlider), 50);
    EXPECT_EQ(shown(ui.hdrExposureSlider), 100);
    EXPECT_FLOAT_EQ(s.exposure, 7.0f);
}

TEST_F(PostProcessing, TheToneMappingHeadingSaysWhatItNeeds)
{
    const QString active = QStringLiteral("HDR / Tone Mapping (erfordert aktiven HDR-Modus)");
    const QString image = QStringLiteral("HDR / Tone Mapping (erfordert HDR-Bild)");
    const QString unlocked = QStringLiteral("HDR / Tone Mapping");
    struct Case {
        const char* what;
        int kind; // 0 multi-row, 1 imported 8-bit, 2 imported float
        int32_t mode;
        QString heading;
        bool locked;
    };
    const Case cases[] = {
        {"multi-row in mode 1", 0, 1, active, true},     {"multi-row in mode 2", 0, 2, unlocked, false},
        {"imported 8-bit in mode 0", 1, 0, image, true}, {"imported 8-bit in mode 2", 1, 2, unlocked, false},
        {"imported float in mode 0", 2, 0, active, true}, {"imported float in mode 1", 2, 1, unlocked, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MDIChildWin& window = c.kind == 0 ? open(vdr::kPanoramaMultiRow, 3, c.mode)
                                            : openImported(c.kind == 2, c.mode);
        // Multi-row documents reach post-processing in the render stage.
        window.document()->state.stage = 12;
        openTool(window, vdr::ToolMode::PostProcessing);
        AccordionButton* heading = panel().ui.hdrTonemappingAccordion;
        EXPECT_EQ(heading->fullText.trimmed(), c.heading);
        EXPECT_EQ(heading->locked, c.locked);
        EXPECT_EQ(heading->isCheckable(), !c.locked);
        EXPECT_EQ(ToolboxPostProcessing::isTonemappingAvailable(window.panorama()), !c.locked);
        tool->hide();
    }
}

TEST_F(PostProcessing, DoubleClickingAChannelResetsOnlyThatCurve)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow);
    vdr::TonemapSettings& s = settings(window);
    for (int c = 0; c < 4; ++c)
        s.toneCurves[c] = {{0.0f, 0.1f * float(c)}, {0.5f, 0.6f}, {1.0f, 0.9f}};
    const vdr::TonemapSettings before = s;
    openTool(window, vdr::ToolMode::PostProcessing);
    vdr::PostProcessingForm& ui = panel().ui;
    ui.curvesAccordion->expand(true);
    QApplication::processEvents();
    ASSERT_TRUE(ui.curveChannelRGB->isChecked());
    ASSERT_FALSE(ui.curveChannelRed->size().isEmpty());

    // A double-click as the window system delivers it: the first click,
    // then the double-click event.
    QTest::mouseClick(ui.curveChannelRed, Qt::LeftButton);
    QTest::mouseDClick(ui.curveChannelRed, Qt::LeftButton);
    EXPECT_TRUE(ui.curveChannelRed->isChecked());
    EXPECT_TRUE(samePoints(s.toneCurves[1], kIdentity));
    for (int c : {0, 2, 3})
        EXPECT_TRUE(samePoints(s.toneCurves[c], before.toneCurves[c])) << "curve " << c;
    ASSERT_EQ(ui.curveEdit->curve, &panel().curves[1]);
    EXPECT_EQ(ui.curveEdit->channel, 1);
    EXPECT_TRUE(samePoints(ui.curveEdit->curve->points, kIdentity));
    EXPECT_EQ(refreshes.count, 1);
    EXPECT_EQ(window.lastInvalidateLevel, 3);
}

TEST_F(PostProcessing, CancelRestoresTheShowAndResetTheDefaults)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow);
    vdr::TonemapSettings& s = settings(window);
    s.contrast = 0.25f;
    s.fusionSigma = 0.4f;
    s.fusionBrightness = 0.2f;
    s.fusionLights = 0.3f;
    s.fusionShadows = 0.6f;
    s.toneCurves[2] = {{0.0f, 0.2f}, {1.0f, 0.8f}};
    const vdr::TonemapSettings atShow = s;
    openTool(window, vdr::ToolMode::PostProcessing);
    vdr::PostProcessingForm& ui = panel().ui;
    ui.curvesAccordion->expand(true);
    QApplication::processEvents();

    drag(ui.ppContrastSlider, -60);
    drag(ui.ppTintSlider, 33);
    drag(ui.greenMidtonesBar, 12);
    drag(ui.hdrWhitePointSlider, 70);
    // A press away from the curve adds a point to the RGB curve.
    QTest::mousePress(ui.curveEdit, Qt::LeftButton, Qt::NoModifier, QPoint(170, 60));
    QTest::mouseRelease(ui.curveEdit, Qt::LeftButton, Qt::NoModifier, QPoint(170, 60));
    ASSERT_EQ(s.toneCurves[0].size(), 3u) << "the edited curve reached the document";
    ui.curveChannelGreen->click();
    QTest::mousePress(ui.curveEdit, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    QTest::mouseRelease(ui.curveEdit, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    ASSERT_EQ(s.toneCurves[2].size(), 3u);

    tool->CancelButton->click();
    EXPECT_EQ(window.toolMode, vdr::ToolMode::None);
    EXPECT_FLOAT_EQ(s.contrast, 0.25f);
    EXPECT_FLOAT_EQ(s.tint, 0.0f);
    EXPECT_FLOAT_EQ(s.balance[4], 0.0f);
    EXPECT_FLOAT_EQ(s.whitepoint, 0.0f);
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(samePoints(s.toneCurves[c], atShow.toneCurves[c])) << "curve " << c;

    openTool(window, vdr::ToolMode::PostProcessing);
    tool->ResetButton->click();
    EXPECT_FLOAT_EQ(s.contrast, 0.0f);
    EXPECT_FLOAT_EQ(s.fusionBrightness, 0.5f);
    EXPECT_FLOAT_EQ(s.fusionSigma, 0.18f);
    EXPECT_FLOAT_EQ(s.fusionLights, 0.0f);
    EXPECT_FLOAT_EQ(s.fusionShadows, 0.0f);
    EXPECT_NEAR(s.fusionLightsFactor, 15.432098f, 1e-4);
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(samePoints(s.toneCurves[c], kIdentity)) << "curve " << c;
    EXPECT_TRUE(ui.curveChannelRGB->isChecked());
    EXPECT_TRUE(samePoints(panel().curves[2].points, kIdentity));
    EXPECT_EQ(shown(ui.ppContrastSlider), 0);
    EXPECT_EQ(window.lastInvalidateLevel, 3);
}

TEST_F(PostProcessing, TheMainWindowsSectionOpensOnShow)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 3, 2);
    panel().checkedAccordion = QStringLiteral("hdrTonemappingAccordion");
    openTool(window, vdr::ToolMode::PostProcessing);
    EXPECT_TRUE(panel().ui.hdrTonemappingAccordion->isChecked());
    panel().ui.colorsAccordion->click();
    EXPECT_FALSE(panel().ui.hdrTonemappingAccordion->isChecked()) << "the sections close each other";
    EXPECT_EQ(panel().checkedAccordion, QStringLiteral("colorsAccordion"));
}

// The menu's entry opens the tool with its section, which grows the window
// after it was placed: the window moves up, so that its buttons stay 31
// pixels clear of the main window's bottom; a section opened by its heading
// the same.
TEST_F(PostProcessing, AGrowingSectionKeepsTheButtonsClearOfTheMainWindowsBottom)
{
    vdr::KorvaneQT& main = korvane::test::guiMainWindow();
    const QRect before = main.geometry();
    main.setGeometry(0, 0, 1200, 900);
    open(vdr::kPanoramaSingleRow, 3, 12);
    const int mainBottom = main.geometry().y() + main.geometry().height();
    const auto clear = [&] {
        korvane::test::finishFolding(*tool);
        // The window system confirms a move after the event that asked it.
        QTest::qWaitFor([&] { return tool->geometry().y() + tool->geometry().height() + 31 <= mainBottom; }, 5000);
        const QRect t = tool->geometry();
        EXPECT_GE(t.y(), 0);
        EXPECT_LE(t.y() + t.height() + 31, mainBottom)
            << "the tool window reaches " << t.y() + t.height() << " (" << t.y() << " + " << t.height() << ")";
    };
    QAction* curves = main.findChild<QAction*>(QStringLiteral("actionPostProcessingCurves"));
    ASSERT_NE(curves, nullptr);
    curves->trigger();
    ASSERT_TRUE(tool->isVisible());
    EXPECT_TRUE(panel().ui.curvesAccordion->isChecked());
    clear();
    panel().ui.colorsAccordion->click();
    clear();
    panel().ui.curvesAccordion->click();
    clear();
    main.finishToolWindow(false);
    main.setGeometry(before);
}

// ---- Curve texts.

TEST(ToneCurveText, ReadsPiecesInTextOrderAndSkipsTheRest)
{
    struct Case {
        const char* text;
        CurvePoints points;
    };
    const Case cases[] = {
        {"0.1,0.2|x|1.5,-3", {{0.1f, 0.2f}, {1.0f, 0.0f}}},
        {"", {}},
        {"0.9,0.9|0.1,0.1", {{0.9f, 0.9f}, {0.1f, 0.1f}}},
        {"0.5|0.2,0.3,0.4|nan,0.5|0.25,0.75|", {{0.25f, 0.75f}}},
        {"||0,0", {{0.0f, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CurvePoints points = {{0.3f, 0.3f}};
        ToolboxPostProcessing::toneCurveFromString(c.text, points);
        ASSERT_EQ(points.size(), c.points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_FLOAT_EQ(points[i].x, c.points[i].x);
            EXPECT_FLOAT_EQ(points[i].y, c.points[i].y);
        }
    }
}

TEST(ToneCurveText, SplitsAtEveryDelimiterButAfterTheLast)
{
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(ToolboxPostProcessing::splitString("", '|'), Pieces{});
    EXPECT_EQ(ToolboxPostProcessing::splitString("a||b", '|'), (Pieces{"a", "", "b"}));
    EXPECT_EQ(ToolboxPostProcessing::splitString("a|", '|'), Pieces{"a"});
    EXPECT_EQ(ToolboxPostProcessing::splitString("|", '|'), Pieces{""});
}

// Under the process's own locale (German in the ui_german_numbers run), and
// with the C and a German locale installed on the thread.
TEST(ToneCurveText, WritesAndReadsThePointsInTheCLocaleWhateverTheUsers)
{
    const bool german = vdr::platform::testing::setUserLocale("de_DE.UTF-8");
    enum Scope { Process, ThreadC, ThreadGerman };
    for (const Scope scope : {Process, ThreadC, ThreadGerman}) {
        if (scope == ThreadGerman && !german) {
            ADD_FAILURE() << "de_DE.UTF-8 is missing (locales-all)";
            continue;
        }
        SCOPED_TRACE(scope == Process ? "process locale" : scope == ThreadC ? "C on the thread" : "German on the thread");
        std::unique_ptr<vdr::platform::ScopedThreadLocale> installed;
        if (scope != Process)
            installed = std::make_unique<vdr::platform::ScopedThreadLocale>(
                scope == ThreadC ? vdr::platform::ScopedThreadLocale::Kind::C
                                 : vdr::platform::ScopedThreadLocale::Kind::User);
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        const char* all = std::getenv("LC_ALL");
        const bool germanProcess = scope == Process && all && std::string(all).rfind("de_DE", 0) == 0;
        if (scope == ThreadGerman || germanProcess) {
            EXPECT_STREQ(probe, "0,5") << "the formatting around uses a decimal comma";
        }
        EXPECT_EQ(ToolboxPostProcessing::toneCurveToString(kIdentity), "0.000,0.000|1.000,1.000");
        EXPECT_EQ(ToolboxPostProcessing::toneCurveToString({}), "");
        CurvePoints back;
        ToolboxPostProcessing::toneCurveFromString("0.250,0.750|1.000,0.500", back);
        ASSERT_EQ(back.size(), 2u);
        EXPECT_FLOAT_EQ(back[0].x, 0.25f);
        EXPECT_FLOAT_EQ(back[0].y, 0.75f);
        EXPECT_FLOAT_EQ(back[1].y, 0.5f);
    }
    vdr::platform::testing::setUserLocale("");
}

TEST(ToneCurveText, ACurveOfFewerThanTwoPointsEntersTheSettingsAsTheIdentity)
{
    const char* texts[] = {"0.5,0.5", "", "x|y", "0.9,0.1|0.2,0.8"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        vdr::TonemapSettings s;
        CurvePoints points;
        ToolboxPostProcessing::toneCurveFromString(text, points);
        ToolboxPostProcessing::storeToneCurve(s, 3, points);
        if (points.size() < 2) {
            EXPECT_TRUE(samePoints(s.toneCurves[3], kIdentity));
        } else {
            // Sorted by x, as the settings keep their curves.
            ASSERT_EQ(s.toneCurves[3].size(), 2u);
            EXPECT_FLOAT_EQ(s.toneCurves[3][0].x, 0.2f);
            EXPECT_FLOAT_EQ(s.toneCurves[3][1].x, 0.9f);
        }
        // The sampling of the stored curve has a segment to draw.
        float table[256] = {};
        vdr::sampleCurve(1, s.toneCurves[3], table, 256);
        EXPECT_TRUE(std::isfinite(table[128]));
    }
}

// ---- On screen.

using PostProcessingOnX = PostProcessing;

TEST_F(PostProcessingOnX, TheCurveSectionOnScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    MDIChildWin& window = open(vdr::kPanoramaSingleRow);
    settings(window).toneCurves[0] = {{0.0f, 0.0f}, {0.3f, 0.45f}, {0.7f, 0.8f}, {1.0f, 1.0f}};
    panel().checkedAccordion = QStringLiteral("curvesAccordion");
    openTool(window, vdr::ToolMode::PostProcessing);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
    QTest::qWait(400);
    vdr::PostProcessingForm& ui = panel().ui;
    EXPECT_TRUE(ui.curvesAccordion->isChecked());
    const QImage whole = tool->grab().toImage();
    korvane::test::saveTestScreen(whole, "postprocessing-curves-on-x.png");
    const QImage curve = ui.curveEdit->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage ramp = ui.horzGradient->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(curve.isNull());
    ASSERT_FALSE(ramp.isNull());
    // The ramp runs from dark to light; the curve is drawn over the plot.
    EXPECT_LT(qGray(ramp.pixel(2, ramp.height() / 2)), qGray(ramp.pixel(ramp.width() - 3, ramp.height() / 2)));
    int dark = 0;
    for (int y = 0; y < curve.height(); ++y)
        for (int x = 0; x < curve.width(); ++x)
            dark += qGray(curve.pixel(x, y)) < 140; // darker than the grid
    EXPECT_GT(dark, 200) << "the curve and its points are drawn";
}

TEST_F(PostProcessingOnX, TheHdrToolOnScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 3, 1);
    setBrackets(window, 3, 5);
    openTool(window, vdr::ToolMode::HdrToneMapping);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
    QTest::qWait(400);
    vdr::HdrForm& ui = tool->hdrPanel->ui;
    // The panel's controls follow the shown tool's first update, which a
    // crowded machine delivers later than the 400 ms above.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui.sigmaSlider->isEnabled(); }, 60000));
    EXPECT_TRUE(ui.exposureFusionAccordion->isChecked());
    korvane::test::saveTestScreen(tool->grab().toImage(), "hdr-fusion-on-x.png");
    // The status box is drawn in its own light blue.
    const QImage box = ui.hdrStatusLabel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(box.isNull());
    EXPECT_EQ(QColor(box.pixel(box.width() / 2, box.height() - 12)).name(), QStringLiteral("#c1dfff"));
}

} // namespace
