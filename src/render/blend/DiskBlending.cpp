#include "render/blend/DiskBlending.h"

#include <algorithm>
#include <cmath>

#include "image/PanoImage.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "panorama/InputImage.h"
#include "render/blend/BlendDither.h"
#include "render/blend/LevelStores.h"
#include "render/blend/PyramidDrivers.h"
#include "render/blend/RenderPipeline.h"

namespace KvRenderer {

using vdr::GPixelF;

int32_t seamSizeClass(int32_t width, int32_t height)
{
    const int64_t pixels = int64_t(width) * int64_t(height);
    if (pixels <= 104'857'600)
        return 1;
    if (pixels <= 419'430'400)
        return 2;
    return 3;
}

DiskBlending::~DiskBlending() { clearPyramids(); }

bool DiskBlending::clearPyramids()
{
    bool error = resultPyramid.clear();
    error = imagePyramid.clear() || error;
    error = maskPyramid.clear() || error;
    error = blendedPyramid.clear() || error;
    return error;
}

int32_t DiskBlending::plannedLevelCount(const std::vector<vdr::RenderImage>* images, bool useFieldOfView) const
{
    double horizontal = -1.0, vertical = -1.0, fieldOfView = -1.0;
    if (useFieldOfView) {
        if (section.kind == vdr::projectionRectilinear) {
            horizontal = vertical = section.extent[3];
        } else {
            horizontal = section.extent[1] - section.extent[0];
            vertical = section.extent[3] - section.extent[2];
        }
        // No portrait correction here: the disk blender plans by the first
        // image's own field of view.
        if (images != nullptr && !images->empty()) {
            const vdr::RenderImage& first = images->front();
            const vdr::PanoImage* version = first.versionOfLevel();
            if (version != nullptr && first.inputImage != nullptr)
                fieldOfView = section.kind == 512 ? double(version->getWidth())
                                                  : first.inputImage->geometry.fieldOfView;
        }
    }
    int32_t sizeOnly = 1, count = 1;
    vdr::pyramidLevelCount(sizeOnly, count, width, height, wrap, options->minimumLevelSize(), horizontal, vertical,
                           fieldOfView);
    return count;
}

void DiskBlending::prepare(const vdr::tFOVSection& newSection, int32_t newWidth, int32_t newHeight,
                           std::vector<vdr::RenderImage>& images)
{
    storeSection(newSection, newWidth, newHeight);
    sizeClass = seamSizeClass(width, height);
    clearPyramids();
    if (status != nullptr)
        status->cancelled = false;
    levelCount = plannedLevelCount(&images, true);
}

int64_t DiskBlending::memoryEstimate(RenderPipeline*, std::vector<vdr::RenderImage>* images, int32_t,
                                     bool useImageFieldOfView)
{
    levelCount = plannedLevelCount(images, useImageFieldOfView);
    const int32_t L = levelCount;
    const int32_t s = sizeClass;
    int64_t w = width, h = height, bytes = 0, ws = 0, hs = 0;
    for (int32_t i = 0; i < L; ++i) {
        bytes += 15 * w * h;
        if (options->adaptive && i >= s)
            bytes += 14 * w * h;
        if (i == s) {
            ws = w;
            hs = h;
        }
        w /= 2;
        h /= 2;
    }
    if (options->adaptive)
        bytes += std::max(9 * ws * hs, (ws + 2) * (hs + 2) + 2 * ws * hs);
    else
        bytes += 8 * ws * hs;
    return bytes;
}

void DiskBlending::expandRect(vdr::trect& rect) const
{
    const int32_t m = levelCount >= 2 ? (1 << levelCount) - 2 : 0;
    rect.left = std::max(rect.left - m, 0);
    rect.top = std::max(rect.top - m, 0);
    rect.right = std::min(rect.right + m, width);
    rect.bottom = std::min(rect.bottom + m, height);
    if (wrap && (rect.left == 0 || rect.right == width)) {
        rect.left = 0;
        rect.right = width;
    }
}

void widenForLevels(vdr::trect& rect, int32_t a, int32_t b, const StreamImage& bounds, bool wrap)
{
    const int32_t d = a < b ? (1 << (b - a)) : 1;
    rect.left = std::max(rect.left - d, 0);
    rect.top = std::max(rect.top - d, 0);
    rect.right = std::min(rect.right + d, bounds.getWidth());
    rect.bottom = std::min(rect.bottom + d, bounds.getHeight());
    if (wrap && (rect.left == 0 || rect.right == bounds.getWidth())) {
        rect.left = 0;
        rect.right = bounds.getWidth();
    }
}

namespace {

void setFourthChannels(StreamImage& image, bool opaque)
{
    const uint32_t type = image.getPixelType();
    const int32_t w = image.getWidth();
    for (int32_t y = 0; y < image.getHeight(); ++y) {
        LockedRow row(&image, y, false);
        uint8_t* p = row.get();
        if (p == nullptr)
            continue;
        switch (type) {
        case vdr::kPixelGray8:
            std::memset(p, opaque ? 0 : 255, size_t(w));
            break;
        case vdr::kPixelRgba16:
        case vdr::kPixelRgba15:
            for (int32_t x = 0; x < w; ++x)
                vdr::store16(p + size_t(x) * 8, 3, opaque ? 0 : 65535);
            break;
        case vdr::kPixelRgbaHalf:
            for (int32_t x = 0; x < w; ++x)
                vdr::store16(p + size_t(x) * 8, 3, opaque ? vdr::kHalfOne.bits : 0);
            break;
        case vdr::kPixelRgbaFloat:
            for (int32_t x = 0; x < w; ++x)
                vdr::storeFloat(p + size_t(x) * 16, 3, opaque ? 1.0f : 0.0f);
            break;
        default:
            return;
        }
    }
}

} // namespace

void makeOpaque(StreamImage& image) { setFourthChannels(image, true); }
void makeEmpty(StreamImage& image) { setFourthChannels(image, false); }

template <int Mode>
void DiskBlending::expandLevelStripe(StreamImage* fine, StreamImage* coarse, const vdr::trect& stripe, bool wrap,
                                     bool toOutput)
{
    // Mode 0 never converts to the output form.
    const bool output = Mode != 0 && toOutput;
    vdr::withLevelTraits(fine->getPixelType(), [&](auto traits) {
        using Traits = decltype(traits);
        expandLevelRect<Traits>(coarse, fine, stripe, wrap, [&](uint8_t* p, const GPixelF& s) {
            vdr::joinStore<Traits, Mode>(p, s, output);
        });
    });
}

template <int Mode>
void DiskBlending::buildLaplaceLevel_mp(StreamImage* fine, StreamImage* coarse, const vdr::trect& rect, bool wrap,
                                        BlenderStatus& status, bool toOutput)
{
    forEachColumnStripe(rect, status.progress.callback, [&](const vdr::trect& stripe) {
        expandLevelStripe<Mode>(fine, coarse, stripe, wrap, toOutput);
    });
}

template void DiskBlending::buildLaplaceLevel_mp<0>(StreamImage*, StreamImage*, const vdr::trect&, bool,
                                                    BlenderStatus&, bool);
template void DiskBlending::buildLaplaceLevel_mp<1>(StreamImage*, StreamImage*, const vdr::trect&, bool,
                                                    BlenderStatus&, bool);
template void DiskBlending::buildLaplaceLevel_mp<4>(StreamImage*, StreamImage*, const vdr::trect&, bool,
                                                    BlenderStatus&, bool);

void DiskBlending::reduceGreyMask(StreamImage* fine, StreamImage* coarse, const vdr::trect& rect, bool wrap,
                                  BlenderStatus& status)
{
    makeEmpty(*coarse);
    const int32_t W = fine->getWidth();
    const int32_t H = fine->getHeight();
    const auto& keepAlive = status.progress.callback;
    reduceLevelRect(
        fine, coarse, rect,
        [&](int32_t i) {
            if (i % 30 == 0 && keepAlive)
                keepAlive(-1.0);
            return (i >= 0 && i < H) ? i : -1;
        },
        [&](const uint8_t* row, int32_t j, GPixelF& cell) {
            cell = GPixelF{};
            // Pixels outside the level count nothing; only wrap reaches across.
            if (wrap && j < 0)
                j += W;
            else if (wrap && j >= W)
                j -= W;
            if (row == nullptr || j < 0 || j >= W)
                return;
            const uint8_t v = row[j];
            cell.sum[0] = float(v == 255 ? 254 : v);
            cell.weight = 1.0f;
        },
        [](uint8_t* p, const GPixelF& s) {
            const int32_t weight = int32_t(s.weight);
            *p = weight == 0 ? uint8_t(255) : uint8_t((int32_t(s.sum[0]) + weight / 2) / weight);
        });
}

void DiskBlending::expandMaskDithered(StreamImage* fine, StreamImage* coarse, const vdr::trect& rect)
{
    for (int32_t y = 0; y < fine->getHeight(); ++y) {
        LockedRow row(fine, y, false);
        if (row.get() != nullptr)
            std::memset(row.get(), 255, size_t(fine->getWidth()));
    }
    if (rect.bottom <= rect.top || rect.right <= rect.left)
        return;
    const int32_t Wc = coarse->getWidth();
    const int32_t Hc = coarse->getHeight();
    vdr::ExpandFilter filter(vdr::floorHalf(rect.left) - 1, vdr::ceilHalf(rect.right) + 1);
    for (int32_t Y = vdr::floorHalf(rect.top) - 1; Y < vdr::ceilHalf(rect.bottom) + 1; ++Y) {
        // Coarse pixels outside the level count nothing: neither rows nor
        // columns are clamped or wrapped.
        LockedRow coarseRow(coarse, Y, true);
        LockedRow evenLock, oddLock;
        const int32_t evenRow = 2 * Y - 2, oddRow = 2 * Y - 1;
        uint8_t* even = (evenRow >= rect.top && evenRow < rect.bottom) ? evenLock.lock(fine, evenRow, false) : nullptr;
        uint8_t* odd = (oddRow >= rect.top && oddRow < rect.bottom) ? oddLock.lock(fine, oddRow, false) : nullptr;
        const uint8_t* in = coarseRow.get();
        filter.feedRow(
            [&](int32_t X, GPixelF& cell) {
                cell = GPixelF{};
                if (in == nullptr || X < 0 || X >= Wc || Y < 0 || Y >= Hc)
                    return;
                cell.sum[0] = float(in[X] == 255 ? 254 : in[X]);
                cell.weight = 1.0f;
            },
            [&](bool evenSide, int32_t x, const GPixelF& s) {
                uint8_t* row = evenSide ? even : odd;
                if (row == nullptr || x < rect.left || x >= rect.right)
                    return;
                if (s.weight == 0.0f) {
                    row[x] = 255;
                    return;
                }
                const int32_t r = vdr::blendDitherDraw();
                const int32_t t = int32_t(double(s.sum[0]) / double(s.weight) + double(r) * 2.0 / 32767.0 - 0.5);
                row[x] = uint8_t(std::clamp(t, 0, 254));
            });
    }
}

} // namespace KvRenderer
