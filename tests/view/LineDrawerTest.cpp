// The line drawer's primitives on a small in-memory canvas that records its
// row traffic: blends and opaque writes, clipping, line stepping and dashes,
// the anti-aliased plot, ring quadrants, outlines that skip far or wrapping
// edges, gradients and frames; and the mouse-state word.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "view/LineDrawer.h"
#include "view/MouseFlags.h"

namespace {

using vdr::LineDrawer;
using vdr::PolylinePoint;
using vdr::ViewPoint2;

constexpr uint32_t kBackground = 0x80102030; // fourth byte set, so keeping it shows

// A canvas of w x h words behind a drawer; it fails the test when a row is
// fetched while another is still out, or released without being fetched.
class Canvas : public LineDrawer {
public:
    Canvas(int32_t w, int32_t h, bool smooth = false, uint32_t fill = kBackground)
        : LineDrawer(smooth), w(w), h(h), pixels(static_cast<size_t>(w) * h, fill), original(pixels)
    {
        prepare();
    }
    int32_t width() override { return w; }
    int32_t height() override { return h; }
    uint32_t* rowPointer(int32_t y) override
    {
        EXPECT_EQ(openRow, -1) << "row " << y << " fetched while row " << openRow << " is out";
        EXPECT_TRUE(y >= 0 && y < h) << "row " << y;
        openRow = y;
        fetched.insert(y);
        return pixels.data() + static_cast<size_t>(y) * w;
    }
    void rowDone(int32_t y) override
    {
        EXPECT_EQ(openRow, y);
        openRow = -1;
    }

    uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * w + x]; }
    // Pixels that differ from the fill, as (x, y).
    std::set<std::pair<int32_t, int32_t>> changed() const
    {
        std::set<std::pair<int32_t, int32_t>> out;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (pixels[static_cast<size_t>(y) * w + x] != original[static_cast<size_t>(y) * w + x])
                    out.insert({x, y});
        return out;
    }

    int32_t w, h;
    std::vector<uint32_t> pixels, original;
    std::set<int32_t> fetched;
    int32_t openRow = -1;
};

using PixelSet = std::set<std::pair<int32_t, int32_t>>;

PixelSet row(int32_t y, std::initializer_list<int32_t> xs)
{
    PixelSet out;
    for (int32_t x : xs)
        out.insert({x, y});
    return out;
}

