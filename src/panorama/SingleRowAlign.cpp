#include "panorama/SingleRowAlign.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "color/ImageHistogram.h"
#include "image/PanoImage.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/SingleRowSettings.h"
#include "panorama/StripMapping.h"
#include "registration/ExposureCorrection.h"
#include "threading/ThreadPool.h"

namespace vdr::singlerow {

namespace {

// The strip's outline from the per-row first valid column (-1: none) and
// the source rows sampled there.
struct RowTrace {
    int32_t column = -1;
    double sy = 0.0;
};

void storeOutline(PanoImage& image, int32_t S, int32_t xt, int32_t yt, int32_t xb, int32_t yb)
{
    double (&o)[4][2] = image.outline;
    o[0][0] = xt;
    o[0][1] = yt;
    o[1][0] = S - xt - 1;
    o[1][1] = yt;
    o[2][0] = S - xb - 1;
    o[2][1] = yb;
    o[3][0] = xb;
    o[3][1] = yb;
    if (xt >= S - xt - 1)
        o[1][0] = xt + 1;
    if (xb >= S - xb - 1)
        o[2][0] = xb + 1;
    if (yt >= yb)
        o[2][1] = o[3][1] = yt + 1;
    std::copy(&o[0][0], &o[0][0] + 8, &image.savedOutline[0][0]);
}

void fullOutline(PanoImage& image)
{
    const double W = image.width, H = image.height;
    const double pts[4][2] = {{0, 0}, {W, 0}, {W, H}, {0, H}};
    std::copy(&pts[0][0], &pts[0][0] + 8, &image.outline[0][0]);
    std::copy(&pts[0][0], &pts[0][0] + 8, &image.savedOutline[0][0]);
}

// Warps `image` in place through `m` (already set up). Rows run on the main
// pool unless serial is set.
bool warpInPlace(PanoImage& image, const StripMapping& m, bool trackOutline, bool serial, bool report,
                 const GlobalAlign::ProgressFunction& progress, bool legacyBottom)
{
    const int32_t W = image.width, H = image.height;
    const int32_t S = m.stripWidth;
    if (S <= 0 || H <= 0 || !image.hasStorage())
        return false;
    std::unique_ptr<PanoImage> strip;
    try {
        strip = std::make_unique<PanoImage>(S, H, image.pixelType);
    } catch (const std::bad_alloc&) {
        return false;
    }
    image.table.setImageMode(isValidInterpolationMode(image.table.mode) ? image.table.mode : CubicNormal);
    const bool sixteen = image.bytesPerPixel == 8;
    std::vector<RowTrace> trace(trackOutline ? size_t(H) : 0);

    auto row = [&](int y) {
        uint8_t* out = strip->getRow(y);
        RowTrace t;
        for (int32_t x = 0; x < S; ++x) {
            double sx = 0.0, sy = 0.0;
            mapPoint(m, x, y, sx, sy);
            if (sixteen) {
                uint16_t* p = reinterpret_cast<uint16_t*>(out) + size_t(x) * 4;
                image.table.sampleRGBA16(sx, sy, p);
                correctFalloff16(m, p, sx, sy);
            } else {
                uint8_t* p = out + size_t(x) * 4;
                image.table.sampleRGBA8(sx, sy, p);
                correctFalloff8(m, p, sx, sy);
            }
            if (trackOutline && t.column < 0 && sx >= 0.0) {
                t.column = x;
                t.sy = sy;
            }
        }
        if (trackOutline)
            trace[size_t(y)] = t;
    };
    (void)W;
    if (serial) {
        for (int y = 0; y < H; ++y) {
            row(y);
            if (report && progress && y % 20 == 0)
                progress(double(y) / H);
        }
    } else {
        mainPool.loop(0, H, row, LoopChunked, report ? progress : ThreadPool::ProgressFn(), 0, 0, 0);
    }

    if (trackOutline) {
        int32_t xt = S, yt = H, xb = S, yb = 0;
        bool top = false, bottom = false;
        for (int32_t y = 0; y < H; ++y) {
            const RowTrace& t = trace[size_t(y)];
            if (t.column < 0)
                continue;
            if (!top && t.sy >= 0.0) {
                top = true;
                xt = t.column;
                yt = y;
            }
        }
        if (legacyBottom) {
            int32_t y = H - 1;
            for (int32_t r = 0; r < H; ++r)
                if (trace[size_t(r)].column >= 0 && trace[size_t(r)].sy >= H) {
                    y = r;
                    break;
                }
            if (trace[size_t(y)].column >= 0) {
                bottom = true;
                xb = trace[size_t(y)].column;
                yb = y - 2;
            }
        } else {
            for (int32_t y = 0; y < H; ++y) {
                const RowTrace& t = trace[size_t(y)];
                if (t.column >= 0 && t.sy < H) {
                    bottom = true;
                    yb = y - 2;
                    xb = std::min(xb, t.column);
                }
            }
        }
        if (!top) {
            xt = 0;
            yt = 0;
        }
        if (!bottom) {
            xb = 0;
            yb = H - 1;
        }
        storeOutline(image, S, xt, yt, xb, yb);
    }
    tImageScale::resizeCopy<PanoImage>(strip.get(), &image);
    image.warpedFromWidth = W;
    return true;
}

// The columns and rows one overlap score compares: right's column 0 on
// left's column x0, right's row 0 on left's row dy.
struct DifferenceRange {
    int32_t x0, dy, y0, y1, xStart, xEnd;
};

// One pixel as four 8-bit channels in a word (B, G, R, fourth from the
// lowest byte): 16-bit pixels by the high byte of each channel.
template <bool Sixteen>
uint32_t pixelWord(const uint8_t* row, int32_t x)
{
    if constexpr (Sixteen) {
        uint64_t v;
        std::memcpy(&v, row + size_t(x) * 8, 8);
        return uint32_t((v >> 8) & 0xFF) | uint32_t((v >> 16) & 0xFF00) | uint32_t((v >> 24) & 0xFF0000) |
               uint32_t((v >> 32) & 0xFF000000);
    } else {
        uint32_t v;
        std::memcpy(&v, row + size_t(x) * 4, 4);
        return v;
    }
}

// The channel differences of the non-empty pixel pairs (fourth channel not
// 255): their sum, their count and, where given, their histograms.
template <bool Left16, bool Right16>
void sumDifferences(const PanoImage& left, const PanoImage& right, const DifferenceRange& r,
                    uint32_t (*histogram)[256], int64_t& sum, int64_t& n)
{
    for (int32_t y = r.y0; y < r.y1; ++y) {
        const uint8_t* lrow = left.getRow(y);
        const uint8_t* rrow = right.getRow(y - r.dy);
        for (int32_t x = r.xStart; x < r.xEnd; ++x) {
            const uint32_t a = pixelWord<Left16>(lrow, x);
            const uint32_t b = pixelWord<Right16>(rrow, x - r.x0);
            if ((a >> 24) == 255 || (b >> 24) == 255)
                continue;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(int((a >> (8 * c)) & 0xFF) - int((b >> (8 * c)) & 0xFF));
                if (histogram)
                    ++histogram[c][d];
                sum += d;
            }
            ++n;
        }
    }
}

double colourSpread(const PanoImage& image)
{
    ImageHistogram h(&image);
    h.recompute(-1.0, -1.0, 0.0);
    return h.red.stdDev + h.green.stdDev + h.blue.stdDev;
}

// The pair reduced by g and embossed, as every overlap search compares it;
// `spread`: the two copies' colour spreads sum above spreadLimit (measured
// before the emboss). False when a copy cannot be made.
bool embossedReducedPair(PanoImage& left, PanoImage& right, int32_t g, double spreadLimit,
                         std::unique_ptr<PanoImage>& l, std::unique_ptr<PanoImage>& r, bool& spread)
{
    try {
        l = left.createReducedCopy(g);
        r = right.createReducedCopy(g);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!l || !r)
        return false;
    spread = colourSpread(*l) + colourSpread(*r) > spreadLimit;
    embossImage(*l);
    embossImage(*r);
    return true;
}

int32_t minOverlapPercent() { return std::clamp(appSettings.stitch.minOverlap, 5, 40); }
int32_t maxOverlapPercent() { return std::clamp(appSettings.stitch.maxOverlap, 40, 95); }
int32_t maxVertOffsetPercent() { return std::clamp(appSettings.stitch.maxVertOffset, 0, 30); }

std::wstring formatText(const wchar_t* pattern, int a, int b = 0)
{
    wchar_t buffer[512];
    std::swprintf(buffer, 512, pattern, a, b);
    return buffer;
}

} // namespace

