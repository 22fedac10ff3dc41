// A test card of every primitive drawn through each target: a QImage, an
// in-memory image and a stream image give the same bytes, the pictures go
// to test-results/screens for a look, and a stream image of many blocks
// under a tiny memory budget gets every row it lends back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QImage>

#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "support/StreamImageTestSupport.h"
#include "support/TestScreens.h"
#include "view/LineDrawer.h"

namespace {

using vdr::LineDrawer;
using vdr::ViewPoint2;

constexpr int32_t kCardWidth = 640;
constexpr int32_t kCardHeight = 480;

// Fills, gradient, rounded frame, the six lines, arcs, ring quadrants, a
// quadrilateral, an outline across the 360-degree seam and smooth points.
void drawTestCard(LineDrawer& d)
{
    d.fillRect({0, 0, kCardWidth, kCardHeight}, 0x00303030);
    d.fillGradientRect({20, 20, 300, 120}, 0x00204080, 0x00E0C060);
    d.fillRoundedRect({320, 20, 620, 120}, 0x00336699, 12, 24, 0, 40);
    d.fillRect({400, 60, 560, 160}, 0x80FF4000); // half transparent over the rounded fill
    d.drawRoundedFrame({30, 150, 130, 190}, 6);
    d.drawRoundedFrame({150, 150, 290, 200}, 12);

    d.drawLine({20, 220}, {300, 250}, 0x00FFFFFF);
    d.drawDashedLine({20, 240}, {300, 290}, 0x00FFFF00);
    d.drawWideLine({20, 260}, {300, 330}, 0x00FF3030);
    d.drawDashedWideLine({20, 280}, {300, 370}, 0x0030FF30);
    d.drawLine({40, 300}, {60, 440}, 0x00FFFFFF);        // steep
    d.drawDashedWideLine({80, 300}, {80, 440}, 0x0030FF30); // vertical
    d.fillRect({320, 140, 620, 300}, 0x00806040);
    d.drawInvertedLine({320, 150}, {620, 290});
    d.drawDottedInvertedLine({320, 290}, {620, 150});

    for (int32_t q = 0; q < 4; ++q) {
        d.drawQuarterArc(170, 380, 20, q);
        d.drawQuarterArc(170, 380, 35, q);
    }
    for (int32_t q = 0; q < 4; ++q)
        d.drawSmoothCircle(260, 380, 40, 5, 0x0000C0FF, q);
    d.drawSmoothCircle(260, 380, 20, 20, 0x00FF8000, vdr::QuadrantLowerRight);
    d.drawSmoothCircle(260, 380, 20, 20, 0x40FF8000, vdr::QuadrantUpperLeft);

    const ViewPoint2 quad[4] = {{340, 320}, {450, 335}, {430, 420}, {330, 400}};
    d.drawQuadOutline(quad, 0x00FF40FF, true, false);
    const ViewPoint2 farQuad[4] = {{470, 320}, {520, 330}, {500, 200000}, {465, 400}};
    d.drawQuadOutline(farQuad, 0x00FF40FF, false, true);

    // An outline round a panorama 640 pixels wide, centred on its seam.
    std::vector<vdr::PolylinePoint> outline;
    for (int i = 0; i < 24; ++i) {
        const double a = i * 2.0 * M_PI / 24.0;
        outline.push_back({std::fmod(630.0 + 60.0 * std::cos(a) + kCardWidth, kCardWidth),
                           440.0 + 30.0 * std::sin(a), 1.0});
    }
    d.drawPolyline(outline, 0x0080FF80, true, kCardWidth / 2, false, 0);

    for (int i = 0; i < 20; ++i)
        d.plot(330.0f + i * 10.3f, 460.0 + i * 0.25, 0x00FFFFFF);
}

QImage qtCard()
{
    QImage image(kCardWidth, kCardHeight, QImage::Format_RGB32);
    image.fill(0u);
    vdr::LineDrawerQt drawer(&image, true);
    drawTestCard(drawer);
    return image;
}

QImage toQImage(KvRenderer::StreamImage& stream)
{
    QImage image(stream.getWidth(), stream.getHeight(), QImage::Format_RGB32);
    for (int32_t y = 0; y < stream.getHeight(); ++y) {
        const uint8_t* row = KvRenderer::StreamImage::lockRowForCurrentWorker(&stream, y, true);
        std::memcpy(image.scanLine(y), row, static_cast<size_t>(stream.getWidth()) * 4);
        stream.unlockRow(y);
    }
    return image;
}

void expectSameBytes(const QImage& a, const QImage& b, const char* what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (int y = 0; y < a.height(); ++y)
        ASSERT_EQ(std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<size_t>(a.width()) * 4), 0)
            << what << ": row " << y;
}

