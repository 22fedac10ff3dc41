#include "panorama/BitMask.h"

#include <cstring>

namespace vdr {

BitMask& bitMask(BitMask& mask, int32_t width, int32_t height)
{
    width = width < 0 ? 0 : width;
    height = height < 0 ? 0 : height;
    mask.width = width;
    mask.height = height;
    mask.stride = (width + 7) / 8;
    const size_t bytes = static_cast<size_t>(mask.stride) * static_cast<size_t>(height);
    mask.data = std::make_unique<uint8_t[]>(bytes > 0 ? bytes : 1); // value-initialised: all clear
    return mask;
}

std::unique_ptr<BitMask> bitMask(int32_t width, int32_t height)
{
    if (width < 0 || height < 0)
        return nullptr;
    auto mask = std::make_unique<BitMask>();
    bitMask(*mask, width, height);
    return mask;
}

} // namespace vdr
