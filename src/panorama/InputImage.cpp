#include "panorama/InputImage.h"

#include <algorithm>
#include <new>

#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>
#include <numbers>

#include "color/InternalCMS.h"
#include "image/PixelTypes.h"
#include "io/ImagePluginHost.h"
#include "io/ViewSettings.h"
#include "panorama/FieldOfView.h"
#include "panorama/ImageFileSource.h"
#include "render/ProjectionWrap360.h"

namespace vdr {

InputImage::InputImage() = default;

InputImage::InputImage(const std::wstring& path, const RawLoadOptions* rawSettings, bool keepFloat,
                       int32_t loadMode, const InternalCMS* cms)
{
    ImageFileSource source(path, rawSettings, true, keepFloat, loadMode);
    if (!source.readHeader()) {
        // A file of a known format that no reader accepts is damaged: it
        // fails as a file that broke off while loading does, not as one of
        // an unknown format.
        loadStatus = hasKnownImageSignature(path) ? ImageFileSource::statusPixelsFailed : inputLoadHeaderFailed;
        loadFailure = ImagePluginHost::lastReadFailure();
        return;
    }
    loadPixels(source, cms);
}

InputImage::InputImage(const ImageFileSource& source, const InternalCMS* cms)
{
    if (!ImagePluginHost::admitLoad(source.header)) {
        loadStatus = ImageFileSource::statusPixelsFailed;
        loadFailure = ImagePluginHost::lastReadFailure();
        return;
    }
    loadPixels(source, cms);
}

void InputImage::loadPixels(const ImageFileSource& source, const InternalCMS* cms)
{
    try {
        image = std::make_unique<PanoImage>(source);
    } catch (const std::bad_alloc&) {
        // A limit on the address space, or a machine too small for the
        // image: said with the size, not left as a bare failure.
        loadStatus = inputLoadNoImage;
        loadFailure = L"not enough memory for the image of " + std::to_wstring(source.header.width) + L" x " +
                      std::to_wstring(source.header.height) + L" pixels";
        return;
    }
    metadata.reset();
    metadata.exif = std::make_unique<ExifData>();
    int32_t floatFlag = 0;
    const bool loaded = image->loadWithProfile(cms, metadata.exif.get(), &floatFlag);
    geometry.hdrSource = floatFlag ? 1u : 0u;
    loadStatus = image->sourceInfo.source.status;
    if (!loaded) {
        if (loadStatus == inputLoadOk)
            loadStatus = ImageFileSource::statusPixelsFailed;
        loadFailure = ImagePluginHost::lastReadFailure();
        image.reset();
    }
}

InputImage::InputImage(std::unique_ptr<PanoImage> wrapped) : image(std::move(wrapped)) {}

InputImage::InputImage(const InputImage& other)
    : optimizeFlags(other.optimizeFlags), extraFlags(other.extraFlags), lensGroup(other.lensGroup),
      spareInt2(other.spareInt2), spareFlag1(other.spareFlag1), spareFlag2(other.spareFlag2), mask(other.mask),
      loadStatus(other.loadStatus), loadFailure(other.loadFailure), metadata(other.metadata), stackIndex(other.stackIndex),
      stackMember(other.stackMember), exifBracket(other.exifBracket), captureOrder(other.captureOrder)
{
    keypoints.assign(other.keypoints);
    geometry = other.geometry;
    if (other.image)
        image = std::make_unique<PanoImage>(*other.image);
    if (other.workImage)
        workImage = std::make_unique<PanoImage>(*other.workImage);
    if (other.thumbnail)
        thumbnail = std::make_unique<PanoImage>(*other.thumbnail);
}

InputImage::~InputImage() = default;

bool InputImage::releaseReference(InputImage* image)
{
    if (!image)
        return false;
    // acq_rel: the deleting thread must see every write the other holders
    // made before they let go.
    if (image->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete image;
        return true;
    }
    return false;
}

bool InputImage::makeWorkImage(double scale, const InternalCMS* cms)
{
    if (!image)
        return false;
    const int32_t w = std::max(1, static_cast<int32_t>(image->width * scale + 0.5));
    const int32_t h = std::max(1, static_cast<int32_t>(image->height * scale + 0.5));
    const uint32_t type = isFloatPixelType(static_cast<int32_t>(image->pixelType)) ? kPixelRgbaHalf : kPixelRgba8;
    thumbnail.reset();
    workImage.reset();
    std::unique_ptr<PanoImage> copy;
    try {
        copy = image->createScaledCopy(w, h, nullptr, cms, type);
    } catch (const std::bad_alloc&) {
        // The full image fitted, its working copy no more: said, not left
        // as a bare failure to load.
        loadFailure = L"not enough memory to prepare the image";
        return false;
    }
    if (!copy)
        return false;
    copy->sourceInfo = image->sourceInfo;
    workImage = std::move(copy);
    thumbnail = createThumbnail(workImage.get(), cms);
    return true;
}

namespace {

// What a lens model's tables are built from.
struct LensRecord {
    double values[8] = {};
    int32_t lensKind = 0;
    bool oldModel = false;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const LensRecord& o) const
    {
        // Bytes, not values: a coefficient that is not a number matches only itself.
        return std::memcmp(values, o.values, sizeof values) == 0 && lensKind == o.lensKind &&
               oldModel == o.oldModel && width == o.width && height == o.height;
    }
};

struct BuiltLens {
    LensRecord record;
    std::unique_ptr<KvRegistration::ImageDistortion> model;
};

// The last few lens models built in the process. Fitting the older model
// form takes a least-squares fit, and the same lens recurs in every image of
// a camera and every project that names it.
class BuiltLenses {
public:
    std::unique_ptr<KvRegistration::ImageDistortion> find(const LensRecord& record)
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (size_t i = built_.size(); i-- > 0;)
            if (built_[i].record == record)
                return std::make_unique<KvRegistration::ImageDistortion>(*built_[i].model);
        return nullptr;
    }
    void keep(const LensRecord& record, const KvRegistration::ImageDistortion& model)
    {
        auto copy = std::make_unique<KvRegistration::ImageDistortion>(model);
        std::lock_guard<std::mutex> guard(lock_);
        if (built_.size() == kept)
            built_.erase(built_.begin());
        built_.push_back(BuiltLens{record, std::move(copy)});
    }

private:
    static constexpr size_t kept = 8;
    std::mutex lock_;
    std::vector<BuiltLens> built_; // the most recent last
};

