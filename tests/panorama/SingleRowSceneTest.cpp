// The single-row stitch without a user on rows that look like photographs:
// a bright, nearly flat sky over a textured meadow with a sharp horizon,
// views darkened towards their corners by the lens, some through a barrel
// lens, some bracketed. Written as JPEG files with their Exif 35 mm focal
// length, stitched as the command line stitches a row, and compared with
// the scene (and a tilted row with the multi-row stitch of the same views).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ExifData.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/SingleRowSettings.h"
#include "panorama/SingleRowUnattended.h"
#include "platform/FileSystem.h"
#include "support/HeadlessMultiRow.h"
#include "support/PinholeViews.h"
#include "support/ResultPixels.h"
#include "support/Sanitizers.h"
#include "support/SphereJpegViews.h"
#include "support/SphereTexture.h"
#include "support/StitchTruth.h"

// Last: Qt's keyword macros must not reach the kernel headers.
#include <QImage>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace singlerowscenetest {

namespace {

using korvane::test::PinholeView;
using vdr::singlerow::PanoramaSingleRow;

// The views' size: 320 x 240 (240 x 180 under the sanitizers) unless a
// test asks for others.
constexpr int32_t kViewW = korvane::test::kSanitized ? 240 : 320;
int32_t kWidth = kViewW, kHeight = kViewW * 3 / 4;
constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

const korvane::test::SphereTexture& meadowTexture()
{
    static const korvane::test::SphereTexture t(11);
    return t;
}

// Whether the meadow is soft (its waves twice as long) and its own mirror
// image about the plane through yaw 0 and 180 degrees: the views at yaw a
// and -a then show one stretch of ground, one the other's mirror image.
bool softMirroredMeadow = false;

// Fields under an open sky: the ground within this many degrees below the
// horizon is far hills in haze, textured and lit nearly as brightly as the
// sky, fading over 4 degrees into near fields that are dark and of little
// texture (0: the meadow alone).
double hillBand = 0.0;

// A stretch of the meadow shown again further round: the ground at yaws
// from lookAlikeFrom + lookAlikeShift over lookAlikeWidth degrees is the
// ground at lookAlikeFrom, turned on by lookAlikeShift (0: none), as two
// stretches of one wood look alike.
double lookAlikeFrom = 0.0, lookAlikeWidth = 0.0, lookAlikeShift = 0.0;

// A hedge along the horizon over a field of one colour with a trace of
// texture: the ground more than this many degrees below the horizon holds
// a tenth of the meadow's texture (0: the meadow alone).
double hedgeBand = 0.0;

// d turned about the vertical axis by `degrees` (to smaller yaws).
std::array<double, 3> turnedBack(const double* d, double degrees)
{
    const double a = degrees * kDegree;
    return {d[0] * std::cos(a) - d[2] * std::sin(a), d[1], d[0] * std::sin(a) + d[2] * std::cos(a)};
}

// The scene's linear B, G, R in the unit direction d (y down): a sky that
// brightens slightly towards the horizon over a textured meadow, the
// horizon a quarter of a degree wide.
std::array<double, 3> sceneColour(const double* d)
{
    const double elevation = std::asin(std::clamp(-d[1], -1.0, 1.0));
    const double fade = std::clamp(0.5 + elevation / (0.5 * kDegree), 0.0, 1.0);
    const double sky = 0.62 - 0.25 * std::max(elevation, 0.0);
    const std::array<double, 3> skyColour{sky * 1.15, sky * 0.95, sky * 0.75};
    const double stretch = softMirroredMeadow ? 0.5 : 1.0;
    const double mirrored[3] = {std::abs(d[0]) * stretch, d[1] * stretch, d[2] * stretch};
    std::array<double, 3> seenAt{d[0], d[1], d[2]};
    if (lookAlikeShift != 0.0) {
        const double yaw = std::fmod(std::atan2(d[0], d[2]) / kDegree + 360.0, 360.0);
        const double from = lookAlikeFrom + lookAlikeShift;
        if (yaw >= from && yaw < from + lookAlikeWidth)
            seenAt = turnedBack(d, lookAlikeShift);
    }
    double t = std::pow(meadowTexture()(softMirroredMeadow ? mirrored : seenAt.data()) / 255.0, 2.2);
    if (hedgeBand > 0.0 && elevation < -hedgeBand * kDegree)
        t = 0.35 + 0.1 * (t - 0.35);
    std::array<double, 3> ground{t * 0.22, t * 0.45, t * 0.33};
    if (hillBand > 0.0) {
        const double hills = std::clamp((hillBand * kDegree + elevation) / (4.0 * kDegree), 0.0, 1.0);
        const double seen = meadowTexture()(d) / 255.0;
        for (size_t k = 0; k < 3; ++k)
            ground[k] = (1.0 - hills) * (0.05 * ground[k] + 0.05) + hills * skyColour[k] * (0.45 + 0.55 * seen);
    }
    std::array<double, 3> c{};
    for (size_t k = 0; k < 3; ++k)
        c[k] = fade * skyColour[k] + (1.0 - fade) * ground[k];
    return c;
}

using korvane::test::linearToSrgb;

// Views of another width (and three quarters of it high) while it lives.
struct ViewSize {
    explicit ViewSize(int32_t w)
    {
        kWidth = w;
        kHeight = w * 3 / 4;
    }
    ~ViewSize()
    {
        kWidth = kViewW;
        kHeight = kViewW * 3 / 4;
    }
    ViewSize(const ViewSize&) = delete;
    ViewSize& operator=(const ViewSize&) = delete;
};

struct Shot {
    PinholeView view;
    double ev = 0.0; // stops
};

struct Lens {
    double fov = 60.0;       // horizontal, degrees
    double k1 = 0.0;         // image radius r (1 + k1 (r / R)^2), R half the diagonal
    double vignetting = 0.0; // light lost at the corners
};

// The ideal radius of an image radius under the lens's distortion.
double idealRadius(double rd, double k1, double halfDiagonal)
{
    double r = rd;
    for (int i = 0; i < 20; ++i) {
        const double q = r / halfDiagonal;
        r -= (r * (1.0 + k1 * q * q) - rd) / (1.0 + 3.0 * k1 * q * q);
    }
    return r;
}

int32_t focal35Of(double fov)
{
    const double f = korvane::test::focalOf({0, 0, 0, fov}, kWidth);
    return int32_t(std::lround(f * std::hypot(36.0, 24.0) / std::hypot(double(kWidth), double(kHeight))));
}

// The horizontal field of view of a 35 mm equivalent focal length.
double fovOf(double millimetres)
{
    const double pixels = millimetres * std::hypot(double(kWidth), double(kHeight)) / std::hypot(36.0, 24.0);
    return 2.0 * std::atan(kWidth / 2.0 / pixels) / kDegree;
}

// Each shot as a JPEG file, with the lens's 35 mm focal length in its Exif
// block unless `withExif` is false: the scene through the lens, darkened by
// r^2 towards the corners, times 2^ev and clipped at white.
std::vector<std::wstring> writeShots(const std::vector<Shot>& shots, const Lens& lens, const std::wstring& prefix,
                                     bool withExif = true)
{
    vdr::ExifData exif;
    const int32_t focal35 = focal35Of(lens.fov);
    exif.setTag(vdr::ExifData::tagFocalLength35mm, "FocalLengthIn35mmFilm", std::to_string(focal35),
                {uint32_t(focal35), 1});
    const double halfDiagonal = std::hypot(kWidth / 2.0, kHeight / 2.0);
    std::vector<std::wstring> files;
    for (size_t k = 0; k < shots.size(); ++k) {
        double r[9];
        korvane::test::rotation(shots[k].view, r);
        const double f = korvane::test::focalOf(shots[k].view, kWidth);
        const double gain = std::exp2(shots[k].ev);
        const std::wstring path = prefix + std::to_wstring(100 + k) + L".jpg";
        korvane::test::saveJpegView(
            kWidth, kHeight,
            [&](int32_t x, int32_t y, uint8_t* bgr) {
                const double dx = x - (kWidth - 1) / 2.0, dy = y - (kHeight - 1) / 2.0;
                const double rd = std::hypot(dx, dy);
                const double scale = rd > 0.0 && lens.k1 != 0.0 ? idealRadius(rd, lens.k1, halfDiagonal) / rd : 1.0;
                double d[3];
                korvane::test::pixelRay(r, f, kWidth, kHeight, (kWidth - 1) / 2.0 + dx * scale,
                                        (kHeight - 1) / 2.0 + dy * scale, d);
                const double q = rd / halfDiagonal;
                const double light = gain * (1.0 - lens.vignetting * q * q);
                const std::array<double, 3> c = sceneColour(d);
                for (int ch = 0; ch < 3; ++ch)
                    bgr[ch] = uint8_t(std::lround(255.0 * linearToSrgb(c[size_t(ch)] * light)));
            },
            path, withExif ? &exif : nullptr);
        files.push_back(path);
    }
    return files;
}

// The row's shots, position k at yaw k x step, turned on by `gap` degrees
// more from position `gapAfter` + 1 on (a wider step between two views).
std::vector<Shot> row(int32_t positions, double step, double pitch, double fov, const std::vector<double>& evs,
                      int32_t gapAfter = -1, double gap = 0.0)
{
    std::vector<Shot> shots;
    for (int32_t k = 0; k < positions; ++k)
        for (double ev : evs)
            shots.push_back({{k * step + (gapAfter >= 0 && k > gapAfter ? gap : 0.0), pitch, 0.0, fov}, ev});
    return shots;
}

// A result's B, G, R in 8-bit sRGB levels and its coverage.
using Picture = korvane::test::ResultPixels;

void keep(const Picture& p, const char* png)
{
    QImage image(p.w, p.h, QImage::Format_RGB32);
    for (int32_t y = 0; y < p.h; ++y)
        for (int32_t x = 0; x < p.w; ++x) {
            const float* v = p.at(x, y);
            image.setPixel(x, y, qRgb(int(v[2] + 0.5f), int(v[1] + 0.5f), int(v[0] + 0.5f)));
        }
    korvane::test::keepPicture(image, png);
}

struct Sample {
    double value[3], truth[3];
};

// PSNR (peak 255) of sRGB samples after one gain and offset per channel.
double psnrOf(const std::vector<Sample>& samples)
{
    if (samples.size() < 100)
        return 0.0;
    double squared = 0.0;
    for (int c = 0; c < 3; ++c)
        squared += korvane::test::fitChannel(samples, c).squaredFitted;
    return 10.0 * std::log10(255.0 * 255.0 / std::max(squared / (3.0 * double(samples.size())), 1e-9));
}

// The scene's sRGB levels seen from a level cylinder of radius F pixels:
// column x at yaw x / F, row y at height y / F below the horizon.
std::array<double, 3> cylinderTruth(double F, double x, double y)
{
    const double yaw = x / F;
    double d[3] = {std::sin(yaw), y / F, std::cos(yaw)};
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& c : d)
        c /= n;
    const std::array<double, 3> c = sceneColour(d);
    return {255.0 * linearToSrgb(c[0]), 255.0 * linearToSrgb(c[1]), 255.0 * linearToSrgb(c[2])};
}

