#pragma once

// One correspondence between a point of the first and a point of the second
// image of a pair. The same record serves for candidate matches and control
// points, and project files store it byte for byte, so its layout is a file
// format: 72 bytes little-endian, or the older 64 bytes without `weight`.

#include <cstddef>
#include <cstdint>

namespace vdr {

// Bits of ControlPoint::flags.
inline constexpr uint8_t controlPointSelected = 0x1;
inline constexpr uint8_t controlPointManual = 0x2;

struct ControlPoint {
    // Pixels of each InputImage's full-resolution image.
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    // Keypoint orientations in radians; 0 for points added by hand.
    double angle1 = 0.0;
    double angle2 = 0.0;
    // Link distance of a candidate, -1 for hand-made and cloned points, the
    // optimiser's residual afterwards.
    double error = 0.0;
    uint8_t flags = 0;
    // 1 for points on the hull of the pair's points when marking was asked.
    uint8_t areaMark = 0;
    uint8_t reserved[6] = {0, 0, 0, 0, 0, 0};
    // Sum of the two keypoints' weights; 1 for hand-made points and 64-byte records.
    double weight = 0.0;

    bool manual() const { return (flags & controlPointManual) != 0; }
    bool samePositions(const ControlPoint& other) const
    {
        return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2;
    }

    static constexpr size_t recordSize = 72;
    static constexpr size_t shortRecordSize = 64;

    // The stored form; `bytes` holds recordSize (long) or shortRecordSize bytes.
    // Reading a short record sets weight to 1.0; the reserved bytes are
    // written as zeros and ignored when read.
    void encode(uint8_t* bytes, bool longRecord = true) const;
    static ControlPoint decode(const uint8_t* bytes, bool longRecord = true);
};

static_assert(offsetof(ControlPoint, flags) == 56 && offsetof(ControlPoint, weight) == 64 &&
                  sizeof(ControlPoint) == 72,
              "ControlPoint keeps the stored layout in memory too");

} // namespace vdr
