#include <memory>
#include <vector>

#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "render/blend/DiskBlending.h"
#include "render/blend/LevelAccess.h"
#include "render/blend/PyramidOperations.h"
#include "render/seams/NFT.h"
#include "render/seams/SeamCreator.h"
#include "threading/ThreadPool.h"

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
    // Level by level, reduce i into i + 1, then subtract the expansion of
    // i + 1 from i. That subtraction and the reduce of i + 1 into i + 2 only
    // read level i + 1 and write different levels, so their bands share one
    // loop; each band computes what it computes alone.
    const size_t n = pyramid.levels.size();
    auto whole = [](StreamImage* level) { return vdr::trect{0, 0, level->getWidth(), level->getHeight()}; };
    if (n > 1)
        PyramidOperations::reduceLevel(pyramid.levels[0], pyramid.levels[1], whole(pyramid.levels[0]), wrap);
    for (size_t i = 0; i + 1 < n; ++i) {
        StreamImage* fine = pyramid.levels[i];
        StreamImage* coarse = pyramid.levels[i + 1];
        const std::vector<vdr::trect> expandBands = bandsOf(whole(fine));
        const std::vector<vdr::trect> reduceBands = i + 2 < n ? bandsOf(whole(coarse)) : std::vector<vdr::trect>{};
        const auto tasks = int(expandBands.size() + reduceBands.size());
        vdr::mainPool.loop(
            0, tasks,
            [&](int k) {
                if (size_t(k) < reduceBands.size())
                    PyramidOperations::reduceLevelBand(coarse, pyramid.levels[i + 2], reduceBands[size_t(k)], wrap);
                else
                    PyramidOperations::expandLevelBand(coarse, fine, expandBands[size_t(k) - reduceBands.size()],
                                                       expandSubPlain, wrap);
            },
            vdr::LoopPerIndex, nullptr, 0, 0, 0);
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