BuiltLenses& builtLenses()
{
    static BuiltLenses lenses;
    return lenses;
}

} // namespace

void InputImage::setDistortion(double a, double b, double c, double d, const double shifts[4], int32_t lensKind,
                               bool oldModel)
{
    const int32_t w = image ? image->width : 1;
    const int32_t h = image ? image->height : 1;
    const LensRecord record{{a, b, c, d, shifts[0], shifts[1], shifts[2], shifts[3]}, lensKind, oldModel, w, h};
    if (auto built = builtLenses().find(record)) {
        geometry.distortion = std::move(built);
        return;
    }
    auto model = std::make_unique<KvRegistration::ImageDistortion>(oldModel);
    model->a = a;
    model->b = b;
    model->c = c;
    model->d = d;
    model->shiftX = shifts[0];
    model->shiftY = shifts[1];
    model->shiftXWide = shifts[2];
    model->shiftYWide = shifts[3];
    model->lensKind = lensKind;
    model->validRadius = -1.0;
    if (oldModel)
        model->fitFromOldModel(lensKind, w, h);
    else
        model->buildInverseTable(w, h);
    model->updateValidRadius(w, h);
    builtLenses().keep(record, *model);
    geometry.distortion = std::move(model);
}

void InputImage::copyDistortionFrom(const InputImage* other)
{
    geometry.distortion.reset();
    if (!other || !other->geometry.distortion)
        return;
    const KvRegistration::ImageDistortion& o = *other->geometry.distortion;
    const double shifts[4] = {o.shiftX, o.shiftY, o.shiftXWide, o.shiftYWide};
    setDistortion(o.a, o.b, o.c, o.d, shifts, o.lensKind, o.oldModel);
}

void thumbnailSize(int32_t w, int32_t h, int32_t& outWidth, int32_t& outHeight)
{
    if (w <= 128 && h <= 128) {
        outWidth = w;
        outHeight = h;
    } else if (static_cast<float>(w) / static_cast<float>(h) >= 1.0f) {
        outWidth = 128;
        outHeight = static_cast<int32_t>(std::min<int64_t>(128, static_cast<int64_t>(h) * 128 / w));
    } else {
        outWidth = static_cast<int32_t>(std::min<int64_t>(128, static_cast<int64_t>(w) * 128 / h));
        outHeight = 128;
    }
    outWidth = std::max(outWidth, 1);
    outHeight = std::max(outHeight, 1);
}

