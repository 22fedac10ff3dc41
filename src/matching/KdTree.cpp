#include "matching/KdTree.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "image/Random.h"
#include "platform/CpuFeatures.h"
#include "threading/ShareWork.h"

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

KdTree::KdTree(const std::vector<Keypoint*>& points, double ratioThreshold, double maxDistance, ThreadPool* pool)
    : count_(points.size())
{
    const size_t n = count_;
    // Every stage below splits its work into pieces that each compute the
    // same terms in the same order as one thread would: with a pool the
    // pieces run side by side, without one they run one after another.
    const int helpers = pool ? pool->threadCount() - 1 : 0;
    auto share = [&](int count, const auto& body) {
        if (pool)
            shareWork(*pool, count, helpers, body);
        else
            for (int k = 0; k < count; ++k)
                body(k);
    };

    // The quickselects read one component of many points: one column per
    // component keeps those reads within a small array. The pieces copy
    // runs of points.
    constexpr size_t pointsPerPiece = 4096;
    const int pointPieces = static_cast<int>((n + pointsPerPiece - 1) / pointsPerPiece);
    columns_.resize(n * componentCount);
    share(pointPieces, [&](int piece) {
        const size_t first = static_cast<size_t>(piece) * pointsPerPiece, last = std::min(n, first + pointsPerPiece);
        for (size_t i = first; i < last; ++i) {
            const float* d = points[i]->descriptor.get();
            for (int32_t c = 0; c < componentCount; ++c)
                columns_[static_cast<size_t>(c) * n + i] = d[c];
        }
    });
    // Mean and variance in double over the points in list order, as the
    // component order (and so the tree) depends on them: a column holds its
    // component in that order, and each component's sums are its own.
    std::array<double, componentCount> variance{};
    share(componentCount, [&](int c) {
        const float* column = columns_.data() + static_cast<size_t>(c) * n;
        double sum = 0.0;
        for (size_t i = 0; i < n; ++i)
            sum += column[i];
        sum /= static_cast<double>(std::max<size_t>(n, 1));
        double squares = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const double d = column[i] - sum;
            squares += d * d;
        }
        variance[static_cast<size_t>(c)] = squares;
    });
    std::array<std::pair<double, int32_t>, componentCount> ranked{};
    for (int32_t c = 0; c < componentCount; ++c)
        ranked[c] = {variance[c] / static_cast<double>(std::max<size_t>(n, 1)), c};
    // Equal variances keep the component order, so the tree is the same on every run.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& r : ranked)
        order_.push_back(r.second);

    std::vector<int32_t> index(n);
    for (size_t i = 0; i < n; ++i)
        index[i] = static_cast<int32_t>(i);
    scratch_.resize(n);
    // A subtree of m points has 2m - 1 nodes, so every node's place in the
    // preorder is known before its parent's split is: the nodes of one
    // level, and then whole subtrees, are built side by side. Each inner
    // node seeds the generator itself, so its pivots do not depend on the
    // thread that draws them.
    nodes_.resize(n > 0 ? 2 * n - 1 : 0);
    struct Slice {
        int32_t offset, count, depth, at;
    };
    std::vector<Slice> frontier;
    if (n > 0)
        frontier.push_back({0, static_cast<int32_t>(n), 0, 0});
    const size_t wanted = static_cast<size_t>(std::max(helpers + 1, 1)) * 8;
    std::atomic<int32_t> deepest{0};
    auto noteDepth = [&](int32_t depth) {
        for (int32_t seen = deepest.load(); depth > seen && !deepest.compare_exchange_weak(seen, depth);) {
        }
    };
    while (!frontier.empty() && frontier.size() < wanted && helpers > 0) {
        share(static_cast<int>(frontier.size()), [&](int k) {
            const Slice& s = frontier[static_cast<size_t>(k)];
            if (s.count == 1)
                noteDepth(buildNode(points.data(), index.data() + s.offset, 1, s.depth, s.offset, s.at, false));
            else
                splitNode(index.data() + s.offset, s.count, s.depth, s.offset, s.at);
        });
        std::vector<Slice> next;
        for (const Slice& s : frontier) {
            if (s.count == 1)
                continue;
            const int32_t half = s.count / 2;
            next.push_back({s.offset, half, s.depth + 1, s.at + 1});
            next.push_back({s.offset + half, s.count - half, s.depth + 1, s.at + 2 * half});
        }
        frontier = std::move(next);
    }
    share(static_cast<int>(frontier.size()), [&](int k) {
        const Slice& s = frontier[static_cast<size_t>(k)];
        noteDepth(buildNode(points.data(), index.data() + s.offset, s.count, s.depth, s.offset, s.at, true));
    });
    view_.depth = deepest.load();
    // The calling thread's generator is left as one thread building the
    // whole tree leaves it: last seeded by the last inner node in preorder,
    // the two points at the end of the rightmost path, which draws once.
    if (n >= 2) {
        int32_t m = static_cast<int32_t>(n), depth = 0;
        while (m > 2) {
            m -= m / 2;
            ++depth;
        }
        const int32_t component = order_[static_cast<size_t>(depth % componentCount)];
        crtSrand(static_cast<uint32_t>(m + component + 12345678));
        int32_t lastTwo[2] = {index[n - 2], index[n - 1]};
        selectRank(lastTwo, 2, 1, columns_.data() + static_cast<size_t>(component) * count_, scratch_.data());
    }
    columns_ = {};
    scratch_ = {};

    // The leaves in tree order: leaf position p holds point index[p].
    block_.reset(static_cast<float*>(
        ::operator new[](std::max<size_t>(n, 1) * componentCount * sizeof(float), std::align_val_t(blockAlignment))));
    leafPoint_.resize(n);
    pointLeaf_.resize(n);
    share(pointPieces, [&](int piece) {
        const size_t first = static_cast<size_t>(piece) * pointsPerPiece, last = std::min(n, first + pointsPerPiece);
        for (size_t p = first; p < last; ++p) {
            const Keypoint* k = points[static_cast<size_t>(index[p])];
            std::memcpy(block_.get() + p * componentCount, k->descriptor.get(), componentCount * sizeof(float));
            leafPoint_[p] = points[static_cast<size_t>(index[p])];
            pointLeaf_[static_cast<size_t>(index[p])] = static_cast<int32_t>(p);
        }
    });
    view_.nodes = nodes_.data();
    view_.nodeCount = static_cast<int32_t>(nodes_.size());
    view_.descriptors = block_.get();
    view_.leafPoint = leafPoint_.data();
    view_.ratioThreshold = ratioThreshold;
    view_.maxDistance = maxDistance;
}

