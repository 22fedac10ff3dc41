// The extraction dialog's overview strip: its columns and square cells, the
// hover frame and the description, clicks that select a projection, the
// thumbnails' views, the reduction of a large panorama, compositing over the
// grid, the picture's bars and grey form, cut names, and (on X) the strip
// as a person sees it.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include "color/PostProcessTonemap.h"
#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "platform/ImmediateLayout.h"
#include "support/TestScreens.h"
#include "ui/extraction/OverviewDrawing.h"
#include "ui/ProgramLanguage.h"
#include "ui/extraction/RectilinearDialog.h"

namespace vdr {
namespace {

namespace layout = platform::layout;

// An equirectangular chart: longitude runs red to blue, latitude dark to
// light, with white lines every 30 degrees.
std::unique_ptr<KvRenderer::StreamImage> overviewChart(int width, int height)
{
    auto image = std::make_unique<KvRenderer::StreamImage>(width, height, kPixelRgba8, true, 0);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image->lockRow(y, false, 0);
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + size_t(x) * 4;
            const bool line = (x * 12) % width < 12 || (y * 6) % height < 6;
            p[0] = line ? 255 : uint8_t(40 + 200 * x / width);
            p[1] = line ? 255 : uint8_t(40 + 160 * y / height);
            p[2] = line ? 255 : uint8_t(240 - 200 * x / width);
            p[3] = 0;
        }
        image->unlockRow(y);
    }
    return image;
}

uint32_t pixelAt(const BaseImage& image, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(image.getRow(y))[x] & 0xFFFFFFu;
}

layout::Box boxOf(const char* name, int index)
{
    const std::optional<layout::Box> b = layout::programLayout()->elementBox(layout::elementId(name, uint32_t(index)));
    EXPECT_TRUE(b.has_value()) << name << " " << index;
    return b.value_or(layout::Box{});
}

QPoint centreOf(const layout::Box& b) { return {int(b.x + b.width / 2), int(b.y + b.height / 2)}; }

class RectilinearOverviewTest : public ::testing::Test {
protected:
    void SetUp() override { panorama = overviewChart(360, 180); }

    // A shown dialog on the chart with a canvas of the given size, the strip
    // rendered.
    std::unique_ptr<RectilinearDialog> open(int width, int height)
    {
        auto d = std::make_unique<RectilinearDialog>(nullptr);
        d->setSourcePanorama(panorama.get(), 360.0, -90.0, 90.0, true, true, nullptr, nullptr, nullptr,
                             &hdr::globalTonemap());
        d->resize(width + 600, height + 200);
        d->show();
        QApplication::processEvents();
        d->ui->previewCanvas->resize(width, height);
        d->renderOverview();
        d->renderOverview();
        return d;
    }

    // The same with the canvas as wide as four of the least cells (240
    // pixels and 18 on each side) beside the vertical bar.
    std::unique_ptr<RectilinearDialog> openFourColumns(int height)
    {
        const int target = 4 * 276 + QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        auto d = open(target, height);
        // The dialog's layout places the canvas: the dialog grows or
        // shrinks by what differs.
        for (int step = 0; step < 3 && d->ui->previewCanvas->width() != target; ++step) {
            d->resize(d->width() + target - d->ui->previewCanvas->width(), d->height());
            QApplication::processEvents();
        }
        EXPECT_EQ(d->ui->previewCanvas->width(), target);
        d->renderOverview();
        d->renderOverview();
        return d;
    }

