#pragma once

// The classic single-row panorama: a row of photographs aligned as a chain
// of neighbouring pairs, each pair's overlap shared between its two images
// and blended pair by pair. Planar documents and documents holding one
// imported panorama image are single-row panoramas too.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interpolation/InterpolationKernelTable.h"
#include "io/PluginProtocol.h"
#include "panorama/PairDetails.h"
#include "panorama/PanoramaBase.h"

namespace vdr {

// Whether the detail view shows the difference of a pair's two images.
extern bool detailDifferenceMode;

namespace singlerow {

// A point of the canvas or of an image's own pixels.
struct QuadPoint {
    double x = 0.0;
    double y = 0.0;
};

// Corners in the order top-left, top-right, bottom-right, bottom-left.
using CropQuad = QuadPoint[4];

// The geometry record projects keep: output size, projection and the
// pan/tilt range in degrees.
struct SingleRowGeometryRecord {
    int32_t width = 0;
    int32_t height = 0;
    int32_t extra = 0;
    int32_t projection = 0;
    double range[4] = {0.0, 360.0, -90.0, 90.0};
};

class PanoramaSingleRow : public PanoramaBase {
public:
    PanoramaSingleRow(std::wstring name, int32_t number, PanoramaState* state, PanoramaOptions* options,
                      PanoramaMetadata* metadata);
    ~PanoramaSingleRow() override;

    // ---- The base's operations.
    bool backupWorkImages() override;
    bool rollBackToStage2() override;
    bool restorePairOverlap(int32_t index) override;
    bool rollBackToStage5() override;
    bool rollBackToStage10() override;
    bool discardRenderedResult() override;
    bool outputSize(int& width, int& height, _tmapping* record = nullptr) override;
    bool renderToFile(const std::wstring& path) override;
    bool updateExposureLUTs(int32_t index) override;
    bool updateAllExposureLUTs() override;
    bool isPanoramaAngleSet() override { return importedPanorama; }
    void updateBounds(int32_t fullCircle) override;
    bool prepareWorkImage(InputImage* image, bool applyExifOrientation, bool convert) override;
    bool beginLayerRender() override;
    bool renderLayer(int32_t index) override;
    bool endLayerRender() override;
    int32_t renderPanorama(StreamImage*& out, bool finalRender, bool reuse) override;
    void reset() override;
    // Derives the pan/tilt range from the focal length, the film size and
    // the canvas (mode 5: the crop quad). False below stage 5 or without a
    // usable mean image size.
    bool updateAngleRange(int32_t mode) override;

    // ---- Stitch.

    // Runs every step the current stage still needs, up to stage 10 (ready
    // to render). A project load hands in the stored per-pair tiles and
    // blend ranges (one byte pointer per pair; either may be null) with
    // fromProject set. False after a failure or a cancel, the panorama then
    // being reset.
    bool stitch(bool fullCircle, bool fromProject, const std::vector<const char*>* storedOffsets,
                const std::vector<const char*>* storedBlendSettings, bool userAction);
    // The stitch's steps up to the aligned row (stage 5): the closing copy of
    // a full circle, the work images brought to the working type and saved,
    // the alignment. A later stitch continues from there. False after a
    // failure or a cancel, the panorama then being reset (at stage 0 it only
    // returns false). lensEstimated, when given, runs between the aligner's
    // lens estimate and its warps (see OldSingleRowAlign::lensEstimated).
    bool stitchToAlignment(bool fullCircle, bool fromProject, bool userAction,
                           const std::function<bool()>& lensEstimated = {});
    // Stages 6 to 9 in one run: the overlaps cut, the pair records made or
    // refreshed, the details aligned, the pairs warped and blended. One
    // image only sets stage 9. False (the panorama reset) after a cancel or
    // when a pair could not be aligned or blended.
    bool alignAndBlendPairs(const std::vector<const char*>* storedOffsets,
                            const std::vector<const char*>* storedBlendSettings);
    // Stage 8: every pair's tiles, from its checked stored entries or its
    // own search (stored data that fails the check is dropped and logged).
    // False only when a pair record is missing.
    bool AlignDetailsAll(const std::vector<const char*>* storedOffsets,
                         const std::vector<const char*>* storedBlendSettings);
    // Stage 9: every pair warped through its tiles, then blended one after
    // the other. False when a warp failed or the user cancelled.
    bool WarpNBlendAll(bool flag);

