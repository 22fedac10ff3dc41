// The view state: the conversions between screen and panorama pixels at
// every kind of zoom step, zooming in, out, to a step, to fit and to a
// height (the scroll extents and values it leaves through the scroll-bar
// entry), the detail-tile bounds, the view colour schemes and the shared
// view fonts.

#include <gtest/gtest.h>

#include <memory>

#include <QFontMetrics>

#include "ViewTestSupport.h"
#include "app/AppSettings.h"
#include "io/ProjectDocument.h"
#include "panorama/DetailTile.h"
#include "panorama/PanoramaMultiRow.h"
#include "render/CaptionLineHeight.h"
#include "support/DocumentFixtures.h"
#include "view/ViewFonts.h"
#include "view/ViewState.h"

namespace {

using korvane::test::scrollRecord;
using vdr::ProjectDocument;
using vdr::ViewState;

class ViewStateZoom : public korvane::test::RecordingScrollBar {
protected:
    // A single-row document whose canvas is w x h (one image).
    ViewState& document(int32_t w, int32_t h, int32_t kind = 0)
    {
        doc_ = std::make_unique<ProjectDocument>(L"Ansicht", 1, kind, nullptr);
        if (kind != 2 && w > 0)
            korvane::test::addTestImages(*doc_->panorama, 1, w, h);
        view_ = std::make_unique<ViewState>(doc_.get(), doc_->panorama.get(), false, -1, -1, 0, window_);
        return *view_;
    }

    std::unique_ptr<ProjectDocument> doc_;
    std::unique_ptr<ViewState> view_;
};

TEST_F(ViewStateZoom, ConversionsAtReducingAndEnlargingSteps)
{
    ViewState& view = document(0, 0);
    view.zoomStep = 2;
    scrollRecord().value[1] = 10;
    EXPECT_EQ(view.screenToPanoX(5), 45);
    EXPECT_EQ(view.panoToScreenX(45), 5);
    view.zoomStep = -2;
    scrollRecord().value[1] = 0;
    EXPECT_EQ(view.screenToPanoX(7), 2);
    EXPECT_EQ(view.panoToScreenX(2), 6);
    scrollRecord().value[0] = 4;
    EXPECT_EQ(view.screenToPanoY(8), 4);
    EXPECT_DOUBLE_EQ(view.scaleLength(2.5), 7.5);
    double x = 2.0, y = 3.0;
    view.panoPointToScreen(x, y);
    EXPECT_DOUBLE_EQ(x, 6.0);
    EXPECT_DOUBLE_EQ(y, 5.0);
    vdr::trect r{1, 2, 3, 4};
    view.panoRectToScreen(r);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 9);
    EXPECT_EQ(r.bottom, 8);
}

TEST_F(ViewStateZoom, StepsOutsideTheRangeAreRefusedAndChangeNothing)
{
    windowWithViewport(400, 300);
    ViewState& view = document(800, 100);
    struct Case {
        int32_t start;
        bool (*call)(ViewState&);
        bool accepted;
        int32_t after;
    };
    const Case cases[] = {
        {15, [](ViewState& v) { return v.zoomOut(); }, false, 15},
        {-6, [](ViewState& v) { return v.zoomIn(); }, false, -6},
        {0, [](ViewState& v) { return v.setZoomStep(16); }, false, 0},
        {0, [](ViewState& v) { return v.setZoomStep(-7); }, false, 0},
        {14, [](ViewState& v) { return v.zoomOut(); }, true, 15},
        {-5, [](ViewState& v) { return v.zoomIn(); }, true, -6},
        {3, [](ViewState& v) { return v.setZoomStep(3); }, true, 3},
    };
    for (const Case& c : cases) {
        view.zoomStep = c.start;
        scrollRecord().sets.clear();
        EXPECT_EQ(c.call(view), c.accepted) << c.start;
        EXPECT_EQ(view.zoomStep, c.after) << c.start;
        EXPECT_EQ(scrollRecord().sets.empty(), !c.accepted) << c.start;
    }
}

