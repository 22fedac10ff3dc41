// The multi-row alignment of synthetic views read from JPEG files through
// the real image plug-ins: orientations, lens and the repeatability of the
// staged pipeline.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <jama/jama_svd.h>
#include <tnt/tnt_array2d.h>

#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "matching/MatchingImgPair.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "platform/FileSystem.h"
#include "registration/ExposureCorrection.h"
#include "support/InstalledPluginHost.h"
#include "support/JpegTestFile.h"
#include "support/PinholeViews.h"
#include "support/Sanitizers.h"
#include "support/SphereTexture.h"
#include "support/TestEnvironment.h"

namespace panoramamultirowaligntest {

namespace {

using korvane::test::PinholeView;

// Under the sanitizers the views are two fifths as wide and high: a sixth of
// the pixels for the feature pyramid, which takes most of an alignment under
// AddressSanitizer. They are below the detection size then, so the features
// are found on the views themselves; the multi-row stitch's two-row views
// keep the reduced copies in the AddressSanitizer run. The angle limits are
// the same, stricter in pixels.
constexpr int32_t kWidth = korvane::test::kSanitized ? 256 : 640;
constexpr int32_t kHeight = kWidth * 3 / 4;

// The view of the texture as the bytes of an RGB JPEG (a slight tint per
// channel).
std::vector<uint8_t> viewJpeg(const korvane::test::SphereTexture& texture, const PinholeView& view)
{
    korvane::test::JpegContent content;
    content.width = kWidth;
    content.height = kHeight;
    content.quality = 97;
    content.pixels.resize(size_t(kWidth) * kHeight * 3);
    double r[9];
    korvane::test::rotation(view, r);
    const double f = korvane::test::focalOf(view, kWidth);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            double d[3];
            korvane::test::pixelRay(r, f, kWidth, kHeight, x, y, d);
            const double v = texture(d);
            uint8_t* p = &content.pixels[(size_t(y) * kWidth + x) * 3];
            p[0] = uint8_t(std::clamp(v * 0.96 + 6.0, 0.0, 255.0) + 0.5);
            p[1] = uint8_t(v + 0.5);
            p[2] = uint8_t(std::clamp(v * 0.92 + 12.0, 0.0, 255.0) + 0.5);
        }
    return korvane::test::encodeJpeg(content);
}

using Mat3 = std::array<double, 9>;

Mat3 rotationOf(double yaw, double pitch, double roll)
{
    Mat3 m;
    korvane::test::rotation(yaw, pitch, roll, m.data());
    return m;
}

Mat3 multiply(const Mat3& a, const Mat3& b)
{
    Mat3 m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                m[3 * i + j] += a[3 * i + k] * b[3 * k + j];
    return m;
}

Mat3 transposed(const Mat3& a)
{
    Mat3 m;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[3 * i + j] = a[3 * j + i];
    return m;
}

double angleDegrees(const Mat3& a, const Mat3& b)
{
    double trace = 0.0;
    for (int i = 0; i < 9; ++i)
        trace += a[i] * b[i];
    return std::acos(std::clamp((trace - 1.0) / 2.0, -1.0, 1.0)) / korvane::test::pinholeDegree;
}

// The rotation G minimising sum |fitted_k - G truth_k|^2.
Mat3 bestGlobalRotation(const std::vector<Mat3>& fitted, const std::vector<Mat3>& truth)
{
    TNT::Array2D<double> m(3, 3, 0.0);
    for (size_t k = 0; k < fitted.size(); ++k) {
        const Mat3 p = multiply(fitted[k], transposed(truth[k]));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] += p[3 * i + j];
    }
    JAMA::SVD<double> svd(m);
    TNT::Array2D<double> u, v;
    svd.getU(u);
    svd.getV(v);
    Mat3 g{};
    for (int pass = 0; pass < 2; ++pass) {
        double det = 1.0;
        if (pass == 1)
            det = g[0] * (g[4] * g[8] - g[5] * g[7]) - g[1] * (g[3] * g[8] - g[5] * g[6]) +
                  g[2] * (g[3] * g[7] - g[4] * g[6]);
        const double s = det < 0 ? -1.0 : 1.0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                g[3 * i + j] = u[i][0] * v[j][0] + u[i][1] * v[j][1] + s * u[i][2] * v[j][2];
        if (pass == 0 && det >= 0)
            break;
    }
    return g;
}

