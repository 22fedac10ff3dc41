#include "panorama/InputMask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "render/DistanceTransform.h"
#include "threading/ThreadPool.h"

namespace vdr {

namespace {

constexpr float halfFloor = 1.0f / 512.0f;    // 2^-9: the faintest half opacity the falloff leaves
constexpr float floatFloor = 1.0f / 32768.0f; // 2^-15

float readHalf(const uint8_t* p)
{
    uint16_t bits;
    std::memcpy(&bits, p, 2);
    return halfdetail::halfToFloatTable[bits];
}

void writeHalf(uint8_t* p, float v)
{
    // Values here lie in [0, 1], where the table and the processor's
    // truncating conversion agree bit for bit.
    const uint16_t bits = floatToHalfTable(v);
    std::memcpy(p, &bits, 2);
}

float readFloat(const uint8_t* p)
{
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

void writeFloat(uint8_t* p, float v)
{
    std::memcpy(p, &v, 4);
}

uint16_t read16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void write16(uint8_t* p, uint16_t v)
{
    std::memcpy(p, &v, 2);
}

bool isFeatherType(uint32_t type)
{
    return type == kPixelRgba8 || type == kPixelRgba16 || type == kPixelRgba15 || type == kPixelRgbaHalf ||
           type == kPixelRgbaFloat;
}

// Whether pixel x of a row is empty; `sixteenBitTypes` says which 16-bit
// types count (the feather looks at both, the empty-pixel mask at 4096 only).
bool isEmpty(uint32_t type, const uint8_t* row, int32_t x, bool both16)
{
    switch (type) {
    case kPixelRgba8: return row[x * 4 + 3] == 255;
    case kPixelRgba16: return read16(row + x * 8 + 6) >= 65280;
    case kPixelRgba15: return both16 && read16(row + x * 8 + 6) >= 65280;
    case kPixelRgbaHalf: {
        const float a = readHalf(row + x * 8 + 6);
        return !(a > 0.0f) || !std::isfinite(a);
    }
    case kPixelRgbaFloat: return readFloat(row + x * 16 + 12) <= 0.0f;
    default: return false;
    }
}

// Row access over in-memory and stream images alike.
struct MemoryRows {
    tbaseImageData& image;
    uint8_t* lock(int32_t y) { return image.getRow(y); }
    void unlock(int32_t) {}
};

struct StreamRows {
    KvRenderer::StreamImage& image;
    uint8_t* lock(int32_t y) { return image.lockRow(y, false, ThreadPool::currentWorkerSlot()); }
    void unlock(int32_t y) { image.unlockRow(y); }
};

template <typename Rows>
void applyMask(const BitMask* bits, const tbaseImageProperties& props, Rows rows)
{
    if (!bits)
        return;
    const uint32_t type = props.pixelType;
    if (type != kPixelRgba8 && type != kPixelRgba16 && type != kPixelRgbaHalf && type != kPixelRgbaFloat)
        return;
    const int32_t w = props.width;
    const int32_t h = props.height;
    const double sx = static_cast<double>(bits->width) / w;
    const double sy = static_cast<double>(bits->height) / h;
    for (int32_t y = 0; y < h; ++y) {
        const int32_t my = static_cast<int32_t>(sy * y);
        uint8_t* row = rows.lock(y);
        for (int32_t x = 0; x < w; ++x) {
            const int32_t mx = static_cast<int32_t>(sx * x);
            // Outside the mask counts as clear.
            const bool set = my >= 0 && my < bits->height && mx >= 0 && mx < bits->width && bits->get(mx, my);
            switch (type) {
            case kPixelRgba8: row[x * 4 + 3] = set ? 255 : 0; break;
            case kPixelRgba16: write16(row + x * 8 + 6, set ? 65535 : 0); break;
            case kPixelRgbaHalf: writeHalf(row + x * 8 + 6, set ? 0.0f : 1.0f); break;
            case kPixelRgbaFloat: writeFloat(row + x * 16 + 12, set ? 0.0f : 1.0f); break;
            default: break;
            }
        }
        rows.unlock(y);
    }
}

template <typename Rows>
void radialFalloff(const tbaseImageProperties& props, Rows rows)
{
    const uint32_t type = props.pixelType;
    if (type != kPixelRgba8 && type != kPixelRgba16 && type != kPixelRgbaHalf && type != kPixelRgbaFloat)
        return;
    const int32_t w = props.width;
    const int32_t h = props.height;
    const float cx = static_cast<float>(w) * 0.5f;
    const float cy = static_cast<float>(h) * 0.5f;
    for (int32_t y = 0; y < h; ++y) {
        const float v = (static_cast<float>(y) - cy) / cy;
        uint8_t* row = rows.lock(y);
        for (int32_t x = 0; x < w; ++x) {
            const float u = (static_cast<float>(x) - cx) / cx;
            const float i = 1.0f - (1.0f - u * u) * (1.0f - v * v);
            switch (type) {
            case kPixelRgba8: row[x * 4 + 3] = static_cast<uint8_t>(std::clamp(254.0f * i, 0.0f, 254.0f)); break;
            case kPixelRgba16:
                write16(row + x * 8 + 6, static_cast<uint16_t>(std::clamp(65279.0f * i, 0.0f, 65279.0f)));
                break;
            case kPixelRgbaHalf:
                writeHalf(row + x * 8 + 6, std::max(1.0f - std::clamp(i, 0.0f, 1.0f), halfFloor));
                break;
            case kPixelRgbaFloat:
                writeFloat(row + x * 16 + 12, std::max(1.0f - std::clamp(i, 0.0f, 1.0f), floatFloor));
                break;
            default: break;
            }
        }
        rows.unlock(y);
    }
}

template <typename Rows>
void feather(const tbaseImageProperties& props, Rows rows)
{
    const uint32_t type = props.pixelType;
    if (!isFeatherType(type))
        return;
    const int32_t w = props.width;
    const int32_t h = props.height;
    if (w <= 0 || h <= 0)
        return;
    const int64_t fw = static_cast<int64_t>(w) + 2;
    const int64_t fh = static_cast<int64_t>(h) + 2;
    // The one-cell frame of zeros makes the image border a feature, so the
    // ramp also runs in from the edges.
    std::vector<float> field(static_cast<size_t>(fw * fh), 0.0f);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = rows.lock(y);
        float* cells = field.data() + (y + 1) * fw + 1;
        for (int32_t x = 0; x < w; ++x)
            cells[x] = isEmpty(type, row, x, true) ? 0.0f : 1e32f;
        rows.unlock(y);
    }

    const int64_t longest = std::max(fw, fh);
    std::vector<float> f(static_cast<size_t>(longest)), d(static_cast<size_t>(longest)),
        z(static_cast<size_t>(longest) + 1);
    std::vector<int32_t> v(static_cast<size_t>(longest));
    const KvRenderer::DistanceTransformBuffers buffers{f.data(), d.data(), v.data(), z.data()};
    float ignoredMin = 1e32f, ignoredMax = -1e32f;
    for (int64_t x = 0; x < fw; ++x) {
        for (int64_t y = 0; y < fh; ++y)
            f[y] = field[y * fw + x];
        KvRenderer::distanceTransform1D(static_cast<int32_t>(fh), buffers, &ignoredMin, &ignoredMax);
        for (int64_t y = 0; y < fh; ++y)
            field[y * fw + x] = d[y];
    }
    float smallest = 1e32f, largest = -1e32f;
    for (int64_t y = 0; y < fh; ++y) {
        float* cells = field.data() + y * fw;
        std::copy(cells, cells + fw, f.begin());
        KvRenderer::distanceTransform1D(static_cast<int32_t>(fw), buffers, &smallest, &largest);
        std::copy(d.begin(), d.begin() + fw, cells);
    }

    const float upper = std::sqrt(largest);
    float start = std::sqrt(smallest);
    const float halfDiagonal = std::sqrt(static_cast<float>(w) * w + static_cast<float>(h) * h) * 0.5f;
    float length;
    if (upper > 0.66f * halfDiagonal) {
        // Deep images would stay opaque over most of their area; ramp over
        // the half diagonal instead so even the centre fades a little.
        start = 0.0f;
        length = halfDiagonal;
    } else {
        if (start < 0.0f)
            return;
        length = upper - start;
    }
    if (!(length > 0.0f))
        return;

    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = rows.lock(y);
        const float* cells = field.data() + (y + 1) * fw + 1;
        for (int32_t x = 0; x < w; ++x) {
            const float t = (std::sqrt(cells[x]) - start) / length;
            switch (type) {
            case kPixelRgba8:
                if (row[x * 4 + 3] != 255)
                    row[x * 4 + 3] = static_cast<uint8_t>(std::clamp(254.0f * (1.0f - t), 0.0f, 254.0f));
                break;
            case kPixelRgba16:
            case kPixelRgba15:
                if (read16(row + x * 8 + 6) < 65280)
                    write16(row + x * 8 + 6,
                            static_cast<uint16_t>(std::clamp(65279.0f * (1.0f - t), 0.0f, 65279.0f)));
                break;
            case kPixelRgbaHalf: {
                const float a = readHalf(row + x * 8 + 6);
                if (a > 0.0f && std::isfinite(a))
                    writeHalf(row + x * 8 + 6, std::max(std::clamp(t, 0.0f, 1.0f), halfFloor));
                break;
            }
            case kPixelRgbaFloat:
                if (readFloat(row + x * 16 + 12) > 0.0f)
                    writeFloat(row + x * 16 + 12, std::clamp(t, floatFloor, 1.0f));
                break;
            default: break;
            }
        }
        rows.unlock(y);
    }
}

} // namespace

