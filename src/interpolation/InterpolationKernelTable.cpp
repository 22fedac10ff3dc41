#include "interpolation/InterpolationKernelTable.h"

#include "interpolation/InterpolationKernels.h"
#include "platform/CpuFeatures.h"

namespace vdr {

namespace {

struct ModeKernels {
    int32_t mode;
    InterpolationKernel slots[kernelSlotCount];
};

// One table row: the eight members of a method in slot order, each pixel
// type taking the level word given for it.
#define KORVANE_ROW(method, mode, l8, l16, lHalf, lFloat)                                          \
    ModeKernels{mode,                                                                             \
                {&interp##method##RGBA8##l8, &interp##method##RGBA16##l16,                        \
                 &interp##method##RGBAHalf##lHalf, &interp##method##RGBAFloat##lFloat,            \
                 &interp##method##RGBA8Wrap##l8, &interp##method##RGBA16Wrap##l16,                \
                 &interp##method##RGBAHalfWrap##lHalf, &interp##method##RGBAFloatWrap##lFloat}},

#define KORVANE_ROW_F16C(method, mode) KORVANE_ROW(method, mode, F16c, F16c, F16c, F16c)
#define KORVANE_ROW_FMA_OWN(method, mode) KORVANE_ROW(method, mode, Fma, Fma, Fma, Fma)
#define KORVANE_ROW_FMA_SHARED(method, mode) KORVANE_ROW(method, mode, F16c, F16c, Fma, F16c)
#define KORVANE_ROW_SSE2(method, mode) KORVANE_ROW(method, mode, Sse2, Sse2, Sse2, Sse2)
#define KORVANE_ROW_SCALAR(method, mode) KORVANE_ROW(method, mode, Scalar, Scalar, Scalar, Scalar)
#define KORVANE_ROW_SHARED(method, mode) KORVANE_ROW(method, mode, , , , )

const ModeKernels f16cKernels[] = {
    KORVANE_LEVELLED_METHODS(KORVANE_ROW_F16C) KORVANE_SHARED_METHODS(KORVANE_ROW_SHARED)};
const ModeKernels fmaKernels[] = {KORVANE_FMA_OWN_METHODS(KORVANE_ROW_FMA_OWN)
                                      KORVANE_FMA_SHARED_METHODS(KORVANE_ROW_FMA_SHARED)
                                          KORVANE_SHARED_METHODS(KORVANE_ROW_SHARED)};
const ModeKernels sse2Kernels[] = {
    KORVANE_LEVELLED_METHODS(KORVANE_ROW_SSE2) KORVANE_SHARED_METHODS(KORVANE_ROW_SHARED)};
const ModeKernels scalarKernels[] = {
    KORVANE_LEVELLED_METHODS(KORVANE_ROW_SCALAR) KORVANE_SHARED_METHODS(KORVANE_ROW_SHARED)};

static_assert(sizeof(f16cKernels) / sizeof(f16cKernels[0]) == 15);
static_assert(sizeof(fmaKernels) / sizeof(fmaKernels[0]) == 15);
static_assert(sizeof(sse2Kernels) / sizeof(sse2Kernels[0]) == 15);
static_assert(sizeof(scalarKernels) / sizeof(scalarKernels[0]) == 15);

template <size_t N>
const ModeKernels* find(const ModeKernels (&rows)[N], int32_t mode)
{
    for (const ModeKernels& row : rows)
        if (row.mode == mode)
            return &row;
    return nullptr;
}

const ModeKernels* rowOf(KernelLevel level, int32_t mode)
{
    switch (level) {
    case KernelLevel::F16c:
        return find(f16cKernels, mode);
    case KernelLevel::Fma:
        return find(fmaKernels, mode);
    case KernelLevel::Sse2:
        return find(sse2Kernels, mode);
    case KernelLevel::Scalar:
        return find(scalarKernels, mode);
    }
    return nullptr;
}

void fill(InterpolationKernelTable& table, KernelLevel level)
{
    const ModeKernels* row = rowOf(level, table.mode);
    if (!row)
        return; // an invalid mode leaves the slots as they were
    for (int s = 0; s < kernelSlotCount; ++s)
        table.kernel(s) = row->slots[s];
}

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
    const ModeKernels* row = rowOf(level, mode);
    if (!row)
        return false;
    for (int s = 0; s < kernelSlotCount; ++s)
        out[s] = row->slots[s];
    return true;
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

void InterpolationKernelTable::fillImageKernelsF16c() { fill(*this, KernelLevel::F16c); }
void InterpolationKernelTable::fillImageKernelsFma() { fill(*this, KernelLevel::Fma); }
void InterpolationKernelTable::fillImageKernelsSse2() { fill(*this, KernelLevel::Sse2); }
void InterpolationKernelTable::fillImageKernelsScalar() { fill(*this, KernelLevel::Scalar); }

} // namespace vdr
