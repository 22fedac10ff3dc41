// The exposure fit over a full two-row ring of views that all share one true
// exposure, over a textured ground as photographs show one: every view's
// fitted exposure stays at the truth, and the rendered sky keeps one level
// round the whole ring and the level of the same ring shot without
// vignetting, also at the upper views' top edges, where the lens's falloff
// is deepest and only the fitted vignetting evens it out. With and without
// the exposure values of the views' Exif records, which tell the stage the
// views share one exposure before any fit.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "color/InternalCMS.h"
#include "image/StreamImage.h"
#include "io/ExifData.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "registration/ExposureCorrection.h"
#include "render/RenderTestSupport.h"
#include "support/CachedViews.h"
#include "support/PinholeViews.h"
#include "support/SphereTexture.h"

// Its own namespace: the folder's units are compiled in batches, where the
// names of one file's anonymous namespace meet the others'.
namespace ring_exposure {
namespace {

using korvane::test::PinholeView;
using vdr::PanoramaMultiRow;

constexpr int32_t viewWidth = 240, viewHeight = 180;
constexpr int stretches = 18;

// Nine views a row, 40 degrees apart, the upper row half a step round.
std::vector<PinholeView> twoRowRing()
{
    std::vector<PinholeView> views;
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 9; ++k)
            views.push_back({k * 40.0 + row * 20.0 + 20.0, row ? 18.0 : -18.0, 0.0, 62.0});
    return views;
}

// A sky over a textured ground, as sRGB levels of the panorama direction d
// (y down): the sky's colour follows the elevation only, so every stretch
// of the ring shows the same sky. The ground's waves are a few pixels long
// on the fit's small copies of the views, as grass or gravel are.
void sceneColour(const double* d, double* bgr)
{
    static const korvane::test::SphereTexture texture(7);
    const double elevation = std::asin(std::clamp(-d[1], -1.0, 1.0));
    if (elevation > 0.0) {
        bgr[0] = 215.0 - 70.0 * elevation;
        bgr[1] = 170.0 - 50.0 * elevation;
        bgr[2] = 120.0 - 40.0 * elevation;
        return;
    }
    const double t = 0.5 * (texture(d) - 128.0);
    bgr[0] = 70.0 + t;
    bgr[1] = 100.0 + 0.8 * t;
    bgr[2] = 120.0 + 0.6 * t;
}

// The view's pixels of the scene, darkened towards the corners by a lens
// falloff of 1 + falloff r^2 in linear light (r from the centre over the
// half diagonal).
void paintRingView(vdr::PanoImage& image, const PinholeView& v, double falloff)
{
    double r[9];
    korvane::test::rotation(v, r);
    const double f = korvane::test::focalOf(v, image.width);
    const double cx = (image.width - 1) * 0.5, cy = (image.height - 1) * 0.5;
    const double half = std::sqrt(cx * cx + cy * cy);
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = image.getRow(y);
        for (int32_t x = 0; x < image.width; ++x) {
            double d[3], bgr[3];
            korvane::test::pixelRay(r, f, image.width, image.height, x, y, d);
            sceneColour(d, bgr);
            const double rr = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (half * half);
            const double gain = 1.0 + falloff * rr;
            for (int c = 0; c < 3; ++c) {
                const double linear = std::pow(bgr[c] / 255.0, 2.2) * gain;
                row[4 * x + c] = uint8_t(std::lround(std::clamp(255.0 * std::pow(linear, 1.0 / 2.2), 0.0, 255.0)));
            }
            row[4 * x + 3] = 0;
        }
    }
}

// Bands of elevation the sky is measured in: where both rows see it, and
// the upper views' top edges.
struct Band {
    double low, high;
};
constexpr Band bands[] = {{10.0, 30.0}, {30.0, 38.0}};
constexpr int bandCount = int(std::size(bands));

struct RingResult {
    std::vector<double> exposures;
    // The sky's mean blue level per band and stretch of the ring.
    std::array<std::array<double, stretches>, bandCount> sky{};
};

// The Exif values of a view shot at 1/250 s, f/8 and ISO 100.
void giveExposureValue(vdr::InputImage& view)
{
    view.metadata.exif = std::make_unique<vdr::ExifData>();
    view.metadata.exif->setTag(vdr::ExifData::tagExposureTime, "ExposureTime", "1/250", {1, 250});
    view.metadata.exif->setTag(vdr::ExifData::tagFNumber, "FNumber", "8", {8, 1});
    view.metadata.exif->setTag(vdr::ExifData::tagIso, "ISOSpeedRatings", "100", {100});
}

