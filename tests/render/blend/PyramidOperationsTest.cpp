// Reduction, grey reduction and expansion between neighbouring levels: the
// worked values of the filters and their pixel operations, and the linear
// round trip of the seam creator's pyramids under a small memory budget.

#include <gtest/gtest.h>

#include "BlendTestSupport.h"
#include "RoundTripSupport.h"
#include "platform/CpuFeatures.h"
#include "render/blend/PyramidOperations.h"

namespace korvane::test {
namespace {

using KvRenderer::PyramidOperations;

class PyramidOperationsTest : public BlendTest {};

TEST_F(PyramidOperationsTest, SinglePixelReductionRequantisesTheTransparency)
{
    struct Case {
        uint16_t in, out;
    } cases[] = {{0x0100, 0x0100}, {0x4000, 0x4000}, {0x8000, 0x7FFF}, {0xFE00, 0xFDFF}, {0xFEFF, 0xFDFF},
                 {0x00FF, 0}};
    for (const Case& c : cases) {
        auto source = makeLevel(1, 1, vdr::kPixelRgba15);
        auto destination = makeLevel(1, 1, vdr::kPixelRgba15);
        writePixel(*source, 0, 0, {100, 200, 300, double(c.in)});
        PyramidOperations::reduceLevel(source.get(), destination.get(), wholeLevel(*source), false);
        const auto p = readPixel(*destination, 0, 0);
        EXPECT_EQ(p[3], c.out) << std::hex << c.in;
        EXPECT_EQ(p[0], 100);
        EXPECT_EQ(p[2], 300);
    }
}

TEST_F(PyramidOperationsTest, IsolatedPixelKeepsItsColourAndFades)
{
    for (uint32_t type : {uint32_t(vdr::kPixelRgba15), uint32_t(vdr::kPixelRgbaHalf), uint32_t(vdr::kPixelRgbaFloat)}) {
        auto source = makeLevel(5, 5, type);
        auto destination = makeLevel(3, 3, type);
        fillLevel(*source, [&](int32_t x, int32_t y) -> std::array<double, 4> {
            if (x == 2 && y == 2)
                return {1000, 500, 250, opaqueFourth(type)};
            return {0, 0, 0, type == vdr::kPixelRgba15 ? 65535.0 : 0.0};
        });
        PyramidOperations::reduceLevel(source.get(), destination.get(), wholeLevel(*source), false);
        const auto p = readPixel(*destination, 1, 1);
        EXPECT_EQ(p[0], 1000) << type;
        EXPECT_EQ(p[2], 250) << type;
        if (type == vdr::kPixelRgba15)
            EXPECT_EQ(p[3], 56099);
        else
            EXPECT_EQ(p[3], 36.0 / 256.0) << type;
    }
}

TEST_F(PyramidOperationsTest, GreyReductionWeighsEveryPixel)
{
    auto source = makeLevel(3, 3, vdr::kPixelGray8, 0);
    fillLevel(*source, [](int32_t x, int32_t y) -> std::array<double, 4> { return {x == 1 && y == 1 ? 255.0 : 0.0}; });
    auto destination = makeLevel(2, 2, vdr::kPixelGray8, 0);
    PyramidOperations::reduceGreyLevel(source.get(), destination.get(), wholeLevel(*source), false);
    EXPECT_EQ(readPixel(*destination, 0, 0)[0], 16);

    fillLevel(*source, [](int32_t, int32_t) -> std::array<double, 4> { return {77}; });
    PyramidOperations::reduceGreyLevel(source.get(), destination.get(), wholeLevel(*source), true);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 1; ++x)
            EXPECT_EQ(readPixel(*destination, x, y)[0], 77);
}

TEST_F(PyramidOperationsTest, ExpansionKernelsOfTheWorkedCases)
{
    struct Case {
        uint32_t type;
        int32_t op;
        double d, mean, expected;
    } cases[] = {
        {vdr::kPixelRgba15, KvRenderer::expandAdd, 32000, 1000, 32767},
        {vdr::kPixelRgba15, KvRenderer::expandAdd, -500, 200, 0},
        {vdr::kPixelRgba15, KvRenderer::expandAddPlain, -500, 200, -300},
        {vdr::kPixelRgba15, KvRenderer::expandSubPlain, -32000, 1000, -32768},
        {vdr::kPixelRgba15, KvRenderer::expandSet, 5, -3, 0},
        {vdr::kPixelRgba15, KvRenderer::expandSet, 5, 123.5, 124},
        {vdr::kPixelRgba15, KvRenderer::expandSub, 100, 99.5, 0},
        {vdr::kPixelRgbaFloat, KvRenderer::expandSub, 10, 1, 1},
        {vdr::kPixelRgbaFloat, KvRenderer::expandAdd, 1, 1, 10},
        {vdr::kPixelRgbaFloat, KvRenderer::expandAdd, -3, 1, 10},
        {vdr::kPixelRgbaFloat, KvRenderer::expandSub, -1, 10, -2},
        {vdr::kPixelRgbaHalf, KvRenderer::expandSet, 0, 0.7, 0.69970703125},
    };
    forEachHalfPath([&] {
        for (const Case& c : cases) {
            uint8_t pixel[16] = {};
            vdr::GPixelF a{};
            a.weight = 10.0f;
            for (int k = 0; k < 3; ++k)
                a.sum[k] = float(c.mean * 10.0);
            if (c.type == vdr::kPixelRgba15) {
                for (int k = 0; k < 3; ++k)
                    vdr::store16(pixel, k, uint16_t(int16_t(c.d)));
                vdr::expandKernel15(c.op, pixel, a);
                EXPECT_EQ(int16_t(vdr::load16(pixel, 0)), c.expected) << c.op << " " << c.d << " " << c.mean;
            } else if (c.type == vdr::kPixelRgbaFloat) {
                for (int k = 0; k < 3; ++k)
                    vdr::storeFloat(pixel, k, float(c.d));
                vdr::expandKernelFloat(c.op, pixel, a);
                EXPECT_NEAR(vdr::loadFloat(pixel, 0), c.expected, 1e-5) << c.op << " " << c.d << " " << c.mean;
            } else {
                vdr::expandKernelHalf(c.op, pixel, a);
                EXPECT_EQ(vdr::load16(pixel, 0), 0x3999) << "conversions to half truncate";
            }
        }
        // Weight 0 leaves every channel alone.
        uint8_t pixel[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        vdr::GPixelF zero{};
        for (int op = 0; op < 7; ++op) {
            vdr::expandKernel15(op, pixel, zero);
            vdr::expandKernelHalf(op, pixel, zero);
        }
        EXPECT_EQ(pixel[0], 1);
        EXPECT_EQ(pixel[5], 6);
    });
}

TEST_F(PyramidOperationsTest, ConstantCoarseLevelExpandsToItsColourEverywhere)
{
    for (const bool wrap : {false, true}) {
        auto coarse = makeLevel(4, 3, vdr::kPixelRgbaFloat);
        auto fine = makeLevel(wrap ? 8 : 7, 6, vdr::kPixelRgbaFloat);
        fillLevel(*coarse, [](int32_t, int32_t) -> std::array<double, 4> { return {0.25, 0.5, 2.0, 1.0}; });
        fillLevel(*fine, [](int32_t, int32_t) -> std::array<double, 4> { return {0, 0, 0, 1.0}; });
        PyramidOperations::expandLevel(coarse.get(), fine.get(), wholeLevel(*fine), KvRenderer::expandSet, wrap);
        for (int32_t y = 0; y < fine->getHeight(); ++y)
            for (int32_t x = 0; x < fine->getWidth(); ++x) {
                const auto p = readPixel(*fine, x, y);
                EXPECT_FLOAT_EQ(float(p[2]), 2.0f) << x << "," << y;
                EXPECT_EQ(p[3], 1.0);
            }
        // Code 7 and an 8-bit level change nothing.
        writePixel(*fine, 0, 0, {9, 9, 9, 1});
        PyramidOperations::expandLevel(coarse.get(), fine.get(), wholeLevel(*fine), 7, wrap);
        EXPECT_EQ(readPixel(*fine, 0, 0)[0], 9);
    }
}

// The seam creator's linear pair: each level becomes itself minus its
// expanded next level right after being reduced, and the collapse adds the
// expanded levels back.
TEST_F(PyramidOperationsTest, LinearPairRestoresLevelZeroUnderEviction)
{
    forEachHalfPath([&] {
        forEachRoundTrip([&](RoundTripLevels& r, uint32_t type, bool wrap) {
            auto& p = r.pyramid;
            for (int32_t k = 0; k + 1 < p.count(); ++k) {
                PyramidOperations::reduceLevel(p[size_t(k)], p[size_t(k + 1)], wholeLevel(*p[size_t(k)]), wrap);
                PyramidOperations::expandLevel(p[size_t(k + 1)], p[size_t(k)], wholeLevel(*p[size_t(k)]),
                                               KvRenderer::expandSubPlain, wrap);
            }
            EXPECT_GT(changedPixels(r), r.width * r.height / 2) << "level 0 became a difference level";
            for (int32_t k = p.count() - 2; k >= 0; --k)
                PyramidOperations::expandLevel(p[size_t(k + 1)], p[size_t(k)], wholeLevel(*p[size_t(k)]),
                                               KvRenderer::expandAddPlain, wrap);
            expectRestored(r, type, 1.0, wrap ? "linear pair, wrapped" : "linear pair");
        });
    });
}

} // namespace
} // namespace korvane::test
