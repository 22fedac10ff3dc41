#pragma once

// The row policy of the stream kernels: the kernel families of
// KernelFramework.h reach their rows through it. A level unit includes it
// after KernelFramework.h; the policy then belongs to that unit's namespace
// like the rest of the kernel code. Without KernelFramework.h only the
// out-of-line access functions are declared.
//
// The policy itself is only a few loads and stores: every touch of the
// stream image goes through the out-of-line functions below, built for the
// x86-64 baseline, so no inline code of the image classes is ever compiled
// with a level's flags (the linker could otherwise hand baseline callers a
// copy with higher-level instructions).
//
// A kernel opens the image once per call, taking the calling thread's worker
// slot; every row it locks is counted in that slot and released with the
// stream image's own unlockRow on the same thread, so the counts are back
// where they were when the kernel returns.

#include <cstdint>

#include "interpolation/InterpolationKernelTable.h"

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

namespace streamrows {

// What a stream kernel needs of its image for one call.
struct Access {
    KvRenderer::StreamImage* image = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t slot = 0;
};

// The stream image that holds `table` with its size and the calling thread's
// worker slot.
Access open(const InterpolationKernelTable* table);
// StreamImage::lockRow for reading with `slot`, which must be the calling
// thread's slot (as open() returned it).
const uint8_t* lockRead(KvRenderer::StreamImage* image, int32_t row, int32_t slot);
// StreamImage::unlockRow on the calling thread.
void unlock(KvRenderer::StreamImage* image, int32_t row);

} // namespace streamrows
} // namespace vdr

#if defined(KORVANE_KERNEL_NAMESPACE)

namespace vdr {
namespace KORVANE_KERNEL_NAMESPACE {

class StreamRows {
public:
    explicit StreamRows(const InterpolationKernelTable* table) : access_(streamrows::open(table)) {}
    int32_t width() const { return access_.width; }
    int32_t height() const { return access_.height; }
    const uint8_t* lockRow(int32_t row) const { return streamrows::lockRead(access_.image, row, access_.slot); }
    void unlockRow(int32_t row) const { streamrows::unlock(access_.image, row); }

private:
    streamrows::Access access_;
};

} // namespace KORVANE_KERNEL_NAMESPACE
} // namespace vdr

// Defines one named stream kernel of the unit's level; used with the slot
// lists of InterpolationKernels.h.
#define KORVANE_DEFINE_STREAM_KERNEL(pixelWord, wrapWord, kind, wrapped, method, level)                 \
    void streamInterp##method##pixelWord##wrapWord##level(const InterpolationKernelTable* table,       \
                                                          double x, double y, void* out)               \
    {                                                                                                  \
        KORVANE_KERNEL_NAMESPACE::Method##method::sample<kind, wrapped, KORVANE_KERNEL_NAMESPACE::StreamRows>( \
            table, x, y, out);                                                                         \
    }

#endif // KORVANE_KERNEL_NAMESPACE
