#pragma once

#include <cstdint>

namespace vdr {

// The processor feature flags that choose the half-float conversion path and
// the interpolation kernel level. Read once at start-up from CPUID leaf 1,
// before any image exists; only read afterwards (tests excepted, see below).
struct CpuFeatureFlags {
    uint8_t sse = 0;   // EDX bit 25
    uint8_t sse2 = 0;  // EDX bit 26
    uint8_t fma = 0;   // ECX bit 12 (and the OS saves the YMM state)
    uint8_t sse41 = 0; // ECX bit 19
    uint8_t f16c = 0;  // ECX bit 29 (and the OS saves the YMM state)
    uint8_t readGuard = 0; // set once the flags were read; a second read does nothing
};

// The process-wide flags.
extern CpuFeatureFlags cpuFeatureFlags;

// Reads CPUID leaf 1 into cpuFeatureFlags unless they were read already.
void readCpuFeatureFlags();

// The flags the processor really has (independent of any override).
CpuFeatureFlags detectCpuFeatureFlags();

namespace testing {
// Test-only: replaces the flags so that lower kernel levels and the table
// half-conversion path run on this machine. A flag the processor lacks is
// never switched on; restoreCpuFeatureFlags() returns to what was detected.
// Call only while no worker runs a kernel.
void overrideCpuFeatureFlags(const CpuFeatureFlags& wanted);
void restoreCpuFeatureFlags();

// Scoped form of the override.
class ScopedCpuFeatureFlags {
public:
    explicit ScopedCpuFeatureFlags(const CpuFeatureFlags& wanted);
    ~ScopedCpuFeatureFlags();
    ScopedCpuFeatureFlags(const ScopedCpuFeatureFlags&) = delete;
    ScopedCpuFeatureFlags& operator=(const ScopedCpuFeatureFlags&) = delete;

private:
    CpuFeatureFlags saved_;
};
} // namespace testing

} // namespace vdr
