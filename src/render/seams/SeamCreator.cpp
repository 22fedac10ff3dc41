#include "render/seams/SeamCreator.h"

#include <algorithm>
#include <cmath>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "interpolation/RenderImage.h"
#include "panorama/InputImage.h"
#include "render/blend/BlendPixels.h"
#include "render/blend/DiskBlending.h"
#include "render/blend/LevelAccess.h"
#include "render/blend/MaskMerge.h"
#include "render/blend/PyramidOperations.h"
#include "render/blend/RenderPipeline.h"
#include "threading/ThreadPool.h"

namespace vdr {
SeamTuning seamTuning;
}

namespace KvRenderer {
namespace {

// Rows of one level operation on mainPool, interleaved; every report of the
// loop reaches `report`.
template <class Body>
void forEachRow(int32_t rows, const vdr::ThreadPool::ProgressFn& report, Body&& body)
{
    vdr::mainPool.loop(0, rows, [&](int y) { body(int32_t(y)); }, vdr::LoopInterleaved, report, 0, 0, 0);
}

vdr::ThreadPool::ProgressFn noFraction(const BlenderStatus* status)
{
    if (status == nullptr || !status->progress.callback)
        return nullptr;
    auto callback = status->progress.callback;
    return [callback](double) { callback(-1.0); };
}

float halfAt(const uint8_t* p, int c) { return vdr::halfToFloat(vdr::half{vdr::load16(p, c)}); }
void storeHalf(uint8_t* p, int c, float v) { vdr::store16(p, c, vdr::floatToHalf(v).bits); }
bool present(const uint8_t* p) { return vdr::halfOpacityPresent(vdr::load16(p, 3)); }

float signedFourthRoot(float d) { return d >= 0.0f ? std::sqrt(std::sqrt(d)) : -std::sqrt(std::sqrt(-d)); }

// body(target pixel, first pixel, second pixel) over every pixel of three
// half levels of one size, rows in parallel.
template <class Body>
void forEachPixelPair(StreamImage* target, StreamImage* first, StreamImage* second, Body&& body)
{
    const int32_t w = target->getWidth();
    forEachRow(target->getHeight(), nullptr, [&](int32_t y) {
        LockedRow a(first, y, true);
        LockedRow b(second, y, true);
        LockedRow d(target, y, false);
        for (int32_t x = 0; x < w; ++x)
            body(d.get() + size_t(x) * 8, a.get() + size_t(x) * 8, b.get() + size_t(x) * 8);
    });
}

// The uncorrected field of view of the first render image (the seam
// creator's plan keeps portrait images at their stored value).
double storedFirstFieldOfView(const std::vector<vdr::RenderImage>& images, int32_t kind)
{
    if (images.empty())
        return -1.0;
    const vdr::RenderImage& first = images.front();
    const vdr::PanoImage* version = first.versionOfLevel();
    if (version == nullptr || first.inputImage == nullptr)
        return -1.0;
    if (kind == 512)
        return double(version->getWidth());
    return first.inputImage->geometry.fieldOfView;
}

} // namespace

uint8_t seamEnergy(const float* d, float alphaFactor, float alphaMaskPower)
{
    const float t = 1.0f - d[3];
    const float factor = 1.0f + alphaFactor * std::pow(t, alphaMaskPower);
    const auto s = float(0.33 * std::fabs(double(d[0])) + 0.47 * std::fabs(double(d[1])) +
                         0.2 * std::fabs(double(d[2])));
    const float fs = factor * s;
    const float v = 186.0f * (fs * fs);
    return uint8_t(std::min(254.0f, std::max(0.0f, v)));
}

SeamCreator::SeamCreator(BlenderStatus* statusRecord, vdr::ColorManagement* colorManagement, bool adaptive)
    : Blender(nullptr, statusRecord)
{
    ownOptions.adaptive = adaptive;
    ownOptions.levelPixelType = vdr::kPixelRgbaHalf;
    ownOptions.colorManagement = colorManagement;
    options = &ownOptions;
    section = vdr::tFOVSection{};
    if (status != nullptr)
        status->cancelled = false;
}

SeamCreator::~SeamCreator() { deltaPyramid.clear(); }

void SeamCreator::sectionExtents(double& horizontal, double& vertical) const
{
    const bool rectilinear = section.kind == 1;
    horizontal = rectilinear ? section.extent[3] : section.extent[1] - section.extent[0];
    vertical = rectilinear ? section.extent[3] : section.extent[3] - section.extent[2];
}

void SeamCreator::prepare(const vdr::tFOVSection& newSection, int32_t newWidth, int32_t newHeight,
                          std::vector<vdr::RenderImage>& images)
{
    storeSection(newSection, newWidth, newHeight);
    double horizontal = 0.0, vertical = 0.0;
    sectionExtents(horizontal, vertical);
    int32_t sizeOnly = 0;
    vdr::pyramidLevelCount(sizeOnly, levelCount, width, height, wrap, options->minimumLevelSize(), horizontal,
                           vertical, storedFirstFieldOfView(images, section.kind));
    sizeClass = seamSizeClass(width, height);
    workWidth = width;
    workHeight = height;
    for (int32_t i = 0; i < sizeClass; ++i) {
        workWidth = std::max(1, (workWidth + (wrap ? 0 : 1)) / 2);
        workHeight = std::max(1, (workHeight + 1) / 2);
    }
}

int32_t SeamCreator::energyLevelCount(const StreamImage* level0) const
{
    const int32_t m = std::min(width, height);
    int32_t e = int32_t(std::log10(double(m) * 0.01 + 0.5) * 3.321928094887362);
    e = std::max(e, sizeClass + 2);
    if (e >= levelCount)
        e = levelCount - 1;
    const auto f = int64_t(std::pow(2.0, double(e - sizeClass)));
    int32_t w = (level0->getWidth() + 1) / 2;
    int32_t h = (level0->getHeight() + 1) / 2;
    int32_t count = 1;
    int64_t g = 1;
    while (w >= 20 && h >= 20) {
        ++count;
        g *= 2;
        w = (w + 1) / 2;
        h = (h + 1) / 2;
        if (g >= f)
            break;
    }
    return count;
}

void SeamCreator::levelDelta(StreamImage* target, StreamImage* first, StreamImage* second)
{
    forEachPixelPair(target, first, second, [](uint8_t* o, const uint8_t* p, const uint8_t* q) {
        const bool both = present(p) && present(q);
        for (int c = 0; c < 3; ++c)
            storeHalf(o, c, both ? signedFourthRoot(halfAt(p, c) - halfAt(q, c)) : 0.0f);
        storeHalf(o, 3, both ? 1.0f : 0.0f);
    });
}

void SeamCreator::alphaDelta(StreamImage* target, StreamImage* first, StreamImage* second)
{
    forEachPixelPair(target, first, second, [](uint8_t* o, const uint8_t* p, const uint8_t* q) {
        if (present(p) && present(q))
            storeHalf(o, 3, 1.0f - std::fabs(halfAt(p, 3) - halfAt(q, 3)));
    });
}

void SeamCreator::levelAndAlphaDelta(StreamImage* target, StreamImage* first, StreamImage* second)
{
    forEachPixelPair(target, first, second, [](uint8_t* o, const uint8_t* p, const uint8_t* q) {
        const bool both = present(p) && present(q);
        for (int c = 0; c < 3; ++c)
            storeHalf(o, c, both ? signedFourthRoot(halfAt(p, c) - halfAt(q, c)) : 0.0f);
        storeHalf(o, 3, both ? 1.0f - std::fabs(halfAt(p, 3) - halfAt(q, 3)) : 0.0f);
    });
}

StreamImage* SeamCreator::createEnergyImageFromLp(StreamImage* mask, LaplacePyramid& a, LaplacePyramid& b, int32_t k)
{
    StreamImage* a0 = a.levels.front();
    auto* energy = new StreamImage(a0->getWidth(), a0->getHeight(), vdr::kPixelGray8, true, 1);
    const int32_t c = std::min(int32_t(a.levels.size()), k - 1);
    StreamImage* d0 = deltaPyramid.levels.front();
    const auto report = noFraction(status);
    if (c <= 0) {
        // Without a level difference the overlap costs the same everywhere.
        forEachRow(d0->getHeight(), report, [&](int32_t y) {
            LockedRow d(d0, y, false);
            std::fill_n(d.get(), size_t(d0->getWidth()) * d0->bytesPerPixel, uint8_t(0));
        });
    }
    for (int32_t i = 0; i < c; ++i) {
        if (i == 0)
            levelAndAlphaDelta(d0, a0, b.levels.front());
        else
            levelDelta(deltaPyramid.levels[size_t(i)], a.levels[size_t(i)], b.levels[size_t(i)]);
    }
    for (int32_t i = c - 2; i >= 0; --i) {
        StreamImage* fine = deltaPyramid.levels[size_t(i)];
        PyramidOperations::expandLevel(deltaPyramid.levels[size_t(i + 1)], fine,
                                       {0, 0, fine->getWidth(), fine->getHeight()}, expandAddPlain, wrap);
    }
    const int32_t w = a0->getWidth();
    forEachRow(energy->getHeight(), report, [&](int32_t y) {
        const float alphaFactor = vdr::seamTuning.alphaFactor.load(std::memory_order_relaxed);
        const float alphaMaskPower = vdr::seamTuning.alphaMaskPower.load(std::memory_order_relaxed);
        LockedRow m(mask, y, true);
        LockedRow d(d0, y, true);
        LockedRow e(energy, y, false);
        for (int32_t x = 0; x < w; ++x) {
            if ((m.get()[x] & 0xC0) != 0xC0) {
                e.get()[x] = 255;
                continue;
            }
            const uint8_t* p = d.get() + size_t(x) * 8;
            const float v[4] = {halfAt(p, 0), halfAt(p, 1), halfAt(p, 2), halfAt(p, 3)};
            e.get()[x] = seamEnergy(v, alphaFactor, alphaMaskPower);
        }
    });
    return energy;
}

void SeamCreator::mergeImages(StreamImage* target, StreamImage* source, StreamImage* mask, const vdr::trect& rect)
{
    const uint32_t type = target->getPixelType();
    vdr::ThreadPool::ProgressFn report;
    if (status != nullptr && status->progress.callback) {
        auto callback = status->progress.callback;
        const vdr::_tprogress_info range = progressRange;
        report = [callback, range](double p) { callback(range.start + (range.end - range.start) * p); };
    }
    forEachRow(target->getHeight(), report, [&](int32_t y) {
        LockedRow s(source, y, true);
        LockedRow m(mask, y, true);
        LockedRow t(target, y, false);
        if (type == vdr::kPixelRgbaHalf)
            vdr::mergeLevelRowByMaskHalf(t.get(), s.get(), &rect, m.get(), false);
        else if (type == vdr::kPixelRgbaFloat)
            vdr::mergeLevelRowByMaskFloat(t.get(), s.get(), &rect, m.get());
        else if (type == vdr::kPixelRgba15)
            vdr::mergeLevelRowByMask16(t.get(), s.get(), &rect, m.get(), false);
    });
}

void SeamCreator::mergePyramids(LaplacePyramid& a, LaplacePyramid& b, LaplacePyramid& m)
{
    const size_t n = a.levels.size();
    for (size_t i = 0; i < n; ++i) {
        StreamImage* ai = a.levels[i];
        const vdr::trect rect{0, 0, ai->getWidth(), ai->getHeight()};
        if (i + 1 < n)
            PyramidOperations::reduceGreyLevel(m.levels[i], m.levels[i + 1], rect, wrap);
        StreamImage* bi = b.levels[i];
        if (bi->getWidth() == ai->getWidth() && bi->getHeight() == ai->getHeight())
            mergeImages(ai, bi, m.levels[i], rect);
    }
}

} // namespace KvRenderer
