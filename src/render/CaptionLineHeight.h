#pragma once

// The line height of the captions of the image-set overview: the line
// spacing of the caption font once the 3D view has built it, 10 before that.
// The thumbnail canvas of the multi-row panorama reads it.

#include <cstdint>

namespace vdr {

int32_t captionLineHeight();
// Stored by the view when it builds its caption fonts.
void setCaptionLineHeight(int32_t height);

} // namespace vdr