int32_t reductionStep(const PanoImage& a, const PanoImage& b, int32_t minSize)
{
    int32_t g = 1;
    int32_t m = std::min({a.width, a.height, b.width, b.height}) / 2;
    while (m >= minSize) {
        g *= 2;
        m /= 2;
    }
    return g;
}

// ---- In-place warps --------------------------------------------------------------

bool GlobalAlign::focal_correction(PanoImage* image, PanoramaOptions* config, double focal, double k,
                                   const KvRegistration::ImageDistortion* distortion, double shape,
                                   double strength, const KvRegistration::ExposureCorrection* exposure,
                                   InternalCMS&, bool, bool trackOutline, bool report, ProgressFunction progress)
{
    if (!image || !config)
        return false;
    const auto filmWidth = static_cast<int32_t>(config->layout.filmWidth);
    const auto filmHeight = static_cast<int32_t>(config->layout.filmHeight);
    image->warped = true;
    StripMapping m;
    m.projection.reset();
    initStandardMapping(m, image->width, image->height, filmWidth, filmHeight, focal, horizonOf(*config), k,
                        distortion, config->layout.spherical != 0);
    setRoll(m, image->roll);
    initFalloff(m, exposure, image->width, image->height, strength * 100.0, shape, image->bytesPerPixel == 8);
    return warpInPlace(*image, m, trackOutline, false, report, progress, false);
}

