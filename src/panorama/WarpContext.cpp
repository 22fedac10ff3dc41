#include "panorama/WarpContext.h"

#include <cmath>
#include <new>

#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/PanoramaOptions.h"
#include "panorama/DetailTile.h"
#include "panorama/InputImage.h"
#include "panorama/PairDetails.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/SingleRowSettings.h"
#include "panorama/StripMapping.h"
#include "registration/ExposureCorrection.h"

namespace vdr::singlerow {

namespace {

int32_t toFull(int32_t v, double k)
{
    return int32_t(std::floor(double(v) / k + 0.5));
}

} // namespace

WarpContext::WarpContext(PanoramaSingleRow* owner) : panorama(owner) {}

WarpContext::~WarpContext()
{
    releaseImage();
}

void WarpContext::releaseImage()
{
    leftField.clear();
    leftField.shrink_to_fit();
    rightField.clear();
    rightField.shrink_to_fit();
    leftPair = rightPair = nullptr;
    mapping.reset();
    source.reset();
    job.reset();
    work = nextWork = nullptr;
}

WarpJob* WarpContext::prepareImage(int32_t index, int32_t mode)
{
    releaseImage();
    if (!panorama || index < 0 || size_t(index) >= panorama->images.size())
        return nullptr;
    InputImage* input = panorama->images[size_t(index)];
    if (!input || !input->workImage)
        return nullptr;
    PanoramaOptions& options = *panorama->options;
    const double k = options.workScale > 0.0 ? options.workScale : 1.0;
    work = input->workImage.get();
    PanoImage* full = panorama->importedPanorama ? nullptr : input->image.get();
    PanoImage* carrier = full ? full : work;

    // The file is read into an image of its own; the linked records stay
    // with their owner, so destroying this copy never deletes them.
    try {
        source = std::make_unique<PanoImage>(1, 1, carrier->pixelType);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    source->sourceInfo.source = carrier->sourceInfo.source;
    const LinkedFileRef& ref = carrier->sourceInfo.workFile;
    if (!source->reload(ref, panorama->colorManagement.get()) || !source->hasStorage()) {
        failedPath = ref.keepFile || ref.path.empty() ? carrier->sourceInfo.source.path : ref.path;
        source.reset();
        return nullptr;
    }

    if (full) {
        full->copyStateFrom(*work);
        full->cutLeft = toFull(work->cutLeft, k);
        full->cutRight = toFull(work->cutRight, k);
        full->positionX = toFull(work->positionX, k);
        full->positionY = toFull(work->positionY, k);
        full->overlapWidth = toFull(work->overlapWidth, k);
        full->offsetY = toFull(work->offsetY, k);
    }
    if (work->pixelType == kPixelRgba8 && source->pixelType == kPixelRgba16) {
        const InternalCMS& cms = panorama->colorManagement ? panorama->colorManagement->cms : globalCMS();
        source = std::make_unique<PanoImage>(*source, kPixelRgba8, cms);
    }
    if (full) {
        const bool closingCopy = options.layout.fullCircle && panorama->images.size() >= 2 &&
                                 size_t(index) + 1 == panorama->images.size();
        const InputImage* edits = closingCopy ? panorama->images[0] : input;
        if (edits)
            edits->history.applyToImage(source.get(), nullptr, 1.0 / k);
        full->resetGeometry(source->width, source->height);
    }
    input->mask.applyToImage(*source);

    mapping = std::make_unique<StripMapping>();
    mapping->projection.reset();
    const bool falloff = options.srFalloffMode == 1 || options.srFalloffMode == 2;
    initMapping(*mapping, panorama->state && panorama->state->classicAlignment, source->width, source->height,
                int32_t(options.layout.filmWidth), int32_t(options.layout.filmHeight), focalLengthOf(options),
                horizonOf(options), options.srBarrelMode != 0 ? double(options.barrelDistortion) : 0.0,
                input->geometry.distortion.get(), options.layout.spherical != 0,
                falloff ? options.correctionValue1 * 100.0 : 0.0, options.correctionValue2,
                work->bytesPerPixel == 8, input->geometry.correction());
    // Turned as the alignment's warp turned the work image.
    setRoll(*mapping, work->roll);

    auto& pairs = panorama->pairs;
    if (index > 0 && size_t(index) - 1 < pairs.size())
        leftPair = pairs[size_t(index) - 1].get();
    if (size_t(index) < pairs.size())
        rightPair = pairs[size_t(index)].get();
    if (size_t(index) + 1 < panorama->images.size() && panorama->images[size_t(index) + 1])
        nextWork = panorama->images[size_t(index) + 1]->workImage.get();
    if (leftPair && leftPair->overlapWidth > 0 && leftPair->overlapHeight > 0)
        buildOffsetField(leftField, leftPair->overlapWidth, leftPair->overlapHeight, leftPair->tiles, false);
    if (rightPair && rightPair->overlapWidth > 0 && rightPair->overlapHeight > 0)
        buildOffsetField(rightField, rightPair->overlapWidth, rightPair->overlapHeight, rightPair->tiles, true);

    job = std::make_unique<WarpJob>();
    job->image = carrier;
    job->panorama = panorama;
    job->fullWidth = toFull(work->width, k);
    job->height = carrier->height;
    job->mapping = mapping.get();
    job->source = source.get();
    job->mode = mode;
    job->stripWidth = mapping->stripWidth;
    job->context = this;
    return job.get();
}

void WarpContext::addDetailOffset(double x, double y, double& px, double& py, double scale) const
{
    const double xs = x * scale;
    const double ys = y * scale;
    const auto ix = int32_t(xs);
    const auto iy = int32_t(ys);
    const std::vector<float>* field = nullptr;
    int32_t column = 0, row = 0, fieldWidth = 0;
    if (leftPair && !leftField.empty() && work) {
        const int32_t oy = work->offsetY;
        const int32_t r = iy + std::min(oy, 0);
        if (ix >= 0 && ix < leftPair->overlapWidth - 1 && r >= 0 && r < leftPair->overlapHeight - 1) {
            field = &leftField;
            column = ix;
            row = r;
            fieldWidth = leftPair->overlapWidth;
        }
    }
    if (!field && rightPair && !rightField.empty() && work && nextWork) {
        const int32_t oy = nextWork->offsetY;
        const int32_t ow = nextWork->overlapWidth;
        const int32_t r = oy >= 1 ? iy - oy : iy;
        const int32_t c = ow - work->width + ix;
        if (c >= 0 && c < rightPair->overlapWidth - 1 && r >= 0 && r < rightPair->overlapHeight - 1) {
            field = &rightField;
            column = c;
            row = r;
            fieldWidth = rightPair->overlapWidth;
        }
    }
    if (!field) {
        px = xs / scale;
        py = ys / scale;
        return;
    }
    const float* cell = field->data() + (size_t(row) * size_t(fieldWidth) + size_t(column)) * 2;
    if (scale == 1.0) {
        px += cell[0];
        py += cell[1];
        return;
    }
    const float* below = cell + size_t(fieldWidth) * 2;
    const double fx = xs - ix, fy = ys - iy;
    for (int c = 0; c < 2; ++c) {
        const double top = cell[c] * (1.0 - fx) + cell[2 + c] * fx;
        const double bottom = below[c] * (1.0 - fx) + below[2 + c] * fx;
        const double v = (top * (1.0 - fy) + bottom * fy) / scale;
        (c == 0 ? px : py) += v;
    }
}

} // namespace vdr::singlerow
