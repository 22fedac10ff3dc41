#pragma once

// The file system's last-write time of a file and a monotonic clock, as the
// batch list compares and throttles with them.

#include <cstdint>
#include <string>

namespace vdr::platform {

// The file's last-write time in 100-nanosecond ticks since 1601-01-01 00:00
// UTC (the batch list's unit); 0 when it cannot be read. A symbolic link
// answers for the file it leads to.
int64_t fileLastWriteTime(const std::wstring& path);

// True when the path itself is a regular file: not a folder, a symbolic
// link or anything else. False too when it cannot be asked.
bool isPlainFile(const std::wstring& path);

// A monotonic clock in nanoseconds, for phase times and throttles.
int64_t monotonicNanoseconds();

} // namespace vdr::platform
