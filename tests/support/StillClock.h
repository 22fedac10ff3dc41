#pragma once

// The program's monotonic clock (vdr::nowNs, nowMs and Timer) standing
// still for the object's lifetime, moved only by the case: code that
// compares two moments (a reopen guard, an animation's frames) then sees
// the time the case means, however long a loaded machine takes between
// two of its lines. The real clock comes back at the end.

#include <atomic>
#include <cstdint>

#include "image/Helpers.h"

namespace korvane::test {

class StillClock {
public:
    explicit StillClock(int64_t startNs = 1'000'000'000'000)
    {
        now_ = startNs;
        vdr::testing::setClockSource([] { return now_.load(); });
    }
    ~StillClock() { vdr::testing::setClockSource(nullptr); }
    StillClock(const StillClock&) = delete;
    StillClock& operator=(const StillClock&) = delete;

    void advanceMs(int64_t ms) { now_ += ms * 1'000'000; }

private:
    static inline std::atomic<int64_t> now_ {0};
};

} // namespace korvane::test