uint64_t mix(uint64_t h, const void* data, size_t size)
{
    const auto* b = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

struct Fingerprints {
    uint64_t keypoints = 1469598103934665603ull;
    uint64_t pairs = 1469598103934665603ull;
    uint64_t orientations = 1469598103934665603ull;
    uint64_t corrections = 1469598103934665603ull;
};

Fingerprints fingerprints(const vdr::PanoramaMultiRow& p)
{
    Fingerprints f;
    for (const vdr::InputImage* image : p.images) {
        for (const vdr::Keypoint* k : image->keypoints.keypoints) {
            f.keypoints = mix(f.keypoints, &k->x, sizeof k->x);
            f.keypoints = mix(f.keypoints, &k->y, sizeof k->y);
            if (k->descriptor)
                f.keypoints = mix(f.keypoints, k->descriptor.get(), vdr::Keypoint::descriptorLength * sizeof(float));
        }
        const vdr::CameraGeometry& g = image->geometry;
        const double angles[4] = {g.yaw, g.pitch, g.roll, g.fieldOfView};
        f.orientations = mix(f.orientations, angles, sizeof angles);
        if (const vdr::KvRegistration::ExposureCorrection* c = g.correction()) {
            f.corrections = mix(f.corrections, &c->exposure, sizeof c->exposure);
            f.corrections = mix(f.corrections, c->vignetting, sizeof c->vignetting);
            f.corrections = mix(f.corrections, c->responseCoefficients, sizeof c->responseCoefficients);
            f.corrections = mix(f.corrections, c->fittedWhiteBalance, sizeof c->fittedWhiteBalance);
        }
    }
    for (size_t i = 0; i < p.imageMatch.pairs.size(); ++i) {
        const vdr::MatchingImgPair& pair = *p.imageMatch.pairs[i];
        f.pairs = mix(f.pairs, &pair.index1, sizeof pair.index1);
        f.pairs = mix(f.pairs, &pair.index2, sizeof pair.index2);
        for (const vdr::ControlPoint& c : pair.controlPoints) {
            const double xy[4] = {c.x1, c.y1, c.x2, c.y2};
            f.pairs = mix(f.pairs, xy, sizeof xy);
        }
    }
    return f;
}

struct Layout {
    const char* name;
    std::vector<PinholeView> views;
};

void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << layout.name;
}

// One row of eight views and two rows of six, each with a little pitch and
// roll of its own.
std::vector<Layout> layouts()
{
    Layout oneRow{"OneRow", {}};
    for (int k = 0; k < 8; ++k)
        oneRow.views.push_back({k * 45.0 + (k % 2) * 1.5, (k % 3) - 1.0, 0.6 * ((k % 2) ? 1 : -1), 65.0});
    Layout twoRows{"TwoRows", {}};
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 6; ++k)
            twoRows.views.push_back({k * 60.0 + row * 30.0, row ? 22.0 : -22.0, 0.5 * ((k + row) % 3) - 0.5, 75.0});
    return {oneRow, twoRows};
}

class MultiRowAlignment : public ::testing::TestWithParam<Layout> {
protected:
    static void SetUpTestSuite()
    {
        host = std::make_unique<korvane::test::InstalledPluginHost>();
    }
    static void TearDownTestSuite()
    {
        host.reset();
    }

    // The JPEG bytes of a layout's views: its four cases load the same
    // views, rendered and encoded once per program run. Each case writes
    // files of its own (one of them deletes a source).
    static const std::vector<std::vector<uint8_t>>& viewJpegs(const Layout& layout)
    {
        static std::map<std::string, std::vector<std::vector<uint8_t>>> encoded;
        std::vector<std::vector<uint8_t>>& views = encoded[layout.name];
        if (views.empty()) {
            const korvane::test::SphereTexture texture(7);
            for (const PinholeView& view : layout.views)
                views.push_back(viewJpeg(texture, view));
        }
        return views;
    }

    void SetUp() override
    {
        const Layout& layout = GetParam();
        const std::vector<std::vector<uint8_t>>& jpegs = viewJpegs(layout);
        for (size_t v = 0; v < jpegs.size(); ++v) {
            const std::wstring path = korvane::test::testTempFolder() + L"align-" +
                                      std::wstring(layout.name, layout.name + std::strlen(layout.name)) + L"-" +
                                      std::to_wstring(v) + L".jpg";
            ASSERT_TRUE(korvane::test::writeBytes(path, jpegs[v]));
            files.push_back(path);
        }
        panorama.reset(new vdr::PanoramaMultiRow(L"e2e", 1, &state, &options, &metadata, {}));
    }

    void TearDown() override
    {
        panorama.reset();
        for (const std::wstring& path : files)
            vdr::platform::fileSystem().remove(path);
    }

