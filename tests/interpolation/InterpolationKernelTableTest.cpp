// The kernel table: modes and their texts, the level rule, the fillers.

#include <gtest/gtest.h>

#include <set>

#include "KernelTestSupport.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace interpolationkerneltabletest {

using namespace kerneltest;
using vdr::InterpolationKernel;

namespace {

TEST(InterpolationMode, LabelsAndCommandLineCodes)
{
    struct Row {
        int mode;
        const char* label;
        const char* code;
    };
    const Row rows[] = {{0, "Bilinear", "Lin"},
                        {1, "Bikubisch (normal)", "CNo"},
                        {2, nullptr, nullptr},
                        {3, "Bikubisch (sch\xC3\xA4rfer)", "CSh"},
                        {4, "Bikubisch (weicher)", "CSm"},
                        {5, nullptr, nullptr},
                        {6, "Lanczos3 (Sinc36)", "La3"},
                        {7, "Lanczos4 (Sinc64)", "La4"},
                        {8, "Lanczos8 (Sinc256)", "La8"},
                        {9, "Spline16", nullptr},
                        {10, "Spline36", nullptr},
                        {11, "Spline64", nullptr},
                        {12, "Keine (NN)", "Non"},
                        {101, nullptr, nullptr},
                        {102, nullptr, nullptr}};
    for (const Row& r : rows) {
        const vdr::InterpolationModeInfo* info = vdr::interpolationModeInfo(r.mode);
        ASSERT_NE(info, nullptr) << r.mode;
        EXPECT_TRUE(vdr::isValidInterpolationMode(r.mode));
        EXPECT_STREQ(info->label ? info->label : "", r.label ? r.label : "") << r.mode;
        EXPECT_STREQ(info->code ? info->code : "", r.code ? r.code : "") << r.mode;
        if (r.code) {
            vdr::tInterpolationMode m{};
            ASSERT_TRUE(vdr::interpolationModeFromCode(r.code, m));
            EXPECT_EQ(m, r.mode);
        }
    }
    for (int invalid : {-1, 13, 50, 100, 103})
        EXPECT_FALSE(vdr::isValidInterpolationMode(invalid)) << invalid;
    vdr::tInterpolationMode m{};
    EXPECT_FALSE(vdr::interpolationModeFromCode("lin", m));
    EXPECT_FALSE(vdr::interpolationModeFromCode("", m));
}

TEST(InterpolationMode, RenderPanelBoxMapping)
{
    const int modes[11] = {0, 1, 3, 4, 6, 7, 8, 9, 10, 11, 12};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(vdr::interpolationModeOfBoxIndex(i), modes[i]);
        EXPECT_EQ(vdr::interpolationBoxIndexOfMode(modes[i]), i);
    }
    for (int unlisted : {2, 5, 101, 102, 13, -1})
        EXPECT_EQ(vdr::interpolationBoxIndexOfMode(unlisted), 1) << unlisted; // "Bikubisch (normal)"
}

TEST(ImageTransform, ImagesCarryTheKeysCoefficients)
{
    TestImage img(3, 2, vdr::kPixelRgba8);
    const vdr::KeysCoefficients& k = img.image->keysCoefficients;
    const float expected[5][4] = {{1, 0, 1, 2}, {-0.75f, 1.25f, 1.25f, -0.75f}, {3.75f, -2.25f, -2.25f, 3.75f},
                                  {-6, 0, 0, -6}, {3, 1, 1, 3}};
    const vdr::tFloat4* v[5] = {&k.tapOffsets, &k.cubic, &k.quadratic, &k.linear, &k.constant};
    for (int r = 0; r < 5; ++r)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v[r]->v[i], expected[r][i]);
    EXPECT_EQ(&vdr::tImageTransform<vdr::tbaseImageData>::imageOf(&img.image->table), img.image.get());
}

struct LevelCase {
    const char* name;
    vdr::CpuFeatureFlags flags;
    KernelLevel level;
};

vdr::CpuFeatureFlags makeFlags(int sse2, int sse41, int fma, int f16c)
{
    vdr::CpuFeatureFlags f;
    f.sse = 1;
    f.sse2 = uint8_t(sse2);
    f.sse41 = uint8_t(sse41);
    f.fma = uint8_t(fma);
    f.f16c = uint8_t(f16c);
    return f;
}