// The correlation of the strip's grey levels over the rows from rowFrom to
// rowTo (every step-th pixel, `margin` columns inside the border) with the
// level cylinder of radius F whose origin lies at (x0, y0); -2 when too
// few pixels are covered.
double truthCorrelation(const Picture& s, double F, double x0, double y0, int32_t step, int32_t rowFrom, int32_t rowTo,
                        int32_t margin)
{
    const auto grey = [](const float* v) { return (double(v[0]) + v[1] + v[2]) / 3.0; };
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0, n = 0;
    for (int32_t y = rowFrom; y <= rowTo; y += step)
        for (int32_t x = margin; x < s.w - margin; x += step) {
            if (!s.covered[size_t(y) * size_t(s.w) + size_t(x)])
                continue;
            const std::array<double, 3> t = cylinderTruth(F, x + x0, y + y0);
            const double a = grey(s.at(x, y)), b = (t[0] + t[1] + t[2]) / 3.0;
            sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b, n += 1;
        }
    if (n < 10)
        return -2.0;
    const double cov = sab / n - sa / n * sb / n;
    return cov / std::sqrt(std::max((saa / n - sa / n * sa / n) * (sbb / n - sb / n * sb / n), 1e-12));
}

// The strip against the level cylinder of radius F: the horizon's row from
// the strip's sharpest brightness step, the yaw of column 0 from the best
// correlation of a meadow row (over a full turn when `circle`), both refined
// by a small search; then the PSNR over the covered pixels `margin` pixels
// inside the border. `heightDrift`: how far (pixels) the ground's best
// vertical match at the bottom lies below the one just under the horizon;
// a strip whose rows are the scene's heights keeps both the same.
double stripPsnr(const Picture& s, double F, bool circle, int32_t margin, int32_t* horizonRow = nullptr,
                 double* heightDrift = nullptr)
{
    std::vector<double> rowMean(size_t(s.h), 0.0);
    for (int32_t y = 0; y < s.h; ++y) {
        double sum = 0.0, n = 0.0;
        for (int32_t x = 0; x < s.w; ++x)
            if (s.covered[size_t(y) * size_t(s.w) + size_t(x)]) {
                const float* v = s.at(x, y);
                sum += v[0] + v[1] + v[2];
                n += 3.0;
            }
        rowMean[size_t(y)] = n > 0.0 ? sum / n : 0.0;
    }
    int32_t horizon = 1;
    for (int32_t y = 1; y + 1 < s.h; ++y)
        if (rowMean[size_t(y - 1)] - rowMean[size_t(y + 1)] > rowMean[size_t(horizon - 1)] - rowMean[size_t(horizon + 1)])
            horizon = y;
    // The horizon fades over a quarter of a degree, several rows of a
    // larger strip: its middle is the mean row of the step where it is at
    // least half as steep as at its steepest.
    const auto stepAt = [&](int32_t y) { return rowMean[size_t(y - 1)] - rowMean[size_t(y + 1)]; };
    const double steepest = stepAt(horizon);
    double weight = 0.0, moment = 0.0;
    for (int32_t y = horizon; y >= 1 && stepAt(y) >= 0.5 * steepest; --y)
        weight += stepAt(y), moment += stepAt(y) * y;
    for (int32_t y = horizon + 1; y + 1 < s.h && stepAt(y) >= 0.5 * steepest; ++y)
        weight += stepAt(y), moment += stepAt(y) * y;
    const double middle = weight > 0.0 ? moment / weight : horizon;
    if (horizonRow)
        *horizonRow = horizon;
    const double reach = 2.0 * kPi * F;
    const int32_t probe = std::min(horizon + int32_t(F * 0.1), s.h - 1);
    auto correlation = [&](double x0, double y0, int32_t step, int32_t rowFrom, int32_t rowTo) {
        return truthCorrelation(s, F, x0, y0, step, rowFrom, rowTo, margin);
    };
    double bestX = 0.0, best = -2.0;
    const double y0 = -middle - 0.5;
    for (double x0 = 0.0; x0 < reach; x0 += 1.0)
        if (const double c = correlation(x0, y0, 3, probe - 3, probe + 3); c > best)
            best = c, bestX = x0;
    double bestY = y0;
    const double cx = bestX;
    for (double dy = -3.0; dy <= 3.0; dy += 0.5)
        for (double dx = -2.0; dx <= 2.0; dx += 0.5)
            if (const double c = correlation(cx + dx, y0 + dy, 4, margin, s.h - margin - 1); c > best)
                best = c, bestX = cx + dx, bestY = y0 + dy;
    // The half-pixel grid leaves the fit up to a quarter of a pixel off,
    // which a textured strip's figure feels: refined on a finer one.
    const double gx = bestX, gy = bestY;
    for (double dy = -0.5; dy <= 0.5; dy += 0.125)
        for (double dx = -0.5; dx <= 0.5; dx += 0.125)
            if (const double c = correlation(gx + dx, gy + dy, 4, margin, s.h - margin - 1); c > best)
                best = c, bestX = gx + dx, bestY = gy + dy;
    if (heightDrift) {
        const int32_t top = horizon + 6, band = (s.h - margin - top) / 4;
        const auto bestOffset = [&](int32_t rowFrom) {
            double offset = 0.0, c = -2.0;
            for (double dy = -1.5; dy <= 1.5; dy += 0.1)
                if (const double k = correlation(bestX, bestY + dy, 2, rowFrom, rowFrom + band - 1); k > c)
                    c = k, offset = dy;
            return offset;
        };
        *heightDrift = bestOffset(s.h - margin - band) - bestOffset(top);
    }
    std::vector<Sample> samples;
    for (int32_t y = margin; y < s.h - margin; ++y)
        for (int32_t x = margin; x < s.w - margin; ++x) {
            if (!s.covered[size_t(y) * size_t(s.w) + size_t(x)])
                continue;
            const std::array<double, 3> t = cylinderTruth(F, x + bestX, y + bestY);
            const float* v = s.at(x, y);
            samples.push_back({{v[0], v[1], v[2]}, {t[0], t[1], t[2]}});
        }
    return psnrOf(samples);
}

