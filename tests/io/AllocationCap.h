#pragma once

// Fails every operator new above a byte limit on the calling thread while
// the object lives, as if memory had run out, and remembers the largest
// request, so that a reader fed hostile counts can be shown to allocate
// nothing large. Replaces the global operator new of the test binary.

#include <cstddef>

namespace korvane::test {

class ScopedAllocationCap {
public:
    explicit ScopedAllocationCap(size_t limit);
    ~ScopedAllocationCap();
    ScopedAllocationCap(const ScopedAllocationCap&) = delete;
    ScopedAllocationCap& operator=(const ScopedAllocationCap&) = delete;

    // The largest request made meanwhile, and whether one was refused.
    size_t largest() const;
    bool refused() const;
};

} // namespace korvane::test
