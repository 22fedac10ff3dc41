#include "render/blend/RenderPipeline.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "image/PanoImage.h"
#include "interpolation/RenderImage.h"
#include "panorama/InputImage.h"
#include "threading/ThreadPool.h"

namespace vdr {

void pyramidLevelCount(int32_t& sizeOnlyCount, int32_t& levelCount, int32_t width, int32_t height, bool wrap,
                       int32_t minimumLevelSize, double horizontalExtent, double verticalExtent,
                       double firstFieldOfView)
{
    int32_t count = 1;
    int32_t steps = 0;
    int32_t w = width;
    int32_t h = height;
    while (w >= minimumLevelSize) {
        if (h < minimumLevelSize || steps >= 29)
            break;
        w = (wrap ? w : w + 1) / 2;
        h = (h + 1) / 2;
        ++count;
        ++steps;
    }
    int32_t levels = count > 1 ? count - 1 : 1;
    sizeOnlyCount = levels;
    const double f = firstFieldOfView;
    if (f > 0.0 && horizontalExtent >= 0.0 && f / horizontalExtent < 0.75 && f / verticalExtent < 0.75 &&
        levels > 2) {
        // Keeps the coarsest level no coarser than half the first image's
        // width in output pixels when the images are much smaller than the
        // output.
        const double limit = f / horizontalExtent * double(width) * 0.5;
        while (levels > 2) {
            if (std::ldexp(1.0, levels) <= limit)
                break;
            --levels;
        }
    }
    levelCount = levels;
}

double firstImageFieldOfView(const std::vector<RenderImage>& images, int32_t projectionKind)
{
    if (images.empty())
        return -1.0;
    const RenderImage& first = images.front();
    const PanoImage* version = first.versionOfLevel();
    if (version == nullptr || first.inputImage == nullptr)
        return -1.0;
    if (projectionKind == 512)
        return double(version->getWidth());
    double f = first.inputImage->geometry.fieldOfView;
    if (version->getHeight() > version->getWidth())
        f = 2.0 * std::atan(std::tan(f * std::numbers::pi / 360.0) * version->getHeight() / version->getWidth()) *
            180.0 / std::numbers::pi;
    return f;
}

double maskedBlendFieldOfView(const std::vector<RenderImage>& images, int32_t projectionKind)
{
    const double f = firstImageFieldOfView(images, projectionKind);
    if (projectionKind == 512 || f <= 0.0)
        return f;
    // Near its edge a view's coarse levels are mostly extrapolation (just
    // below the horizon, a sky row's lowpass is nearly all sky). Shares that
    // follow a seam mask take the fine bands from the view the mask names
    // and the coarse ones about half and half from every view present, so
    // the bands stop adding up to any view: pale patches under the horizon
    // wherever the mask gives the ground to the row below. With the coarsest
    // pixel at most an eighth of the view's shorter side (the plan's limit
    // over half that side's field of view) the extrapolated border stays
    // inside the overlaps the seams divide.
    const RenderImage& first = images.front();
    const PanoImage* version = first.versionOfLevel();
    const double w = double(version->getWidth()), h = double(version->getHeight());
    const double longer = std::max(w, h), shorter = std::min(w, h);
    if (!(longer > 0.0))
        return f;
    const double shorterSide =
        2.0 * std::atan(std::tan(f * std::numbers::pi / 360.0) * shorter / longer) * 180.0 / std::numbers::pi;
    return 0.5 * shorterSide;
}

} // namespace vdr

