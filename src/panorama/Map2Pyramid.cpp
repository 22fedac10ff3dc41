// Drawing single-row images onto the output quadrilateral, into the level 0
// image of a pyramid: row by row in parallel, each row walking the
// quadrilateral incrementally and skipping the columns left of the image.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/PanoramaOptions.h"
#include "panorama/DiskBlendingSR.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/StripMapping.h"
#include "panorama/WarpContext.h"
#include "registration/ExposureCorrection.h"
#include "render/blend/LevelAccess.h"
#include "threading/ThreadPool.h"

namespace vdr::singlerow {

using KvRenderer::StreamImage;

namespace {

constexpr uint16_t kEmptyFrom = 65280;

// The canvas walk of one output quadrilateral.
struct QuadWalk {
    double tlx, tly, rowStepX, rowStepY;   // (BL - TL) / H
    double topStepX, topStepY;             // (TR - TL) / W
    double bottomStepX, bottomStepY;       // (BR - BL) / W
    int32_t W, H;

    QuadWalk(const _tmapping& map, int32_t w, int32_t h)
    {
        const int32_t* v = map.values;
        W = std::max(w, 1);
        H = std::max(h, 1);
        tlx = v[2];
        tly = v[3];
        rowStepX = double(v[6] - v[2]) / H;
        rowStepY = double(v[7] - v[3]) / H;
        topStepX = double(v[4] - v[2]) / W;
        topStepY = double(v[5] - v[3]) / W;
        bottomStepX = double(v[8] - v[6]) / W;
        bottomStepY = double(v[9] - v[7]) / W;
    }
    // S(y) and D(y).
    void row(int32_t y, double& sx, double& sy, double& dx, double& dy) const
    {
        sx = tlx + y * rowStepX;
        sy = tly + y * rowStepY;
        dx = ((H - y) * topStepX + y * bottomStepX) / H;
        dy = ((H - y) * topStepY + y * bottomStepY) / H;
    }
};

// The first column at which both coordinates are at least 0.
int32_t firstColumn(double px, double py, double dx, double dy)
{
    double x = 0.0;
    if (px < 0.0 && dx > 1e-5)
        x = std::max(x, -px / dx);
    if (py < 0.0 && dy > 1e-5)
        x = std::max(x, -py / dy);
    return int32_t(std::min(x, 2147483647.0));
}

// Whether the walk has left the image for good.
bool leftImage(double px, double py, double dx, double dy, double w, double h)
{
    return (px >= w && dx >= 0.0) || (py >= h && dy >= 0.0) || (px < 0.0 && dx <= 0.0) || (py < 0.0 && dy <= 0.0);
}

// One output row's walk over an image placed at (posX, posY), w x h: calls
// pixel(row, x, px, py) for every column from the first inside the image
// until the walk leaves it for good.
template <class Pixel>
void walkRow(StreamImage* destination, const QuadWalk& walk, int32_t y, double posX, double posY, double w,
             double h, int32_t outW, Pixel&& pixel)
{
    KvRenderer::LockedRow locked(destination, y, false);
    uint8_t* row = locked.get();
    if (!row)
        return;
    double sx, sy, dx, dy;
    walk.row(y, sx, sy, dx, dy);
    sx -= posX;
    sy -= posY;
    int32_t x = firstColumn(sx, sy, dx, dy);
    double px = sx + x * dx, py = sy + x * dy;
    for (; x < outW; ++x, px += dx, py += dy) {
        if (leftImage(px, py, dx, dy, w, h))
            break;
        pixel(row, x, px, py);
    }
}

} // namespace

void DiskBlendingSR::map2pyramid(PanoImage* image, StreamImage* destination, const _tmapping* outputMap,
                                 const uint16_t* lut, void* contextPointer,
                                 const std::function<void(double)>& progressFunction)
{
    auto* context = static_cast<WarpContext*>(contextPointer);
    if (!image || !destination || !outputMap || !context || !context->job || !context->job->source)
        return;
    const WarpJob& job = *context->job;
    PanoImage& source = *job.source;
    const std::function<void(double)> progress = progressFunction;
    const QuadWalk walk(*outputMap, width, height);
    const double posX = image->positionX, posY = image->positionY;
    const int32_t cutLeft = image->cutLeft, cutRight = image->cutRight;
    const double fullW = job.fullWidth, imageH = job.height;
    const int32_t stripWidth = job.stripWidth;
    const PanoramaSingleRow* panorama = job.panorama;
    const bool document =
        panorama && (panorama->kind == kPanoramaPlanar || panorama->options->documentArrangement != 0);
    const double k = panorama && panorama->options->workScale > 0.0 ? panorama->options->workScale : 1.0;
    const int32_t upper = document ? source.width - cutRight : stripWidth - cutRight;
    source.table.setImageMode(isValidInterpolationMode(job.mode) ? job.mode : CubicNormal);
    const bool sixteen = source.bytesPerPixel == 8;
    const uint8_t* tone = image->toneTable;
    const bool toneValid = image->toneTableValid;
    const StripMapping* mapping = job.mapping;
    const int32_t outW = std::min(width, destination->getWidth());
    const int32_t rows = std::min(height, destination->getHeight());

    mainPool.loop(
        0, rows,
        [&](int y) {
            walkRow(destination, walk, y, posX, posY, fullW, imageH, outW,
                    [&](uint8_t* row, int32_t x, double px, double py) {
                uint16_t pixel[4] = {65535, 65535, 65535, 65535};
                const double xs = px + cutLeft;
                if (px >= 0.0 && py >= 0.0 && xs >= cutLeft && xs <= upper) {
                    double qx = px, qy = py;
                    context->addDetailOffset(px, py, qx, qy, k);
                    qx += cutLeft;
                    bool sampled = false;
                    uint8_t p8[4];
                    if (document) {
                        if (sixteen)
                            source.table.sampleRGBA16(qx, qy, pixel);
                        else
                            source.table.sampleRGBA8(qx, qy, p8);
                        sampled = true;
                    } else if (qx >= 0.0 && qx < stripWidth && mapping) {
                        double mx = 0.0, my = 0.0;
                        mapPoint(*mapping, qx, qy, mx, my);
                        if (sixteen) {
                            source.table.sampleRGBA16(mx, my, pixel);
                            correctFalloff16(*mapping, pixel, mx, my);
                        } else {
                            source.table.sampleRGBA8(mx, my, p8);
                            correctFalloff8(*mapping, p8, mx, my);
                        }
                        sampled = true;
                    }
                    if (sampled) {
                        if (sixteen) {
                            if (lut)
                                for (int c = 0; c < 3; ++c)
                                    pixel[c] = lut[pixel[c]];
                        } else {
                            for (int c = 0; c < 3; ++c)
                                pixel[c] = uint16_t((toneValid ? tone[p8[c]] : p8[c]) * 256);
                            pixel[3] = uint16_t(p8[3] * 256);
                        }
                    }
                }
                uint16_t* out = reinterpret_cast<uint16_t*>(row + size_t(x) * 8);
                if (pixel[3] < kEmptyFrom)
                    for (int c = 0; c < 3; ++c)
                        out[c] = uint16_t(pixel[c] / 2);
                out[3] = pixel[3];
            });
        },
        LoopChunked, progress ? ThreadPool::ProgressFn([progress](double) { progress(-1.0); }) : ThreadPool::ProgressFn(),
        0, 0, 0);
}

void DiskBlendingSR::map2pyramidSingle(PanoImage* image, StreamImage* destination, const _tmapping* outputMap,
                                       tInterpolationMode mode, const uint16_t* lut, bool halve,
                                       ColorManagement* colour, const KvRegistration::ExposureCorrection* exposure)
{
    if (!image || !destination || !outputMap || !image->hasStorage())
        return;
    const QuadWalk walk(*outputMap, outputMap->values[0], outputMap->values[1]);
    const double posX = image->positionX, posY = image->positionY;
    const double imageW = image->width, imageH = image->height;
    const uint32_t sourceType = image->pixelType;
    const uint32_t destinationType = destination->getPixelType();
    const bool hdrSource = isFloatPixelType(int32_t(sourceType));
    const bool halfOut = destinationType == kPixelRgbaHalf;
    const bool floatOut = destinationType == kPixelRgbaFloat;
    image->table.setImageMode(isValidInterpolationMode(mode) ? mode : CubicNormal);
    const uint8_t* tone = image->toneTable;
    const bool toneValid = image->toneTableValid;
    const InternalCMS* cms = colour ? &colour->cms : &globalCMS();
    const int32_t outW = std::min(walk.W, destination->getWidth());
    const int32_t rows = std::min(walk.H, destination->getHeight());
    const size_t bytes = size_t(destination->bytesPerPixel);

    mainPool.loop(
        0, rows,
        [&](int y) {
            walkRow(destination, walk, y, posX, posY, imageW, imageH, outW,
                    [&](uint8_t* row, int32_t x, double px, double py) {
                if (px < 0.0 || py < 0.0)
                    return;
                uint8_t* out = row + size_t(x) * bytes;
                if (!hdrSource) {
                    uint16_t pixel[4];
                    if (sourceType == kPixelRgba8) {
                        uint8_t p8[4];
                        image->table.sampleRGBA8(px, py, p8);
                        for (int c = 0; c < 3; ++c)
                            pixel[c] = uint16_t((toneValid ? tone[p8[c]] : p8[c]) * 257);
                        pixel[3] = uint16_t(p8[3] * 257);
                    } else if (sourceType == kPixelRgba16 || sourceType == kPixelRgba15) {
                        image->table.sampleRGBA16(px, py, pixel);
                        if (lut)
                            for (int c = 0; c < 3; ++c)
                                pixel[c] = lut[pixel[c]];
                    } else {
                        return;
                    }
                    if (pixel[3] >= kEmptyFrom)
                        return;
                    if (halfOut || floatOut) {
                        float linear[3];
                        InternalCMS::rgb16ToLinear(cms, pixel, linear);
                        const float opacity = float((65280 - pixel[3]) * 1.5318627450980392e-05);
                        if (halfOut) {
                            auto* h = reinterpret_cast<uint16_t*>(out);
                            for (int c = 0; c < 3; ++c)
                                h[c] = floatToHalf(linear[c]).bits;
                            h[3] = floatToHalf(opacity).bits;
                        } else {
                            auto* f = reinterpret_cast<float*>(out);
                            for (int c = 0; c < 3; ++c)
                                f[c] = linear[c];
                            f[3] = opacity;
                        }
                    } else {
                        auto* o = reinterpret_cast<uint16_t*>(out);
                        for (int c = 0; c < 3; ++c)
                            o[c] = halve ? uint16_t(pixel[c] / 2) : pixel[c];
                        o[3] = pixel[3];
                    }
                    return;
                }
                float v[4];
                if (sourceType == kPixelRgbaHalf) {
                    half h[4];
                    image->table.sampleRGBAHalf(px, py, h);
                    for (int c = 0; c < 4; ++c)
                        v[c] = halfToFloat(h[c]);
                } else if (sourceType == kPixelRgbaFloat) {
                    image->table.sampleRGBAFloat(px, py, v);
                } else {
                    return;
                }
                if (!(v[3] > 0.0f))
                    return;
                if (halfOut) {
                    half* h = reinterpret_cast<half*>(out);
                    if (exposure) {
                        exposure->correctFloatToHalf(v, h, 0.0f);
                    } else {
                        for (int c = 0; c < 4; ++c)
                            h[c] = floatToHalf(v[c]);
                    }
                } else if (floatOut) {
                    auto* f = reinterpret_cast<float*>(out);
                    float gain = exposure ? exposure->inverseExposureGain : 1.0f;
                    float red = 1.0f, blue = 1.0f, inverseRed = 1.0f, inverseBlue = 1.0f;
                    if (exposure)
                        exposure->whiteBalanceGains(red, blue, inverseRed, inverseBlue);
                    f[0] = v[0] * gain * inverseBlue;
                    f[1] = v[1] * gain;
                    f[2] = v[2] * gain * inverseRed;
                    f[3] = v[3];
                }
            });
        },
        LoopInterleaved, nullptr, 0, 0, 0);
}

} // namespace vdr::singlerow
