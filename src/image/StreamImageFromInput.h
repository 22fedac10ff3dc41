#pragma once

// The disk-backed copy of an input image's in-memory image, which the
// stream-backed image samplers sample. The scaling subsystem owns it.

#include <memory>

#include "image/StreamImage.h"

namespace vdr {

class ColorManagement;
class PanoImage;
struct InputMask;

// A new stream image, registered with the image system, of the image's
// working size and pixel type holding a copy of its rows, with the mask
// written into its fourth channel (feathered, or a radial falloff without a
// mask, when `feather` is set). An image without pixel storage is reloaded
// for the copy (colorManagement is handed to the reload) and freed again.
// Never null: when the pixels cannot be had, every pixel of the copy is the
// type's empty pixel and readFailed (when given) is set to true; it is set
// to false otherwise. Raises std::bad_alloc when memory runs out.
std::unique_ptr<KvRenderer::StreamImage> streamImageFromInput(PanoImage& image, const InputMask& mask,
                                                              bool feather, ColorManagement* colorManagement,
                                                              bool* readFailed = nullptr);

} // namespace vdr