namespace KvRenderer {

void RenderPipeline::prepare(int32_t methodCode, int64_t pixelBudget)
{
    if (prepared)
        return;
    groups.clear();
    imagesPerGroup = -1;
    static const std::vector<vdr::InputImage*> none;
    const std::vector<vdr::InputImage*>& list = images != nullptr ? *images : none;
    if (pixelBudget >= 0 && !list.empty() && list.front() != nullptr && list.front()->workImage) {
        const int64_t w0 = list.front()->workImage->getWidth();
        const int64_t h0 = list.front()->workImage->getHeight();
        if (w0 > 0 && h0 > 0)
            imagesPerGroup = int32_t(std::max<int64_t>(1, pixelBudget * 4 / (5 * w0 * h0)));
    }
    prepareRenderPipeline(groups, list, groupByOverlap, imagesPerGroup, methodCode == 1 || methodCode == 4,
                          methodCode == 16, hdrMode);
    prepared = true;
}

void prepareRenderPipeline(std::vector<RenderGroup>& groups, const std::vector<vdr::InputImage*>& images,
                           bool groupByOverlap, int32_t imagesPerGroup, bool singleGroup, bool adaptive,
                           int32_t hdrMode)
{
    const int32_t n = int32_t(images.size());
    std::vector<bool> placed(size_t(n), false);
    int32_t remaining = n;
    const size_t firstNew = groups.size();
    while (remaining > 0) {
        std::vector<int32_t> list;
        FmbBlendHelpers::fillRenderPipeline(list, images, placed, groupByOverlap, imagesPerGroup, singleGroup,
                                            adaptive, remaining, hdrMode);
        if (singleGroup) {
            groups.push_back(RenderGroup{list});
            break;
        }
        if (hdrMode == 1 || hdrMode == 2) {
            int32_t largest = 0;
            for (const int32_t i : list)
                largest = std::max(largest, images[size_t(i)]->stackMember);
            RenderGroup group(size_t(largest + 1));
            for (const int32_t i : list)
                group[size_t(std::max(0, images[size_t(i)]->stackMember))].push_back(i);
            groups.push_back(std::move(group));
        } else {
            groups.push_back(RenderGroup{list});
        }
    }
    // The static method renders the last group found first.
    if (!adaptive)
        std::reverse(groups.begin() + std::ptrdiff_t(firstNew), groups.end());
}

void addStackMates(int32_t index, std::vector<int32_t>& out, const std::vector<vdr::InputImage*>& images,
                   std::vector<bool>& placed, int32_t& remaining)
{
    const int32_t stack = images[size_t(index)]->stackIndex;
    if (stack < 0)
        return;
    for (int32_t i = 0; i < int32_t(images.size()); ++i) {
        if (i == index || placed[size_t(i)] || images[size_t(i)]->stackIndex != stack)
            continue;
        placed[size_t(i)] = true;
        --remaining;
        out.push_back(i);
    }
}

namespace FmbBlendHelpers {

namespace {

// The overlap margin in degrees from the first image: a fraction of its
// diagonal angle, wider for the adaptive method.
double overlapMargin(const std::vector<vdr::InputImage*>& images, bool adaptive)
{
    if (images.empty() || images.front() == nullptr || !images.front()->workImage)
        return 0.0;
    const vdr::InputImage& first = *images.front();
    const double d = first.workImage->halfDiagonal;
    const double f = first.geometry.focalLengthPixels(*first.workImage);
    if (!(f > 0.0))
        return 0.0;
    const bool fisheye = first.geometry.kind == 3 || first.geometry.kind == 4;
    const double a = fisheye ? 2.0 * d / f : 2.0 * std::atan(d / f);
    return a * (adaptive ? 7.16197243913529 : 1.7904931097838226);
}

} // namespace

void fillRenderPipeline(std::vector<int32_t>& out, const std::vector<vdr::InputImage*>& images,
                        std::vector<bool>& placed, bool groupByOverlap, int32_t imagesPerGroup, bool singleGroup,
                        bool adaptive, int32_t& remaining, int32_t hdrMode)
{
    const int32_t n = int32_t(images.size());
    const bool stacks = hdrMode == 1 || hdrMode == 2;
    auto take = [&](int32_t i) {
        placed[size_t(i)] = true;
        --remaining;
        out.push_back(i);
        if (stacks)
            addStackMates(i, out, images, placed, remaining);
    };
    auto takeFirstUnplaced = [&] {
        for (int32_t i = 0; i < n; ++i)
            if (!placed[size_t(i)]) {
                take(i);
                return;
            }
    };

    if (singleGroup) {
        for (int32_t i = 0; i < n; ++i)
            if (!placed[size_t(i)]) {
                placed[size_t(i)] = true;
                --remaining;
                out.push_back(i);
            }
        return;
    }
    if (!groupByOverlap) {
        takeFirstUnplaced();
        return;
    }
    const double margin = overlapMargin(images, adaptive);
    std::vector<vdr::InputImage*> members;
    auto walk = [&] {
        for (int32_t i = 0; i < n; ++i) {
            if (imagesPerGroup > 0 && int32_t(out.size()) >= imagesPerGroup)
                break;
            if (placed[size_t(i)] || images[size_t(i)]->overlapsAny(members, margin))
                continue;
            const size_t before = out.size();
            take(i);
            for (size_t k = before; k < out.size(); ++k)
                members.push_back(images[size_t(out[k])]);
        }
    };
    if (!adaptive) {
        std::vector<int32_t> candidates;
        for (int32_t i = 0; i < n; ++i)
            if (!placed[size_t(i)])
                candidates.push_back(i);
        std::vector<int32_t> neighbours(candidates.size(), 0);
        std::mutex neighbourMutex;
        vdr::mainPool.loop(
            0, int(candidates.size()),
            [&](int a) {
                for (size_t b = size_t(a) + 1; b < candidates.size(); ++b) {
                    double fraction = 0.0;
                    if (!images[size_t(candidates[size_t(a)])]->overlaps(*images[size_t(candidates[b])], margin,
                                                                         fraction))
                        continue;
                    std::lock_guard<std::mutex> lock(neighbourMutex);
                    ++neighbours[size_t(a)];
                    ++neighbours[b];
                }
            },
            vdr::LoopInterleaved, nullptr, 0, 0, 0);
        if (!candidates.empty()) {
            size_t seed = 0;
            for (size_t k = 1; k < candidates.size(); ++k)
                if (neighbours[k] > neighbours[seed])
                    seed = k;
            const size_t before = out.size();
            take(candidates[seed]);
            for (size_t k = before; k < out.size(); ++k)
                members.push_back(images[size_t(out[k])]);
        }
    }
    walk();
    std::sort(out.begin(), out.end());
    if (out.empty())
        takeFirstUnplaced();
}

} // namespace FmbBlendHelpers

} // namespace KvRenderer
