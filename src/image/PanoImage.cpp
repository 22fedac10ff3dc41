#include "image/PanoImage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/ImageScalingRotation.h"
#include "image/ImageScalingTemplates.h"
#include "image/PixelTypes.h"
#include "io/BmpJpegAccess.h"
#include "io/ImagePluginHost.h"
#include "matching/GreyImage.h"
#include "panorama/TemporaryFiles.h"
#include "platform/FileSystem.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

// ---- Pixel access -----------------------------------------------------------

inline uint16_t load16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline void store16(uint8_t* p, uint16_t v)
{
    std::memcpy(p, &v, 2);
}

inline float loadFloat(const uint8_t* p)
{
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

// The colour of a type-8192 channel on the full 16-bit scale: negative
// values count as 0, the rest doubles, as every conversion of that type does.
inline uint16_t rgba15ColourTo16(uint16_t raw)
{
    const int16_t c = static_cast<int16_t>(raw);
    return c < 0 ? 0 : static_cast<uint16_t>(2 * c);
}

// Runs body(row) for every row in a parallel loop of the general pool.
template <class Body>
void parallelRows(int32_t height, Body&& body)
{
    mainPool.loop(0, height, std::forward<Body>(body), LoopChunked, ThreadPool::ProgressFn(), 0, 0, 0);
}

void copyRowsParallel(const tbaseImageData& source, tbaseImageData& target)
{
    const size_t rowBytes = static_cast<size_t>(target.bytesPerPixel) * static_cast<size_t>(target.width);
    parallelRows(target.height, [&](int i) { std::memcpy(target.getRow(i), source.getRow(i), rowBytes); });
}

// ---- Block averages ---------------------------------------------------------

struct BlockBounds {
    int32_t x0, x1, y0, y1; // ends exclusive
};

BlockBounds blockBounds(const tbaseImageData& image, int32_t x, int32_t y, int32_t step)
{
    const int64_t xEnd = std::min<int64_t>(static_cast<int64_t>(x) + step, image.width);
    const int64_t yEnd = std::min<int64_t>(static_cast<int64_t>(y) + step, image.height);
    return {std::max(x, 0), static_cast<int32_t>(xEnd), std::max(y, 0), static_cast<int32_t>(yEnd)};
}

inline void setWhiteEmpty(uint8_t* out)
{
    out[0] = out[1] = out[2] = out[3] = 255;
}

// The integer rule: empty pixels (fourth channel at the type's empty value)
// are left out, the offset applies to each value before it is summed, the
// sums are 32-bit floats and the averages are truncated.
template <bool Sixteen, bool Rgba15>
void blockAverageInteger(const tbaseImageData& image, int32_t x, int32_t y, int32_t step,
                         uint8_t* out, int32_t offset)
{
    constexpr int32_t maxValue = Sixteen ? 65535 : 255;
    constexpr int32_t bpp = Sixteen ? 8 : 4;
    const BlockBounds b = blockBounds(image, x, y, step);
    float sums[3] = {0.0f, 0.0f, 0.0f};
    int32_t count = 0;
    for (int32_t row = b.y0; row < b.y1; ++row) {
        const uint8_t* p = image.getRow(row) + static_cast<size_t>(b.x0) * bpp;
        for (int32_t col = b.x0; col < b.x1; ++col, p += bpp) {
            int32_t v[4];
            for (int c = 0; c < 4; ++c)
                v[c] = Sixteen ? load16(p + 2 * c) : p[c];
            if (v[3] == maxValue)
                continue;
            ++count;
            for (int c = 0; c < 3; ++c) {
                int32_t value = v[c];
                if constexpr (Rgba15)
                    value = rgba15ColourTo16(static_cast<uint16_t>(value));
                if (offset != 0)
                    value = std::clamp(value + offset, 0, maxValue);
                sums[c] += static_cast<float>(value);
            }
        }
    }
    if (count == 0) {
        setWhiteEmpty(out);
        return;
    }
    const float inverse = 1.0f / static_cast<float>(count);
    for (int c = 0; c < 3; ++c) {
        int32_t average = static_cast<int32_t>(sums[c] * inverse);
        if constexpr (Sixteen)
            average >>= 8;
        out[c] = static_cast<uint8_t>(std::clamp(average, 0, 255));
    }
    out[3] = 0;
}

// Half and float pixels: averaged as linear values over the covered pixels
// (opacity above 0), then encoded with the global sRGB converter; the offset,
// which is meant in 8-bit units for these images, applies to the result.
template <bool Half>
void blockAverageFloating(const tbaseImageData& image, int32_t x, int32_t y, int32_t step,
                          uint8_t* out, int32_t offset)
{
    constexpr int32_t bpp = Half ? 8 : 16;
    const BlockBounds b = blockBounds(image, x, y, step);
    float sums[3] = {0.0f, 0.0f, 0.0f};
    int32_t count = 0;
    for (int32_t row = b.y0; row < b.y1; ++row) {
        const uint8_t* p = image.getRow(row) + static_cast<size_t>(b.x0) * bpp;
        for (int32_t col = b.x0; col < b.x1; ++col, p += bpp) {
            float v[4];
            for (int c = 0; c < 4; ++c)
                v[c] = Half ? halfToFloat(half{load16(p + 2 * c)}) : loadFloat(p + 4 * c);
            if (!(v[3] > 0.0f))
                continue;
            ++count;
            for (int c = 0; c < 3; ++c)
                sums[c] += v[c];
        }
    }
    if (count == 0) {
        setWhiteEmpty(out);
        return;
    }
    const float inverse = 1.0f / static_cast<float>(count);
    const float average[4] = {sums[0] * inverse, sums[1] * inverse, sums[2] * inverse, 1.0f};
    pixelFloatToRgba8Global(average, out);
    if (offset != 0)
        for (int c = 0; c < 3; ++c)
            out[c] = static_cast<uint8_t>(std::clamp(out[c] + offset, 0, 255));
    out[3] = 0;
}

void blockAverageByType(const tbaseImageData& image, int32_t x, int32_t y, int32_t step,
                        uint8_t* out, int32_t offset)
{
    switch (image.pixelType) {
    case kPixelRgba8:
        blockAverageInteger<false, false>(image, x, y, step, out, offset);
        break;
    case kPixelRgba16:
        blockAverageInteger<true, false>(image, x, y, step, out, offset);
        break;
    case kPixelRgba15:
        blockAverageInteger<true, true>(image, x, y, step, out, offset);
        break;
    case kPixelRgbaHalf:
        blockAverageFloating<true>(image, x, y, step, out, offset);
        break;
    case kPixelRgbaFloat:
        blockAverageFloating<false>(image, x, y, step, out, offset);
        break;
    default:
        // No known layout to read: the block counts as uncovered.
        setWhiteEmpty(out);
        break;
    }
}

// ---- Relief -----------------------------------------------------------------

// One relief rule: MaxValue is the colour range, Mid the level of a flat
// area, Empty the fourth-channel value of an empty pixel.
template <class Component, int32_t MaxValue, int32_t Mid, uint32_t Empty>
void embossRows(const tbaseImageData& image, tbaseImageData& output)
{
    const int32_t w = image.width;
    const int32_t h = image.height;
    auto read = [](const uint8_t* row, int32_t col, int c) -> int32_t {
        Component v;
        std::memcpy(&v, row + (static_cast<size_t>(col) * 4 + c) * sizeof(Component), sizeof(Component));
        return static_cast<int32_t>(v);
    };
    auto fourth = [](const uint8_t* row, int32_t col) -> uint32_t {
        // The fourth channel is an unsigned transparency in every integer type.
        std::make_unsigned_t<Component> v;
        std::memcpy(&v, row + (static_cast<size_t>(col) * 4 + 3) * sizeof(Component), sizeof(Component));
        return v;
    };
    parallelRows(h, [&](int i) {
        const uint8_t* row = image.getRow(i);
        const uint8_t* up = i > 0 ? image.getRow(i - 1) : nullptr;
        const uint8_t* down = i + 1 < h ? image.getRow(i + 1) : nullptr;
        uint8_t* out = output.getRow(i);
        for (int32_t j = 0; j < w; ++j) {
            uint8_t* o = out + static_cast<size_t>(j) * 4 * sizeof(Component);
            const uint8_t* c = row + static_cast<size_t>(j) * 4 * sizeof(Component);
            if (fourth(row, j) == Empty) {
                std::memcpy(o, c, 4 * sizeof(Component));
                continue;
            }
            // A missing or empty neighbour counts as the pixel itself.
            struct Neighbour {
                const uint8_t* row;
                int32_t col;
            };
            auto pick = [&](const uint8_t* nRow, int32_t nCol) -> Neighbour {
                if (!nRow || nCol < 0 || nCol >= w || fourth(nRow, nCol) == Empty)
                    return {row, j};
                return {nRow, nCol};
            };
            const Neighbour left = pick(row, j - 1);
            const Neighbour right = pick(row, j + 1);
            const Neighbour top = pick(up, j);
            const Neighbour bottom = pick(down, j);
            for (int ch = 0; ch < 3; ++ch) {
                int32_t relief = read(left.row, left.col, ch) + read(top.row, top.col, ch) -
                                 read(bottom.row, bottom.col, ch) - read(right.row, right.col, ch) + Mid;
                relief = std::clamp(relief, 0, MaxValue);
                const int32_t value = (3 * relief + read(row, j, ch)) >> 2;
                const Component stored = static_cast<Component>(value);
                std::memcpy(o + ch * sizeof(Component), &stored, sizeof(Component));
            }
            std::memcpy(o + 3 * sizeof(Component), c + 3 * sizeof(Component), sizeof(Component));
        }
    });
}

} // namespace