    // Orientation errors after the best-fit global rotation (degrees).
    std::vector<double> orientationErrors() const
    {
        const Layout& layout = GetParam();
        std::vector<Mat3> fitted, truth;
        for (size_t v = 0; v < layout.views.size(); ++v) {
            const vdr::CameraGeometry& g = panorama->images[v]->geometry;
            fitted.push_back(rotationOf(g.yaw, g.pitch, g.roll));
            truth.push_back(rotationOf(layout.views[v].yaw, layout.views[v].pitch, layout.views[v].roll));
        }
        const Mat3 global = bestGlobalRotation(fitted, truth);
        std::vector<double> errors;
        for (size_t v = 0; v < fitted.size(); ++v)
            errors.push_back(angleDegrees(fitted[v], multiply(global, truth[v])));
        return errors;
    }

    static std::unique_ptr<korvane::test::InstalledPluginHost> host;

    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
    std::vector<std::wstring> files;
    std::unique_ptr<vdr::PanoramaMultiRow> panorama;
};

std::unique_ptr<korvane::test::InstalledPluginHost> MultiRowAlignment::host;

// The alignment finds the true orientations and lens, and every kind of
// reoptimisation of that alignment keeps them (one alignment for both: it
// is what the test pays for).
TEST_P(MultiRowAlignment, FindsTheTrueOrientationsAndFieldOfViewThatReoptimisationKeeps)
{
    vdr::PanoramaMultiRow& p = *panorama;
    ASSERT_TRUE(p.loadImages(files, true, nullptr, -1, true));
    EXPECT_EQ(state.stage, 1);
    ASSERT_EQ(p.images.size(), files.size());
    EXPECT_EQ(p.alignImages(true, true, false, false, true, false, false), 0);
    EXPECT_EQ(state.stage, 10);
    EXPECT_EQ(p.selectedImages.size(), files.size());
    ASSERT_NE(p.imageMatch.largestGroup(), nullptr);

    const std::vector<double> errors = orientationErrors();
    double sum = 0.0, worst = 0.0;
    for (double e : errors) {
        sum += e * e;
        worst = std::max(worst, e);
    }
    const double rms = std::sqrt(sum / double(errors.size()));
    RecordProperty("rmsDegrees", std::to_string(rms));
    RecordProperty("worstDegrees", std::to_string(worst));
    RecordProperty("fieldOfView", std::to_string(p.images[0]->geometry.fieldOfView));
    EXPECT_LE(rms, 0.05);
    EXPECT_LE(worst, 0.1);
    const double trueFov = GetParam().views[0].fov;
    for (const vdr::InputImage* image : p.images) {
        if (image->lensGroup == 0) {
            EXPECT_NEAR(image->geometry.fieldOfView, trueFov, trueFov * 0.005);
        }
    }
    EXPECT_FALSE(p.busy);
    // The ThreadSanitizer run keeps one alignment of each kind; the
    // reoptimisations only run its threads again.
    if (korvane::test::kThreadSanitized)
        return;

    // 0 refines, 1 links, re-estimates and refines, 2 aligns again from the
    // matching with the control points re-estimated.
    for (int32_t type : {0, 1, 2}) {
        SCOPED_TRACE("reoptimisation " + std::to_string(type));
        state.stage = 4;
        EXPECT_EQ(p.optimizeAlignment(type), 1);
        EXPECT_EQ(state.stage, 10);
        EXPECT_EQ(p.selectedImages.size(), files.size());
        const std::vector<double> again = orientationErrors();
        EXPECT_LE(*std::max_element(again.begin(), again.end()), 0.1);
        EXPECT_FALSE(p.busy);
    }
    for (size_t i = 0; i < p.imageMatch.pairs.size(); ++i)
        EXPECT_GT(p.imageMatch.pairs[i]->controlPoints.size(), 3u);
}

TEST_P(MultiRowAlignment, RepeatedStagesRedoOnlyWhatIsStale)
{
    vdr::PanoramaMultiRow& p = *panorama;
    ASSERT_TRUE(p.loadImages(files, true, nullptr, -1, true));
    p.alignImages(true, true, false, false, true, false, false);
    ASSERT_EQ(state.stage, 10);
    const Fingerprints aligned = fingerprints(p);

    // Without an edit nothing moves by a bit.
    p.alignImages(true, true, false, false, true, false, false);
    const Fingerprints again = fingerprints(p);
    EXPECT_EQ(again.keypoints, aligned.keypoints);
    EXPECT_EQ(again.pairs, aligned.pairs);
    EXPECT_EQ(again.orientations, aligned.orientations);
    EXPECT_EQ(again.corrections, aligned.corrections);

    // Back to stage 5 only the exposure stage runs: a disturbed correction is
    // fitted again, the orientations stay.
    ASSERT_NE(p.images[1]->geometry.correction(), nullptr);
    p.images[1]->geometry.exposure->exposure = 3.0f;
    EXPECT_TRUE(p.rollBackToStage5());
    EXPECT_EQ(state.stage, 5);
    p.alignImages(true, true, false, false, true, false, false);
    EXPECT_EQ(state.stage, 10);
    const Fingerprints exposed = fingerprints(p);
    EXPECT_EQ(exposed.orientations, aligned.orientations);
    EXPECT_EQ(exposed.keypoints, aligned.keypoints);
    EXPECT_EQ(exposed.pairs, aligned.pairs);
    EXPECT_EQ(exposed.corrections, aligned.corrections);

    // Another preset extracts the features again; the pairs are not matched again.
    const int32_t level = options.detectionQuality == 3 ? 2 : 3;
    EXPECT_TRUE(p.setDetectionQuality(level));
    EXPECT_TRUE(p.presetChanged);
    p.alignImages(true, true, false, false, true, false, false);
    const Fingerprints extracted = fingerprints(p);
    EXPECT_NE(extracted.keypoints, aligned.keypoints);
    EXPECT_EQ(extracted.pairs, aligned.pairs);
    EXPECT_EQ(extracted.orientations, aligned.orientations);
    EXPECT_FALSE(p.presetChanged);
    // The same preset again changes nothing.
    EXPECT_FALSE(p.setDetectionQuality(level));
    EXPECT_FALSE(p.presetChanged);
}