bool GlobalAlign::legacy_focal_correction(PanoImage* image, PanoramaOptions* config, double focal, double k,
                                          double shape, double strength, bool trackOutline, bool report,
                                          ProgressFunction progress)
{
    if (!image || !config)
        return false;
    const auto filmWidth = static_cast<int32_t>(config->layout.filmWidth);
    const auto filmHeight = static_cast<int32_t>(config->layout.filmHeight);
    image->warped = true;
    StripMapping m;
    m.projection.reset();
    initLegacyMapping(m, image->width, image->height, filmWidth, filmHeight, focal, horizonOf(*config), k,
                      nullptr, config->layout.spherical != 0);
    initFalloff(m, nullptr, image->width, image->height, strength * 100.0, shape, image->bytesPerPixel == 8);
    return warpInPlace(*image, m, trackOutline, true, report, progress, true);
}

// ---- Overlap search -------------------------------------------------------------

double overlapScore(const PanoImage* left, const PanoImage* right, int32_t x0, int32_t dy, bool withSpread,
                    int32_t* count)
{
    const int32_t Wl = left->width, Hl = left->height, Wr = right->width, Hr = right->height;
    const int32_t y0 = std::max(dy, 0);
    const int32_t y1 = std::min(Hl, Hr + dy);
    const int32_t xStart = std::max(x0, 0);
    const int32_t xEnd = std::min(Wl, x0 + Wr);
    // Zeroed only for the spread, the only reader.
    uint32_t histogram[3][256];
    if (withSpread)
        std::fill(&histogram[0][0], &histogram[0][0] + 3 * 256, 0u);
    int64_t sum = 0, n = 0;
    const bool left16 = left->bytesPerPixel == 8, right16 = right->bytesPerPixel == 8;
    const DifferenceRange range{x0, dy, y0, y1, xStart, xEnd};
    if (left16 && right16)
        sumDifferences<true, true>(*left, *right, range, withSpread ? histogram : nullptr, sum, n);
    else if (left16)
        sumDifferences<true, false>(*left, *right, range, withSpread ? histogram : nullptr, sum, n);
    else if (right16)
        sumDifferences<false, true>(*left, *right, range, withSpread ? histogram : nullptr, sum, n);
    else
        sumDifferences<false, false>(*left, *right, range, withSpread ? histogram : nullptr, sum, n);
    const int64_t rows = std::max(y1 - y0, 0);
    double mean = n > 0 ? double(sum) / double(n) : 765.0;
    if (n * 8 < int64_t(Wl - x0) * rows || n < 2)
        mean = 765.0;
    if (!withSpread)
        return mean;
    if (count)
        *count = static_cast<int32_t>(n);
    if (n == 0)
        return 3e7 + 765.0 / 4.0;
    double spread = 0.0;
    for (int c = 0; c < 3; ++c) {
        double s1 = 0.0, s2 = 0.0;
        for (int v = 0; v < 256; ++v) {
            s1 += double(histogram[c][v]) * v;
            s2 += double(histogram[c][v]) * v * v;
        }
        const double m1 = s1 / double(n);
        spread += std::sqrt(std::max(s2 / double(n) - m1 * m1, 0.0));
    }
    return spread + mean / 4.0;
}

