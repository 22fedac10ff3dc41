// Applying a pair's detail tiles: both overlaps resampled through the
// per-pixel offset field, the warped strips measured, and the overlap
// blended inside the blend range.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "interpolation/InterpolationKernelTable.h"
#include "panorama/DiskBlendingSR.h"
#include "panorama/PairDetails.h"
#include "registration/SingleRowExposure.h"
#include "render/blend/Blender.h"

namespace vdr::singlerow {

namespace {

// The largest step (8-bit levels) between a pixel and its neighbours that
// still counts as flat: beyond a sky's gradient or a lens's falloff across
// a pixel, short of what a texture's detail does.
constexpr int32_t kFlatStep = 3;
// Exposures closer than this (a share of 1) are blended as they are: the
// overlap's measure of two views shot at one exposure wanders by half a
// per cent, and taking an overlap to another exposure and back costs a
// rounding of every pixel, more than a step under a level and a half of
// sky (at 150 of 255) is worth.
constexpr double kExposureBlendStep = 0.01;
// The flat positions stand for the overlap when they are at least this
// share of it (one in ten).
constexpr uint64_t kFlatShare = 10;
// The levels on either side of a flat band's middle that count with it: a
// sky's gradient across the overlap and its noise, short of the levels of
// flat ground beside it.
constexpr int32_t kBandSpread = 12;
// A band holds at least a third as many flat positions as the fullest one.
constexpr uint64_t kBandShareOfFullest = 3;
// A channel at this level or above may be clipped: a flat white (a sky
// burnt out in the brighter view) shows no exposure step at all.
constexpr int32_t kClippedLevel = 250;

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

namespace {

// Multiplies the linear values of the rectangle's non-empty pixels by
// `factor` on the panorama-wide curves.
void reexpose(PanoImage& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, double factor)
{
    const bool sixteen = image.bytesPerPixel == 8;
    std::vector<uint16_t> table16;
    uint8_t table8[256];
    if (sixteen) {
        table16.resize(65536);
        exposureLUT16Global(table16.data(), factor);
    } else {
        exposureLUT8Global(table8, 1.0 / factor);
    }
    for (int32_t y = std::max(y0, 0); y < std::min(y1, image.height); ++y) {
        uint8_t* row = image.getRow(y);
        for (int32_t x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
            uint8_t* p = row + size_t(x) * (sixteen ? 8 : 4);
            if (isEmptyPixel(p, sixteen))
                continue;
            if (sixteen) {
                uint16_t* c = reinterpret_cast<uint16_t*>(p);
                for (int ch = 0; ch < 3; ++ch)
                    c[ch] = table16[c[ch]];
            } else {
                for (int ch = 0; ch < 3; ++ch)
                    p[ch] = table8[p[ch]];
            }
        }
    }
}

} // namespace

bool PairDetails::blendOverlap()
{
    // The render applies each image's own exposure to its part of the
    // blend: blended as they were shot, two views of different exposures
    // met at the cut with the step of their exposures between them (a sky
    // stepped from view to view by the exposures the stage had matched).
    // The brighter image's overlap is blended at the darker one's exposure
    // (no highlight clips) and taken back to its own afterwards.
    double ratio = 1.0;
    if (exposureStrength > 0.0 && right) {
        const OverlapHistogramPair pair{leftStripHistogram, rightStripHistogram, stripSharedPixels};
        const double measured = overlapExposureRatio(pair, int64_t(right->width) * right->height / 20);
        if (measured > 0.0)
            ratio = exposureStrength * measured + 1.0 - exposureStrength;
    }
    if (std::abs(ratio - 1.0) < kExposureBlendStep)
        return blendInOneExposure();
    PanoImage* brighter = ratio > 1.0 ? right : left;
    const double factor = ratio > 1.0 ? ratio : 1.0 / ratio;
    const int32_t ow = overlapWidth;
    const int32_t top = brighter == right ? std::max(-right->offsetY, 0) : std::max(right->offsetY, 0);
    const int32_t x0 = brighter == right ? 0 : left->width - ow;
    reexpose(*brighter, x0, top, x0 + ow, top + overlapHeight, 1.0 / factor);
    const bool ok = blendInOneExposure();
    reexpose(*brighter, x0, top, x0 + ow, top + overlapHeight, factor);
    return ok;
}

bool PairDetails::blendInOneExposure()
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
    const int32_t w = std::min(a.width, b.width);
    const int32_t h = std::min(a.height, b.height);
    // A pixel's colour channels as 8-bit levels (16-bit channels by their
    // high bytes); false when it is empty.
    const auto levels = [&](int k, int32_t x, int32_t y, int32_t (&c)[3]) {
        const bool sixteen = strips[k]->bytesPerPixel == 8;
        const uint8_t* p = strips[k]->getRow(y) + size_t(x) * (sixteen ? 8 : 4);
        if (isEmptyPixel(p, sixteen))
            return false;
        for (int ch = 0; ch < 3; ++ch)
            c[ch] = sixteen ? p[2 * ch + 1] : p[ch];
        return true;
    };
    // Flat where no channel of either strip steps to its right or lower
    // neighbour by more than kFlatStep levels, nor reaches white.
    const auto flat = [&](int32_t x, int32_t y) {
        for (int k = 0; k < 2; ++k) {
            int32_t c[3], n[3];
            if (!levels(k, x, y, c))
                return false;
            for (int ch = 0; ch < 3; ++ch)
                if (c[ch] >= kClippedLevel)
                    return false;
            for (const auto& [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
                if (nx >= w || ny >= h || !levels(k, nx, ny, n))
                    return false;
                for (int ch = 0; ch < 3; ++ch)
                    if (std::abs(c[ch] - n[ch]) > kFlatStep)
                        return false;
            }
        }
        return true;
    };
    // All shared positions, the flat ones alone, and of those the ones
    // about one level of the flat area (its band).
    ImageHistogram all[2] = {ImageHistogram(nullptr), ImageHistogram(nullptr)};
    ImageHistogram level[2] = {ImageHistogram(nullptr), ImageHistogram(nullptr)};
    ImageHistogram band[2] = {ImageHistogram(nullptr), ImageHistogram(nullptr)};
    const auto grey = [](const int32_t (&c)[3]) { return (c[0] + c[1] + c[2]) / 3; };
    const auto count = [&grey](ImageHistogram& out, const int32_t (&c)[3]) {
        ++out.red.counts[c[0]];
        ++out.green.counts[c[1]];
        ++out.blue.counts[c[2]];
        ++out.grey.counts[grey(c)];
    };
    uint64_t counted = 0, flatCounted = 0;
    // Which shared positions are flat, for the band's pass.
    std::vector<uint8_t> flatAt(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int32_t c[2][3];
            if (!levels(0, x, y, c[0]) || !levels(1, x, y, c[1]))
                continue;
            const bool isFlat = flat(x, y);
            flatAt[size_t(y) * size_t(w) + size_t(x)] = isFlat ? 1 : 0;
            for (int k = 0; k < 2; ++k) {
                count(all[k], c[k]);
                if (isFlat)
                    count(level[k], c[k]);
            }
            ++counted;
            flatCounted += isFlat ? 1 : 0;
        }
    // The band: of the windows of levels (by the left strip's grey) that
    // hold more flat positions than their neighbours, the brightest that
    // holds at least a third as many as the fullest window; a sky over
    // flat ground, when the overlap shows both.
    uint64_t window[256] = {};
    uint64_t fullest = 0;
    for (int32_t v = 0; v < 256; ++v) {
        for (int32_t u = std::max(v - kBandSpread, 0); u <= std::min(v + kBandSpread, 255); ++u)
            window[v] += level[0].grey.counts[u];
        fullest = std::max(fullest, window[v]);
    }
    int32_t middle = -1;
    for (int32_t v = 255; v >= 0 && middle < 0; --v)
        if (window[v] > 0 && window[v] * kBandShareOfFullest >= fullest && (v == 0 || window[v] >= window[v - 1]) &&
            (v == 255 || window[v] >= window[v + 1]))
            middle = v;
    uint64_t bandCounted = 0;
    if (middle >= 0)
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                int32_t c[2][3];
                if (!flatAt[size_t(y) * size_t(w) + size_t(x)] || !levels(0, x, y, c[0]) || !levels(1, x, y, c[1]) ||
                    std::abs(grey(c[0]) - middle) > kBandSpread)
                    continue;
                for (int k = 0; k < 2; ++k)
                    count(band[k], c[k]);
                ++bandCounted;
            }
    // The exposures of neighbours are matched by these histograms' means.
    // Where the overlap holds enough flat area (a sky, a wall), only that
    // counts: a texture's detail, resampled on each view's own grid and
    // mixed with levels far from the flat area's, pulls the ratio that makes
    // the means agree away from the one that makes the sky meet, and the
    // sky stepped from view to view. Of the flat area, its band counts
    // alone where it is a twentieth of the overlap or more: the response
    // curve the ratio is taken on is the camera's only roughly, so that the
    // ratio that makes a sky meet differs from the one of flat ground at
    // three quarters of its level by a few per cent, and a ratio of both
    // would leave the sky two to four levels apart from view to view.
    const bool useFlat = flatCounted * kFlatShare >= counted && flatCounted > 0;
    const bool useBand = useFlat && bandCounted * kFlatShare * 2 >= counted && bandCounted > 0;
    const ImageHistogram* chosen = useBand ? band : (useFlat ? level : all);
    const uint64_t chosenCount = useBand ? bandCounted : (useFlat ? flatCounted : counted);
    for (int k = 0; k < 2; ++k) {
        *histograms[k] = chosen[k];
        histograms[k]->pixelCount = std::max<uint64_t>(chosenCount, 1);
        histograms[k]->computeStatistics();
    }
    stripSharedPixels = counted;
    return true;
}

} // namespace vdr::singlerow