// ---- LinkedFileRef ----------------------------------------------------------

const LinkedFileRef& defaultLinkedFileRef()
{
    static const LinkedFileRef record;
    return record;
}

// ---- Construction -----------------------------------------------------------

uint32_t PanoImage::workingPixelType(const ImageFileSource& source)
{
    if (!source.keepHighBitDepth)
        return kPixelRgba8;
    switch (source.sourcePixelType) {
    case 1024:
    case 2048:
    case 4096:
    case 8192:
    case 0x4000:
    case 0x8000:
    case 0x10000:
    case 0x20000:
    case 0x40000:
    case 0x80000:
        return kPixelRgba16;
    case 0x100000:
        return source.keepFloat ? kPixelRgbaHalf : kPixelRgba16;
    case 0x400000:
    case 0x1000000:
    case 0x4000000:
        return source.keepFloat ? kPixelRgbaFloat : kPixelRgba16;
    default:
        return kPixelRgba8;
    }
}

PanoImage::PanoImage(int32_t width, int32_t height, uint32_t pixelType)
    : BaseImage(width, height, pixelType), SingleRowImage(this), histogram(this)
{
    sourceInfo.workFile = defaultLinkedFileRef();
    sourceInfo.singleRowFile = defaultLinkedFileRef();
    SingleRowImage::reset();
}

