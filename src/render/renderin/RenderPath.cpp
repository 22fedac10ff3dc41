#include "render/renderin/RenderPath.h"

#include <array>
#include <mutex>
#include <stdexcept>

#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/RenderDestination.h"
#include "image/StreamImage.h"
#include "panorama/InputImage.h"
#include "render/renderin/RenderInFramework.h"
#include "render/renderin/RenderInSelectors.h"

namespace vdr {

std::mutex& renderStateLock()
{
    static std::mutex lock;
    return lock;
}

namespace renderin {

namespace {

KvRenderer::StreamImage* renderedStream(const RenderImage& r)
{
    return r.streamBacked ? r.streamImage.load(std::memory_order_acquire) : nullptr;
}

} // namespace

RowFrame::RowFrame(RenderImage& r) : record(r), geometry(nullptr), sampled(nullptr)
{
    KvRenderer::StreamImage* stream = renderedStream(r);
    if (stream && !r.ownsStreamImage && r.geometry)
        geometry = r.geometry;
    else if (r.inputImage)
        geometry = &r.inputImage->geometry;
    else
        geometry = r.geometry ? r.geometry : &defaultCameraGeometry();
    if (stream)
        sampled = stream;
    else
        sampled = r.versionOfLevel();
}

const ExposureCorrection& RowFrame::correction() const
{
    // Every geometry the program builds carries a correction; a copy of one
    // without falls back to the defaults rather than faulting.
    if (const ExposureCorrection* e = geometry->correction())
        return *e;
    return *defaultCameraGeometry().correction();
}

void raiseHighestRow(RenderImage& record, int32_t row)
{
    std::lock_guard<std::mutex> lock(renderStateLock());
    if (row > record.highestRow)
        record.highestRow = row;
}

namespace {

enum class Kind : int { Rgba8, Rgba16, Half, Float, count };

int kindOfCode(int32_t code)
{
    switch (code) {
    case kPixelRgba8:
        return int(Kind::Rgba8);
    case kPixelRgba16:
        return int(Kind::Rgba16);
    case kPixelRgbaHalf:
        return int(Kind::Half);
    case kPixelRgbaFloat:
        return int(Kind::Float);
    default:
        return -1;
    }
}

using SetTable = std::array<std::array<const RenderInSelectorSet*, int(Kind::count)>, int(Kind::count)>;

constexpr SetTable makeSetTable()
{
    SetTable t{};
#define KORVANE_RENDERIN_TABLE_ROW_(dest, source) \
    t[int(Kind::dest)][int(Kind::source)] = &renderInSelectors##dest##From##source;
    KORVANE_RENDERIN_PAIRS(KORVANE_RENDERIN_TABLE_ROW_)
#undef KORVANE_RENDERIN_TABLE_ROW_
    return t;
}

// By destination, then source; null where a pair has no kernels yet.
constexpr SetTable kSets = makeSetTable();

} // namespace

} // namespace renderin

void selectRenderInKernel(RenderInKernel* slot, int32_t sourceType, int32_t destinationType, bool correct,
                          bool range15, bool background, bool opaque, bool fade, int32_t weightMode)
{
    using namespace renderin;
    const int dest = kindOfCode(destinationType);
    const int source = kindOfCode(sourceType);
    if (dest < 0 || source < 0)
        return;
    const RenderInSelectorSet* set = kSets[dest][source];
    if (!set)
        return;
    const RenderInSelector* selector = set->selectors[correct ? 1 : 0][range15 ? 1 : 0];
    *slot = selector->at(flagGroupOf(background, opaque, fade), weightGroupOf(weightMode));
}

int32_t renderInWeightMode(RenderDestination& destination, int32_t requested)
{
    if (!destination.lockMaskRow(0, true))
        return 0;
    destination.unlockMaskRow(0);
    if (renderin::weightGroupOf(requested) != renderin::WeightGroup::Bracketed)
        return requested;
    for (int32_t k = 1; k <= 2; ++k) {
        const bool layer = destination.lockLayerRow(0, k) != nullptr;
        if (layer)
            destination.unlockLayerRow(0, k);
        const bool layerMask = destination.lockLayerMaskRow(0, k) != nullptr;
        if (layerMask)
            destination.unlockLayerMaskRow(0, k);
        if (!layer || !layerMask)
            throw std::logic_error("weight mode 3 needs two layers with masks");
    }
    return requested;
}

int32_t renderInSourceType(const RenderImage& record)
{
    int32_t type = kPixelRgba8;
    if (KvRenderer::StreamImage* stream = record.streamBacked ? record.streamImage.load(std::memory_order_acquire)
                                                              : nullptr)
        type = int32_t(stream->pixelType);
    else if (record.image)
        type = int32_t(record.image->pixelType);
    return type == kPixelRgba15 ? kPixelRgba16 : type;
}

bool renderInFlagsOfType(int32_t renderType, RenderInFlags& flags)
{
    flags = RenderInFlags{};
    switch (renderType) {
    case 0:
        flags.correct = true;
        return true;
    case 1:
        flags.correct = flags.range15 = true;
        return true;
    case 2:
        flags.correct = flags.fade = true;
        return true;
    case 3:
        flags.correct = flags.range15 = flags.fade = true;
        return true;
    case 4:
        return true;
    case 5:
        flags.background = true;
        return true;
    case 6:
        flags.background = flags.opaque = true;
        return true;
    default:
        return false;
    }
}

namespace {
void ignoreRow(int32_t, std::vector<RenderImage>*) {}
} // namespace

RenderPath::RenderPath(std::vector<RenderImage>* images, RenderDestination* destination, int32_t renderType,
                       int32_t kind, RenderInContext* context)
    : images(images), destination(destination), context(context)
{
    if (kind == 1 || kind == 2) {
        hook = &ignoreRow;
        release = &RenderPath::releaseFinishedInput;
    }
    kernels.assign(images->size(), nullptr);
    const int32_t weightMode = renderInWeightMode(*destination, context->weightMode);
    int32_t destinationType = destination->pixelType();
    if (destinationType == kPixelRgba15)
        destinationType = kPixelRgba16;
    RenderInFlags flags;
    if (!renderInFlagsOfType(renderType, flags))
        return;
    for (size_t i = 0; i < images->size(); ++i)
        selectRenderInKernel(&kernels[i], renderInSourceType((*images)[i]), destinationType, flags.correct,
                             flags.range15, flags.background, flags.opaque, flags.fade, weightMode);
}

void RenderPath::releaseFinishedInput(int32_t row, int32_t imageIndex, std::vector<RenderImage>* images)
{
    RenderImage& r = (*images)[size_t(imageIndex)];
    if (!r.streamBacked)
        return;
    // The box's bottom is exclusive: a box ending at or above the rectangle's
    // bottom needs no row below it. An uncomputed box (-1) always qualifies.
    if (r.bounds.bottom != -1 && r.bounds.bottom > row)
        return;
    if (!r.ownsStreamImage)
        return;
    delete r.streamImage.exchange(nullptr, std::memory_order_acq_rel);
    r.ownsStreamImage = false;
}

void setRenderBackground(RenderInContext& context, const uint8_t rgba8[4], const InternalCMS* cms)
{
    const InternalCMS* colour = cms ? cms : &globalCMS();
    for (int c = 0; c < 4; ++c) {
        context.backgroundRgba8[c] = rgba8[c];
        context.backgroundRgba16[c] = uint16_t(rgba8[c] * 257);
    }
    InternalCMS::pixelRgba8ToHalf(colour, rgba8, context.backgroundHalf);
    InternalCMS::pixelRgba8ToFloat(colour, rgba8, context.backgroundFloat);
}

} // namespace vdr
