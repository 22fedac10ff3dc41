// A flat sky shot through a lens with strong vignetting, stitched as a new
// document stitches it: loaded, aligned with its photometric fit, rendered
// and saved. Around every view's centre the sky comes out flat: the mean
// level of each ring of the view's normalised radius against the sky's mean.
//
// What is left is the fitted model's, not the render's. With every view at
// one exposure the overlaps cannot tell the views' response and falloff from
// that response and falloff raised to one common power (the exposures follow
// with the same power), and the render, which maps back through the fitted
// curve, makes the same sky of either. Where along that trade the fit ends
// is set by the response model, not by the alignment or the ground: the fit
// starts from a curve near sRGB raised to 1.3 at the sky's levels (its start
// coefficients), its basis reaches higher powers of sRGB more closely
// (0.0039 RMS in linear light at 1.0, 0.0030 at 1.3), and it ends at a
// falloff near the lens's raised to 1.2 to 1.3, also with the views' true
// orientations and from the sky's samples alone (started from sRGB itself,
// at 1.12). There the curve misses the views' by 2 to 3 % of the sky's
// linear levels (a span that reaches every such power to half a percent
// leaves no ring beyond 0.45 levels, but then the fit of views of different
// exposures ends at powers whose exposure steps and white balance the
// multi-row tone scene does not accept). So the rings' bound follows the
// fit, and a second bound holds the render to the fitted model itself: its
// tables, sampling, blend and rounding move no ring by half a level.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/ImageFileSource.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "platform/FileSystem.h"
#include "registration/ExposureCorrection.h"
#include "support/PinholeViews.h"
#include "support/RotationFit.h"
#include "support/Sanitizers.h"
#include "support/SphereTexture.h"
#include "support/StitchTruth.h"
#include "support/TestEnvironment.h"

// Last: Qt's keyword macros must not reach the kernel headers.
#include <QImage>