// The sky's brightness across the strip: the largest difference of the
// mean grey levels of 9-column blocks over the rows from `top` to `bottom`
// (the scene's sky depends on the height alone).
double skyBands(const Picture& s, int32_t top, int32_t bottom)
{
    std::vector<double> block;
    for (int32_t x0 = 0; x0 + 9 <= s.w; x0 += 9) {
        double sum = 0.0, n = 0.0;
        for (int32_t y = top; y <= bottom; ++y)
            for (int32_t x = x0; x < x0 + 9; ++x)
                if (s.covered[size_t(y) * size_t(s.w) + size_t(x)]) {
                    const float* v = s.at(x, y);
                    sum += (double(v[0]) + v[1] + v[2]) / 3.0;
                    n += 1.0;
                }
        if (n > 0.0)
            block.push_back(sum / n);
    }
    if (block.empty())
        return 0.0;
    const auto [low, high] = std::minmax_element(block.begin(), block.end());
    return *high - *low;
}

// The multi-row stitch of the same files rendered spherically, against the
// scene in sRGB levels as the strip is measured.
double multiRowPsnr(const std::vector<std::wstring>& files, const std::vector<Shot>& shots, const char* png)
{
    korvane::test::HeadlessMultiRow m(L"rows");
    vdr::PanoramaMultiRow& p = m.panorama;
    EXPECT_TRUE(m.loadAndAlign(files));
    EXPECT_EQ(m.state.stage, 10);
    std::vector<PinholeView> fitted, truth;
    for (size_t k = 0; k < shots.size(); ++k) {
        const vdr::CameraGeometry& g = p.images[k]->geometry;
        fitted.push_back({g.yaw, g.pitch, g.roll, g.fieldOfView});
        truth.push_back(shots[k].view);
    }
    const korvane::test::OrientationError o = korvane::test::compareOrientations(fitted, truth);
    p.updateBounds(0);
    EXPECT_TRUE(p.renderToFile());
    if (!p.result)
        return 0.0;
    vdr::StreamImage& result = *p.result;
    const int32_t w = result.getWidth(), h = result.getHeight();
    const double e[4] = {p.angleRange.extent[0], p.angleRange.extent[1], p.angleRange.extent[2],
                         p.angleRange.extent[3]};
    Picture pic;
    pic.w = w;
    pic.h = h;
    pic.bgr.resize(size_t(w) * size_t(h) * 3);
    pic.covered.resize(size_t(w) * size_t(h));
    std::vector<Sample> samples;
    for (int32_t y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const vdr::half*>(result.lockRow(y, true, 0));
        for (int32_t x = 0; x < w; ++x) {
            float v[4];
            for (int c = 0; c < 4; ++c)
                v[c] = vdr::halfToFloatTable(line[4 * x + c].bits);
            float* out = &pic.bgr[(size_t(y) * size_t(w) + size_t(x)) * 3];
            for (int c = 0; c < 3; ++c)
                out[c] = float(255.0 * linearToSrgb(v[c]));
            if (!(v[3] > 0.99f))
                continue;
            const korvane::test::Vec3 d = korvane::test::sceneDirection(e, w, h, x, y, o.global);
            const std::array<double, 3> t = sceneColour(d.data());
            samples.push_back({{out[0], out[1], out[2]},
                               {255.0 * linearToSrgb(t[0]), 255.0 * linearToSrgb(t[1]), 255.0 * linearToSrgb(t[2])}});
        }
        result.unlockRow(y);
    }
    keep(pic, png);
    std::printf("multi-row: %d x %d, orientations %.3f degrees RMS\n", w, h, o.rmsDegrees);
    return psnrOf(samples);
}

