#pragma once

// The placement of the image-set overview from the optimised stage on:
// the table of each image's nearest neighbours by direction, and the
// force-directed relaxation in which every image repels every other,
// matched pairs attract each other strongly and neighbours weakly.
//
// Both run on the GUI thread; the placement seeds the thread-local
// generator with the image count, so an arrangement depends only on its
// inputs.

#include <cstdint>
#include <utility>
#include <vector>

namespace vdr {

class InputImage;

// Up to four neighbours of one image: the angles (radians) and their
// positions in the image list (-1 an empty slot).
struct ImageNeighbours {
    double angle[4];
    int32_t neighbour[4];
};

struct LayoutPoint {
    double x = 0.0;
    double y = 0.0;
};

// Positions in the image list of a link's two images.
using LayoutLink = std::pair<int32_t, int32_t>;

// One record per image. A closer direction takes the first slot, in slot
// order, whose angle is larger; slots are not shifted, so the table holds
// close neighbours rather than the closest four in order.
void nearestImageNeighbours(std::vector<ImageNeighbours>& table, const std::vector<InputImage*>& images);

// 200 rounds over `count` positions in an area `height` x 1024; links of
// positions outside 0..count - 1 are ignored; distanceBase is the least
// distance below which links and neighbours no longer pull.
void forceDirectedLayout(double height, LayoutPoint* positions, const ImageNeighbours* table, int32_t count,
                         const LayoutLink* links, int32_t linkCount, double distanceBase);

} // namespace vdr
