#pragma once

// The outcome of seam creation for one input image, carried into multi-band
// blending: a grey map at the seam creator's resolution (255 keeps the
// accumulated pixel, 0 takes the image's) and its pyramid, so that every
// level of the blend reads a mask of matching coarseness.

#include <cstdint>
#include <memory>
#include <mutex>

#include "image/Geometry.h"
#include "render/blend/LaplacePyramid.h"

namespace KvRenderer {

class StreamImage;

class BlendMask {
public:
    // Takes ownership of the base mask (grey 8-bit) at the size of blend
    // level `firstLevel`; no levels yet.
    BlendMask(std::unique_ptr<StreamImage> baseMask, const vdr::trect& region, int32_t firstLevel, bool wrap);
    // Takes everything but the mutex; `other` is left without base mask,
    // with a zero region, no levels, wrap false and first level 0.
    BlendMask(BlendMask&& other) noexcept;
    BlendMask(const BlendMask&) = delete;
    BlendMask& operator=(const BlendMask&) = delete;
    virtual ~BlendMask();

    // Builds the mask pyramid for a blend pyramid of levelCount levels:
    // level 0 a copy of the base mask, each further level reduced from the
    // one before. Needs levelCount >= firstLevel.
    void buildLevels(int32_t levelCount);

    // The mask value in [0, 1] (steps of 1/255) at the position (x, y), given
    // as fractions of the level's width and height, for blend level `level`:
    // levels up to firstLevel + 1 read mask level 0, level L above reads the
    // mask level of the size of blend level L - 1. Reads rows with the calling
    // worker's slot and takes no lock of the mask.
    float sample(float x, float y, int32_t level) const;

    std::unique_ptr<StreamImage> baseMask;
    vdr::trect region{};
    int32_t firstLevel = 0;
    bool wrap = false;
    LaplacePyramid levels;
    std::mutex mutex;
};

} // namespace KvRenderer
