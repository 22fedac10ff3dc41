#pragma once

// The process-wide generator of the 16-bit and mask dithering: one 32-bit
// linear congruential state (seed 12345678, never reset) shared by every
// worker. Merges draw from it in parallel by design; a compare-and-swap step
// keeps the single sequence, so no two draws see the same state.

#include <atomic>
#include <cstdint>

namespace vdr {

extern std::atomic<uint32_t> blendDitherState;

// One step: state = state * 214013 + 2531011; the draw is (state >> 16) &
// 0x7FFF, 0 .. 32767.
inline int32_t blendDitherDraw()
{
    uint32_t state = blendDitherState.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        next = state * 214013u + 2531011u;
    } while (!blendDitherState.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return int32_t((next >> 16) & 0x7FFFu);
}

} // namespace vdr
