#pragma once

// The panorama's hotspots (linked areas of the web viewer). The records and
// their editing come with the hotspot tools; the panorama only owns the set
// and empties it.

#include <memory>
#include <vector>

namespace vdr {

// One hotspot; its fields come with the hotspot tools.
struct Hotspot {
    virtual ~Hotspot() = default;
};

class HotspotSet {
public:
    void clear() { items.clear(); }
    bool empty() const { return items.empty(); }

    std::vector<std::unique_ptr<Hotspot>> items;
};

} // namespace vdr
