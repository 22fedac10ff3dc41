// The tone-curve editor: the pixel mapping, selecting, adding and dragging
// points (out past a neighbour and back in), the two-point collision, the
// clamping at the edges, the colours of its drawing; and the gradient bar.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include "ui/widgets/Design.h"
#include "ui/widgets/TCurveEdit.h"
#include "ui/widgets/TGradientBar.h"
#include "ui/widgets/ToneCurveData.h"

namespace {

using vdr::CurvePoint;
using vdr::CurvePoints;
using vdr::TCurveEdit;

// The light design, whose colours the drawing cases compare, whatever the
// start-up or the cases before applied (the cases leave the light one
// behind).
void applyLightDesign()
{
    const bool dark = false;
    vdr::applyDesign(dark, nullptr, nullptr);
}

// A 341 x 341 editor on a curve of the given points.
struct Editor {
    vdr::ToneCurveData curve;
    TCurveEdit edit;

    explicit Editor(CurvePoints points = {{0, 0}, {1, 1}})
    {
        curve.points = std::move(points);
        edit.resize(341, 341);
        edit.curve = &curve;
        edit.setCurveType(edit.curveType);
    }
    // The pixel nearest a curve point (the inverse of the press mapping).
    QPoint pixelOf(float x, float y) const
    {
        return QPoint(qRound((x + 1.0f / 255.0f) * 339.0f), qRound((1.0f - y) * 339.0f));
    }
    // Sent directly: QTest would take the pixel (0, 0) for the centre.
    void send(QEvent::Type type, const QPoint& pixel, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, pixel, edit.mapToGlobal(pixel), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &event);
    }
    void press(const QPoint& pixel) { send(QEvent::MouseButtonPress, pixel, Qt::LeftButton, Qt::LeftButton); }
    void drag(const QPoint& pixel) { send(QEvent::MouseMove, pixel, Qt::NoButton, Qt::LeftButton); }
    void release(const QPoint& pixel) { send(QEvent::MouseButtonRelease, pixel, Qt::LeftButton, Qt::NoButton); }
    QRgb probe(int x, int y)
    {
        edit.grab();
        return edit.buffer.pixel(x, y) & 0xFFFFFF;
    }
};

