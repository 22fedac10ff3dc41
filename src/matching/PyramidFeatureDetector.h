#pragma once

// The alternative detector: FAST-9 corners on a 16-level pyramid with a
// per-pixel threshold from the local contrast, ranked by the Harris measure,
// spread over the image by two grid passes, oriented by the intensity
// centroid and described by 256 rotated intensity comparisons.

#include <cstdint>
#include <memory>
#include <vector>

#include "matching/GreyImage.h"
#include "matching/Keypoint.h"

namespace vdr {

struct PyramidKeypoint {
    float x = 0.0f; // pixels of the bordered level
    float y = 0.0f;
    float angle = -1.0f;
    float response = 0.0f;
    float size = 0.0f;
    int32_t level = 0;
    int32_t cellKey = 0;
};

class PyramidFeatureDetector {
public:
    void buildPyramid(const GreyImage& grey);
    void detect(std::vector<PyramidKeypoint>& keypoints);
    // Appends one binary keypoint per corner, in full-resolution pixels
    // (scaleX, scaleY: the detection image's sides against the full
    // image's, at most 1).
    void describe(std::vector<PyramidKeypoint>& keypoints, KeypointList& list, double scaleX, double scaleY);

    int32_t maxFeatures = 2560;
    double scaleFactor = 1.33;
    int32_t edgeThreshold = 27;
    int32_t pointsPerTest = 2;
    int32_t scoreKind = 0;
    int32_t patchSize = 31;
    int32_t border = 25;
    int32_t levelCount = 16;
    std::vector<std::unique_ptr<GreyImage>> levels;
    std::vector<std::unique_ptr<GreyImage>> thresholdMaps;
};

// Deletes every image of the list and empties it.
void clearImageList(std::vector<std::unique_ptr<GreyImage>>& images);

// Threshold helpers of the pyramid detector.
std::unique_ptr<GreyImage> contrastImage(const GreyImage& image);
std::unique_ptr<GreyImage> max3x3(const GreyImage& image);
void toFastThresholds(GreyImage& image);
std::unique_ptr<GreyImage> fastThresholdMap(const GreyImage& image, int32_t targetWidth, int32_t targetHeight);
std::unique_ptr<GreyImage> withBorder(const GreyImage& image, int32_t border);
// FAST-9 corners of a bordered level, after non-maximum suppression.
void detectFast(const GreyImage& level, const GreyImage& thresholds, int32_t edgeThreshold,
                std::vector<PyramidKeypoint>& out);
// The largest threshold at which the pixel at `centre` is still a corner.
int32_t fastCornerScore(const uint8_t* centre, int32_t stride, int32_t threshold);

} // namespace vdr