// A header that reported a negative size gives an image without pixels
// rather than an impossible allocation.
PanoImage::PanoImage(const ImageFileSource& source)
    : BaseImage(std::max(source.header.width, 0), std::max(source.header.height, 0),
                workingPixelType(source)),
      SingleRowImage(this), histogram(this)
{
    sourceInfo.source = source;
    sourceInfo.workFile = defaultLinkedFileRef();
    sourceInfo.singleRowFile = defaultLinkedFileRef();
    SingleRowImage::reset();
}

PanoImage::PanoImage(const PanoImage& other)
    : BaseImage(other), SingleRowImage(this), histogram(this)
{
    copyAttributes(other);
}

PanoImage::PanoImage(const PanoImage& source, uint32_t pixelType, const InternalCMS& cms)
    : BaseImage(source.width, source.height, pixelType), SingleRowImage(this), histogram(this)
{
    convertFrom(source, cms);
    if (!source.iccProfile.empty())
        iccProfile.assign(source.iccProfile);
    copyAttributes(source);
}

PanoImage::~PanoImage()
{
    for (LinkedFileRef* ref : {&sourceInfo.workFile, &sourceInfo.singleRowFile})
        deleteTemporaryFile(*ref);
}

void PanoImage::copyAttributes(const PanoImage& other)
{
    sourceInfo.workFile = defaultLinkedFileRef();
    sourceInfo.singleRowFile = defaultLinkedFileRef();
    copyStateFrom(other);
}

