#pragma once

// Scale-space interest points by the determinant of the Hessian: a
// three-level pyramid convolved with second-derivative kernels of three
// sizes, maxima over space and neighbouring scales, and a quadratic fit in
// position and scale with contrast, edge and offset tests.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "matching/GreyImage.h"
#include "matching/Keypoint.h"
#include "matching/MatchingTypes.h"

namespace vdr {

struct _REGISTRATION_CONFIG;

// The tuning values the detector reads from the registration configuration.
struct FeatureDetectorSettings {
    static FeatureDetectorSettings fromConfig(const _REGISTRATION_CONFIG& config);

    double responseThreshold = 60.0;
    int32_t sampleStep = 2;
    double contrastThreshold = 8.0;
    double edgeRatio = 2.9;
    double maxOffset = 1.5;
};

// The detector's working data: three levels, each with three response maps
// (kernels 9, 11 and 15 pixels wide), addressed by scale index 3 level + kernel.
struct ResponsePyramid {
    static constexpr int levelCount = 3;
    static constexpr int kernelCount = 3;
    static constexpr int32_t kernelHalfWidth[kernelCount] = {4, 5, 7};
    static constexpr float kernelSigma[kernelCount] = {1.2f, 1.6f, 2.0f};

    struct Level {
        std::unique_ptr<GreyImage> image;
        std::vector<float> maps[kernelCount];
    };
    Level levels[levelCount];
    int32_t sampleStep = 1;
    // Per kernel: Dxx, Dyy, Dxy tables of size x size, row after row.
    std::vector<float> dxx[kernelCount];
    std::vector<float> dyy[kernelCount];
    std::vector<float> dxy[kernelCount];

    const GreyImage& image(int level) const { return *levels[level].image; }
    const std::vector<float>& map(int scaleIndex) const { return levels[scaleIndex / 3].maps[scaleIndex % 3]; }
    int32_t mapWidth(int scaleIndex) const { return levels[scaleIndex / 3].image->width; }
    int32_t mapHeight(int scaleIndex) const { return levels[scaleIndex / 3].image->height; }
};

class FeatureDetector {
public:
    using Progress = std::function<void(double)>;

    // Builds the pyramid and its response maps from `image`, which must
    // outlive the detector.
    FeatureDetector(const GreyImage* image, const FeatureDetectorSettings& settings, Progress progress);
    ~FeatureDetector();
    FeatureDetector(const FeatureDetector&) = delete;
    FeatureDetector& operator=(const FeatureDetector&) = delete;

    // Fills the empty `list` with the keypoints whose refined position lies
    // in `rect` (level-0 pixels, right and bottom exclusive); returns their number.
    int32_t detect(KeypointList& list, const trect& rect);

    // The grid selection of the multi-row pipeline: two passes of 10-pixel
    // cells, then two of the configuration's grid; true when any point went.
    bool selectKeypoints(KeypointList& list, const _REGISTRATION_CONFIG& config) const;

    // The response of map s nearest to the level-0 position (x, y) moved by
    // (dx, dy) map samples, clamped into the map.
    float sampleResponse(float x, float dx, float y, float dy, int s) const;

    const GreyImage* image = nullptr;
    Progress progress;
    FeatureDetectorSettings settings;
    std::unique_ptr<ResponsePyramid> pyramid;
    double responseThreshold = 60.0;
    int32_t sampleStep = 2;

private:
    struct Cell {
        float value = 0.0f;
        int32_t scale = -1;
    };
    void buildPyramid();
    void collectCandidates(std::vector<Keypoint*>& candidates, const trect& rect);
    void extractScaleMaxima(int c, int32_t stride, std::vector<Keypoint*>& candidates);
    bool refineKeypoint(Keypoint& k) const;
    void reportProgress() const;

    std::vector<Cell> cells_;
    int32_t cellColumns_ = 0;
    int32_t cellRows_ = 0;
};

} // namespace vdr