namespace {

using korvane::test::linearToSrgb;
using korvane::test::srgbToLinear;
using korvane::test::PinholeView;
using korvane::test::Vec3;
namespace fs = std::filesystem;

// Twelve views round the horizon, tilted up so that their centres lie in
// the sky; a textured ground below 6 degrees of elevation to align on.
constexpr int32_t w = korvane::test::kSanitized ? 320 : 480, h = w * 3 / 4;
constexpr int viewCount = 12;
constexpr double fov = 60.0, tilt = 15.0;
const double groundTop = -std::sin(6.0 * korvane::test::pinholeDegree);
// Measured from 9 degrees up, clear of the horizon's blur.
const double skyMeasured = -std::sin(9.0 * korvane::test::pinholeDegree);
const std::array<double, 3> sky = {srgbToLinear(214 / 255.0), srgbToLinear(184 / 255.0),
                                   srgbToLinear(156 / 255.0)};

// The lens: 28 % darker in the corners, neither a pure square nor a pure
// fourth power of the radius.
double falloff(double radius)
{
    const double t = radius * radius;
    return 1.0 - 0.22 * t - 0.06 * t * t;
}

PinholeView view(int k)
{
    return {k * 30.0, tilt, 0.0, fov};
}

std::array<double, 3> colour(const korvane::test::SphereTexture& texture, const Vec3& d)
{
    if (d[1] < groundTop)
        return sky;
    const double t = texture(d.data()) / 255.0;
    return {srgbToLinear(0.5 * t + 0.1), srgbToLinear(0.6 * t + 0.1), srgbToLinear(0.7 * t + 0.08)};
}

std::vector<std::wstring> writeViews(const std::wstring& folder)
{
    const korvane::test::SphereTexture texture(7);
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    std::vector<std::wstring> files;
    for (int k = 0; k < viewCount; ++k) {
        vdr::StreamImage image(w, h, vdr::kPixelRgba8, true, 0);
        double r[9];
        korvane::test::rotation(view(k), r);
        const double f = korvane::test::focalOf(view(k), w);
        const double halfDiagonal = std::hypot(w / 2.0, h / 2.0);
        for (int32_t y = 0; y < h; ++y) {
            uint8_t* row = image.lockRow(y, false, 0);
            for (int32_t x = 0; x < w; ++x) {
                Vec3 d{};
                korvane::test::pixelRay(r, f, w, h, x, y, d.data());
                const double radius = std::hypot(x - (w - 1) / 2.0, y - (h - 1) / 2.0) / halfDiagonal;
                const auto c = colour(texture, d);
                for (int ch = 0; ch < 3; ++ch)
                    row[4 * x + ch] = uint8_t(std::lround(255.0 * linearToSrgb(c[size_t(ch)] * falloff(radius))));
                row[4 * x + 3] = 0;
            }
            image.unlockRow(y);
        }
        const std::wstring path = folder + L"sky" + std::to_wstring(100 + k) + L".jpg";
        EXPECT_TRUE(host.save(&image, nullptr, 300.0, path, host.jpegIndex, nullptr, vdr::kPixelRgba8, 0, nullptr,
                              nullptr, true, false));
        files.push_back(path);
    }
    return files;
}

// Rings of the view's normalised radius: one disc to a quarter of the half
// diagonal, then rings a twentieth wide. Across each the vignetted sky of
// the views (which carry no noise) darkens by about one 8-bit level or
// more, so that a ring's mean measures the correction, not where the views'
// and the result's rounding steps fall.
constexpr int ringCount = 10;
int ringOf(double radius)
{
    return radius < 0.25 ? 0 : std::min(1 + int((radius - 0.25) / 0.05), ringCount - 1);
}
double ringCentre(int ring)
{
    return ring == 0 ? 0.125 : 0.25 + 0.05 * (ring - 0.5);
}

// One view as the stitch decoded it, with its fitted photometric model.
struct FittedView {
    const vdr::KvRegistration::ExposureCorrection* correction = nullptr;
    std::unique_ptr<vdr::PanoImage> decoded;
};

// The level the fitted model itself gives channel c of a view at (px, py):
// the decoded pixels interpolated, linearised, freed of the exposure and
// of the fitted vignetting in double precision and mapped back, without
// the render's byte tables, sampling, blend or rounding.
double fittedLevel(const FittedView& v, double px, double py, double radius, int c)
{
    const vdr::KvRegistration::ExposureCorrection& e = *v.correction;
    const int32_t x0 = std::clamp(int32_t(std::floor(px)), 0, w - 2);
    const int32_t y0 = std::clamp(int32_t(std::floor(py)), 0, h - 2);
    const double fx = std::clamp(px - x0, 0.0, 1.0), fy = std::clamp(py - y0, 0.0, 1.0);
    const uint8_t* top = v.decoded->getRow(y0) + 4 * size_t(x0) + size_t(c);
    const uint8_t* bottom = v.decoded->getRow(y0 + 1) + 4 * size_t(x0) + size_t(c);
    const double level =
        (top[0] * (1.0 - fx) + top[4] * fx) * (1.0 - fy) + (bottom[0] * (1.0 - fx) + bottom[4] * fx) * fy;
    auto curve = [](const auto& table, double x) {
        const double q = std::clamp(x, 0.0, 1.0) * (vdr::KvRegistration::responseSamples - 1);
        const size_t i = std::min(size_t(q), size_t(vdr::KvRegistration::responseSamples - 2));
        return table[i] + (table[i + 1] - table[i]) * (q - double(i));
    };
    const double t = radius * radius;
    const double falloff = ((e.vignetting[0] * t + e.vignetting[1]) * t + e.vignetting[2]) * t + 1.0;
    const double strength = e.correctionStrength;
    const double vignetting = std::max(falloff, 0.01) * strength + (1.0 - strength);
    const double linear = curve(e.linearizeCurve, level / 255.0) / (double(e.exposureGain) * vignetting);
    return 255.0 * curve(e.outputCurveUnit, linear);
}

struct Profile {
    double skyMean[3] = {};
    // Per view and ring: the sum of each channel's saved levels, the count,
    // and the sum of each channel's fitted levels (fittedLevel).
    std::vector<std::array<double, 7>> rings = std::vector<std::array<double, 7>>(size_t(viewCount) * ringCount);
    double worst = 0.0; // largest |ring mean - sky mean| over the views' rings
    int worstView = -1, worstRing = -1, worstChannel = -1;
    // Largest difference between a ring's offset in the saved result and
    // its offset in the fitted model, both over all views: what the render
    // adds to the fit. Per view the blend evens out part of each view's own
    // fitted exposure towards its neighbours', which is no ring.
    double worstAdded = 0.0;
    int addedRing = -1, addedChannel = -1;
};

// The saved result's sky, ring by ring round the nearest view's centre.
Profile measure(vdr::StreamImage& result, const QImage& saved, const vdr::tFOVSection& range,
                const korvane::test::Mat3& global, const std::vector<FittedView>& fitted, const char* png)
{
    const int32_t rw = result.getWidth(), rh = result.getHeight();
    const double e[4] = {range.extent[0], range.extent[1], range.extent[2], range.extent[3]};
    Profile p;
    double total[7] = {};
    std::vector<Vec3> centres;
    for (int k = 0; k < viewCount; ++k) {
        double r[9];
        korvane::test::rotation(view(k), r);
        centres.push_back({r[2], r[5], r[8]});
    }
    const double halfDiagonal = std::hypot(w / 2.0, h / 2.0);
    std::vector<std::array<int, 2>> skyPixels; // view, ring of each measured pixel, -1 elsewhere
    skyPixels.assign(size_t(rw) * size_t(rh), {-1, -1});
    for (int32_t y = 0; y < rh; ++y) {
        const auto* row = reinterpret_cast<const vdr::half*>(result.lockRow(y, true, 0));
        for (int32_t x = 0; x < rw; ++x) {
            if (!(vdr::halfToFloatTable(row[4 * x + 3].bits) > 0.99f))
                continue;
            const Vec3 d = korvane::test::sceneDirection(e, rw, rh, x, y, global);
            if (!(d[1] < skyMeasured))
                continue;
            int nearest = 0;
            double best = -2.0;
            for (int k = 0; k < viewCount; ++k) {
                const Vec3& c = centres[size_t(k)];
                const double dot = c[0] * d[0] + c[1] * d[1] + c[2] * d[2];
                if (dot > best) {
                    best = dot;
                    nearest = k;
                }
            }
            double px = 0.0, py = 0.0;
            if (!korvane::test::project(view(nearest), w, h, d.data(), px, py))
                continue;
            const double radius = std::hypot(px - (w - 1) / 2.0, py - (h - 1) / 2.0) / halfDiagonal;
            const int ring = ringOf(radius);
            const QRgb out = saved.pixel(x, y);
            const double level[3] = {double(qBlue(out)), double(qGreen(out)), double(qRed(out))};
            auto& bin = p.rings[size_t(nearest) * ringCount + size_t(ring)];
            for (int c = 0; c < 3; ++c) {
                const double model = fittedLevel(fitted[size_t(nearest)], px, py, radius, c);
                bin[size_t(c)] += level[c];
                total[c] += level[c];
                bin[size_t(4 + c)] += model;
                total[4 + c] += model;
            }
            bin[3] += 1.0;
            total[3] += 1.0;
            skyPixels[size_t(y) * size_t(rw) + size_t(x)] = {nearest, ring};
        }
        result.unlockRow(y);
    }
    if (total[3] == 0.0)
        return p;
    for (int c = 0; c < 3; ++c)
        p.skyMean[c] = total[c] / total[3];
    for (int ring = 0; ring < ringCount; ++ring) {
        std::array<double, 7> all{};
        for (int k = 0; k < viewCount; ++k) {
            const auto& bin = p.rings[size_t(k) * ringCount + size_t(ring)];
            // Rings the sky covers with at least a few dozen pixels.
            if (bin[3] < 200.0)
                continue;
            for (int c = 0; c < 3; ++c) {
                const double off = bin[size_t(c)] / bin[3] - p.skyMean[c];
                if (std::fabs(off) > p.worst) {
                    p.worst = std::fabs(off);
                    p.worstView = k;
                    p.worstRing = ring;
                    p.worstChannel = c;
                }
            }
            for (size_t i = 0; i < all.size(); ++i)
                all[i] += bin[i];
        }
        if (all[3] == 0.0)
            continue;
        for (int c = 0; c < 3; ++c) {
            const double off = all[size_t(c)] / all[3] - p.skyMean[c];
            const double model = all[size_t(4 + c)] / all[3] - total[4 + c] / total[3];
            if (std::fabs(off - model) > p.worstAdded) {
                p.worstAdded = std::fabs(off - model);
                p.addedRing = ring;
                p.addedChannel = c;
            }
        }
    }
    // The sky contrast-stretched 40 times round its mean, to look at.
    QImage image(rw, rh, QImage::Format_RGB32);
    for (int32_t y = 0; y < rh; ++y)
        for (int32_t x = 0; x < rw; ++x) {
            const QRgb out = saved.pixel(x, y);
            if (skyPixels[size_t(y) * size_t(rw) + size_t(x)][0] < 0) {
                image.setPixel(x, y, qRgb(qRed(out) / 4, qGreen(out) / 4, qBlue(out) / 4));
                continue;
            }
            auto stretch = [&](int v, int c) {
                return std::clamp(int(std::lround(128.0 + 40.0 * (v - p.skyMean[c]))), 0, 255);
            };
            image.setPixel(x, y, qRgb(stretch(qRed(out), 2), stretch(qGreen(out), 1), stretch(qBlue(out), 0)));
        }
    korvane::test::keepPicture(image, png);
    return p;
}

class MultiRowVignetting : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!vdr::imagePluginHost())
            vdr::setImagePluginHost(std::make_unique<vdr::ImagePluginHost>(nullptr, nullptr, nullptr));
    }
    static void TearDownTestSuite() { vdr::setImagePluginHost(nullptr); }
};

