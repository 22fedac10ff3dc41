// The best-bin-first search loop, written once and compiled per processor
// level. Include only from a level unit, after defining
// KORVANE_KD_NAMESPACE (the level's namespace) and, for the vector levels,
// KORVANE_KD_SIMD: everything here then lives in that namespace, so no
// instance built with one level's flags is shared with another level.

#include <cmath>
#include <cstdint>
#include <cstring>

#if KORVANE_KD_SIMD
#include <emmintrin.h>
#endif

#include "matching/CandidateInsertion.h"
#include "matching/FeatureMatch.h"
#include "matching/KdTree.h"

namespace vdr::KvMatching::KORVANE_KD_NAMESPACE {

// Euclidean distance of two 64-float descriptors: four squared differences
// summed per group, ((d0² + d1²) + d2²) + d3², and the sixteen group sums
// added to the total one after another, all in single precision. The vector
// form computes four groups' squares at once and transposes them, so each
// lane then sums one group in exactly that order.
inline float distance(const float* a, const float* b)
{
#if KORVANE_KD_SIMD
    float sum = 0.0f;
    for (int32_t i = 0; i < Keypoint::descriptorLength; i += 16) {
        const __m128 d0 = _mm_sub_ps(_mm_load_ps(a + i), _mm_load_ps(b + i));
        const __m128 d1 = _mm_sub_ps(_mm_load_ps(a + i + 4), _mm_load_ps(b + i + 4));
        const __m128 d2 = _mm_sub_ps(_mm_load_ps(a + i + 8), _mm_load_ps(b + i + 8));
        const __m128 d3 = _mm_sub_ps(_mm_load_ps(a + i + 12), _mm_load_ps(b + i + 12));
        __m128 s0 = _mm_mul_ps(d0, d0), s1 = _mm_mul_ps(d1, d1), s2 = _mm_mul_ps(d2, d2), s3 = _mm_mul_ps(d3, d3);
        _MM_TRANSPOSE4_PS(s0, s1, s2, s3);
        const __m128 groups = _mm_add_ps(_mm_add_ps(_mm_add_ps(s0, s1), s2), s3);
        sum += _mm_cvtss_f32(groups);
        sum += _mm_cvtss_f32(_mm_shuffle_ps(groups, groups, _MM_SHUFFLE(1, 1, 1, 1)));
        sum += _mm_cvtss_f32(_mm_shuffle_ps(groups, groups, _MM_SHUFFLE(2, 2, 2, 2)));
        sum += _mm_cvtss_f32(_mm_shuffle_ps(groups, groups, _MM_SHUFFLE(3, 3, 3, 3)));
    }
    return std::sqrt(sum);
#else
    float sum = 0.0f;
    for (int32_t i = 0; i < Keypoint::descriptorLength; i += 4) {
        const float d0 = a[i] - b[i], d1 = a[i + 1] - b[i + 1], d2 = a[i + 2] - b[i + 2], d3 = a[i + 3] - b[i + 3];
        sum += d0 * d0 + d1 * d1 + d2 * d2 + d3 * d3;
    }
    return std::sqrt(sum);
#endif
}

// Distances of several pairs at once: pair j's distance into out[j] for j <
// count. The vector form puts one pair in each lane and adds the groups of
// all four lanes together, each lane in the order of the scalar code, which
// spreads the sixteen dependent additions of a distance over four pairs.
inline void distances(const float* const* a, const float* const* b, int32_t count, float* out)
{
#if KORVANE_KD_SIMD
    int32_t j = 0;
    for (; j + 4 <= count; j += 4) {
        __m128 sum = _mm_setzero_ps();
        for (int32_t i = 0; i < Keypoint::descriptorLength; i += 4) {
            __m128 c0 = _mm_sub_ps(_mm_load_ps(a[j] + i), _mm_load_ps(b[j] + i));
            __m128 c1 = _mm_sub_ps(_mm_load_ps(a[j + 1] + i), _mm_load_ps(b[j + 1] + i));
            __m128 c2 = _mm_sub_ps(_mm_load_ps(a[j + 2] + i), _mm_load_ps(b[j + 2] + i));
            __m128 c3 = _mm_sub_ps(_mm_load_ps(a[j + 3] + i), _mm_load_ps(b[j + 3] + i));
            // Lanes were components; now lane l holds pair j + l.
            _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
            const __m128 group = _mm_add_ps(
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, c0), _mm_mul_ps(c1, c1)), _mm_mul_ps(c2, c2)),
                _mm_mul_ps(c3, c3));
            sum = _mm_add_ps(sum, group);
        }
        _mm_storeu_ps(out + j, _mm_sqrt_ps(sum));
    }
    for (; j < count; ++j)
        out[j] = distance(a[j], b[j]);
