#include "view/tools/PairToolSupport.h"

#include <algorithm>

#include "image/PanoImage.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PairDetails.h"
#include "panorama/PanoramaSingleRow.h"

namespace vdr {

singlerow::PanoramaSingleRow* singleRowOf(PanoramaBase* panorama)
{
    return panorama && panorama->kind == kPanoramaSingleRow ? static_cast<singlerow::PanoramaSingleRow*>(panorama)
                                                            : nullptr;
}

bool pairRegion(const PanoramaBase* panorama, int32_t i, PairRegion& region)
{
    if (!panorama || i < 0 || i + 1 >= int32_t(panorama->images.size()))
        return false;
    const PanoImage* l = panorama->images[size_t(i)]->workImage.get();
    const PanoImage* r = panorama->images[size_t(i) + 1]->workImage.get();
    if (!l || !r)
        return false;
    region.left = l;
    region.right = r;
    region.top = std::max(r->positionY, l->positionY);
    region.bottom = std::min(l->positionY + l->height, r->positionY + r->height);
    region.x0 = r->positionX;
    region.x1 = r->positionX + r->overlapWidth;
    return true;
}

int32_t currentPair(const ProjectDocument* document, PanoramaBase* panorama)
{
    singlerow::PanoramaSingleRow* single = singleRowOf(panorama);
    if (!single || !document || !document->modeController)
        return -1;
    const int32_t i = document->modeController->currentIndex;
    return i >= 0 && i + 1 < int32_t(single->images.size()) && i < int32_t(single->pairs.size()) ? i : -1;
}

singlerow::PairDetails* pairRecord(PanoramaBase* panorama, int32_t i)
{
    singlerow::PanoramaSingleRow* single = singleRowOf(panorama);
    if (!single || i < 0 || i >= int32_t(single->pairs.size()))
        return nullptr;
    return single->pairs[size_t(i)].get();
}

} // namespace vdr
