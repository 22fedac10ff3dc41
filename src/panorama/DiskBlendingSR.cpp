#include "panorama/DiskBlendingSR.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "color/ColorManagement.h"
#include "image/ImageSystem.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "io/PanoramaOptions.h"
#include "panorama/BitMask.h"
#include "panorama/InputImage.h"
#include "panorama/PairDetails.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/WarpContext.h"
#include "render/blend/Inpaint.h"
#include "render/blend/InsertedGraphics.h"
#include "render/blend/LevelAccess.h"
#include "render/seams/NFT.h"

namespace vdr::singlerow {

using KvRenderer::StreamImage;

namespace {

constexpr int32_t kMinimumLevelSize = 8;

uint64_t packedColour(const std::array<uint16_t, 4>& c)
{
    return uint64_t(c[0]) | uint64_t(c[1]) << 16 | uint64_t(c[2]) << 32 | uint64_t(c[3]) << 48;
}

bool isSixteenBit(uint32_t type)
{
    return type == kPixelRgba16 || type == kPixelRgba15;
}

} // namespace

std::array<std::vector<int32_t>, 3> wrapImageGroups(int32_t n)
{
    std::array<std::vector<int32_t>, 3> groups;
    std::vector<bool> drawn(size_t(std::max(n, 0)), false);
    for (int32_t off = 0; off < n;) {
        groups[0].push_back(off);
        drawn[size_t(off)] = true;
        if (off + 3 == n)
            off += 2;
        else if (off + 5 == n)
            off += 4;
        else
            off += 3;
    }
    for (int32_t u = 0; u < 2; ++u) {
        for (int32_t off = u + 1; off < n;) {
            const int32_t next = (u == 0 && n == off + 4) ? n - 2 : off + 3;
            if (!drawn[size_t(off)]) {
                groups[size_t(u) + 1].push_back(off);
                drawn[size_t(off)] = true;
            }
            off = next;
        }
    }
    return groups;
}

bool wrapPassPaintsPair(int32_t pass, int32_t i, int32_t p, int32_t n, bool& inverted)
{
    inverted = false;
    if (pass == 0) {
        if (i % 3 == 0 || i == p - 1) {
            inverted = i == p - 1;
            return true;
        }
        return false;
    }
    if (i % 3 == 0 || (n % 3 == 0 && i > p - 2))
        return false;
    inverted = (i + 1) % 3 == 0;
    return true;
}

DiskBlendingSR::DiskBlendingSR(const tFOVSection& projection, int32_t outputWidth, int32_t outputHeight,
                               bool wrapping, KvRenderer::BlenderOptions* blendOptions,
                               KvRenderer::BlenderStatus* blendStatus)
    : DiskBlending(blendOptions, blendStatus)
{
    std::vector<RenderImage> none;
    prepare(projection, outputWidth, outputHeight, none);
    updateMemoryBudget();
    width = outputWidth;
    height = outputHeight;
    wrap = wrapping;
    options->minLevelSize = kMinimumLevelSize;
    options->minLevelSizeAdaptive = kMinimumLevelSize;
    int32_t n = 1, w = width, h = height;
    for (int32_t steps = 0; w >= kMinimumLevelSize && h >= kMinimumLevelSize && steps < 29; ++steps) {
        w = wrap ? w / 2 : (w + 1) / 2;
        h = (h + 1) / 2;
        ++n;
    }
    levelCount = n > 1 ? n - 1 : 1;
    baseLevel = levelCount > 2 ? 1 : 0;
    clearPyramids();
}

void DiskBlendingSR::smoothMaskLevel(StreamImage* level)
{
    if (!level || level->getPixelType() != kPixelGray8)
        return;
    const int32_t w = level->getWidth(), h = level->getHeight();
    if (w <= 0 || h <= 0)
        return;
    // Three saved rows: the one above (already smoothed in the source, so
    // the unsmoothed copy is kept), the current one and the one below.
    std::vector<uint8_t> above(static_cast<size_t>(w), 255), current(static_cast<size_t>(w)), below(static_cast<size_t>(w), 255);
    {
        KvRenderer::LockedRow first(level, 0, true);
        std::memcpy(current.data(), first.get(), size_t(w));
    }
    static constexpr int kWeights[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    for (int32_t y = 0; y < h; ++y) {
        const bool hasBelow = y + 1 < h;
        if (hasBelow) {
            KvRenderer::LockedRow next(level, y + 1, true);
            std::memcpy(below.data(), next.get(), size_t(w));
        }
        KvRenderer::LockedRow out(level, y, false);
        uint8_t* row = out.get();
        const uint8_t* rows[3] = {y > 0 ? above.data() : nullptr, current.data(), hasBelow ? below.data() : nullptr};
        for (int32_t x = 0; x < w; ++x) {
            if (current[size_t(x)] == 255)
                continue;
            int32_t sum = 0, total = 0;
            for (int dy = 0; dy < 3; ++dy) {
                if (!rows[dy])
                    continue;
                for (int dx = 0; dx < 3; ++dx) {
                    const int32_t xx = x + dx - 1;
                    if (xx < 0 || xx >= w)
                        continue;
                    const uint8_t v = rows[dy][xx];
                    if (v == 255)
                        continue;
                    sum += kWeights[dy][dx] * v;
                    total += kWeights[dy][dx];
                }
            }
            if (total > 0)
                row[x] = uint8_t((sum + total / 2) / total);
        }
        std::swap(above, current);
        std::swap(current, below);
    }
}

void DiskBlendingSR::applyPairSeam(const PairDetails& pair, const BitMask* seam, int32_t seamOffset,
                                   StreamImage* maskLevel, const _tmapping* outputMap, bool invert,
                                   double workScale) const
{
    if (!seam || !maskLevel || !outputMap || !pair.left || !pair.right || seam->width <= 0 || seam->height <= 0)
        return;
    const int32_t* v = outputMap->values;
    const int32_t W = std::max(v[0], 1), H = std::max(v[1], 1);
    const double tlx = v[2], tly = v[3], trx = v[4], try_ = v[5], blx = v[6], bly = v[7], brx = v[8], bry = v[9];
    // The pair's area on the canvas, in work pixels.
    const double areaX = pair.left->positionX + pair.left->width - pair.right->overlapWidth;
    const double areaY = pair.left->positionY + std::max(pair.right->offsetY, 0);
    const int32_t columns = std::min(maskLevel->getWidth(), W);
    for (int32_t y = 0; y < std::min(maskLevel->getHeight(), H); ++y) {
        const double sx = tlx + y * (blx - tlx) / H;
        const double sy = tly + y * (bly - tly) / H;
        const double dx = ((H - y) * (trx - tlx) / W + y * (brx - blx) / W) / H;
        const double dy = ((H - y) * (try_ - tly) / W + y * (bry - bly) / W) / H;
        KvRenderer::LockedRow row(maskLevel, y, false);
        uint8_t* m = row.get();
        if (!m)
            continue;
        bool started = false;
        for (int32_t x = 0; x < columns; ++x) {
            const double px = (sx + x * dx) * workScale - areaX;
            const double py = (sy + y * dy) * workScale - areaY;
            if (!started) {
                if (px < -1.0 || py < 0.0)
                    continue;
                started = true;
            }
            if (px >= pair.overlapWidth)
                break;
            const double xm = px - seamOffset;
            int32_t value = 0;
            if (xm < 0.0) {
                value = 255;
            } else if (xm < seam->width - 1 && py >= 0.0 && py < seam->height - 1) {
                const auto ix = int32_t(xm), iy = int32_t(py);
                const double fx = xm - ix, fy = py - iy;
                auto bit = [&](int32_t a, int32_t b) { return seam->get(a, b) ? 255.0 : 0.0; };
                const double top = bit(ix, iy) * (1.0 - fx) + bit(ix + 1, iy) * fx;
                const double bottom = bit(ix, iy + 1) * (1.0 - fx) + bit(ix + 1, iy + 1) * fx;
                value = int32_t(std::lround(top * (1.0 - fy) + bottom * fy));
            }
            m[x] = uint8_t(invert ? 255 - value : value);
        }
    }
}

bool DiskBlendingSR::drawImage(int32_t i, StreamImage* destination)
{
    std::vector<RenderImage>& renderImages = *run.renderImages;
    const int32_t n = int32_t(renderImages.size());
    if (i < 0 || i >= n)
        return true;
    const uint16_t* lut = nullptr;
    if (run.luts && size_t(i) < run.luts->size() && !(*run.luts)[size_t(i)].empty())
        lut = (*run.luts)[size_t(i)].data();
    PanoramaSingleRow* panorama = run.context ? run.context->panorama : nullptr;
    ColorManagement* colour = options->colorManagement;

    if (n < 2) {
        RenderImage& record = renderImages[size_t(i)];
        PanoImage* chosen = record.versionOfLevel();
        InputImage* input = record.inputImage;
        if (!chosen || !input)
            return true;
        PanoImage* image = chosen;
        const double k = panorama && panorama->options->workScale > 0.0 ? panorama->options->workScale : 1.0;
        if (run.images && !run.images->empty() && (*run.images)[0] && (*run.images)[0]->image)
            image = (*run.images)[0]->image.get();
        if (!image->hasStorage()) {
            const LinkedFileRef& ref = image->sourceInfo.workFile;
            if (!image->reload(ref, colour)) {
                failedPath = ref.keepFile || ref.path.empty() ? image->sourceInfo.source.path : ref.path;
                image->freeStorage();
                return false;
            }
        }
        if (image != chosen) {
            image->copyStateFrom(*chosen);
            // The output map counts full-size pixels.
            image->positionX = int32_t(std::floor(chosen->positionX / k + 0.5));
            image->positionY = int32_t(std::floor(chosen->positionY / k + 0.5));
            input->history.applyToImage(image, nullptr, 1.0 / k);
            if (chosen->hasStorage())
                chosen->freeStorage();
        }
        std::unique_ptr<PanoImage> eight;
        PanoImage* drawn = image;
        if (!lut && isSixteenBit(image->pixelType)) {
            const InternalCMS& cms = colour ? colour->cms : globalCMS();
            eight = std::make_unique<PanoImage>(*image, kPixelRgba8, cms);
            drawn = eight.get();
        }
        input->mask.applyToImage(*drawn);
        map2pyramidSingle(drawn, destination, run.outputMap, run.mode, lut, options->gapFill == 2, colour,
                          input->geometry.correction());
        eight.reset();
        if (image != chosen && image->hasStorage())
            image->freeStorage();
        return true;
    }

    if (!run.context)
        return true;
    WarpJob* job = run.context->prepareImage(i, run.mode);
    if (!job) {
        failedPath = run.context->failedPath;
        return false;
    }
    map2pyramid(job->image, destination, run.outputMap, lut, run.context, status->progress.callback);
    run.context->releaseImage();
    return true;
}

void DiskBlendingSR::finishMasks(const std::vector<std::pair<int32_t, bool>>& paint)
{
    StreamImage* level0 = maskPyramid.levels.empty() ? nullptr : maskPyramid.levels[0];
    if (!level0)
        return;
    bool painted = false;
    const double k =
        run.context && run.context->panorama && run.context->panorama->options->workScale > 0.0
            ? run.context->panorama->options->workScale
            : 1.0;
    if (run.pairs) {
        for (const auto& [index, inverted] : paint) {
            if (index < 0 || size_t(index) >= run.pairs->size() || !(*run.pairs)[size_t(index)])
                continue;
            const PairDetails& pair = *(*run.pairs)[size_t(index)];
            if (const BitMask* seam = pair.seamMask.get()) {
                applyPairSeam(pair, seam, pair.seamColumn, level0, run.outputMap, inverted, k);
                painted = true;
            }
        }
    }
    if (painted) {
        vdr::trect r{0, 0, level0->getWidth(), level0->getHeight()};
        for (size_t j = 1; j < maskPyramid.levels.size(); ++j) {
            reduceGreyMask(maskPyramid.levels[j - 1], maskPyramid.levels[j], r, wrap, *status);
            r = {r.left / 2, r.top / 2, std::min((r.right + 1) / 2, maskPyramid.levels[j]->getWidth()),
                 std::min((r.bottom + 1) / 2, maskPyramid.levels[j]->getHeight())};
        }
    }
    for (size_t j = 1; j < maskPyramid.levels.size(); ++j) {
        const int passes = j >= 4 ? 3 : j >= 2 ? 2 : 1;
        for (int p = 0; p < passes; ++p)
            smoothMaskLevel(maskPyramid.levels[j]);
    }
}

bool DiskBlendingSR::blendPanorama(const _tmapping* outputMap, StreamImage** result,
                                   std::vector<RenderImage>* renderImages, const std::vector<InputImage*>* images,
                                   WarpContext* renderContext, const std::vector<std::vector<uint16_t>>* luts,
                                   const std::vector<std::unique_ptr<PairDetails>>* pairs, int32_t,
                                   tInterpolationMode mode, InsertedGraphics* graphics)
{
    if (result)
        *result = nullptr;
    failedPath.clear();
    if (!outputMap || !result || !renderImages || !status || width <= 0 || height <= 0)
        return false;
    run = Run{outputMap, renderImages, images, renderContext, luts, pairs, mode};
    const int32_t n = int32_t(renderImages->size());
    const int32_t L = levelCount, B = std::min(baseLevel, levelCount - 1);
    const int32_t fill = options->gapFill;
    const bool wrapping = wrap && n > 1;
    const KvRenderer::BlenderProgress& progress = status->progress;
    bool stopped = false;
    StreamImage* out = nullptr;

    // Asks the cancel query after a step; a failed read stops as well.
    auto stepDone = [&](bool ok) {
        if (!ok || status->cancelRequested())
            stopped = true;
        return !stopped;
    };

    try {
        resultPyramid.allocateLevels(L, width, height, options->levelPixelType, 0, 0, wrap, 3);
        StreamImage* first = resultPyramid.levels[0];
        first->clear();
        progress.report(-1.0);

        std::vector<int32_t> group0;
        std::array<std::vector<int32_t>, 3> wrapGroups;
        if (wrapping) {
            wrapGroups = wrapImageGroups(n);
            group0 = wrapGroups[0];
        } else {
            for (int32_t i = 0; i < n; i += 2)
                group0.push_back(i);
        }
        for (const int32_t i : group0) {
            progress.report((wrapping ? 0.15 : 0.2) * i / std::max(n, 1));
            if (!stepDone(drawImage(i, first)))
                break;
        }

        const bool single = n <= 1 && !(n == 1 && fill == 2);
        if (!stopped && single) {
            out = first;
            resultPyramid.levels[0] = nullptr;
        } else if (!stopped) {
            imagePyramid.allocateLevels(L, width, height, options->levelPixelType, 0, 0, wrap, 3);
            maskPyramid.allocateLevels(L, width, height, kPixelGray8, 0, 0, wrap, 1);
            vdr::trect firstRect{0, 0, width, height}, secondRect{0, 0, width, height};
            expandRect(firstRect);
            expandRect(secondRect);
            StreamImage* maskLevel = maskPyramid.levels[size_t(B)];
            auto seams = std::make_unique<KvRenderer::NFT>(maskLevel->getWidth(), maskLevel->getHeight(),
                                                           options->adaptive, progress.callback);
            buildLaplacePyramid(resultPyramid, &firstRect);

            // One pass: draw a group into the second pyramid, cut the seam
            // against what the first holds, merge it in.
            auto pass = [&](const std::vector<int32_t>& group, double from, double step,
                            const std::vector<std::pair<int32_t, bool>>& paint) {
                StreamImage* second = imagePyramid.levels[0];
                second->clear();
                for (const int32_t i : group) {
                    progress.report(from + step * i / std::max(n, 1));
                    if (!stepDone(drawImage(i, second)))
                        return false;
                }
                buildGaussianLevels(imagePyramid, L, &secondRect);
                if (!stepDone(true))
                    return false;
                vdr::trect M{0, 0, 0, 0};
                seams->createImageMasks(resultPyramid.levels[size_t(B)], imagePyramid.levels[size_t(B)], maskLevel,
                                        M);
                if (M.left < M.right && M.top < M.bottom)
                    KvRenderer::widenForLevels(M, B, L, *maskLevel, wrap);
                if (!stepDone(true))
                    return false;
                seams->createSeamMask(maskLevel, M, wrap, nullptr, nullptr, nullptr, nullptr, nullptr, 1, false);
                if (M.left < M.right && M.top < M.bottom)
                    propagateMaskLevels(maskPyramid, &M, B);
                if (!stepDone(true))
                    return false;
                finishMasks(paint);
                if (!stepDone(true))
                    return false;
                buildAndMergeLevels(&secondRect, false, false);
                return stepDone(true);
            };

            const int32_t p = pairs ? int32_t(pairs->size()) : 0;
            if (!wrapping) {
                std::vector<int32_t> odd;
                for (int32_t i = 1; i < n; i += 2)
                    odd.push_back(i);
                std::vector<std::pair<int32_t, bool>> paint;
                for (int32_t k = 0; k < p; ++k)
                    paint.emplace_back(k, k % 2 == 1);
                pass(odd, 0.4, 0.2, paint);
            } else {
                for (int32_t u = 0; u < 2 && !stopped; ++u) {
                    std::vector<std::pair<int32_t, bool>> paint;
                    for (int32_t k = 0; k < p; ++k) {
                        bool inverted = false;
                        if (wrapPassPaintsPair(u, k, p, n, inverted))
                            paint.emplace_back(k, inverted);
                    }
                    if (!pass(wrapGroups[size_t(u) + 1], 0.3 * (u + 1), 0.07, paint))
                        break;
                }
            }
            seams.reset();
            if (!stopped) {
                collapsePyramid(resultPyramid, false, fill, true);
                progress.report(0.95);
                out = resultPyramid.levels[0];
                resultPyramid.levels[0] = nullptr;
            }
        }
    } catch (const std::bad_alloc&) {
        stopped = true;
    }

    // A level that could not be written out or read back spoils what was
    // merged from it, as the result's own swap error does.
    if (clearPyramids())
        status->cancelled = true;
    if (out && out->hasIoError())
        status->cancelled = true;
    if (stopped || status->cancelled) {
        delete out;
        return false;
    }
    if (!out)
        return false;
    if (fill == 1)
        KvRenderer::fillEmptyPixels(out, packedColour(options->gapColour));
    else
        KvRenderer::makeOpaque(*out);
    if (graphics) {
        RenderInStreamImage destination(out);
        graphics->renderInto(destination, 2, width, height, true, section, {0, 0, width, height}, wrap, false);
    }
    *result = out;
    return true;
}

} // namespace vdr::singlerow
