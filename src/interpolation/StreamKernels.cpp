#include "interpolation/StreamKernels.h"

#include <iterator>

namespace vdr {

namespace {

struct ModeStreamKernels {
    int32_t mode;
    InterpolationKernel slots[kernelSlotCount];
};

// One table row: the eight stream members of a method in slot order, each
// pixel type taking the level word given for it.
#define KORVANE_STREAM_ROW(method, mode, l8, l16, lHalf, lFloat)                                   \
    ModeStreamKernels{mode,                                                                       \
                      {&streamInterp##method##RGBA8##l8, &streamInterp##method##RGBA16##l16,      \
                       &streamInterp##method##RGBAHalf##lHalf, &streamInterp##method##RGBAFloat##lFloat, \
                       &streamInterp##method##RGBA8Wrap##l8, &streamInterp##method##RGBA16Wrap##l16, \
                       &streamInterp##method##RGBAHalfWrap##lHalf,                               \
                       &streamInterp##method##RGBAFloatWrap##lFloat}},

#define KORVANE_STREAM_ROW_F16C(method, mode) KORVANE_STREAM_ROW(method, mode, F16c, F16c, F16c, F16c)
#define KORVANE_STREAM_ROW_FMA_OWN(method, mode) KORVANE_STREAM_ROW(method, mode, Fma, Fma, Fma, Fma)
#define KORVANE_STREAM_ROW_FMA_SHARED(method, mode) KORVANE_STREAM_ROW(method, mode, F16c, F16c, Fma, F16c)
#define KORVANE_STREAM_ROW_SSE2(method, mode) KORVANE_STREAM_ROW(method, mode, Sse2, Sse2, Sse2, Sse2)
#define KORVANE_STREAM_ROW_SCALAR(method, mode) KORVANE_STREAM_ROW(method, mode, Scalar, Scalar, Scalar, Scalar)
#define KORVANE_STREAM_ROW_SHARED(method, mode) KORVANE_STREAM_ROW(method, mode, , , , )

const ModeStreamKernels f16cStreamKernels[] = {
    KORVANE_LEVELLED_METHODS(KORVANE_STREAM_ROW_F16C) KORVANE_SHARED_METHODS(KORVANE_STREAM_ROW_SHARED)};
const ModeStreamKernels fmaStreamKernels[] = {KORVANE_FMA_OWN_METHODS(KORVANE_STREAM_ROW_FMA_OWN)
                                                  KORVANE_FMA_SHARED_METHODS(KORVANE_STREAM_ROW_FMA_SHARED)
                                                      KORVANE_SHARED_METHODS(KORVANE_STREAM_ROW_SHARED)};
const ModeStreamKernels sse2StreamKernels[] = {
    KORVANE_LEVELLED_METHODS(KORVANE_STREAM_ROW_SSE2) KORVANE_SHARED_METHODS(KORVANE_STREAM_ROW_SHARED)};
const ModeStreamKernels scalarStreamKernels[] = {
    KORVANE_LEVELLED_METHODS(KORVANE_STREAM_ROW_SCALAR) KORVANE_SHARED_METHODS(KORVANE_STREAM_ROW_SHARED)};

static_assert(std::size(f16cStreamKernels) == 15);
static_assert(std::size(fmaStreamKernels) == 15);
static_assert(std::size(sse2StreamKernels) == 15);
static_assert(std::size(scalarStreamKernels) == 15);

template <size_t N>
const ModeStreamKernels* find(const ModeStreamKernels (&rows)[N], int32_t mode)
{
    for (const ModeStreamKernels& row : rows)
        if (row.mode == mode)
            return &row;
    return nullptr;
}

const ModeStreamKernels* rowOf(KernelLevel level, int32_t mode)
{
    switch (level) {
    case KernelLevel::F16c:
        return find(f16cStreamKernels, mode);
    case KernelLevel::Fma:
        return find(fmaStreamKernels, mode);
    case KernelLevel::Sse2:
        return find(sse2StreamKernels, mode);
    case KernelLevel::Scalar:
        return find(scalarStreamKernels, mode);
    }
    return nullptr;
}

void fill(InterpolationKernelTable& table, KernelLevel level)
{
    const ModeStreamKernels* row = rowOf(level, table.mode);
    if (!row)
        return; // an invalid mode leaves the slots as they were
    for (int s = 0; s < kernelSlotCount; ++s)
        table.kernel(s) = row->slots[s];
}

} // namespace

bool streamKernelsOfLevel(KernelLevel level, int32_t mode, InterpolationKernel (&out)[kernelSlotCount])
{
    const ModeStreamKernels* row = rowOf(level, mode);
    if (!row)
        return false;
    for (int s = 0; s < kernelSlotCount; ++s)
        out[s] = row->slots[s];
    return true;
}

void fillStreamKernelsF16c(InterpolationKernelTable& table) { fill(table, KernelLevel::F16c); }
void fillStreamKernelsFma(InterpolationKernelTable& table) { fill(table, KernelLevel::Fma); }
void fillStreamKernelsSse2(InterpolationKernelTable& table) { fill(table, KernelLevel::Sse2); }
void fillStreamKernelsScalar(InterpolationKernelTable& table) { fill(table, KernelLevel::Scalar); }

void setStreamMode(InterpolationKernelTable& table, int32_t mode)
{
    table.mode = static_cast<tInterpolationMode>(mode);
    // The level is read on every call, as for the tables of in-memory images.
    switch (currentKernelLevel()) {
    case KernelLevel::F16c:
        fillStreamKernelsF16c(table);
        break;
    case KernelLevel::Fma:
        fillStreamKernelsFma(table);
        break;
    case KernelLevel::Sse2:
        fillStreamKernelsSse2(table);
        break;
    case KernelLevel::Scalar:
        fillStreamKernelsScalar(table);
        break;
    }
}

} // namespace vdr