TEST_P(MultiRowAlignment, LinksAndRematchesFromTheOrientations)
{
    vdr::PanoramaMultiRow& p = *panorama;
    ASSERT_TRUE(p.loadImages(files, true, nullptr, -1, true));
    p.alignImages(true, true, false, false, true, false, false);
    ASSERT_GE(p.imageMatch.pairs.size(), 2u);

    // matchImagePair replaces the points but keeps referenceCount.
    vdr::MatchingImgPair& first = *p.imageMatch.pairs[0];
    first.referenceCount = 12345;
    first.controlPoints.resize(2);
    p.matchImagePair(first, {});
    EXPECT_EQ(first.referenceCount, 12345);
    EXPECT_GT(first.controlPoints.size(), 3u);
    EXPECT_EQ(first.rmsError, -1.0);

    // A pair taken out of the list is linked again from the orientations,
    // up to the largest group's error of 2.0.
    const int32_t a = p.imageMatch.pairs[1]->index1, b = p.imageMatch.pairs[1]->index2;
    p.imageMatch.pairs.remove(p.imageMatch.pairs[1]);
    p.imageMatch.updateGroups();
    ASSERT_NE(p.imageMatch.largestGroup(), nullptr);
    struct Case {
        double error;
        bool links;
    };
    for (const Case c : {Case{2.01, false}, Case{2.0, true}}) {
        p.imageMatch.largestGroup()->rmsError = c.error;
        vdr::ImagePairsList& list = p.imageMatch.pairs;
        const size_t before = list.size();
        const int32_t count = p.addImageLinks(list, {}, false);
        EXPECT_EQ(list.size(), before + size_t(count));
        bool found = false;
        for (size_t i = before; i < list.size(); ++i) {
            const vdr::MatchingImgPair& pair = *list[i];
            found = found || (std::min(pair.index1, pair.index2) == std::min(a, b) &&
                              std::max(pair.index1, pair.index2) == std::max(a, b));
            EXPECT_GE(pair.controlPoints.size(), 8u);
            EXPECT_TRUE(pair.tentative);
        }
        EXPECT_EQ(count > 0, c.links) << c.error;
        EXPECT_EQ(found, c.links) << c.error;
    }
}

TEST_P(MultiRowAlignment, ASourceThatCannotBeReadGivesNoKeypoints)
{
    vdr::PanoramaMultiRow& p = *panorama;
    ASSERT_TRUE(p.loadImages(files, true, nullptr, -1, true));
    vdr::InputImage& gone = *p.images[1];
    ASSERT_TRUE(gone.image);
    gone.image->freeStorage();
    ASSERT_TRUE(vdr::platform::fileSystem().remove(gone.image->sourceInfo.source.path));
    vdr::InputImage& kept = *p.images[2];
    kept.image->freeStorage();
    EXPECT_EQ(p.featureExtractionAndDescription(), 1);
    EXPECT_TRUE(gone.keypoints.keypoints.empty());
    EXPECT_FALSE(gone.image->hasStorage());
    // An image reloaded from its readable source is detected and freed again.
    EXPECT_GT(kept.keypoints.keypoints.size(), 50u);
    EXPECT_FALSE(kept.image->hasStorage());
    EXPECT_GT(p.images[0]->keypoints.keypoints.size(), 50u);
}

INSTANTIATE_TEST_SUITE_P(Views, MultiRowAlignment, ::testing::ValuesIn(layouts()),
                         [](const ::testing::TestParamInfo<Layout>& info) { return info.param.name; });

} // namespace

} // namespace panoramamultirowaligntest
