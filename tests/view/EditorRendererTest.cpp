// The control-point editor's view: marker colours by error, picking,
// dragging with and without Shift, area selection, the new point, the
// number box, the hidden cursor kept off the edges, and the callbacks in
// their order with their data.

#include <gtest/gtest.h>

#include <QCursor>
#include <QTest>

#include <cmath>
#include <limits>

#include "DialogRendererTestSupport.h"
#include "support/TestScreens.h"

namespace korvane::test {
namespace {

using vdr::ControlPoint;
using vdr::EditorRenderer;

class EditorRendererTest : public DialogRendererTest {
protected:
    void SetUp() override
    {
        DialogRendererTest::SetUp();
        addImage(200, 150, true);
        addImage(200, 150, true);
        auto pair = std::make_unique<vdr::MatchingImgPair>();
        pair->index1 = 0;
        pair->index2 = 1;
        model.pairs.append(std::move(pair));
    }

    void TearDown() override
    {
        dialog.reset();
        DialogRendererTest::TearDown();
    }

    ControlPoint& addPoint(double x, double y, double error = 0.5, uint8_t flags = 0)
    {
        ControlPoint p;
        p.x1 = x;
        p.y1 = y;
        p.x2 = x + 1;
        p.y2 = y + 1;
        p.error = error;
        p.flags = flags;
        points().push_back(p);
        return points().back();
    }
    std::vector<ControlPoint>& points() { return model.pairs[0]->controlPoints; }

    // The dialog shown offscreen with a viewport of 200 x 150 on image 0.
    EditorRenderer& open()
    {
        dialog = std::make_unique<EditorTestDialog>(&panorama, &model);
        dialog->resize(200, 150);
        dialog->show();
        // On X the window's size arrives with its first exposure.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&*dialog));
        QApplication::processEvents();
        EditorRenderer& r = *dialog->renderer;
        r.image = panorama.images[0]->image.get();
        r.imageIndex = 0;
        r.pairIndex = 0;
        r.updateScrollRanges();
        paint();
        return r;
    }

    void paint() { dialog->view->viewport()->repaint(); }
    const QImage& buffer() const { return dialog->view->canvas->buffer; }
    std::vector<int32_t> codes() const
    {
        std::vector<int32_t> out;
        for (const auto& c : dialog->calls)
            out.push_back(c.code);
        return out;
    }

