#pragma once

#include <cstdint>
#include <string>

namespace vdr::platform {

// The machine's memory as the image system's budget needs it.
struct MemoryStatus {
    // Physical memory in bytes, capped by the control-group limit of this
    // process when one is set.
    int64_t totalPhysical = 0;
    // The address space the process may still use, from RLIMIT_AS. 0 when
    // unlimited: the budget then skips its address-space step.
    int64_t availableVirtual = 0;
};

MemoryStatus queryMemoryStatus();

// Parses a control-group memory limit file's text ("max" or a byte count).
// Returns 0 for "max", for text that is not a number, or for 0.
int64_t parseCgroupMemoryLimit(const std::string& text);

// The memory the machine can give a new allocation now without swapping
// (the kernel's MemAvailable), capped by what the control group of this
// process has left when it has a limit; 0 when it cannot be asked.
int64_t availablePhysicalMemory();

// Parses the kernel's memory information text: its MemAvailable line in
// bytes, 0 when the line is missing or not a number.
int64_t parseMemAvailable(const std::string& text);

// Processors this process may run on (its affinity mask), at least 1.
int processorCount();

// A monotonic counter and its ticks per second.
int64_t performanceCounter();
int64_t performanceFrequency();

// The process id, as swap-file names use it.
uint64_t processId();

// Bytes an unprivileged user may still write on the file system that holds
// `folder` (available blocks x fragment size); 0 when the query fails, so a
// caller that compares against it answers "not enough".
int64_t freeDiskBytes(const std::wstring& folder);

// The address space this process holds now (its virtual size), in bytes;
// 0 when it cannot be asked. Against the address-space limit it tells the
// room that is left.
int64_t addressSpaceBytes();

// The largest resident set this process has had so far (since the last
// resetPeakResidentBytes), in bytes; 0 when it cannot be asked.
int64_t peakResidentBytes();
// From here on every allocation of a mebibyte and more (the rows of a
// decoded image, a wide level's row buffers) is mapped from the system and
// unmapped when freed. The allocator would otherwise take them from its
// arenas once one such block was freed, and the arenas of the workers keep
// the freed pages resident. Called once at start-up, before any worker runs.
void returnLargeAllocationsToSystem();
// Gives the allocator's free memory back to the system: the pages of what
// earlier work freed (keypoints, descriptors, search trees) stay resident
// in the allocator's arenas otherwise, outside every budget.
void releaseFreeHeap();
// Gives the allocator's free memory back to the system and starts the peak
// over from the resident set that is left, so that one process can measure
// the peaks of several runs in turn; false when the system does not allow
// it (the peak then stays the lifetime's).
bool resetPeakResidentBytes();

} // namespace vdr::platform