// How often the row is aligned while it lives: each alignment shows
// "Bilder verformen..." once, when it warps the images into strips.
struct AlignmentCount {
    vdr::UiProgressCallbacks saved = vdr::uiCallbacks->progress;
    int count = 0;

    AlignmentCount()
    {
        vdr::uiCallbacks->progress.setProgressStatus = [this](const wchar_t* text) {
            if (text && std::wstring(text) == L"Bilder verformen...")
                ++count;
            if (saved.setProgressStatus)
                saved.setProgressStatus(text);
        };
    }
    ~AlignmentCount() { vdr::uiCallbacks->progress = saved; }
    AlignmentCount(const AlignmentCount&) = delete;
    AlignmentCount& operator=(const AlignmentCount&) = delete;
};

class SingleRowScene : public korvane::test::JpegPluginSuite {
protected:
    static void SetUpTestSuite() { setUpHost(L"sr-scene/", folder); }

    std::unique_ptr<PanoramaSingleRow> load(const std::vector<std::wstring>& files)
    {
        auto p = std::make_unique<PanoramaSingleRow>(L"row", 1, &state, &options, &metadata);
        std::vector<std::wstring> list = files;
        EXPECT_TRUE(p->loadImages(list, true, nullptr, 3, true));
        return p;
    }

    // The strip rendered and read, kept as png.
    Picture render(PanoramaSingleRow& p, const char* png)
    {
        p.updateBounds(options.layout.fullCircle);
        EXPECT_TRUE(p.renderToFile(L""));
        if (!p.result)
            return {};
        p.updateAngleRange(5);
        Picture s = korvane::test::readResultPixels(*p.result);
        keep(s, png);
        return s;
    }

    // The unattended stitch, and how often it aligned the row.
    // Loads and stitches the views unattended: a full circle of 360 degrees
    // at `tilt`, what it gave printed under `what`.
    void expectClosedRing(const std::vector<std::wstring>& files, const char* what, double tilt)
    {
        auto p = load(files);
        const vdr::singlerow::UnattendedStitch r = vdr::singlerow::stitchUnattended(*p, metadata);
        std::printf("%s: %s, %s of %.2f degrees, tilt %.2f: %ls\n", what, r.ok ? "stitched" : "failed",
                    r.fullCircle ? "full circle" : "partial", r.angle, r.tilt, r.message.c_str());
        ASSERT_TRUE(r.ok) << std::string(r.message.begin(), r.message.end());
        EXPECT_TRUE(r.fullCircle);
        EXPECT_NEAR(r.angle, 360.0, 0.5);
        EXPECT_NEAR(r.tilt, tilt, 0.5);
    }

    vdr::singlerow::UnattendedStitch stitchCounted(PanoramaSingleRow& p, int& alignments)
    {
        const AlignmentCount counted;
        vdr::singlerow::UnattendedStitch r = vdr::singlerow::stitchUnattended(p, metadata);
        alignments = counted.count;
        return r;
    }

    double outputFocal(PanoramaSingleRow& p) const
    {
        return p.workFocalPixels() * options.outputScale / std::max(options.workScale, 1e-9);
    }

    static std::wstring folder;
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
};

std::wstring SingleRowScene::folder;

// The strip measure on the scene itself: the level cylinder seen from an
// origin a fraction of a pixel off the measure's grids, at the radius of
// the 320-pixel views' strip and at that of 1600-pixel views, scores as the
// faithful strip it is. The horizon's quarter of a degree fades over 2 rows
// of the smaller strip and over 12 of the larger; a fit that starts from
// the fade's steepest row, its top, and searches 3 rows round it misses
// the larger strip's horizon and scores the scene itself at 34 dB, no more
// than the 1600-pixel views' stitch scored (41.6 fitted from the fade's
// middle, against 38.6 of the multi-row stitch).
TEST(SingleRowStripMeasure, TheSceneItselfScoresAsAFaithfulStripOfAnySize)
{
    if (korvane::test::kSanitized)
        GTEST_SKIP() << "only the test's own measure runs: the release run covers it";
    struct Case {
        const char* name;
        double F;         // the cylinder's radius, pixels
        int32_t w, h;     // the strip's size
        double ox, oy;    // the yaw and height of its column 0 and row 0, in pixels of the cylinder
    };
    const Case cases[] = {
        {"320-pixel views", 277.0, 600, 226, 431.3, -40.35},
        {"1600-pixel views", 1385.0, 600, 360, 2291.7, -120.4},
    };
    for (const Case& c : cases) {
        Picture strip;
        strip.w = c.w;
        strip.h = c.h;
        strip.bgr.resize(size_t(c.w) * size_t(c.h) * 3);
        strip.covered.assign(size_t(c.w) * size_t(c.h), 1);
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x) {
                const std::array<double, 3> t = cylinderTruth(c.F, x + c.ox, y + c.oy);
                for (int ch = 0; ch < 3; ++ch)
                    strip.bgr[(size_t(y) * size_t(c.w) + size_t(x)) * 3 + size_t(ch)] = float(t[size_t(ch)]);
            }
        const double db = stripPsnr(strip, c.F, false, 6);
        std::printf("the scene as a strip of %s: %.2f dB\n", c.name, db);
        EXPECT_GT(db, 45.0) << c.name;
    }
}

