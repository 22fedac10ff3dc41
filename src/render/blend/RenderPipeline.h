#pragma once

// The pyramid plan (how many levels the pyramids of an output get) and the
// render pipeline (in which groups the input images are rendered before
// each group is blended into the result as a whole).

#include <cstdint>
#include <vector>

namespace vdr {

class InputImage;
struct RenderImage;

// Writes the level count the size alone gives and the count after the
// field-of-view limit (callers keep the second). Extents and field of view
// in degrees; a field of view <= 0 disables the limit.
void pyramidLevelCount(int32_t& sizeOnlyCount, int32_t& levelCount, int32_t width, int32_t height, bool wrap,
                       int32_t minimumLevelSize, double horizontalExtent, double verticalExtent,
                       double firstFieldOfView);

// Field of view of the first render image (along its longer side), its
// version's width for the planar kind 512, -1 without one.
double firstImageFieldOfView(const std::vector<RenderImage>& images, int32_t projectionKind);

// The field of view that bounds the depth of a multiband blend whose level
// shares follow seam masks: half the first render image's field of view
// along its shorter side (the planar kind 512 and a missing version as in
// firstImageFieldOfView).
double maskedBlendFieldOfView(const std::vector<RenderImage>& images, int32_t projectionKind);

} // namespace vdr

namespace KvRenderer {

// A layer is a list of image indices in ascending order; a group a list of
// layers (the exposure positions of HDR modes 1 and 2, else one layer).
using RenderLayer = std::vector<int32_t>;
using RenderGroup = std::vector<RenderLayer>;

class RenderPipeline {
public:
    // Builds the groups once (nothing while `prepared` is set). Method codes
    // 1 and 4 put every image into one group, 16 is the adaptive multiband,
    // any other the static one. A budget >= 0 (pixels) limits how many images
    // one group receives.
    void prepare(int32_t methodCode, int64_t pixelBudget);

    bool prepared = false;
    bool groupByOverlap = true;
    const std::vector<vdr::InputImage*>* images = nullptr;
    // The panorama's HDR mode: exposure stacks stay together in modes 1, 2.
    int32_t hdrMode = 0;
    std::vector<RenderGroup> groups;
    int32_t imagesPerGroup = -1;
};

void prepareRenderPipeline(std::vector<RenderGroup>& groups, const std::vector<vdr::InputImage*>& images,
                           bool groupByOverlap, int32_t imagesPerGroup, bool singleGroup, bool adaptive,
                           int32_t hdrMode);

namespace FmbBlendHelpers {
// Chooses the images of the next group, marks them placed and lowers
// `remaining` once per image.
void fillRenderPipeline(std::vector<int32_t>& out, const std::vector<vdr::InputImage*>& images,
                        std::vector<bool>& placed, bool groupByOverlap, int32_t imagesPerGroup, bool singleGroup,
                        bool adaptive, int32_t& remaining, int32_t hdrMode);
} // namespace FmbBlendHelpers

// Appends every unplaced image other than `index` of the same stack (when
// its stack is >= 0), marking each placed.
void addStackMates(int32_t index, std::vector<int32_t>& out, const std::vector<vdr::InputImage*>& images,
                   std::vector<bool>& placed, int32_t& remaining);

} // namespace KvRenderer
