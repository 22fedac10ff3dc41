#include "matching/KdTree.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "image/Random.h"
#include "platform/CpuFeatures.h"

namespace vdr::KvMatching {

namespace kdSearchScalar {
float leafDistance(const float*, const float*);
int32_t search(const KdTreeView&, int32_t, const float* const*, const int32_t*, int32_t, int32_t, KdCandidate*,
               KdQueueLine*, size_t);
}
namespace kdSearchSse2 {
float leafDistance(const float*, const float*);
int32_t search(const KdTreeView&, int32_t, const float* const*, const int32_t*, int32_t, int32_t, KdCandidate*,
               KdQueueLine*, size_t);
}
namespace kdSearchFma {
float leafDistance(const float*, const float*);
int32_t search(const KdTreeView&, int32_t, const float* const*, const int32_t*, int32_t, int32_t, KdCandidate*,
               KdQueueLine*, size_t);
}

namespace {
constexpr int32_t componentCount = Keypoint::descriptorLength;
constexpr size_t blockAlignment = 64;
} // namespace

KdSearchLevel currentKdSearchLevel()
{
    const CpuFeatureFlags& f = cpuFeatureFlags;
    if (f.sse41 && f.fma)
        return KdSearchLevel::Fma;
    return f.sse2 ? KdSearchLevel::Sse2 : KdSearchLevel::Scalar;
}

namespace {

struct LevelEntry {
    KdSearchFn search;
    KdDistanceFn distance;
};

// Indexed by KdSearchLevel.
constexpr LevelEntry levels[] = {
    {&kdSearchFma::search, &kdSearchFma::leafDistance},
    {&kdSearchSse2::search, &kdSearchSse2::leafDistance},
    {&kdSearchScalar::search, &kdSearchScalar::leafDistance},
};

const LevelEntry& levelEntry(KdSearchLevel level)
{
    const auto i = static_cast<size_t>(level);
    return i < std::size(levels) ? levels[i] : levels[std::size(levels) - 1];
}

} // namespace

KdSearchFn kdSearchOfLevel(KdSearchLevel level)
{
    return levelEntry(level).search;
}

KdDistanceFn kdDistanceOfLevel(KdSearchLevel level)
{
    return levelEntry(level).distance;
}

void KdTree::AlignedDelete::operator()(float* p) const
{
    ::operator delete[](p, std::align_val_t(blockAlignment));
}

KdTree::KdTree(const std::vector<Keypoint*>& points, double ratioThreshold, double maxDistance)
    : count_(points.size())
{
    const size_t n = count_;
    // Mean and variance in double over the points in list order, as the
    // component order (and so the tree) depends on them.
    std::array<double, componentCount> mean{}, variance{};
    for (const Keypoint* k : points)
        for (int32_t c = 0; c < componentCount; ++c)
            mean[c] += k->descriptor[c];
    for (double& m : mean)
        m /= static_cast<double>(std::max<size_t>(n, 1));
    for (const Keypoint* k : points)
        for (int32_t c = 0; c < componentCount; ++c) {
            const double d = k->descriptor[c] - mean[c];
            variance[c] += d * d;
        }
    std::array<std::pair<double, int32_t>, componentCount> ranked{};
    for (int32_t c = 0; c < componentCount; ++c)
        ranked[c] = {variance[c] / static_cast<double>(std::max<size_t>(n, 1)), c};
    // Equal variances keep the component order, so the tree is the same on every run.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& r : ranked)
        order_.push_back(r.second);

    // The quickselects read one component of many points: one column per
    // component keeps those reads within a small array.
    columns_.resize(n * componentCount);
    for (size_t i = 0; i < n; ++i)
        for (int32_t c = 0; c < componentCount; ++c)
            columns_[static_cast<size_t>(c) * n + i] = points[i]->descriptor[c];

    std::vector<int32_t> index(n);
    for (size_t i = 0; i < n; ++i)
        index[i] = static_cast<int32_t>(i);
    scratch_.resize(n);
    nodes_.reserve(n > 0 ? 2 * n - 1 : 0);
    build(points.data(), index.data(), static_cast<int32_t>(n), 0, 0);
    columns_ = {};
    scratch_ = {};

    // The leaves in tree order: leaf position p holds point index[p].
    block_.reset(static_cast<float*>(
        ::operator new[](std::max<size_t>(n, 1) * componentCount * sizeof(float), std::align_val_t(blockAlignment))));
    leafPoint_.resize(n);
    pointLeaf_.resize(n);
    for (size_t p = 0; p < n; ++p) {
        const Keypoint* k = points[static_cast<size_t>(index[p])];
        std::memcpy(block_.get() + p * componentCount, k->descriptor.get(), componentCount * sizeof(float));
        leafPoint_[p] = points[static_cast<size_t>(index[p])];
        pointLeaf_[static_cast<size_t>(index[p])] = static_cast<int32_t>(p);
    }
    view_.nodes = nodes_.data();
    view_.nodeCount = static_cast<int32_t>(nodes_.size());
    view_.descriptors = block_.get();
    view_.leafPoint = leafPoint_.data();
    view_.ratioThreshold = ratioThreshold;
    view_.maxDistance = maxDistance;
}

// Stable three-way split around the pivot at start + rand() % length.
int32_t KdTree::partition(int32_t* p, int32_t start, int32_t length, const float* column)
{
    const int32_t pivotAt = start + crtRand() % length;
    const int32_t pivot = p[pivotAt];
    const float pivotValue = column[pivot];
    int32_t out = 0;
    for (int32_t i = start; i < start + length; ++i)
        if (i != pivotAt && column[p[i]] < pivotValue)
            scratch_[static_cast<size_t>(out++)] = p[i];
    const int32_t position = start + out;
    scratch_[static_cast<size_t>(out++)] = pivot;
    for (int32_t i = start; i < start + length; ++i)
        if (i != pivotAt && !(column[p[i]] < pivotValue))
            scratch_[static_cast<size_t>(out++)] = p[i];
    std::copy(scratch_.begin(), scratch_.begin() + length, p + start);
    return position;
}

void KdTree::selectRank(int32_t* p, int32_t n, int32_t rank, const float* column)
{
    int32_t lo = 0, hi = n;
    while (hi - lo > 1) {
        const int32_t at = partition(p, lo, hi - lo, column);
        if (at == rank)
            return;
        if (rank < at)
            hi = at;
        else
            lo = at + 1;
    }
}

// p is the slice [offset, offset + n) of the point order; a leaf's position
// is its offset, which later builds of other slices no longer move.
void KdTree::build(Keypoint* const* points, int32_t* p, int32_t n, int32_t depth, int32_t offset)
{
    if (n <= 0)
        return;
    const size_t at = nodes_.size();
    nodes_.emplace_back();
    if (n == 1) {
        nodes_[at].right = offset;
        nodes_[at].component = -1 - points[p[0]]->imageIndex;
        view_.depth = std::max(view_.depth, depth);
        return;
    }
    const int32_t component = order_[static_cast<size_t>(depth % componentCount)];
    const float* column = columns_.data() + static_cast<size_t>(component) * count_;
    crtSrand(static_cast<uint32_t>(n + component + 12345678));
    selectRank(p, n, n / 2, column);
    nodes_[at].component = component;
    nodes_[at].split = column[p[n / 2]];
    build(points, p, n / 2, depth + 1, offset);
    nodes_[at].right = static_cast<int32_t>(nodes_.size());
    build(points, p + n / 2, n - n / 2, depth + 1, offset + n / 2);
}

} // namespace vdr::KvMatching
