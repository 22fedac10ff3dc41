// The paint canvas's buffer, the scroll canvas's host calls and keys (the
// host repaints the whole viewport, so a narrow repaint shows no stale
// pixels), and the line chart's grid.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "ui/widgets/LineChart.h"
#include "ui/widgets/PRenderHost.h"
#include "ui/widgets/PaintCanvas.h"
#include "ui/widgets/ScrollCanvasWidget.h"

namespace {

using vdr::PaintCanvas;
using vdr::ScrollCanvasWidget;

// Paints as the dialogs' renderers do: from the buffer's top-left corner
// over the dirty rectangle's width and height, whatever its position.
struct CornerHost : vdr::PRenderHost {
    QRgb colour = qRgb(200, 30, 30);
    std::vector<QRect> dirty;
    int scrollUpdates = 0;

    void render(QImage* target, QRect* rect) override
    {
        dirty.push_back(*rect);
        QPainter painter(target);
        painter.fillRect(QRect(0, 0, rect->width(), rect->height()), QColor(colour));
    }
    void updateScrollRanges() override { ++scrollUpdates; }
};

TEST(PaintCanvas, TheBufferStartsSmallAndFollowsTheWidget)
{
    PaintCanvas canvas;
    EXPECT_EQ(canvas.buffer.size(), QSize(10, 10));
    EXPECT_EQ(canvas.buffer.format(), QImage::Format_RGB32);
    const struct {
        QSize widget;
        QSize buffer;
    } cases[] = {{{200, 100}, {200, 100}}, {{0, 50}, {10, 50}}, {{30, 0}, {30, 10}}};
    for (const auto& c : cases) {
        canvas.resize(c.widget);
        canvas.ensureBufferSize();
        EXPECT_EQ(canvas.buffer.size(), c.buffer) << c.widget.width() << "x" << c.widget.height();
    }
    // An unchanged size keeps the buffer and its pixels.
    canvas.resize(40, 20);
    canvas.ensureBufferSize();
    canvas.buffer.fill(qRgb(1, 2, 3));
    canvas.ensureBufferSize();
    EXPECT_EQ(canvas.buffer.pixel(5, 5), qRgb(1, 2, 3));
    EXPECT_EQ(canvas.grab().toImage().pixel(5, 5), qRgb(1, 2, 3));
}

TEST(ScrollCanvasWidget, WithoutAHostTheBufferIsShownUnchanged)
{
    ScrollCanvasWidget view;
    view.resize(120, 90);
    view.show();
    QApplication::processEvents();
    view.canvas->ensureBufferSize();
    view.canvas->buffer.fill(qRgb(10, 200, 10));
    const QImage shot = view.canvas->grab().toImage();
    EXPECT_EQ(shot.pixel(shot.width() / 2, shot.height() / 2), qRgb(10, 200, 10));
}

TEST(ScrollCanvasWidget, TheHostRepaintsTheWholeViewportEveryTime)
{
    CornerHost host;
    ScrollCanvasWidget view;
    view.renderHost = &host;
    view.resize(500, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();
    EXPECT_GE(host.scrollUpdates, 1);
    const QRect whole = view.canvas->rect();

    host.colour = qRgb(30, 30, 200);
    host.dirty.clear();
    view.canvas->update(QRect(300, 300, 100, 100));
    QApplication::processEvents();
    ASSERT_FALSE(host.dirty.empty());
    EXPECT_EQ(host.dirty.back(), whole);
    // What the screen shows of the repainted region.
    const QImage screen = view.screen()->grabWindow(view.winId()).toImage();
    const QPoint inRegion = view.canvas->mapTo(&view, QPoint(350, 350));
    EXPECT_EQ(screen.pixel(inRegion) & 0xFFFFFF, host.colour & 0xFFFFFF);
    EXPECT_EQ(view.canvas->buffer.pixel(350, 350), host.colour);
}

struct ConsumingView : ScrollCanvasWidget {
    bool consume = false;
    bool handleKey(QKeyEvent*) override { return consume; }
};

TEST(ScrollCanvasWidget, AnArrowKeyScrollsUnlessTheHookTakesIt)
{
    const struct {
        bool consume;
        bool pass;
        int value;
    } cases[] = {{false, true, 7}, {true, true, 0}, {false, false, 0}};
    for (const auto& c : cases) {
        ConsumingView view;
        view.resize(200, 200);
        view.consume = c.consume;
        view.passKeysToScrollArea = c.pass;
        view.verticalScrollBar()->setRange(0, 100);
        view.verticalScrollBar()->setSingleStep(7);
        QTest::keyClick(&view, Qt::Key_Down);
        EXPECT_EQ(view.verticalScrollBar()->value(), c.value) << c.consume << c.pass;
    }
}

TEST(LineChart, DrawsTheDashedGridAtQuarters)
{
    vdr::LineChart chart;
    chart.resize(258, 258);
    chart.grab();
    ASSERT_EQ(chart.buffer.size(), QSize(258, 258));
    EXPECT_EQ(chart.plotWidth, 256);
    const QRgb grid = qRgb(160, 160, 160);
    const auto gridPixels = [&](bool row, int at, int from, int to) {
        int count = 0;
        for (int i = from; i <= to; ++i)
            count += (row ? chart.buffer.pixel(i, at) : chart.buffer.pixel(at, i)) == grid;
        return count;
    };
    for (int line : {63, 127, 191}) {
        EXPECT_GT(gridPixels(true, line, 1, 256), 100) << line;
        EXPECT_GT(gridPixels(false, line, 1, 256), 100) << line;
        EXPECT_EQ(chart.buffer.pixel(2, line), grid) << line;
    }
    for (int between : {62, 64, 128, 190})
        EXPECT_EQ(gridPixels(true, between, 1, 256), 3) << between;
    EXPECT_EQ(chart.buffer.pixel(30, 30), qRgb(221, 221, 221));
    EXPECT_EQ(chart.buffer.pixel(0, 30), chart.palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(chart.buffer.pixel(257, 30), chart.palette().color(QPalette::Light).rgb());
}

} // namespace
