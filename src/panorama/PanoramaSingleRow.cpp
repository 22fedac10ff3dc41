#include "panorama/PanoramaSingleRow.h"

namespace vdr::singlerow {

// The pair records these act on come with the single-row pipeline; without
// them there is nothing to redo.
bool PanoramaSingleRow::resetBlend(bool)
{
    return true;
}

bool PanoramaSingleRow::selectBlendPair(int32_t)
{
    return true;
}

} // namespace vdr::singlerow