    vdr::ControlPointModel model{nullptr, &panorama.images};
    std::unique_ptr<EditorTestDialog> dialog;
};

TEST(EditorRendererColours, ErrorColours)
{
    const struct {
        double error;
        uint32_t colour;
    } cases[] = {{1.2, 0x805000},
                 {0.0, 0x808080},
                 {-1.0, 0x808080},
                 {std::numeric_limits<double>::quiet_NaN(), 0x808080},
                 {0.39, 0x00A000},
                 {0.4, 0x00A000},
                 {2.0, 0xFF0000},
                 {2.5, 0xFF0000}};
    for (const auto& c : cases)
        EXPECT_EQ(vdr::controlPointErrorColour(c.error), c.colour) << c.error;
}

TEST_F(EditorRendererTest, NumberBoxIsFilledWithTheErrorColour)
{
    addPoint(50, 50, 1.2);
    addPoint(120, 100, -1.0);
    EditorRenderer& r = open();
    for (const auto& [x, y, colour] : {std::tuple{50, 50, 0x805000u}, std::tuple{120, 100, 0x808080u}}) {
        const vdr::trect box = r.labelRect(x, y, 200);
        EXPECT_EQ(pixelAt(buffer(), box.left, box.top) & 0xFFFFFF, colour) << x;
    }
    // The cross: black arm, grey tip, white centre.
    EXPECT_EQ(pixelAt(buffer(), 53, 50) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(pixelAt(buffer(), 50, 56) & 0xFFFFFF, 0x505050u);
    EXPECT_EQ(pixelAt(buffer(), 50, 50) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(EditorRendererTest, NumberBoxFlipsNearTheRightEndAndTheTop)
{
    EditorRenderer& r = open();
    r.uiScale = 1.5; // n(k) = int(1.5 k + 0.5)
    const struct {
        int32_t X, Y;
        vdr::trect box;
    } cases[] = {
        {100, 100, {108, 77, 133, 94}}, // right of and above the point
        {166, 100, {133, 77, 158, 94}}, // 200 - n(23) = 165 < X: left of it
        {100, 23, {108, 29, 133, 46}},  // Y < n(16) = 24: below it
        {100, 24, {108, 1, 133, 18}},
    };
    for (const auto& c : cases) {
        const vdr::trect b = r.labelRect(c.X, c.Y, 200);
        EXPECT_EQ(b.left, c.box.left) << c.X << "," << c.Y;
        EXPECT_EQ(b.top, c.box.top) << c.X << "," << c.Y;
        EXPECT_EQ(b.right, c.box.right) << c.X << "," << c.Y;
        EXPECT_EQ(b.bottom, c.box.bottom) << c.X << "," << c.Y;
    }
}

TEST_F(EditorRendererTest, ClickOnCoincidingPointsPicksTheSelectedOneElseTheHigherIndex)
{
    addPoint(60, 60);
    addPoint(60, 60, 0.5, vdr::controlPointSelected);
    addPoint(60, 60);
    EditorRenderer& r = open();
    EXPECT_EQ(r.pickPoint(61, 59), 1);
    points()[1].flags = 0;
    EXPECT_EQ(r.pickPoint(61, 59), 2);
    EXPECT_EQ(r.pickPoint(75, 60), -1);
    // The number box counts too, grown by one pixel.
    const vdr::trect box = r.labelRect(60, 60, 200);
    EXPECT_EQ(r.pickPoint(box.right + 1, box.top), 2);
}

TEST_F(EditorRendererTest, ShiftDragMovesAQuarterAsFarAndStopsAtTheEdges)
{
    addPoint(100, 75);
    EditorRenderer& r = open();
    QWidget* viewport = dialog->view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(100, 75));
    ASSERT_EQ(r.pickedIndex, 0);
    EXPECT_EQ(viewport->mapFromGlobal(QCursor::pos()), QPoint(100, 75));
    sendMouse(viewport, QEvent::MouseMove, {101, 75}, Qt::NoButton, Qt::LeftButton); // starts the drag
    ASSERT_TRUE(r.dragging);
    // The step that started the drag moved nothing: 41 and 20 pixels from the press.
    sendMouse(viewport, QEvent::MouseMove, {141, 95}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(points()[0].x1, 110.25);
    EXPECT_DOUBLE_EQ(points()[0].y1, 80.0);
    sendMouse(viewport, QEvent::MouseMove, {-500, 95}, Qt::NoButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(points()[0].x1, 0.0);
    sendMouse(viewport, QEvent::MouseMove, {900, 1000}, Qt::NoButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(points()[0].x1, 199.0);
    EXPECT_DOUBLE_EQ(points()[0].y1, 149.0);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(900, 1000));
    EXPECT_EQ(r.pickedIndex, -1);
    EXPECT_FALSE(r.dragging);
}

TEST_F(EditorRendererTest, HiddenCursorNearAnEdgeIsMovedBackInside)
{
    addPoint(100, 75);
    EditorRenderer& r = open();
    QWidget* viewport = dialog->view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(100, 75));
    sendMouse(viewport, QEvent::MouseMove, {101, 75}, Qt::NoButton, Qt::LeftButton);
    QCursor::setPos(viewport->mapToGlobal(QPoint(10, 75)));
    sendMouse(viewport, QEvent::MouseMove, {10, 75}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(viewport->mapFromGlobal(QCursor::pos()), QPoint(40, 75));
    EXPECT_DOUBLE_EQ(r.lastViewPos.x, 40.0);
    QCursor::setPos(viewport->mapToGlobal(QPoint(viewport->width() - 5, viewport->height() - 5)));
    sendMouse(viewport, QEvent::MouseMove, {190, 140}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(viewport->mapFromGlobal(QCursor::pos()), QPoint(viewport->width() - 40, viewport->height() - 40));
}

TEST_F(EditorRendererTest, SmallAreaIsDiscardedAndALargeOneReported)
{
    EditorRenderer& r = open();
    r.areaMode = 1;
    QWidget* viewport = dialog->view->viewport();
    const struct {
        QPoint to;
        bool kept;
    } cases[] = {{{30, 220}, false}, {{40, 40}, true}}; // 10 x 200 image pixels, then 20 x 20
    for (const auto& c : cases) {
        dialog->calls.clear();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        sendMouse(viewport, QEvent::MouseMove, c.to, Qt::NoButton, Qt::LeftButton);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, c.to);
        ASSERT_GE(dialog->calls.size(), 2u);
        EXPECT_EQ(dialog->calls[0].code, vdr::editorClearSelection);
        const auto& area = dialog->calls[1].area;
        EXPECT_EQ(dialog->calls[1].code, vdr::editorAreaChanged);
        EXPECT_EQ(area.imageIndex, 0);
        EXPECT_EQ(area.side, 1);
        EXPECT_EQ(area.startX, 20);
        EXPECT_EQ(area.endX, c.to.x());
        EXPECT_EQ(area.endY, c.to.y());
        if (c.kept) {
            EXPECT_EQ(codes().back(), vdr::editorAreaCompleted);
            EXPECT_EQ(r.areaEnd.x, 40);
        } else {
            EXPECT_EQ(codes().back(), vdr::editorAreaChanged);
            EXPECT_EQ(r.areaStart.x, -1);
            EXPECT_EQ(r.areaEnd.y, -1);
        }
    }
}

TEST_F(EditorRendererTest, ClickOnEmptySpaceSetsANewPointThatASelectionRemoves)
{
    addPoint(50, 50, 0.5, vdr::controlPointSelected);
    EditorRenderer& r = open();
    for (const bool clearSelection : {false, true}) {
        dialog->calls.clear();
        QRect out;
        r.mousePress(150, 100, out, 0, 1);
        ASSERT_FALSE(dialog->calls.empty());
        EXPECT_EQ(dialog->calls[0].code, vdr::editorClearSelection);
        EXPECT_DOUBLE_EQ(r.newPoint.x, 150.0);
        EXPECT_EQ(out, QRect(0, 0, 200, 150));
        // The dialog's answer to the callback.
        if (clearSelection)
            points()[0].flags = 0;
        paint();
        EXPECT_DOUBLE_EQ(r.newPoint.x, clearSelection ? 150.0 : -1.0) << clearSelection;
        r.mouseRelease();
        EXPECT_EQ(codes().back(), clearSelection ? vdr::editorNewPointSet : vdr::editorClearSelection);
        points()[0].flags = vdr::controlPointSelected;
    }
}

TEST_F(EditorRendererTest, CallbacksArriveInOrderWithTheirData)
{
    addPoint(100, 75);
    EditorRenderer& r = open();
    r.side = 0; // the right view, which shows the pair's second image
    r.imageIndex = 1;
    QWidget* viewport = dialog->view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(101, 76));
    sendMouse(viewport, QEvent::MouseMove, {102, 76}, Qt::NoButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, {111, 81}, Qt::NoButton, Qt::LeftButton);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(111, 81));
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(20, 130));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(20, 130));
    const std::vector<int32_t> expected = {vdr::editorPointPicked, vdr::editorPointMoved, vdr::editorClearSelection,
                                           vdr::editorNewPointSet};
    EXPECT_EQ(codes(), expected);
    ASSERT_EQ(dialog->calls.size(), expected.size());
    const auto& pick = dialog->calls[0].pick;
    EXPECT_EQ(pick.pointIndex, 0);
    EXPECT_EQ(pick.one, 1);
    EXPECT_EQ(pick.fromView, 1);
    const auto& move = dialog->calls[1].move;
    EXPECT_EQ(move.pointIndex, 0);
    EXPECT_EQ(move.imageIndex, 1);
    EXPECT_DOUBLE_EQ(move.x, 111.0);
    EXPECT_DOUBLE_EQ(move.y, 81.0);
    EXPECT_EQ(move.side, 0);
}

TEST_F(EditorRendererTest, ZoomKeepsTheRelativeScrollPositionsAndScrollsToTheSelectedPoint)
{
    addPoint(150, 120, 0.5, vdr::controlPointSelected);
    EditorRenderer& r = open();
    r.mouseInside = false;
    r.setZoom(0.5); // content 400 x 300 in a 200 x 150 view: centred
    EXPECT_EQ(dialog->view->horizontalScrollBar()->value(), 100);
    EXPECT_EQ(dialog->view->verticalScrollBar()->value(), 75);
    r.setZoom(0.25); // relative position kept: 600 / 200 * 100
    EXPECT_EQ(dialog->view->horizontalScrollBar()->value(), 300);
    r.scrollToSelectedPoint();
    EXPECT_EQ(dialog->view->horizontalScrollBar()->value(), 500); // 150 / 0.25 - 200 / 2
    EXPECT_EQ(dialog->view->verticalScrollBar()->value(), 405);   // 120 / 0.25 - 150 / 2
}

// The editor as a user drives it: a point dragged with Shift held.
TEST_F(EditorRendererTest, EditorDialogScreenshotDragsAPointWithShift)
{
    addPoint(40, 40, 0.2);
    addPoint(150, 40, 1.2);
    addPoint(100, 110, 3.0, vdr::controlPointSelected);
    addPoint(170, 120, -1.0);
    EditorRenderer& r = open();
    QWidget* viewport = dialog->view->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    sendMouse(viewport, QEvent::MouseMove, {41, 40}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    sendMouse(viewport, QEvent::MouseMove, {81, 60}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ShiftModifier, QPoint(81, 60));
    EXPECT_DOUBLE_EQ(points()[0].x1, 50.25);
    EXPECT_DOUBLE_EQ(points()[0].y1, 45.0);
    const std::vector<int32_t> expected = {vdr::editorPointPicked, vdr::editorPointMoved};
    EXPECT_EQ(codes(), expected);
    r.mouseInside = false;
    paint();
    saveTestScreen(dialog->grab().toImage(), "renderer-editor.png");
}

} // namespace
} // namespace korvane::test