// ---- Loading ----------------------------------------------------------------

bool PanoImage::loadFromFile(const InternalCMS* cms, ExifData* exif, IccProfileData* profileOut,
                             int32_t* floatFlagOut, bool flag)
{
    ImageFileSource& source = sourceInfo.source;
    if (source.header.width <= 0 || source.header.height <= 0)
        return false;
    setSize(source.header.width, source.header.height);
    if (floatFlagOut)
        *floatFlagOut = isFloatPixelType(static_cast<int32_t>(pixelType)) ? 1 : 0;
    const RawLoadOptions* raw = source.header.rawOptionsGiven ? &source.header.rawOptions : nullptr;
    ImagePluginHost* host = imagePluginHost();
    const bool ok = host && host->load(source.path, &tbaseImageData::getRowOf, nullptr, this, source.header, exif,
                                       raw, cms, false, source.loadMode, profileOut, flag);
    if (!ok) {
        source.status = ImageFileSource::statusPixelsFailed;
        return false;
    }
    return true;
}

bool PanoImage::loadWithProfile(const InternalCMS* cms, ExifData* exif, int32_t* floatFlagOut)
{
    iccProfile.clear();
    return loadFromFile(cms, exif, &iccProfile, floatFlagOut, false);
}

bool PanoImage::reload(const LinkedFileRef& ref, ColorManagement* cm)
{
    if (!ref.keepFile) {
        if (ref.width <= 0 || ref.height <= 0) {
            setSize(width, height);
            return false;
        }
        iccProfile.clear();
        setSize(ref.width, ref.height);
        const bool ok = readBmpOrJpeg(*this, ref.path, nullptr);
        if (!ref.iccProfile.empty())
            iccProfile.assign(ref.iccProfile);
        if (cm)
            cm->convertToWorkingProfile(iccProfile, *this);
        return ok;
    }

    const ImageFileSource& source = sourceInfo.source;
    if (source.header.width <= 0 || source.header.height <= 0) {
        setSize(width, height);
        return false;
    }
    // Callers reload to get pixels: a failed read must say so (its status
    // also shows it), or they would go on with undefined rows.
    const bool ok = loadWithProfile(cm ? &cm->cms : nullptr, nullptr, nullptr);
    if (cm)
        cm->convertToWorkingProfile(iccProfile, *this);
    if (ref.orientation != 0)
        applyOrientation(ref.orientation, nullptr);
    return ok;
}

// ---- Scaling ----------------------------------------------------------------

void PanoImage::scaleInto(PanoImage& destination, const InternalCMS* cms, ProgressFunction progress)
{
    if (destination.width < width && destination.height < height) {
        downscaleInto(destination, cms, std::move(progress));
        return;
    }
    const InternalCMS& conversion = cms ? *cms : globalCMS();
    withRgbaPixelClass(pixelType, [&](auto source) {
        using P = typename decltype(source)::type;
        withRgbaPixelClass(destination.pixelType, [&](auto target) {
            using Q = typename decltype(target)::type;
            tImageScale::getScaledImage<PanoImage, P, PanoImage, Q>(
                this, &destination, CubicNormal, conversion, nullptr, true, std::move(progress));
        });
    });
}