    // ---- Pairs (pair i is images i and i + 1).

    // Shares the overlap of the pair between its two images. False when the
    // overlap is too small to share.
    bool cutPairOverlap(int32_t index);
    // Back to stage 8 for the detail tool and to the pairs' blend for the
    // blend tool (stage 8 unless keepStage).
    bool rollBackToStage8();
    virtual bool resetBlend(bool keepStage);
    bool selectDetailPair(int32_t index);
    // Puts the unblended pixels of pair `index` back so that the pair is
    // blended again.
    virtual bool selectBlendPair(int32_t index);
    // Cuts every pair's overlap (stage 6); false with fewer than two images
    // or after a cancel.
    bool cutAllOverlaps();
    // Stage 7: one record per pair, or, when they exist, a fresh set-up of
    // every pair whose images' overlap changed since. False with fewer than
    // two images or after a cancel.
    bool buildPairs();
    // The number of images whose work image has more than 4 bytes per pixel.
    int32_t countUsableImages() const;

    // ---- Geometry.

    // Turns the crop quad about its centre so that corner 4 (top-left),
    // 5 (bottom-left), 6 (top-right) or 7 (bottom-right) follows (x, y);
    // the top edge never stands steeper than 67.5 degrees.
    void rotateCropQuad(int32_t corner, int32_t x, int32_t y);
    // The range fit of an imported panorama. False, changing nothing, when a
    // divisor of the fit is 0.
    bool fitImportedRange(int32_t mode);
    // Makes the document an imported panorama of `angle` degrees with its
    // horizon at `horizon` (a fraction of the height from the top).
    void setPanoramaAngle(double angle, double horizon);
    // The first image of an imported panorama no longer faces the neutral
    // orientation: yaw half the pan span, pitch and roll 0 (compared
    // exactly). False without images.
    bool importOrientationPending() const;
    // When the orientation is pending: re-projects the first image over the
    // pan and tilt range (spherical or cylindrical as the options say),
    // turns it back to the neutral orientation and marks the document's
    // orientation as applied; true when it did. refreshRange recomputes the
    // angle range before the projection (the project reader's road; the
    // neutral yaw is taken before). The view transform is the caller's.
    bool applyImportOrientation(bool refreshRange);
    // Imports the image at `path` as a ready panorama when its XMP packet
    // carries the program's own properties and the refitted tilt range
    // agrees with them within 2 degrees; otherwise the XMP text (empty
    // without one) goes to xmpText for the caller and the result is false.
    bool importPanoramaImage(const std::wstring& path, std::wstring& xmpText);
    // The same for an XMP text already read.
    bool importPanoramaXmp(const std::wstring& xmp);
    // The focal length in work-image pixels: the settings' focal length
    // scaled from the film diagonal to the mean diagonal of the images as
    // they were warped (before the warp narrowed them into strips); NaN
    // when there is no image size to scale to.
    double workFocalPixels() const;
    // The record above: defaults up to stage 10, then the output size, the
    // projection and the range fitted to the crop.
    using PanoramaBase::panoramaGeometry;
    void panoramaGeometry(SingleRowGeometryRecord& record);
    // The first output column of a full circle that starts at outputShift
    // (0 otherwise), for an output `width` wide.
    int32_t outputColumnShift(int32_t width) const;
    // One row of a result for the image writers: RGBA 8- and 16-bit rows
    // from 8- and 16-bit sources as the save defines them (16 to 8 bits
    // rounds by (v + 127) / 256), every other pairing, half and float ones
    // included, through the shared save-row conversion. False (the row
    // untouched) when the pair is not an 8/16-bit one.
    static bool convertSaveRow(const uint8_t* source, uint32_t sourceType, uint8_t* row, uint32_t rowType,
                               int32_t width);
    // Row `index` of `image` converted into `row` (width pixels of rowType).
    static uint8_t* saveRow(StreamImage* image, int32_t index, uint8_t* row, uint32_t rowType);
    // The stored crop record (eight values in 1/256 pixel) as a quad.
    static void cropQuadFromFixed(CropQuad& quad, const int32_t fixed[8]);

