#pragma once

// Where the images of a multi-row panorama meet, decided before blending at
// a reduced working resolution: each step of the render pipeline is cut
// against the panorama of the steps before it and merged into it under the
// cut. Adaptive mode cuts along an energy image of how strongly the two
// sides' Laplacian bands disagree, so seams avoid moving objects.

#include <atomic>
#include <cstdint>
#include <vector>

#include "image/Geometry.h"
#include "matching/MatchingTypes.h"
#include "render/blend/Blender.h"
#include "render/ImageRenderer.h"
#include "render/blend/BlendMask.h"
#include "render/blend/LaplacePyramid.h"
#include "render/blend/RenderPipeline.h"

namespace vdr {

// Unequal opacity raises the seam energy by up to 1 + alphaFactor, with the
// disagreement raised to alphaMaskPower. The developer console writes them
// while a preview reads them: relaxed atomics.
struct SeamTuning {
    std::atomic<float> alphaFactor{1.0f};
    std::atomic<float> alphaMaskPower{4.0f};
    // Edited by the developer console; no seam pass reads it yet.
    std::atomic<float> alphaCap{0.0f};
};
extern SeamTuning seamTuning;

} // namespace vdr

namespace KvRenderer {

class NFT;

class SeamCreator : public Blender {
public:
    // Each creator owns its options (the defaults with adaptive, half levels
    // and the colour management set), since a render's seam pass and a
    // preview's may run at the same time.
    SeamCreator(BlenderStatus* status, vdr::ColorManagement* colorManagement, bool adaptive);
    ~SeamCreator() override;

    void prepare(const vdr::tFOVSection& section, int32_t width, int32_t height,
                 std::vector<vdr::RenderImage>& images) override;

    // Cuts every step against the panorama of the steps before it and
    // appends one mask per step after the first (255: the pixel stays with
    // the steps before, 0: it goes to the step). False when the user
    // cancelled; the masks appended until then stay in `out`.
    bool createSeams(const std::vector<RenderGroup>& steps, std::vector<vdr::RenderImage>& images,
                     std::vector<BlendMask>& out);
    // Renders the images named by `indices` into level 0 and turns the
    // pyramid into its Laplacian form (the coarsest level low-pass).
    void renderLevelImages(LaplacePyramid& pyramid, const RenderLayer& indices, std::vector<vdr::RenderImage>& images);
    // The seam of one pair inside `rect` of the coverage mask.
    void cutPair(NFT& nft, LaplacePyramid& a, LaplacePyramid& b, StreamImage* mask, vdr::trect& rect,
                 int32_t pairIndex);

    // How many pyramid levels feed the energy image for a working level 0.
    int32_t energyLevelCount(const StreamImage* level0) const;

    // A new grey energy image of A's level 0 size: 255 outside the overlap
    // of `mask`, 0..254 the cost of a seam through the pixel, from the
    // differences of levels 0 .. min(levels, k - 1) - 1 summed at level 0.
    StreamImage* createEnergyImageFromLp(StreamImage* mask, LaplacePyramid& a, LaplacePyramid& b, int32_t k);
    // Signed fourth roots of the colour differences, opacity 1; 0 where
    // either side is empty.
    static void levelDelta(StreamImage* target, StreamImage* first, StreamImage* second);
    // Opacity 1 - |a - b| where both sides are present.
    static void alphaDelta(StreamImage* target, StreamImage* first, StreamImage* second);
    // levelDelta and then alphaDelta in one pass over the pixels, with the
    // values the two passes leave.
    static void levelAndAlphaDelta(StreamImage* target, StreamImage* first, StreamImage* second);
    // Merges B into A level by level under the cut mask carried down M.
    void mergePyramids(LaplacePyramid& a, LaplacePyramid& b, LaplacePyramid& m);
    void mergeImages(StreamImage* target, StreamImage* source, StreamImage* mask, const vdr::trect& rect);

    // The output's horizontal and vertical extent for the level plan.
    void sectionExtents(double& horizontal, double& vertical) const;

    BlenderOptions ownOptions;
    std::vector<ImageBox> imageBounds;
    LaplacePyramid deltaPyramid;
    int32_t workWidth = 0;
    int32_t workHeight = 0;
    int32_t levelCount = 0;
    int32_t sizeClass = 1;
    double levelShare = 0.063;
    double renderShare = 0.07;
    double maskShare = 0.02;
    double cutShare = 0.82;
    double mergeShare = 0.027;
    vdr::_tprogress_info progressRange{0.0, 1.0, 1.0};
};

// The energy of one overlap pixel from the summed level difference.
uint8_t seamEnergy(const float* difference, float alphaFactor, float alphaMaskPower);

} // namespace KvRenderer