// Stable three-way split around the pivot at start + rand() % length.
int32_t KdTree::partition(int32_t* p, int32_t start, int32_t length, const float* column, int32_t* scratch)
{
    const int32_t pivotAt = start + crtRand() % length;
    const int32_t pivot = p[pivotAt];
    const float pivotValue = column[pivot];
    int32_t out = 0;
    for (int32_t i = start; i < start + length; ++i)
        if (i != pivotAt && column[p[i]] < pivotValue)
            scratch[out++] = p[i];
    const int32_t position = start + out;
    scratch[out++] = pivot;
    for (int32_t i = start; i < start + length; ++i)
        if (i != pivotAt && !(column[p[i]] < pivotValue))
            scratch[out++] = p[i];
    std::copy(scratch, scratch + length, p + start);
    return position;
}

void KdTree::selectRank(int32_t* p, int32_t n, int32_t rank, const float* column, int32_t* scratch)
{
    int32_t lo = 0, hi = n;
    while (hi - lo > 1) {
        const int32_t at = partition(p, lo, hi - lo, column, scratch);
        if (at == rank)
            return;
        if (rank < at)
            hi = at;
        else
            lo = at + 1;
    }
}

// The inner node at `at` over the slice [offset, offset + n) of the point
// order (n > 1): its component, the split that puts the lower half of the
// slice first, and where its right subtree starts: after the 2 (n / 2) - 1
// nodes of the left one.
void KdTree::splitNode(int32_t* p, int32_t n, int32_t depth, int32_t offset, int32_t at)
{
    const int32_t component = order_[static_cast<size_t>(depth % componentCount)];
    const float* column = columns_.data() + static_cast<size_t>(component) * count_;
    crtSrand(static_cast<uint32_t>(n + component + 12345678));
    selectRank(p, n, n / 2, column, scratch_.data() + offset);
    KdNode& node = nodes_[static_cast<size_t>(at)];
    node.component = component;
    node.split = column[p[n / 2]];
    node.right = at + 2 * (n / 2);
}

// p is the slice [offset, offset + n) of the point order; a leaf's position
// is its offset, which later builds of other slices no longer move. The
// node goes to `at`, its subtree (with `whole`) after it. Returns the depth
// of the deepest leaf it made, 0 if none.
int32_t KdTree::buildNode(Keypoint* const* points, int32_t* p, int32_t n, int32_t depth, int32_t offset, int32_t at,
                          bool whole)
{
    if (n <= 0)
        return 0;
    KdNode& node = nodes_[static_cast<size_t>(at)];
    if (n == 1) {
        node.right = offset;
        node.component = -1 - points[p[0]]->imageIndex;
        return depth;
    }
    splitNode(p, n, depth, offset, at);
    if (!whole)
        return 0;
    const int32_t half = n / 2;
    const int32_t left = buildNode(points, p, half, depth + 1, offset, at + 1, true);
    const int32_t right = buildNode(points, p + half, n - half, depth + 1, offset + half, at + 2 * half, true);
    return std::max(left, right);
}

} // namespace vdr::KvMatching
