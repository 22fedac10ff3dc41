#include "matching/ImageMatch.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "panorama/InputImage.h"

namespace vdr::KvMatching {

ImageMatch::~ImageMatch()
{
    clearGroups();
    clearPairs();
}

void ImageMatch::clearPairs()
{
    pairs.clear();
}

void ImageMatch::clearGroups()
{
    groups.clear();
}

int32_t countLinkedFeatures(const InputImages& images, int32_t a, int32_t b)
{
    const std::vector<Keypoint*>& ka = images[static_cast<size_t>(a)]->keypoints.keypoints;
    const std::vector<Keypoint*>& kb = images[static_cast<size_t>(b)]->keypoints.keypoints;
    for (Keypoint* k : ka)
        k->mark = 0;
    for (Keypoint* k : kb)
        k->mark = 0;
    int32_t count = 0;
    for (const Keypoint* k : ka)
        for (const KeypointCandidate& slot : k->candidates)
            if (slot.matchImage == b && slot.match) {
                ++count;
                slot.match->mark = 1;
            }
    for (const Keypoint* k : kb) {
        if (k->mark != 0)
            continue;
        for (const KeypointCandidate& slot : k->candidates)
            if (slot.matchImage == a && slot.match)
                ++count;
    }
    return count;
}

void assignStackNumbers(const ImagePairsList& pairs, std::vector<int32_t>& numbers, int32_t imageCount, bool)
{
    const size_t n = static_cast<size_t>(std::max(0, imageCount));
    numbers.assign(n, -1);
    std::vector<std::vector<int32_t>> neighbours(n);
    for (const auto& pair : pairs.pairs) {
        if (!pair->stackPair)
            continue;
        const int32_t i = pair->index1, j = pair->index2;
        if (i < 0 || j < 0 || static_cast<size_t>(i) >= n || static_cast<size_t>(j) >= n)
            continue;
        neighbours[static_cast<size_t>(i)].push_back(j);
        neighbours[static_cast<size_t>(j)].push_back(i);
    }
    int32_t next = 0;
    std::vector<int32_t> stack;
    for (size_t start = 0; start < n; ++start) {
        if (numbers[start] != -1 || neighbours[start].empty())
            continue;
        // Depth first, iteratively so that long stacks cannot exhaust the call stack.
        stack.assign(1, static_cast<int32_t>(start));
        numbers[start] = next;
        while (!stack.empty()) {
            const int32_t image = stack.back();
            stack.pop_back();
            for (int32_t other : neighbours[static_cast<size_t>(image)]) {
                if (numbers[static_cast<size_t>(other)] != -1)
                    continue;
                numbers[static_cast<size_t>(other)] = next;
                stack.push_back(other);
            }
        }
        ++next;
    }
    for (size_t i = 0; i < n; ++i)
        if (numbers[i] == -1)
            numbers[i] = next++;
}

bool spreadCheck(const MatchingImgPair& pair)
{
    int32_t minX1 = pair.size1.x, minY1 = pair.size1.y, maxX1 = 0, maxY1 = 0;
    int32_t minX2 = pair.size2.x, minY2 = pair.size2.y, maxX2 = 0, maxY2 = 0;
    for (const ControlPoint& p : pair.controlPoints) {
        const int32_t x1 = static_cast<int32_t>(p.x1), y1 = static_cast<int32_t>(p.y1);
        const int32_t x2 = static_cast<int32_t>(p.x2), y2 = static_cast<int32_t>(p.y2);
        minX1 = std::min(minX1, x1);
        maxX1 = std::max(maxX1, x1);
        minY1 = std::min(minY1, y1);
        maxY1 = std::max(maxY1, y1);
        minX2 = std::min(minX2, x2);
        maxX2 = std::max(maxX2, x2);
        minY2 = std::min(minY2, y2);
        maxY2 = std::max(maxY2, y2);
    }
    const bool first = 10 * int64_t(maxX1 - minX1) > pair.size1.x || 10 * int64_t(maxY1 - minY1) > pair.size1.y;
    const bool second = 10 * int64_t(maxX2 - minX2) > pair.size2.x || 10 * int64_t(maxY2 - minY2) > pair.size2.y;
    return first && second;
}

std::unique_ptr<MatchingImgPair> ImageMatch::createPair(int32_t i, int32_t j, int32_t linkCount)
{
    if (i > j)
        std::swap(i, j);
    const InputImage* a = (*images)[static_cast<size_t>(i)];
    const InputImage* b = (*images)[static_cast<size_t>(j)];
    const tpoint size1{a->image ? a->image->width : 0, a->image ? a->image->height : 0};
    const tpoint size2{b->image ? b->image->width : 0, b->image ? b->image->height : 0};
    double focal1 = a->image ? a->geometry.focalLengthPixels(*a->image) : 1.0;
    double focal2 = b->image ? b->geometry.focalLengthPixels(*b->image) : 1.0;
    const KvRegistration::ImageDistortion* d1 = a->geometry.distortion.get();
    const KvRegistration::ImageDistortion* d2 = b->geometry.distortion.get();
    std::unique_ptr<KvRegistration::ImageDistortion> circle1, circle2;
    auto hasCircle = [](const InputImage* image) {
        return image->geometry.circleCentreX >= 0.0 && image->geometry.circleDiameter > 0.0;
    };
    if (hasCircle(a) && hasCircle(b) && a->image && b->image) {
        // Both images show a fisheye circle: a 180-degree circle decides the focal length.
        auto circleFocal = [](const InputImage* image) {
            double fov = 180.0 / image->geometry.circleDiameter;
            if (image->image->width > image->image->height)
                fov *= static_cast<double>(image->image->width) / image->image->height;
            return focalLengthPixels(*image->image, fov, 4);
        };
        auto circleDistortion = [](const InputImage* image) {
            auto d = std::make_unique<KvRegistration::ImageDistortion>(false);
            d->lensKind = 4;
            d->buildInverseTable(image->image->width, image->image->height);
            d->updateValidRadius(image->image->width, image->image->height);
            return d;
        };
        focal1 = circleFocal(a);
        focal2 = circleFocal(b);
        circle1 = circleDistortion(a);
        circle2 = circleDistortion(b);
        d1 = circle1.get();
        d2 = circle2.get();
    }
    return std::make_unique<MatchingImgPair>(*images, i, j, size1, size2, focal1, focal2, linkCount, d1, d2, false);
}

void ImageMatch::buildGroups()
{
    groups.clear();
    for (const auto& pair : pairs.pairs)
        pair->flag = 0;
    for (const auto& seed : pairs.pairs) {
        if (seed->flag)
            continue;
        auto group = std::make_unique<PairGroup>();
        seed->flag = 1;
        group->pairs.push_back(seed.get());
        // Depth first over shared images: first the pairs touching the
        // starting pair's first image, then those touching its second.
        std::function<void(int32_t)> visitImage = [&](int32_t image) {
            for (const auto& other : pairs.pairs) {
                if (other->flag || (other->index1 != image && other->index2 != image))
                    continue;
                other->flag = 1;
                group->pairs.push_back(other.get());
                visitImage(other->index1);
                visitImage(other->index2);
            }
        };
        visitImage(seed->index1);
        visitImage(seed->index2);
        groups.push_back(std::move(group));
    }
}

void ImageMatch::updateGroups()
{
    buildGroups();
    PairGroup* largest = largestGroup();
    std::unique_ptr<PairGroup> kept;
    for (auto& group : groups)
        if (group.get() == largest)
            kept = std::move(group);
    groups.clear();
    if (!kept)
        return;
    double total = 0.0;
    size_t totalCount = 0;
    for (MatchingImgPair* pair : kept->pairs) {
        double sum = 0.0;
        for (const ControlPoint& p : pair->controlPoints)
            sum += p.error * p.error;
        pair->rmsError = pair->controlPoints.empty() ? 0.0 : std::sqrt(sum / pair->controlPoints.size());
        total += sum;
        totalCount += pair->controlPoints.size();
    }
    kept->rmsError = totalCount == 0 ? 0.0 : std::sqrt(total / totalCount);
    groups.push_back(std::move(kept));
}

PairGroup* ImageMatch::largestGroup() const
{
    PairGroup* best = nullptr;
    for (const auto& group : groups)
        if (!best || group->pairs.size() > best->pairs.size())
            best = group.get();
    return best;
}

int32_t ImageMatch::groupImageCount(const PairGroup* group)
{
    std::vector<int32_t> indices;
    if (!group)
        return 0;
    for (const MatchingImgPair* pair : group->pairs) {
        indices.push_back(pair->index1);
        indices.push_back(pair->index2);
    }
    std::sort(indices.begin(), indices.end());
    return static_cast<int32_t>(std::unique(indices.begin(), indices.end()) - indices.begin());
}

void ImageMatch::groupImageIndices(const PairGroup* group, std::vector<int32_t>& out)
{
    std::fill(out.begin(), out.end(), 0);
    if (!group)
        return;
    std::vector<int32_t> indices;
    for (const MatchingImgPair* pair : group->pairs) {
        indices.push_back(pair->index1);
        indices.push_back(pair->index2);
    }
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    for (size_t i = 0; i < indices.size() && i < out.size(); ++i)
        out[i] = indices[i];
}

} // namespace vdr::KvMatching
