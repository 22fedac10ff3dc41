#include "render/CaptionLineHeight.h"

#include <atomic>

namespace vdr {

namespace {
std::atomic<int32_t> lineHeight{10};
}

int32_t captionLineHeight()
{
    return lineHeight.load(std::memory_order_relaxed);
}

void setCaptionLineHeight(int32_t height)
{
    lineHeight.store(height, std::memory_order_relaxed);
}

} // namespace vdr
