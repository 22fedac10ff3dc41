#pragma once

// The bundle adjustment's least-squares task: one residual per control point
// of the given pairs (the angle between the two viewing rays, in pixels of
// the first image), over the orientation, viewpoint and lens-group
// parameters of the images of one fit.

#include "registration/MinimizeTask.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vdr {
class InputImage;
class InputImages;
class MatchingImgPair;
class GridAlign;
} // namespace vdr

namespace vdr::KvRegistration {

// One lens group of a fit (built by the bundle adjustment from its priors).
struct LensGroupInfo {
    // 3 and 4 are the fisheye kinds; 0 takes no lens-coefficient fit.
    int32_t lensKind = 0;
    // Focal length in pixels; 0 or less: no bound.
    double minFocal = 0.0;
    double maxFocal = 0.0;
    // The group's focal length is a parameter.
    bool groupEnabled = false;
    // Its lens coefficients and shifts may be fitted (with the task's lens fit).
    bool lensFit = true;
    // With the coefficients, the centre shift is fitted too; else it keeps
    // its present value.
    bool shiftFit = true;
};

struct GroupParams {
    int32_t firstParameter = 0;
    int32_t parameterCount = 0;
    int32_t focalIndex = -1;
    int32_t lensIndex = -1;
    int32_t shiftIndex = -1;
    double focal = 0.0;
    std::array<double, 4> lens{};
    std::array<double, 4> shifts{};
    double focalUnit = 1.0;
    double lensScale = 1000.0;
    double viewpointAngleScale = 2.0;
    double viewpointOffsetScale = 100.0;
    int32_t lensKind = 0;
    bool lensActive = false;
    bool enabled = false;
    bool initialised = false;
};

// Parameter order of one image: yaw, pitch, roll, viewpoint yaw, viewpoint
// pitch, viewpoint x, y, z.
struct ImageParams {
    int32_t group = 0;
    std::array<int32_t, 8> index{-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<double, 8> start{};
    InputImage* image = nullptr;
    bool viewpoint = false;
    int32_t imageIndex = -1;
    double width = 0.0;
    double height = 0.0;
};

struct ControlPointTerm {
    int32_t slot1 = 0;
    int32_t slot2 = 0;
    int32_t kind1 = 0;
    int32_t kind2 = 0;
    // Relative to the image centre ((width - 1) / 2, (height - 1) / 2).
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double halfWidth1 = 0.0, halfHeight1 = 0.0, normaliser1 = 0.0;
    double halfWidth2 = 0.0, halfHeight2 = 0.0, normaliser2 = 0.0;
    bool wide1 = false, wide2 = false;
    double weight = 1.0;
};

struct ImagePose {
    double focal = 0.0;
    double yaw = 0.0, pitch = 0.0, roll = 0.0;
    double hfov = 0.0, vfov = 0.0;
    double gridYaw = 0.0, gridPitch = 0.0, gridRoll = 0.0;
    bool gridKnown = false;
    std::array<double, 16> transform{};  // 3 x 3 rotation in the first 9, or the 4 x 4 viewpoint transform
    std::array<double, 4> lens{};
    std::array<double, 4> shifts{};
    bool lensActive = false;
    int32_t lensKind = 0;
};

class MinimizePanoFeaturesTask : public MinimizeTask {
public:
    // pairs: the pairs in use; a pair whose images are not both among slots
    // adds no residuals. Image sizes are those of each image's full-size
    // image, the unit of the control points. An enabled grid bounds the
    // angles of its images and weighs residuals by their grid consistency.
    // captureRanks: each image's place (by image index, -1 unknown) in the
    // capture order of the panorama's own images, which decides the pairs
    // shot one after the other; without it, the loader's capture order.
    MinimizePanoFeaturesTask(const InputImages& images, const std::vector<MatchingImgPair*>& pairs,
                             const std::vector<int32_t>& slots, bool fitLens, bool fitViewpoint,
                             const std::vector<LensGroupInfo>& groups, const GridAlign* grid,
                             const std::vector<int32_t>* captureRanks = nullptr);
    ~MinimizePanoFeaturesTask() override;

    int32_t residualStructure(std::vector<std::pair<int32_t, int32_t>>& runs, int32_t parameter,
                              int32_t* counter) override;
    void parameterBounds(double* lower, double* upper, double* relative) override;
    void evaluate(const double* x, double* residuals, int32_t previousColumn, int32_t column,
                  const int32_t* runs) override;
    bool usesLineSearch() const override { return true; }
    void adjustParameters(const double* lower, const double* upper, double* x) override;

    void writeBack(int32_t slot);

    // 1 while minimising; 2 gives the unweighted per-point errors.
    int32_t residualMode = 1;
    std::vector<double> finalErrors;
    // Tasks of the residual loop of a full evaluation (0: the pool decides).
    int32_t maxTasks = 0;

    const std::vector<GroupParams>& groupParams() const { return groups_; }
    const std::vector<ImageParams>& imageParams() const { return images_; }
    const std::vector<ControlPointTerm>& terms() const { return terms_; }
    bool lensFit() const { return lensFit_; }
    bool viewpointFit() const { return viewpointFit_; }

    // The focal length in pixels a group starts from for an image of the
    // given width and field of view (degrees).
    static double startFocal(int32_t lensKind, double width, double fieldOfView);

private:
    struct ParameterRef {
        int32_t group = -1;  // group parameter when slot == -1
        int32_t slot = -1;
        int32_t which = 0;   // focal 0, lens 1..4, shift 5..8; image 0..7
    };

    void computePoses(const double* x, std::vector<ImagePose>& poses) const;
    double residual(const ControlPointTerm& t, const std::vector<ImagePose>& poses) const;
    std::vector<ImagePose>& cacheForCurrentThread();

    std::vector<LensGroupInfo> infos_;
    std::vector<GroupParams> groups_;
    std::vector<ImageParams> images_;
    std::vector<ControlPointTerm> terms_;
    std::vector<ParameterRef> refs_;
    std::vector<std::vector<ImagePose>> caches_;
    bool lensFit_ = false;
    bool viewpointFit_ = false;
    bool viewpointTaskWide_ = false;
    const GridAlign* grid_ = nullptr;
    int32_t imageCount_ = 0;
};

} // namespace vdr::KvRegistration
