#include "image/ImageScalingRotation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

#include "image/BaseImage.h"
#include "image/ImageScalingEntries.h"
#include "image/ImageScalingTemplates.h"
#include "image/ImageSystem.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "interpolation/InterpolationTables.h"
#include "threading/ThreadPool.h"

namespace vdr {

using KvRenderer::StreamImage;

namespace {

// Bytes moved per pixel for the types turns handle; 0 for the others.
int pixelUnit(uint32_t code)
{
    switch (code) {
    case kPixelRgba8:
        return 4;
    case kPixelRgba16:
    case kPixelRgba15:
    case kPixelRgbaHalf:
        return 8;
    case kPixelRgbaFloat:
        return 16;
    default:
        return 0;
    }
}

template <int Bytes>
inline void copyPixel(uint8_t* dst, const uint8_t* src)
{
    std::memcpy(dst, src, Bytes);
}

template <int Bytes>
inline void swapPixels(uint8_t* a, uint8_t* b)
{
    uint8_t t[Bytes];
    std::memcpy(t, a, Bytes);
    std::memcpy(a, b, Bytes);
    std::memcpy(b, t, Bytes);
}

template <int Bytes>
void reverseRow(uint8_t* row, int32_t width)
{
    for (int32_t x = 0; x < width / 2; ++x)
        swapPixels<Bytes>(row + size_t(x) * Bytes, row + size_t(width - 1 - x) * Bytes);
}

template <int Bytes>
bool quarterRotateMemory(tbaseImageData& image, int32_t degrees, scaling::ProgressFunction progress)
{
    const int32_t W = image.width;
    const int32_t H = image.height;
    if (degrees == 90 || degrees == 270) {
        auto turned = std::make_unique<tbaseImageData>(H, W, image.pixelType);
        const bool clockwise = degrees == 90;
        mainPool.loop(
            0, H,
            [&](int y) {
                const uint8_t* src = image.getRow(y);
                if (clockwise) {
                    const size_t column = size_t(H - 1 - y) * Bytes;
                    for (int32_t x = 0; x < W; ++x)
                        copyPixel<Bytes>(turned->getRow(x) + column, src + size_t(x) * Bytes);
                } else {
                    const size_t column = size_t(y) * Bytes;
                    for (int32_t x = 0; x < W; ++x)
                        copyPixel<Bytes>(turned->getRow(W - 1 - x) + column, src + size_t(x) * Bytes);
                }
            },
            LoopInterleaved, std::move(progress), 0, 0, 0);
        tImageScale::resizeCopy<tbaseImageData>(turned.get(), &image);
        return true;
    }
    mainPool.loop(
        0, H / 2,
        [&](int y) {
            uint8_t* top = image.getRow(y);
            uint8_t* bottom = image.getRow(H - 1 - y);
            for (int32_t x = 0; x < W; ++x)
                swapPixels<Bytes>(top + size_t(x) * Bytes, bottom + size_t(W - 1 - x) * Bytes);
        },
        LoopInterleaved, std::move(progress), 0, 0, 0);
    if (H % 2 == 1)
        reverseRow<Bytes>(image.getRow(H / 2), W);
    return true;
}

// Turns by 90 or 270 of a stream image. The source is taken in strips of
// rows that fit a share of the memory budget; within a strip, tasks own bands
// of destination rows, pin them once and fill the strip's columns of them.
// Every destination pixel is written by exactly one task, and each row is
// locked once per strip rather than once per pixel.
template <int Bytes>
void transposeStream(StreamImage& image, StreamImage& turned, bool clockwise, scaling::ProgressFunction& progress)
{
    const int32_t W = image.width;
    const int32_t H = image.height;
    const int64_t rowBytes = int64_t(W) * Bytes;
    const int64_t share = std::max<int64_t>(memoryBudget() / 3, rowBytes);
    const int32_t stripRows = int32_t(std::clamp<int64_t>(share / std::max<int64_t>(rowBytes, 1), 1, H));
    constexpr int32_t bandRows = 32;
    const int32_t bands = (W + bandRows - 1) / bandRows;
    const bool report = progress && ThreadPool::isControllingThread();
    for (int32_t y0 = 0; y0 < H; y0 += stripRows) {
        const int32_t y1 = std::min(y0 + stripRows, H);
        mainPool.loop(
            0, bands,
            [&](int band) {
                // Destination row d holds source column x = d (90) or W - 1 - d (270).
                const int32_t d0 = band * bandRows;
                const int32_t d1 = std::min(d0 + bandRows, W);
                const int slot = ThreadPool::currentWorkerSlot();
                uint8_t* rows[bandRows];
                for (int32_t d = d0; d < d1; ++d)
                    rows[d - d0] = turned.lockRow(d, false, slot);
                for (int32_t y = y0; y < y1; ++y) {
                    const uint8_t* src = image.lockRow(y, true, slot);
                    const size_t column = size_t(clockwise ? H - 1 - y : y) * Bytes;
                    for (int32_t d = d0; d < d1; ++d) {
                        const int32_t x = clockwise ? d : W - 1 - d;
                        copyPixel<Bytes>(rows[d - d0] + column, src + size_t(x) * Bytes);
                    }
                    image.unlockRow(y);
                }
                for (int32_t d = d0; d < d1; ++d)
                    turned.unlockRow(d);
            },
            LoopChunked, scaling::ProgressFunction(), 0, 0, 0);
        if (report)
            progress(double(y1) / double(H));
    }
}

template <int Bytes>
bool quarterRotateStream(StreamImage& image, int32_t degrees, scaling::ProgressFunction progress)
{
    const int32_t W = image.width;
    const int32_t H = image.height;
    if (degrees == 90 || degrees == 270) {
        auto turned = std::make_unique<StreamImage>(H, W, image.pixelType, false, 0);
        transposeStream<Bytes>(image, *turned, degrees == 90, progress);
        tImageScale::resizeCopy<StreamImage>(turned.get(), &image);
        return true;
    }
    mainPool.loop(
        0, H / 2,
        [&](int y) {
            const int slot = ThreadPool::currentWorkerSlot();
            uint8_t* top = image.lockRow(y, false, slot);
            uint8_t* bottom = image.lockRow(H - 1 - y, false, slot);
            for (int32_t x = 0; x < W; ++x)
                swapPixels<Bytes>(top + size_t(x) * Bytes, bottom + size_t(W - 1 - x) * Bytes);
            image.unlockRow(H - 1 - y);
            image.unlockRow(y);
        },
        LoopInterleaved, std::move(progress), 0, 0, 0);
    if (H % 2 == 1) {
        uint8_t* row = image.lockRow(H / 2, false, ThreadPool::currentWorkerSlot());
        reverseRow<Bytes>(row, W);
        image.unlockRow(H / 2);
    }
    return true;
}

bool validQuarter(int32_t degrees) { return degrees == 90 || degrees == 180 || degrees == 270; }

} // namespace

template <class Pixel, class Image>
bool tImageScale::quarterRotation(Image* image, int32_t degrees, ProgressFunction progress)
{
    if (!validQuarter(degrees))
        return false;
    if constexpr (std::is_same_v<Image, StreamImage>)
        return quarterRotateStream<Pixel::bytes>(*image, degrees, std::move(progress));
    else
        return quarterRotateMemory<Pixel::bytes>(*image, degrees, std::move(progress));
}

#define KORVANE_QUARTER_INSTANCES(P)                                                                  \
    template bool tImageScale::quarterRotation<P, tbaseImageData>(tbaseImageData*, int32_t, ProgressFunction); \
    template bool tImageScale::quarterRotation<P, StreamImage>(StreamImage*, int32_t, ProgressFunction);
KORVANE_QUARTER_INSTANCES(PixelRgba8)
KORVANE_QUARTER_INSTANCES(PixelRgba16)
KORVANE_QUARTER_INSTANCES(PixelRgbaHalf)
KORVANE_QUARTER_INSTANCES(PixelRgbaFloat)
#undef KORVANE_QUARTER_INSTANCES

namespace {

// The instance for the image's pixel type: 4; 4096 or 8192; 0x100000; 0x400000.
template <class Image>
bool quarterRotateAny(Image& image, int32_t degrees, scaling::ProgressFunction progress)
{
    bool result = false;
    withRgbaPixelClass(image.pixelType, [&](auto pixel) {
        using P = typename decltype(pixel)::type;
        result = tImageScale::quarterRotation<P, Image>(&image, degrees, std::move(progress));
    });
    return result;
}

} // namespace

bool quarterRotate(tbaseImageData& image, int32_t degrees, scaling::ProgressFunction progress)
{
    return quarterRotateAny(image, degrees, std::move(progress));
}

bool quarterRotate(StreamImage& image, int32_t degrees, scaling::ProgressFunction progress)
{
    return quarterRotateAny(image, degrees, std::move(progress));
}

bool mirrorImageData(tbaseImageData* image)
{
    const int unit = pixelUnit(image->pixelType);
    for (int32_t y = 0; y < image->height && unit != 0; ++y) {
        uint8_t* row = image->getRow(y);
        if (unit == 4)
            reverseRow<4>(row, image->width);
        else if (unit == 8)
            reverseRow<8>(row, image->width);
        else
            reverseRow<16>(row, image->width);
    }
    return true;
}

bool mirrorStreamImage(StreamImage& image)
{
    const int unit = pixelUnit(image.pixelType);
    const int slot = ThreadPool::currentWorkerSlot();
    for (int32_t y = 0; y < image.height && unit != 0; ++y) {
        uint8_t* row = image.lockRow(y, false, slot);
        if (unit == 4)
            reverseRow<4>(row, image.width);
        else if (unit == 8)
            reverseRow<8>(row, image.width);
        else
            reverseRow<16>(row, image.width);
        image.unlockRow(y);
    }
    return true;
}

// ---- Rotation by an angle --------------------------------------------------------

QuadFrame rotationFrame(int32_t width, int32_t height, bool autoCrop, double angle)
{
    const double w = width;
    const double h = height;
    const double cx = w * 0.5;
    const double cy = h * 0.5;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double dx[4] = {-cx, w - cx, w - cx, -cx};
    const double dy[4] = {-cy, -cy, h - cy, h - cy};
    double px[4], py[4];
    for (int k = 0; k < 4; ++k) {
        px[k] = dx[k] * c - dy[k] * s;
        py[k] = dx[k] * s + dy[k] * c;
    }
    double xs[4] = {px[0], px[1], px[2], px[3]};
    double ys[4] = {py[0], py[1], py[2], py[3]};
    std::sort(xs, xs + 4);
    std::sort(ys, ys + 4);
    QuadFrame frame;
    double ox, oy;
    if (autoCrop) {
        ox = xs[1];
        oy = ys[1];
        frame.width = int32_t(xs[2] - xs[1] + 0.5);
        frame.height = int32_t(ys[2] - ys[1] + 0.5);
    } else {
        ox = xs[0];
        oy = ys[0];
        frame.width = int32_t(xs[3] - xs[0] + 0.5);
        frame.height = int32_t(ys[3] - ys[0] + 0.5);
    }
    frame.width = std::max(frame.width, 1);
    frame.height = std::max(frame.height, 1);
    int32_t* corners[4][2] = {{&frame.x0, &frame.y0}, {&frame.x1, &frame.y1}, {&frame.x2, &frame.y2},
                              {&frame.x3, &frame.y3}};
    for (int k = 0; k < 4; ++k) {
        *corners[k][0] = int32_t(px[k] - ox);
        *corners[k][1] = int32_t(py[k] - oy);
    }
    return frame;
}

namespace {

// The out-of-range pixel of a type: white and empty for the RGBA types,
// white for the others.
void outOfRangeOf(uint32_t code, int32_t bytesPerPixel, uint8_t (&pixel)[16])
{
    std::memset(pixel, 0xFF, sizeof pixel);
    if (code == kPixelRgbaHalf)
        std::memcpy(pixel, outOfRangePixelRGBAHalf[0], 8);
    else if (code == kPixelRgbaFloat)
        std::memcpy(pixel, outOfRangePixelRGBAFloat[0], 16);
    else if (code == kPixelGrayHalf) {
        const uint16_t one = 0x3C00;
        std::memcpy(pixel, &one, 2);
    } else if (code == kPixelGrayFloat) {
        const float one = 1.0f;
        std::memcpy(pixel, &one, 4);
    }
    (void)bytesPerPixel;
}

// Samples row i of the frame into `out`, or fills it with the out-of-range
// pixel when there is nothing to sample with.
struct FrameSampler {
    const InterpolationKernelTable* table = nullptr;
    InterpolationKernel kernel = nullptr;
    double w = 0, h = 0, d = 0;
    double vx = 0, vy = 0, ux = 0, uy = 0, ex = 0, ey = 0;
    int32_t width = 0;
    int32_t bpp = 0;
    uint8_t empty[16] = {};