// Twelve views 30 degrees apart, tilted 15 degrees down, with half the
// light lost at the corners. The first estimate, at the photos' focal
// length, measures the tilt 0.35 degrees short; the closed circle's focal
// length (2 % longer) measures it again, and the horizon is placed for that
// tilt at that focal length: the strip's rows are the scene's heights from
// the horizon down (a horizon placed for the first estimate at the closing
// focal length tilts the strip 0.6 degrees short, the ground at the bottom
// 0.9 pixels higher than under the horizon, the horizon a bright line
// below where the ground puts it, and the strip 3.2 dB short of the
// multi-row stitch). The strip's render undoes the vignetting that the lens
// estimate fitted, so that the sky shows no bands at the views' spacing
// (its brightness varies by 1.1 levels across a strip of views without
// vignetting, by 6.5 with 40 % lost when the render leaves it), and the
// strip shows the scene as faithfully as the multi-row stitch of the same
// files (within 3 dB). Each alignment measures the tilt and places the
// horizon for it before it warps, so that the tilt costs no alignment of
// its own: the row is aligned at the photos' lens, as a full circle with
// its horizon, and once more to close it.
TEST_F(SingleRowScene, TiltedRowStripIsAsFaithfulAsTheMultiRowStitch)
{
    const Lens lens{60.0, 0.0, 0.5};
    const std::vector<Shot> shots = row(12, 30.0, -15.0, lens.fov, {0.0});
    const std::vector<std::wstring> files = writeShots(shots, lens, folder + L"tilted-");
    auto p = load(files);
    int alignments = 0;
    const vdr::singlerow::UnattendedStitch r = stitchCounted(*p, alignments);
    ASSERT_TRUE(r.ok) << std::string(r.message.begin(), r.message.end());
    std::printf("tilted row: %s of %.2f degrees, tilt %.2f, %d alignments\n",
                r.fullCircle ? "full circle" : "partial", r.angle, r.tilt, alignments);
    EXPECT_NEAR(r.tilt, 15.0, 0.15);
    // The sanitizer runs' 240-pixel views miss the closed circle after the
    // first closing alignment (by more than 0.1 %) and close after a second.
    EXPECT_LE(alignments, korvane::test::kSanitized ? 4 : 3);
    const Picture strip = render(*p, "singlerow-scene-tilted.png");
    int32_t horizon = 0;
    double drift = 0.0;
    const double stripDb = stripPsnr(strip, outputFocal(*p), r.fullCircle, 6, &horizon, &drift);
    const double bands = skyBands(strip, 6, horizon - 4);
    std::printf("tilted row: the sky's brightness varies by %.2f levels across the strip, the ground's heights "
                "by %.2f pixels\n",
                bands, drift);
    // The sanitizer runs' small views measure the tilt a tenth of a degree
    // off (within the limit above), which leaves their ground's heights
    // half a pixel apart.
    EXPECT_LT(std::abs(drift), korvane::test::kSanitized ? 0.6 : 0.35);
    // The comparison with the multi-row stitch of the same files is a figure
    // of both stitches' pixels, which the release run measures; the
    // sanitizer runs align and render multi-row JPEG views with their Exif
    // focal length in the hard sets and the multi-row stitch cases.
    if (!korvane::test::kSanitized) {
        const double multiDb = multiRowPsnr(files, shots, "singlerow-scene-tilted-multirow.png");
        std::printf("tilted row: strip %d x %d at %.2f dB, multi-row %.2f dB\n", strip.w, strip.h, stripDb,
                    multiDb);
        RecordProperty("stripDb", std::to_string(stripDb));
        RecordProperty("multiRowDb", std::to_string(multiDb));
        EXPECT_GT(multiDb, 30.0);
        EXPECT_GT(stripDb, multiDb - 3.0);
    }
    // The release run holds 4 levels on its 320-pixel views (3.8: the
    // vignetting fit keeps the camera's default response curve, steeper
    // than the views' sRGB at the sky's levels, and leaves the sky at the
    // views' corners a little dark); the sanitizer runs' 240-pixel views
    // leave a sky of a few rows that varies by more, and their limit keeps a
    // margin above that: they look for memory and thread errors, not for
    // the strip's figures.
    EXPECT_LT(bands, korvane::test::kSanitized ? 5.0 : 4.0);
}

// The same tilted ring shot at an exposure that wanders from view to view
// (by up to 0.2 EV, as an automatic exposure does under a sky), with a
// third of the light lost at the corners. Each view was matched to its
// left neighbour in steps of 0.05 EV by the mean of their whole overlap,
// a share of the step left out, and what the steps missed round the ring
// left as one step between the last view and the first, and the overlaps
// blended as shot before each view's exposure was applied to its part of
// the blend: the sky changed level by 8.4 levels along the ring. The steps
// are now measured finely on the overlap's flat area and shared round the
// closed ring, each overlap is blended with both views at one exposure,
// and the vignetting is fitted where the views are flat: the sky keeps one
// level as the multi-row stitch's does (1.5 levels, the steps measured on
// the flat area's brightest wide band, the sky).
TEST_F(SingleRowScene, TiltedRingOfWanderingExposuresKeepsItsSkyAtOneLevel)
{
    const Lens lens{60.0, 0.0, 0.35};
    std::vector<Shot> shots = row(12, 30.0, -15.0, lens.fov, {0.0});
    const double evs[12] = {0.0, 0.15, -0.1, 0.2, 0.05, -0.2, 0.1, -0.05, 0.2, -0.15, 0.1, -0.1};
    for (size_t k = 0; k < shots.size(); ++k)
        shots[k].ev = evs[k];
    auto p = load(writeShots(shots, lens, folder + L"wandering-"));
    const vdr::singlerow::UnattendedStitch r = vdr::singlerow::stitchUnattended(*p, metadata);
    ASSERT_TRUE(r.ok) << std::string(r.message.begin(), r.message.end());
    EXPECT_TRUE(r.fullCircle);
    const Picture strip = render(*p, "singlerow-scene-wandering.png");
    int32_t horizon = 0;
    stripPsnr(strip, outputFocal(*p), r.fullCircle, 6, &horizon);
    const double bands = skyBands(strip, 6, horizon - 4);
    std::printf("wandering exposures: the sky's brightness varies by %.2f levels across the strip\n", bands);
    // The release run's 320-pixel views hold 1.5 levels; steps measured on
    // the sky and the flat ground together leave 2.2.
    EXPECT_LT(bands, korvane::test::kSanitized ? 5.0 : 2.0);
}

