#pragma once

// The picture of a computer mouse seen from above with its cable, the left
// button labelled "A" and the right one "B", that the help box shows for
// the 3D and flat views. Every pixel is fully opaque or fully transparent.

#include <array>
#include <cstddef>
#include <cstdint>

namespace vdr {

inline constexpr int32_t kMousePictureSize = 64;
inline constexpr std::size_t kMousePictureBytes = std::size_t(kMousePictureSize) * kMousePictureSize * 4;

// Row by row, each pixel as red, green, blue, opacity (0 or 255).
const std::array<uint8_t, kMousePictureBytes>& mousePicture();

} // namespace vdr
