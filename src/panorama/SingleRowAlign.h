#pragma once

// The aligners of single-row panoramas: they find the overlaps of
// neighbouring images and warp each image into its strip. The panorama base
// runs one on a single replaced image to warp it like the others.

#include <cstdint>

namespace vdr {

class InputImages;
class InternalCMS;
class PanoramaOptions;

namespace singlerow {

class GlobalAlign {
public:
    GlobalAlign() = default;
    GlobalAlign(const GlobalAlign&) = delete;
    GlobalAlign& operator=(const GlobalAlign&) = delete;
    virtual ~GlobalAlign() = default;

    // Aligns the images (warpSingle: only warp each image, no overlap
    // search); 1 on success, 0 on failure or cancel.
    virtual int32_t align(InputImages& images, bool warpSingle, bool determineLens, bool keepVignetting,
                          InternalCMS& cms) = 0;
    // Stores the settings of the next align; returns skipOverlapSearch.
    virtual bool setup(bool estimateFocal, PanoramaOptions* config, bool legacy, bool skipOverlapSearch) = 0;
};

// The pixel-based aligner with its own focal-length search.
class OldSingleRowAlign : public GlobalAlign {
public:
    int32_t align(InputImages& images, bool warpSingle, bool determineLens, bool keepVignetting,
                  InternalCMS& cms) override;
    bool setup(bool estimateFocal, PanoramaOptions* config, bool legacy, bool skipOverlapSearch) override;

    PanoramaOptions* config = nullptr;
    bool estimateFocal = false;
    bool legacy = false;
    bool skipOverlapSearch = false;
};

// The same alignment with a feature-based focal-length estimate.
class SingleRowAlign : public OldSingleRowAlign {
public:
    int32_t align(InputImages& images, bool warpSingle, bool determineLens, bool keepVignetting,
                  InternalCMS& cms) override;
};

} // namespace singlerow
} // namespace vdr
