#include "platform/CpuFeatures.h"

#include <cpuid.h>

namespace vdr {

CpuFeatureFlags cpuFeatureFlags;

namespace {

// The VEX-encoded FMA and F16C instructions are usable only when the
// operating system saves the YMM registers on a context switch.
bool osSavesYmmState(unsigned ecx)
{
    const bool osxsave = (ecx >> 27) & 1u;
    if (!osxsave)
        return false;
    unsigned lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (lo & 0x6u) == 0x6u; // XMM and YMM state enabled
}

} // namespace

CpuFeatureFlags detectCpuFeatureFlags()
{
    CpuFeatureFlags f;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return f;
    const bool ymm = osSavesYmmState(ecx);
    f.sse = (edx >> 25) & 1u;
    f.sse2 = (edx >> 26) & 1u;
    f.fma = ((ecx >> 12) & 1u) && ymm;
    f.sse41 = (ecx >> 19) & 1u;
    f.f16c = ((ecx >> 29) & 1u) && ymm;
    f.readGuard = 1;
    return f;
}

void readCpuFeatureFlags()
{
    if (cpuFeatureFlags.readGuard)
        return;
    cpuFeatureFlags = detectCpuFeatureFlags();
}

namespace testing {

void overrideCpuFeatureFlags(const CpuFeatureFlags& wanted)
{
    const CpuFeatureFlags real = detectCpuFeatureFlags();
    cpuFeatureFlags.sse = wanted.sse && real.sse;
    cpuFeatureFlags.sse2 = wanted.sse2 && real.sse2;
    cpuFeatureFlags.fma = wanted.fma && real.fma;
    cpuFeatureFlags.sse41 = wanted.sse41 && real.sse41;
    cpuFeatureFlags.f16c = wanted.f16c && real.f16c;
    cpuFeatureFlags.readGuard = 1;
}

void restoreCpuFeatureFlags()
{
    cpuFeatureFlags = detectCpuFeatureFlags();
}

ScopedCpuFeatureFlags::ScopedCpuFeatureFlags(const CpuFeatureFlags& wanted)
    : saved_(cpuFeatureFlags)
{
    overrideCpuFeatureFlags(wanted);
}

ScopedCpuFeatureFlags::~ScopedCpuFeatureFlags()
{
    cpuFeatureFlags = saved_;
}

} // namespace testing

} // namespace vdr
