// The search on small trees against the plain reference search: trees of
// one, two and three points (a root that is a leaf, a root with two leaves, a root
// with a leaf on the left and an inner node on the right), small trees the
// budget covers whole, and trees the budget cuts short, at every processor
// level, with batches that hold fewer queries than the search interleaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "image/Random.h"
#include "matching/KdTree.h"
#include "panorama/RegistrationConfig.h"
#include "platform/CpuFeatures.h"
#include "threading/ThreadPool.h"
#include "ReferenceNeighbourSearch.h"

namespace {

using vdr::KvMatching::KdSearchLevel;

struct Points {
    std::vector<std::unique_ptr<vdr::Keypoint>> owned;
    std::vector<vdr::Keypoint*> list;

    // step > 0: every value a multiple of it, so that many splits equal a
    // query's value and many branches share a distance.
    Points(int32_t count, int32_t images, float step, uint32_t seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> value(0.0f, 0.3f);
        for (int32_t i = 0; i < count; ++i) {
            auto k = std::make_unique<vdr::Keypoint>();
            k->descriptor = std::make_unique<float[]>(vdr::Keypoint::descriptorLength);
            for (int32_t c = 0; c < vdr::Keypoint::descriptorLength; ++c) {
                const float v = value(random);
                k->descriptor[c] = step > 0.0f ? std::round(v / step) * step : v;
            }
            k->imageIndex = i % images;
            list.push_back(k.get());
            owned.push_back(std::move(k));
        }
    }
};

struct TreeCase {
    const char* name;
    int32_t points;
    float step;
};

void PrintTo(const TreeCase& c, std::ostream* out)
{
    *out << c.name;
}

class KdTreeSmall : public ::testing::TestWithParam<TreeCase> {};

} // namespace

