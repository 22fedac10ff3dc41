#include "io/HotspotEntry.h"

#include "image/PanoImage.h"

namespace vdr {

HotspotEntry::HotspotEntry() = default;

// Out of line so that the frame images are destroyed where PanoImage is
// complete. The point list and the images the entry only refers to go with
// the hotspot set.
HotspotEntry::~HotspotEntry() = default;

} // namespace vdr