// A view turned about its optical axis (a tripod head not quite level, the
// camera rolled by a degree) kept its turn in the strip, which placed each
// view by a horizontal and a vertical shift alone: the strip's edges lay up
// to half a view's width times the roll off the scene (1.3 pixels here, 4
// in 800-pixel views), where the multi-row stitch fits every view's roll.
// The tilted ring with views rolled by up to a degree scored 28.2 dB as a
// strip against 41.9 for the ring of level views and 35.4 for its
// multi-row stitch. The fit of the ring's cameras tells each view's roll
// against the row's axis, and every warp into the strip turns the view
// back by it: the rolled ring's strip scores as the level ring's does (42.1
// dB), above its multi-row stitch.
TEST_F(SingleRowScene, RolledViewsAreTurnedBackInTheStrip)
{
    if (korvane::test::kSanitized)
        GTEST_SKIP() << "a figure of the strips' pixels, which the release run measures";
    const Lens lens{60.0, 0.0, 0.0};
    const double rolls[12] = {0.0, 0.8, -0.6, 1.0, -1.0, 0.4, -0.8, 0.9, -0.3, 0.7, -0.9, 0.5};
    double figures[2] = {};
    for (int rolled = 0; rolled < 2; ++rolled) {
        // Each ring is a new document.
        state = vdr::PanoramaState();
        options = vdr::PanoramaOptions();
        std::vector<Shot> shots = row(12, 30.0, -15.0, lens.fov, {0.0});
        for (size_t k = 0; k < shots.size(); ++k)
            shots[k].view.roll = rolled ? rolls[k] : 0.0;
        const std::vector<std::wstring> files = writeShots(shots, lens, folder + (rolled ? L"rolled-" : L"unrolled-"));
        auto p = load(files);
        const vdr::singlerow::UnattendedStitch r = vdr::singlerow::stitchUnattended(*p, metadata);
        ASSERT_TRUE(r.ok) << std::string(r.message.begin(), r.message.end());
        EXPECT_TRUE(r.fullCircle);
        const Picture strip = render(*p, rolled ? "singlerow-scene-rolled.png" : "singlerow-scene-unrolled.png");
        figures[rolled] = stripPsnr(strip, outputFocal(*p), r.fullCircle, 6);
        std::printf("%s views: strip at %.2f dB\n", rolled ? "rolled" : "level", figures[rolled]);
        if (rolled) {
            const double multiDb = multiRowPsnr(files, shots, "singlerow-scene-rolled-multirow.png");
            std::printf("rolled views: multi-row at %.2f dB\n", multiDb);
            EXPECT_GT(figures[1], multiDb);
        }
    }
    EXPECT_GT(figures[1], figures[0] - 1.5);
}

// The same ring in views of 800 x 600: their estimates are finer than the
// closing measure, whose whole columns add up to a turn a few tenths of a
// percent long. The closing alignments force the focal length up to close
// it, and their fits answered with a tilt that grew with each (15.2 degrees
// for 15, and half a degree over four alignments in views of 1600 pixels,
// with a horizon moved a few rows a pass). The ring's fit with its focal
// length free tells the tilt; the closing alignments keep it. Only the
// stitch is measured: the release run's figures of the strip are the
// smaller views'.
TEST_F(SingleRowScene, LargerTiltedRingKeepsTheTiltItsRingFitMeasured)
{
    if (korvane::test::kSanitized)
        GTEST_SKIP() << "the smaller views' ring covers the sanitizer runs";
    const ViewSize size(800);
    const Lens lens{60.0, 0.0, 0.5};
    auto p = load(writeShots(row(12, 30.0, -15.0, lens.fov, {0.0}), lens, folder + L"tilted800-"));
    int alignments = 0;
    const vdr::singlerow::UnattendedStitch r = stitchCounted(*p, alignments);
    ASSERT_TRUE(r.ok) << std::string(r.message.begin(), r.message.end());
    std::printf("tilted ring of 800-pixel views: %s of %.2f degrees, tilt %.2f, %d alignments\n",
                r.fullCircle ? "full circle" : "partial", r.angle, r.tilt, alignments);
    EXPECT_TRUE(r.fullCircle);
    EXPECT_NEAR(r.angle, 360.0, 0.5);
    EXPECT_NEAR(r.tilt, 15.0, 0.15);
    EXPECT_LE(alignments, 3);
}

// Ten views 36 degrees apart through a barrel lens (k1 -0.08), 640 x 480
// (320 x 240 under the sanitizers): the lens estimate of the middle views
// is a few percent long and measures the row at 366 degrees, short of the
// turn past a full circle; the last view overlaps the first, so the row
// closes to a full circle all the same, at 360 degrees, and the strip's
// extent is a full turn. Without the photos' focal length the middle views
// fit a lens 37 % long (the row measured 284 degrees), from which no
// scaling of the focal length closed the row (it measured 264 degrees when
// aligned as a full circle at that length, and was refused): the lens of a
// full circle is fitted on the whole ring, the closing pair included, from
// the focal length that makes the row's steps a full turn.
struct DistortedRowCase {
    const char* name;
    bool withExif;
};

void PrintTo(const DistortedRowCase& c, std::ostream* out) { *out << c.name; }

class SingleRowDistortedRing : public SingleRowScene, public ::testing::WithParamInterface<DistortedRowCase> {};

