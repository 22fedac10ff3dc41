#include <algorithm>
#include <cmath>
#include <cstring>

#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "render/ImageRenderer.h"
#include "render/blend/DiskBlending.h"
#include "render/blend/Inpaint.h"
#include "render/blend/InsertedGraphics.h"
#include "render/blend/LevelAccess.h"
#include "render/blend/Preload.h"
#include "render/blend/RenderPipeline.h"
#include "render/seams/NFT.h"

namespace KvRenderer {

namespace {

// A progress function that maps a stage's fraction into [from, to] of the
// status's range; negative values (keep-alive ticks) pass unchanged.
std::function<void(double)> rangeReporter(const BlenderProgress& progress, double from, double to)
{
    return [progress, from, to](double f) { progress.report(f >= 0.0 ? from + (to - from) * f : f); };
}

// The coarse image level k of the adaptive seam: about log2 of the
// output's shorter side over 100, so that it is 100 to 200 pixels on that
// side; at least two levels below the seam level and never past the
// coarsest level.
int32_t coarseSeamLevel(int32_t width, int32_t height, int32_t seamLevel, int32_t levelCount)
{
    const double shorter = double(std::min(width, height));
    const auto k = int32_t(std::log10(shorter * 0.01 + 0.5) * 3.321928094887362);
    return std::max(0, std::min(std::max(k, seamLevel + 2), levelCount - 1));
}

uint64_t packedGapColour(const std::array<uint16_t, 4>& c)
{
    return uint64_t(c[0]) | uint64_t(c[1]) << 16 | uint64_t(c[2]) << 32 | uint64_t(c[3]) << 48;
}

} // namespace

void copyPyramidLevels(LaplacePyramid& target, LaplacePyramid& source, std::function<void(double)> progress)
{
    const size_t n = std::min(target.levels.size(), source.levels.size());
    for (size_t j = 0; j < n; ++j) {
        StreamImage* to = target.levels[target.levels.size() - n + j];
        StreamImage* from = source.levels[source.levels.size() - n + j];
        // A pair that differs means the pyramids were planned apart: the
        // copy stops there and the later levels stay as they are.
        if (to == nullptr || from == nullptr || to->getWidth() != from->getWidth() ||
            to->getHeight() != from->getHeight() || to->getPixelType() != from->getPixelType())
            break;
        const size_t bytes = size_t(to->getWidth()) * size_t(to->bytesPerPixel);
        for (int32_t y = 0; y < to->getHeight(); ++y) {
            if (y % 100 == 0 && progress)
                progress(-1.0);
            LockedRow in(from, y, true);
            LockedRow out(to, y, false);
            std::memcpy(out.get(), in.get(), bytes);
        }
    }
}

bool DiskBlending::blend(StreamImage** result, RenderPipeline* pipeline, std::vector<vdr::RenderImage>* images,
                         vdr::InsertedGraphics* graphics)
{
    if (images == nullptr || images->empty())
        return false;
    levelCount = plannedLevelCount(images, true);
    const int32_t s = seamLevel();
    const bool adaptive = options->adaptive;
    std::vector<ImageBox> boxes;
    boxes.reserve(images->size());

    resultPyramid.allocateLevels(levelCount, width, height, options->levelPixelType, 0, 0, wrap, 2);
    imagePyramid.allocateLevels(levelCount, width, height, options->levelPixelType, 0, 0, wrap, 2);
    maskPyramid.allocateLevels(levelCount, width, height, vdr::kPixelGray8, 0, 0, wrap, 1);
    if (adaptive)
        blendedPyramid.allocateLevels(levelCount, width, height, options->levelPixelType, s, 0, wrap, 2);

    const BlenderProgress& progress = status->progress;
    const RenderPreloadFn preload = [](std::vector<ImageBox>* b, std::vector<vdr::RenderImage>& r, int32_t flag,
                                       vdr::ColorManagement* cm) { multithreadedPreload(b, r, flag, cm); };
    // Renders one group's first layer into level 0 of `pyramid`; returns the
    // rectangle it covers.
    auto renderGroup = [&](LaplacePyramid& pyramid, std::vector<vdr::RenderImage>& group, size_t index,
                           double from, double to) {
        pyramid.levels[0]->clear();
        selectRenderImages(group, pipeline->groups[index].front(), *images);
        boxes.clear();
        vdr::RenderInStreamImage destination(pyramid.levels[0]);
        vdr::trect covered{0, 0, 0, 0};
        renderImages(group, &destination, width, height, &covered, &boxes, section, rangeReporter(progress, from, to),
                     nullptr, options->colorManagement, preload);
        return covered;
    };

    std::vector<vdr::RenderImage> firstGroup;
    progress.report(0.0);
    vdr::trect first = renderGroup(resultPyramid, firstGroup, 0, 0.0, 0.02);
    progress.report(0.02);
    StreamImage* maskLevel = maskPyramid.levels[size_t(s)];
    auto seams = std::make_unique<NFT>(maskLevel->getWidth(), maskLevel->getHeight(), adaptive,
                                       rangeReporter(progress, 0.02, 0.05));
    expandRect(first);
    buildLaplacePyramid(resultPyramid, &first);
    progress.report(0.05);

    bool stopped = false;
    double p = 0.05;
    auto remaining = int32_t(images->size());
    const int32_t k = coarseSeamLevel(width, height, s, levelCount);
    for (size_t i = 1; i < pipeline->groups.size() && !stopped; ++i) {
        const auto n = int32_t(pipeline->groups[i].size());
        const double w = remaining > 0 ? (0.98 - p) * n / remaining : 0.0;
        remaining -= n;
        auto at = [&](double f) { return p + f * w; };
        std::vector<vdr::RenderImage> group;
        // Asks the cancel query after a stage and reports its end fraction.
        auto stageDone = [&](double f) {
            if (status->cancelRequested())
                return false;
            progress.report(at(f));
            return true;
        };

        vdr::trect R = renderGroup(imagePyramid, group, i, p, at(0.17));
        if (!stageDone(0.17)) {
            stopped = true;
            break;
        }
        expandRect(R);
        buildGaussianLevels(imagePyramid, levelCount, &R);
        if (!stageDone(0.47)) {
            stopped = true;
            break;
        }

        vdr::trect M{0, 0, 0, 0};
        seams->createImageMasks(resultPyramid.levels[size_t(s)], imagePyramid.levels[size_t(s)], maskLevel, M);
        if (M.left < M.right && M.top < M.bottom)
            widenForLevels(M, s, levelCount, *maskLevel, wrap);
        if (!stageDone(0.49)) {
            stopped = true;
            break;
        }

        if (adaptive) {
            copyPyramidLevels(blendedPyramid, resultPyramid, progress.callback);
            for (size_t j = blendedPyramid.levels.size() - 1; j-- > 0;) {
                StreamImage* fine = blendedPyramid.levels[j];
                buildLaplaceLevel_mp<1>(fine, blendedPyramid.levels[j + 1], {0, 0, fine->getWidth(), fine->getHeight()},
                                        wrap, *status, false);
            }
            progress.report(at(0.55));
        }
        if (status->cancelRequested()) {
            stopped = true;
            break;
        }
        if (adaptive)
            seams->createSeamMask(maskLevel, M, wrap, blendedPyramid.levels[0], imagePyramid.levels[size_t(s)],
                                  blendedPyramid.levels[size_t(k - s)], imagePyramid.levels[size_t(k)], nullptr,
                                  int32_t(i), false);
        else
            seams->createSeamMask(maskLevel, M, wrap, nullptr, nullptr, nullptr, nullptr, nullptr, int32_t(i), false);
        if (!stageDone(0.76)) {
            stopped = true;
            break;
        }
        propagateMaskLevels(maskPyramid, &M, s);
        if (!stageDone(0.9)) {
            stopped = true;
            break;
        }
        buildAndMergeLevels(&R, false, false);
        if (!stageDone(1.0)) {
            stopped = true;
            break;
        }
        p += w;
    }
    seams.reset();

    StreamImage* out = nullptr;
    if (!stopped) {
        progress.report(0.98);
        collapsePyramid(resultPyramid, true, options->gapFill, true);
        if (!status->cancelRequested()) {
            out = resultPyramid.levels[0];
            resultPyramid.levels[0] = nullptr;
        }
    }
    // A level that could not be written out or read back spoils the bands
    // merged from it, so its error fails the blend as the result's would.
    if (clearPyramids())
        status->cancelled = true;
    status->progress.resetProgressRange();

    if (out != nullptr && out->hasIoError())
        status->cancelled = true;
    if (status->cancelled) {
        delete out;
        out = nullptr;
    } else if (out != nullptr) {
        if (options->gapFill == 1)
            fillEmptyPixels(out, packedGapColour(options->gapColour));
        else
            makeOpaque(*out);
    }
    *result = out;
    if (out != nullptr && graphics != nullptr) {
        vdr::RenderInStreamImage destination(out);
        graphics->renderInto(destination, 2, width, height, true, section, {0, 0, width, height}, wrap, false);
    }
    return out != nullptr;
}

} // namespace KvRenderer
