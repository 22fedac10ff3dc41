#include "panorama/PanoramaState.h"

namespace vdr {

void PanoramaState::reset()
{
    PanoramaState fresh;
    fresh.documentNumber = documentNumber;
    fresh.lastLdrFormat = lastLdrFormat;
    fresh.lastHdrFormat = lastHdrFormat;
    fresh.hasProjectFile = hasProjectFile;
    fresh.modified = modified;
    fresh.imagesPresent = imagesPresent;
    fresh.classicAlignment = classicAlignment;
    fresh.stage = 1;
    *this = fresh;
}

} // namespace vdr
