// The QImage destination and the preview pixel merge, the render buffer and
// its transfer to the screen, the thumbnail drawers in every rotation and
// for every source type, image-number boxes, the diamond marker and the
// segment crossing.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include <QImage>
#include <QPainter>

#include "app/AppSettings.h"
#include "color/ColorManagement.h"
#include "image/BaseImage.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "render/renderin/RenderInPixelOps.h"
#include "view/LineDrawer.h"
#include "view/RenderBuffer.h"
#include "view/RenderInQImage.h"
#include "view/ThumbnailDrawing.h"
#include "support/TestScreens.h"

namespace {

using vdr::RenderBuffer;
using vdr::trect;

constexpr uint32_t kDrawingSentinel = 0x7F123456u;

uint32_t bufferPixel(RenderBuffer& buffer, int32_t x, int32_t y)
{
    uint32_t p;
    std::memcpy(&p, buffer.lockRow(y, true) + size_t(x) * 4, 4);
    return p;
}

// The 32-bit word as stored, fourth byte included.
uint32_t raw(const QImage& image, int32_t x, int32_t y)
{
    uint32_t p;
    std::memcpy(&p, image.constScanLine(y) + size_t(x) * 4, 4);
    return p;
}

void fillBuffer(RenderBuffer& buffer, uint32_t value)
{
    for (int32_t y = 0; y < buffer.height(); ++y)
        for (int32_t x = 0; x < buffer.width(); ++x)
            std::memcpy(buffer.lockRow(y, false) + size_t(x) * 4, &value, 4);
}

// Pixel (x, y) of the 4 x 2 source is 0x00RRGGBB with blue 16 x + y + 1, so
// the test can tell where each lands; (3, 1) is empty.
uint32_t sourceColour(int32_t x, int32_t y)
{
    return 0x00090700u | uint32_t(16 * x + y + 1);
}

std::unique_ptr<vdr::PanoImage> sourceImage(uint32_t type)
{
    auto image = std::make_unique<vdr::PanoImage>(4, 2, type);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            const uint32_t c = sourceColour(x, y);
            const bool empty = x == 3 && y == 1;
            const uint8_t bgr[3] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
            uint8_t* p = image->getRow(y) + size_t(x) * vdr::pixelTypeBytes(int32_t(type));
            switch (type) {
            case vdr::kPixelRgba8:
                std::memcpy(p, bgr, 3);
                p[3] = empty ? 255 : 0;
                break;
            case vdr::kPixelRgba16: {
                const uint16_t v[4] = {uint16_t(bgr[0] << 8), uint16_t(bgr[1] << 8), uint16_t(bgr[2] << 8),
                                       uint16_t(empty ? 0xFF00 : 0)};
                std::memcpy(p, v, 8);
                break;
            }
            case vdr::kPixelRgbaHalf: {
                const uint16_t v[4] = {vdr::floatToHalfTable(bgr[0] / 255.0f), vdr::floatToHalfTable(0.2f),
                                       vdr::floatToHalfTable(0.3f), vdr::floatToHalfTable(empty ? 0.0f : 1.0f)};
                std::memcpy(p, v, 8);
                break;
            }
            default: {
                const float v[4] = {bgr[0] / 255.0f, 0.2f, 0.3f, empty ? 0.0f : 1.0f};
                std::memcpy(p, v, 16);
                break;
            }
            }
        }
    return image;
}

TEST(RenderInQImage, ReportsTheImagesDepthAndType)
{
    vdr::RenderInQImage none;
    EXPECT_EQ(none.bytesPerPixel(), 0);
    EXPECT_EQ(none.pixelType(), 4);
    struct Case {
        QImage::Format format;
        int32_t bytes;
        int32_t type;
    };
    for (const Case& c : {Case{QImage::Format_RGBA64, 8, 4096}, Case{QImage::Format_RGB32, 4, 4},
                          Case{QImage::Format_Grayscale8, 1, 1}}) {
        QImage image(5, 3, c.format);
        vdr::RenderInQImage destination(&image);
        EXPECT_EQ(destination.bytesPerPixel(), c.bytes);
        EXPECT_EQ(destination.pixelType(), c.type);
        EXPECT_EQ(destination.lockRow(2, false), image.scanLine(2));
        EXPECT_EQ(destination.lockMaskRow(0, false), nullptr);
        EXPECT_EQ(destination.lockLayerRow(0, 1), nullptr);
        EXPECT_EQ(destination.width(), 5);
        EXPECT_EQ(destination.height(), 3);
    }
}

