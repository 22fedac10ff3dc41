// The sample set of the first command: cut from the landscape photograph
// a Debian package installs (the tests skip where it is missing), the same
// bytes for the same seed (two runs of the program: the make_samples test),
// and stitched headless as the first command does, with
// the orientations of its text file and the photograph's cylinder as the
// truth.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SampleSet.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "platform/FileSystem.h"
#include "support/PinholeViews.h"
#include "support/Sanitizers.h"
#include "support/SphereJpegViews.h"
#include "support/StitchTruth.h"
#include "support/TestEnvironment.h"

namespace {

namespace samples = korvane::samples;
namespace fs = std::filesystem;
using korvane::test::PinholeView;

korvane::test::PinholeView pinholeOf(const samples::SampleView& v)
{
    return {v.yaw, v.pitch, v.roll, v.fov};
}

class SampleSet : public korvane::test::JpegPluginSuite {
protected:
    static void SetUpTestSuite()
    {
        setUpHost(L"sample-set/", folder_);
        photo_ = std::make_unique<samples::CylinderPhoto>();
        if (!photo_->load(samples::defaultPhotoPath()))
            photo_.reset();
    }
    static void TearDownTestSuite()
    {
        photo_.reset();
        std::error_code ignored;
        fs::remove_all(vdr::platform::toNativePath(folder_), ignored);
        JpegPluginSuite::TearDownTestSuite();
    }
    void SetUp() override
    {
        JpegPluginSuite::SetUp();
        if (!photo_)
            GTEST_SKIP() << "the photograph " << vdr::platform::toNativePath(samples::defaultPhotoPath())
                         << " is missing: tools/install-deps.sh installs its package lomiri-wallpapers-16.04";
    }

    // A fresh subfolder of the suite's folder with the set written into it,
    // its views `width` pixels across.
    static std::wstring writeSet(const std::wstring& name, int32_t width = samples::viewWidth)
    {
        const std::wstring folder = folder_ + name + L"/";
        vdr::platform::makePrivateFolder(folder);
        EXPECT_EQ(samples::writeSampleSet(*photo_, samples::sampleViews(samples::defaultSeed), folder, width), "");
        return folder;
    }

