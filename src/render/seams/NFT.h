#pragma once

// The seam between two images rendered into panorama-sized stream images:
// a coverage mask of the pair (64 first only, 128 second only, 192 both),
// the overlap rectangle, and the seam mask that gives every overlap pixel to
// one of the two (255 first, 0 second). The plain decision is the image the
// pixel lies deeper inside (city-block distance to its edge); two weight
// images can decide instead.

#include <cstdint>
#include <functional>

#include "image/Geometry.h"
#include "render/DistanceTransform.h"
#include "threading/ReleaseQueue.h"

namespace KvRenderer {

class StreamImage;

class NFT {
public:
    using ProgressFn = std::function<void(double)>;

    NFT(int32_t width, int32_t height, bool useRegions, ProgressFn progress);

    // Writes the coverage mask over the first image's rows and columns and
    // returns the overlap's bounding box grown by one pixel (never into the
    // last column or row unless an overlap pixel lies there); left > right
    // when the two do not overlap.
    void createImageMasks(StreamImage* first, StreamImage* second, StreamImage* mask, vdr::trect& overlap);

    // Turns the coverage mask into the seam mask inside `overlap` (all 0 when
    // the rectangle is empty). The weight images decide when both are given
    // and forceDistance is false; the coarse and cost images and the image
    // index belong to the adaptive route search.
    void createSeamMask(StreamImage* mask, vdr::trect& overlap, bool wrap, StreamImage* firstWeight,
                        StreamImage* secondWeight, StreamImage* firstCoarse, StreamImage* secondCoarse,
                        StreamImage* cost, int32_t imageIndex, bool forceDistance);

    // The distance decision; ties go to the first image. With overlapOnly a
    // pixel of one image alone becomes 0.
    static void applyDistanceTransforms(const vdr::trect& overlap, StreamImage* mask, StreamImage* firstDistance,
                                        StreamImage* secondDistance, bool overlapOnly, bool wrap,
                                        const ProgressFn& progress);
    // The weight decision by the first weight image's pixel type: the first
    // image wins where its transparency is strictly lower (8192) or its
    // opacity at least as high (half, float); other types change nothing.
    static void applyAlphaComparison(const vdr::trect& overlap, StreamImage* mask, StreamImage* firstWeight,
                                     StreamImage* secondWeight, bool overlapOnly);

    // Grows the first image's share (the overlap values, 255 among them) by
    // one pixel: up and left going down the rectangle's rows, then down and
    // right going up from its last row to row 0, each pass seeing the marks
    // of the one before. Rows run in bands at once with the result of the
    // row-by-row passes.
    static void growFirstShare(StreamImage* mask, const vdr::trect& r);

    static void distanceTransform1D(int32_t n, const DistanceTransformBuffers& buffers, float* runningMin,
                                    float* runningMax)
    {
        KvRenderer::distanceTransform1D(n, buffers, runningMin, runningMax);
    }

    int32_t width = 0;
    int32_t height = 0;
    bool useRegions = false;
    bool wrap = false;
    ProgressFn progress;
    // A step's large scratch images (distance maps, coverage, the route
    // searches' work areas) are destroyed on the spare pool's worker while
    // the next step starts; a step makes its own only once they are gone,
    // and the last ones are waited for when the object goes.
    vdr::ReleaseQueue releases;
};

} // namespace KvRenderer
