#include "panorama/InputMask.h"

#include <cstring>

#include "image/BaseImage.h"

namespace vdr {

InputMask::~InputMask() = default;

void InputMask::assign(const InputMask& other)
{
    bits.reset();
    picture.reset();
    if (other.bits) {
        bits = bitMask(other.bits->width, other.bits->height);
        for (int32_t y = 0; y < bits->height; ++y)
            std::memcpy(bits->data.get() + static_cast<int64_t>(y) * bits->stride,
                        other.bits->data.get() + static_cast<int64_t>(y) * other.bits->stride,
                        static_cast<size_t>(bits->stride));
    }
    if (other.picture) {
        const tbaseImageData& source = *other.picture;
        picture = std::make_unique<tbaseImageData>(source.width, source.height, source.pixelType);
        const size_t rowBytes = static_cast<size_t>(source.width) * static_cast<size_t>(source.bytesPerPixel);
        for (int32_t y = 0; y < source.height; ++y)
            std::memcpy(picture->getRow(y), source.getRow(y), rowBytes);
    }
}

void InputMask::setBits(std::unique_ptr<BitMask> mask)
{
    bits = std::move(mask);
}

void InputMask::moveTo(InputMask* target)
{
    if (!target || target == this)
        return;
    target->bits = std::move(bits);
    target->picture = std::move(picture);
}

// Interim bodies until the apply and feather operations land.
void InputMask::applyToImage(tbaseImageData&) const {}
void InputMask::applyOrFeather(tbaseImageData&) const {}
void InputMask::applyToStreamImage(KvRenderer::StreamImage&) const {}
void InputMask::applyOrFeatherStream(KvRenderer::StreamImage&) const {}

} // namespace vdr