bool PanoImage::downscaleInto(PanoImage& destination, const InternalCMS* cms, ProgressFunction progress)
{
    const InternalCMS& conversion = cms ? *cms : globalCMS();
    bool result = false;
    withRgbaPixelClass(pixelType, [&](auto source) {
        using P = typename decltype(source)::type;
        withRgbaPixelClass(destination.pixelType, [&](auto target) {
            using Q = typename decltype(target)::type;
            result = tImageScale::downscaleContent<PanoImage, P, PanoImage, Q>(
                this, &destination, conversion, nullptr, std::move(progress));
        });
    });
    return result;
}

std::unique_ptr<PanoImage> PanoImage::createScaledCopy(int32_t newWidth, int32_t newHeight,
                                                       ProgressFunction progress,
                                                       const InternalCMS* cms, uint32_t type)
{
    auto copy = std::make_unique<PanoImage>(newWidth, newHeight, type == 0 ? pixelType : type);
    scaleInto(*copy, cms, std::move(progress));
    copy->iccProfile.assign(iccProfile);
    return copy;
}

template <>
void tImageScale::resizeCopy<PanoImage>(const PanoImage* source, PanoImage* target)
{
    target->setSize(source->width, source->height);
    if (source->hasStorage())
        copyRowsParallel(*source, *target);
}

// ---- Copies -----------------------------------------------------------------

std::unique_ptr<PanoImage> PanoImage::createResampledRgba8(int32_t newWidth, int32_t newHeight)
{
    newWidth = std::max(newWidth, 0);
    newHeight = std::max(newHeight, 0);
    auto copy = std::make_unique<PanoImage>(newWidth, newHeight, kPixelRgba8);
    if (newWidth == 0 || newHeight == 0)
        return copy;
    const int32_t type = static_cast<int32_t>(pixelType);
    const bool sampled = type == kPixelRgba8 || type == kPixelRgba16 || type == kPixelRgba15 ||
                         type == kPixelRgbaHalf || type == kPixelRgbaFloat;
    if (!sampled || !hasStorage()) {
        for (int32_t i = 0; i < newHeight; ++i)
            std::memset(copy->getRow(i), 255, static_cast<size_t>(newWidth) * 4);
        return copy;
    }
    table.setImageMode(Bilinear);
    const double sx = static_cast<double>(width) / newWidth;
    const double sy = static_cast<double>(height) / newHeight;
    for (int32_t i = 0; i < newHeight; ++i) {
        uint8_t* out = copy->getRow(i);
        const double y = sy * (i + 0.25);
        for (int32_t j = 0; j < newWidth; ++j, out += 4) {
            const double x = sx * (j + 0.25);
            switch (type) {
            case kPixelRgba8:
                table.rgba8(&table, x, y, out);
                break;
            case kPixelRgba16:
            case kPixelRgba15: {
                uint16_t p[4];
                table.rgba16(&table, x, y, p);
                for (int c = 0; c < 3; ++c)
                    out[c] = type == kPixelRgba16 ? static_cast<uint8_t>(p[c] >> 8)
                                                  : static_cast<uint8_t>(rgba15ColourTo16(p[c]) >> 8);
                out[3] = static_cast<uint8_t>(p[3] >> 8);
                break;
            }
            case kPixelRgbaHalf: {
                half p[4];
                table.rgbaHalf(&table, x, y, p);
                pixelHalfToRgba8Global(p, out);
                break;
            }
            default: {
                float p[4];
                table.rgbaFloat(&table, x, y, p);
                pixelFloatToRgba8Global(p, out);
                break;
            }
            }
        }
    }
    return copy;
}

