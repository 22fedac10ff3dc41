#pragma once

// The panorama's hotspots (linked areas of the web viewer) in drawing order.
// The set owns its entries and, with them, what an entry itself does not
// release: the outline points and the references to its bitmaps.

#include <memory>
#include <vector>

#include "io/HotspotEntry.h"

namespace vdr {

class HotspotSet {
public:
    HotspotSet() = default;
    HotspotSet(const HotspotSet&) = delete;
    HotspotSet& operator=(const HotspotSet&) = delete;
    ~HotspotSet() { clear(); }

    // Appends an entry (made with new); the set owns it from now on.
    void add(HotspotEntry* entry);
    void add(std::unique_ptr<HotspotEntry> entry) { add(entry.release()); }
    // Releases every entry with its points and bitmaps.
    void clear();
    bool empty() const { return items.empty(); }

    std::vector<std::unique_ptr<HotspotEntry>> items;
};

} // namespace vdr
