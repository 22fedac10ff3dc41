#pragma once

// Random-sample consensus over a pair's candidate matches: many trials run in
// parallel on the task pool, each fits a similarity (two matches) or a
// homography (four matches) and counts the candidates it explains; the best
// model is kept under a lock with tie-breaks on the inlier count, the mean
// distance and the iteration index, so the result does not depend on how
// the iterations are spread over the workers.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "matching/ControlPoint.h"
#include "matching/MatchingImgPair.h"
#include "matching/MatchingTypes.h"

namespace vdr {
class ThreadPool;
}

namespace vdr::KvMatching {

using Mat3 = std::array<std::array<double, 3>, 3>;

// What iterations work on: corrected positions, bytes 32..71 of the control
// point unchanged, then the stored positions.
struct WorkingRecord {
    double x1 = 0.0; // corrected
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double angle1 = 0.0;
    double angle2 = 0.0;
    double error = 0.0;
    uint8_t flagBytes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    double weight = 0.0;
    double rawX1 = 0.0; // as stored
    double rawY1 = 0.0;
    double rawX2 = 0.0;
    double rawY2 = 0.0;

    ControlPoint toControlPoint() const;
    bool sameRawPositions(const WorkingRecord& other) const
    {
        return rawX1 == other.rawX1 && rawY1 == other.rawY1 && rawX2 == other.rawX2 && rawY2 == other.rawY2;
    }
};
static_assert(sizeof(WorkingRecord) == 13 * sizeof(double), "a working record is 13 doubles");

// Everything the grid test needs besides the match.
struct GridTestParams {
    int32_t gridPair = gridPairNone;
    tpoint size1;
    tpoint size2;
    _tpointd expectedOverlap{-1.0, -1.0};
    double gridAngle = 0.0; // degrees
    double tolerance = 2.0; // the factor g
    bool rowOrder = false;
};

// wrap(a): a - 2 pi when a > pi, a + 2 pi when a < -pi, else a.
double wrapAngle(double a);
Mat3 mat3Mul(const Mat3& a, const Mat3& b);

class Ransac {
public:
    Ransac(const std::vector<ControlPoint>& candidates, const std::vector<ControlPoint>& samplePool,
           std::vector<ControlPoint>& output, int32_t& overlapCount, int32_t width1, int32_t height1,
           int32_t modelKind);
    virtual ~Ransac();
    Ransac(const Ransac&) = delete;
    Ransac& operator=(const Ransac&) = delete;

    using ImageDistortion = KvRegistration::ImageDistortion;

    int32_t execute(int32_t iterations, double threshold, double angleLimit, double similarityScaleLimit,
                    double homographyLimit, const ImageDistortion* distortion1, const ImageDistortion* distortion2,
                    double focal1, double focal2, tpoint size1, tpoint size2);
    int32_t executeRestricted(int32_t iterations, double threshold, double angleLimit, double similarityScaleLimit,
                              double homographyLimit, const ImageDistortion* distortion1,
                              const ImageDistortion* distortion2, double focal1, double focal2, tpoint size1,
                              tpoint size2, int32_t gridPair, _tpointd expectedOverlap, double gridAngle,
                              bool rowOrder);

    // One model fit with the dispatch checks; true for a valid model.
    bool fitModel(const WorkingRecord* sample, int32_t count, Mat3& model, double& scale, double& phi) const;
    void fitSimilarity(const WorkingRecord* sample, Mat3& model, double& scale, double& phi) const;
    void fitHomography(const WorkingRecord* sample, Mat3& model, double& scale, double& phi) const;
    bool inlierTest(const WorkingRecord& record, const Mat3& model, double phi, double& distance) const;
    static bool gridTest(const WorkingRecord& record, const GridTestParams& grid);
    // The grid tolerance factor g of a restricted run.
    static double gridTolerance(const ImageDistortion* distortion1, double focal1, tpoint size1);

    // The pool the iterations run on (the main pool unless a caller chooses another).
    ThreadPool* pool = nullptr;

    int32_t modelKind = 1;
    int32_t poolSize = 0;
    double threshold = 0.0;
    double angleLimit = 0.0;
    double similarityScaleLimit = 1.5;
    double homographyLimit = 1.5;
    int32_t bestCount = 0;
    double bestMean = 10000000.0;
    Mat3 bestModel{};
    int32_t bestIteration = 0;
    std::mutex bestLock;

private:
    struct Scratch;
    int32_t run(int32_t iterations, double threshold, double angleLimit, double similarityScaleLimit,
                double homographyLimit, const ImageDistortion* distortion1, const ImageDistortion* distortion2,
                double focal1, double focal2, tpoint size1, tpoint size2, const GridTestParams* grid);

    const std::vector<ControlPoint>& candidates_;
    const std::vector<ControlPoint>& samplePool_;
    std::vector<ControlPoint>& output_;
    int32_t& overlapCount_;
    int32_t width1_ = 0;
    int32_t height1_ = 0;
    std::vector<std::unique_ptr<Scratch>> scratch_; // per worker slot
};

} // namespace vdr::KvMatching