TEST(PreviewPixel, TheBandAroundEqualTransparencies)
{
    struct Case {
        uint8_t source, target;
        int32_t weight; // -1 keeps, 256 copies
    };
    const Case cases[] = {{0, 16, 256}, {0, 15, 252}, {100, 84, 4}, {100, 83, -1}, {255, 0, -1}, {254, 255, 256}};
    for (const Case& c : cases) {
        const uint8_t source[4] = {200, 100, 0, c.source};
        uint8_t target[4] = {0, 50, 250, c.target};
        vdr::blendPreviewPixel(source, target);
        if (c.weight == 256) {
            EXPECT_EQ(0, std::memcmp(target, source, 4)) << int(c.source) << "/" << int(c.target);
        } else if (c.weight < 0) {
            EXPECT_EQ(target[0], 0);
            EXPECT_EQ(target[3], c.target);
        } else {
            const int w = c.weight;
            EXPECT_EQ(target[0], (0 * (255 - w) + 200 * w + 127) / 255) << int(c.target);
            EXPECT_EQ(target[2], (250 * (255 - w) + 0 * w + 127) / 255) << int(c.target);
            EXPECT_EQ(target[3], (c.source * w + c.target * (255 - w) + 127) / 255) << int(c.target);
        }
    }
}

TEST(RenderBufferTransfer, ClampsTheRectangleAndCopiesTheBytesUnchanged)
{
    RenderBuffer buffer(8, 6);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const uint32_t v = 0xA0000000u | uint32_t(y << 8 | x);
            std::memcpy(buffer.lockRow(y, false) + x * 4, &v, 4);
        }
    vdr::ColorManagement colours;
    // The colour management's own transform goes back before it is freed.
    const cmsHTRANSFORM own = colours.displayTransform;
    const bool saved = vdr::displayColorManagementEnabled.load();
    for (const bool managed : {false, true}) {
        // With management on but no display transform the rows are copied
        // unchanged as well.
        vdr::displayColorManagementEnabled = managed;
        for (vdr::ColorManagement* cm : {static_cast<vdr::ColorManagement*>(nullptr), &colours}) {
            colours.displayTransform = nullptr;
            QImage target(10, 8, QImage::Format_RGB32);
            target.fill(kDrawingSentinel);
            const uint32_t filled = raw(target, 9, 7);
            trect rect{-3, -2, 20, 10};
            buffer.transferToScreen(&target, rect, cm);
            EXPECT_EQ(rect.left, 0);
            EXPECT_EQ(rect.top, 0);
            EXPECT_EQ(rect.right, 8);
            EXPECT_EQ(rect.bottom, 6);
            EXPECT_EQ(raw(target, 7, 5), 0xA0000507u);
            EXPECT_EQ(raw(target, 0, 0), 0xA0000000u);
            EXPECT_EQ(raw(target, 8, 0), filled);
            EXPECT_EQ(raw(target, 0, 6), filled);
        }
    }
    vdr::displayColorManagementEnabled = saved;
    colours.displayTransform = own;

    QImage target(8, 6, QImage::Format_RGB32);
    target.fill(0xFF000000u);
    const QImage before = target.copy();
    trect empty{0, 3, 8, 3};
    buffer.transferToScreen(&target, empty, nullptr);
    EXPECT_EQ(target, before);
}

TEST(RenderBufferTransfer, ResizeKeepsTheBlockAtTheSameSize)
{
    RenderBuffer buffer(4, 3);
    EXPECT_EQ(buffer.stride(), 16);
    EXPECT_EQ(buffer.pixelType(), 4);
    EXPECT_EQ(buffer.bytesPerPixel(), 4);
    fillBuffer(buffer, 0x01020304u);
    const uint8_t* block = buffer.data();
    buffer.resize(4, 3);
    EXPECT_EQ(buffer.data(), block);
    EXPECT_EQ(bufferPixel(buffer, 3, 2), 0x01020304u);
    buffer.resize(0, 3);
    EXPECT_EQ(buffer.data(), nullptr);
    EXPECT_EQ(buffer.stride(), 0);
    buffer.resize(5, 2);
    ASSERT_NE(buffer.data(), nullptr);
    EXPECT_EQ(buffer.stride(), 20);
    RenderBuffer none(0, 0);
    EXPECT_EQ(none.data(), nullptr);
}