TEST_F(ViewStateZoom, ZoomingKeepsTheViewportCentreAndSetsExtentsFirst)
{
    windowWithViewport(400, 300);
    ViewState& view = document(2000, 600);
    scrollRecord().sets.clear();
    scrollRecord().value = {300, 100}; // vertical, horizontal: centre (300, 450)
    ASSERT_TRUE(view.zoomOut());
    // The centre at step 1 is (150, 225): the extents, then the values.
    const std::vector<std::array<int32_t, 3>> expected = {{1, 2, 1000}, {0, 2, 300}, {1, 0, -50}, {0, 0, 75}};
    EXPECT_EQ(scrollRecord().sets, expected);
}

TEST_F(ViewStateZoom, ZoomToFitChoosesTheStepAtWhichTheCanvasFits)
{
    windowWithViewport(1000, 600);
    ViewState& view = document(2000, 500);
    EXPECT_TRUE(view.zoomToFit());
    EXPECT_EQ(view.zoomStep, 2);
    EXPECT_EQ(scrollRecord().extent[1], 666);

    ViewState& fitting = document(800, 500);
    fitting.zoomStep = 3;
    EXPECT_TRUE(fitting.zoomToFit());
    EXPECT_EQ(fitting.zoomStep, 0);
    EXPECT_FALSE(fitting.zoomToFit());
}

TEST_F(ViewStateZoom, ZoomToFitOfAMultiRowDocumentCentresTheCoveredRange)
{
    windowWithViewport(1000, 600);
    ViewState& view = document(0, 0, 2);
    ASSERT_EQ(view.panorama->kind, vdr::kPanoramaMultiRow);
    // No image: the full circle is 10 pixels wide, the range 0..360 by
    // -90..90, centred at (5, 2); the step stays 0 and the call still
    // answers true.
    EXPECT_TRUE(view.zoomToFit());
    EXPECT_EQ(view.zoomStep, 0);
    EXPECT_EQ(scrollRecord().value[1], 5 - 500);
    EXPECT_EQ(scrollRecord().value[0], 2 - 300);
    // Outside the scroll and crop tools the canvas itself is fitted.
    doc_->modeController->mode = 3;
    EXPECT_FALSE(view.zoomToFit());
}

TEST_F(ViewStateZoom, FitHeightAndTheEmptyViewport)
{
    windowWithViewport(1000, 600);
    ViewState& tall = document(100, 4000);
    EXPECT_TRUE(tall.fitHeight(600));
    EXPECT_EQ(tall.zoomStep, 6);
    EXPECT_FALSE(tall.fitHeight(600));
    EXPECT_FALSE(tall.fitHeight(0));
    EXPECT_FALSE(tall.fitHeight(-5));
    EXPECT_EQ(tall.zoomStep, 6);

    ViewState& low = document(100, 500);
    low.zoomStep = 4;
    EXPECT_TRUE(low.fitHeight(600));
    EXPECT_EQ(low.zoomStep, 0);

    windowWithViewport(0, 0);
    ViewState& empty = document(2000, 500);
    EXPECT_FALSE(empty.zoomToFit());
    EXPECT_EQ(empty.zoomStep, 0);
}

TEST_F(ViewStateZoom, TheImageSelectionToolScrollsOverTheImageRowAtEveryStep)
{
    windowWithViewport(300, 200);
    ViewState& view = document(900, 120);
    doc_->modeController->mode = 1;
    // The row: the image at the step with a margin of 4 all round.
    const struct {
        int32_t step, width, height;
    } cases[] = {{-3, 3608, 488}, {0, 908, 128}, {4, 188, 32}};
    for (const auto& c : cases) {
        view.zoomStep = c.step;
        view.updateScrollRange();
        EXPECT_EQ(scrollRecord().extent[1], c.width) << c.step;
        EXPECT_EQ(scrollRecord().extent[0], c.height) << c.step;
    }
    doc_->modeController->mode = 0;
    view.zoomStep = 2;
    view.updateScrollRange();
    EXPECT_EQ(scrollRecord().extent[1], 300);
    EXPECT_EQ(scrollRecord().extent[0], 40);
}

