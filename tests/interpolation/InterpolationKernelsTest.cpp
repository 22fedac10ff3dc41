// Every kernel at every level against the double-precision reference, the
// worked values of the kernel families, and the bit-equality between levels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <tuple>

#include "KernelTestSupport.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace interpolationkernelstest {

using namespace kerneltest;
using vdr::InterpolationKernel;

namespace {

uint16_t bits16(const std::vector<uint8_t>& p, int i)
{
    uint16_t v;
    std::memcpy(&v, p.data() + 2 * i, 2);
    return v;
}

float float32(const std::vector<uint8_t>& p, int i)
{
    float v;
    std::memcpy(&v, p.data() + 4 * i, 4);
    return v;
}

// Positions on a 1/64 grid so that x + w is exact and the wrapped slots can
// be compared bit for bit.
std::vector<double> testPositions(int size, bool wrap)
{
    std::vector<double> v = {-1.5, -1.0, -0.984375, -0.5, -0.40625, -0.25, 0.0, 0.25, 0.5, 0.515625,
                             1.0, 1.5, 2.75, size / 2 + 0.375, size - 2.625, size - 1.0, size - 0.703125,
                             size - 0.5, size - 0.484375, size - 0.25};
    if (wrap) {
        v.push_back(size + 0.25);
        v.push_back(size + 0.5);
        v.push_back(2.0 * size - 0.25);
        v.push_back(2.0 * size);
    } else {
        v.push_back(size);
    }
    return v;
}

using Case = LevelModeSlot;

class KernelAgainstReference : public ::testing::TestWithParam<Case> {};

TEST_P(KernelAgainstReference, MatchesReferenceOutOfRangeFourthChannelAndWrap)
{
    const auto [level, mode, slot] = GetParam();
    ScopedLevel forced(level);
    if (!forced.ok())
        GTEST_SKIP() << "host lacks the " << levelName(level) << " level";

    for (int size : {20, 3}) {
        const int w = size, h = size == 20 ? 18 : 3;
        TestImage img(w, h, pixelTypeOfSlot(slot));
        img.randomize(uint32_t(1000 + mode * 10 + slot + size));
        img.image->table.setImageMode(mode);
        const InterpolationKernel kernel = img.image->table.kernel(slot);
        InterpolationKernel expectedKernel[vdr::kernelSlotCount];
        ASSERT_TRUE(vdr::kernelsOfLevel(level, mode, expectedKernel));
        ASSERT_EQ(kernel, expectedKernel[slot]);

        std::vector<std::pair<double, double>> positions;
        const std::vector<double> xs = testPositions(w, wrapsSlot(slot));
        const std::vector<double> ys = testPositions(h, false);
        for (double y : ys)
            for (double x : xs)
                positions.emplace_back(x, y);
        std::mt19937 rng(uint32_t(mode * 131 + slot));
        std::uniform_real_distribution<double> ux(-1.2, (wrapsSlot(slot) ? 2.0 : 1.0) * w + 0.2);
        std::uniform_real_distribution<double> uy(-1.2, h + 0.2);
        for (int i = 0; i < 40; ++i)
            positions.emplace_back(ux(rng), uy(rng));

        const std::vector<uint8_t> oor = outOfRangeBytes(slot);
        for (const auto& [x, y] : positions) {
            const Reference ref = reference(img, mode, slot, x, y);
            if (ref.borderline)
                continue;
            const std::vector<uint8_t> got = img.sample(kernel, x, y);
            std::ostringstream where;
            where << "size " << w << "x" << h << " at (" << x << ", " << y << ")";
            if (ref.outOfRange) {
                EXPECT_EQ(got, oor) << where.str() << ": expected the out-of-range pixel";
                continue;
            }
            ASSERT_NE(got, std::vector<uint8_t>(got.size(), 0xCD)) << where.str();
            if (mode == 12) {
                const uint8_t* p = img.pixel(ref.nx, ref.ny);
                EXPECT_TRUE(std::equal(got.begin(), got.end(), p)) << where.str() << ": nearest copies the pixel";
                continue;
            }
            const int channels = mode == 2 ? 4 : 3;
            if (mode != 2) {
                const int cb = img.bytes() / 4;
                EXPECT_EQ(0, std::memcmp(got.data() + 3 * cb, img.pixel(ref.nx, ref.ny) + 3 * cb, size_t(cb)))
                    << where.str() << ": fourth channel of the nearest pixel";
            }
            const double rel = rootDomain(mode, slot) ? 2e-5 : 1e-5;
            const double tol = rel * std::max(ref.largestTap, 1e-6);
            // Integer results: within 1 of the exact value, plus the single
            // precision error that decides a truncation at an integer.
            const double intTol = 1.0 + 1e-6 * ref.largestTap;
            for (int i = 0; i < channels; ++i) {
                const double expected = std::max(ref.c[i], 0.0);
                switch (slot % 4) {
                case 0:
                    EXPECT_LE(std::fabs(got[size_t(i)] - std::min(expected, 255.0)), intTol)
                        << where.str() << " channel " << i << " ref " << ref.c[i];
                    break;
                case 1:
                    EXPECT_LE(std::fabs(bits16(got, i) - std::min(expected, 65535.0)), intTol)
                        << where.str() << " channel " << i << " ref " << ref.c[i];
                    break;
                case 2: {
                    const uint16_t b = bits16(got, i);
                    const int refBits = vdr::floatToHalfTable(float(expected));
                    const double value = vdr::halfToFloat(vdr::half{b});
                    EXPECT_TRUE(std::abs(int(b) - refBits) <= 1 || std::fabs(value - expected) <= tol)
                        << where.str() << " channel " << i << " got " << value << " ref " << expected;
                    break;
                }
                default:
                    EXPECT_LE(std::fabs(float32(got, i) - expected), tol)
                        << where.str() << " channel " << i << " ref " << ref.c[i];
                }
            }
        }

        // The wrapped slots treat x in [w, 2w) exactly like x - w.
        if (wrapsSlot(slot)) {
            for (double y : ys)
                for (double x : xs)
                    if (x >= 0 && x < w && (mode != 12 || x + 0.5 < w)) { // nearest reduces x + 0.5 once
                        EXPECT_EQ(img.sample(kernel, x, y), img.sample(kernel, x + w, y))
                            << "wrap at (" << x << ", " << y << ")";
                    }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllKernels, KernelAgainstReference, ::testing::ValuesIn(everyLevelModeSlot()),
                         levelModeSlotName);

// ---------------------------------------------------------------------------
// Worked values

enum LevelSet { Upper, Lower, Every };

struct WorkedValue {
    const char* name;
    LevelSet levels;
    int mode;
    int slot;
    int w, h;
    // Column values of channel B (and G, R), the same in every row; fourth
    // channel 7 + column.
    std::vector<double> columns;
    double x, y;
    double expected; // B; NaN: the out-of-range pixel
    double rowStep = 0; // added to every channel per row
};

std::vector<KernelLevel> levelsOf(LevelSet s)
{
    if (s == Upper)
        return {KernelLevel::F16c, KernelLevel::Fma};
    if (s == Lower)
        return {KernelLevel::Sse2, KernelLevel::Scalar};
    return {KernelLevel::F16c, KernelLevel::Fma, KernelLevel::Sse2, KernelLevel::Scalar};
}

const double kOut = std::nan("");

class KernelWorkedValue : public ::testing::TestWithParam<WorkedValue> {};

TEST_P(KernelWorkedValue, GivesTheStatedResult)
{
    const WorkedValue& c = GetParam();
    for (KernelLevel level : levelsOf(c.levels)) {
        ScopedLevel forced(level);
        if (!forced.ok())
            continue;
        TestImage img(c.w, c.h, pixelTypeOfSlot(c.slot));
        img.fill([&](int x, int y, int i) { return i == 3 ? 7.0 + x : c.columns[size_t(x)] + c.rowStep * y; });
        img.image->table.setImageMode(c.mode);
        const std::vector<uint8_t> got = img.sample(img.image->table.kernel(c.slot), c.x, c.y);
        if (std::isnan(c.expected)) {
            EXPECT_EQ(got, outOfRangeBytes(c.slot)) << c.name << " at " << levelName(level);
            continue;
        }
        double b = 0;
        switch (c.slot % 4) {
        case 0: b = got[0]; break;
        case 1: b = bits16(got, 0); break;
        case 2: b = vdr::halfToFloat(vdr::half{bits16(got, 0)}); break;
        default: b = float32(got, 0);
        }
        if (c.slot % 4 == 3)
            EXPECT_NEAR(b, c.expected, 1e-6 * std::max(1.0, std::fabs(c.expected))) << c.name << " at " << levelName(level);
        else
            EXPECT_EQ(b, c.expected) << c.name << " at " << levelName(level);
    }
}

const std::vector<double> step4 = {0, 0, 255, 255};

INSTANTIATE_TEST_SUITE_P(
    Values, KernelWorkedValue,
    ::testing::Values(
        WorkedValue{"BilinearTieRoundsToEven", Upper, 0, 0, 2, 1, {254, 255}, 0.5, 0, 254},
        WorkedValue{"BilinearTieRoundsToEven2", Upper, 0, 0, 2, 1, {253, 254}, 0.5, 0, 254},
        WorkedValue{"BilinearHalfTruncatesLower", Lower, 0, 0, 2, 1, {127, 128}, 0.5, 0, 127},
        WorkedValue{"BilinearHalfRoundsUpper", Upper, 0, 0, 2, 1, {127, 128}, 0.5, 0, 128},
        WorkedValue{"BilinearAtMinusOne", Every, 0, 0, 4, 3, {10, 20, 30, 40}, -1.0, 1, kOut},
        WorkedValue{"BilinearAtMinus04", Every, 0, 0, 4, 3, {10, 20, 30, 40}, -0.4, 1, 10},
        WorkedValue{"BilinearAtMinusHalf", Every, 0, 0, 4, 3, {10, 20, 30, 40}, -0.5, 1, kOut},
        WorkedValue{"BilinearAtWidthMinusHalf", Every, 0, 0, 4, 3, {10, 20, 30, 40}, 3.5, 1, kOut},
        WorkedValue{"BilinearAtWidthMinus0501", Upper, 0, 0, 4, 3, {10, 20, 30, 40}, 3.499, 1, 40},
        WorkedValue{"BilinearWrapBlendsSeam", Every, 0, 4, 4, 3, {10, 20, 30, 40}, 3.5, 1, 25},
        WorkedValue{"BilinearWrapTwiceWidth", Every, 0, 4, 4, 3, {10, 20, 30, 40}, 8.0, 1, kOut},
        WorkedValue{"BilinearAtHeight", Every, 0, 0, 4, 3, {10, 20, 30, 40}, 1.0, 3.0, kOut},
        WorkedValue{"CubicStepUpperRounds", Upper, 1, 0, 4, 3, step4, 1.5, 1, 128},
        WorkedValue{"CubicStepLowerTruncates", Lower, 1, 0, 4, 3, step4, 1.5, 1, 127},
        WorkedValue{"CubicFloatSqrtDomain", Every, 1, 3, 4, 3, {0, 0, 0, 1}, 1.5, 1, 0.0087890625},
        WorkedValue{"CubicRgba8SameStep", Every, 1, 0, 4, 3, {0, 0, 0, 255}, 1.5, 1, 0},
        WorkedValue{"CubicHalfCentreOfTwo", Every, 1, 2, 4, 3, {2, 2, 2, 2}, 1.0, 1, 1.9990234375},
        WorkedValue{"CubicFloatStepMode1", Lower, 1, 3, 6, 5, {0, 0, 0, 4, 4, 4}, 2.5, 2, 1.0},
        WorkedValue{"CubicFloatStepMode1Low", Lower, 1, 3, 6, 5, {0, 0, 0, 4, 4, 4}, 1.5, 2, 0.03515625},
        WorkedValue{"CubicFloatStepMode3High", Lower, 3, 3, 6, 5, {0, 0, 0, 4, 4, 4}, 3.5, 2, 5.0625},
        WorkedValue{"Cubic16StepTruncates", Lower, 1, 1, 6, 5, {0, 0, 0, 65535, 65535, 65535}, 2.5, 2, 32767},
        WorkedValue{"Cubic16StepMode1", Lower, 1, 1, 6, 5, {0, 0, 0, 65535, 65535, 65535}, 2.2, 2, 11534},
        WorkedValue{"Cubic16StepMode3", Lower, 3, 1, 6, 5, {0, 0, 0, 65535, 65535, 65535}, 2.2, 2, 13106},
        WorkedValue{"Cubic16StepMode4", Lower, 4, 1, 6, 5, {0, 0, 0, 65535, 65535, 65535}, 2.2, 2, 9961},
        WorkedValue{"CubicExtrapolatesMode1", Lower, 1, 0, 6, 5, {100, 200, 200, 200, 200, 200}, -0.25, 2, 86},
        WorkedValue{"CubicExtrapolatesMode3", Lower, 3, 0, 6, 5, {100, 200, 200, 200, 200, 200}, -0.25, 2, 81},
        WorkedValue{"CubicExtrapolatesMode4", Lower, 4, 0, 6, 5, {100, 200, 200, 200, 200, 200}, -0.25, 2, 91},
        WorkedValue{"CubicRescaledMode1", Lower, 1, 0, 6, 5, {100, 200, 200, 200, 200, 200}, 0.5, 2, 145},
        WorkedValue{"CubicWrapMinusHalf", Lower, 1, 4, 6, 5, {0, 10, 20, 30, 40, 50}, -0.5, 2, 25},
        WorkedValue{"CubicWrapMinusOne", Lower, 3, 4, 6, 5, {0, 10, 20, 30, 40, 50}, -1.0, 2, 50},
        WorkedValue{"CubicWrapBeyondWidth", Lower, 3, 4, 6, 5, {0, 10, 20, 30, 40, 50}, 8.25, 2, 23},
        WorkedValue{"Lanczos2OneRow", Lower, 5, 0, 6, 1, {0, 0, 255, 255, 0, 0}, 1.5, 0, 127},
        WorkedValue{"Lanczos3OneRow", Lower, 6, 0, 6, 1, {0, 0, 255, 255, 0, 0}, 1.5, 0, 124},
        WorkedValue{"Lanczos2OneRowQuarter", Lower, 5, 0, 6, 1, {0, 0, 255, 255, 0, 0}, 1.75, 0, 200},
        WorkedValue{"Lanczos3OneRowQuarter", Lower, 6, 0, 6, 1, {0, 0, 255, 255, 0, 0}, 1.75, 0, 195},
        WorkedValue{"Lanczos2FloatSquaresNegativeMean", Every, 5, 3, 6, 1, {1, 1, 0, 0, 1, 1}, 2.5, 0, 0.015625},
        WorkedValue{"Lanczos4Step", Lower, 7, 0, 12, 1, {0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255}, 5.5, 0, 127},
        WorkedValue{"Lanczos8StepQuarter", Lower, 8, 0, 12, 1, {0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255}, 5.25, 0, 55},
        WorkedValue{"Lanczos8StepThreeQuarters", Lower, 8, 0, 12, 1, {0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255}, 5.75, 0, 199},
        WorkedValue{"Spline16BorderUpper", Upper, 9, 0, 2, 5, {100, 200}, -0.4, 2, 87},
        WorkedValue{"Spline16Border", Lower, 9, 0, 2, 5, {100, 200}, -0.4, 2, 87},
        WorkedValue{"Spline36Border", Lower, 10, 0, 2, 5, {100, 200}, -0.4, 2, 78},
        WorkedValue{"Spline64Border", Lower, 11, 0, 2, 5, {100, 200}, -0.4, 2, 76},
        WorkedValue{"Spline64BorderRight", Lower, 11, 0, 2, 5, {100, 200}, 1.4, 2, 223},
        WorkedValue{"Spline16WrapNarrow", Lower, 9, 4, 2, 5, {100, 200}, 0.3, 2, 124},
        WorkedValue{"Spline64WrapNarrow", Lower, 11, 4, 2, 5, {100, 200}, 0.3, 2, 122},
        WorkedValue{"Spline36WrapNarrowLeft", Lower, 10, 4, 2, 5, {100, 200}, -0.7, 2, 177},
        WorkedValue{"Spline16StepUpper", Upper, 9, 0, 4, 3, step4, 1.5, 1, 128},
        WorkedValue{"Kernel101Step", Every, 101, 0, 5, 5, {0, 0, 200, 200, 200}, 1.5, 2, 100},
        WorkedValue{"Kernel101StepQuarter", Every, 101, 0, 5, 5, {0, 0, 200, 200, 200}, 2.5, 2, 50},
        WorkedValue{"Kernel101FlatBorderUpper", Upper, 101, 0, 5, 5, {77, 77, 77, 77, 77}, 0.0, 2, 51},
        WorkedValue{"Kernel101FlatBorderLower", Lower, 101, 0, 5, 5, {77, 77, 77, 77, 77}, 0.0, 2, 51},
        WorkedValue{"Kernel101FlatWrapped", Every, 101, 4, 5, 5, {77, 77, 77, 77, 77}, 0.0, 2, 0},
        WorkedValue{"Kernel101Corner", Every, 101, 0, 5, 5, {77, 77, 77, 77, 77}, 0.0, 0.0, kOut},
        WorkedValue{"Kernel102Step", Every, 102, 0, 8, 8, {0, 0, 0, 180, 180, 180, 180, 180}, 2.0, 3, 80},
        WorkedValue{"Kernel102StepBorder", Every, 102, 0, 8, 8, {0, 0, 0, 180, 180, 180, 180, 180}, 1.0, 3, 36},
        WorkedValue{"Kernel102TooFewTaps", Every, 102, 0, 8, 8, {0, 0, 0, 180, 180, 180, 180, 180}, 0.0, 3, kOut},
        WorkedValue{"Kernel102StepFloat", Every, 102, 3, 8, 8, {0, 0, 0, 180, 180, 180, 180, 180}, 2.0, 3, 80},
        WorkedValue{"SkipEmptyCentre", Every, 2, 0, 4, 4, {10, 20, 30, 40}, 0.0, 0.0, 10},
        WorkedValue{"SkipEmptyMinusOne", Every, 2, 0, 4, 4, {10, 20, 30, 40}, -1.0, 1.0, kOut},
        WorkedValue{"SkipEmptyTruncates", Every, 2, 0, 4, 4, {0, 0, 255, 255}, 1.5, 1.0, 127},
        WorkedValue{"BilinearWhiteMeanTruncates", Lower, 0, 0, 2, 2, {255, 255}, 0.9, 0.25, 254},
        WorkedValue{"BilinearWhiteCentre", Lower, 0, 0, 2, 2, {255, 255}, 0.5, 0.5, 255},
        WorkedValue{"BilinearHalfTruncatesMean", Upper, 0, 2, 2, 1, {1.0, 1.0029296875}, 0.5, 0, 1.0009765625},
        WorkedValue{"Cubic4x4Mode1", Lower, 1, 0, 4, 4, {0, 100, 200, 250}, 1.5, 1.5, 154},
        WorkedValue{"Cubic4x4Mode3", Lower, 3, 0, 4, 4, {0, 100, 200, 250}, 1.5, 1.5, 156},
        WorkedValue{"Cubic4x4Mode4", Lower, 4, 0, 4, 4, {0, 100, 200, 250}, 1.5, 1.5, 153},
        WorkedValue{"Cubic4x4QuarterMode1", Lower, 1, 0, 4, 4, {0, 100, 200, 250}, 1.25, 1.5, 131},
        WorkedValue{"Cubic4x4QuarterMode3", Lower, 3, 0, 4, 4, {0, 100, 200, 250}, 1.25, 1.5, 136},
        WorkedValue{"Cubic4x4QuarterMode4", Lower, 4, 0, 4, 4, {0, 100, 200, 250}, 1.25, 1.5, 126},
        WorkedValue{"CubicUniformMode1", Lower, 1, 0, 6, 5, {200, 200, 200, 200, 200, 200}, 2.3, 2.7, 199},
        WorkedValue{"CubicUniformMode3", Lower, 3, 0, 6, 5, {200, 200, 200, 200, 200, 200}, 2.3, 2.7, 200},
        WorkedValue{"CubicCornerMode3", Lower, 3, 0, 6, 5, {200, 200, 200, 200, 200, 200}, 5.3, 4.3, kOut},
        WorkedValue{"CubicCornerMode1", Lower, 1, 0, 6, 5, {200, 200, 200, 200, 200, 200}, 5.3, 4.3, 200},
        WorkedValue{"CubicCornerFar", Lower, 4, 0, 6, 5, {200, 200, 200, 200, 200, 200}, 5.35, 4.35, kOut},
        WorkedValue{"Lanczos2Uniform", Lower, 5, 0, 12, 12, std::vector<double>(12, 200.0), 5.25, 5.75, 200},
        WorkedValue{"Lanczos3Uniform", Lower, 6, 0, 12, 12, std::vector<double>(12, 200.0), 5.25, 5.75, 199},
        WorkedValue{"Lanczos3UniformWhite", Lower, 6, 0, 12, 12, std::vector<double>(12, 255.0), 5.25, 5.75, 254},
        WorkedValue{"Lanczos3CornerOut", Lower, 6, 0, 12, 12, std::vector<double>(12, 200.0), 11.4, 11.4, kOut},
        WorkedValue{"SplineRampMode9", Lower, 9, 0, 16, 12, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}, 5.5, 6, 55},
        WorkedValue{"SplineRampMode10", Lower, 10, 0, 16, 12, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}, 5.5, 6, 54},
        WorkedValue{"SplineRampMode11", Lower, 11, 0, 16, 12, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}, 5.5, 6, 55},
        WorkedValue{"SplineRampMode10b", Lower, 10, 0, 16, 12, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}, 7.5, 6, 75},
        WorkedValue{"Kernel101Ramp", Every, 101, 0, 8, 8, {0, 10, 20, 30, 40, 50, 60, 70}, 3.25, 3.5, 20, 10},
        WorkedValue{"Kernel102Ramp", Every, 102, 0, 8, 8, {0, 10, 20, 30, 40, 50, 60, 70}, 3.25, 3.5, 24, 10},
        WorkedValue{"NearestMinus14", Every, 12, 0, 4, 3, {10, 20, 30, 40}, -1.4, 1, 10},
        WorkedValue{"NearestMinus15", Every, 12, 0, 4, 3, {10, 20, 30, 40}, -1.5, 1, kOut},
        WorkedValue{"NearestHalfwayUp", Every, 12, 0, 4, 3, {10, 20, 30, 40}, 2.5, 1, 40},
        WorkedValue{"NearestWidthMinusHalf", Every, 12, 0, 4, 3, {10, 20, 30, 40}, 3.5, 1, kOut},
        WorkedValue{"NearestWrapWidthMinusHalf", Every, 12, 4, 4, 3, {10, 20, 30, 40}, 3.5, 1, 10},
        WorkedValue{"NearestWrapTwiceWidth", Every, 12, 4, 4, 3, {10, 20, 30, 40}, 7.5, 1, kOut},
        WorkedValue{"NearestRowMinus12", Every, 12, 0, 4, 3, {10, 20, 30, 40}, 1.0, -1.2, 20},
        WorkedValue{"NearestRowMinus15", Every, 12, 0, 4, 3, {10, 20, 30, 40}, 1.0, -1.5, kOut}),
    [](const ::testing::TestParamInfo<WorkedValue>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Rules that need their own images

// For every mode but 2 and 12 the fourth channel is the nearest pixel's,
// also when that pixel is empty and its neighbours are not.
TEST(KernelFourthChannel, IsCopiedFromTheNearestPixel)
{
    for (KernelLevel level : levelsOf(Every)) {
        ScopedLevel forced(level);
        if (!forced.ok())
            continue;
        TestImage img(8, 8, vdr::kPixelRgba8);
        img.fill([](int x, int y, int i) { return i == 3 ? ((x == 3 && y == 4) ? 255.0 : 0.0) : 100.0; });
        for (int mode : allModes) {
            if (mode == 2 || mode == 12)
                continue;
            img.image->table.setImageMode(mode);
            const auto got = img.sample(img.image->table.kernel(vdr::SlotRgba8), 3.4, 4.5);
            EXPECT_EQ(got[3], 255) << modeName(mode) << " at " << levelName(level);
            const auto got2 = img.sample(img.image->table.kernel(vdr::SlotRgba8), 3.6, 4.5);
            EXPECT_EQ(got2[3], 0) << modeName(mode) << " at " << levelName(level);
        }
    }
}

// Mode 2 leaves out empty taps (fourth channel 255, 0 or NaN), interpolates
// the fourth channel, and stores a NaN lane as 0.
TEST(KernelSkipEmpty, LeavesOutEmptyTapsAndStoresNanAsZero)
{
    TestImage img(6, 6, vdr::kPixelRgbaFloat);
    img.fill([](int x, int, int i) { return i == 3 ? 1.0 : 0.25 * x; });
    img.image->table.setImageMode(2);
    const InterpolationKernel k = img.image->table.kernel(vdr::SlotRgbaFloat);
    // Halfway between columns 2 and 3, an empty column at offset +2 (column 4)
    // gives E = -0.09375: the others are divided by 1.09375.
    for (int y = 0; y < 6; ++y)
        img.set(4, y, 3, 0.0);
    auto got = img.sample(k, 2.5, 2.0);
    const double expected = (-0.09375 * 0.25 + 0.59375 * 0.5 + 0.59375 * 0.75) / 1.09375;
    EXPECT_NEAR(float32(got, 0), expected, 1e-6);
    EXPECT_NEAR(float32(got, 3), 1.0, 1e-6);
    // An empty column at offset +1 excludes 0.59375: out of range.
    EXPECT_EQ(img.sample(k, 3.5, 2.0), outOfRangeBytes(3));
    // A NaN opacity is empty too.
    for (int y = 0; y < 6; ++y) {
        img.set(4, y, 3, 1.0);
        img.set(0, y, 3, std::nan(""));
    }
    got = img.sample(k, 1.5, 2.0);
    EXPECT_FALSE(std::isnan(float32(got, 3)));
    EXPECT_EQ(img.sample(k, 1.0 - 0.5, 2.0), outOfRangeBytes(3));
    // A NaN colour in a used tap stores 0.
    img.set(2, 2, 1, std::nan(""));
    got = img.sample(k, 2.5, 2.0);
    EXPECT_EQ(float32(got, 1), 0.0f);
}

// Float taps with a negative colour make that channel 0 in the square-root
// domain, even with weight 0; half taps enter the mean unrooted.
TEST(KernelSquareRootDomain, NegativeFloatTapZeroesChannelNegativeHalfSquares)
{
    for (KernelLevel level : levelsOf(Every)) {
        ScopedLevel forced(level);
        if (!forced.ok())
            continue;
        for (int mode : {1, 3, 4, 9, 10, 11}) {
            TestImage f(12, 12, vdr::kPixelRgbaFloat);
            f.fill([](int, int, int i) { return i == 3 ? 1.0 : 0.5; });
            f.set(5, 4, 0, -0.25);
            f.image->table.setImageMode(mode);
            const auto got = f.sample(f.image->table.kernel(vdr::SlotRgbaFloat), 4.0, 4.0);
            EXPECT_EQ(float32(got, 0), 0.0f) << modeName(mode) << " " << levelName(level);
            EXPECT_NEAR(float32(got, 1), 0.5f, 1e-6) << modeName(mode) << " " << levelName(level);

            TestImage hImg(6, 6, vdr::kPixelRgbaHalf);
            hImg.fill([](int, int, int i) { return i == 3 ? 1.0 : -1.0; });
            hImg.image->table.setImageMode(mode);
            const auto hg = hImg.sample(hImg.image->table.kernel(vdr::SlotRgbaHalf), 2.3, 2.6);
            EXPECT_NEAR(vdr::halfToFloat(vdr::half{bits16(hg, 0)}), 1.0, 2e-3) << modeName(mode);
        }
    }
}

// Results at or above 65536 store 65504 with the F16C instruction and
// infinity through the tables of the FMA level; 65520 stores 65504 at both.
TEST(KernelHalfStore, F16cClampsWhereFmaStoresInfinity)
{
    if (!hostHas(KernelLevel::F16c))
        GTEST_SKIP() << "host lacks F16C";
    // Spline16 over a region of -300: the square-root table passes the value
    // through and the mean squares to about 90,000.
    TestImage neg(6, 6, vdr::kPixelRgbaHalf);
    neg.fill([](int, int, int i) { return i == 3 ? 1.0 : -300.0; });
    InterpolationKernel f16c[8], fma[8];
    ASSERT_TRUE(vdr::kernelsOfLevel(KernelLevel::F16c, 9, f16c));
    ASSERT_TRUE(vdr::kernelsOfLevel(KernelLevel::Fma, 9, fma));
    const auto a = neg.sample(f16c[vdr::SlotRgbaHalf], 2.25, 2.5);
    std::vector<uint8_t> b;
    {
        ScopedLevel forced(KernelLevel::Fma);
        b = neg.sample(fma[vdr::SlotRgbaHalf], 2.25, 2.5);
    }
    EXPECT_EQ(bits16(a, 0), 0x7BFF);
    EXPECT_EQ(bits16(b, 0), 0x7C00);
}

// ---------------------------------------------------------------------------
// Bit equality between levels

class KernelTwins : public ::testing::TestWithParam<std::tuple<int, int>> {};

std::vector<std::pair<double, double>> twinPositions(int w, int h)
{
    std::vector<std::pair<double, double>> p;
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> ux(-1.1, 2.0 * w), uy(-1.1, h + 0.1);
    for (int i = 0; i < 300; ++i)
        p.emplace_back(ux(rng), uy(rng));
    for (double y : {0.0, 2.0, 3.5})
        for (double x : {-1.0, -0.5, 0.0, 0.5, w - 0.5, double(w), w + 0.5})
            p.emplace_back(x, y);
    return p;
}

// The FMA level's members equal their F16C twins bit for bit, except half
// results at or above 65536.
TEST_P(KernelTwins, FmaEqualsF16c)
{
    const auto [mode, slot] = GetParam();
    if (!hostHas(KernelLevel::F16c))
        GTEST_SKIP() << "host lacks F16C";
    InterpolationKernel f16c[8], fma[8];
    ASSERT_TRUE(vdr::kernelsOfLevel(KernelLevel::F16c, mode, f16c));
    ASSERT_TRUE(vdr::kernelsOfLevel(KernelLevel::Fma, mode, fma));
    TestImage img(11, 9, pixelTypeOfSlot(slot));
    img.randomize(uint32_t(mode + 17 * slot));
    if (isHalfSlot(slot)) // a few large values so that some results overflow
        for (int y = 0; y < 9; y += 3)
            img.set(5, y, 0, 65504.0);
    for (const auto& [x, y] : twinPositions(11, 9)) {
        const auto a = img.sample(f16c[slot], x, y);
        std::vector<uint8_t> b;
        {
            ScopedLevel forced(KernelLevel::Fma);
            b = img.sample(fma[slot], x, y);
        }
        if (isHalfSlot(slot)) {
            for (int i = 0; i < 4; ++i) {
                const uint16_t ha = bits16(a, i), hb = bits16(b, i);
                if (ha == 0x7BFF && hb == 0x7C00)
                    continue;
                EXPECT_EQ(ha, hb) << "channel " << i << " at (" << x << ", " << y << ")";
            }
        } else {
            EXPECT_EQ(a, b) << "at (" << x << ", " << y << ")";
        }
    }
}

// The SSE2 level and the scalar level are bit-identical.
TEST_P(KernelTwins, Sse2EqualsScalar)
{
    const auto [mode, slot] = GetParam();
    InterpolationKernel sse2[8], scalar[8];
    ASSERT_TRUE(vdr::kernelsOfLevel(KernelLevel::Sse2, mode, sse2));
    ASSERT_TRUE(vdr::kernelsOfLevel(KernelLevel::Scalar, mode, scalar));
    TestImage img(11, 9, pixelTypeOfSlot(slot));
    img.randomize(uint32_t(3 * mode + slot));
    if (slot % 4 >= 2) // negative values reach the square-root paths
        img.set(4, 4, 0, -0.5);
    for (const auto& [x, y] : twinPositions(11, 9))
        EXPECT_EQ(img.sample(sse2[slot], x, y), img.sample(scalar[slot], x, y)) << "at (" << x << ", " << y << ")";
}

std::vector<std::tuple<int, int>> twinCases()
{
    std::vector<std::tuple<int, int>> c;
    for (int mode : allModes)
        if (mode != 2 && mode != 12)
            for (int slot = 0; slot < 8; ++slot)
                c.emplace_back(mode, slot);
    return c;
}

INSTANTIATE_TEST_SUITE_P(Levels, KernelTwins, ::testing::ValuesIn(twinCases()),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(modeName(std::get<0>(info.param))) + "_" +
                                    slotName(std::get<1>(info.param));
                         });

} // namespace

} // namespace interpolationkernelstest