InputMask::~InputMask() = default;

void InputMask::assign(const InputMask& other)
{
    if (this == &other)
        return;
    bits.reset();
    picture.reset();
    if (other.bits) {
        bits = bitMask(other.bits->width, other.bits->height);
        for (int32_t y = 0; y < bits->height; ++y)
            std::memcpy(bits->data.get() + static_cast<int64_t>(y) * bits->stride,
                        other.bits->data.get() + static_cast<int64_t>(y) * other.bits->stride,
                        static_cast<size_t>(bits->stride));
    }
    if (other.picture) {
        const tbaseImageData& source = *other.picture;
        picture = std::make_unique<tbaseImageData>(source.width, source.height, source.pixelType);
        const size_t rowBytes = static_cast<size_t>(source.width) * static_cast<size_t>(source.bytesPerPixel);
        for (int32_t y = 0; y < source.height; ++y)
            std::memcpy(picture->getRow(y), source.getRow(y), rowBytes);
    }
}

void InputMask::setBits(std::unique_ptr<BitMask> mask)
{
    bits = std::move(mask);
}

void InputMask::moveTo(InputMask* target)
{
    if (!target || target == this)
        return;
    target->bits = std::move(bits);
    target->picture = std::move(picture);
}

void InputMask::applyToImage(tbaseImageData& image) const
{
    applyMask(bits.get(), image, MemoryRows{image});
}

