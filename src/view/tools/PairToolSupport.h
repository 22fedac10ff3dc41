#pragma once

// What the tools of single-row panoramas share: the panorama as one, the
// current pair and the overlap regions of pair i (images i and i + 1) in
// panorama pixels.

#include <cstdint>

namespace vdr {

class PanoImage;
class ProjectDocument;
class PanoramaBase;

namespace singlerow {
class PairDetails;
class PanoramaSingleRow;
} // namespace singlerow

struct PairRegion {
    const PanoImage* left = nullptr;
    const PanoImage* right = nullptr;
    // The shared rows, bounds inclusive.
    int32_t top = 0;
    int32_t bottom = 0;
    // x from the right image's left edge over its overlap width.
    int32_t x0 = 0;
    int32_t x1 = 0;
};

singlerow::PanoramaSingleRow* singleRowOf(PanoramaBase* panorama);
// The region of pair i; false for a pair outside the image list.
bool pairRegion(const PanoramaBase* panorama, int32_t i, PairRegion& region);
// The current pair index when there is a current overlap with its record
// (i + 1 < image count, i < pair count), else -1.
int32_t currentPair(const ProjectDocument* document, PanoramaBase* panorama);
// The record of pair i, or null.
singlerow::PairDetails* pairRecord(PanoramaBase* panorama, int32_t i);

} // namespace vdr
