#pragma once

// One feature point with its descriptor blocks and the match-candidate slots
// the neighbour search fills, and the per-image list that owns them.

#include <cstdint>
#include <memory>
#include <vector>

namespace vdr {

struct KeypointCandidate {
    struct Keypoint* match = nullptr; // a point of another image, not owned
    int32_t matchImage = -1;
    double distance = 1000000.0;
    double ratio = 0.0;
};

struct Keypoint {
    Keypoint() = default;
    // Copies every field with its own duplicates of the descriptor blocks;
    // the copy's cellKey is 0, the candidate slots are copied as they are.
    Keypoint(const Keypoint& other);
    Keypoint& operator=(const Keypoint&) = delete;
    ~Keypoint() = default;

    int32_t level = 0;
    // Pixels of the full-resolution image once detection has converted them.
    float x = 0.0f;
    float y = 0.0f;
    float scale = 0.0f;
    float response = 0.0f;
    float angle = 0.0f;
    uint8_t mark = 0;
    uint8_t masked = 0;
    // Grid cell during grid selection: row << 16 | column.
    int32_t cellKey = 0;
    // 0: `descriptor`, 1: `binaryDescriptor`.
    int32_t descriptorKind = 0;
    std::unique_ptr<float[]> descriptor;         // 64 floats
    std::unique_ptr<uint8_t[]> binaryDescriptor; // 32 bytes
    float weight = 0.5f;
    int32_t imageIndex = 0;
    KeypointCandidate candidates[4];

    static constexpr int descriptorLength = 64;
    static constexpr int binaryDescriptorBytes = 32;
};

class KeypointList {
public:
    KeypointList() = default;
    KeypointList(const KeypointList&) = delete;
    KeypointList& operator=(const KeypointList&) = delete;
    ~KeypointList() { clear(); }

    // Deletes every keypoint; meanGrey and valid stay (callers reset them).
    void clear();
    // Makes this list, which must be empty, a deep copy of `other`, then
    // copies valid and meanGrey.
    void assign(const KeypointList& other);

    std::vector<Keypoint*> keypoints; // owned
    // Mean grey (0..255) of the last detection image; -1 until known.
    int32_t meanGrey = -1;
    // True once detection has run for the image's current pixels.
    bool valid = false;
};

} // namespace vdr