namespace {

// The search of findPairOverlap; with `within` (full-scale overlap widths,
// lowest first) the coarse pass tries only the overlaps in that range.
int32_t searchPairOverlap(PanoImage* left, PanoImage* right, bool report, const int32_t* within)
{
    right->overlapWidth = 0;
    right->offsetY = 0;
    right->overlapContrast = 0.0;
    int32_t g = reductionStep(*left, *right, appSettings.stitch.singleRowAlignment[2]);
    std::unique_ptr<PanoImage> l, r;
    bool spread = false;
    if (!embossedReducedPair(*left, *right, g, 300.0, l, r, spread))
        return 0;

    const int32_t Wl1 = l->width;
    const int32_t wMin = std::min(l->width, r->width);
    int32_t oMin = wMin * minOverlapPercent() / 100 + 1;
    int32_t oMax = std::max(oMin, wMin * maxOverlapPercent() / 100);
    if (within) {
        // At least the reduced overlaps on either side of the range, so that
        // a range narrower than one reduced column still holds one.
        oMin = std::clamp(within[0] / g, 1, std::max(wMin - 1, 1));
        oMax = std::clamp((within[1] + g - 1) / g, oMin, std::max(wMin - 1, oMin));
    }
    const int32_t J = std::min(l->height, r->height) * maxVertOffsetPercent() / 100;
    const int32_t dyStart = std::min(-J, l->height - r->height + J);
    const int32_t dyEnd = std::max(-J, l->height - r->height + J) - 1;

    double best = 768.0;
    int32_t bestX0 = Wl1 - 2, bestDy = 0;
    std::vector<double> scored;
    for (int32_t dy = dyStart; dy <= dyEnd; ++dy) {
        if (report && dy % 10 == 0 && dyEnd > dyStart)
            uiProgressFraction(0.25 + 0.25 * double(dy - dyStart) / double(dyEnd - dyStart));
        for (int32_t o = oMin; o <= oMax; ++o) {
            const double score = overlapScore(l.get(), r.get(), Wl1 - o, dy, false, nullptr);
            if (score < 765.0)
                scored.push_back(score);
            if (score < best) {
                best = score;
                bestX0 = Wl1 - o;
                bestDy = dy;
            }
        }
    }
    l.reset();
    r.reset();
    right->overlapContrast = 1.0;
    if (!scored.empty()) {
        const auto middle = scored.begin() + std::ptrdiff_t(scored.size() / 2);
        std::nth_element(scored.begin(), middle, scored.end());
        if (*middle > 0.0)
            right->overlapContrast = best / *middle;
    }
    const int32_t Wl = left->width;
    right->overlapWidth = Wl - bestX0 * g;
    right->offsetY = bestDy * g;

    int32_t levels = 0;
    for (int32_t s = g; s > 1; s /= 2)
        ++levels;
    const double D = 5.0 * levels / 4.0;
    double done = 0.0;
    auto tick = [&] {
        done += 1.0;
        if (report && levels > 0)
            uiProgressFraction((D + done) / (D + 5.0 * levels));
    };
    while (g > 1) {
        const int32_t G = g / 2;
        const int32_t ow = right->overlapWidth;
        std::unique_ptr<PanoImage> lc, rc;
        try {
            lc = left->createCroppedReducedCopy(Wl - ow - G, 0, Wl + G, left->height, G, 0);
            tick();
            rc = right->createCroppedReducedCopy(-G, 0, ow + G, right->height, G, 0);
            tick();
        } catch (const std::bad_alloc&) {
            return 0;
        }
        if (!lc || !rc)
            return 0;
        // Compared as relief images like the coarse pass, so that exposure
        // steps between the images do not pull the refinement.
        embossImage(*lc);
        embossImage(*rc);
        const int32_t j0 = right->offsetY / G;
        double bestFine = 768.0;
        int32_t bestK = 0, bestJ = j0;
        for (int32_t dy = j0 - 1; dy <= j0 + 1; ++dy) {
            for (int32_t k = -1; k <= 1; ++k) {
                const double score = overlapScore(lc.get(), rc.get(), k, dy, spread, nullptr);
                if (score < bestFine) {
                    bestFine = score;
                    bestK = k;
                    bestJ = dy;
                }
            }
            tick();
        }
        const int32_t x0 = ((Wl - ow) / G + bestK) * G;
        right->overlapWidth = Wl - x0;
        right->offsetY = bestJ * G;
        g = G;
    }
    right->overlapFound = true;
    return 1;
}

} // namespace

