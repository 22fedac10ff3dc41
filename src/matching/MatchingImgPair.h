#pragma once

// One overlapping pair of input images: the two image positions, their sizes
// and focal lengths, the candidate matches the neighbour search produced,
// the control points that survived RANSAC or were placed by hand, and
// private copies of both images' lens distortions. Project files store the
// pair in the form written by `write`.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "matching/ControlPoint.h"
#include "matching/MatchingTypes.h"
#include "registration/ImageDistortion.h"

namespace vdr {

class InputImages;
struct _REGISTRATION_CONFIG;

// The second image's grid cell relative to the first image's cell; -1 when
// there is no grid or the images are not placed by it. Columns wrap, so the
// last column counts as left of column 0.
enum tGridPair : int32_t {
    gridPairNone = -1,
    gridPairLeft = 0,
    gridPairRight = 1,
    gridPairUp = 2,
    gridPairDown = 3,
    gridPairLeftUp = 4,
    gridPairRightUp = 5,
    gridPairLeftDown = 6,
    gridPairRightDown = 7,
    gridPairSameCell = 8,
    gridPairNotAdjacent = 9,
};

class MatchingImgPair {
public:
    using ImageDistortion = KvRegistration::ImageDistortion;

    // An empty pair (every field zero or null); the project reader fills it.
    MatchingImgPair() = default;
    // Builds the candidate matches from the keypoint links of images index1
    // and index2; linkCount is the number of links the caller counted with
    // the same rule. The distortions are the images' own (copied here, only
    // when both are given).
    MatchingImgPair(const InputImages& images, int32_t index1, int32_t index2, tpoint size1, tpoint size2,
                    double focal1, double focal2, int32_t linkCount, const ImageDistortion* distortion1,
                    const ImageDistortion* distortion2, bool tentative);
    // A pair whose candidates are copies of matchList (errors -1, flags and
    // marks cleared), with indices 0 and 1.
    static std::unique_ptr<MatchingImgPair> clone(tpoint size1, tpoint size2, double focal1, double focal2,
                                                  const std::vector<ControlPoint>& matchList,
                                                  const ImageDistortion* distortion1,
                                                  const ImageDistortion* distortion2);
    // A deep copy: every field, both lists and the distortion copies.
    std::unique_ptr<MatchingImgPair> copy() const;

    MatchingImgPair(const MatchingImgPair&) = delete;
    MatchingImgPair& operator=(const MatchingImgPair&) = delete;
    ~MatchingImgPair();

    // The stored form. `read` takes the switches the project reader derives
    // from the file's format version (below 14: no stored referenceCount;
    // 16 and later: 72-byte records; 20 and later: the distortion byte) and
    // the panorama's image count. It returns false, and leaves the pair as it
    // was, on a short or bad record: a negative or oversized point count, an
    // image index outside [0, imageCount), or a stream error.
    bool read(std::istream& stream, bool referenceFromList, bool longRecords, bool distortionBlock,
              int32_t imageCount);
    // Always the newest form; false when the stream is in a hard error state.
    bool write(std::ostream& stream) const;

    // Appends a control point (bit 1 of flags added when manual); returns its index.
    int32_t addControlPoint(double x1, double y1, double x2, double y2, bool manual, uint8_t flags);
    // Thins the control points to at most maxPoints, keeping them spread.
    void areaFilter(int32_t maxPoints);
    // True when the mean displacement between the two images' points is
    // below 5% of the first image's diagonal (an exposure stack).
    bool isStackPair() const;
    // Filters `matches` into `controlPoints` by RANSAC.
    void ransacFilter(bool requireRatio, bool wide, const _REGISTRATION_CONFIG& config, int32_t gridPair,
                      _tpointd expectedOverlap, double gridAngle, bool rowOrder);

    // Group mark while connected groups are built.
    uint8_t flag = 0;
    int32_t index1 = 0;
    int32_t index2 = 0;
    tpoint size1;
    tpoint size2;
    double focal1 = 0.0;
    double focal2 = 0.0;
    int32_t referenceCount = 0;
    int32_t overlapCount = 0;
    std::vector<ControlPoint> matches;
    std::vector<ControlPoint> controlPoints;
    double rmsError = 0.0;
    uint8_t tentative = 0;
    uint8_t unusedFlag = 0;
    uint8_t stackPair = 0;
    uint8_t gridRestricted = 0;
    // Both present or both null.
    std::unique_ptr<ImageDistortion> distortion1;
    std::unique_ptr<ImageDistortion> distortion2;
};

// The distortion block of the stored form: a, b, c, d, shiftX, shiftY,
// shiftXWide, shiftYWide, lensKind, focal.
inline constexpr int64_t pairDistortionBlockSize = 76;
// Bytes of a stored pair before its control points.
inline constexpr int64_t pairHeaderSize = 36;

} // namespace vdr
