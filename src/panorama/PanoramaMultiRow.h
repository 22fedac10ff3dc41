#pragma once

// The panorama model of a multi-row document: the feature-based pipeline
// over the base model. It matches features between all images, keeps the
// matched pairs and their connected groups, orients the largest group by
// bundle adjustment, arranges and bounds it, evens out the exposures and
// renders the selected images into one output image.
//
// Every operation runs on the calling (GUI) thread and fans its loops out to
// the main pool. The alignment is staged: each stage runs only while the
// state's stage says its result is missing, so a repeated request redoes
// only what an edit invalidated.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "image/Geometry.h"
#include "io/PanoramaGeometry.h"
#include "io/PluginProtocol.h"
#include "matching/FeatureMatch.h"
#include "matching/ImageMatch.h"
#include "panorama/PanoHdrProperties.h"
#include "panorama/PanoramaBase.h"
#include "registration/BundleAdjustment.h"
#include "registration/InitialArrangement.h"
#include "render/blend/RenderPipeline.h"

namespace KvRenderer {
class PreviewBuffer;
}

namespace vdr {

struct BitMask;
class ControlPointModel;
class KeypointList;
class MatchingImgPair;

// Releases the preview buffer (its owner knows its type).
struct PreviewBufferRelease {
    void operator()(KvRenderer::PreviewBuffer* buffer) const;
};

class PanoramaMultiRow : public PanoramaBase {
public:
    // Asked by the live preview when a new preview image is ready.
    using PreviewCallback = std::function<void()>;

    // Kind 2; the options' stored detection quality is applied to their
    // registration configuration (presetChanged stays false).
    PanoramaMultiRow(std::wstring name, int32_t number, PanoramaState* state, PanoramaOptions* options,
                     PanoramaMetadata* metadata, PreviewCallback previewCallback);
    ~PanoramaMultiRow() override;

    // Aligned like the cache lines the matcher's and the preview's workers share.
    static void* operator new(size_t size);
    static void operator delete(void* pointer);

    // --- Staged alignment -------------------------------------------------

    bool setDetectionQuality(int32_t level);
    bool loadImages(std::vector<std::wstring>& files, bool applyExifOrientation,
                    const std::vector<RawLoadOptions>* rawOptions, int32_t singleRowMegapixels, bool quiet) override;
    // Always 0; the callers read the model afterwards.
    int32_t alignImages(bool retryBatches, bool removeBadPoints, bool rearrange, bool keepOrientations,
                        bool noHdrQuestion, bool skipFollowUp, bool suspendStrictOverlaps);
    // type 0 refine, 1 link and re-estimate, 2 realign from matching; always 1.
    int32_t optimizeAlignment(int32_t type);
    bool updateExposureStacks(bool noHdrQuestion);
    void chooseHdrMode(int32_t hdrKind, bool noQuestion);
    void resetSingleStackGeometry();
    void reset() override;
    bool restorePairOverlap(int32_t index) override;
    bool isPanoramaAngleSet() override;
    bool updateAngleRange(int32_t mode) override;

    // --- Features and matching --------------------------------------------

    int32_t featureExtractionAndDescription();
    int32_t extractImageFeatures(InputImage* image, bool withCircle);
    // The factor (at most 1) by which a view of this size is shrunk for
    // detection: each view on its own down to the detection size, so that a
    // large view among small ones leaves the others at their size.
    double detectionScaleOf(int32_t width, int32_t height) const;
    // scaleX and scaleY: the detection image's width and height over the
    // full-resolution image's (1 when it is that image).
    void detectImageFeatures(KeypointList& keypoints, PanoImage& detectionImage, double scaleX, double scaleY,
                             const trect& rect, const CameraGeometry* camera, const BitMask* mask,
                             int32_t& meanGrey);
    void detectImageFeaturesPyramid(KeypointList& keypoints, PanoImage& detectionImage, double scaleX, double scaleY);
    int32_t matchFeatures();
    // Once matched, the camera's Exif record is the matched images': an
    // image that matches none lends the panorama no camera.
    ExifData* cameraExif() const override;
    // When the camera record (Exif make, model, focal length) came from one
    // of the images that matched none, it is read from the matched images
    // instead, and a focal length taken from the Exif follows it.
    void takeCameraFromMatchedImages();
    int32_t addImageLinks(ImagePairsList& pairs, const std::function<void(double)>& progress, bool lensFlagsOnly);
    void GeometricRearrangeControlPoints(bool reportProgress, ImagePairsList& pairs, uint8_t* results);
    bool reestimatePair(MatchingImgPair& pair, const trect* rectA, const trect* rectB,
                        const std::function<void(double)>& progress, bool useRansac, double radiusFactor);
    void matchImagePair(MatchingImgPair& pair, const std::function<void(double)>& progress);

