#pragma once

#include <cstdint>
#include <vector>

namespace vdr::platform {

// The ICC profile the desktop publishes for the screen (the X11 root
// window's _ICC_PROFILE property). Empty when there is no display or the
// desktop publishes none: callers then use sRGB.
std::vector<uint8_t> monitorIccProfile();

} // namespace vdr::platform
