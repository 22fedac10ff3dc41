#include <gtest/gtest.h>

#include <array>

#include "render/MatrixOps.h"

namespace {

using vdr::Mat4;

// R = A x B by the definition, for comparison.
Mat4 product(const Mat4& a, const Mat4& b)
{
    Mat4 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[i * 4 + j] += a[i * 4 + k] * b[k * 4 + j];
    return r;
}

Mat4 counting(double start)
{
    Mat4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = start + i * 0.5;
    return m;
}

TEST(Mat4Mul, ProductIsFormedBeforeTheResultIsWritten)
{
    const Mat4 b = counting(-3.0);
    const Mat4 a = counting(1.0);
    enum class Target { Separate, AliasA, AliasB };
    const struct {
        const char* name;
        Mat4 a;
        Target target;
        Mat4 expected;
    } cases[] = {
        {"identity times B is a copy of B", vdr::identity4(), Target::Separate, b},
        {"R aliasing A uses A's old values", a, Target::AliasA, product(a, b)},
        {"R aliasing B uses B's old values", a, Target::AliasB, product(a, b)},
    };
    for (const auto& c : cases) {
        Mat4 left = c.a, right = b, separate{};
        double* out = c.target == Target::AliasA ? left.data()
                      : c.target == Target::AliasB ? right.data()
                                                   : separate.data();
        vdr::mat4Mul(left.data(), out, right.data());
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(out[i], c.expected[i]) << c.name << ", element " << i;
    }
}

} // namespace
