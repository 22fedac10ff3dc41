#include <gtest/gtest.h>

#include <vector>

#include "render/DistanceTransform.h"

namespace {

struct Transform {
    std::vector<float> f, d;
    std::vector<int32_t> v;
    std::vector<float> z;
    float minimum = 1e32f, maximum = -1e32f;

    explicit Transform(std::vector<float> input)
        : f(std::move(input)), d(f.size(), -7.0f), v(f.size()), z(f.size() + 1)
    {
    }
    void run(int32_t n)
    {
        KvRenderer::distanceTransform1D(n, {f.data(), d.data(), v.data(), z.data()}, &minimum, &maximum);
    }
};

} // namespace

TEST(DistanceTransform, SquaredDistanceToNearestFeature)
{
    constexpr float far = 1e32f;
    Transform t({far, 0, far, far, far, 0, far, far});
    t.run(8);
    const float want[8] = {1, 0, 1, 4, 1, 0, 1, 4};
    for (int q = 0; q < 8; ++q)
        EXPECT_EQ(t.d[q], want[q]) << q;
    EXPECT_EQ(t.minimum, 0.0f);
    EXPECT_EQ(t.maximum, 4.0f);
}

TEST(DistanceTransform, LowerEnvelopeOfOffsetParabolas)
{
    Transform t({5, 0.5f, 9, 2, 30});
    t.run(5);
    // d[q] = min_p (q - p)^2 + f[p]
    for (int q = 0; q < 5; ++q) {
        float best = 1e32f;
        for (int p = 0; p < 5; ++p)
            best = std::min(best, float((q - p) * (q - p)) + t.f[p]);
        EXPECT_EQ(t.d[q], best) << q;
    }
}

TEST(DistanceTransform, EdgeCounts)
{
    Transform one({3.5f});
    one.run(1);
    EXPECT_EQ(one.d[0], 3.5f);
    EXPECT_EQ(one.minimum, 3.5f);

    Transform none({1.0f});
    none.minimum = 42.0f;
    none.run(0);
    EXPECT_EQ(none.d[0], -7.0f);
    EXPECT_EQ(none.minimum, 42.0f); // not even the running values change
    none.run(-3);
    EXPECT_EQ(none.maximum, -1e32f);
}
