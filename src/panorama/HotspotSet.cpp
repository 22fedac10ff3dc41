#include "panorama/HotspotSet.h"

#include <cmath>

#include "image/Helpers.h"
#include "io/HotspotBitmaps.h"
#include "panorama/HotspotAnimations.h"
#include "panorama/HotspotOperations.h"

namespace vdr {

HotspotSet::HotspotSet()
{
    // Built here so that no animation clock or tool pays for it later.
    static_cast<void>(hotspotAnimationList());
}

HotspotSet::HotspotSet(const HotspotSet& other) : HotspotSet()
{
    items.reserve(other.items.size());
    for (const auto& item : other.items)
        if (item)
            items.push_back(copyHotspot(*item));
}

int32_t HotspotSet::add(HotspotEntry* entry)
{
    if (!entry)
        return -1;
    items.emplace_back(entry);
    return static_cast<int32_t>(items.size()) - 1;
}

int32_t HotspotSet::indexOf(const HotspotEntry* entry) const
{
    if (!entry)
        return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == entry)
            return static_cast<int32_t>(i);
    return -1;
}

bool HotspotSet::erase(HotspotEntry* entry)
{
    const int32_t index = indexOf(entry);
    if (index < 0)
        return false;
    HotspotEntry* owned = items[size_t(index)].release();
    items.erase(items.begin() + index);
    deleteItem(owned);
    return true;
}

void HotspotSet::deleteItem(HotspotEntry* entry)
{
    if (!entry)
        return;
    if (current == entry)
        current = nullptr;
    freeHotspotParts(*entry);
    delete entry;
}

void HotspotSet::clear()
{
    for (auto& entry : items)
        if (entry)
            deleteItem(entry.release());
    items.clear();
    current = nullptr;
}

int32_t HotspotSet::replaceKind(HotspotEntry* entry, int32_t kind, const std::wstring& name, const int32_t* anchor)
{
    const int32_t index = indexOf(entry);
    if (index < 0)
        return -1;
    std::unique_ptr<HotspotEntry> made = createHotspot(entry->x, entry->y, entry->width, entry->height, kind,
                                                       entry->lineColour, entry->hoverColour, entry->transitions,
                                                       name, anchor);
    if (!made)
        return -1;
    made->embeddedWidth = entry->embeddedWidth;
    made->rotation = entry->rotation;
    made->embedded = entry->embedded;
    made->title = entry->title;
    made->href = entry->href;
    made->target = entry->target;
    made->legacyText = entry->legacyText;
    made->message = entry->message;
    made->extraText = entry->extraText;
    made->action = entry->action;
    made->transparency = entry->transparency;
    made->hoverTransparency = entry->hoverTransparency;
    const bool wasCurrent = current == entry;
    HotspotEntry* old = items[size_t(index)].release();
    items[size_t(index)] = std::move(made);
    deleteItem(old);
    if (wasCurrent)
        current = items[size_t(index)].get();
    return index;
}

bool HotspotSet::tick(const HotspotEntry* hovered)
{
    return tickAt(hovered, nowMs());
}

bool HotspotSet::tickAt(const HotspotEntry* hovered, double now)
{
    if (lastTick < 0.0) {
        lastTick = now;
        return false;
    }
    const double dt = (now - lastTick) * 0.001;
    bool changed = false;
    for (auto& item : items) {
        HotspotEntry& e = *item;
        if (e.kind != 14 || e.frames.empty())
            continue;
        const bool hoverOnly = e.mouseOverAnimation != 0;
        const bool isHovered = &e == hovered;
        if (e.iterations > 0 && e.loopsDone >= e.iterations && !hoverOnly)
            continue;
        if (hoverOnly && !isHovered && e.frame == 0)
            continue;
        const double count = static_cast<double>(e.frames.size());
        const int32_t shownBefore = e.frame;
        // A period from a damaged or hand-edited record (0, negative, not a
        // number, or so small that the step count overflows) would make the
        // clock run away: such an item rests.
        if (!(e.framePeriod > 0.0) || !std::isfinite(e.framePeriod)) {
            e.frame = 0;
        } else if (e.delayLeft >= 0.0 && !hoverOnly) {
            e.delayLeft -= dt;
        } else {
            e.elapsed += dt;
            if (e.elapsed >= e.framePeriod) {
                const double steps = std::floor(e.elapsed / e.framePeriod);
                const double next = e.frame + steps;
                // Reduced while still a double: steps may exceed any int.
                const double reduced = std::fmod(next, count);
                const double carried = e.elapsed - steps * e.framePeriod;
                if (next < count) {
                    e.frame = static_cast<int32_t>(next);
                    e.elapsed = carried;
                } else if (hoverOnly) {
                    if (e.frame > 0) {
                        e.frame = 0;
                    } else {
                        e.frame = static_cast<int32_t>(reduced);
                        e.elapsed = carried;
                    }
                } else {
                    ++e.loopsDone;
                    if ((e.iterations > 0 && e.loopsDone >= e.iterations) || isHovered) {
                        e.frame = 0;
                        // The restart keeps the time left over; otherwise
                        // every later tick would end the loop again at once.
                        e.elapsed = std::fmod(e.elapsed, e.framePeriod);
                    } else {
                        e.frame = static_cast<int32_t>(reduced);
                        e.elapsed = carried;
                    }
                }
                if (!std::isfinite(e.elapsed) || e.elapsed < 0.0)
                    e.elapsed = 0.0;
            }
        }
        if (e.frame != shownBefore)
            changed = true;
        showHotspotFrame(e, static_cast<int32_t>(
                                std::fmod(double(e.frame) + double(e.animationValue), count)));
    }
    lastTick = now;
    return changed;
}

HotspotEntry* HotspotSet::hotspotAt(const double (&range)[4], int32_t outputKind, const BitmapPicker& pick,
                                    int32_t x, int32_t y, int32_t W, int32_t H, double viewScale, double& bitmapX,
                                    double& bitmapY)
{
    bitmapX = bitmapY = -1.0;
    for (size_t i = items.size(); i-- > 0;) {
        HotspotEntry* entry = items[i].get();
        if (!entry)
            continue;
        const bool perspective = (entry->kind == 6 || entry->kind == 14) && entry->embedded == 1;
        if (perspective) {
            if (!entry->bitmap || !pick)
                continue;
            placeHotspotBitmap(*entry->bitmap, *entry, range, outputKind, W, H);
            double bx = -1.0, by = -1.0;
            if (pick(*entry->bitmap, bx, by)) {
                bitmapX = bx;
                bitmapY = by;
                return entry;
            }
            continue;
        }
        if (!entry->points && !entry->bitmap)
            continue;
        trect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        hotspotRepaintRect(*entry, W, H, r, viewScale);
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
            return entry;
    }
    return nullptr;
}

} // namespace vdr