    void move(RectilinearDialog& d, QPoint p)
    {
        QMouseEvent event(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(d.ui->previewCanvas, &event);
    }

    std::unique_ptr<KvRenderer::StreamImage> panorama;
};

// As many cells of 240 pixels with 18 on each side as the room holds, so
// the last column never runs past the canvas.
TEST_F(RectilinearOverviewTest, ColumnsFollowTheCanvasWidthAtTheUnscaledPadding)
{
    const struct {
        int width, columns;
    } cases[] = {{100, 1},  {551, 1},  {552, 2},  {827, 2},  {828, 3},
                 {1103, 3}, {1104, 4}, {1379, 4}, {1380, 5}, {2000, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(RectilinearDialog::overviewColumns(c.width, 18), c.columns) << c.width;
}

TEST_F(RectilinearOverviewTest, FifteenEntriesInFourColumnsMakeFourRowsOfSquareCells)
{
    auto d = openFourColumns(500);
    ASSERT_EQ(d->overviewEntries.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(d->overviewEntries[size_t(i)].thumbnail) << i;
        const layout::Box cell = boxOf("thumb", i);
        EXPECT_FLOAT_EQ(cell.width, cell.height) << "cell " << i;
        const layout::Box inner = boxOf("thumb_inner", i);
        EXPECT_FLOAT_EQ(inner.width, inner.height) << "picture " << i;
        EXPECT_FLOAT_EQ(cell.y, boxOf("thumb", (i / 4) * 4).y) << i << " shares its row";
    }
    EXPECT_FLOAT_EQ(boxOf("thumb", 3).y, boxOf("thumb", 0).y);
    EXPECT_GT(boxOf("thumb", 4).y, boxOf("thumb", 0).y) << "the fifth entry starts row 2";
    EXPECT_GT(boxOf("thumb", 12).y, boxOf("thumb", 8).y);
    const layout::Box spacer = boxOf("spacer", 15);
    EXPECT_FLOAT_EQ(spacer.y, boxOf("thumb", 12).y) << "one spacer ends the fourth row";
    EXPECT_FALSE(layout::programLayout()->elementBox(layout::elementId("thumb", 15)).has_value());
    EXPECT_FALSE(layout::programLayout()->elementBox(layout::elementId("row", 4)).has_value());
    EXPECT_TRUE(d->ui->verticalScrollBar->isVisible()) << "four rows are taller than the canvas";
}

// The dialog at the size it opens with, in each language: the strip takes
// as many columns as fit beside the vertical bar, so no horizontal bar
// comes, and every projection's name shows whole over its picture.
TEST_F(RectilinearOverviewTest, AtItsOwnSizeEveryNameShowsWholeAndNoColumnRunsPastTheCanvas)
{
    for (const char* language : {"de", "en", "fr"}) {
        SCOPED_TRACE(language);
        korvane::test::ProgramLanguage shown;
        shown.install(language);
        if (HasFatalFailure())
            return;
        {
            RectilinearDialog d(nullptr);
            d.setSourcePanorama(panorama.get(), 360.0, -90.0, 90.0, true, true, nullptr, nullptr, nullptr,
                                &hdr::globalTonemap());
            d.show();
            QApplication::processEvents();
            ASSERT_EQ(d.ui->projectionBox->currentIndex(), 0) << "the dialog opens on the overview";
            d.renderOverview();
            d.renderOverview();
            const QScrollBar* bar = d.ui->verticalScrollBar;
            const float right = float(d.ui->previewCanvas->width() - (bar->isHidden() ? 0 : bar->width()));
            EXPECT_TRUE(d.ui->horizontalScrollBar->isHidden()) << "canvas " << d.ui->previewCanvas->width();
            layout::TextConfig bold;
            bold.fontId = 1;
            for (int i = 0; i < 15; ++i) {
                const QString name = QString::fromUtf8(d.projectionForEntry(i).nameUtf8);
                const layout::Box caption = boxOf("text_rc", i);
                // The caption's lines, top to bottom, each as wide as it
                // is drawn.
                QStringList lines;
                for (const layout::RenderCommand& c : layout::programLayout()->commands()) {
                    if (c.type != layout::CommandType::Text || c.box.x < caption.x - 0.5f ||
                        c.box.y < caption.y - 0.5f || c.box.y >= caption.y + caption.height)
                        continue;
                    if (c.box.x + c.box.width > caption.x + caption.width + 0.5f)
                        continue;
                    const float width = clayMeasureText(c.string, bold, &d).width;
                    EXPECT_LE(width, caption.width) << name.toStdString() << ": " << c.string;
                    EXPECT_LE(c.box.y + c.box.height, caption.y + caption.height + 0.5f) << c.string;
                    lines << QString::fromUtf8(c.string.data(), int(c.string.size()));
                }
                EXPECT_EQ(lines.join(QLatin1Char(' ')), name) << "the whole name, on one line or two";
                const layout::Box cell = boxOf("thumb", i);
                EXPECT_LE(cell.x + cell.width, right + 0.5f) << name.toStdString() << " runs past the canvas";
            }
        }
        shown.restore();
    }
}

TEST_F(RectilinearOverviewTest, HoverFramesTheThumbnailAndShowsItsDescription)
{
    auto d = openFourColumns(500);
    const layout::Box inner = boxOf("thumb_inner", 1);
    move(*d, centreOf(inner));
    const QColor h = d->palette().color(QPalette::Highlight);
    const uint32_t highlight = uint32_t(h.red()) << 16 | uint32_t(h.green()) << 8 | uint32_t(h.blue());
    // The frame holds the picture 4 pixels in from its edge (the border's
    // edges are rounded half away from zero, as cells of a fractional
    // width place them).
    const int fx = int(std::lround(inner.x)) - 4, fy = int(inner.y + inner.height / 2);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(pixelAt(*d->overviewImage, fx + k, fy), highlight) << "hovered frame, column " << k;
    const layout::Box other = boxOf("thumb_inner", 2);
    const int ox = int(std::lround(other.x)) - 4, oy = int(other.y + other.height / 2);
    EXPECT_EQ(pixelAt(*d->overviewImage, ox, oy), 0u);
    EXPECT_EQ(pixelAt(*d->overviewImage, ox + 1, oy), 0u);
    const int background = int(boxOf("thumb", 2).x) + 2;
    EXPECT_EQ(pixelAt(*d->overviewImage, ox + 2, oy), pixelAt(*d->overviewImage, background, oy))
        << "the plain frame is 2 pixels";
    EXPECT_EQ(d->hoveredProjection, 64);
    EXPECT_FALSE(d->ui->projectionDescription->isHidden());
    EXPECT_TRUE(d->ui->projectionDescription->text().startsWith(QStringLiteral("<h4>")));
    EXPECT_EQ(d->ui->previewCanvas->cursor().shape(), Qt::PointingHandCursor);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(d->ui->previewCanvas, &leave);
    EXPECT_EQ(d->hoveredProjection, 0) << "leaving clears the hover on the next render";
    EXPECT_TRUE(d->ui->projectionDescription->isHidden());
    EXPECT_EQ(pixelAt(*d->overviewImage, fx + 2, fy), pixelAt(*d->overviewImage, ox + 2, oy));
    EXPECT_EQ(d->ui->previewCanvas->cursor().shape(), Qt::ArrowCursor);

    const QPoint back = centreOf(boxOf("thumb_inner", 0));
    QEnterEvent enter(back, d->ui->previewCanvas->mapToGlobal(back), d->ui->previewCanvas->mapToGlobal(back));
    QApplication::sendEvent(d->ui->previewCanvas, &enter);
    EXPECT_EQ(d->hoveredProjection, 1) << "entering over a thumbnail hovers it at once";
}

TEST_F(RectilinearOverviewTest, PressAndReleaseOnOneThumbnailSelectItsProjectionAtFullSize)
{
    auto d = openFourColumns(500);
    QWidget* canvas = d->ui->previewCanvas;
    const QPoint first = centreOf(boxOf("thumb_inner", 1)), second = centreOf(boxOf("thumb_inner", 2));
    move(*d, first);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, first);
    EXPECT_EQ(d->pressedEntry, 1);
    move(*d, second);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(d->ui->projectionBox->currentIndex(), 0) << "released on another thumbnail";

    const QPoint target = centreOf(boxOf("thumb_inner", 5));
    move(*d, target);
    d->ui->outputSizeEdit->setValue(50.0);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, target);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, target);
    EXPECT_EQ(d->currentProjectionKind(), 4) << "entry 5 is the spherical projection";
    EXPECT_EQ(d->viewSettings.projection, 4);
    EXPECT_DOUBLE_EQ(d->ui->outputSizeEdit->value(), 100.0);
    EXPECT_TRUE(d->ui->renderButton->isEnabled());
    EXPECT_FALSE(d->ui->viewAccordion->isHidden());