TEST(LineDrawerMix, WeightsZeroAndFullAndBetween)
{
    const struct {
        uint32_t dst, src;
        int32_t w;
        uint32_t expected;
    } cases[] = {
        {0x7F112233, 0x00AABBCC, 0, 0x7F112233},   // w 0 keeps dst exactly
        {0x7F112233, 0x00AABBCC, 256, 0x7FAABBCC}, // w 256 gives src's colour, dst's top byte
        {0x00000000, 0xFFFFFFFF, 128, 0x007F7F7F},
        {0x00FFFFFF, 0x00000000, 1, 0x00FEFEFE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vdr::mixRgb(c.dst, c.src, c.w), c.expected) << std::hex << c.dst << " " << c.src << " w " << c.w;
}

// Every primitive that takes a colour, with that colour.
const std::vector<std::pair<std::string, std::function<void(LineDrawer&, uint32_t)>>>& colouredPrimitives()
{
    static const std::vector<std::pair<std::string, std::function<void(LineDrawer&, uint32_t)>>> table = {
        {"fillRect", [](LineDrawer& d, uint32_t c) { d.fillRect({0, 0, 40, 30}, c); }},
        {"fillGradientRect", [](LineDrawer& d, uint32_t c) { d.fillGradientRect({0, 0, 40, 30}, c, c); }},
        {"fillRoundedRect", [](LineDrawer& d, uint32_t c) { d.fillRoundedRect({2, 2, 38, 28}, c, 5, 5, 5, 5); }},
        {"plot", [](LineDrawer& d, uint32_t c) { d.plot(10.0f, 10.0, c); }},
        {"plot between pixels", [](LineDrawer& d, uint32_t c) { d.plot(10.5f, 10.25, c); }},
        {"drawLine", [](LineDrawer& d, uint32_t c) { d.drawLine({1, 1}, {35, 20}, c); }},
        {"drawDashedLine", [](LineDrawer& d, uint32_t c) { d.drawDashedLine({1, 1}, {35, 20}, c); }},
        {"drawWideLine", [](LineDrawer& d, uint32_t c) { d.drawWideLine({1, 1}, {35, 20}, c); }},
        {"drawDashedWideLine", [](LineDrawer& d, uint32_t c) { d.drawDashedWideLine({1, 1}, {35, 20}, c); }},
        {"drawQuadOutline",
         [](LineDrawer& d, uint32_t c) {
             const ViewPoint2 quad[4] = {{3, 3}, {30, 4}, {28, 25}, {4, 22}};
             d.drawQuadOutline(quad, c, true, false);
         }},
        {"drawPolyline",
         [](LineDrawer& d, uint32_t c) {
             d.drawPolyline({{3, 3, 0}, {30, 4, 0}, {28, 25, 0}}, c, false, 1000, false, 0);
         }},
    };
    return table;
}

TEST(LineDrawerColours, TransparencyTwoFiftyFiveLeavesTheTargetUntouched)
{
    for (bool smooth : {false, true}) {
        for (const auto& [name, draw] : colouredPrimitives()) {
            Canvas canvas(40, 30, smooth);
            draw(canvas, 0xFFFFFFFF);
            EXPECT_TRUE(canvas.changed().empty()) << name << (smooth ? " smooth" : "");
        }
    }
}

TEST(LineDrawerColours, OpaqueFillWritesTheColourWithTopByteZeroWhilePlotKeepsTheFourthByte)
{
    Canvas canvas(8, 8);
    canvas.fillRect({0, 0, 4, 8}, 0x00ABCDEF);
    canvas.plot(6.0f, 3.0, 0x00ABCDEF);
    EXPECT_EQ(canvas.at(1, 1), 0x00ABCDEFu);
    EXPECT_EQ(canvas.at(6, 3), 0x80ABCDEFu);
    EXPECT_EQ(canvas.at(7, 3), kBackground);
    // A partly transparent fill blends with weight 255 - t, keeping the fourth byte.
    canvas.fillRect({4, 0, 8, 1}, 0x7FFFFFFF);
    EXPECT_EQ(canvas.at(5, 0), vdr::mixRgb(kBackground, 0xFFFFFF, 128));
}

TEST(LineDrawerClip, FillOfTheWholeTargetChangesOnlyTheClip)
{
    Canvas canvas(40, 30);
    canvas.setClipRect({10, 10, 20, 20});
    canvas.fillRect({0, 0, 40, 30}, 0x00FF0000);
    PixelSet expected;
    for (int32_t y = 10; y < 20; ++y)
        for (int32_t x = 10; x < 20; ++x)
            expected.insert({x, y});
    EXPECT_EQ(canvas.changed(), expected);
    // A clip reaching past the target is cut to it.
    Canvas wide(40, 30);
    wide.setClipRect({-5, 25, 100, 100});
    EXPECT_EQ(wide.activeRect().left, 0);
    EXPECT_EQ(wide.activeRect().right, 40);
    EXPECT_EQ(wide.activeRect().bottom, 30);
}

struct LineCase {
    const char* name;
    void (LineDrawer::*line)(ViewPoint2, ViewPoint2, uint32_t);
    ViewPoint2 p0, p1;
    PixelSet expected;
};

TEST(LineDrawerLines, StepsDashesAndBlocks)
{
    PixelSet wideBlocks;
    for (int32_t y : {0, 1})
        for (int32_t x = 0; x <= 4; ++x)
            wideBlocks.insert({x, y});
    PixelSet wideDashes;
    for (int32_t y : {0, 1})
        for (int32_t x : {0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 16, 17, 18, 19})
            wideDashes.insert({x, y});
    const LineCase cases[] = {
        {"forwards stops before the end", &LineDrawer::drawLine, {5, 5}, {9, 5}, row(5, {5, 6, 7, 8})},
        {"backwards", &LineDrawer::drawLine, {9, 5}, {5, 5}, row(5, {9, 8, 7, 6})},
        {"vertical", &LineDrawer::drawLine, {3, 2}, {3, 5}, {{3, 2}, {3, 3}, {3, 4}}},
        {"diagonal", &LineDrawer::drawLine, {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        // The clip drops a segment shorter than 0.01 pixel, equal end points too.
        {"equal end points", &LineDrawer::drawLine, {4, 4}, {4, 4}, {}},
        {"equal end points, wide", &LineDrawer::drawWideLine, {4, 4}, {4, 4}, {}},
        {"wholly outside", &LineDrawer::drawLine, {-10, -5}, {-2, -5}, {}},
        {"right of the target", &LineDrawer::drawLine, {40, 3}, {50, 9}, {}},
        {"clipped below 0.01 pixel", &LineDrawer::drawLine, {-5, 3}, {0.005, 3}, {}},
        {"dashed along y = 0", &LineDrawer::drawDashedLine, {0, 0}, {10, 0}, row(0, {0, 1, 2, 3, 6, 7, 8, 9})},
        {"wide covers the point and its upper left", &LineDrawer::drawWideLine, {1, 1}, {5, 1}, wideBlocks},
        {"dashed wide in fours", &LineDrawer::drawDashedWideLine, {1, 1}, {20, 1}, wideDashes},
    };
    for (const LineCase& c : cases) {
        Canvas canvas(40, 30);
        (canvas.*c.line)(c.p0, c.p1, 0x0000FF00);
        EXPECT_EQ(canvas.changed(), c.expected) << c.name;
        for (const auto& [x, y] : c.expected)
            EXPECT_EQ(canvas.at(x, y), 0x8000FF00u) << c.name << " at " << x << ", " << y;
    }
}

TEST(LineDrawerLines, InvertedLinesFlipTheColourAndKeepTheFourthByte)
{
    Canvas solid(20, 10);
    solid.drawInvertedLine({0, 2}, {4, 2});
    EXPECT_EQ(solid.changed(), row(2, {0, 1, 2, 3}));
    EXPECT_EQ(solid.at(0, 2), kBackground ^ 0xFFFFFFu);

    Canvas dotted(20, 10);
    dotted.drawDottedInvertedLine({0, 2}, {7, 2});
    EXPECT_EQ(dotted.changed(), row(2, {1, 3, 5}));

    Canvas point(20, 10);
    point.invertPixel(3.2, 2.9);
    EXPECT_EQ(point.changed(), row(3, {3}));
    // Twice inverted is the original; outside the target nothing happens.
    point.invertPixel(2.6, 3.4);
    point.invertPixel(20.0, 3.0);
    point.invertPixel(-1.6, 3.0);
    EXPECT_TRUE(point.changed().empty());
}

TEST(LineDrawerPlot, SmoothPlotSplitsBetweenTwoColumnsAndLeavesTheNextRowUnfetched)
{
    Canvas canvas(40, 30, true, 0x00000000);
    canvas.plot(10.5f, 20.0, 0x00FFFFFF);
    EXPECT_EQ(canvas.at(10, 20), vdr::mixRgb(0, 0xFFFFFF, 128));
    EXPECT_EQ(canvas.at(11, 20), vdr::mixRgb(0, 0xFFFFFF, 128));
    EXPECT_EQ(canvas.changed(), row(20, {10, 11}));
    EXPECT_EQ(canvas.fetched, std::set<int32_t>({20}));

    // Four pixels, top row finished before the next is fetched (the canvas
    // checks the order); the last column and row of the area get nothing.
    Canvas corner(40, 30, true, 0x00000000);
    corner.plot(5.25f, 7.5, 0x00FFFFFF);
    EXPECT_EQ(corner.changed(), PixelSet({{5, 7}, {6, 7}, {5, 8}, {6, 8}}));
    corner.plot(39.5f, 29.5, 0x00FFFFFF);
    EXPECT_EQ(corner.at(39, 29), vdr::mixRgb(0, 0xFFFFFF, 64));
    // Left of the target nothing lands on column 0.
    Canvas left(40, 30, true, 0x00000000);
    left.plot(-0.5f, 3.0, 0x00FFFFFF);
    EXPECT_TRUE(left.changed().empty());
}

TEST(LineDrawerCurves, SmoothRingQuadrantCoversItsWidthOnly)
{
    const struct {
        int32_t quadrant, sx, sy;
    } quadrants[] = {{vdr::QuadrantLowerRight, 1, 1},
                     {vdr::QuadrantLowerLeft, -1, 1},
                     {vdr::QuadrantUpperRight, 1, -1},
                     {vdr::QuadrantUpperLeft, -1, -1}};
    for (const auto& q : quadrants) {
        Canvas canvas(60, 60);
        canvas.drawSmoothCircle(30, 30, 10, 2, 0x000000FF, q.quadrant);
        const auto at = [&](int32_t d, bool alongX) {
            return alongX ? canvas.at(30 + q.sx * d, 30) : canvas.at(30, 30 + q.sy * d);
        };
        for (bool alongX : {true, false}) {
            EXPECT_EQ(at(7, alongX), kBackground) << "quadrant " << q.quadrant;
            EXPECT_EQ(at(11, alongX), kBackground) << "quadrant " << q.quadrant;
            EXPECT_EQ(at(9, alongX), 0x800000FFu) << "quadrant " << q.quadrant;
        }
        // Nothing in the opposite quadrant.
        EXPECT_EQ(canvas.at(30 - q.sx * 7, 30 - q.sy * 7), kBackground) << "quadrant " << q.quadrant;
    }
}

TEST(LineDrawerCurves, QuarterArcsAndRoundedFramesDrawInTheFrameColour)
{
    Canvas canvas(60, 40, false, 0x00101010);
    canvas.drawRoundedFrame({10, 10, 40, 30}, 6);
    canvas.drawQuarterArc(50, 20, 5, vdr::QuadrantUpperLeft);
    const PixelSet drawn = canvas.changed();
    ASSERT_GT(drawn.size(), 80u);
    for (const auto& [x, y] : drawn)
        EXPECT_EQ(canvas.at(x, y), 0x00464646u) << x << ", " << y;
    // The top edge is two rows thick: the rectangle's first row and the one above.
    EXPECT_TRUE(drawn.count({25, 10}) && drawn.count({25, 9}));
    EXPECT_FALSE(drawn.count({25, 11}));
    // The arc's end points and nothing right of or below its centre.
    EXPECT_TRUE(drawn.count({45, 19}) && drawn.count({50, 15}));
    for (const auto& [x, y] : drawn) {
        if (x > 42) {
            EXPECT_TRUE(x <= 50 && y <= 20) << x << ", " << y;
        }
    }
}

TEST(LineDrawerRects, GradientLastRowStopsOneStepShortAndRoundedCornersAreCut)
{
    Canvas canvas(4, 4);
    canvas.fillGradientRect({0, 0, 1, 4}, 0x00000000, 0x00FFFFFF);
    const uint32_t expected[4] = {0x000000, 0x404040, 0x808080, 0xBFBFBF}; // f = 0, 1/4, 2/4, 3/4
    for (int32_t y = 0; y < 4; ++y)
        EXPECT_EQ(canvas.at(0, y), expected[y]) << "row " << y;
    // Transparency is interpolated too: the top row is opaque, the last blends.
    Canvas fading(2, 4, false, 0x00000000);
    fading.fillGradientRect({0, 0, 2, 4}, 0x00FFFFFF, 0xFFFFFFFF);
    EXPECT_EQ(fading.at(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(fading.at(0, 3), vdr::mixRgb(0, 0xFFFFFF, 255 - 191));

    Canvas rounded(20, 20);
    rounded.fillRoundedRect({0, 0, 20, 20}, 0x00FFFFFF, 4, 0, 0, 0);
    EXPECT_EQ(rounded.at(0, 0), kBackground);           // cut corner
    EXPECT_EQ(rounded.at(19, 0), 0x00FFFFFFu);          // square corner
    EXPECT_EQ(rounded.at(4, 4), 0x00FFFFFFu);           // inside the circle
    EXPECT_EQ(rounded.at(10, 10), 0x00FFFFFFu);
    // A rectangle starting at the right edge passes the first test and draws nothing.
    Canvas edge(20, 20);
    edge.fillRect({20, 0, 30, 20}, 0x00FFFFFF);
    EXPECT_TRUE(edge.changed().empty());
    EXPECT_TRUE(edge.fetched.empty());
}

PixelSet drawnBy(const std::function<void(LineDrawer&)>& draw)
{
    Canvas canvas(640, 240);
    draw(canvas);
    return canvas.changed();
}

TEST(LineDrawerOutlines, FarCornersAndSeamJumpsAreLeftOut)
{
    const ViewPoint2 quad[4] = {{10, 10}, {50, 10}, {50, 200000}, {10, 50}};
    const PixelSet nearEdges = drawnBy([&](LineDrawer& d) {
        d.drawLine(quad[0], quad[1], 0);
        d.drawLine(quad[3], quad[0], 0);
    });
    EXPECT_EQ(drawnBy([&](LineDrawer& d) { d.drawQuadOutline(quad, 0, false, true); }), nearEdges);
    EXPECT_GT(drawnBy([&](LineDrawer& d) { d.drawQuadOutline(quad, 0, false, false); }).size(), nearEdges.size());

    // An outline round a 360-degree panorama: the segments that cross the
    // seam (x from 630 to 10, and the closing one) are left out.
    const std::vector<PolylinePoint> outline = {{600, 100, 1}, {630, 120, 1}, {10, 140, 1}, {40, 160, 1}};
    const PixelSet sides = drawnBy([&](LineDrawer& d) {
        d.drawLine({600, 100}, {630, 120}, 0);
        d.drawLine({10, 140}, {40, 160}, 0);
    });
    EXPECT_EQ(drawnBy([&](LineDrawer& d) { d.drawPolyline(outline, 0, false, 320, false, 0); }), sides);
    // With the row limit, the segment reaching below row 150 goes too.
    EXPECT_EQ(drawnBy([&](LineDrawer& d) { d.drawPolyline(outline, 0, false, 320, true, 150); }),
              drawnBy([&](LineDrawer& d) { d.drawLine({600, 100}, {630, 120}, 0); }));
    // Two points: the segment and its closing twin; one point draws nothing.
    EXPECT_EQ(drawnBy([&](LineDrawer& d) { d.drawPolyline({{5, 5, 0}, {9, 5, 0}}, 0, false, 100, false, 0); }),
              PixelSet(row(5, {5, 6, 7, 8, 9})));
    EXPECT_TRUE(drawnBy([&](LineDrawer& d) { d.drawPolyline({{5, 5, 0}}, 0, false, 100, false, 0); }).empty());
}

TEST(MouseStateWord, ModifiersAndButtonsFromQt)
{
    const struct {
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButtons buttons;
        bool withAlt;
        uint32_t expected;
    } cases[] = {
        {Qt::NoModifier, Qt::NoButton, false, 0},
        {Qt::ShiftModifier, Qt::LeftButton, false, vdr::MouseShift | vdr::MouseLeftButton},
        {Qt::ControlModifier, Qt::RightButton, false, vdr::MouseControl | vdr::MouseRightButton},
        {Qt::AltModifier | Qt::ShiftModifier, Qt::MiddleButton, false, vdr::MouseShift},
        {Qt::AltModifier, Qt::LeftButton | Qt::RightButton, true,
         vdr::MouseAlt | vdr::MouseLeftButton | vdr::MouseRightButton},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vdr::mouseStateFrom(c.modifiers, c.buttons, c.withAlt), c.expected)
            << int(c.modifiers) << " " << int(c.buttons);
}

} // namespace
