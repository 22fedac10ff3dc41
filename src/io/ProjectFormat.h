#pragma once

// The fixed records at the head of a project file and the small codings the
// writer applies while it fills them: the 16-byte header with its save level
// and flag bytes, the 256-byte format block, the stored code of the
// single-row barrel mode, the fixed-point result geometry, the orientation
// angles of a single-row view matrix and the size of the preview picture.
// The body writers fill the inputs from the document; everything here is
// plain values so that each rule can be checked on its own.

#include <array>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "io/OutputMark.h"

namespace vdr {

class PanoramaOptions;

// The format version the writer stores; readers accept every version up to it.
inline constexpr uint8_t kProjectVersion = 53;
inline constexpr char kProjectMagic[4] = {'K', 'R', 'V', 'F'};
// Where the format block holds the project's identity, and the first
// version whose block may hold one.
inline constexpr int kProjectIdOffset = 240;
inline constexpr uint8_t kProjectIdVersion = 53;
// Where the format block holds the code that proves the identity was given
// by this installation (the 16 bytes before it).
inline constexpr int kProjectCodeOffset = 224;

// How far a document had come when it was saved; decides which sections follow.
inline constexpr uint8_t kSaveLevelImages = 0;
inline constexpr uint8_t kSaveLevelLayout = 1;
inline constexpr uint8_t kSaveLevelAligned = 2;
inline constexpr uint8_t kSaveLevelRendered = 3;
inline constexpr uint8_t kSaveLevelEverything = 4;

// flags1 and flags2 bits.
inline constexpr uint8_t kFlags1Always = 1;
inline constexpr uint8_t kFlags1Interpolation = 2;
inline constexpr uint8_t kFlags1PanoramaAngle = 4;
inline constexpr uint8_t kFlags1FillColour = 8;
inline constexpr uint8_t kFlags1FillGaps2 = 16;
inline constexpr uint8_t kFlags1HdrSingleRow = 64;
inline constexpr uint8_t kFlags1Document = 128;
inline constexpr uint8_t kFlags2Always = 1;
inline constexpr uint8_t kFlags2AdaptiveBlending = 2;
inline constexpr uint8_t kFlags2FocalNotice = 4;
inline constexpr uint8_t kFlags2MultiRow = 8;
inline constexpr uint8_t kFlags2Brackets = 16;
inline constexpr uint8_t kFlags2CpOptimize = 32;
inline constexpr uint8_t kFlags2OptimizeR = 64;
inline constexpr uint8_t kFlags2OptimizeF = 128;

struct ProjectHeader {
    uint8_t version = kProjectVersion;
    uint8_t saveLevel = kSaveLevelImages;
    int8_t workMegapixels = -1; // stored as the byte 255 when unset
    uint8_t focalSettingsCurrent = 1;
    uint8_t flags1 = kFlags1Always;
    uint8_t flags2 = kFlags2Always;
    int32_t imageCount = 0;

    bool multiRow() const { return (flags2 & kFlags2MultiRow) != 0; }

    // The 16 stored bytes: magic, the six bytes, two bytes 0, imageCount.
    bool write(std::ostream& out) const;
    // False when the stream ends early or the magic is not ours; a version
    // above kProjectVersion is the caller's to refuse.
    bool read(std::istream& in);
};

// What the header takes from the document besides its options.
struct ProjectHeaderState {
    int32_t stage = 0;                  // pipeline stage
    bool hasHotspot = false;            // the hotspot set holds at least one
    bool editedResultWithSteps = false; // an edited result image with edit steps
    bool focalChanged = false;          // the state's focal-change flag
    int32_t mode = 0;                   // 0 single-row, 1 document, 2 multi-row
    bool panoramaAngleSet = false;      // single-row panorama with its angle set
    bool hdrSingleRow = false;          // single-row panorama in HDR mode
    bool brackets = false;              // multi-row panorama with exposure brackets
};

uint8_t projectSaveLevel(int32_t stage, bool hasHotspot, bool editedResultWithSteps, bool layoutValid);
// The header without imageCount, which the body writer sets.
ProjectHeader makeProjectHeader(const PanoramaOptions& options, const ProjectHeaderState& state);

// The 256-byte block after the header; bytes not held here are stored as 0.
struct FormatBlock {
    int32_t formatFlags = 0;
    int32_t stateWordA = 0;
    int32_t interpolationMode = 0;
    // The project's identity, in the block's last 16 bytes: earlier writers
    // left them 0, which reads as none, and earlier readers skip them.
    ProjectId projectId{};
    // The installation's code of the identity, in the 16 bytes before it
    // (0 when there is none); a reader that does not know it skips them.
    std::array<uint8_t, 16> projectCode{};

    bool write(std::ostream& out) const;
};

struct FormatBlockState {
    bool firstImageCompatibleDistortion = false;
    bool renderedOnce = false;
    bool imagesChanged = false;
    int32_t stateWordA = 0;
};

FormatBlock makeFormatBlock(const PanoramaOptions& options, const FormatBlockState& state);

// A new random project identity.
ProjectId newProjectId();
// The identity of a project file that stores none, from the path it was
// read from: the same file reads as the same project every time, until a
// save stores the identity in it.
ProjectId projectIdOfPath(const std::wstring& path);

// The stored code of the single-row barrel mode: 128 is 2, v >= 2 is v + 1,
// 0 and 1 (and anything below) stay.
int32_t encodeSrBarrelMode(int32_t mode);
// value x 256 truncated toward zero (saturating at the int32 range, NaN 0).
int32_t fixedPoint256(double value);

// Folds yaw, pitch and roll (radians) so that pitch lies in [-pi/2, pi/2]
// and yaw and roll in [0, 2 pi), turning yaw and roll by pi when pitch is
// mirrored, and returns them in degrees.
void normaliseOrientationDegrees(double& yaw, double& pitch, double& roll);
// The stored yaw, pitch and roll (degrees) of a row-major 4 x 4 view matrix.
void orientationFromViewMatrix(const double matrix[16], double& yaw, double& pitch, double& roll);

// The preview picture's size for a canvas of width x height: at most
// 280 x 56 with the canvas's proportions. False for an empty canvas.
bool projectThumbnailSize(int32_t width, int32_t height, int32_t& outWidth, int32_t& outHeight);
inline constexpr int32_t kThumbnailMaxWidth = 280;
inline constexpr int32_t kThumbnailMaxHeight = 56;

} // namespace vdr
