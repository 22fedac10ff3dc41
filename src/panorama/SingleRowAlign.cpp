#include "panorama/SingleRowAlign.h"

namespace vdr::singlerow {

// The alignment itself comes with the single-row pipeline; until then an
// aligner leaves the images as they are and reports failure.
int32_t OldSingleRowAlign::align(InputImages&, bool, bool, bool, InternalCMS&)
{
    return 0;
}

bool OldSingleRowAlign::setup(bool estimate, PanoramaOptions* settings, bool legacyModel, bool skipSearch)
{
    estimateFocal = estimate;
    config = settings;
    legacy = legacyModel;
    skipOverlapSearch = skipSearch;
    return skipOverlapSearch;
}

int32_t SingleRowAlign::align(InputImages& images, bool warpSingle, bool determineLens, bool keepVignetting,
                              InternalCMS& cms)
{
    return OldSingleRowAlign::align(images, warpSingle, determineLens, keepVignetting, cms);
}

} // namespace vdr::singlerow