#else
    for (int32_t j = 0; j < count; ++j)
        out[j] = distance(a[j], b[j]);
#endif
}

inline bool isLeaf(const KdNode& node)
{
    return node.component < 0;
}

inline int32_t leafImage(const KdNode& leaf)
{
    return -1 - leaf.component;
}

inline double larger(double a, double b)
{
    return a < b ? b : a;
}

// A query's branch queue hands out the smallest distance and, among equal
// distances, the branch pushed first: exactly the order of a list kept
// sorted by distance with new entries behind equal ones.
//
// The branches sit in buckets by distance: a distance is never negative, so
// its bits order like its value, and the top 17 bits (the exponent and five
// bits of the mantissa) give 32 buckets per octave, from 2^-14 up to about
// 3.9 (smaller distances share the first bucket, larger ones the last). A
// bitmap of the buckets that hold branches finds the first of them in two
// bit scans, and the few branches in it are compared in full (distance,
// then push order), so the order is exact whatever the buckets hold. A push
// is a handful of stores and never moves another branch; the branches a pop
// leaves behind stay where they are. Every branch of a search keeps its own
// slot, so the slots needed are the pushes of a search.
inline constexpr int32_t queueBuckets = kdQueueBuckets;
inline constexpr int32_t firstBucketKey = (1023 - 14) << 5;

// A branch in its slot: one 16-byte record, so a push writes one line and a
// look-up in a bucket reads one line per branch. A search's slots are taken
// in push order, so the slot number is the push order as well.
struct BranchSlot {
    double distance;
    int32_t node;
    int32_t next; // the branch pushed before it into the same bucket; -1: none
};

struct BranchQueue {
    int32_t* head;    // a bucket's last pushed branch; -1: none
    BranchSlot* slot; // in push order
    int32_t size;     // branches in the queue
    int32_t used;     // slots taken
    // The branch the next pop hands out, once looked up (-1: not yet), the
    // one before it in its bucket's list (-1: it is the head) and its bucket.
    int32_t found;
    int32_t foundBefore;
    int32_t foundBucket;
    uint32_t summary; // bit w: word w of `filled` has a bit set
    uint64_t filled[queueBuckets / 64];
};

// The queue in the lines at `lines` (kdQueueHeadLines + 4 m of them for
// 16 m slots, as KdTree::queueLines counts them): the bucket heads, then
// the slots.
inline BranchQueue queueIn(KdQueueLine* lines)
{
    BranchQueue q{};
    q.head = reinterpret_cast<int32_t*>(lines);
    q.slot = reinterpret_cast<BranchSlot*>(lines + kdQueueHeadLines);
    for (int32_t b = 0; b < queueBuckets; ++b)
        q.head[b] = -1;
    q.found = -1;
    return q;
}

inline int32_t bucketOf(double distance)
{
    uint64_t bits;
    std::memcpy(&bits, &distance, sizeof bits);
    const int32_t key = static_cast<int32_t>(bits >> 47) - firstBucketKey;
    return key < 0 ? 0 : (key < queueBuckets - 1 ? key : queueBuckets - 1);
}

// Pushes a branch when keep is 1 and leaves the queue as it is when keep is
// 0, without a branch: the next free slot is written either way and stays
// free, so the queue needs one slot more than it ever holds.
inline void pushBranchIf(BranchQueue& q, double distance, int32_t node, int32_t keep)
{
    const int32_t slot = q.used;
    const int32_t bucket = bucketOf(distance);
    const int32_t word = bucket >> 6;
    const int32_t head = q.head[bucket];
    q.slot[slot] = BranchSlot{distance, node, head};
    q.head[bucket] = keep != 0 ? slot : head;
    q.filled[word] |= static_cast<uint64_t>(keep) << (bucket & 63);
    q.summary |= static_cast<uint32_t>(keep) << word;
    q.used += keep;
    q.size += keep;
    q.found = keep != 0 ? -1 : q.found;
}

inline void pushBranch(BranchQueue& q, double distance, int32_t node)
{
    pushBranchIf(q, distance, node, 1);
}

// The first filled bucket, into foundBucket: the first half of findFirst,
// so that a batch of queues can take it together; the queue is not empty.
inline void findFirstBucket(BranchQueue& q)
{
    const int32_t word = __builtin_ctz(q.summary);
    q.foundBucket = (word << 6) + __builtin_ctzll(q.filled[word]);
}