std::unique_ptr<PanoImage> PanoImage::createCroppedCopy(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const
{
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    if (x1 < 0 || y1 < 0 || y0 >= height || x0 >= width)
        return nullptr;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width - 1);
    y1 = std::min(y1, height - 1);
    auto copy = std::make_unique<PanoImage>(x1 - x0 + 1, y1 - y0 + 1, pixelType);
    if (hasStorage()) {
        const size_t offset = static_cast<size_t>(x0) * static_cast<size_t>(bytesPerPixel);
        const size_t rowBytes = static_cast<size_t>(copy->width) * static_cast<size_t>(bytesPerPixel);
        for (int32_t i = 0; i < copy->height; ++i)
            std::memcpy(copy->getRow(i), getRow(y0 + i) + offset, rowBytes);
    }
    copy->iccProfile.assign(iccProfile);
    return copy;
}

std::unique_ptr<PanoImage> PanoImage::createReducedCopy(int32_t step) const
{
    step = std::max(step, 1); // a step below 1 would divide by zero
    const int32_t w = std::max(width / step, 1);
    const int32_t h = std::max(height / step, 1);
    auto copy = std::make_unique<PanoImage>(w, h, kPixelRgba8);
    // Pixels no block reaches (an image without rows) stay white and empty
    // rather than undefined.
    for (int32_t i = 0; i < h; ++i)
        std::memset(copy->getRow(i), 255, static_cast<size_t>(w) * 4);
    if (!hasStorage())
        return copy;
    for (int32_t i = 0; i < h && static_cast<int64_t>(i) * step < height; ++i) {
        uint8_t* out = copy->getRow(i);
        for (int32_t j = 0; j < w && static_cast<int64_t>(j) * step < width; ++j)
            blockAverageByType(*this, j * step, i * step, step, out + 4 * j, 0);
    }
    return copy;
}

std::unique_ptr<PanoImage> PanoImage::createCroppedReducedCopy(int32_t x0, int32_t y0, int32_t x1,
                                                               int32_t y1, int32_t step,
                                                               int32_t offset) const
{
    step = std::max(step, 1);
    int64_t w = (static_cast<int64_t>(x1) - x0) / step;
    int64_t h = (static_cast<int64_t>(y1) - y0) / step;
    // A side beyond what an image can hold fails as an allocation would.
    w = std::clamp<int64_t>(w, 1, INT32_MAX);
    h = std::clamp<int64_t>(h, 1, INT32_MAX);
    auto copy = std::make_unique<PanoImage>(static_cast<int32_t>(w), static_cast<int32_t>(h), kPixelRgba8);
    for (int32_t i = 0; i < copy->height; ++i)
        std::memset(copy->getRow(i), 255, static_cast<size_t>(copy->width) * 4);
    if (!hasStorage())
        return copy;

    // The first output column (row) is the first whose block starts inside
    // the image.
    auto firstInside = [step](int64_t start, int64_t& first, int64_t& blockStart) {
        if (start < 0) {
            first = (-start + step - 1) / step;
            blockStart = start + first * step;
        } else {
            first = 0;
            blockStart = start;
        }
    };
    int64_t f, xStart, g, yStart;
    firstInside(x0, f, xStart);
    firstInside(y0, g, yStart);
    int64_t y = yStart;
    for (int64_t i = g; i < h && y < height; ++i, y += step) {
        uint8_t* out = copy->getRow(static_cast<int32_t>(i));
        int64_t x = xStart;
        for (int64_t j = f; j < w && x < width; ++j, x += step)
            blockAverageByType(*this, static_cast<int32_t>(x), static_cast<int32_t>(y), step,
                               out + 4 * j, offset);
    }
    return copy;
}