TEST(TCurveEdit, APressOnEmptySpaceAddsAndSelectsAPoint)
{
    Editor editor;
    QSignalSpy changed(&editor.edit, &TCurveEdit::changed);
    const QPointF mapped = editor.edit.curvePosition(QPointF(170, 170));
    EXPECT_NEAR(mapped.x(), 0.49755, 0.0001);
    EXPECT_NEAR(mapped.y(), 0.49853, 0.0001);
    editor.press(QPoint(170, 170));
    ASSERT_EQ(editor.curve.points.size(), 3u);
    EXPECT_NEAR(editor.curve.points[1].x, 0.49755, 0.0001);
    EXPECT_NEAR(editor.curve.points[1].y, 0.49853, 0.0001);
    EXPECT_EQ(editor.edit.selected, 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NEAR(editor.curve.table[127], 0.4985f, 0.01f);
    editor.release(QPoint(170, 170));
    EXPECT_EQ(editor.edit.selected, -1);
}

TEST(TCurveEdit, APressNearAPointMovesItAndFartherAwayAddsOne)
{
    const struct {
        float dx;
        size_t count;
    } cases[] = {{0.02f, 3}, {0.04f, 4}};
    for (const auto& c : cases) {
        Editor editor({{0, 0}, {0.5f, 0.5f}, {1, 1}});
        const QPoint pixel = editor.pixelOf(0.5f + c.dx, 0.51f);
        const QPointF target = editor.edit.curvePosition(pixel);
        editor.press(pixel);
        ASSERT_EQ(editor.curve.points.size(), c.count) << c.dx;
        const CurvePoint& selected = editor.curve.points[size_t(editor.edit.selected)];
        EXPECT_FLOAT_EQ(selected.x, float(target.x()));
        EXPECT_FLOAT_EQ(selected.y, float(target.y()));
        if (c.count == 4) {
            EXPECT_EQ(editor.curve.points[1].x, 0.5f);
        }
    }
}

TEST(TCurveEdit, TwentyPointsTakeNoMore)
{
    CurvePoints points;
    for (int i = 0; i < 20; ++i)
        points.push_back({i / 19.0f, i / 19.0f});
    Editor editor(points);
    QSignalSpy changed(&editor.edit, &TCurveEdit::changed);
    editor.press(editor.pixelOf(0.1f, 0.9f));
    EXPECT_EQ(editor.curve.points.size(), 20u);
    EXPECT_EQ(editor.edit.selected, -1);
    EXPECT_EQ(changed.count(), 1);
}

TEST(TCurveEdit, APointDraggedPastItsNeighbourIsRemovedUntilDraggedBack)
{
    Editor editor({{0, 0}, {0.5f, 0.5f}, {0.75f, 0.75f}});
    editor.press(editor.pixelOf(0.5f, 0.5f));
    ASSERT_EQ(editor.edit.selected, 1);
    editor.drag(editor.pixelOf(0.9f, 0.6f));
    EXPECT_EQ(editor.curve.points.size(), 2u);
    EXPECT_EQ(editor.edit.selected, -1);
    EXPECT_EQ(editor.edit.reinsertIndex, 1);
    // The table follows the two points left: a straight line.
    EXPECT_NEAR(editor.curve.table[255], 0.75f, 0.001f);

    editor.drag(editor.pixelOf(0.4f, 0.3f));
    ASSERT_EQ(editor.curve.points.size(), 3u);
    EXPECT_EQ(editor.edit.selected, 1);
    EXPECT_NEAR(editor.curve.points[1].x, 0.4f, 0.005f);

    editor.drag(editor.pixelOf(0.8f, 0.3f));
    editor.release(editor.pixelOf(0.8f, 0.3f));
    EXPECT_EQ(editor.curve.points.size(), 2u);
    EXPECT_EQ(editor.edit.selected, -1);
    // The next press starts afresh: nothing is put back.
    editor.press(editor.pixelOf(0, 0));
    EXPECT_EQ(editor.edit.reinsertIndex, -1);
    EXPECT_EQ(editor.curve.points.size(), 2u);
}

TEST(TCurveEdit, TwoPointsCollideAndSwapAndTheSelectionFollows)
{
    Editor editor;
    editor.press(editor.pixelOf(1, 1));
    ASSERT_EQ(editor.edit.selected, 1);
    // Far beyond the left edge: x clamps to 0, the other point's x.
    editor.drag(QPoint(-40, 100));
    ASSERT_EQ(editor.curve.points.size(), 2u);
    EXPECT_EQ(editor.edit.selected, 0);
    EXPECT_EQ(editor.curve.points[0].x, -1.0f);
    EXPECT_EQ(editor.curve.points[1].x, 0.0f);
    EXPECT_GE(editor.curve.table[0], 0.0f);
    // The next move clamps it back into the square.
    editor.drag(QPoint(400, -40));
    EXPECT_EQ(editor.edit.selected, 1);
    EXPECT_EQ(editor.curve.points[1].x, 1.0f);
    EXPECT_EQ(editor.curve.points[1].y, 1.0f);
    editor.release(QPoint(400, -40));

    // The outermost pixel clamps to the square's corner.
    Editor corner({{0.25f, 0.25f}, {0.75f, 0.75f}});
    corner.press(QPoint(0, 0));
    ASSERT_EQ(corner.curve.points.size(), 3u);
    EXPECT_EQ(corner.curve.points[0].x, 0.0f);
    EXPECT_EQ(corner.curve.points[0].y, 1.0f);
    EXPECT_EQ(corner.edit.selected, 0);
}

TEST(TCurveEdit, DrawsWithTheDesignsColours)
{
    applyLightDesign();
    ASSERT_GE(QApplication::palette().color(QPalette::Base).lightness(), 128);
    const struct {
        int channel;
        QRgb curve;
    } cases[] = {{0, qRgb(111, 111, 111)}, {1, qRgb(238, 111, 111)}};
    for (const auto& c : cases) {
        Editor editor({{0, 0.5f}, {1, 0.5f}});
        editor.edit.channel = c.channel;
        EXPECT_EQ(editor.probe(200, 50), qRgb(221, 221, 221) & 0xFFFFFF);
        EXPECT_EQ(editor.probe(120, 170), c.curve & 0xFFFFFF) << c.channel;
        EXPECT_EQ(editor.probe(0, 100), qRgb(85, 85, 85) & 0xFFFFFF);
        EXPECT_EQ(editor.probe(100, 0), qRgb(85, 85, 85) & 0xFFFFFF);
        // The selected handle is filled until the next paint after release.
        editor.press(QPoint(300, 170));
        const QPoint handle(int(339 * editor.curve.points[1].x + 1),
                            int(340 - 339 * editor.curve.points[1].y + 0.5f));
        EXPECT_EQ(editor.probe(handle.x(), handle.y()), qRgb(234, 151, 21) & 0xFFFFFF);
    }
}

TEST(TGradientBar, DrawsARampOfOneLinePerInnerPixel)
{
    applyLightDesign();
    const std::vector<int> wide = vdr::gradientRampSteps(341);
    ASSERT_EQ(wide.size(), 339u);
    EXPECT_EQ(wide.front(), 0);
    EXPECT_EQ(wide.back(), 255);
    EXPECT_TRUE(std::is_sorted(wide.begin(), wide.end()));
    EXPECT_EQ(vdr::gradientRampSteps(3), (std::vector<int>{0, 255}));

    vdr::TGradientBar horizontal;
    horizontal.resize(341, 10);
    horizontal.grab();
    EXPECT_EQ(horizontal.buffer.pixel(1, 5), qRgb(0, 0, 0));
    EXPECT_EQ(horizontal.buffer.pixel(339, 5), qRgb(255, 255, 255));
    EXPECT_EQ(horizontal.buffer.pixel(0, 5), qRgb(85, 85, 85));
    vdr::TGradientBar vertical;
    vertical.vertical = 1;
    vertical.resize(10, 341);
    vertical.grab();
    EXPECT_EQ(vertical.buffer.pixel(5, 1), qRgb(255, 255, 255));
    EXPECT_EQ(vertical.buffer.pixel(5, 339), qRgb(0, 0, 0));
}

} // namespace