TEST_P(SingleRowDistortedRing, ClosesWithTheContentsExtent)
{
    const DistortedRowCase& c = GetParam();
    const ViewSize size(korvane::test::kSanitized ? 320 : 640);
    const Lens lens{fovOf(28.0), -0.08, 0.2};
    const std::vector<Shot> shots = row(10, 36.0, 0.0, lens.fov, {0.0});
    const std::string name = c.name;
    auto p = load(writeShots(shots, lens, folder + L"barrel-" + std::wstring(name.begin(), name.end()) + L"-",
                             c.withExif));
    const vdr::singlerow::UnattendedStitch r = vdr::singlerow::stitchUnattended(*p, metadata);
    ASSERT_TRUE(r.ok) << std::string(r.message.begin(), r.message.end());
    std::printf("barrel row: %s of %.2f degrees, tilt %.2f, focal %.2f mm\n", r.fullCircle ? "full circle" : "partial",
                r.angle, r.tilt, vdr::singlerow::focalLengthOf(options));
    EXPECT_TRUE(r.fullCircle);
    EXPECT_NEAR(r.angle, 360.0, 0.5);
    // Rendered at half size: the strip is a full turn of its focal length
    // wide, and its angle range says so.
    options.outputScale = 0.5;
    const Picture strip = render(*p, (std::string("singlerow-scene-barrel-") + c.name + ".png").c_str());
    const double extent = p->angleRange.extent[1] - p->angleRange.extent[0];
    const double turn = 2.0 * kPi * outputFocal(*p);
    std::printf("barrel row: %d x %d (a turn %.1f), pan extent %.2f\n", strip.w, strip.h, turn, extent);
    EXPECT_NEAR(strip.w, turn, turn * 0.005);
    EXPECT_NEAR(extent, 360.0, 0.5);
}

// The same barrel lens 5 degrees down over a soft meadow (its waves twice
// as long, as a field in haze shows) that is its own mirror image: the
// views at yaw a and -a show the same ground mirrored. Its views held 100
// to 200 points above the detector's thresholds; their few matches joined
// views up to five places apart (46 pixels rms), the ring's fit failed,
// the overlap comparison's fallback measured a lens 28 % long, and the
// row was refused ("The row turns by 309 degrees but does not close to a
// full circle (285.8 degrees)."). Soft views are looked at again with lower
// thresholds, the matches of views far apart in the row leave the fit, and
// the ring closes with the camera's tilt.
TEST_F(SingleRowScene, SoftMirroredRingClosesWithItsTilt)
{
    const ViewSize size(korvane::test::kSanitized ? 320 : 640);
    softMirroredMeadow = true;
    const Lens lens{fovOf(28.0), -0.08, 0.2};
    auto p = load(writeShots(row(10, 36.0, -5.0, lens.fov, {0.0}), lens, folder + L"mirrored-"));
    const vdr::singlerow::UnattendedStitch r = vdr::singlerow::stitchUnattended(*p, metadata);
    softMirroredMeadow = false;
    ASSERT_TRUE(r.ok) << std::string(r.message.begin(), r.message.end());
    std::printf("mirrored ring: %s of %.2f degrees, tilt %.2f, focal %.2f mm\n",
                r.fullCircle ? "full circle" : "partial", r.angle, r.tilt, vdr::singlerow::focalLengthOf(options));
    EXPECT_TRUE(r.fullCircle);
    EXPECT_NEAR(r.angle, 360.0, 0.5);
    EXPECT_NEAR(r.tilt, 5.0, 0.5);
}

// Twelve views 5 degrees down over a thin band of far hills and near fields
// that are dark and of little texture under an open sky, rolled by up to
// 1.5 degrees: one pair's overlap search found a place 23 degrees from
// where the ring's lens fit put its cameras, the fields matching there as
// well as anywhere, and the ring measured 384 degrees and was refused
// ("The row turns by 488 degrees but does not close to a full circle").
// The fit's place holds the search where the two contradict each other.
TEST_F(SingleRowScene, RingOverDarkFieldsClosesWhereItsFitPlacesTheViews)
{
    if (korvane::test::kSanitized)
        GTEST_SKIP() << "views of 640 pixels: the release run covers it";
    const ViewSize size(640);
    const Lens lens{60.0, 0.0, 0.2};
    const double rolls[12] = {0.0, 0.8, -0.6, 1.0, -1.0, 0.4, -0.8, 0.9, -0.3, 0.7, -0.9, 0.5};
    std::vector<Shot> shots = row(12, 30.0, -5.0, lens.fov, {0.0});
    for (size_t k = 0; k < shots.size(); ++k)
        shots[k].view.roll = 1.5 * rolls[k];
    softMirroredMeadow = true;
    hillBand = 3.0;
    const std::vector<std::wstring> files = writeShots(shots, lens, folder + L"dark-fields-");
    softMirroredMeadow = false;
    hillBand = 0.0;
    expectClosedRing(files, "ring over dark fields", 5.0);
}

// Ten views 36 degrees apart through a barrel lens, 5 degrees down, over a
// hedge along the horizon and a field of one colour, of which one stretch
// of 50 degrees is shown again 80 degrees further round (as a hedge shows
// two stretches of one wood), seen by views two places apart in the
// middle of the row. Those views matched on it: the lens fit of the
// middle views took the pair in and its residual spread over every pair,
// the fit and every fallback were not trusted, the overlap comparison read
// the lens long and the tilt as none, and the row was refused ("The row
// turns by 302 degrees but does not close to a full circle (375.1
// degrees)."). Two views that far apart join the fit only where the fit of
// the neighbours leaves them an overlap their points agree with: the ring
// closes with its tilt.
TEST_F(SingleRowScene, RingWithLookAlikeStretchesTwoViewsApartCloses)
{
    const ViewSize size(korvane::test::kSanitized ? 320 : 640);
    const Lens lens{fovOf(28.0), -0.08, 0.2};
    const std::vector<Shot> shots = row(10, 36.0, -5.0, lens.fov, {0.0});
    lookAlikeFrom = 92.0;
    lookAlikeWidth = 50.0;
    lookAlikeShift = 80.0;
    hedgeBand = 6.0;
    const std::vector<std::wstring> files = writeShots(shots, lens, folder + L"look-alike-");
    lookAlikeShift = 0.0;
    hedgeBand = 0.0;
    expectClosedRing(files, "look-alike ring", 5.0);
}

