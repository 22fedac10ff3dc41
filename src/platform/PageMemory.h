#pragma once

// Large buffers taken straight from the system's pages. Freeing one gives
// its pages back at once: a buffer of a few megabytes from the general
// allocator can stay resident in a worker's arena after it is freed, so a
// render that makes and drops image blocks all the time would grow past
// its memory budget by what the arenas keep.

#include <cstddef>
#include <cstdint>

namespace vdr::platform {

// Readable and writable memory of `bytes` (at least 1), contents undefined;
// null when the system has none.
uint8_t* allocatePages(size_t bytes);
// Gives back memory from allocatePages of the same size; null does nothing.
void releasePages(uint8_t* memory, size_t bytes);

} // namespace vdr::platform
