#pragma once

// The processor time of the whole process or of the calling thread. Unlike
// the wall clock it does not grow while a busy machine runs other work, so
// a bound on the cost of a call ("fails at once", "no decode") holds however
// loaded the machine is, and still catches a call that does the work.

#include <chrono>
#include <ctime>

namespace korvane::test {

inline std::chrono::nanoseconds cpuTimeOf(clockid_t clock)
{
    timespec now {};
    ::clock_gettime(clock, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Every thread's, for calls whose libraries may spread their work.
inline std::chrono::nanoseconds processCpuTime()
{
    return cpuTimeOf(CLOCK_PROCESS_CPUTIME_ID);
}

inline std::chrono::nanoseconds threadCpuTime()
{
    return cpuTimeOf(CLOCK_THREAD_CPUTIME_ID);
}

} // namespace korvane::test
