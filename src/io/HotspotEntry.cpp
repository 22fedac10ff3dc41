#include "io/HotspotEntry.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "image/BaseImage.h"
#include "image/PanoImage.h"

namespace vdr {

HotspotEntry::HotspotEntry() = default;

// Out of line so that the frame images are destroyed where PanoImage is
// complete. The point list and the images the entry only refers to go with
// the hotspot set.
HotspotEntry::~HotspotEntry() = default;

} // namespace vdr

namespace vdr {

namespace {

// Unit-square outlines of the four arrows (up, right, down, left).
constexpr double kArrowTemplates[4][7][2] = {
    {{0, 1}, {0.25, 0.5}, {0, 0.5}, {0.5, 0}, {1, 0.5}, {0.75, 0.5}, {1, 1}},
    {{0, 0}, {0.5, 0.25}, {0.5, 0}, {1, 0.5}, {0.5, 1}, {0.5, 0.75}, {0, 1}},
    {{0, 0}, {0.25, 0.5}, {0, 0.5}, {0.5, 1}, {1, 0.5}, {0.75, 0.5}, {1, 0}},
    {{1, 0}, {0.5, 0.25}, {0.5, 0}, {0, 0.5}, {0.5, 1}, {0.5, 0.75}, {1, 1}},
};
constexpr int kEllipsePoints = 64;

} // namespace

void freeHotspotPoints(HotspotEntry& entry)
{
    if (!entry.points)
        return;
    NodeList::Node* node = entry.points->head;
    while (node) {
        NodeList::Node* next = node->next;
        delete node;
        node = next;
    }
    delete entry.points;
    entry.points = nullptr;
}

void buildHotspotShape(HotspotEntry& entry)
{
    if (entry.kind < 0 || entry.kind > 4)
        return;
    freeHotspotPoints(entry);
    auto list = std::make_unique<NodeList>();
    auto add = [&](double px, double py) {
        auto* node = new NodeList::Node;
        node->x = entry.x + entry.width * px;
        node->y = entry.y + entry.height * py;
        list->append(node);
    };
    if (entry.kind < 4) {
        for (const auto& point : kArrowTemplates[entry.kind])
            add(point[0], point[1]);
    } else {
        for (int i = 0; i < kEllipsePoints; ++i) {
            const double angle = i * (2.0 * std::numbers::pi / kEllipsePoints);
            add(0.5 + 0.5 * std::cos(angle), 0.5 + 0.5 * std::sin(angle));
        }
    }
    entry.points = list.release();
}

} // namespace vdr