int32_t findPairOverlap(PanoImage* left, PanoImage* right, bool report)
{
    return searchPairOverlap(left, right, report, nullptr);
}

int32_t findPairOverlapWithin(PanoImage* left, PanoImage* right, int32_t narrowest, int32_t widest)
{
    if (widest < narrowest || widest < 1)
        return 0;
    const int32_t within[2] = {std::max(narrowest, 1), widest};
    return searchPairOverlap(left, right, false, within);
}

// ---- The aligner ------------------------------------------------------------------

bool OldSingleRowAlign::setup(bool estimate, PanoramaOptions* settings, bool legacyModel, bool skipSearch)
{
    estimateFocal = estimate;
    config = settings;
    legacy = legacyModel;
    skipOverlapSearch = skipSearch;
    return skipOverlapSearch;
}

int32_t OldSingleRowAlign::align(InputImages& images, bool warpSingle, bool determineLens, bool keepVignetting,
                                 InternalCMS& cms)
{
    if (!config)
        return 0;
    const auto count = static_cast<int32_t>(images.size());
    if (estimateFocal && !estimateFocalLength(images, 0, count - 1, determineLens, keepVignetting, cms))
        return 0;
    if (estimateFocal && lensEstimated && !lensEstimated())
        return 0;
    if (uiIsCancelled())
        return 0;
    if (count == 0)
        return 1;
    int32_t result = 1;
    if ((count == 1 && !warpSingle) || config->documentArrangement) {
        for (InputImage* input : images)
            if (input->workImage)
                fullOutline(*input->workImage);
    } else {
        uiProgressStatus(L"Bilder verformen...");
        const double k = config->srBarrelMode != 0 ? config->barrelDistortion : 0.0;
        const bool falloff = config->srFalloffMode != 0;
        const double strength = falloff ? config->correctionValue1 : 0.0;
        const double shape = falloff ? config->correctionValue2 : 0.0;
        for (int32_t i = 0; i < count; ++i) {
            uiProgressFraction(double(i) / count);
            InputImage* input = images[size_t(i)];
            PanoImage* work = input->workImage.get();
            bool ok = false;
            if (work) {
                if (legacy)
                    ok = legacy_focal_correction(work, config, focalLengthOf(*config), k, shape, strength, true,
                                                 false, {});
                else
                    ok = focal_correction(work, config, focalLengthOf(*config), k, input->geometry.distortion.get(),
                                          shape, strength, input->geometry.correction(), cms, false, true, false,
                                          {});
            }
            if (!ok)
                result = 0;
            if (uiIsCancelled())
                break;
        }
    }
    uiResetProgress();
    if (uiIsCancelled())
        return 0;
    if (!warpSingle)
        uiProgressStatus(L"Bildüberlappungen ermitteln...");
    if (!skipOverlapSearch) {
        if (count > 1)
            mainPool.loop(
                0, count - 1,
                [&](int i) {
                    findPairOverlap(images[size_t(i)]->workImage.get(), images[size_t(i) + 1]->workImage.get(),
                                    false);
                },
                LoopChunked, [](double f) { uiProgressFraction(f); }, 0, 0, 0);
    } else {
        for (int32_t i = 1; i < count; ++i)
            if (images[size_t(i)]->workImage)
                images[size_t(i)]->workImage->overlapFound = true;
    }
    if (uiIsCancelled())
        return 0;
    return result;
}

