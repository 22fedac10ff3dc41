#include "platform/PageMemory.h"

#include <sys/mman.h>

namespace vdr::platform {

uint8_t* allocatePages(size_t bytes)
{
    void* memory = mmap(nullptr, bytes > 0 ? bytes : 1, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return memory == MAP_FAILED ? nullptr : static_cast<uint8_t*>(memory);
}

void releasePages(uint8_t* memory, size_t bytes)
{
    if (memory != nullptr)
        munmap(memory, bytes > 0 ? bytes : 1);
}

} // namespace vdr::platform