// The ring fitted (exposure, vignetting and white balance, as a new
// document fits them) and rendered over the full circle.
RingResult fitAndRender(double falloff, bool exposureValues)
{
    RingResult out;
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
    options.adaptiveBlending = 0;
    options.fillGaps = 0;
    PanoramaMultiRow p(L"ring", 1, &state, &options, &metadata, {});
    const std::vector<PinholeView> views = twoRowRing();
    for (size_t i = 0; i < views.size(); ++i) {
        auto view = rendertest::makeView(views[i], viewWidth, viewHeight, int(i));
        paintRingView(*view->image, views[i], falloff);
        if (exposureValues)
            giveExposureValue(*view);
        EXPECT_TRUE(korvane::test::addSelectedView(p, std::move(view)));
    }
    p.panoramaRange.kind = vdr::kProjectionSpherical;
    p.panoramaRange.extent[0] = 0.0;
    p.panoramaRange.extent[1] = 360.0;
    p.panoramaRange.extent[2] = -45.0;
    p.panoramaRange.extent[3] = 45.0;
    state.stage = 5;
    p.matchExposure(true, true);
    state.stage = 10;
    for (const vdr::InputImage* image : p.images) {
        const vdr::KvRegistration::ExposureCorrection* c = image->geometry.correction();
        out.exposures.push_back(c ? double(c->exposure) : 0.0);
    }

    vdr::StreamImage* rendered = nullptr;
    EXPECT_EQ(p.renderPanorama(rendered, true, false), 0);
    if (!rendered)
        return out;
    std::unique_ptr<vdr::StreamImage> result(rendered);
    const int32_t w = result->getWidth(), h = result->getHeight();
    std::array<std::array<double, stretches>, bandCount> sum{}, count{};
    for (int32_t y = 0; y < h; ++y) {
        const double elevation = 45.0 - 90.0 * (y + 0.5) / h;
        int band = -1;
        for (int b = 0; b < bandCount; ++b)
            if (elevation >= bands[b].low && elevation < bands[b].high)
                band = b;
        if (band < 0)
            continue;
        const uint8_t* row = result->lockRow(y, true, 0);
        for (int32_t x = 0; x < w; ++x) {
            // The result holds half floats; its 8-bit sRGB levels are what a
            // saved picture shows.
            uint8_t level[4];
            vdr::pixelHalfToRgba8Global(row + size_t(x) * size_t(result->bytesPerPixel), level);
            const size_t s = size_t(std::min(stretches - 1, x * stretches / w));
            sum[size_t(band)][s] += level[0];
            count[size_t(band)][s] += 1.0;
        }
        result->unlockRow(y);
    }
    for (int b = 0; b < bandCount; ++b)
        for (int s = 0; s < stretches; ++s)
            out.sky[size_t(b)][size_t(s)] = sum[size_t(b)][size_t(s)] / std::max(count[size_t(b)][size_t(s)], 1.0);
    return out;
}

// The ring without vignetting: its fit has nothing to trade, so its sky is
// the level the vignetted ring's must reach.
const RingResult& unvignettedRing()
{
    static const RingResult ring = fitAndRender(0.0, false);
    return ring;
}

struct RingCase {
    const char* name;
    double falloff;
    bool exposureValues;
};

void PrintTo(const RingCase& c, std::ostream* os)
{
    *os << c.name;
}

class RingExposure : public ::testing::TestWithParam<RingCase> {};

TEST_P(RingExposure, EveryViewKeepsItsExposureAndTheSkyItsLevelRoundTheRing)
{
    const RingCase& c = GetParam();
    const RingResult ring = fitAndRender(c.falloff, c.exposureValues);
    ASSERT_EQ(ring.exposures.size(), twoRowRing().size());
    // One true exposure: the fitted ones agree to a percent, whichever view
    // the fit holds still.
    double mean = 0.0;
    for (double e : ring.exposures)
        mean += e / double(ring.exposures.size());
    for (size_t i = 0; i < ring.exposures.size(); ++i)
        EXPECT_NEAR(ring.exposures[i] / mean, 1.0, 0.01) << "view " << i;

    const RingResult& reference = unvignettedRing();
    for (int b = 0; b < bandCount; ++b) {
        const auto& sky = ring.sky[size_t(b)];
        const auto [lowest, highest] = std::minmax_element(sky.begin(), sky.end());
        // Every stretch shows the same sky.
        EXPECT_LE(*highest - *lowest, 2.0) << "band " << bands[b].low << " to " << bands[b].high << " degrees";
        // The vignetted ring's sky is the unvignetted ring's, short of what
        // the fitted response and falloff can leave between them.
        for (int s = 0; s < stretches; ++s)
            EXPECT_NEAR(sky[size_t(s)], reference.sky[size_t(b)][size_t(s)], 1.5)
                << "band " << bands[b].low << " to " << bands[b].high << " degrees, stretch " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Lenses, RingExposure,
                         ::testing::Values(RingCase{"even", 0.0, false}, RingCase{"vignetted", -0.35, false},
                                           RingCase{"vignettedWithExposureValues", -0.35, true}),
                         [](const ::testing::TestParamInfo<RingCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ring_exposure