// ---- Focal-length search by overlap comparison ----------------------------------------

bool OldSingleRowAlign::estimateFocalLength(InputImages& images, int32_t first, int32_t last, bool, bool,
                                            InternalCMS& cms)
{
    PanoramaOptions& o = *config;
    if (focalModeOf(o) == 2) {
        focalLengthOf(o) = userFocalOf(o);
        return true;
    }
    if (last - first + 1 < 2)
        return true;
    const int32_t tries = (last - first + 1) / 3;
    const int32_t mid = first + (last - first) / 2;
    const double warpFocal = focalModeOf(o) == 0 ? appSettings.stitch.singleRowFocalLength : userFocalOf(o);
    double bestRatio = -1.0;
    int32_t chosen = -1;
    bool takenAtOnce = false;
    bool failed = false;
    for (int32_t attempt = 0; attempt <= tries; ++attempt) {
        const int32_t l = attempt % 2 == 0 ? mid - attempt / 2 : mid + (attempt + 1) / 2;
        if (l < first || l + 1 > last)
            break;
        // A pair that the feature fit found matched falsely may look alike
        // in its pixels too.
        const InputImage* a = images[size_t(l)];
        const InputImage* b = images[size_t(l) + 1];
        if (std::any_of(refusedPairs.begin(), refusedPairs.end(), [&](const auto& r) {
                return (r.first == a && r.second == b) || (r.first == b && r.second == a);
            }))
            continue;
        PanoImage* left = images[size_t(l)]->workImage.get();
        PanoImage* right = images[size_t(l) + 1]->workImage.get();
        if (!left || !right) {
            failed = true;
            break;
        }
        int32_t number = l + 1;
        for (PanoImage* image : {left, right}) {
            if (!image->warped) {
                uiProgressStatus(formatText(L"Bild %d verformen...", number));
                const bool ok = legacy ? legacy_focal_correction(image, config, warpFocal, 0.0, 0.0, 0.0, true, true,
                                                                 [](double f) { uiProgressFraction(f); })
                                       : focal_correction(image, config, warpFocal, 0.0, nullptr, 0.0, 0.0, nullptr,
                                                          cms, false, true, true,
                                                          [](double f) { uiProgressFraction(f); });
                uiResetProgress();
                if (!ok) {
                    failed = true;
                    break;
                }
            }
            ++number;
        }
        if (failed)
            break;
        uiProgressStatus(formatText(L"Überlappung Bild %d und %d suchen...", l + 1, l + 2));
        findPairOverlap(left, right, true);
        uiResetProgress();
        const int32_t minWidth = std::min(left->width, right->width);
        const double ratio = minWidth > 0 ? double(right->overlapWidth) / minWidth : 0.0;
        if (18 * int64_t(minWidth) < 100 * int64_t(right->overlapWidth)) {
            chosen = l;
            bestRatio = ratio;
            takenAtOnce = true;
            break;
        }
        if (ratio > bestRatio) {
            bestRatio = ratio;
            chosen = l;
        }
        if (uiIsCancelled())
            return false;
    }
    if (uiIsCancelled())
        return false;
    // The walk's warps only served to find the overlap: align warps the
    // original pictures.
    for (InputImage* input : images) {
        PanoImage* work = input->workImage.get();
        if (work && work->warped) {
            work->reload(work->sourceInfo.workFile, nullptr);
            work->warped = false;
        }
    }
    if (failed)
        return false;
    if (chosen < 0)
        return true;
    // Every pair that was not taken at once has a ratio of 0.18 or less.
    if (!takenAtOnce &&
        uiQuestionBox(L"Nur sehr kleine Überlappungen gefunden!\nTrotzdem versuchen Brennweite zu bestimmen?",
                      L"Achtung") != kQuestionYes)
        return true;
    return searchFocalLength(images, chosen, cms) != 0;
}

