#pragma once

// Which outputs a save dialog is opened for, and which output format
// cannot hold the panorama when a render checks them: 0 the image, 1 the
// HDR image, 2 both.

#include <cstdint>

namespace vdr {

enum class tSaveDialogInitState : int32_t {
    imageFormatUnfit = 0,
    hdrFormatUnfit = 1,
    bothFormatsUnfit = 2,
};

} // namespace vdr