    static std::wstring folder_;
    static std::unique_ptr<samples::CylinderPhoto> photo_;
};

std::wstring SampleSet::folder_;
std::unique_ptr<samples::CylinderPhoto> SampleSet::photo_;

TEST_F(SampleSet, WritesTheSameBytesTwiceAndItsTextFileIsTheTruth)
{
    const std::wstring first = writeSet(L"first"), second = writeSet(L"second");
    const std::vector<samples::SampleView> views = samples::sampleViews(samples::defaultSeed);
    ASSERT_GE(views.size(), 6u);
    ASSERT_LE(views.size(), 8u);
    std::vector<std::wstring> names{samples::orientationsFileName};
    for (const samples::SampleView& v : views)
        names.push_back(v.name);
    for (const std::wstring& name : names) {
        const std::string bytes = korvane::test::fileBytes(first + name);
        EXPECT_FALSE(bytes.empty()) << vdr::platform::toNativePath(name);
        EXPECT_TRUE(bytes == korvane::test::fileBytes(second + name)) << vdr::platform::toNativePath(name);
    }

    std::vector<samples::SampleView> read;
    ASSERT_TRUE(samples::readOrientations(first + samples::orientationsFileName, read));
    ASSERT_EQ(read.size(), views.size());
    for (size_t k = 0; k < views.size(); ++k) {
        EXPECT_EQ(read[k].name, views[k].name);
        EXPECT_EQ(read[k].yaw, views[k].yaw) << k;
        EXPECT_EQ(read[k].pitch, views[k].pitch) << k;
        EXPECT_EQ(read[k].roll, views[k].roll) << k;
        EXPECT_EQ(read[k].fov, views[k].fov) << k;
        EXPECT_EQ(read[k].exposure, views[k].exposure) << k;
        EXPECT_LE(std::abs(views[k].roll), 1.0) << k;
        EXPECT_LE(std::abs(views[k].exposure), 0.3) << k;
        // Every corner and edge middle of a view sees the photograph.
        const PinholeView pinhole = pinholeOf(views[k]);
        double r[9];
        korvane::test::rotation(pinhole, r);
        const double f = korvane::test::focalOf(pinhole, samples::viewWidth);
        for (const double x : {0.0, (samples::viewWidth - 1) / 2.0, samples::viewWidth - 1.0})
            for (const double y : {0.0, (samples::viewHeight - 1) / 2.0, samples::viewHeight - 1.0}) {
                double d[3], bgr[3];
                korvane::test::pixelRay(r, f, samples::viewWidth, samples::viewHeight, x, y, d);
                EXPECT_TRUE(photo_->colour(d, bgr)) << k << " at " << x << ", " << y;
            }
        if (k > 0 && views[k].pitch == views[k - 1].pitch) {
            // Neighbours in a row overlap by about a third.
            const double overlap = 1.0 - (views[k].yaw - views[k - 1].yaw) / views[k].fov;
            EXPECT_GT(overlap, 0.25) << k;
            EXPECT_LT(overlap, 0.45) << k;
        }
    }
    // So do the rows.
    const double verticalFov =
        2.0 * std::atan(0.75 * std::tan(views[0].fov / 2.0 * korvane::test::pinholeDegree)) / korvane::test::pinholeDegree;
    const double rowOverlap = 1.0 - std::abs(views.front().pitch - views.back().pitch) / verticalFov;
    EXPECT_GT(rowOverlap, 0.25);
    EXPECT_LT(rowOverlap, 0.45);
}

// The release run stitches the set as the first command writes it; under
// the sanitizers, where its alignment and render took most of the folder's
// time, views half as wide take the same steps. Their orientations hold the
// same limit in pixels (twice the degrees), and their panorama, with half
// the detail, is held to 1.5 dB less (30.3 dB there): those runs look for
// memory errors, not for the stitch's figures.
constexpr int32_t kStitchWidth = korvane::test::kSanitized ? samples::viewWidth / 2 : samples::viewWidth;
constexpr double kRmsDegrees = 0.05 * samples::viewWidth / kStitchWidth;
constexpr double kMinPsnr = korvane::test::kSanitized ? 29.5 : 31.0;

TEST_F(SampleSet, StitchesBackToThePhotographsCylinder)
{
    const std::wstring folder = writeSet(L"stitch", kStitchWidth);
    std::vector<samples::SampleView> truth;
    ASSERT_TRUE(samples::readOrientations(folder + samples::orientationsFileName, truth));
    std::vector<std::wstring> files;
    for (const samples::SampleView& v : truth)
        files.push_back(folder + v.name);

    // A new document's settings, as the first command stitches.
    vdr::PanoramaState st;
    vdr::PanoramaOptions opt;
    vdr::PanoramaMetadata md;
    auto p = std::make_unique<vdr::PanoramaMultiRow>(L"samples", 1, &st, &opt, &md,
                                                    vdr::PanoramaMultiRow::PreviewCallback{});
    ASSERT_TRUE(p->loadImages(files, true, nullptr, -1, true));
    p->alignImages(true, true, false, false, true, false, false);
    ASSERT_EQ(st.stage, 10) << "the alignment did not finish";
    ASSERT_EQ(p->selectedImages.size(), truth.size()) << "every view in one group";

    std::vector<PinholeView> estimated, expected;
    for (size_t k = 0; k < truth.size(); ++k) {
        const vdr::CameraGeometry& g = p->images[k]->geometry;
        estimated.push_back({g.yaw, g.pitch, g.roll, g.fieldOfView});
        expected.push_back(pinholeOf(truth[k]));
        EXPECT_NEAR(g.fieldOfView, truth[k].fov, 0.005 * truth[k].fov) << k;
    }
    const korvane::test::OrientationError o = korvane::test::compareOrientations(estimated, expected);
    EXPECT_LE(o.rmsDegrees, kRmsDegrees);

    p->updateBounds(0);
    ASSERT_TRUE(p->renderToFile());
    ASSERT_NE(p->result, nullptr);
    ASSERT_EQ(p->result->getPixelType(), uint32_t(vdr::kPixelRgbaHalf));
    const samples::CylinderPhoto& photo = *photo_;
    const korvane::test::SceneColour scene = [&photo](const korvane::test::Vec3& d, std::array<double, 3>& bgr) {
        return photo.colour(d.data(), bgr.data());
    };
    const double psnr = korvane::test::psnrAgainstScene(*p->result, p->panoramaRange, o.global, scene,
                                                        "sample-set.png");
    EXPECT_GE(psnr, kMinPsnr) << "result " << p->result->getWidth() << " x " << p->result->getHeight();
    RecordProperty("psnr", std::to_string(psnr));
    RecordProperty("rmsDegrees", std::to_string(o.rmsDegrees));
    RecordProperty("maxDegrees", std::to_string(o.maxDegrees));
    RecordProperty("size", std::to_string(p->result->getWidth()) + " x " + std::to_string(p->result->getHeight()));
}

} // namespace