void InputMask::applyToStreamImage(KvRenderer::StreamImage& image) const
{
    applyMask(bits.get(), image, StreamRows{image});
}

void InputMask::applyOrFeather(tbaseImageData& image) const
{
    if (bits) {
        applyToImage(image);
        featherEmptyEdges(image);
    } else {
        radialFalloff(image, MemoryRows{image});
    }
}

void InputMask::applyOrFeatherStream(KvRenderer::StreamImage& image) const
{
    if (bits) {
        applyToStreamImage(image);
        featherEmptyEdgesStream(image);
    } else {
        radialFalloff(image, StreamRows{image});
    }
}

std::unique_ptr<BitMask> maskEmptyPixels(const tbaseImageData& image)
{
    auto mask = bitMask(image.width, image.height);
    if (!mask)
        return nullptr;
    bool any = false;
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* row = image.getRow(y);
        for (int32_t x = 0; x < image.width; ++x)
            if (isEmpty(image.pixelType, row, x, false)) {
                mask->set(x, y, true);
                any = true;
            }
    }
    if (!any)
        return nullptr;
    return mask;
}

void featherEmptyEdges(tbaseImageData& image)
{
    feather(image, MemoryRows{image});
}

void featherEmptyEdgesStream(KvRenderer::StreamImage& image)
{
    feather(image, StreamRows{image});
}

} // namespace vdr
