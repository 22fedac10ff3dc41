#pragma once

// Orientation and 64-value float descriptors of Hessian keypoints: a 33 x 33
// patch cut from the detector's pyramid at a size proportional to the
// keypoint's scale, oriented by its intensity centroid, turned upright, and
// summarised by Gaussian-weighted gradients over the sectors of two
// overlapping rings.

#include <cstdint>
#include <functional>
#include <vector>

#include "matching/FeatureDetector.h"
#include "matching/Keypoint.h"

namespace vdr {

// Half-widths of a disc of the given radius per row offset 0..radius, then a
// spare 0 (radius + 2 entries); the lower rows are evened so that the disc
// is symmetric about its diagonals.
std::vector<int32_t> buildDiscRows(int32_t radius);
// Orientation in radians of the intensity centroid of the disc around
// (cx, cy) of an 8-bit image with `stride` bytes per row.
float intensityCentroidAngle(const uint8_t* pixels, int32_t stride, int32_t cx, int32_t cy,
                             const std::vector<int32_t>& discRows, int32_t radius);

class DescriptorExtractor {
public:
    using Progress = std::function<void(double)>;
    static constexpr int32_t patchSize = 33;
    static constexpr int32_t patchCentre = 16;

    explicit DescriptorExtractor(const ResponsePyramid* pyramid);
    DescriptorExtractor(const DescriptorExtractor&) = delete;
    DescriptorExtractor& operator=(const DescriptorExtractor&) = delete;

    // Gives every keypoint an angle and a descriptor; keypoints whose window
    // leaves the level-0 image are deleted.
    void compute(KeypointList& list, const Progress& progress);

    // The patch of the window [left, right] x [top, bottom] of level 0.
    void extractPatch(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t* patch) const;
    // gradX and gradY: patchSize x patchSize scratch whose border cells are
    // zero.
    void describeKeypoint(Keypoint& keypoint, uint8_t* patch, float* gradX, float* gradY) const;

    const ResponsePyramid* pyramid = nullptr;
    int32_t orientationRadius = 10;
    std::vector<int32_t> discRows;
    std::vector<std::vector<int32_t>> regions;
    std::vector<float> weights;
};

// Turns a 33 x 33 patch by `angle` about its centre (bilinear, truncated).
void rotatePatch(const uint8_t* in, uint8_t* out, float angle);

} // namespace vdr
