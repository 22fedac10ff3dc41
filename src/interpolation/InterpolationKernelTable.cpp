#include "interpolation/InterpolationKernelTable.h"

#include "interpolation/InterpolationKernels.h"
#include "platform/CpuFeatures.h"

namespace vdr {

namespace {

#define KORVANE_ROW(method, mode, l8, l16, lHalf, lFloat)                                                \
    LevelMapRow{mode,                                                                                   \
                {&interp##method##RGBA8##l8, &interp##method##RGBA16##l16, &interp##method##RGBAHalf##lHalf,      \
                 &interp##method##RGBAFloat##lFloat, &interp##method##RGBA8Wrap##l8, &interp##method##RGBA16Wrap##l16, \
                 &interp##method##RGBAHalfWrap##lHalf, &interp##method##RGBAFloatWrap##lFloat}},

constexpr LevelMapRow imageKernels[4][15] = {KORVANE_LEVEL_MAP(KORVANE_ROW)};
#undef KORVANE_ROW
static_assert(levelMapComplete(imageKernels));

} // namespace

KernelLevel currentKernelLevel()
{
    const CpuFeatureFlags& f = cpuFeatureFlags;
    if (f.sse41 && f.fma)
        return f.f16c ? KernelLevel::F16c : KernelLevel::Fma;
    return f.sse2 ? KernelLevel::Sse2 : KernelLevel::Scalar;
}

bool kernelsOfLevel(KernelLevel level, int32_t mode, InterpolationKernel (&out)[kernelSlotCount])
{
    return levelMapSlots(imageKernels, level, mode, out);
}

void InterpolationKernelTable::setImageMode(int32_t newMode)
{
    mode = static_cast<tInterpolationMode>(newMode);
    // The level is read on every call: nothing caches it, so a table set
    // after a change of the flags (tests only) follows the new level.
    switch (currentKernelLevel()) {
    case KernelLevel::F16c:
        fillImageKernelsF16c();
        break;
    case KernelLevel::Fma:
        fillImageKernelsFma();
        break;
    case KernelLevel::Sse2:
        fillImageKernelsSse2();
        break;
    case KernelLevel::Scalar:
        fillImageKernelsScalar();
        break;
    }
}

void InterpolationKernelTable::fillImageKernelsF16c() { fillFromLevelMap(imageKernels, KernelLevel::F16c, *this); }
void InterpolationKernelTable::fillImageKernelsFma() { fillFromLevelMap(imageKernels, KernelLevel::Fma, *this); }
void InterpolationKernelTable::fillImageKernelsSse2() { fillFromLevelMap(imageKernels, KernelLevel::Sse2, *this); }
void InterpolationKernelTable::fillImageKernelsScalar() { fillFromLevelMap(imageKernels, KernelLevel::Scalar, *this); }

} // namespace vdr
