#pragma once

// The mask of an input image (the 1-bit exclusion mask and the mask editor's
// picture of it) and the operations that write it into an image's fourth
// channel and feather that channel, for in-memory and stream images.
//
// Fourth channel: RGBA 8-bit and 16-bit hold transparency (255 / 65535
// empty), RGBA half and float hold opacity (0 empty). Empty here: 8-bit
// fourth byte 255; 16-bit (4096, 8192) 65280 or more; half zero, negative,
// infinite or NaN; float 0 or less.

#include <memory>

#include "panorama/BitMask.h"

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

class tbaseImageData;

struct InputMask {
    InputMask() = default;
    InputMask(const InputMask& other) { assign(other); }
    InputMask& operator=(const InputMask& other)
    {
        if (this != &other)
            assign(other);
        return *this;
    }
    ~InputMask();

    // None: the image has no mask.
    std::unique_ptr<BitMask> bits;
    // The mask editor's picture; kept and copied with the mask.
    std::unique_ptr<tbaseImageData> picture;

    // Deep copy of both.
    void assign(const InputMask& other);
    void setBits(std::unique_ptr<BitMask> mask);
    // Moves both into `target` (whose own are deleted); null does nothing.
    void moveTo(InputMask* target);

    // Writes the mask, sampled at the image's scale, into the fourth channel
    // of every pixel (set: empty, clear: opaque); without a mask nothing happens.
    void applyToImage(tbaseImageData& image) const;
    void applyToStreamImage(KvRenderer::StreamImage& image) const;
    // With a mask: apply, then feather from the empty pixels. Without one: a
    // radial falloff that never empties a pixel.
    void applyOrFeather(tbaseImageData& image) const;
    void applyOrFeatherStream(KvRenderer::StreamImage& image) const;
};

// A mask of the image's empty pixels, or null when none is empty.
std::unique_ptr<BitMask> maskEmptyPixels(const tbaseImageData& image);
// Distance feathering of the fourth channel from the empty pixels and the border.
void featherEmptyEdges(tbaseImageData& image);
void featherEmptyEdgesStream(KvRenderer::StreamImage& image);

} // namespace vdr