TEST(ViewHelpers, DetailTileBoundsCoverTheTileAndItsShift)
{
    vdr::trect out{7, 7, 7, 7};
    const vdr::singlerow::DetailTile tile{0, 0, 100, 50, -80, 40};
    vdr::detailTileBounds(tile, 200, 5, 100, out);
    EXPECT_EQ(out.left, 90);
    EXPECT_EQ(out.top, 5);
    EXPECT_EQ(out.right, 200);
    EXPECT_EQ(out.bottom, 60);
    vdr::trect untouched{7, 8, 9, 10};
    vdr::detailTileBounds(tile, 0, 5, 100, untouched);
    EXPECT_EQ(untouched.left, 7);
    EXPECT_EQ(untouched.bottom, 10);
}

TEST(ViewColours, SchemesAndTheirElevenColours)
{
    struct Scheme {
        int32_t asked;
        int32_t chosen;
        const uint32_t* colours;
    };
    constexpr uint32_t kWhite[10] = {0xFFFFFF, 0xA0404040, 0xA0FF0000, 0x080808, 0x0000FF,
                                     0x0000FF, 0x0000FF,   0xFF2A00,   0xFFB0A0, 0x8080FF};
    constexpr uint32_t kGrey[10] = {0x444444, 0xA0707070, 0xA0D83333, 0xB8B8B8, 0x2266FF,
                                    0x1854FF, 0x1854FF,   0xFF2A00,   0xFFB0A0, 0x8080FF};
    constexpr uint32_t kBlack[10] = {0x000000, 0xA0707070, 0xA0D83333, 0xB8B8B8, 0x2266FF,
                                     0x1133FF, 0x1133FF,   0xFF2A00,   0xFFB0A0, 0x8080FF};
    const Scheme schemes[] = {{0, 0, kWhite}, {1, 1, kGrey},   {2, 2, kBlack},
                              {3, 0, kWhite}, {-1, 0, kWhite}, {100, 0, kWhite}};
    const int32_t saved = vdr::viewColourScheme();
    for (const Scheme& s : schemes) {
        vdr::setViewColourScheme(s.asked);
        EXPECT_EQ(vdr::workAreaScheme(), s.chosen) << s.asked;
        const uint32_t got[10] = {vdr::workAreaColour(),     vdr::gridColour(),        vdr::gridWarningColour(),
                                  vdr::captionColour(),      vdr::selectedTileColour(), vdr::highlightColour(),
                                  vdr::connectorColour(),    vdr::markerColour(),       vdr::otherItemColour(),
                                  vdr::tileShiftColour()};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(got[i], s.colours[i]) << "scheme " << s.asked << " colour " << i;
        EXPECT_EQ(vdr::workAreaColour(), uint32_t(vdr::viewSchemeBackground(vdr::viewColourScheme())));
    }
    vdr::setViewColourScheme(saved);
}

TEST(ViewFonts, TheFirstCallMakesThemAndStoresTheBoldLineSpacing)
{
    vdr::testing::resetViewFonts();
    ASSERT_EQ(vdr::captionLineHeight(), 10);
    vdr::initViewFonts(1.5);
    const int32_t spacing = QFontMetrics(vdr::viewBoldFont()).lineSpacing();
    EXPECT_EQ(vdr::captionLineHeight(), spacing);
    EXPECT_NE(spacing, 10);
    EXPECT_EQ(vdr::viewBoldFont().pixelSize(), 17);
    EXPECT_EQ(vdr::viewBoldFont().weight(), 75);
    EXPECT_EQ(vdr::viewFont().family(), QStringLiteral("Tahoma"));
    vdr::initViewFonts(3.0);
    EXPECT_EQ(vdr::viewFont().pixelSize(), 17);
    EXPECT_EQ(vdr::captionLineHeight(), spacing);
    vdr::testing::resetViewFonts();
}

} // namespace