    // --- Registration and arrangement -------------------------------------

    int32_t registerImages(bool retryBatches, bool removeBadPoints, bool keepOrientations);
    void refineAlignment(bool removeBadPoints);
    void resetOrientations(bool resetGeometry);
    void alignByMetadataOrGrid();
    void markReferenceImage();
    // The view the registration holds fixed: the first image of the list
    // that the panorama is made of (the first image when none is).
    InputImage* referenceImage() const;
    // The reference view: an image the panorama leaves out lends it nothing.
    InputImage* metadataImage() const override { return referenceImage(); }
    bool placeByGrid() override;
    // panoramaRange from the arranged images' bounds; the argument is not used.
    void updateBounds(int32_t unused) override;
    double buildFocalPrior(std::vector<KvRegistration::FocalPrior>& priors, bool useCurrentFocal);
    // The layout's focal length (millimetres) from the reference view's.
    void setFocalLengthFromReference(double pixelsPerMm);
    void normalizeOrientations();
    bool referenceHasExifOrientation() const;

    // --- Exposure ---------------------------------------------------------

    void matchExposure(bool fitVignetting, bool fitWhiteBalance);
    void fitExposures(std::vector<std::unique_ptr<PanoImage>>& savedThumbnails, const InputImages& list,
                      bool fitVignetting, bool thirdFlag, bool fitWhiteBalance);
    bool updateAllExposureLUTs() override;
    bool updateExposureLUTs(int32_t index) override;

    // --- Rendering --------------------------------------------------------

    // 0 done, 1 not enough memory or no output, 2 not enough temporary disk
    // space, 3 cancelled, 4 an input image could not be read.
    int32_t renderPanorama(StreamImage*& out, bool finalRender, bool reuseResult) override;
    // The base's angle range, {0, pan extent, tilt minimum, tilt maximum} of
    // panoramaRange, and the full-circle flag, as a render of panoramaRange
    // sets them.
    void takeRenderAngles();
    int32_t render(StreamImage*& out, double scale, tFOVSection& range, int32_t kind, bool alwaysTrue,
                   bool finalRender);
    bool outputSizeFor(int32_t& width, int32_t& height, tFOVSection& range, double scale, int32_t kind);
    bool outputSize(int& width, int& height, _tmapping* record = nullptr) override;
    void canvasSize(int32_t& width, int32_t& height) override;
    double fullCircleWidth();
    bool beginLayerRender() override;
    bool beginLayerRender(PluginPageRecord* writer, int32_t* width, int32_t* height, int32_t pixelType,
                          bool invertFourthChannel);
    bool renderLayer(int32_t index) override;
    bool renderLayer(int32_t index, PluginPageRecord* writer);
    bool endLayerRender() override;

    // --- Output, roll-back and work images --------------------------------