std::unique_ptr<GreyImage> PanoImage::createGrayImage(bool weighted, const InternalCMS* cms,
                                                      int32_t* meanOut) const
{
    auto grey = std::make_unique<GreyImage>(width, height);
    const InternalCMS* conversion = cms ? cms : &globalCMS();
    const float wR = weighted ? 0.299f : 0.3333f;
    const float wG = weighted ? 0.587f : 0.3333f;
    const float wB = weighted ? 0.114f : 0.3333f;
    const int32_t type = static_cast<int32_t>(pixelType);
    const bool known = type == kPixelRgba8 || type == kPixelRgba16 || type == kPixelRgba15 ||
                       type == kPixelRgbaHalf || type == kPixelRgbaFloat;

    if (width <= 0 || height <= 0) {
        if (meanOut)
            *meanOut = 127;
        return grey;
    }
    if (!known || !hasStorage()) {
        // Nothing to read: hand out defined (black) grey values.
        std::memset(grey->data, 0, static_cast<size_t>(grey->width) * static_cast<size_t>(grey->height));
        if (meanOut)
            *meanOut = 0;
        return grey;
    }

    auto grey8 = [&](const uint8_t* p) -> float {
        return static_cast<float>(p[1]) * wG + static_cast<float>(p[0]) * wB +
               (static_cast<float>(p[2]) * wR + 0.5f);
    };
    double sum = 0.0;
    for (int32_t i = 0; i < height; ++i) {
        const uint8_t* row = getRow(i);
        uint8_t* out = grey->row(i);
        for (int32_t j = 0; j < width; ++j) {
            float v = 0.0f;
            switch (type) {
            case kPixelRgba8:
                v = grey8(row + 4 * static_cast<size_t>(j));
                break;
            case kPixelRgba16:
            case kPixelRgba15: {
                const uint8_t* p = row + 8 * static_cast<size_t>(j);
                float c[3];
                for (int ch = 0; ch < 3; ++ch) {
                    const uint16_t raw = load16(p + 2 * ch);
                    c[ch] = static_cast<float>(type == kPixelRgba16 ? raw : rgba15ColourTo16(raw));
                }
                v = (c[1] * wG + c[0] * wB + c[2] * wR) * (1.0f / 256.0f) + 0.5f;
                break;
            }
            case kPixelRgbaHalf: {
                uint8_t p8[4];
                InternalCMS::pixelHalfToRgba8(conversion, row + 8 * static_cast<size_t>(j), p8);
                v = grey8(p8);
                break;
            }
            default: {
                uint8_t p8[4];
                InternalCMS::pixelFloatToRgba8(conversion, row + 16 * static_cast<size_t>(j), p8);
                v = grey8(p8);
                break;
            }
            }
            // The mean takes integer pixels' values as computed and the
            // clamped values of half and float pixels. The stored value is
            // always clamped: full-scale 16-bit white reaches 256.5, which
            // would wrap to black in a byte.
            const float clamped = std::clamp(v, 0.0f, 255.0f);
            out[j] = static_cast<uint8_t>(clamped);
            sum += (type == kPixelRgbaHalf || type == kPixelRgbaFloat) ? clamped : v;
        }
    }
    if (meanOut) {
        const double mean = sum / (static_cast<double>(width) * static_cast<double>(height));
        *meanOut = static_cast<int32_t>(std::clamp(mean, 0.0, 255.0));
    }
    return grey;
}

// ---- Whole-image operations -------------------------------------------------

void PanoImage::setOpaque()
{
    if (!hasStorage())
        return;
    const int32_t type = static_cast<int32_t>(pixelType);
    for (int32_t i = 0; i < height; ++i) {
        uint8_t* p = getRow(i);
        switch (type) {
        case kPixelRgba8:
            for (int32_t j = 0; j < width; ++j)
                p[4 * j + 3] = 0;
            break;
        case kPixelRgba16:
        case kPixelRgba15:
            for (int32_t j = 0; j < width; ++j)
                store16(p + 8 * static_cast<size_t>(j) + 6, 0);
            break;
        case kPixelRgbaHalf:
            for (int32_t j = 0; j < width; ++j)
                store16(p + 8 * static_cast<size_t>(j) + 6, kHalfOne.bits);
            break;
        case kPixelRgbaFloat: {
            const float one = 1.0f;
            for (int32_t j = 0; j < width; ++j)
                std::memcpy(p + 16 * static_cast<size_t>(j) + 12, &one, 4);
            break;
        }
        default:
            return;
        }
    }
}