TEST_F(MultiRowVignetting, FlatSkyKeepsItsLevelRoundTheViewCentres)
{
    ASSERT_GE(vdr::imagePluginHost()->jpegIndex, 0) << "the JPEG plug-in is staged beside the test binary";
    const std::wstring sources = vdr::uiTempFolder() + L"vignetted-sky";
    vdr::platform::makePrivateFolder(sources + L"/");
    std::vector<std::wstring> files = writeViews(sources + L"/");

    // A new document's options.
    vdr::PanoramaState st;
    vdr::PanoramaOptions opt;
    vdr::PanoramaMetadata md;
    std::unique_ptr<vdr::PanoramaMultiRow> p(new vdr::PanoramaMultiRow(L"sky", 1, &st, &opt, &md, {}));
    ASSERT_TRUE(p->loadImages(files, true, nullptr, -1, true));
    p->alignImages(true, true, false, false, true, false, false);
    ASSERT_EQ(st.stage, 10) << "the alignment did not finish";
    ASSERT_EQ(p->selectedImages.size(), size_t(viewCount)) << "every view in one group";

    std::vector<PinholeView> estimated, truth;
    for (int k = 0; k < viewCount; ++k) {
        const vdr::CameraGeometry& g = p->images[size_t(k)]->geometry;
        estimated.push_back({g.yaw, g.pitch, g.roll, g.fieldOfView});
        truth.push_back(view(k));
    }
    const korvane::test::OrientationError o = korvane::test::compareOrientations(estimated, truth);
    // The ground fills the lower third of the views only; it aligns to
    // 0.39 degrees, which moves the measured rings by a pixel or two.
    EXPECT_LE(o.rmsDegrees, 0.6);
    const vdr::KvRegistration::ExposureCorrection* c = p->images[0]->geometry.correction();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->vignettingEnabled) << "a new document fits the vignetting";
    std::string fitted = std::to_string(c->vignetting[0]) + " " + std::to_string(c->vignetting[1]) + " " +
                         std::to_string(c->vignetting[2]);
    RecordProperty("vignetting", fitted);

    p->updateBounds(0);
    ASSERT_TRUE(p->renderToFile());
    ASSERT_NE(p->result, nullptr);
    const std::wstring savedPath = sources + L"/pano.png";
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    ASSERT_GE(host.pngIndex, 0);
    ASSERT_TRUE(host.save(p->result.get(), nullptr, -1, savedPath, host.pngIndex, nullptr, vdr::kPixelRgba8, 0,
                          p->colorManagement.get(), &p->tonemap, true, false));
    const QImage saved(QString::fromStdWString(savedPath));
    ASSERT_EQ(saved.width(), p->result->getWidth());
    std::vector<FittedView> fittedViews(static_cast<size_t>(viewCount));
    for (int k = 0; k < viewCount; ++k) {
        FittedView& v = fittedViews[size_t(k)];
        v.correction = p->images[size_t(k)]->geometry.correction();
        ASSERT_NE(v.correction, nullptr);
        vdr::ImageFileSource source(files[size_t(k)], nullptr, false, false, 0);
        ASSERT_TRUE(source.readHeader());
        v.decoded = std::make_unique<vdr::PanoImage>(source);
        ASSERT_TRUE(v.decoded->loadFromFile(nullptr, nullptr, nullptr, nullptr, false));
        ASSERT_EQ(v.decoded->pixelType, vdr::kPixelRgba8);
        ASSERT_EQ(v.decoded->getWidth(), w);
    }
    const Profile f = measure(*p->result, saved, p->panoramaRange, o.global, fittedViews, "vignetted-sky.png");
    ASSERT_GT(f.skyMean[1], 0.0) << "no sky measured";
    EXPECT_LE(f.worst, 1.5) << "ring " << f.worstRing << " of view " << f.worstView << ", channel "
                            << f.worstChannel << "; sky mean " << f.skyMean[0] << " " << f.skyMean[1] << " "
                            << f.skyMean[2] << "; fitted vignetting " << fitted;
    EXPECT_LE(f.worstAdded, 0.5) << "the render moves ring " << f.addedRing << ", channel " << f.addedChannel
                                 << " off the fitted model's level";
    // The outermost ring keeps less than a fifth of the lens's falloff there.
    for (int ch = 0; ch < 3; ++ch) {
        const int ring = ringCount - 2;
        const double r = ringCentre(ring);
        const double lens = 255.0 * (linearToSrgb(sky[size_t(ch)]) - linearToSrgb(sky[size_t(ch)] * falloff(r)));
        for (int k = 0; k < viewCount; ++k) {
            const auto& bin = f.rings[size_t(k) * ringCount + size_t(ring)];
            if (bin[3] < 200.0)
                continue;
            EXPECT_LE(std::fabs(bin[size_t(ch)] / bin[3] - f.skyMean[ch]), 0.2 * lens)
                << "view " << k << ", channel " << ch << ", radius " << r;
        }
    }
    // Ring by ring, the largest offset over the views, per channel.
    for (int ch = 0; ch < 3; ++ch) {
        std::string rings;
        for (int ring = 0; ring < ringCount; ++ring) {
            double most = 0.0;
            bool any = false;
            for (int k = 0; k < viewCount; ++k) {
                const auto& bin = f.rings[size_t(k) * ringCount + size_t(ring)];
                if (bin[3] < 200.0)
                    continue;
                const double off = bin[size_t(ch)] / bin[3] - f.skyMean[ch];
                if (!any || std::fabs(off) > std::fabs(most))
                    most = off;
                any = true;
            }
            if (any)
                rings += std::to_string(ringCentre(ring)).substr(0, 5) + ":" + std::to_string(most).substr(0, 5) + " ";
        }
        RecordProperty(std::string("rings") + "BGR"[ch], rings);
    }
    p.reset();
    std::error_code ignored;
    fs::remove_all(vdr::platform::toNativePath(sources), ignored);
}

} // namespace
