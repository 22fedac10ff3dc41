#include "AllocationCap.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool capActive = false;
thread_local size_t capLimit = 0;
thread_local size_t capLargest = 0;
thread_local bool capRefused = false;

void* allocate(size_t size)
{
    if (capActive) {
        if (size > capLargest)
            capLargest = size;
        if (size > capLimit) {
            capRefused = true;
            throw std::bad_alloc();
        }
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(size_t size)
{
    return allocate(size);
}
void* operator new[](size_t size)
{
    return allocate(size);
}
// The nothrow forms too, so that every form of new meets the delete below.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}

namespace korvane::test {

ScopedAllocationCap::ScopedAllocationCap(size_t limit)
{
    capActive = true;
    capLimit = limit;
    capLargest = 0;
    capRefused = false;
}

ScopedAllocationCap::~ScopedAllocationCap()
{
    capActive = false;
}

size_t ScopedAllocationCap::largest() const
{
    return capLargest;
}

bool ScopedAllocationCap::refused() const
{
    return capRefused;
}

} // namespace korvane::test
