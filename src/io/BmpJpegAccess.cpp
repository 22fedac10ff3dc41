#include "io/BmpJpegAccess.h"

namespace vdr {

// Placeholder until the built-in BMP and JPEG readers land with the image
// input/output subsystem, which replaces this file. Nothing can be read yet,
// so every read fails.
bool readBmpOrJpeg(PanoImage&, const std::wstring&, ColorManagement*)
{
    return false;
}

} // namespace vdr