TEST(ThumbnailDrawers, APartlyHiddenRectangleShowsOnlyItsVisiblePart)
{
    const auto image = sourceImage(vdr::kPixelRgba8);
    RenderBuffer buffer(6, 4);
    fillBuffer(buffer, kDrawingSentinel);
    vdr::drawThumbnailRgba8(*image, buffer, trect{-2, -1, 2, 1}, 0);
    // Target (0, 0) shows source (2, 1), (1, 0) source (3, 1), which is empty.
    EXPECT_EQ(bufferPixel(buffer, 0, 0), sourceColour(2, 1));
    EXPECT_EQ(bufferPixel(buffer, 1, 0), vdr::workAreaColour());
    EXPECT_EQ(bufferPixel(buffer, 2, 0), kDrawingSentinel);
    EXPECT_EQ(bufferPixel(buffer, 0, 1), kDrawingSentinel);
}

TEST(ThumbnailDrawers, TurnedThumbnailsCarryTheTopLeftPixelToTheirCorner)
{
    const auto image = sourceImage(vdr::kPixelRgba8);
    struct Case {
        int32_t r;
        trect rect;
        int32_t x, y; // where source (0, 0) lands
    };
    const Case cases[] = {{0, {1, 1, 5, 3}, 1, 1}, {1, {1, 1, 3, 5}, 2, 1}, {2, {1, 1, 5, 3}, 4, 2},
                          {3, {1, 1, 3, 5}, 1, 4}};
    for (const Case& c : cases) {
        RenderBuffer buffer(7, 7);
        fillBuffer(buffer, kDrawingSentinel);
        vdr::drawThumbnailRgba8(*image, buffer, c.rect, c.r, 1);
        EXPECT_EQ(bufferPixel(buffer, c.x, c.y), sourceColour(0, 0)) << "r = " << c.r;
        int32_t written = 0;
        for (int32_t y = 0; y < 7; ++y)
            for (int32_t x = 0; x < 7; ++x)
                written += bufferPixel(buffer, x, y) != kDrawingSentinel;
        EXPECT_EQ(written, 8) << "r = " << c.r;
    }
}

TEST(ThumbnailDrawers, EmptyPixelsShowTheWorkAreaInEveryRotationAndType)
{
    const int32_t savedScheme = vdr::viewColourScheme();
    vdr::setViewColourScheme(1);
    const uint32_t empty = 0x444444u;
    // Where source (3, 1) lands for each rotation of a 4 x 2 (2 x 4) rectangle at (0, 0).
    const struct {
        int32_t r, x, y;
        trect rect;
    } turns[] = {{0, 3, 1, {0, 0, 4, 2}}, {1, 0, 3, {0, 0, 2, 4}}, {2, 0, 0, {0, 0, 4, 2}}, {3, 1, 0, {0, 0, 2, 4}}};
    for (const auto& turn : turns) {
        const auto rgba8 = sourceImage(vdr::kPixelRgba8);
        const auto half = sourceImage(vdr::kPixelRgbaHalf);
        RenderBuffer buffer(4, 4);
        fillBuffer(buffer, kDrawingSentinel);
        vdr::drawThumbnailRgba8(*rgba8, buffer, turn.rect, turn.r);
        EXPECT_EQ(bufferPixel(buffer, turn.x, turn.y), empty) << "RGBA 8, r = " << turn.r;
        fillBuffer(buffer, kDrawingSentinel);
        vdr::drawThumbnailHalf(*half, buffer, turn.rect, turn.r, vdr::globalCMS());
        EXPECT_EQ(bufferPixel(buffer, turn.x, turn.y), empty) << "half, r = " << turn.r;
        EXPECT_EQ(bufferPixel(buffer, (turn.x + 1) % 2, (turn.y + 1) % 2) >> 24, 0u) << "half, r = " << turn.r;

        vdr::ProjectDocument document(L"Daumen", 1, 0, nullptr);
        static const double kAngles[4] = {0.0, 90.0, 180.0, -90.0};
        document.panorama->gridAlign.rollAngle = kAngles[turn.r];
        for (const uint32_t type : {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat}) {
            auto* input = new vdr::InputImage(sourceImage(vdr::kPixelRgba8));
            input->workImage = sourceImage(type);
            document.panorama->images.append(input);
        }
        for (int32_t index = 0; index < 4; ++index) {
            QImage target(4, 4, QImage::Format_RGB32);
            target.fill(kDrawingSentinel);
            vdr::drawThumbnailToImage(document.panorama.get(), target, index, turn.rect);
            EXPECT_EQ(target.pixel(turn.x, turn.y), 0xFF000000u | empty) << "type " << index << ", r = " << turn.r;
            EXPECT_EQ(uint32_t(target.scanLine(turn.y)[turn.x * 4 + 3]), 0u);
        }
        EXPECT_EQ(document.panorama->images.size(), 4u);
    }
    vdr::setViewColourScheme(savedScheme);
}