    // True when rendered (or cancelled), false after a memory, disk or
    // loading message. The path is not used.
    bool renderToFile(const std::wstring& path = {}) override;
    bool saveAsImage(PluginEntryFunction entry, PluginParamBlock* writer, PluginOutSlot* out,
                     const ImageHandOff& interactive, bool quiet, bool reuseResult) override;
    bool panoramaGeometry() override;
    void panoramaGeometry(PanoramaGeometry& record);
    bool backupWorkImages() override;
    bool rollBackToStage2() override;
    bool rollBackToStage5() override;
    bool rollBackToStage10() override;
    bool discardRenderedResult() override;
    bool prepareWorkImage(InputImage* image, bool applyExifOrientation, bool convertProfile) override;
    int32_t replaceImage(InputImage* image, int32_t index, bool convertProfile,
                         std::vector<int32_t>* pairsToRedo = nullptr) override;
    bool reloadWorkImages();
    void releaseFullImage(int32_t index);
    void loadFullImage(int32_t index);
    // The one-image forms of reloadWorkImages and of freeing a work image's
    // pixels; an index outside the list does nothing.
    void loadWorkImage(int32_t index);
    void releaseWorkImage(int32_t index);
    InputImage* nextSelectedImage(int32_t index);
    InputImage* previousSelectedImage(int32_t index);
    int32_t indexOfImage(const InputImage* image) const;
    // Stops a running live-preview pass and waits for it; returns at once
    // when none runs. Whoever changes an orientation, a graphic or the crop
    // range while the preview may render calls it first.
    void cancelLivePreview();

    // --- The control-point editor's model ---------------------------------

    // A model over this panorama's matcher and images, its copy empty.
    std::unique_ptr<ControlPointModel> controlPointModel();

    // --- Members, in declaration order ------------------------------------

    KvMatching::FeatureMatch featureMatch;
    KvMatching::ImageMatch imageMatch;
    hdr::PanoHdrProperties hdrProperties;
    std::unique_ptr<KvRenderer::PreviewBuffer, PreviewBufferRelease> previewBuffer;
    KvRenderer::RenderPipeline renderPipeline;
    bool presetChanged = false;
    bool busy = false;
    _tprogress_info progressInfo;
    int32_t thumbsPerRow = 4;
    int32_t overviewWidth = 100;
    int32_t overviewHeight = 100;
    InputImages selectedImages;
    tFOVSection panoramaRange;
    tFOVSection renderedRange;
    InitialArrangement arrangement;
    bool applyExifOrientation = false;
    bool spherical = true;
    // The view's flag as it was when the render, graphics or tone-mapping
    // tool was entered; leaving the first two puts it back.
    bool savedSpherical = true;
    // The file the last render could not read (render code 4); empty when
    // every source was read.
    std::wstring lastRenderFailedPath;

private:
    // The preview buffer's construction (kept with the render code that
    // owns its type).
    void createPreviewBuffer(PreviewCallback previewCallback);
    // The share of the whole progress that the running stage fills.
    void setProgressRange(double start, double end);
    // The mark after a registration: a render is due, the pipeline rebuilt.
    void markAligned();
    // Gives the frames of each stack of the selected images one orientation
    // when they differ by less than half a pixel (the fit's noise).
    void placeStacksAsOnePosition();
    void runArrangement();
    // Step 1 of the table update for one selected image.
    void updateExposureTables(int32_t index);
};

// Whether the alignment fits well enough to re-estimate the control points
// from it: a largest group with pairs whose error is at most 1.5 (inclusive)
// or below 1.5.
bool goodAlignmentFit(const KvMatching::PairGroup* group, bool inclusive);

// Projection kinds of the cylindrical family (each row of the output keeps
// one tilt).
bool isCylindricalFamilyKind(int32_t kind);
// The row callback of a save: row i of the image being saved, converted.
uint8_t* convertOutputRow(int32_t row);

// The exposure stage's choices, exposed for their callers' tests: the step
// by which the pairs' samples are thinned (1, 2 or 4: the first whose total
// stays within maxTotal, 4 in any case), and the reference image (the
// brightness mean closest to 128, replaced by the exposure value closest to
// the mean of the known ones when at least two are known).
inline constexpr double kUnknownExposureValue = -1000.0;
int32_t exposureThinningStep(const std::vector<int32_t>& counts, int32_t maxTotal);
int32_t exposureReferenceImage(const std::vector<double>& meanBrightness, const std::vector<double>& exposureValues);

// Output black and white level and brightness gain of the corrected
// exposure images of `images` into the options' levels; returns the gain.
// response: the first image's five response coefficients.
double exposureOutputLevels(PanoramaOptions& options, const InputImages& images, const double* response);

} // namespace vdr
