#include "matching/GreyImage.h"

#include <cstdlib>
#include <new>

namespace vdr {

GreyImage::GreyImage(int32_t w, int32_t h) : width(w == 0 ? 1 : w), height(h == 0 ? 1 : h)
{
    if (width < 0 || height < 0)
        throw std::bad_alloc();
    data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * static_cast<size_t>(height)));
    if (!data)
        throw std::bad_alloc();
    data[0] = 0;
}

GreyImage::~GreyImage()
{
    std::free(data);
}

} // namespace vdr