int32_t OldSingleRowAlign::searchFocalLength(InputImages& images, int32_t index, InternalCMS& cms)
{
    if (index < 0 || int64_t(images.size()) < int64_t(index) + 2)
        return 0;
    PanoramaOptions& o = *config;
    PanoImage* left = images[size_t(index)]->workImage.get();
    PanoImage* right = images[size_t(index) + 1]->workImage.get();
    if (!left || !right)
        return 0;
    focalMin = 10.0;
    focalMax = 280.0;
    if (!o.layout.spherical)
        focalMin = std::abs(0.5 - o.layout.angleParameter) * 30.0 + 10.0;
    double start = 0.0;
    switch (focalModeOf(o)) {
    case 0:
        start = appSettings.stitch.singleRowFocalLength;
        break;
    case 1: {
        userFocalOf(o) = std::clamp(userFocalOf(o), focalMin, 280.0);
        const double p = o.layout.focalRange * userFocalOf(o) * 0.01;
        focalMin = std::max(std::trunc(userFocalOf(o) - p), focalMin);
        focalMax = std::min(std::trunc(userFocalOf(o) + p), 280.0);
        start = userFocalOf(o);
        break;
    }
    case 2:
        return 1;
    default:
        start = appSettings.stitch.singleRowFocalLength;
        break;
    }
    if (right->overlapWidth == 0)
        return 0;

    const int32_t g = reductionStep(*left, *right, appSettings.stitch.singleRowAlignment[1]);
    std::unique_ptr<PanoImage> l, r;
    bool spread = false;
    if (!embossedReducedPair(*left, *right, g, 260.0, l, r, spread))
        return 0;
    r->overlapWidth = right->overlapWidth / g;
    r->offsetY = right->offsetY / g;

    bestDx = bestDy = bestShift = 0;
    bestScore = 1e10;
    bestFocal = -1.0;
    refineLow = refineHigh = start;
    uiProgressStatus(L"Brennweite abschätzen...");
    auto nextUp = [](double f) { return f < 80.0 ? f + 1.0 : f * 1.05; };
    auto nextDown = [](double f) { return f < 80.0 ? f - 1.0 : f - f * 0.05; };
    int32_t steps = 0;
    for (double f = focalMin; f <= focalMax; f = nextUp(f))
        ++steps;
    int32_t evaluations = 0;
    bool cancelled = false;
    for (phase = 0; phase < 3 && !cancelled; ++phase) {
        double step = 0.0;
        if (phase < 2) {
            phaseStart = start;
            phaseEnd = phase == 0 ? focalMin : focalMax;
            windowStart = -5;
            windowEnd = 5;
            windowShift = 0;
        } else {
            phaseStart = std::max(refineLow, focalMin);
            phaseEnd = std::min(refineHigh, focalMax);
            if (phaseStart == phaseEnd || bestFocal < 0.0)
                continue;
            windowStart = bestWindowStart;
            windowEnd = bestWindowEnd;
            windowShift = bestShift;
            step = std::max((phaseEnd - phaseStart) * 0.1, 0.25);
        }
        const bool down = phaseEnd < phaseStart;
        for (currentFocal = phaseStart; down ? currentFocal >= phaseEnd : currentFocal <= phaseEnd;) {
            if (phase < 2)
                uiProgressFraction(double(evaluations) / (steps + steps / 10.0));
            else
                uiProgressFraction((currentFocal - phaseStart + steps) / (phaseEnd - phaseStart + steps));
            int32_t dx = 0, dy = 0;
            evaluateFocalLength(l.get(), r.get(), cms, currentFocal, windowStart, windowEnd, windowShift, dx, dy,
                                spread);
            ++evaluations;
            if (uiIsCancelled()) {
                cancelled = true;
                break;
            }
            if (phase < 2)
                currentFocal = down ? nextDown(currentFocal) : nextUp(currentFocal);
            else
                currentFocal += step;
        }
    }
    // Without a single scored focal length the stored one stays: a negative
    // focal length would break every later warp.
    if (bestFocal > 0.0)
        focalLengthOf(o) = bestFocal;
    o.barrelDistortion = 0;
    o.focalMode = focalModeOf(o);
    focalModeOf(o) = 2;
    return cancelled ? 0 : 1;
}

