#include <memory>

#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "render/blend/DiskBlending.h"
#include "render/blend/PyramidOperations.h"
#include "render/seams/NFT.h"
#include "render/seams/SeamCreator.h"

namespace KvRenderer {

void SeamCreator::renderLevelImages(LaplacePyramid& pyramid, const RenderLayer& indices,
                                    std::vector<vdr::RenderImage>& images)
{
    StreamImage* level0 = pyramid.levels[0];
    level0->clear();
    imageBounds.clear();
    std::vector<vdr::RenderImage> chosen;
    selectRenderImages(chosen, indices, images);
    vdr::RenderInStreamImage destination(level0);
    const bool reports = status != nullptr && bool(status->progress.callback);
    renderImages(chosen, &destination, level0->getWidth(), level0->getHeight(), nullptr, &imageBounds, section,
                 reports ? status->progress.callback : RenderProgressFn{}, reports ? &progressRange : nullptr,
                 options->colorManagement, nullptr);
    for (size_t i = 0; i + 1 < pyramid.levels.size(); ++i) {
        StreamImage* fine = pyramid.levels[i];
        const vdr::trect rect{0, 0, fine->getWidth(), fine->getHeight()};
        PyramidOperations::reduceLevel(fine, pyramid.levels[i + 1], rect, wrap);
        PyramidOperations::expandLevel(pyramid.levels[i + 1], fine, rect, expandSubPlain, wrap);
    }
}

void SeamCreator::cutPair(NFT& nft, LaplacePyramid& a, LaplacePyramid& b, StreamImage* mask, vdr::trect& rect,
                          int32_t pairIndex)
{
    if (!options->adaptive) {
        nft.createSeamMask(mask, rect, wrap, nullptr, nullptr, nullptr, nullptr, nullptr, pairIndex, false);
        return;
    }
    const int32_t k = energyLevelCount(a.levels[0]);
    std::unique_ptr<StreamImage> energy(createEnergyImageFromLp(mask, a, b, k));
    nft.createSeamMask(mask, rect, wrap, a.levels[0], b.levels[0], nullptr, nullptr, energy.get(), pairIndex, false);
}

bool SeamCreator::createSeams(const std::vector<RenderGroup>& steps, std::vector<vdr::RenderImage>& images,
                              std::vector<BlendMask>& out)
{
    const auto n = int32_t(steps.size());
    if (n < 2)
        return true;
    imageBounds.reserve(images.size());
    progressRange = {0.0, 0.0, 1.0};
    NFT nft(workWidth, workHeight, options->adaptive,
            status != nullptr ? status->progress.callback : NFT::ProgressFn{});

    double horizontal = 0.0, vertical = 0.0;
    sectionExtents(horizontal, vertical);
    int32_t sizeOnly = 0, workLevels = 1;
    vdr::pyramidLevelCount(sizeOnly, workLevels, workWidth, workHeight, wrap, options->minimumLevelSize(),
                           horizontal, vertical, vdr::firstImageFieldOfView(images, section.kind));

    LaplacePyramid A, B, M;
    const uint32_t type = options->levelPixelType;
    A.allocateLevels(workLevels, workWidth, workHeight, type, 0, 0, wrap, 2);
    B.allocateLevels(workLevels, workWidth, workHeight, type, 0, 0, wrap, 2);
    M.allocateLevels(workLevels, workWidth, workHeight, vdr::kPixelGray8, 0, 0, wrap, 0);
    deltaPyramid.allocateLevels(workLevels, workWidth, workHeight, type, 0, 0, wrap, 2);

    auto advance = [&](double share) {
        progressRange.start = progressRange.end;
        progressRange.end += share / n;
    };
    auto cancelRequested = [&] { return status != nullptr && status->cancelRequested(); };

    advance(renderShare);
    renderLevelImages(A, steps[0].front(), images);
    advance(levelShare);
    progressRange.end = 1.0 / n;

    bool result = true;
    for (int32_t i = 1; i < n && result; ++i) {
        advance(renderShare);
        renderLevelImages(B, steps[size_t(i)].front(), images);
        advance(levelShare);

        advance(maskShare);
        StreamImage* mask = M.levels[0];
        mask->clear();
        vdr::trect rect{0, 0, 0, 0};
        nft.createImageMasks(A.levels[0], B.levels[0], mask, rect);
        if (rect.left < rect.right && rect.top < rect.bottom)
            widenForLevels(rect, sizeClass, levelCount, *mask, wrap);
        if (cancelRequested()) {
            result = false;
            break;
        }

        advance(cutShare);
        cutPair(nft, A, B, mask, rect, i - 1);
        out.emplace_back(std::make_unique<StreamImage>(*mask), rect, sizeClass, wrap);

        advance(mergeShare);
        mergePyramids(A, B, M);
        if (cancelRequested())
            result = false;
    }

    deltaPyramid.clear();
    A.clear();
    B.clear();
    M.clear();
    imageBounds.clear();
    return result;
}

} // namespace KvRenderer