    d->ui->projectionBox->setCurrentIndex(0);
    EXPECT_FALSE(d->ui->renderButton->isEnabled()) << "back on the overview";
    EXPECT_TRUE(d->ui->viewAccordion->isHidden());
}

TEST_F(RectilinearOverviewTest, TheWheelScrollsTheStripAndTheBarFollows)
{
    auto d = openFourColumns(500);
    const layout::ElementId main = layout::elementId("main");
    const layout::ScrollData before = layout::programLayout()->scrollData(main);
    ASSERT_TRUE(before.found);
    const float room = before.contentSize.height - before.containerSize.height;
    ASSERT_GT(room, 150.0f);
    QWheelEvent wheel(QPointF(400, 250), d->ui->previewCanvas->mapToGlobal(QPoint(400, 250)), QPoint(), QPoint(0, -240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(d->ui->previewCanvas, &wheel);
    EXPECT_FLOAT_EQ(layout::programLayout()->scrollData(main).position.y, -120.0f);
    QScrollBar* bar = d->ui->verticalScrollBar;
    EXPECT_NEAR(bar->value(), 120, 1);
    QWheelEvent far(QPointF(400, 250), d->ui->previewCanvas->mapToGlobal(QPoint(400, 250)), QPoint(), QPoint(0, -4000),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(d->ui->previewCanvas, &far);
    EXPECT_FLOAT_EQ(layout::programLayout()->scrollData(main).position.y, -room) << "kept inside the content";

    // Moving the bar moves the strip.
    bar->setValue(bar->maximum() / 2);
    EXPECT_NEAR(layout::programLayout()->scrollData(main).position.y, -room * float(bar->maximum() / 2) / bar->maximum(),
                0.01f);
    EXPECT_LT(boxOf("thumb", 0).y, 0.0f) << "the first row scrolled up";

    d.reset();
    auto next = openFourColumns(500);
    EXPECT_FLOAT_EQ(layout::programLayout()->scrollData(main).position.y, 0.0f) << "a new dialog starts at the top";
}

TEST_F(RectilinearOverviewTest, AToolTipOverAThumbnailDescribesItsProjection)
{
    auto d = openFourColumns(500);
    // Tips show over the active window only.
    QApplication::setActiveWindow(d.get());
    QWidget* canvas = d->ui->previewCanvas;
    const QPoint over = centreOf(boxOf("thumb_inner", 0));
    move(*d, over);
    QHelpEvent help(QEvent::ToolTip, over, canvas->mapToGlobal(over));
    EXPECT_TRUE(QApplication::sendEvent(canvas, &help)) << "consumed";
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("<h4>") + d->projectionForEntry(0).title))
        << QToolTip::text().toStdString();

    const QPoint off(int(boxOf("thumb", 0).x) + 2, int(boxOf("thumb", 0).y) + 2);
    move(*d, off);
    QHelpEvent none(QEvent::ToolTip, off, canvas->mapToGlobal(off));
    QApplication::sendEvent(canvas, &none);
    EXPECT_FALSE(none.isAccepted()) << "no thumbnail under the pointer";
}

TEST_F(RectilinearOverviewTest, ThumbnailViewsFollowThePanoramasExtent)
{
    const struct {
        int kind;
        double extent, hfov, pan;
    } cases[] = {
        {64, 360, 180, 180}, {1, 360, 120, 180}, {256, 360, 120, 180}, {64, 90, 90, 45},
        {1, 60, 80, 30},     {8, 360, 120, 180}, {0x10000, 200, 120, 100}, {4, 360, 120, 0},
    };
    for (const auto& c : cases) {
        const ViewSettings v = RectilinearDialog::overviewThumbnailView(c.kind, c.extent);
        EXPECT_EQ(v.projection, c.kind);
        EXPECT_DOUBLE_EQ(v.hfov, c.hfov) << c.kind << " at " << c.extent;
        EXPECT_DOUBLE_EQ(v.pan, c.pan) << c.kind << " at " << c.extent;
        EXPECT_DOUBLE_EQ(v.outputWidth, 512);
        EXPECT_DOUBLE_EQ(v.outputHeight, 512);
    }
}

TEST_F(RectilinearOverviewTest, ALargePanoramaIsReducedSoTheSphericalViewSamplesItAtFourTimes)
{
    const double extent[4] = {0.0, 2.0 * M_PI, -M_PI / 2.0, M_PI / 2.0};
    auto large = std::make_unique<KvRenderer::StreamImage>(4000, 2000, kPixelRgba8, true, 0);
    const double g = RectilinearDialog::overviewReduction(large.get(), 4, extent, nullptr);
    EXPECT_NEAR(g, 4000.0 / 2048.0, 1e-9);
    EXPECT_EQ(int(std::floor(4000 / g)), 2048);
    EXPECT_DOUBLE_EQ(RectilinearDialog::overviewReduction(panorama.get(), 4, extent, nullptr), 1.0)
        << "a small panorama is used as it is";

    RectilinearDialog d(nullptr);
    d.setSourcePanorama(large.get(), 360.0, -90.0, 90.0, true, true, nullptr, nullptr, nullptr, &hdr::globalTonemap());
    d.overviewEntries.resize(1);
    d.overviewEntries[0] = OverviewEntry(4);
    d.updatePreviewProjections(false, nullptr);
    EXPECT_EQ(d.overviewReducedWidth, 2048);
    ASSERT_TRUE(d.overviewEntries[0].thumbnail);
    EXPECT_EQ(d.overviewEntries[0].width, 512);
    EXPECT_EQ(d.overviewEntries[0].height, 256) << "a map thumbnail keeps the map's shape";
}

TEST_F(RectilinearOverviewTest, CompositingKeepsTheGridWherePanoramaDataIsMissing)
{
    static constexpr uint32_t grid = 0x00444444u;
    auto thumbnailOf = [](int width) {
        auto t = std::make_unique<KvRenderer::StreamImage>(width, 1, kPixelRgba8, true, 0);
        auto* row = reinterpret_cast<uint32_t*>(t->lockRow(0, false, 0));
        std::fill(row, row + width, grid);
        t->unlockRow(0);
        return t;
    };
    auto read = [](KvRenderer::StreamImage& t, int x) {
        const uint32_t v = reinterpret_cast<const uint32_t*>(t.lockRow(0, true, 0))[x];
        t.unlockRow(0);
        return v;
    };
    const struct {
        uint32_t type;
        std::vector<uint16_t> fourth; // per pixel
        std::vector<bool> kept;
    } cases[] = {
        {kPixelRgba8, {255, 254, 0}, {true, false, false}},
        {kPixelRgba16, {65280, 65535, 65279, 0}, {true, true, false, false}},
        // half: 0, NaN, +inf, -1, 0.5, 1
        {kPixelRgbaHalf, {0x0000, 0x7E00, 0x7C00, 0xBC00, 0x3800, 0x3C00}, {true, true, true, true, false, false}},
    };
    for (const auto& c : cases) {
        const int n = int(c.fourth.size());
        KvRenderer::StreamImage rendering(n, 1, c.type, true, 0);
        uint8_t* row = rendering.lockRow(0, false, 0);
        for (int x = 0; x < n; ++x) {
            if (c.type == kPixelRgba8) {
                uint8_t* p = row + size_t(x) * 4;
                p[0] = 10, p[1] = 20, p[2] = 30, p[3] = uint8_t(c.fourth[size_t(x)]);
            } else {
                auto* p = reinterpret_cast<uint16_t*>(row) + size_t(x) * 4;
                const uint16_t colour = c.type == kPixelRgba16 ? 0x8000 : 0x3800;
                p[0] = p[1] = p[2] = colour;
                p[3] = c.fourth[size_t(x)];
            }
        }
        rendering.unlockRow(0);
        auto thumbnail = thumbnailOf(n);
        RectilinearDialog::compositeThumbnail(&rendering, thumbnail.get(), &hdr::globalTonemap());
        for (int x = 0; x < n; ++x)
            EXPECT_EQ(read(*thumbnail, x) == grid, bool(c.kept[size_t(x)]))
                << "type " << c.type << ", fourth channel " << c.fourth[size_t(x)];
    }
}

TEST_F(RectilinearOverviewTest, APictureSitsInItsBoxBetweenOpaqueBars)
{
    OverviewEntry entry(4);
    entry.thumbnail = std::make_unique<KvRenderer::StreamImage>(512, 256, kPixelRgba8, true, 0);
    for (int y = 0; y < 256; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(entry.thumbnail->lockRow(y, false, 0));
        for (int x = 0; x < 512; ++x)
            row[x] = x < 256 ? 0x00C00000u : 0xFF000000u; // red, then transparent
        entry.thumbnail->unlockRow(y);
    }
    const struct {
        bool grey;
        uint32_t bar, left, right;
    } cases[] = {{false, 0x000000u, 0xC00000u, 0xFFFFFFu}, {true, 0x808080u, 0x8A8A8Au, 0xFFFFFFu}};
    for (const auto& c : cases) {
        BaseImage target(120, 120, kPixelRgba8);
        for (int y = 0; y < 120; ++y)
            std::fill_n(reinterpret_cast<uint32_t*>(target.getRow(y)), 120, 0x00123456u);
        clayDrawImage(&target, &hdr::globalTonemap(), {10, 10, 100, 100}, {&entry, {512, 512}, c.grey});
        EXPECT_EQ(pixelAt(target, 50, 20), c.bar) << c.grey << ": the bar above";
        EXPECT_EQ(pixelAt(target, 50, 105), c.bar) << c.grey << ": the bar below";
        EXPECT_EQ(pixelAt(target, 30, 50), c.left) << c.grey;
        EXPECT_EQ(pixelAt(target, 90, 50), c.right) << c.grey << ": no panorama there";
        EXPECT_EQ(pixelAt(target, 5, 50), 0x123456u) << "outside the box";
        EXPECT_EQ(reinterpret_cast<const uint32_t*>(target.getRow(50))[30] >> 24, 0u) << "opaque";
    }
    ASSERT_NE(overviewScratchImage(), nullptr);
    EXPECT_EQ(overviewScratchImage()->getWidth(), 100);
    EXPECT_EQ(overviewScratchImage()->getHeight(), 50);

    // Cells scrolled above, below or beside the strip draw nothing and
    // scale nothing.
    BaseImage target(120, 120, kPixelRgba8);
    for (int y = 0; y < 120; ++y)
        std::fill_n(reinterpret_cast<uint32_t*>(target.getRow(y)), 120, 0x00123456u);
    for (const layout::Box box : {layout::Box{10, -80, 80, 80}, layout::Box{10, 120, 80, 80},
                                  layout::Box{130, 10, 80, 80}, layout::Box{-80, 10, 80, 80}}) {
        clayDrawImage(&target, &hdr::globalTonemap(), box, {&entry, {512, 512}, false});
        EXPECT_EQ(overviewScratchImage()->getWidth(), 100) << box.x << " " << box.y;
    }
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(pixelAt(target, x, y), 0x123456u) << x << " " << y;
}

TEST_F(RectilinearOverviewTest, ALongNameIsCutWithAnEllipsisToItsElement)
{
    QWidget host;
    if (!layout::programLayout())
        layout::createProgramLayout({800, 600});
    layout::ImmediateLayout& l = *layout::programLayout();
    l.setMeasureText(clayMeasureText, &host);
    l.beginLayout();
    layout::ElementDeclaration narrow;
    narrow.id = layout::elementId("text_rc", 99);
    narrow.layout.sizing = {layout::SizingAxis::fixed(90), layout::SizingAxis::fixed(30)};
    l.openElement(narrow);
    l.closeElement();
    l.endLayout();

    const std::string name = "Transversal Gall (Stereographisch)";
    layout::TextConfig config;
    config.colour = {255, 255, 255, 255};
    config.fontId = 1;
    const layout::Dimensions full = clayMeasureText(name, config, &host);
    ASSERT_GT(full.width, 150.0f);
    for (const bool cut : {false, true}) {
        BaseImage target(400, 40, kPixelRgba8);
        for (int y = 0; y < 40; ++y)
            std::fill_n(reinterpret_cast<uint32_t*>(target.getRow(y)), 400, 0u);
        extraction::resetClipRect(target);
        config.elideTo = cut ? narrow.id : layout::ElementId{};
        clayDrawText(&target, {0, 0, full.width, full.height}, name, config, &host);
        int right = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 400; ++x)
                if (pixelAt(target, x, y) != 0)
                    right = std::max(right, x);
        if (cut) {
            EXPECT_LT(right, int((full.width + 90) / 2)) << "cut to 90 pixels, centred in the text's box";
            EXPECT_GT(right, int((full.width - 90) / 2 + 45));
        } else {
            EXPECT_GT(right, int(full.width) - 30) << "uncut, the whole name";
        }
    }
}

