#include "interpolation/StreamKernels.h"

namespace vdr {

namespace {

#define KORVANE_ROW(method, mode, l8, l16, lHalf, lFloat)                                                \
    LevelMapRow{mode,                                                                                   \
                {&streamInterp##method##RGBA8##l8, &streamInterp##method##RGBA16##l16, &streamInterp##method##RGBAHalf##lHalf,      \
                 &streamInterp##method##RGBAFloat##lFloat, &streamInterp##method##RGBA8Wrap##l8, &streamInterp##method##RGBA16Wrap##l16, \
                 &streamInterp##method##RGBAHalfWrap##lHalf, &streamInterp##method##RGBAFloatWrap##lFloat}},

constexpr LevelMapRow streamKernels[4][15] = {KORVANE_LEVEL_MAP(KORVANE_ROW)};
#undef KORVANE_ROW
static_assert(levelMapComplete(streamKernels));

} // namespace

bool streamKernelsOfLevel(KernelLevel level, int32_t mode, InterpolationKernel (&out)[kernelSlotCount])
{
    return levelMapSlots(streamKernels, level, mode, out);
}

void InterpolationKernelTable::fillStreamKernelsF16c() { fillFromLevelMap(streamKernels, KernelLevel::F16c, *this); }
void InterpolationKernelTable::fillStreamKernelsFma() { fillFromLevelMap(streamKernels, KernelLevel::Fma, *this); }
void InterpolationKernelTable::fillStreamKernelsSse2() { fillFromLevelMap(streamKernels, KernelLevel::Sse2, *this); }
void InterpolationKernelTable::fillStreamKernelsScalar() { fillFromLevelMap(streamKernels, KernelLevel::Scalar, *this); }

void InterpolationKernelTable::setStreamMode(int32_t newMode)
{
    mode = static_cast<tInterpolationMode>(newMode);
    // The level is read on every call, as for the tables of in-memory images.
    switch (currentKernelLevel()) {
    case KernelLevel::F16c:
        fillStreamKernelsF16c();
        break;
    case KernelLevel::Fma:
        fillStreamKernelsFma();
        break;
    case KernelLevel::Sse2:
        fillStreamKernelsSse2();
        break;
    case KernelLevel::Scalar:
        fillStreamKernelsScalar();
        break;
    }
}

} // namespace vdr
