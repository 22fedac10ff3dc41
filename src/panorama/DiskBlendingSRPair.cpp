// The multi-band blend of one neighbouring pair's overlap, in place: both
// overlap rectangles go into level pyramids, a seam is cut between them at
// the base level (its ends held to the left image at the left edge and to
// the right image at the right edge), and the merged pyramid is written
// back into both images.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "panorama/DiskBlendingSR.h"
#include "render/blend/LevelAccess.h"
#include "render/seams/NFT.h"

namespace vdr::singlerow {

using KvRenderer::LaplacePyramid;
using KvRenderer::LockedRow;
using KvRenderer::StreamImage;

namespace {

constexpr uint16_t kEmptyLevel = 65535;

uint16_t* levelPixel(uint8_t* row, int32_t x)
{
    return reinterpret_cast<uint16_t*>(row) + size_t(x) * 4;
}

// Rows of `rect` of an RGBA 8- or 16-bit image into a level of pixel type
// 8192: colours 0 .. 32767, the fourth channel 0 (opaque) .. 65535.
void copyIntoLevel(const PanoImage& image, const trect& rect, StreamImage* level)
{
    const bool sixteen = image.bytesPerPixel == 8;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        LockedRow out(level, y - rect.top, false);
        if (!out.get())
            continue;
        const uint8_t* in = image.getRow(y);
        for (int32_t x = rect.left; x < rect.right; ++x) {
            uint16_t* p = levelPixel(out.get(), x - rect.left);
            if (sixteen) {
                const uint16_t* q = reinterpret_cast<const uint16_t*>(in) + size_t(x) * 4;
                for (int c = 0; c < 3; ++c)
                    p[c] = uint16_t(q[c] >> 1);
                p[3] = q[3];
            } else {
                const uint8_t* q = in + size_t(x) * 4;
                for (int c = 0; c < 3; ++c)
                    p[c] = uint16_t(q[c] * 128);
                p[3] = uint16_t(q[3] * 256);
            }
        }
    }
}

// The blend of one row of a pair's coarsest mask level: 255 at the left
// end, 0 at the right, a smooth step in between.
uint8_t rampValue(int32_t k, int32_t w)
{
    if (k == 0)
        return 255;
    if (k == w - 1)
        return 0;
    const double d = w < 4 ? 2.0 : 2.0 / (w - 3);
    const double t = (k - 1) * d;
    const double s = t <= 1.0 ? t * t / 2.0 : 1.0 - (2.0 - t) * (2.0 - t) / 2.0;
    return uint8_t(std::clamp(std::trunc((1.0 - s) * 255.0 + 0.5), 0.0, 255.0));
}

} // namespace

DiskBlendingSR::DiskBlendingSR(PanoImage* first, PanoImage* second, const trect* firstArea, const trect* secondArea,
                               KvRenderer::BlenderOptions* blendOptions, KvRenderer::BlenderStatus* blendStatus)
    : DiskBlending(blendOptions, blendStatus), firstRect(firstArea), secondRect(secondArea), firstImage(first),
      secondImage(second)
{
    if (status)
        status->cancelled = false;
    const int32_t w = firstArea ? std::max(firstArea->right - firstArea->left, 0) : 0;
    const int32_t h = firstArea ? std::max(firstArea->bottom - firstArea->top, 0) : 0;
    tFOVSection flat;
    flat.extent[0] = flat.extent[1] = flat.extent[2] = flat.extent[3] = 0.0;
    storeSection(flat, w, h);
    wrap = false;
    options->minLevelSize = 8;
    options->minLevelSizeAdaptive = 8;
    int32_t n = 1, lw = w, lh = h;
    for (int32_t steps = 0; lw >= 8 && lh >= 8 && steps < 29; ++steps) {
        lw = (lw + 1) / 2;
        lh = (lh + 1) / 2;
        ++n;
    }
    levelCount = n > 1 ? n - 1 : 1;
    baseLevel = levelCount > 3 ? 2 : levelCount == 3 ? 1 : 0;
    clearPyramids();
}