// The strip as a person sees it, under an X server: pictures at 800 and
// 1100 pixels wide with the pointer over one thumbnail.
TEST(ExtractionOverviewOnX, TheStripIsGrabbedAt800And1100PixelsWide)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    auto panorama = overviewChart(2000, 1000);
    for (const int width : {800, 1100}) {
        RectilinearDialog d(nullptr);
        d.setSourcePanorama(panorama.get(), 360.0, -90.0, 90.0, true, true, nullptr, nullptr, nullptr,
                            &hdr::globalTonemap());
        d.resize(width + 420, 760);
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        QApplication::processEvents();
        // The canvas at the wanted width: the dialog grows by what is missing.
        for (int step = 0; step < 3 && d.ui->previewCanvas->width() != width; ++step) {
            d.resize(d.width() + width - d.ui->previewCanvas->width(), d.height());
            QApplication::processEvents();
        }
        EXPECT_EQ(d.ui->previewCanvas->width(), width);
        d.renderOverview();
        const QPoint over = centreOf(boxOf("thumb_inner", 2));
        QMouseEvent event(QEvent::MouseMove, over, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(d.ui->previewCanvas, &event);
        QApplication::processEvents();
        const std::string name = "extraction-overview-" + std::to_string(width) + ".png";
        korvane::test::saveTestScreen(d.grab().toImage(), name.c_str());
        EXPECT_EQ(d.hoveredProjection, 8) << width;
    }
}

// The dialog as it opens, in German and French, kept as pictures: the
// names over the thumbnails whole, no horizontal bar under the strip.
TEST(ExtractionOverviewOnX, TheDialogAsItOpensIsGrabbedInGermanAndFrench)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    auto panorama = overviewChart(2000, 1000);
    for (const char* language : {"de", "fr"}) {
        korvane::test::ProgramLanguage shown;
        shown.install(language);
        if (::testing::Test::HasFatalFailure())
            return;
        {
            RectilinearDialog d(nullptr);
            d.setSourcePanorama(panorama.get(), 360.0, -90.0, 90.0, true, true, nullptr, nullptr, nullptr,
                                &hdr::globalTonemap());
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            QApplication::processEvents();
            d.renderOverview();
            d.renderOverview();
            QApplication::processEvents();
            EXPECT_TRUE(d.ui->horizontalScrollBar->isHidden()) << language;
            const std::string name = std::string("extraction-overview-") + language + ".png";
            korvane::test::saveTestScreen(d.grab().toImage(), name.c_str());
        }
        shown.restore();
    }
}

} // namespace
} // namespace vdr