TEST(LineDrawerScreenshot, TestCardIsTheSameOnEveryTarget)
{
    korvane::test::ensureImageSystem();
    const QImage qt = qtCard();

    KvRenderer::StreamImage stream(kCardWidth, kCardHeight, vdr::kPixelRgba8, true, 0);
    {
        vdr::LineDrawerStreamImage drawer(&stream, true);
        drawTestCard(drawer);
    }
    const QImage streamed = toQImage(stream);

    vdr::BaseImage base(kCardWidth, kCardHeight, vdr::kPixelRgba8);
    QImage inMemory(kCardWidth, kCardHeight, QImage::Format_RGB32);
    {
        for (int32_t y = 0; y < kCardHeight; ++y)
            std::memset(base.getRow(y), 0, kCardWidth * 4);
        vdr::LineDrawerBaseImage drawer(&base, true);
        drawTestCard(drawer);
        for (int32_t y = 0; y < kCardHeight; ++y)
            std::memcpy(inMemory.scanLine(y), base.getRow(y), kCardWidth * 4);
    }

    korvane::test::saveTestScreen(qt, "linedrawer-qt.png");
    korvane::test::saveTestScreen(streamed, "linedrawer-stream.png");
    expectSameBytes(qt, streamed, "stream image");
    expectSameBytes(qt, inMemory, "in-memory image");
}

// Checks the row protocol on the way through: a row is released before the
// next is fetched, and only the row that is out.
class CheckedStreamDrawer : public vdr::LineDrawerStreamImage {
public:
    using LineDrawerStreamImage::LineDrawerStreamImage;
    uint32_t* rowPointer(int32_t y) override
    {
        EXPECT_EQ(openRow, -1) << "row " << y << " fetched while row " << openRow << " is out";
        openRow = y;
        ++fetches;
        return LineDrawerStreamImage::rowPointer(y);
    }
    void rowDone(int32_t y) override
    {
        EXPECT_EQ(openRow, y);
        openRow = -1;
        ++releases;
        LineDrawerStreamImage::rowDone(y);
    }
    int32_t openRow = -1;
    int64_t fetches = 0, releases = 0;
};

TEST(LineDrawerStream, EveryLentRowComesBackUnderATinyBudget)
{
    korvane::test::ensureImageSystem();
    const QImage expected = qtCard();
    korvane::test::ScopedBlockLimit blocks(64 * 1024); // 25 rows a block
    korvane::test::ScopedBudget budget(256 * 1024);    // a few blocks resident
    KvRenderer::StreamImage stream(kCardWidth, kCardHeight, vdr::kPixelRgba8, true, 0);
    ASSERT_GT(stream.getBlockCount(), 8u);
    {
        CheckedStreamDrawer drawer(&stream, true);
        drawTestCard(drawer);
        EXPECT_EQ(drawer.openRow, -1);
        EXPECT_GT(drawer.fetches, 0);
        EXPECT_EQ(drawer.fetches, drawer.releases);
    }
    for (uint32_t b = 0; b < stream.getBlockCount(); ++b)
        EXPECT_EQ(stream.blockReferenceCount(b), 0) << "block " << b;
    // Evicted blocks came back with what was drawn into them.
    expectSameBytes(expected, toQImage(stream), "stream image under a tiny budget");
}

} // namespace