double OldSingleRowAlign::evaluateFocalLength(const PanoImage* left, const PanoImage* right, InternalCMS& cms,
                                              double focal, int32_t& windowStartIo, int32_t& windowEndIo,
                                              int32_t& windowShiftIo, int32_t& dx, int32_t& dy, bool spread)
{
    PanoImage l(*left);
    PanoImage r(*right);
    if (legacy) {
        legacy_focal_correction(&l, config, focal, 0.0, 0.0, 0.0, false, false, {});
        legacy_focal_correction(&r, config, focal, 0.0, 0.0, 0.0, false, false, {});
    } else {
        focal_correction(&l, config, focal, 0.0, nullptr, 0.0, 0.0, nullptr, cms, false, false, false, {});
        focal_correction(&r, config, focal, 0.0, nullptr, 0.0, 0.0, nullptr, cms, false, false, false, {});
    }
    const int32_t overlap = right->overlapWidth;
    const int32_t offset = right->offsetY;
    if (overlap < 2)
        return -1.0;
    const int32_t Wl = l.width;
    const int32_t base = Wl - overlap;
    double best = 196608.0;
    bool scored = false;
    dx = 0;
    dy = 0;
    for (int32_t y = offset - 1; y <= offset + 1; ++y) {
        for (int32_t x = base + windowStartIo; x <= base + windowEndIo; ++x) {
            if (x >= Wl - 2)
                continue;
            const double score = overlapScore(&l, &r, x, y, spread, nullptr);
            if (score < best) {
                best = score;
                scored = true;
                dx = x - base - windowShiftIo;
                dy = y - offset;
            }
        }
    }
    if (!scored) {
        dx = 0;
        dy = 0;
    }
    windowStartIo += dx;
    windowEndIo += dx;
    windowShiftIo += dx;
    if (best < bestScore) {
        bestScore = best;
        bestFocal = focal;
        bestWindowStart = windowStartIo;
        bestWindowEnd = windowEndIo;
        bestShift = windowShiftIo;
        bestDx = dx;
        bestDy = dy;
        if (focal < 80.0 || phase == 2) {
            refineLow = focal - 0.5;
            refineHigh = focal + 0.5;
        } else {
            refineLow = focal * 0.975;
            refineHigh = focal * 1.025;
        }
    }
    return best;
}

int32_t SingleRowAlign::align(InputImages& images, bool warpSingle, bool determineLens, bool keepVignetting,
                              InternalCMS& cms)
{
    return OldSingleRowAlign::align(images, warpSingle, determineLens, keepVignetting, cms);
}

} // namespace vdr::singlerow
