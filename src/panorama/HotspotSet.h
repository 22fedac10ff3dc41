#pragma once

// The panorama's hotspots (linked areas of the web viewer) in drawing order
// (the last is topmost), the selected one and the animation clock. The set
// owns its entries and, with them, what an entry itself does not release:
// the outline points, the bitmap and sheet holders and the frames (the
// frame shown is taken out of its holder before the frames go, so each
// image is freed once).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "io/HotspotEntry.h"

namespace vdr {

class InputImage;

class HotspotSet {
public:
    // Empty, nothing selected, the clock not started.
    HotspotSet();
    // A deep copy of every item (points, sheet, frames and bitmap of its
    // own, the copy's bitmap on its rest frame); nothing selected, the clock
    // not started. The hotspot panel keeps such copies as snapshots.
    HotspotSet(const HotspotSet& other);
    HotspotSet& operator=(const HotspotSet&) = delete;
    ~HotspotSet() { clear(); }

    // Appends an entry (made with new); the set owns it from now on. The new
    // index, -1 for null.
    int32_t add(HotspotEntry* entry);
    int32_t add(std::unique_ptr<HotspotEntry> entry) { return add(entry.release()); }
    // Removes the entry (later ones move up) and deletes it; false when it
    // is null or not in the set.
    bool erase(HotspotEntry* entry);
    // Deletes an entry that is not (any more) in the items, with its points,
    // bitmaps and frames; clears `current` when it is the entry.
    void deleteItem(HotspotEntry* entry);
    // Deletes every item.
    void clear();
    bool empty() const { return items.empty(); }
    // The index of an item, -1 when it is not in the set.
    int32_t indexOf(const HotspotEntry* entry) const;

    // Replaces the entry by a new hotspot of `kind` with bitmap `name` and
    // the anchor pixel (none: the bitmap's centre) at the same place with
    // the same colours, placement, texts and options; the new one takes the
    // old one's index and, when the old one was selected, the selection.
    // The index, or -1 (nothing changed) when the entry is not in the set or
    // the new hotspot cannot be made.
    int32_t replaceKind(HotspotEntry* entry, int32_t kind, const std::wstring& name, const int32_t* anchor);

    // Advances the animations to now; true when a frame shown changed. The
    // first call only starts the clock. `hovered` is the item under the mouse.
    bool tick(const HotspotEntry* hovered);
    // The same at a given time (milliseconds of the monotonic clock).
    bool tickAt(const HotspotEntry* hovered, double nowMs);

    // Maps a view point onto a hotspot bitmap that placeHotspotBitmap has
    // oriented: true with the point's bitmap pixel when it lies on it.
    using BitmapPicker = std::function<bool(InputImage& bitmap, double& bitmapX, double& bitmapY)>;
    // The topmost hotspot at panorama pixel (x, y) of a W x H panorama,
    // null for none. A bitmap placed on the panorama is oriented over
    // `range` (pan min, pan max, tilt min, tilt max) in output kind
    // outputKind and asked of `pick`, which gives the pixel in it; anything
    // else with points or a bitmap is hit inside its repaint rectangle
    // (viewScale screen pixels per panorama pixel), the pixel then -1.
    HotspotEntry* hotspotAt(const double (&range)[4], int32_t outputKind, const BitmapPicker& pick, int32_t x,
                            int32_t y, int32_t W, int32_t H, double viewScale, double& bitmapX, double& bitmapY);

    HotspotEntry* current = nullptr;
    // Milliseconds; -1 before the first tick.
    double lastTick = -1.0;
    std::vector<std::unique_ptr<HotspotEntry>> items;
    // The last point added to a free-form polygon while it is drawn; x =
    // 2,147,483,647 means none.
    double lastPoint[2] = {2147483647.0, 0.0};
};

} // namespace vdr
