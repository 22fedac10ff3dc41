#include "render/blend/FmbHDRHelper.h"

#include <algorithm>

#include "image/StreamImage.h"
#include "render/ImageRenderer.h"
#include "render/OutlineClipper.h"
#include "render/blend/FmbBlendV2.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {

void FmbHDRHelper::initParams(const std::vector<vdr::RenderImage>& images, int32_t width, int32_t height,
                              vdr::trect* covered, const vdr::tFOVSection& section, FmbHDRParams& params,
                              const BlenderOptions& options, std::function<bool()> cancel)
{
    params.renderImages.clear();
    params.renderImages.resize(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        params.renderImages[i].copyFrom(images[i]);
        params.renderImages[i].bounds = vdr::RenderBounds{};
        params.renderImages[i].highestRow = -100;
    }
    params.projection = std::make_unique<Projection>(options.projectionFlag);
    params.projection->cancel = std::move(cancel);
    vdr::tProjectionParams clipBlock, sourceBlock;
    vdr::outputProjectionBlocks(section, width, height, clipBlock, sourceBlock, false);
    params.projection->setImages(params.renderImages, width, height, clipBlock, sourceBlock,
                                 vdr::outputOrientation(section), section.kind != vdr::projectionRectilinear);
    if (covered != nullptr)
        params.projection->coveredRect({0, 0, width, height}, *covered);
    const auto& coverage = params.projection->coverage;
    for (size_t i = 0; i < params.renderImages.size(); ++i) {
        vdr::RenderBounds& b = params.renderImages[i].bounds;
        b = vdr::RenderBounds{};
        if (i >= coverage.size())
            continue;
        for (const vdr::trect& r : coverage[i]) {
            const bool first = b.left == -1 && b.right == -1;
            b.left = first ? r.left : std::min(b.left, r.left);
            b.top = first ? r.top : std::min(b.top, r.top);
            b.right = first ? r.right : std::max(b.right, r.right);
            b.bottom = first ? r.bottom : std::max(b.bottom, r.bottom);
        }
    }
}

void FmbHDRHelper::initLevelData(FmbHDRParams& params, LaplacePyramid& source, const LaplacePyramid* weights,
                                 LaplacePyramid& destination, const vdr::trect& rect, int32_t levelCount,
                                 int32_t levelKind, bool wrap, const BlenderOptions& options, BlendMask* mask,
                                 bool finalPole, bool pole, const vdr::tFOVSection* section,
                                 double firstFieldOfView)
{
    const bool polar = section != nullptr && wrap &&
                       (section->kind == vdr::projectionCylindrical || section->kind == vdr::projectionSpherical);
    const bool top = polar && section->extent[2] <= -89.99;
    const bool bottom = polar && section->extent[3] >= 89.99;
    params.levelCount = levelCount;
    params.rowBegin = rect.top;
    params.rowEnd = destination.count() > 0 ? destination[0]->getHeight() : 0;
    FmbBlendV2::initLevelRecords(params.levels, source, weights, destination, rect, levelCount, levelKind, wrap,
                                 options, mask);
    for (LaplaceLevelData& level : params.levels) {
        level.poleTop = top && pole;
        level.poleBottom = bottom && pole;
    }
    if (options.poleSmoothing && finalPole && polar)
        assignPoleRadii(params.levels, vdr::panoramaHorizontalFov(*section), firstFieldOfView, top, bottom);
}

void FmbHDRHelper::resetBufferLines(LaplaceLevelData& level)
{
    const int32_t chunks = int32_t(std::max({level.reduceLines.size(), level.expandLines.size(),
                                             level.weightLines.size()}));
    vdr::mainPool.loop(
        0, chunks,
        [&level](int c) {
            const size_t k = size_t(c);
            if (k < level.expandLines.size())
                level.expandLines[k].reset();
            if (k < level.reduceLines.size())
                level.reduceLines[k].reset();
            if (k < level.weightLines.size())
                level.weightLines[k].reset();
        },
        vdr::LoopPerIndex, nullptr, 0, 0, 0);
}

void FmbHDRHelper::keepLastRows(int32_t from, int32_t to, FmbHDRParams& params, int32_t level)
{
    FmbBlendV2::keepBandRows(from, to, params.levels, level);
}

void FmbHDRHelper::freeLevelData(FmbHDRParams& params)
{
    vdr::mainPool.loop(
        0, int32_t(params.levels.size()),
        [&params](int j) {
            LaplaceLevelData& level = params.levels[size_t(j)];
            for (auto& row : level.rows)
                row.reset();
            for (auto& row : level.weightRows)
                row.reset();
            // The borrowed caches of the next coarser level are freed there.
            level.coarseRows = {};
            level.coarseWeightRows = {};
            level.reduceLines = {};
            level.expandLines = {};
            level.weightLines = {};
        },
        vdr::LoopPerIndex, nullptr, 0, 0, 0);
}

void FmbHDRHelper::releaseStripeParams(std::vector<std::vector<FmbHDRParams>>& stripeParams)
{
    for (std::vector<FmbHDRParams>& set : stripeParams) {
        for (FmbHDRParams& params : set) {
            // A record deletes the image data it owns.
            params.renderImages.clear();
            params.projection.reset();
            freeLevelData(params);
            params.levels.clear();
        }
        set.clear();
    }
    stripeParams.clear();
}

double FmbHDRHelper::poleRadiusDegrees(double firstFieldOfView)
{
    const double r = firstFieldOfView > 0.0 ? firstFieldOfView * 0.125 : 6.0;
    return std::min(r, 6.0);
}

void FmbHDRHelper::assignPoleRadii(std::vector<LaplaceLevelData>& levels, double horizontalFieldOfView,
                                   double firstFieldOfView, bool top, bool bottom)
{
    double r = poleRadiusDegrees(firstFieldOfView);
    for (int32_t n = int32_t(levels.size()) - 2; n >= 0; --n) {
        LaplaceLevelData& level = levels[size_t(n)];
        const double p = double(level.coarseWidth) / horizontalFieldOfView * r;
        if (!(p >= 0.01))
            break;
        const float q = float(std::min(double(level.coarseHeight - 1), p));
        level.poleRadiusTop = top && n >= 1 ? q : 0.0f;
        level.poleRadiusBottom = bottom && n >= 1 ? q : 0.0f;
        r *= 0.7092198581560284;
    }
}

} // namespace KvRenderer