TEST_P(KdTreeSmall, GivesTheReferenceCandidatesAtEveryLevel)
{
    const TreeCase& c = GetParam();
    constexpr int32_t images = 3, k = 2, budget = 40;
    vdr::_REGISTRATION_CONFIG config;
    config.setDefaults();
    Points points(c.points, images, c.step, 17u + static_cast<uint32_t>(c.points));

    // Both trees draw their pivots from the thread's generator, seeded per
    // node, so they are the same tree; the reference reorders its list.
    std::vector<vdr::Keypoint*> referenceList = points.list;
    const korvane::test::ReferenceKdTree reference(config, referenceList);
    const vdr::KvMatching::KdTree tree(points.list, config.ratioThreshold, config.maxDescriptorDistance);
    const vdr::KvMatching::KdTreeView& view = tree.view();
    std::vector<vdr::KeypointCandidate> expected(static_cast<size_t>(c.points) * k);
    for (int32_t i = 0; i < c.points; ++i)
        reference.search(*points.list[static_cast<size_t>(i)], expected.data() + static_cast<size_t>(i) * k, k,
                         points.list[static_cast<size_t>(i)]->imageIndex, budget);

    const size_t lines = tree.queueLines(budget);
    auto queues = std::make_unique<vdr::KvMatching::KdQueueLine[]>(lines * vdr::KvMatching::kdSearchBatch);
    for (const KdSearchLevel level : {KdSearchLevel::Fma, KdSearchLevel::Sse2, KdSearchLevel::Scalar}) {
        vdr::testing::ScopedCpuFeatureFlags flags(korvane::test::kdSearchLevelFlags(level));
        if (vdr::KvMatching::currentKdSearchLevel() != level)
            continue;
        const vdr::KvMatching::KdSearchFn search = vdr::KvMatching::kdSearchOfLevel(level);
        for (int32_t b = 0; b < c.points; b += vdr::KvMatching::kdSearchBatch) {
            const int32_t n = std::min(vdr::KvMatching::kdSearchBatch, c.points - b);
            const float* descriptors[vdr::KvMatching::kdSearchBatch];
            int32_t owners[vdr::KvMatching::kdSearchBatch];
            vdr::KvMatching::KdCandidate results[vdr::KvMatching::kdSearchBatch * 4];
            for (int32_t i = 0; i < n; ++i) {
                descriptors[i] = tree.descriptorOf(static_cast<size_t>(b + i));
                owners[i] = points.list[static_cast<size_t>(b + i)]->imageIndex;
            }
            search(view, n, descriptors, owners, k, budget, results, queues.get(), lines);
            for (int32_t i = 0; i < n; ++i)
                for (int32_t j = 0; j < k; ++j) {
                    SCOPED_TRACE(::testing::Message() << "level " << static_cast<int>(level) << " query " << b + i
                                                      << " slot " << j);
                    const vdr::KvMatching::KdCandidate& got = results[4 * i + j];
                    const vdr::KeypointCandidate& want = expected[static_cast<size_t>(b + i) * k + j];
                    ASSERT_EQ(got.match != 0, want.match != nullptr);
                    if (want.match == nullptr)
                        continue;
                    EXPECT_EQ(view.leafPoint[got.match - 1], want.match);
                    EXPECT_EQ(got.matchImage, want.match->imageIndex);
                    EXPECT_EQ(std::memcmp(&got.distance, &want.distance, sizeof(double)), 0) << got.distance;
                    // The ratio rests on the second-nearest leaf the search met
                    // in that image, so it shows a leaf visited or missed past
                    // the nearest.
                    EXPECT_EQ(std::memcmp(&got.ratio, &want.ratio, sizeof(double)), 0) << got.ratio;
                }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, KdTreeSmall,
    ::testing::Values(TreeCase{"OnePoint", 1, 0.0f}, TreeCase{"TwoPoints", 2, 0.0f}, TreeCase{"ThreePoints", 3, 0.0f},
                      TreeCase{"SevenPoints", 7, 0.0f}, TreeCase{"CoveredWithTies", 30, 0.1f},
                      TreeCase{"CutShort", 700, 0.0f}, TreeCase{"CutShortWithTies", 700, 0.1f}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// A build shared with the pool's workers splits the levels and then whole
// subtrees between threads: every node, leaf and depth is the one a build on
// the calling thread alone makes, and the generator that thread is left
// with gives the draw that follows the reference's recursive build.
TEST(KdTreeBuild, SharedWithThePoolGivesTheTreeAndTheDrawsOfOneThread)
{
    struct Case {
        int32_t points;
        float step;
    };
    for (const Case c : {Case{1, 0.0f}, Case{2, 0.0f}, Case{3, 0.0f}, Case{7, 0.0f}, Case{700, 0.1f},
                         Case{20000, 0.0f}, Case{20001, 0.05f}}) {
        SCOPED_TRACE(::testing::Message() << c.points << " points, step " << c.step);
        vdr::_REGISTRATION_CONFIG config;
        config.setDefaults();
        Points points(c.points, 5, c.step, 91u + static_cast<uint32_t>(c.points));
        auto build = [&](vdr::ThreadPool* pool, int32_t& nextDraw) {
            vdr::crtSrand(4242u);
            auto tree = std::make_unique<vdr::KvMatching::KdTree>(points.list, config.ratioThreshold,
                                                                  config.maxDescriptorDistance, pool);
            nextDraw = vdr::crtRand();
            return tree;
        };
        int32_t aloneDraw = 0, sharedDraw = 0;
        const auto alone = build(nullptr, aloneDraw);
        ASSERT_GT(vdr::mainPool.threadCount(), 1);
        const auto shared = build(&vdr::mainPool, sharedDraw);
        // The reference builds its tree recursively on this thread.
        std::vector<vdr::Keypoint*> referenceList = points.list;
        vdr::crtSrand(4242u);
        const korvane::test::ReferenceKdTree reference(config, referenceList);
        const int32_t referenceDraw = vdr::crtRand();
        EXPECT_EQ(aloneDraw, referenceDraw);
        EXPECT_EQ(sharedDraw, referenceDraw);
        const vdr::KvMatching::KdTreeView& a = alone->view();
        const vdr::KvMatching::KdTreeView& b = shared->view();
        ASSERT_EQ(b.nodeCount, a.nodeCount);
        EXPECT_EQ(b.depth, a.depth);
        for (int32_t i = 0; i < a.nodeCount; ++i) {
            ASSERT_EQ(b.nodes[i].component, a.nodes[i].component) << "node " << i;
            ASSERT_EQ(b.nodes[i].right, a.nodes[i].right) << "node " << i;
            ASSERT_EQ(std::memcmp(&b.nodes[i].split, &a.nodes[i].split, sizeof(float)), 0) << "node " << i;
        }
        for (size_t i = 0; i < points.list.size(); ++i) {
            ASSERT_EQ(shared->leafOf(i), alone->leafOf(i)) << "point " << i;
            ASSERT_EQ(b.leafPoint[i], a.leafPoint[i]) << "leaf " << i;
            ASSERT_EQ(std::memcmp(shared->descriptorOf(i), points.list[i]->descriptor.get(),
                                  sizeof(float) * vdr::Keypoint::descriptorLength),
                      0)
                << "point " << i;
        }
    }
}
