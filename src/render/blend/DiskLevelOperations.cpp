#include <algorithm>
#include <cstring>
#include <vector>

#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "render/blend/DiskBlending.h"
#include "render/blend/Inpaint.h"
#include "render/blend/LevelAccess.h"
#include "render/blend/LevelStores.h"
#include "render/blend/MaskMerge.h"
#include "render/blend/PyramidOperations.h"

namespace KvRenderer {
namespace {

void tick(const BlenderStatus& status)
{
    if (status.progress.callback)
        status.progress.callback(-1.0);
}

vdr::trect halved(const vdr::trect& r)
{
    return {r.left / 2, r.top / 2, (r.right + 1) / 2, (r.bottom + 1) / 2};
}

void clampTo(vdr::trect& r, const StreamImage* level)
{
    r.right = std::min(r.right, level->getWidth());
    r.bottom = std::min(r.bottom, level->getHeight());
}

constexpr int32_t kBand = 64;

} // namespace

bool DiskBlending::reduceLevel_mp(StreamImage* source, StreamImage* target, const vdr::trect* rect, bool wrap,
                                  BlenderStatus& status)
{
    // The one reduce filter of the pyramids; it runs its own bands on
    // mainPool and writes only the target pixels of even source centres.
    PyramidOperations::reduceLevel(source, target, *rect, wrap);
    tick(status);
    return true;
}

void DiskBlending::mergeLevel_mp(StreamImage* result, StreamImage* image, StreamImage* mask, const vdr::trect* rect,
                                 bool dither, BlenderStatus& status)
{
    const uint32_t type = result->getPixelType();
    if (type != vdr::kPixelRgba15 && type != vdr::kPixelRgbaHalf && type != vdr::kPixelRgbaFloat)
        return;
    forEachColumnStripe(*rect, status.progress.callback, [&](const vdr::trect& stripe) {
        for (int32_t y = stripe.top; y < stripe.bottom; ++y) {
            LockedRow m(mask, y, true);
            LockedRow i(image, y, true);
            LockedRow r(result, y, false);
            if (m.get() == nullptr || i.get() == nullptr || r.get() == nullptr)
                continue;
            if (type == vdr::kPixelRgba15)
                vdr::mergeLevelRowByMask16(r.get(), i.get(), &stripe, m.get(), dither);
            else if (type == vdr::kPixelRgbaHalf)
                vdr::mergeLevelRowByMaskHalf(r.get(), i.get(), &stripe, m.get(), dither);
            else
                vdr::mergeLevelRowByMaskFloat(r.get(), i.get(), &stripe, m.get());
        }
    });
}

bool DiskBlending::buildGaussianLevels(LaplacePyramid& pyramid, int32_t count, const vdr::trect* rect)
{
    vdr::trect r = *rect;
    for (int32_t i = 1; i < count && size_t(i) < pyramid.levels.size(); ++i) {
        StreamImage* fine = pyramid.levels[size_t(i - 1)];
        StreamImage* coarse = pyramid.levels[size_t(i)];
        makeEmpty(*coarse);
        for (int32_t k = r.top; k < r.bottom; k += kBand) {
            const vdr::trect band{r.left, k, r.right, std::min(k + kBand, r.bottom)};
            reduceLevel_mp(fine, coarse, &band, wrap, *status);
        }
        r = halved(r);
        clampTo(r, coarse);
    }
    return true;
}

bool DiskBlending::buildLaplacePyramid(LaplacePyramid& pyramid, const vdr::trect* rect)
{
    vdr::trect r = *rect;
    for (size_t j = 1; j < pyramid.levels.size(); ++j) {
        StreamImage* fine = pyramid.levels[j - 1];
        StreamImage* coarse = pyramid.levels[j];
        makeEmpty(*coarse);
        // A band's reduce reads two rows above it that the Laplacian of the
        // band before rewrites, so the reduce runs first.
        for (int32_t k = r.top; k < r.bottom + kBand; k += kBand) {
            if (k < r.bottom) {
                const vdr::trect band{r.left, k, r.right, std::min(k + kBand, r.bottom)};
                reduceLevel_mp(fine, coarse, &band, wrap, *status);
            }
            const vdr::trect previous{r.left, k - kBand, r.right, std::min(k, r.bottom)};
            if (k - kBand >= r.top && previous.bottom > previous.top)
                buildLaplaceLevel_mp<0>(fine, coarse, previous, wrap, *status, false);
        }
        r = halved(r);
        clampTo(r, coarse);
    }
    return true;
}

bool DiskBlending::expandMaskLevel(StreamImage* coarse, StreamImage* fine, const vdr::trect* rect)
{
    const vdr::trect& r = *rect;
    const int32_t fw = fine->getWidth();
    const int32_t fh = fine->getHeight();
    std::vector<uint8_t> below(size_t(std::max(coarse->getWidth(), 1)));
    const int32_t lastRow = std::min(fh, 2 * r.bottom);
    const int32_t lastColumn = std::min(fw, 2 * r.right);
    for (int32_t i = 2 * r.top; i < lastRow; ++i) {
        if (i % 30 == 0)
            tick(*status);
        const bool oddRow = (i & 1) != 0;
        if (oddRow) {
            const int32_t source = (i + 1) / 2 < r.bottom ? (i + 1) / 2 : i / 2;
            LockedRow next(coarse, source, true);
            if (next.get() != nullptr && r.right > r.left)
                std::memcpy(below.data() + r.left, next.get() + r.left, size_t(r.right - r.left));
        }
        LockedRow c(coarse, i / 2, true);
        LockedRow f(fine, i, false);
        if (c.get() == nullptr || f.get() == nullptr)
            continue;
        f.get()[fw - 1] = 0;
        for (int32_t j = 2 * r.left; j < lastColumn; ++j) {
            const int32_t p = j / 2;
            const int32_t q = (j + 1) / 2 < r.right ? (j + 1) / 2 : p;
            const bool oddColumn = (j & 1) != 0;
            int32_t sum = c.get()[p];
            int32_t count = 1;
            if (oddColumn) {
                sum += c.get()[q];
                ++count;
            }
            if (oddRow) {
                sum += below[size_t(p)];
                ++count;
                if (oddColumn) {
                    sum += below[size_t(q)];
                    ++count;
                }
            }
            f.get()[j] = sum / count > 127 ? 255 : 0;
        }
    }
    if ((fh & 1) != 0 && fh > 2) {
        LockedRow from(fine, fh - 2, true);
        LockedRow to(fine, fh - 1, false);
        std::memcpy(to.get(), from.get(), size_t(fw));
    }
    return true;
}

bool DiskBlending::propagateMaskLevels(LaplacePyramid& masks, const vdr::trect* rect, int32_t level)
{
    const int32_t count = std::min<int32_t>(levelCount, int32_t(masks.levels.size()));
    vdr::trect r = *rect;
    for (int32_t i = level; i >= 1; --i) {
        StreamImage* fine = masks.levels[size_t(i - 1)];
        expandMaskLevel(masks.levels[size_t(i)], fine, &r);
        r = {2 * r.left, 2 * r.top, std::min(fine->getWidth(), 2 * r.right + 1),
             std::min(fine->getHeight(), 2 * r.bottom + 1)};
    }
    r = *rect;
    for (int32_t i = level + 1; i < count; ++i) {
        reduceGreyMask(masks.levels[size_t(i - 1)], masks.levels[size_t(i)], r, wrap, *status);
        r = halved(r);
        clampTo(r, masks.levels[size_t(i)]);
    }
    return true;
}

void DiskBlending::buildAndMergeLevels(const vdr::trect* rect, bool dither, bool keepMasks)
{
    const size_t n = resultPyramid.levels.size();
    vdr::trect r = *rect;
    for (size_t i = 0; i < n; ++i) {
        StreamImage* R = resultPyramid.levels[i];
        StreamImage* I = imagePyramid.levels[i];
        StreamImage* M = maskPyramid.levels[i];
        StreamImage* next = i + 1 < n ? imagePyramid.levels[i + 1] : nullptr;
        // The merge of a band runs one band behind its Laplacian build.
        for (int32_t k = r.top; k < r.bottom + kBand; k += kBand) {
            if (next != nullptr && k < r.bottom)
                buildLaplaceLevel_mp<0>(I, next, {r.left, k, r.right, std::min(k + kBand, r.bottom)}, wrap,
                                        *status, false);
            if (k - kBand >= r.top) {
                const vdr::trect band{r.left, k - kBand, r.right, std::min(k, r.bottom)};
                mergeLevel_mp(R, I, M, &band, dither, *status);
            }
        }
        r = halved(r);
        if (next != nullptr)
            clampTo(r, next);
        I->clear();
        if (!keepMasks)
            M->clear();
    }
}

void DiskBlending::collapsePyramid(LaplacePyramid& pyramid, bool smoothPoles, int32_t mode, bool toOutput)
{
    const size_t n = pyramid.levels.size();
    if (n == 0)
        return;
    if (mode == 2 && n > 1)
        inpaintImage(pyramid.levels[n - 1], options, wrap);
    double span = 7.0;
    if (smoothPoles)
        smoothPoleRows(pyramid.levels[n - 1], &span);
    if (n == 1 && toOutput) {
        // A single level has no coarser one to add back, yet it must still
        // reach the output form (and have its holes filled in mode 2).
        StreamImage* level = pyramid.levels[0];
        vdr::withLevelTraits(level->getPixelType(), [&](auto traits) {
            using Traits = decltype(traits);
            const vdr::GPixelF none{};
            for (int32_t y = 0; y < level->getHeight(); ++y) {
                LockedRow row(level, y, false);
                for (int32_t x = 0; x < level->getWidth(); ++x) {
                    uint8_t* p = row.get() + size_t(x) * level->bytesPerPixel;
                    if (mode == 2)
                        vdr::joinStore<Traits, 4>(p, none, true);
                    else
                        vdr::joinStore<Traits, 1>(p, none, true);
                }
            }
        });
    }
    for (size_t k = n - 1; k-- > 0;) {
        StreamImage* fine = pyramid.levels[k];
        const vdr::trect all{0, 0, fine->getWidth(), fine->getHeight()};
        const bool output = toOutput && k == 0;
        if (mode == 2)
            buildLaplaceLevel_mp<4>(fine, pyramid.levels[k + 1], all, wrap, *status, output);
        else
            buildLaplaceLevel_mp<1>(fine, pyramid.levels[k + 1], all, wrap, *status, output);
        if (smoothPoles && k + 3 >= n)
            smoothPoleRows(fine, &span);
    }
}

} // namespace KvRenderer
