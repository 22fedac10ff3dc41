#include "panorama/HotspotSet.h"

#include "io/ProjectHotspots.h"

namespace vdr {

void HotspotSet::add(HotspotEntry* entry)
{
    if (entry)
        items.emplace_back(entry);
}

void HotspotSet::clear()
{
    for (auto& entry : items)
        if (entry)
            releaseHotspotParts(*entry);
    items.clear();
}

} // namespace vdr
