#pragma once

// The adaptive seam: a cost image that measures per overlap pixel how much
// the fine detail of the two images differs, so re-routed seams run where
// the images agree.

#include <cstdint>
#include <functional>
#include <memory>

namespace KvRenderer {

class StreamImage;

class SeamRegions {
public:
    using ProgressFn = std::function<void(double)>;

    // A new grey cost image of the coverage mask's size: 255 outside the
    // overlap, inside the detail difference remapped by (g / 254)^0.7 * 254
    // (0 and 254 stay). The weight images are the two full-size levels, the
    // coarse images their next levels; progress(-1) every 30 rows.
    static std::unique_ptr<StreamImage> createCostImage(StreamImage* coverage, StreamImage* firstWeight,
                                                        StreamImage* secondWeight, StreamImage* firstCoarse,
                                                        StreamImage* secondCoarse, bool wrap,
                                                        const ProgressFn& progress);
    // The remap of one cost byte below 255.
    static uint8_t remapCost(uint8_t g);
};

} // namespace KvRenderer
