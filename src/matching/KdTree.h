#pragma once

// The kd-tree of the float-descriptor neighbour search, built once per search
// and then only read by every query.
//
// The build follows a fixed recipe (components ordered by variance, a seeded
// quickselect per node), so the tree and with it every query's candidates are
// the same on every run. For the search the tree is flat: nodes in preorder
// (a node's left child follows it), and the descriptors of the leaves copied
// into one aligned block in leaf order, so a descent touches one small array
// and a leaf's distance reads 256 contiguous bytes.

#include <cstdint>
#include <memory>
#include <vector>

#include "matching/Keypoint.h"

namespace vdr {
class ThreadPool;
}

namespace vdr::KvMatching {

struct KdNode {
    float split = 0.0f;
    // Inner node: the split component. Leaf: -1 - the keypoint's image, so
    // that the test against the query's own image needs no other load.
    int32_t component = -1;
    // Inner node: the right child; leaf: its position in the leaf block.
    int32_t right = 0;
};

// Storage of the branch queues, in whole cache lines.
struct alignas(64) KdQueueLine {
    unsigned char bytes[64];
};

// A query's candidate while the search runs: the leaf's position + 1 (0: an
// empty slot) stands for its keypoint, so an offer reads no keypoint
// pointer; the caller maps it back through KdTreeView::leafPoint.
struct KdCandidate {
    uint32_t match = 0;
    int32_t matchImage = -1;
    double distance = 1000000.0;
    double ratio = 0.0;
};

// The processor levels of the search loop.
enum class KdSearchLevel : int { Fma = 0, Sse2 = 1, Scalar = 2 };

// The level that cpuFeatureFlags select now: SSE4.1 and FMA give the FMA
// level, SSE2 the SSE2 level, nothing the scalar level. Every level gives the
// same distances, bit for bit: each one sums the squared differences in the
// order of the scalar code.
KdSearchLevel currentKdSearchLevel();

class KdTree;

// The flat tree as the search loop reads it.
struct KdTreeView {
    const KdNode* nodes = nullptr;
    int32_t nodeCount = 0;
    // Inner nodes on the longest path from the root to a leaf.
    int32_t depth = 0;
    const float* descriptors = nullptr; // 64 floats per leaf, 64-byte aligned
    Keypoint* const* leafPoint = nullptr;
    double ratioThreshold = 1.0;
    double maxDistance = 0.0;
};

// Buckets of a branch queue (by the distance's bits, 32 per octave), and
// the lines their heads take.
inline constexpr int32_t kdQueueBuckets = 512;
inline constexpr size_t kdQueueHeadLines = kdQueueBuckets * sizeof(int32_t) / 64;

// Every split halves its points, so no path from the root passes more inner
// nodes than this.
inline constexpr int32_t kdMaxDepth = 32;

// Queries the search interleaves; a batch needs this many queues.
inline constexpr int32_t kdSearchBatch = 16;

// Searches the tree for up to kdSearchBatch query descriptors (64 floats
// each, 16-byte aligned): best bin first, at most `budget` leaves each,
// leaves of the query's own image skipped, every other leaf offered to the
// query's k result slots (results + 4 i) through insertCandidate. Query i
// keeps its branches in the queueLines lines from queues + i x queueLines,
// queueLines = KdTree::queueLines(budget); a task reuses the queues over its
// batches. Returns the leaves counted over the batch.
using KdSearchFn = int32_t (*)(const KdTreeView& tree, int32_t count, const float* const* queries,
                               const int32_t* ownImages, int32_t k, int32_t budget, KdCandidate* results,
                               KdQueueLine* queues, size_t queueLines);

KdSearchFn kdSearchOfLevel(KdSearchLevel level);

// The leaf distance of a level on its own (16-byte aligned descriptors), for
// measurements against brute force.
using KdDistanceFn = float (*)(const float* a, const float* b);
KdDistanceFn kdDistanceOfLevel(KdSearchLevel level);

class KdTree {
public:
    // points: the indexed keypoints, each with a 64-float descriptor; their
    // imageIndex (not negative) is read once here. ratioThreshold divides the pruning bound,
    // maxDistance caps it. Uses crtRand for the pivots, seeded per node; the
    // calling thread's generator is left as a build on that thread alone
    // leaves it. With a pool, the build's stages are shared with its idle
    // workers; the tree is the same either way.
    KdTree(const std::vector<Keypoint*>& points, double ratioThreshold, double maxDistance,
           ThreadPool* pool = nullptr);
    KdTree(const KdTree&) = delete;
    KdTree& operator=(const KdTree&) = delete;

    const KdTreeView& view() const { return view_; }
    // Lines of one query's branch queue: its bucket heads, a slot for every
    // branch a search pushes and one for a refused push after the last.
    // Every descent pushes at most one branch per inner node it passes
    // (depth per descent, one more allowed for), and a search descends at
    // most once per counted leaf; 16 slots take 4 lines.
    size_t queueLines(int32_t budget) const
    {
        const size_t pushes =
            1 + static_cast<size_t>(budget > 0 ? budget : 1) * static_cast<size_t>(view_.depth + 1);
        return kdQueueHeadLines + 4 * ((pushes + 15) / 16);
    }
    // points[i]'s position in the leaf block.
    int32_t leafOf(size_t i) const { return pointLeaf_[i]; }
    // The copy of points[i]'s descriptor inside the leaf block.
    const float* descriptorOf(size_t i) const
    {
        return view_.descriptors + static_cast<size_t>(pointLeaf_[i]) * Keypoint::descriptorLength;
    }

private:
    struct AlignedDelete {
        void operator()(float* p) const;
    };

    static int32_t partition(int32_t* p, int32_t start, int32_t length, const float* column, int32_t* scratch);
    static void selectRank(int32_t* p, int32_t n, int32_t rank, const float* column, int32_t* scratch);
    void splitNode(int32_t* p, int32_t n, int32_t depth, int32_t offset, int32_t at);
    int32_t buildNode(Keypoint* const* points, int32_t* p, int32_t n, int32_t depth, int32_t offset, int32_t at,
                      bool whole);

    std::vector<int32_t> order_;       // component of each depth (mod 64)
    std::vector<float> columns_;       // the build's descriptors, one component after another
    size_t count_ = 0;
    std::vector<int32_t> scratch_;
    std::vector<KdNode> nodes_;
    std::unique_ptr<float[], AlignedDelete> block_;
    std::vector<Keypoint*> leafPoint_;
    std::vector<int32_t> pointLeaf_;
    KdTreeView view_;
};

} // namespace vdr::KvMatching
