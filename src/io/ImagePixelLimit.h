#pragma once

// The largest image any reader of outside files accepts, shared by the
// program and its image plug-ins (which include this header on its own: it
// depends on nothing of the core library).
//
// 2^30 pixels (1,073,741,824: 46340 x 23170, or 65500 x 16393). The largest
// camera frames, pixel-shift composites of 100-megapixel sensors included,
// stay below 410 megapixels; a large-format sheet scanned at 6400 dpi is
// 820 megapixels, and an earlier 360-degree panorama of 40000 x 20000 that
// is loaded again as a view is 800. All of these load. A header claims its
// size in a few bytes, and a claim of 60000 x 60000 (3.6 gigapixels, 14 GB
// at four bytes a pixel) costs minutes of decoding and the swap folder's
// whole disk before its data are found to be missing: above the limit a
// reader refuses before it allocates anything.

#include <cstdint>
#include <string>

namespace vdr {

inline constexpr int64_t kMostImagePixels = int64_t(1) << 30;

inline bool exceedsPixelLimit(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width > kMostImagePixels / height;
}

// The reason a reader gives, in the readers' language (English, as the
// decoders' own texts): the size and the limit; the caller adds the file.
inline std::string pixelLimitReason(int64_t width, int64_t height)
{
    return "the image is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " +
           std::to_string(kMostImagePixels) + " pixels an image may have";
}

} // namespace vdr