    std::vector<std::unique_ptr<PairDetails>> pairs;
    InputImages savedImages;
    int32_t outputShift = 0;
    int32_t renderedShift = 0;
    CropQuad cropQuad = {};
    CropQuad renderedCropQuad = {};
    bool importedPanorama = false;
    double panoramaAngle = 180.0;
    double horizon = 0.5;
    double importRotation[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    bool sixteenBit = false;
    _tmapping renderSize;

    // ---- Output

    // The render core: every image warped at full size and blended on disk
    // into `out` over the output record. 0 rendered, -1 the blend failed
    // (cancelled, a source unreadable, a swap-file error: see lastRenderFailure).
    int32_t renderCore(StreamImage*& out, _tmapping& record, bool wrap, tInterpolationMode mode, bool fillGaps);
    // The raw render in the output pixel type, a full circle rolled to its
    // start column; null for a null raw render.
    StreamImage* convertRenderedResult(StreamImage* raw);
    // Renders and writes through `entry` (command 4) when the block names a
    // path. `out` is 0 on entry and 1 only for a successful render with an
    // empty path (the write entry sets it otherwise); onImage gets (1, the
    // image, in 8 bits). True when the render succeeded.
    bool saveAsImage(PluginEntryFunction entry, PluginParamBlock* writer, PluginOutSlot* out,
                     const ImageHandOff& onImage, bool quiet, bool reuse) override;
    // The layer render of the layer exports: one image per layer at the
    // size of the document's result. record (when given) describes the
    // layer image; flag: the layer rows hand out opacity, not transparency.
    bool beginLayerRender(PluginPageRecord* record, int32_t* width, int32_t* height, int32_t pixelType, bool flag);
    // Renders image `index` alone into the cleared layer; false when there
    // is no layer render or the image could not be read (the layer then
    // stays cleared and the record is still filled).
    bool renderLayer(int32_t index, PluginPageRecord* record);

    // Why the last render core failed: the user's cancel, the file a source
    // could not be read from (empty when every one was), a swap-file error.
    struct RenderFailure {
        bool cancelled = false;
        std::wstring path;
        bool ioError = false;
    } lastRenderFailure;

private:
    // The roll-back steps above stage 7 need the pairs' blend; false when
    // it cannot run.
    bool reblendPairs();
    // What every roll-back above stage 7 starts with: the result and the
    // tone adjustments dropped, the stored start view cleared, the pairs
    // blended again; reblendPairs' answer.
    bool discardResultAndReblend();
    // Reads image `index`'s work image back from its saved aligned copy;
    // a cut image returns at full width. False when it could not be read.
    bool reloadAligned(size_t index);
    void freePairs();
    // ---- Stitch steps.
    // The end of a failed or cancelled stitch: the cancel request cleared,
    // the panorama reset; false.
    bool failStitch();
    // The full circle's closing copy of image 0, with records of its own.
    bool appendClosingImage();
    // Every work image in the working pixel type (RGBA 16-bit or 8-bit).
    bool convertWorkImages();
    // The aligner's run and the saved aligned images; stage 5 after it.
    bool runAlignment(bool fromProject, const std::function<bool()>& lensEstimated);
    // Stage 10: gains back to 1, the neighbours' exposures matched and the
    // levels set. False after a cancel.
    bool matchExposures();
    // The pair records made, or set up again where the overlap changed;
    // false after a cancel.
    bool refreshPairs();
    // The prefix of the saved aligned images ("_wp_" set).
    std::wstring alignedBackupPrefix() const;
};

} // namespace singlerow

// Crops `image` to the quadrilateral (x, y of top-left, top-right,
// bottom-right, bottom-left) through a temporary file, and `second` (an
// image of another size with the same content) to the same quadrilateral
// scaled to its size. False without an image or for a quadrilateral whose
// right corners are both at x 0; otherwise the first crop's result. The
// flag is not used.
bool cropImage(tbaseImageData* image, tbaseImageData* second, const double (&quad)[8], bool flag);

} // namespace vdr