// The second half: the first branch of that bucket.
inline void findFirstInBucket(BranchQueue& q)
{
    const int32_t bucket = q.foundBucket;
    int32_t best = q.head[bucket], before = -1;
    double b = q.slot[best].distance;
    for (int32_t previous = best, at = q.slot[best].next; at >= 0; previous = at, at = q.slot[at].next) {
        const double d = q.slot[at].distance;
        // The list runs from the last pushed to the first: an equal distance
        // pushed earlier (a lower slot) takes over.
        const bool first = (d < b) | ((d == b) & (at < best));
        best = first ? at : best;
        b = first ? d : b;
        before = first ? previous : before;
    }
    q.found = best;
    q.foundBefore = before;
}

// Looks up the branch the next pop hands out; the queue is not empty.
inline void findFirst(BranchQueue& q)
{
    findFirstBucket(q);
    findFirstInBucket(q);
}

// Takes the first branch out and returns its node; the queue is not empty.
inline int32_t popBranch(BranchQueue& q)
{
    if (q.found < 0)
        findFirst(q);
    const int32_t best = q.found, bucket = q.foundBucket;
    const int32_t after = q.slot[best].next;
    int32_t* link = q.foundBefore < 0 ? q.head + bucket : &q.slot[q.foundBefore].next;
    *link = after;
    const int32_t word = bucket >> 6;
    const uint64_t emptied = static_cast<uint64_t>(q.head[bucket] < 0) << (bucket & 63);
    q.filled[word] &= ~emptied;
    q.summary &= ~(static_cast<uint32_t>(q.filled[word] == 0) << word);
    --q.size;
    q.found = -1;
    return q.slot[best].node;
}

// One query of a batch between its steps.
struct QueryState {
    const float* query;
    int32_t ownImage;
    KdCandidate* results;
    BranchQueue queue;
    int32_t checks;
    // The leaf node the last descent reached, its distance not yet taken; -1: none.
    int32_t leaf;
    // That leaf is of another image: its descriptor, and 1 (otherwise 0).
    const float* offered;
    int32_t offers;
    bool done;
    // The pruning bound of the results as they stand.
    double bound;
};

inline void prefetch(const void* p)
{
#if KORVANE_KD_SIMD
    _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0);
#else
    (void)p;
#endif
}