    void row(int32_t i, uint8_t* out) const
    {
        if (kernel == nullptr || d == 0.0) {
            for (int32_t j = 0; j < width; ++j)
                std::memcpy(out + size_t(j) * bpp, empty, size_t(bpp));
            return;
        }
        const double inv = 1.0 / d;
        for (int32_t j = 0; j < width; ++j) {
            const double x = w * ((double(i) * vx - double(j) * vy + ex) * inv);
            const double y = h * ((double(j) * uy - double(i) * ux + ey) * inv);
            kernel(table, x, y, out + size_t(j) * bpp);
        }
    }
};

template <class Image>
FrameSampler makeSampler(Image& image, const QuadFrame& frame)
{
    scaling::setKernelMode(image, Bilinear);
    FrameSampler s;
    s.table = &image.table;
    const int slot = scaling::kernelSlotOfType(image.pixelType);
    s.kernel = slot >= 0 ? image.table.kernel(slot) : nullptr;
    s.w = image.width;
    s.h = image.height;
    s.ux = double(frame.x1) - frame.x0;
    s.uy = double(frame.y1) - frame.y0;
    s.vx = double(frame.x3) - frame.x0;
    s.vy = double(frame.y3) - frame.y0;
    s.d = s.vx * s.uy - s.ux * s.vy;
    s.ex = double(frame.x0) * s.vy - s.vx * double(frame.y0);
    s.ey = s.ux * double(frame.y0) - double(frame.x0) * s.uy;
    s.width = frame.width;
    s.bpp = image.bytesPerPixel;
    outOfRangeOf(image.pixelType, image.bytesPerPixel, s.empty);
    return s;
}

template <class Image>
bool resampleMemory(Image& image, const QuadFrame& frame, scaling::ProgressFunction progress)
{
    auto turned = std::make_unique<Image>(frame.width, frame.height, image.pixelType);
    const FrameSampler sampler = makeSampler(image, frame);
    for (int32_t i = 0; i < frame.height; ++i) {
        if (i % 5 == 0 && progress)
            progress(double(i) / double(frame.height));
        sampler.row(i, turned->getRow(i));
    }
    tImageScale::resizeCopy<Image>(turned.get(), &image);
    return true;
}

template <class Image>
bool rotateAny(Image& image, bool autoCrop, double angle, scaling::ProgressFunction progress)
{
    if (angle == 0.0 || std::isnan(angle)) // both leave the image as it is
        return true;
    const QuadFrame frame = rotationFrame(image.width, image.height, autoCrop, angle);
    return resampleParallelogram(image, frame, std::move(progress));
}

} // namespace

bool resampleParallelogram(tbaseImageData& image, const QuadFrame& frame, scaling::ProgressFunction progress)
{
    return resampleMemory(image, frame, std::move(progress));
}

bool resampleParallelogram(PanoImage& image, const QuadFrame& frame, scaling::ProgressFunction progress)
{
    return resampleMemory(image, frame, std::move(progress));
}

bool resampleParallelogram(StreamImage& image, const QuadFrame& frame, scaling::ProgressFunction progress)
{
    auto turned = std::make_unique<StreamImage>(frame.width, frame.height, image.pixelType, false, 0);
    const FrameSampler sampler = makeSampler(image, frame);
    const int slot = ThreadPool::currentWorkerSlot();
    for (int32_t i = 0; i < frame.height; ++i) {
        if (i % 5 == 0 && progress)
            progress(double(i) / double(frame.height));
        uint8_t* row = turned->lockRow(i, false, slot);
        sampler.row(i, row);
        turned->unlockRow(i);
    }
    tImageScale::resizeCopy<StreamImage>(turned.get(), &image);
    return true;
}

bool rotateImageData(tbaseImageData& image, bool autoCrop, double angle, scaling::ProgressFunction progress)
{
    return rotateAny(image, autoCrop, angle, std::move(progress));
}

bool rotateImageData(PanoImage& image, bool autoCrop, double angle, scaling::ProgressFunction progress)
{
    return rotateAny(image, autoCrop, angle, std::move(progress));
}

bool rotateStreamImage(StreamImage& image, bool autoCrop, double angle, scaling::ProgressFunction progress)
{
    return rotateAny(image, autoCrop, angle, std::move(progress));
}

} // namespace vdr