std::unique_ptr<PanoImage> PanoImage::createRotatedCopy(bool crop, double angle, const ProgressFunction& progress)
{
    const int slot = scaling::kernelSlotOfType(pixelType);
    if (slot < 0 || !hasStorage() || width <= 0 || height <= 0 || !std::isfinite(angle))
        return nullptr;
    const QuadFrame frame = rotationFrame(width, height, crop, angle);
    // The sampler of this image's own mode at the processor level of now.
    table.setImageMode(isValidInterpolationMode(table.mode) ? table.mode : Bilinear);
    const InterpolationKernel kernel = table.kernel(slot);

    auto turned = std::make_unique<PanoImage>(frame.width, frame.height, pixelType);
    // Everything starts as the empty pixel the sampler gives outside the
    // source, so nothing unset survives where nothing is sampled.
    const size_t bpp = static_cast<size_t>(bytesPerPixel);
    uint8_t empty[16] = {};
    kernel(&table, -1.0e9, -1.0e9, empty);

    // T + u A + v B = (j, i), with T the turned top-left corner, A the top
    // edge and B the left edge; the source is read at (u W, v H).
    const double tx = frame.x0, ty = frame.y0;
    const double ax = double(frame.x1) - tx, ay = double(frame.y1) - ty;
    const double bx = double(frame.x3) - tx, by = double(frame.y3) - ty;
    const double det = ax * by - ay * bx;
    const double w = width, h = height;
    for (int32_t i = 0; i < frame.height; ++i) {
        if (i % 5 == 0 && progress)
            progress(double(i) / double(frame.height));
        uint8_t* out = turned->getRow(i);
        if (det == 0.0) {
            for (int32_t j = 0; j < frame.width; ++j)
                std::memcpy(out + size_t(j) * bpp, empty, bpp);
            continue;
        }
        const double dy = double(i) - ty;
        for (int32_t j = 0; j < frame.width; ++j) {
            const double dx = double(j) - tx;
            const double u = (dx * by - dy * bx) / det;
            const double v = (dy * ax - dx * ay) / det;
            kernel(&table, u * w, v * h, out + size_t(j) * bpp);
        }
    }
    return turned;
}

bool PanoImage::rotateBy(bool crop, double angle, ProgressFunction progress)
{
    if (angle == 0.0)
        return true;
    std::unique_ptr<PanoImage> turned = createRotatedCopy(crop, angle, progress);
    if (!turned)
        return false;
    tImageScale::resizeCopy<PanoImage>(turned.get(), this);
    return true;
}

void embossImage(tbaseImageData& image)
{
    const uint32_t type = image.pixelType;
    if (!image.hasStorage() || image.width <= 0 || image.height <= 0)
        return;
    if (type != kPixelRgba8 && type != kPixelRgba16 && type != kPixelRgba15)
        return; // half, float and other layouts keep their pixels
    tbaseImageData relief(image.width, image.height, type);
    switch (type) {
    case kPixelRgba8:
        embossRows<uint8_t, 255, 128, 255u>(image, relief);
        break;
    case kPixelRgba16:
        embossRows<uint16_t, 65535, 32768, 65535u>(image, relief);
        break;
    default:
        // Colour limited to 0..32767: the same rule on that range.
        embossRows<int16_t, 32767, 16384, 65535u>(image, relief);
        break;
    }
    image.setSize(image.width, image.height);
    copyRowsParallel(relief, image);
}

void blockAverage8(const tbaseImageData& image, int32_t x, int32_t y, int32_t step, uint8_t* out,
                   int32_t offset)
{
    blockAverageByType(image, x, y, step, out, offset);
}

void blockAverage16(const tbaseImageData& image, int32_t x, int32_t y, int32_t step, uint8_t* out,
                    int32_t offset)
{
    blockAverageByType(image, x, y, step, out, offset);
}

} // namespace vdr
