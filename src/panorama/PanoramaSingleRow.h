#pragma once

// The classic single-row panorama: a row of photographs aligned as a chain
// of neighbouring pairs, each pair's overlap shared between its two images
// and blended pair by pair. Planar documents are single-row panoramas too.
// Declared here with what the base model calls; its pipeline operations
// come with the single-row pipeline.

#include "panorama/PanoramaBase.h"

namespace vdr::singlerow {

class PanoramaSingleRow : public PanoramaBase {
public:
    using PanoramaBase::PanoramaBase;

    // Back to the blending of the pairs (stage 8 when keepStage is false);
    // the base calls it after a replacement touched pairs that were blended.
    virtual bool resetBlend(bool keepStage);
    // Puts the unblended pixels of pair `index` (images index, index + 1)
    // back so that the pair is blended again.
    virtual bool selectBlendPair(int32_t index);
};

} // namespace vdr::singlerow