std::unique_ptr<BitMask> DiskBlendingSR::blendPairOverlap()
{
    if (!firstImage || !secondImage || !firstRect || !secondRect || width <= 0 || height <= 0)
        return nullptr;
    if (secondRect->right - secondRect->left != width || secondRect->bottom - secondRect->top != height)
        return nullptr;
    if (!firstImage->hasStorage() || !secondImage->hasStorage() || firstImage->bytesPerPixel != secondImage->bytesPerPixel)
        return nullptr;
    const int32_t W = width, H = height, L = levelCount, B = baseLevel;
    const bool seamSearch = options->adaptive;
    LaplacePyramid& firstPyramid = resultPyramid;
    LaplacePyramid& secondPyramid = imagePyramid;
    firstPyramid.allocateLevels(L, W, H, kPixelRgba15, 0, 0, false, 2);
    secondPyramid.allocateLevels(L, W, H, kPixelRgba15, 0, 0, false, 2);
    maskPyramid.allocateLevels(L, W, H, kPixelGray8, 0, 0, false, 1);
    if (seamSearch)
        blendedPyramid.allocateLevels(L, W, H, kPixelRgba15, B, 0, false, 2);

    copyIntoLevel(*firstImage, *firstRect, firstPyramid.levels[0]);
    copyIntoLevel(*secondImage, *secondRect, secondPyramid.levels[0]);

    StreamImage* maskBase = maskPyramid.levels[size_t(B)];
    auto seams = std::make_unique<KvRenderer::NFT>(firstPyramid.levels[size_t(B)]->getWidth(),
                                                   firstPyramid.levels[size_t(B)]->getHeight(), seamSearch,
                                                   status->progress.callback);
    trect firstArea{0, 0, W, H};
    trect secondArea{0, 0, W, H};
    expandRect(firstArea);
    expandRect(secondArea);
    buildLaplacePyramid(firstPyramid, &firstArea);
    buildGaussianLevels(secondPyramid, L, &secondArea);

    // The seam's ends: the left image cannot reach the right edge nor the
    // right image the left one.
    StreamImage* firstBase = firstPyramid.levels[size_t(B)];
    StreamImage* secondBase = secondPyramid.levels[size_t(B)];
    const int32_t bw = firstBase->getWidth(), bh = firstBase->getHeight();
    struct Saved {
        StreamImage* level;
        int32_t x, y;
        uint16_t value;
    };
    std::vector<Saved> saved;
    auto mark = [&](StreamImage* level, int32_t x, int32_t y) {
        LockedRow row(level, y, false);
        if (!row.get() || x < 0 || x >= level->getWidth())
            return;
        uint16_t* p = levelPixel(row.get(), x);
        saved.push_back({level, x, y, p[3]});
        p[3] = kEmptyLevel;
    };
    const int32_t halfWidth = (bw - 1) / 2;
    for (int32_t y = 0; y < bh; ++y) {
        mark(firstBase, bw - 1, y);
        mark(secondBase, 0, y);
    }
    for (int32_t y : {0, bh - 1}) {
        for (int32_t x = bw - halfWidth; x < bw - 1; ++x)
            mark(firstBase, x, y);
        for (int32_t x = 1; x < halfWidth; ++x)
            mark(secondBase, x, y);
    }
    trect both{0, 0, 0, 0};
    seams->createImageMasks(firstBase, secondBase, maskBase, both);

    // Border bands of the labels: the left band belongs to the left image,
    // the right band to the right one.
    const int32_t band = std::max(0, std::min(1 << std::min(L - B + 1, 30), bw / 2 - 1));
    {
        std::vector<std::vector<uint8_t>> labels(size_t(bh), std::vector<uint8_t>(size_t(bw), 0));
        for (int32_t y = 0; y < bh; ++y) {
            LockedRow row(maskBase, y, true);
            if (row.get())
                std::memcpy(labels[size_t(y)].data(), row.get(), size_t(bw));
        }
        for (int32_t y = 0; y < bh; ++y)
            for (int32_t x = 0; x < bw; ++x) {
                uint8_t& v = labels[size_t(y)][size_t(x)];
                if (x < band && v == 128)
                    v = 0;
                if (x >= bw - band && v == 64)
                    v = 0;
            }
        for (int32_t y = 0; y < bh; ++y)
            for (int32_t x = 0; x < bw; ++x) {
                const bool left = x < band, right = x >= bw - band;
                if ((!left && !right) || labels[size_t(y)][size_t(x)] != 0)
                    continue;
                for (int32_t ny : {y - 1, y + 1}) {
                    if (ny < 0 || ny >= bh)
                        continue;
                    uint8_t& n = labels[size_t(ny)][size_t(x)];
                    if (n == 192)
                        n = left ? 64 : 128;
                }
            }
        for (int32_t y = 0; y < bh; ++y) {
            LockedRow row(maskBase, y, false);
            if (row.get())
                std::memcpy(row.get(), labels[size_t(y)].data(), size_t(bw));
        }
    }
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        LockedRow row(it->level, it->y, false);
        if (row.get())
            levelPixel(row.get(), it->x)[3] = it->value;
    }
    if (both.left < both.right && both.top < both.bottom)
        KvRenderer::widenForLevels(both, B, L, *maskBase, false);

    if (seamSearch) {
        KvRenderer::copyPyramidLevels(blendedPyramid, firstPyramid, status->progress.callback);
        for (size_t j = blendedPyramid.levels.size() - 1; j-- > 0;) {
            StreamImage* fine = blendedPyramid.levels[j];
            buildLaplaceLevel_mp<1>(fine, blendedPyramid.levels[j + 1], {0, 0, fine->getWidth(), fine->getHeight()},
                                    false, *status, false);
        }
        const int32_t logLevel = int32_t(std::trunc(std::log2(std::min(W, H) * 0.01 + 0.5)));
        const int32_t s = std::min(std::max(B + 2, logLevel), maskPyramid.count() - 1);
        if (s > B && size_t(s - B) < blendedPyramid.levels.size() && blendedPyramid.levels[size_t(s - B)])
            seams->createSeamMask(maskBase, both, false, blendedPyramid.levels[0], secondBase,
                                  blendedPyramid.levels[size_t(s - B)], secondPyramid.levels[size_t(s)], nullptr, 1,
                                  false);
        else
            seams->createSeamMask(maskBase, both, false, nullptr, nullptr, nullptr, nullptr, nullptr, 1, false);
    } else {
        seams->createSeamMask(maskBase, both, false, nullptr, nullptr, nullptr, nullptr, nullptr, 1, false);
    }
    trect maskArea{0, 0, bw, bh};
    propagateMaskLevels(maskPyramid, &maskArea, B);

    // The coarsest level holds no seam: a smooth step across each row.
    StreamImage* coarsest = maskPyramid.levels.back();
    for (int32_t y = 0; y < coarsest->getHeight(); ++y) {
        LockedRow row(coarsest, y, false);
        if (!row.get())
            continue;
        const int32_t w = coarsest->getWidth();
        for (int32_t k = 0; k < w; ++k)
            row.get()[k] = rampValue(k, w);
    }

    auto seam = bitMask(W, H);
    StreamImage* maskZero = maskPyramid.levels[0];
    if (maskZero->getWidth() == W && maskZero->getHeight() == H && maskZero->getPixelType() == kPixelGray8)
        for (int32_t y = 0; y < H; ++y) {
            LockedRow row(maskZero, y, true);
            if (!row.get())
                continue;
            for (int32_t x = 0; x < W; ++x)
                if (row.get()[x] != 0)
                    seam->set(x, y, true);
        }

    buildAndMergeLevels(&secondArea, true, true);
    seams.reset();
    collapsePyramid(firstPyramid, false, 1, false);

    const bool sixteen = firstImage->bytesPerPixel == 8;
    StreamImage* blended = firstPyramid.levels[0];
    for (int32_t y = 0; y < H; ++y) {
        LockedRow row(blended, y, true);
        LockedRow weights(maskZero, y, true);
        if (!row.get() || !weights.get())
            continue;
        uint8_t* a = firstImage->getRow(firstRect->top + y);
        uint8_t* b = secondImage->getRow(secondRect->top + y);
        for (int32_t x = 0; x < W; ++x) {
            const uint16_t* p = levelPixel(row.get(), x);
            if (p[3] >= 65280)
                continue;
            const int32_t m = weights.get()[x];
            const int32_t fourth = m == 255 ? 255 : 254 - m;
            const size_t ax = size_t(firstRect->left + x), bx = size_t(secondRect->left + x);
            // Where the right image has no pixel the left one stays as it
            // is: marking it would leave a hole in the overlap.
            if (sixteen) {
                uint16_t* pa = reinterpret_cast<uint16_t*>(a) + ax * 4;
                uint16_t* pb = reinterpret_cast<uint16_t*>(b) + bx * 4;
                for (int c = 0; c < 3; ++c) {
                    const int32_t v = std::clamp(int32_t(int16_t(p[c])), 0, 32767) * 2;
                    pa[c] = pb[c] = uint16_t(v);
                }
                if (pb[3] < 65280)
                    pa[3] = uint16_t(fourth * 256);
            } else {
                uint8_t* pa = a + ax * 4;
                uint8_t* pb = b + bx * 4;
                for (int c = 0; c < 3; ++c) {
                    const int32_t v = std::max(int32_t(int16_t(p[c])), 0);
                    pa[c] = pb[c] = uint8_t(v > 32704 ? 255 : (v + 63) / 128);
                }
                if (pb[3] != 255)
                    pa[3] = uint8_t(fourth);
            }
        }
    }
    clearPyramids();
    return seam;
}

} // namespace vdr::singlerow