// The level rule; the host must have every flag a case switches on.
TEST(KernelLevelRule, FollowsTheFeatureFlags)
{
    const LevelCase cases[] = {
        {"all", makeFlags(1, 1, 1, 1), KernelLevel::F16c},
        {"noF16c", makeFlags(1, 1, 1, 0), KernelLevel::Fma},
        {"sse41AndF16cNoFma", makeFlags(1, 1, 0, 1), KernelLevel::Sse2},
        {"fmaNoSse41", makeFlags(1, 0, 1, 1), KernelLevel::Sse2},
        {"sse2Only", makeFlags(1, 0, 0, 0), KernelLevel::Sse2},
        {"nothing", makeFlags(0, 0, 0, 0), KernelLevel::Scalar},
        {"fmaWithoutSse2", makeFlags(0, 1, 1, 0), KernelLevel::Fma},
    };
    const vdr::CpuFeatureFlags real = vdr::detectCpuFeatureFlags();
    for (const LevelCase& c : cases) {
        if ((c.flags.sse2 && !real.sse2) || (c.flags.sse41 && !real.sse41) || (c.flags.fma && !real.fma) ||
            (c.flags.f16c && !real.f16c))
            continue;
        vdr::testing::ScopedCpuFeatureFlags forced(c.flags);
        EXPECT_EQ(vdr::currentKernelLevel(), c.level) << c.name;
        // setImageMode evaluates the level on every call.
        TestImage img(2, 2, vdr::kPixelRgba8);
        img.image->table.setImageMode(vdr::CubicNormal);
        InterpolationKernel expected[8];
        ASSERT_TRUE(vdr::kernelsOfLevel(c.level, 1, expected));
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ(img.image->table.kernel(s), expected[s]) << c.name << " slot " << s;
    }
}

TEST(KernelTableFill, InvalidModeKeepsTheSlotsButTakesTheValue)
{
    for (KernelLevel level : {KernelLevel::F16c, KernelLevel::Fma, KernelLevel::Sse2, KernelLevel::Scalar}) {
        ScopedLevel forced(level);
        if (!forced.ok())
            continue;
        TestImage img(2, 2, vdr::kPixelRgba8);
        vdr::InterpolationKernelTable& t = img.image->table;
        t.setImageMode(vdr::Lanczos3);
        InterpolationKernel before[8];
        for (int s = 0; s < 8; ++s)
            before[s] = t.kernel(s);
        for (int invalid : {13, 50, 100, 103, -1}) {
            t.setImageMode(invalid);
            EXPECT_EQ(int(t.mode), invalid);
            for (int s = 0; s < 8; ++s)
                EXPECT_EQ(t.kernel(s), before[s]) << levelName(level) << " mode " << invalid << " slot " << s;
        }
        // The fillers themselves read the stored mode.
        t.mode = vdr::Nearest;
        t.fillImageKernelsScalar();
        EXPECT_EQ(t.rgba8, &vdr::interpNearestRGBA8);
        EXPECT_EQ(t.rgbaFloatWrap, &vdr::interpNearestRGBAFloatWrap);
    }
}

TEST(KernelTableFill, MemberSetsOfTheLevels)
{
    const KernelLevel levels[4] = {KernelLevel::F16c, KernelLevel::Fma, KernelLevel::Sse2, KernelLevel::Scalar};
    InterpolationKernel k[4][8];
    std::set<InterpolationKernel> everyMember;
    for (int mode : allModes) {
        for (int l = 0; l < 4; ++l)
            ASSERT_TRUE(vdr::kernelsOfLevel(levels[l], mode, k[l]));
        for (int s = 0; s < 8; ++s) {
            const bool shared = mode == 2 || mode == 12;
            const bool fmaOwn = mode == 1 || mode == 3 || mode == 4 || mode == 9;
            if (shared) {
                for (int l = 1; l < 4; ++l)
                    EXPECT_EQ(k[l][s], k[0][s]) << modeName(mode) << " slot " << s;
            } else {
                EXPECT_EQ(k[1][s] == k[0][s], !fmaOwn && !isHalfSlot(s)) << modeName(mode) << " slot " << s;
                EXPECT_NE(k[2][s], k[0][s]);
                EXPECT_NE(k[3][s], k[2][s]);
                EXPECT_NE(k[3][s], k[1][s]);
            }
        }
        // No kernel serves two modes at one level.
        for (int l = 0; l < 4; ++l)
            for (int s = 0; s < 8; ++s)
                everyMember.insert(k[l][s]);
    }
    // 104 F16C + 50 FMA + 104 SSE2 + 104 scalar + 16 shared members.
    EXPECT_EQ(everyMember.size(), 378u);
    // Named members land in their slots.
    ASSERT_TRUE(vdr::kernelsOfLevel(KernelLevel::Fma, 5, k[0]));
    EXPECT_EQ(k[0][0], &vdr::interpLanczos2RGBA8F16c);
    EXPECT_EQ(k[0][2], &vdr::interpLanczos2RGBAHalfFma);
    EXPECT_EQ(k[0][6], &vdr::interpLanczos2RGBAHalfWrapFma);
    EXPECT_EQ(k[0][7], &vdr::interpLanczos2RGBAFloatWrapF16c);
    ASSERT_TRUE(vdr::kernelsOfLevel(KernelLevel::Sse2, 102, k[0]));
    EXPECT_EQ(k[0][6], &vdr::interpKernel102RGBAHalfWrapSse2);
    ASSERT_TRUE(vdr::kernelsOfLevel(KernelLevel::Scalar, 101, k[0]));
    EXPECT_EQ(k[0][0], &vdr::interpKernel101RGBA8Scalar);
}

} // namespace

} // namespace interpolationkerneltabletest