TEST(ThumbnailDrawers, NothingForEmptyOrOutsideRectanglesAndOtherTypes)
{
    const auto image = sourceImage(vdr::kPixelRgba8);
    RenderBuffer buffer(4, 4);
    fillBuffer(buffer, kDrawingSentinel);
    for (const trect rect : {trect{2, 2, 2, 4}, trect{-5, 0, -1, 2}, trect{4, 0, 8, 2}, trect{0, 4, 2, 6}})
        vdr::drawThumbnailRgba8(*image, buffer, rect, 0);
    vdr::drawThumbnailHalf(*image, buffer, trect{0, 0, 4, 4}, 0, vdr::globalCMS()); // not a half image
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(bufferPixel(buffer, x, y), kDrawingSentinel);

    vdr::ProjectDocument document(L"Daumen", 1, 0, nullptr);
    auto* input = new vdr::InputImage(sourceImage(vdr::kPixelRgba8));
    input->workImage = std::make_unique<vdr::PanoImage>(4, 2, vdr::kPixelRgb8);
    document.panorama->images.append(input);
    QImage target(4, 4, QImage::Format_RGB32);
    target.fill(kDrawingSentinel);
    const QImage before = target.copy();
    vdr::drawThumbnailToImage(document.panorama.get(), target, 0, trect{0, 0, 4, 4});
    EXPECT_EQ(target, before);
}

TEST(ImageNumbers, TheBoxIsAtLeastTwentyByTenAndCentred)
{
    QImage image(100, 60, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    {
        vdr::LineDrawerQt drawer(&image, false);
        QPainter painter(&image);
        vdr::drawImageNumber(painter, drawer, trect{10, 10, 90, 50}, 0);
    }
    // The frame's outer ring is the box's outline; find the box by its fill.
    int32_t left = 100, right = -1, top = 60, bottom = -1;
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 100; ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left);
    // The frame reaches one pixel beyond the box on each side.
    const int32_t w = right - left - 1, h = bottom - top - 1;
    EXPECT_GE(w, 20);
    EXPECT_GE(h, 10);
    // Centred with integer halves: (x0 + (x1 - x0 - bw) / 2), and the frame
    // one pixel outside.
    EXPECT_EQ(left, 10 + (80 - w) / 2 - 1);
    EXPECT_EQ(top, 10 + (40 - h) / 2 - 1);

    QImage far(50, 50, QImage::Format_RGB32);
    far.fill(0xFF000000u);
    const QImage before = far.copy();
    {
        vdr::LineDrawerQt drawer(&far, false);
        QPainter painter(&far);
        vdr::drawImageNumber(painter, drawer, trect{300, 300, 340, 340}, 4);
    }
    EXPECT_EQ(far, before);
}

TEST(LineDrawing, TheDiamondTouchesItsFourTips)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    vdr::LineDrawerQt drawer(&image, false);
    drawer.drawDiamond(10, 10, 0x00FF0000u);
    for (const QPoint tip : {QPoint(10, 7), QPoint(13, 10), QPoint(10, 13), QPoint(7, 10)})
        EXPECT_EQ(image.pixel(tip) & 0xFFFFFFu, 0xFF0000u) << tip.x() << "," << tip.y();
    EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFFu, 0u);
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFFu, 0u);
}

