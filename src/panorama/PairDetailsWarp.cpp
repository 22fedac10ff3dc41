// Applying a pair's detail tiles: both overlaps resampled through the
// per-pixel offset field, the warped strips measured, and the overlap
// blended inside the blend range.

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "interpolation/InterpolationKernelTable.h"
#include "panorama/DiskBlendingSR.h"
#include "panorama/PairDetails.h"
#include "render/blend/Blender.h"

namespace vdr::singlerow {

namespace {

bool isEmptyPixel(const uint8_t* p, bool sixteen)
{
    return sixteen ? p[7] == 255 : p[3] == 255;
}

void makeEmpty(uint8_t* p, bool sixteen)
{
    if (sixteen) {
        p[6] = p[7] = 255;
    } else {
        p[3] = 255;
    }
}

} // namespace

void prepareSampling(PanoImage& image)
{
    const int32_t mode = isValidInterpolationMode(image.table.mode) ? image.table.mode : CubicNormal;
    if (image.table.mode != mode || !image.table.rgba8)
        image.table.setImageMode(mode);
}

void PairDetails::buildOffsetField(std::vector<float>& field, bool forLeft, bool report) const
{
    std::function<void(size_t)> afterTile;
    if (report) {
        const double n = double(tiles.size());
        afterTile = [forLeft, n](size_t index) {
            if (index % 5 == 0)
                uiProgressFraction((double(index) + (forLeft ? 0.0 : 2.0 * n)) / (5.0 * n));
        };
    }
    vdr::singlerow::buildOffsetField(field, overlapWidth, overlapHeight, tiles, forLeft, afterTile);
}

bool PairDetails::warpStrip(PanoImage& image, std::unique_ptr<PanoImage>& out, const std::vector<float>& field,
                            bool isLeft, bool report)
{
    const int32_t ow = overlapWidth;
    const int32_t oh = overlapHeight;
    if (ow <= 0 || oh <= 0 || !image.hasStorage() || !left || !right)
        return false;
    if (field.size() < size_t(ow) * size_t(oh) * 2)
        return false;
    try {
        out = std::make_unique<PanoImage>(ow, oh, image.pixelType);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int32_t oy = right->offsetY;
    const int32_t ox = isLeft ? left->width - ow : 0;
    const int32_t top = isLeft ? std::max(oy, 0) : std::max(-oy, 0);
    if (ox < 0 || top + oh > image.height || ox + ow > image.width)
        return false;
    prepareSampling(image);
    const bool sixteen = image.bytesPerPixel == 8;
    const size_t pixel = sixteen ? 8 : 4;
    for (int32_t r = 0; r < oh; ++r) {
        uint8_t* row = out->getRow(r);
        const float* cells = &field[size_t(r) * size_t(ow) * 2];
        for (int32_t c = 0; c < ow; ++c) {
            const double sx = c + double(cells[2 * c]) + ox;
            const double sy = r + double(cells[2 * c + 1]) + top;
            if (sixteen)
                image.table.sampleRGBA16(sx, sy, row + size_t(c) * pixel);
            else
                image.table.sampleRGBA8(sx, sy, row + size_t(c) * pixel);
        }
        if (report && r % 20 == 0)
            uiProgressFraction(double(r + (isLeft ? 1 : 3) * oh) / (5.0 * oh));
    }
    for (int32_t r = 0; r < oh; ++r)
        std::memcpy(image.getRow(top + r) + size_t(ox) * pixel, out->getRow(r), size_t(ow) * pixel);
    return true;
}

bool PairDetails::warpBoth(std::unique_ptr<PanoImage>& leftOut, std::unique_ptr<PanoImage>& rightOut, bool report)
{
    if (!left || !right || overlapWidth <= 0 || overlapHeight <= 0)
        return false;
    std::vector<float> field;
    buildOffsetField(field, true, report);
    if (!warpStrip(*left, leftOut, field, true, report))
        return false;
    buildOffsetField(field, false, report);
    return warpStrip(*right, rightOut, field, false, report);
}

bool PairDetails::applyDetailsQuiet()
{
    std::unique_ptr<PanoImage> a, b;
    if (!warpBoth(a, b, false))
        return false;
    return measureStrips(*a, *b);
}

bool PairDetails::applyDetails()
{
    if (!right || right->overlapBlended)
        return true;
    std::unique_ptr<PanoImage> a, b;
    if (!warpBoth(a, b, true))
        return false;
    measureStrips(*a, *b);
    const bool ok = blendOverlap();
    right->overlapBlended = true;
    return ok;
}

bool PairDetails::prepareBlendStrips()
{
    leftStrip.reset();
    rightStrip.reset();
    return warpBoth(leftStrip, rightStrip, true);
}

bool PairDetails::restoreStrip()
{
    if (!left || !right || !leftStrip || !rightStrip)
        return false;
    const int32_t ow = overlapWidth;
    const int32_t oy = right->offsetY;
    const size_t pixel = size_t(left->bytesPerPixel);
    if (leftStrip->width != ow || rightStrip->width != ow || leftStrip->height != overlapHeight ||
        rightStrip->height != overlapHeight || left->width < ow || right->width < ow)
        return false;
    for (int32_t r = 0; r < overlapHeight; ++r) {
        std::memcpy(left->getRow(r + std::max(oy, 0)) + size_t(left->width - ow) * pixel, leftStrip->getRow(r),
                    size_t(ow) * pixel);
        std::memcpy(right->getRow(r + std::max(-oy, 0)), rightStrip->getRow(r), size_t(ow) * pixel);
    }
    return blendOverlap();
}

bool PairDetails::blendOverlap()
{
    if (!left || !right)
        return false;
    const int32_t ow = overlapWidth;
    const int32_t oh = overlapHeight;
    if (ow <= 0 || oh <= 0 || left->width < ow || right->width < ow)
        return false;
    blendEnd = std::min(blendEnd, ow);
    blendStart = std::clamp(blendStart, 0, blendEnd);
    const int32_t oy = right->offsetY;
    const int32_t leftTop = std::max(oy, 0);
    const int32_t rightTop = std::max(-oy, 0);
    bool ok = true;
    seamMask.reset();
    seamColumn = blendStart;
    if (blendEnd > blendStart) {
        trect first{left->width - ow + blendStart, leftTop, left->width - ow + blendEnd, leftTop + oh};
        trect second{blendStart, rightTop, blendEnd, rightTop + oh};
        KvRenderer::BlenderOptions blendOptions;
        // Narrow ranges have too few levels for the seam search to help.
        blendOptions.adaptive = multiBandBlend();
        KvRenderer::BlenderStatus status;
        try {
            DiskBlendingSR blender(left, right, &first, &second, &blendOptions, &status);
            seamMask = blender.blendPairOverlap();
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        ok = ok && seamMask != nullptr;
    }
    const bool sixteen = left->bytesPerPixel == 8;
    const size_t pixel = sixteen ? 8 : 4;
    for (int32_t r = 0; r < oh; ++r) {
        uint8_t* rightRow = right->getRow(r + rightTop);
        for (int32_t c = 0; c < blendStart; ++c)
            makeEmpty(rightRow + size_t(c) * pixel, sixteen);
        uint8_t* leftRow = left->getRow(r + leftTop);
        for (int32_t c = blendEnd; c < ow; ++c)
            makeEmpty(leftRow + size_t(left->width - ow + c) * pixel, sixteen);
    }
    return ok;
}

bool PairDetails::measureStrips(const PanoImage& a, const PanoImage& b)
{
    ImageHistogram* histograms[2] = {&leftStripHistogram, &rightStripHistogram};
    const PanoImage* strips[2] = {&a, &b};
    for (ImageHistogram* h : histograms) {
        *h = ImageHistogram(nullptr);
    }
    const int32_t w = std::min(a.width, b.width);
    const int32_t h = std::min(a.height, b.height);
    uint64_t counted = 0;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* rows[2] = {a.getRow(y), b.getRow(y)};
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t* p[2];
            bool skip = false;
            for (int k = 0; k < 2; ++k) {
                const bool sixteen = strips[k]->bytesPerPixel == 8;
                p[k] = rows[k] + size_t(x) * (sixteen ? 8 : 4);
                skip = skip || isEmptyPixel(p[k], sixteen);
            }
            if (skip)
                continue;
            for (int k = 0; k < 2; ++k) {
                const bool sixteen = strips[k]->bytesPerPixel == 8;
                // 16-bit channels by their high bytes.
                const int32_t r = sixteen ? p[k][1] : p[k][0];
                const int32_t g = sixteen ? p[k][3] : p[k][1];
                const int32_t bl = sixteen ? p[k][5] : p[k][2];
                ImageHistogram& out = *histograms[k];
                ++out.red.counts[r];
                ++out.green.counts[g];
                ++out.blue.counts[bl];
                ++out.grey.counts[(r + g + bl) / 3];
            }
            ++counted;
        }
    }
    for (ImageHistogram* out : histograms) {
        out->pixelCount = std::max<uint64_t>(counted, 1);
        out->computeStatistics();
    }
    return true;
}

} // namespace vdr::singlerow