int32_t search(const KdTreeView& tree, int32_t count, const float* const* queries, const int32_t* ownImages,
               int32_t k, int32_t budget, KdCandidate* results, KdQueueLine* queues, size_t queueLines)
{
    if (tree.nodeCount == 0 || count <= 0)
        return 0;
    const KdNode* nodes = tree.nodes;
    auto descriptorOf = [&](const KdNode& leaf) {
        return tree.descriptors + static_cast<size_t>(leaf.right) * Keypoint::descriptorLength;
    };
    const double ratio = tree.ratioThreshold;
    const double maxDistance = tree.maxDistance;
    // The largest distance in the results over the ratio, at most maxDistance.
    auto boundOf = [&](const KdCandidate* r) {
        double largest = 0.0;
        for (int32_t j = 0; j < k; ++j)
            largest = larger(largest, r[j].distance);
        return largest / ratio < maxDistance ? largest / ratio : maxDistance;
    };
    // leaf: a leaf node of another image than the query's. The bound moves
    // only with the results, so it is worked out again only when they change.
    auto offer = [&](QueryState& q, const KdNode& leaf, float d) {
        if (insertCandidateInto(static_cast<uint32_t>(leaf.right) + 1, leafImage(leaf), static_cast<double>(d),
                                q.results, k))
            q.bound = boundOf(q.results);
    };
    constexpr int32_t batch = kdSearchBatch;
    QueryState states[batch];
    const int32_t n = count < batch ? count : batch;
    for (int32_t i = 0; i < n; ++i)
        states[i] = QueryState{queries[i],
                               ownImages[i],
                               results + static_cast<size_t>(i) * 4,
                               queueIn(queues + static_cast<size_t>(i) * queueLines),
                               0,
                               -1,
                               nullptr,
                               0,
                               false,
                               boundOf(results + static_cast<size_t>(i) * 4)};
    if (isLeaf(nodes[0])) {
        for (int32_t i = 0; i < n; ++i)
            if (leafImage(nodes[0]) != states[i].ownImage)
                offer(states[i], nodes[0], distance(states[i].query, descriptorOf(nodes[0])));
        return 0;
    }
    for (int32_t i = 0; i < n; ++i) {
        QueryState& q = states[i];
        pushBranch(q.queue,
                   std::fabs(static_cast<double>(q.query[nodes[0].component]) - static_cast<double>(nodes[0].split)),
                   0);
    }
    // The queries advance in rounds, one descent each, and a leaf's distance
    // is taken in the query's next round: by then its descriptor, prefetched
    // at the end of the round, is in the cache. Each query still runs its
    // own steps in their order, so its candidates are those of a search alone.
    // The distances of the leaves a round will offer are taken together at
    // its start; they depend on nothing the round changes.
    int32_t active = n;
    int32_t total = 0;
    float leafDistances[batch];
    while (active > 0) {
        const float* pairQueries[batch];
        const float* pairLeaves[batch];
        int32_t pairs = 0;
        // Written for every query, kept for those with a leaf to offer.
        for (int32_t i = 0; i < n; ++i) {
            const QueryState& q = states[i];
            pairQueries[pairs] = q.query;
            pairLeaves[pairs] = q.offered;
            pairs += q.offers;
        }
        distances(pairQueries, pairLeaves, pairs, leafDistances);
        // The round runs in phases over all its queries: offers and pops,
        // then the descents one level per pass, then the look-ups of the
        // next pops. Each query's own chain of loads is long and serial; a
        // phase puts the chains of the batch side by side, so the loads of
        // one query wait while those of the others run.
        int32_t pair = 0;
        int32_t popped[batch];
        int32_t pops = 0;
        int32_t walking[batch];
        int32_t walkers = 0;
        int32_t at[batch];
        for (int32_t i = 0; i < n; ++i) {
            QueryState& q = states[i];
            if (q.done)
                continue;
            if (q.leaf >= 0) {
                if (q.offers != 0)
                    offer(q, nodes[q.leaf], leafDistances[pair++]);
                q.leaf = -1;
                q.offers = 0;
                if (++q.checks >= budget) {
                    q.done = true;
                    --active;
                    continue;
                }
            }
            if (q.queue.size == 0) {
                q.done = true;
                --active;
                continue;
            }
            const int32_t node = popBranch(q.queue);
            at[i] = node;
            popped[pops++] = i;
            walking[walkers] = i;
            walkers += static_cast<int32_t>(!isLeaf(nodes[node]));
        }
        // Every pass takes each query still above its leaf one level down;
        // those that reach their leaf drop out of the list. The descent
        // chooses and pushes without branching: the side away from the
        // query is written into the next free slot either way and joins its
        // bucket only when within the bound (nothing in the descent reads
        // the queue, so the pushes keep its order).
        while (walkers > 0) {
            int32_t still = 0;
            for (int32_t w = 0; w < walkers; ++w) {
                const int32_t i = walking[w];
                QueryState& q = states[i];
                const int32_t node = at[i];
                const KdNode& inner = nodes[node];
                const double v = q.query[inner.component];
                const double s = inner.split;
                const bool right = v > s;
                const double gap = std::fabs(v - s);
                // Masks rather than conditions: the side is a coin toss.
                const int32_t toRight = -static_cast<int32_t>(right);
                const int32_t swap = ((node + 1) ^ inner.right) & toRight;
                const int32_t keep =
                    static_cast<int32_t>(gap < q.bound) | (static_cast<int32_t>(gap == q.bound) & -toRight);
                pushBranchIf(q.queue, gap, inner.right ^ swap, keep);
                const int32_t next = (node + 1) ^ swap;
                at[i] = next;
                walking[still] = i;
                still += static_cast<int32_t>(!isLeaf(nodes[next]));
            }
            walkers = still;
        }
        // The leaves' descriptors, and the nodes the next pops hand out
        // (nothing is pushed before them, so the look-ups here serve the
        // pops) with the line after each, where its left child starts, are
        // needed next round. The look-ups run in two passes, the buckets of
        // all the queues with the prefetches and then the walks of their
        // lists, so that the queues' loads overlap. A pop and every push
        // before it dropped the last look-up, so each queue looks anew.
        for (int32_t p = 0; p < pops; ++p) {
            QueryState& q = states[popped[p]];
            const int32_t node = at[popped[p]];
            q.leaf = node;
            const KdNode& leaf = nodes[node];
            if (leafImage(leaf) != q.ownImage) {
                const float* d = descriptorOf(leaf);
                for (int32_t line = 0; line < 4; ++line)
                    prefetch(d + 16 * line);
                q.offered = d;
                q.offers = 1;
            }
            if (q.queue.size > 0)
                findFirstBucket(q.queue);
        }
        for (int32_t p = 0; p < pops; ++p) {
            BranchQueue& queue = states[popped[p]].queue;
            if (queue.size > 0) {
                findFirstInBucket(queue);
                const KdNode* next = nodes + queue.slot[queue.found].node;
                prefetch(next);
                prefetch(reinterpret_cast<const char*>(next) + 64);
            }
        }
    }
    for (int32_t i = 0; i < n; ++i)
        total += states[i].checks;
    return total;
}

float leafDistance(const float* a, const float* b)
{
    return distance(a, b);
}

} // namespace vdr::KvMatching::KORVANE_KD_NAMESPACE
