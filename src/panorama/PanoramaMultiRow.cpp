#include "panorama/PanoramaMultiRow.h"

#include <cstdlib>
#include <new>

#include "io/PanoramaOptions.h"
#include "matching/ControlPointModel.h"
#include "panorama/PanoramaState.h"
#include "panorama/RegistrationConfig.h"

namespace vdr {

namespace {
constexpr size_t kPanoramaAlignment = 64;
}

void* PanoramaMultiRow::operator new(size_t size)
{
    return ::operator new(size, std::align_val_t(kPanoramaAlignment));
}

void PanoramaMultiRow::operator delete(void* pointer)
{
    ::operator delete(pointer, std::align_val_t(kPanoramaAlignment));
}

PanoramaMultiRow::PanoramaMultiRow(std::wstring panoramaName, int32_t number, PanoramaState* panoramaState,
                                   PanoramaOptions* panoramaOptions, PanoramaMetadata* panoramaMetadata,
                                   PreviewCallback previewCallback)
    : PanoramaBase(std::move(panoramaName), number, panoramaState, panoramaOptions, panoramaMetadata),
      featureMatch(&panoramaOptions->registrationConfig), arrangement(selectedImages, images)
{
    imageMatch.images = &images;
    imageMatch.maxStackPairsPerImage = 4;
    imageMatch.maxPairsPerImage = 6;
    renderPipeline.images = &selectedImages;
    createPreviewBuffer(std::move(previewCallback));
    kind = kPanoramaMultiRow;
    options->registrationConfig.applyQualityPreset(options->detectionQuality);
}

PanoramaMultiRow::~PanoramaMultiRow()
{
    cancelLivePreview();
    selectedImages.clear();
    previewBuffer.reset();
    imageMatch.clearGroups();
    imageMatch.clearPairs();
}

bool PanoramaMultiRow::setDetectionQuality(int32_t level)
{
    options->detectionQuality = level;
    presetChanged = options->registrationConfig.applyQualityPreset(level);
    return presetChanged;
}

bool PanoramaMultiRow::loadImages(std::vector<std::wstring>& files, bool applyExif,
                                  const std::vector<RawLoadOptions>* rawOptions, int32_t, bool quiet)
{
    applyExifOrientation = applyExif;
    return PanoramaBase::loadImages(files, applyExif, rawOptions, -1, quiet);
}

int32_t PanoramaMultiRow::alignImages(bool, bool, bool, bool, bool, bool, bool) { return 0; }
int32_t PanoramaMultiRow::optimizeAlignment(int32_t) { return 1; }
bool PanoramaMultiRow::updateExposureStacks(bool) { return false; }
void PanoramaMultiRow::chooseHdrMode(int32_t, bool) {}
void PanoramaMultiRow::resetSingleStackGeometry() {}

void PanoramaMultiRow::reset()
{
    cancelLivePreview();
    renderPipeline.prepared = false;
    PanoramaBase::reset();
    options->registrationConfig.applyQualityPreset(options->detectionQuality);
    selectedImages.clear();
    presetChanged = false;
    std::lock_guard<std::mutex> lock(hdrProperties.mutex);
    hdrProperties.bracketSetCount = 0;
    hdrProperties.bracketSize = 1;
    hdrProperties.stacks.clear();
}

bool PanoramaMultiRow::restorePairOverlap(int32_t) { return true; }
bool PanoramaMultiRow::isPanoramaAngleSet() { return false; }
bool PanoramaMultiRow::updateAngleRange(int32_t) { return true; }

int32_t PanoramaMultiRow::featureExtractionAndDescription() { return 1; }
int32_t PanoramaMultiRow::extractImageFeatures(InputImage*, bool) { return 0; }
void PanoramaMultiRow::detectImageFeatures(KeypointList&, PanoImage&, double, const trect&, const CameraGeometry*,
                                           const BitMask*, int32_t&)
{
}
void PanoramaMultiRow::detectImageFeaturesPyramid(KeypointList&, PanoImage&, double) {}
int32_t PanoramaMultiRow::matchFeatures() { return 1; }
int32_t PanoramaMultiRow::addImageLinks(ImagePairsList&, const std::function<void(double)>&, bool) { return 0; }
void PanoramaMultiRow::GeometricRearrangeControlPoints(bool, ImagePairsList&, uint8_t*) {}
bool PanoramaMultiRow::reestimatePair(MatchingImgPair&, const trect*, const trect*, const std::function<void(double)>&,
                                      bool, double)
{
    return false;
}
void PanoramaMultiRow::matchImagePair(MatchingImgPair&, const std::function<void(double)>&) {}

int32_t PanoramaMultiRow::registerImages(bool, bool, bool) { return 1; }
void PanoramaMultiRow::refineAlignment(bool) {}
void PanoramaMultiRow::resetOrientations(bool) {}
void PanoramaMultiRow::alignByMetadataOrGrid() {}
void PanoramaMultiRow::markReferenceImage() {}
bool PanoramaMultiRow::placeByGrid() { return false; }
void PanoramaMultiRow::updateBounds(int32_t) {}
double PanoramaMultiRow::buildFocalPrior(std::vector<KvRegistration::FocalPrior>&, bool) { return 1.0; }
void PanoramaMultiRow::normalizeOrientations() {}
bool PanoramaMultiRow::referenceHasExifOrientation() const { return false; }

void PanoramaMultiRow::matchExposure(bool, bool) {}
void PanoramaMultiRow::fitExposures(std::vector<std::unique_ptr<PanoImage>>&, const InputImages&, bool, bool, bool) {}
bool PanoramaMultiRow::updateAllExposureLUTs() { return true; }
bool PanoramaMultiRow::updateExposureLUTs(int32_t) { return true; }

std::unique_ptr<ControlPointModel> PanoramaMultiRow::controlPointModel()
{
    return std::make_unique<ControlPointModel>(&imageMatch, &images);
}

void PanoramaMultiRow::reportProgress(double) const {}
void PanoramaMultiRow::setProgressRange(double start, double end)
{
    progressInfo.start = start;
    progressInfo.end = end;
    progressInfo.scale = 1.0;
}
void PanoramaMultiRow::markAligned() {}
void PanoramaMultiRow::runArrangement() {}
bool PanoramaMultiRow::floatingPointWorkImages() const { return false; }

double exposureOutputLevels(PanoramaOptions&, const InputImages&, const double*) { return 1.0; }

} // namespace vdr