TEST(SegmentCrossing, CrossingsAndTheSegmentsThatNeverCross)
{
    struct Case {
        vdr::ViewPoint2 p0, p1, q0, q1;
        bool crosses;
        double x, y;
    };
    const Case cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, 5, 5},
        {{0, 0}, {10, 0}, {5, -5}, {5, 5}, true, 5, 0},
        {{0, 0}, {10, 0}, {5, 1}, {5, 5}, false, 0, 0},   // the lines cross outside q
        {{0, 0}, {10, 0}, {2, 0}, {12, 0}, false, 0, 0},  // collinear, same way
        {{0, 0}, {10, 0}, {12, 0}, {2, 0}, false, 0, 0},  // collinear, opposite ways
        {{0, 0}, {10, 0}, {10, 3}, {0, 3}, false, 0, 0},  // parallel, opposite ways
        {{0, 0}, {10, 0}, {0, 3}, {10, 3}, false, 0, 0},  // parallel, same way
    };
    for (const Case& c : cases) {
        vdr::ViewPoint2 out{-1, -1};
        EXPECT_EQ(vdr::segmentIntersection(c.p0, c.p1, c.q0, c.q1, out), c.crosses) << c.q0.x << "," << c.q0.y;
        if (c.crosses) {
            EXPECT_NEAR(out.x, c.x, 1e-12);
            EXPECT_NEAR(out.y, c.y, 1e-12);
        }
    }
}

TEST(ThumbnailDrawers, GridRotationIndex)
{
    const struct {
        double a;
        int32_t r;
    } cases[] = {{0, 0}, {45, 0}, {-45, 0}, {46, 1}, {134, 1}, {135, 2}, {-135, 2}, {180, 2}, {-134, 3}, {-46, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(vdr::gridRotationIndex(c.a), c.r) << c.a;
}

// A card for a look: one source (a gradient with an "F" of dark pixels,
// an empty square at its top right) in the four rotations through the
// render buffer, with their numbers and diamonds at the corners.
TEST(ThumbnailDrawers, ScreenshotOfTheFourRotations)
{
    vdr::BaseImage source(120, 80, vdr::kPixelRgba8);
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 120; ++x) {
            uint8_t* p = source.getRow(y) + x * 4;
            const bool letter = (x >= 20 && x < 30 && y >= 15 && y < 65) || (x >= 20 && x < 60 && y >= 15 && y < 25) ||
                                (x >= 20 && x < 50 && y >= 35 && y < 45);
            p[0] = letter ? 30 : uint8_t(2 * x);
            p[1] = letter ? 30 : uint8_t(3 * y);
            p[2] = letter ? 30 : 200;
            p[3] = (x >= 95 && y < 25) ? 255 : 0;
        }
    const int32_t saved = vdr::viewColourScheme();
    vdr::setViewColourScheme(1);
    RenderBuffer buffer(560, 160);
    fillBuffer(buffer, 0x00444444u);
    const trect rects[4] = {{10, 40, 130, 120}, {150, 20, 230, 140}, {250, 40, 370, 120}, {390, 20, 470, 140}};
    for (int32_t r = 0; r < 4; ++r)
        vdr::drawThumbnailRgba8(source, buffer, rects[r], r);
    vdr::drawThumbnailRgba8(source, buffer, trect{500, -20, 620, 60}, 0); // cut at the right and the top
    QImage screen(560, 160, QImage::Format_RGB32);
    trect all{0, 0, 560, 160};
    buffer.transferToScreen(&screen, all, nullptr);
    {
        vdr::LineDrawerQt drawer(&screen, true);
        QPainter painter(&screen);
        for (int32_t r = 0; r < 4; ++r) {
            vdr::drawImageNumber(painter, drawer, rects[r], r);
            drawer.drawDiamond(rects[r].left, rects[r].top, 0x00FF2A00u);
            drawer.drawDiamond(rects[r].right, rects[r].bottom, 0x001854FFu);
        }
    }
    vdr::setViewColourScheme(saved);
    korvane::test::saveTestScreen(screen, "view-thumbnails.png");
}

} // namespace