const std::wstring& sourcePath(const InputImage& image)
{
    static const std::wstring none;
    if (image.workImage)
        return image.workImage->sourceInfo.source.path;
    if (image.image)
        return image.image->sourceInfo.source.path;
    return none;
}

std::unique_ptr<PanoImage> createThumbnail(const PanoImage* image, const InternalCMS* cms)
{
    if (!image)
        return nullptr;
    int32_t w = 0, h = 0;
    thumbnailSize(image->width, image->height, w, h);
    return const_cast<PanoImage*>(image)->createScaledCopy(w, h, nullptr, cms, kPixelRgba8);
}

// ---- InputImages

InputImages::InputImages(const InputImages& other) : std::vector<InputImage*>(other)
{
    for (InputImage* image : *this)
        image->addReference();
}

InputImages& InputImages::operator=(const InputImages& other)
{
    if (this != &other) {
        for (InputImage* image : other)
            image->addReference();
        clear();
        std::vector<InputImage*>::operator=(other);
    }
    return *this;
}

InputImages::~InputImages()
{
    clear();
}

void InputImages::append(InputImage* image)
{
    push_back(image);
    image->addReference();
}

bool InputImages::insert(InputImage* image, int32_t index)
{
    const size_t position = std::min(static_cast<size_t>(static_cast<uint32_t>(index)), size());
    std::vector<InputImage*>::insert(begin() + static_cast<std::ptrdiff_t>(position), image);
    image->addReference();
    return true;
}

void InputImages::removeAt(size_t index)
{
    InputImage* image = (*this)[index];
    erase(begin() + static_cast<std::ptrdiff_t>(index));
    InputImage::releaseReference(image);
}

void InputImages::clear()
{
    while (!empty()) {
        InputImage* image = back();
        pop_back();
        InputImage::releaseReference(image);
    }
}

int32_t InputImages::indexOf(const InputImage* image) const
{
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i] == image)
            return static_cast<int32_t>(i);
    return -1;
}

ExifData* InputImages::cameraExif() const
{
    for (const InputImage* image : *this) {
        ExifData* exif = image ? image->metadata.exif.get() : nullptr;
        double focal = 0.0, focal35 = 0.0;
        if (exif && ((exif->focalLength(focal) && focal > 0.0) || (exif->focalLength35mm(focal35) && focal35 > 0.0)))
            return exif;
    }
    return empty() || !front() ? nullptr : front()->metadata.exif.get();
}

bool InputImage::createProjectionWrap360(const AngleRange& range, uint32_t kind)
{
    if (!workImage || !workImage->hasStorage())
        return false;
    constexpr double pi = std::numbers::pi;
    constexpr double degToRad = pi / 180.0;
    const double ranges[4] = {range.panFrom * degToRad, range.panTo * degToRad, range.tiltFrom * degToRad,
                              range.tiltTo * degToRad};
    std::unique_ptr<PanoImage> rendered;
    {
        KvRenderer::ProjectionWrap360 wrap(workImage.get(), 0, nullptr, ranges, int32_t(kind),
                                           &reportProgressFraction, nullptr);
        wrap.setOutputSize(workImage->width, workImage->height);
        // Where the horizon sits inside the kind's full extent: the strip is
        // placed so that the image's own tilt range comes out again.
        double p = 0.5;
        if (kind == imageKindSpherical) {
            const double e = -pi / 2.0 - ranges[2];
            const double f = pi / 2.0 - ranges[3] - e;
            p = f > 0.0 ? -e / f : 0.5;
        } else if (kind == imageKindCylindrical) {
            const double R = 57.29577951308232 / (range.panTo - range.panFrom) * workImage->width;
            const double limit = 80.0 * degToRad;
            const double g = R * std::tan(-limit) - R * std::tan(ranges[2]);
            const double u = R * std::tan(limit) - R * std::tan(ranges[3]) - g;
            p = u > 0.0 ? -g / u : 0.5;
        }
        ViewSettings settings;
        settings.centreY = p;
        wrap.setProjection(settings, int32_t(kind), true);
        wrap.setView(0.0, 0.0, 0.0, 90.0);
        geometry.rotationMatrix(wrap.forwardOrientation, *workImage, 0.0, true);
        geometry.inverseRotationMatrix(wrap.backwardOrientation, *workImage);
        rendered = wrap.renderToImage();
    }
    workImage->convertFrom(*rendered, globalCMS());
    return true;
}

} // namespace vdr