// Eight of a ring's ten views, 36 degrees apart and 5 degrees down, over a
// hedge along the horizon and a field of one colour: the last view lay on
// the first along the hedge's height as well as a weak true overlap
// scores, the part of a ring was taken for a whole one, and it was refused
// after four alignments ("The row turns by 316 degrees but does not close
// to a full circle (349.6 degrees)."). It is stitched as the partial row
// it is, at its own angle.
TEST_F(SingleRowScene, PartOfARingOverAUniformMeadowStaysAPartialRow)
{
    const ViewSize size(korvane::test::kSanitized ? 320 : 640);
    const Lens lens{fovOf(28.0), -0.08, 0.2};
    const std::vector<Shot> shots = row(8, 36.0, -5.0, lens.fov, {0.0});
    hedgeBand = 6.0;
    const std::vector<std::wstring> files = writeShots(shots, lens, folder + L"uniform-meadow-");
    hedgeBand = 0.0;
    auto p = load(files);
    int alignments = 0;
    const vdr::singlerow::UnattendedStitch r = stitchCounted(*p, alignments);
    std::printf("part of a ring over a uniform meadow: %s, %s of %.2f degrees, tilt %.2f, %d alignments: %ls\n",
                r.ok ? "stitched" : "failed", r.fullCircle ? "full circle" : "partial", r.angle, r.tilt, alignments,
                r.message.c_str());
    ASSERT_TRUE(r.ok) << std::string(r.message.begin(), r.message.end());
    EXPECT_FALSE(r.fullCircle);
    // Seven steps of 36 degrees and a view's field of view.
    EXPECT_NEAR(r.angle, 7 * 36.0 + lens.fov, 10.0);
    EXPECT_NEAR(r.tilt, 5.0, 0.5);
    // The middle views' estimate may measure the part past a full turn:
    // aligned as a full circle, its fit tells that the last view does not
    // reach the first, and it is aligned once more as a partial row.
    EXPECT_LE(alignments, 3);
}

const DistortedRowCase kDistortedRows[] = {
    {"WithExif", true},
    {"WithoutExif", false},
};

INSTANTIATE_TEST_SUITE_P(Lenses, SingleRowDistortedRing, ::testing::ValuesIn(kDistortedRows),
                         [](const ::testing::TestParamInfo<DistortedRowCase>& info) {
                             return std::string(info.param.name);
                         });

// Eight positions of three frames (+2, -2, 0 EV, a camera's order) tilted
// 5 degrees down, a full turn: the row is stitched from the middle
// exposure of each view (two frames of one view cannot be neighbours in a
// strip: they overlap by the whole frame), closes to a full circle and
// tells the camera's tilt. The closing focal length moves the horizon by
// less than half a pixel, which keeps it where it was placed: the
// placements then measure the turn at the new focal length alone, and one
// closing alignment closes the circle (with the horizon moved, each
// closing alignment missed by half of the one before).
// With one step 8 degrees wider among the middle views their matches hold
// only three of the five in one group: the two left out kept the reset
// orientation, and the tilt read from all five was 2.3 degrees up (a view
// of other content among them read 20.9 degrees down and refused the row
// as tilted). An estimate that is not trusted tells no tilt; the ring's
// fit tells it.
//
// Under an open sky over bright far hills and dark near fields, the
// longest frame of each view clips the sky and the hills, where the middle
// frame holds most of its texture: counted on its clipped pixels, it was
// less like the middle frame than the frames of one view must be, the
// views' brackets were split, two frames of one view came to be
// neighbours, and the row was refused ("Images 1 and 2 do not overlap.").
struct BracketedRowCase {
    const char* name;
    int32_t gapAfter; // the position after which the step is wider (-1: none)
    double gap;       // degrees
    int alignments;   // at most
    double hills = 0.0;      // the scene's band of far hills (degrees; 0: the meadow)
    double vignetting = 0.1; // the lens's
};

void PrintTo(const BracketedRowCase& c, std::ostream* out) { *out << c.name; }

class SingleRowBracketedRow : public SingleRowScene, public ::testing::WithParamInterface<BracketedRowCase> {};

TEST_P(SingleRowBracketedRow, StitchesTheMiddleExposureOfEachView)
{
    const BracketedRowCase& c = GetParam();
    const Lens lens{60.0, 0.0, c.vignetting};
    const std::vector<Shot> shots = row(8, 45.0, -5.0, lens.fov, {2.0, -2.0, 0.0}, c.gapAfter, c.gap);
    const std::string name = c.name;
    hillBand = c.hills;
    const std::vector<std::wstring> files =
        writeShots(shots, lens, folder + L"brackets-" + std::wstring(name.begin(), name.end()) + L"-");
    hillBand = 0.0;
    auto p = load(files);
    int alignments = 0;
    const vdr::singlerow::UnattendedStitch r = stitchCounted(*p, alignments);
    std::printf("bracketed row: %s, %d frames a view, %s of %.2f degrees, tilt %.2f, %d alignments: %ls\n",
                r.ok ? "stitched" : "failed", r.framesPerView, r.fullCircle ? "full circle" : "partial", r.angle,
                r.tilt, alignments, r.message.c_str());
    ASSERT_TRUE(r.ok) << std::string(r.message.begin(), r.message.end());
    EXPECT_EQ(r.framesPerView, 3);
    EXPECT_TRUE(r.fullCircle);
    EXPECT_NEAR(r.angle, 360.0, 0.5);
    EXPECT_NEAR(r.tilt, 5.0, 1.0);
    EXPECT_LE(alignments, c.alignments);
    // Eight views and the closing copy of the first, each its 0 EV frame
    // (the third of the view).
    ASSERT_EQ(p->images.size(), 9u);
    for (size_t k = 0; k < p->images.size(); ++k)
        EXPECT_EQ(vdr::sourcePath(*p->images[k]), files[3 * (k % 8) + 2]) << "view " << k;
}

const BracketedRowCase kBracketedRows[] = {
    {"EvenSteps", -1, 0.0, 3},
    {"OneStepWider", 3, 8.0, 5},
    {"OpenSkyOverBrightHills", -1, 0.0, 3, 13.0, 0.2},
};

INSTANTIATE_TEST_SUITE_P(Steps, SingleRowBracketedRow, ::testing::ValuesIn(kBracketedRows),
                         [](const ::testing::TestParamInfo<BracketedRowCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

} // namespace singlerowscenetest
