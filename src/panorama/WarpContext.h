#pragma once

// The preparation of one single-row image for the full-resolution render and
// blend: the image read again from its file, its edits and mask replayed, its
// single-row geometry carried over from the work image, its warp model and
// the detail offset fields of the two pairs it belongs to. One context serves
// a whole render, one image at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vdr {
class PanoImage;
}

namespace vdr::singlerow {

class PairDetails;
class PanoramaSingleRow;
struct StripMapping;
class WarpContext;

// What the blender needs of a prepared image.
struct WarpJob {
    // The image carrying the single-row geometry at full resolution: the
    // full-size image, or the work image of an imported panorama.
    PanoImage* image = nullptr;
    PanoramaSingleRow* panorama = nullptr;
    // The work image's width at full resolution.
    int32_t fullWidth = 0;
    int32_t height = 0;
    StripMapping* mapping = nullptr;
    // The image read again from its file (owned by the context).
    PanoImage* source = nullptr;
    int32_t mode = 0;
    int32_t stripWidth = 0;
    WarpContext* context = nullptr;
};

class WarpContext {
public:
    explicit WarpContext(PanoramaSingleRow* panorama);
    ~WarpContext();
    WarpContext(const WarpContext&) = delete;
    WarpContext& operator=(const WarpContext&) = delete;

    // Prepares image `index`; the job stays the context's until the next
    // call or release. Null when the image does not exist or its file could
    // not be read again; failedPath then names that file.
    WarpJob* prepareImage(int32_t index, int32_t mode);
    // Frees what the last prepared image holds: both offset fields, the warp
    // model with its exposure copy, the reloaded source and the job.
    void releaseImage();
    // Adds the detail offset at full-resolution point (x, y) of the current
    // image to (px, py), which the caller has set to the point; scale is the
    // work-image scale.
    void addDetailOffset(double x, double y, double& px, double& py, double scale) const;

    // The file the last failed reload tried (empty when every reload worked).
    std::wstring failedPath;

    // Overlap cells of (dx, dy), row by row: the pair with the previous
    // image and with the next one; empty without that pair.
    std::vector<float> leftField;
    std::vector<float> rightField;
    PairDetails* leftPair = nullptr;
    PairDetails* rightPair = nullptr;
    std::unique_ptr<StripMapping> mapping;
    std::unique_ptr<PanoImage> source;
    PanoramaSingleRow* panorama = nullptr;
    std::unique_ptr<WarpJob> job;
    // The current image's work image (for the width the right pair's
    // columns count from) and its right neighbour's.
    PanoImage* work = nullptr;
    PanoImage* nextWork = nullptr;
};

} // namespace vdr::singlerow
