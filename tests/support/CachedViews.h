#pragma once

// Views handed to a render as a load leaves them: the render frees the full
// pixels of a view and reads them back from its cache file, so a view made
// in code needs that file as well.

#include <memory>

namespace vdr {
class InputImage;
class PanoImage;
class PanoramaMultiRow;
} // namespace vdr

namespace korvane::test {

// Writes the full image into a new temporary BMP file in the test's work
// folder and links that as its cache file. False when it was not written.
bool cacheAsWorkFile(vdr::PanoImage& full);

// Appends the view to the panorama's images, selected, with its work image
// a copy of its full one, which is cached as above. False when the cache
// file was not written.
bool addSelectedView(vdr::PanoramaMultiRow& p, std::unique_ptr<vdr::InputImage> view);

} // namespace korvane::test
