// The first real stitch, headless: synthetic JPEG views of a textured
// sphere with known orientations, exposure steps and vignetting are loaded,
// aligned, bounded, rendered and saved through the image plug-in host; the
// orientations, the field of view and the rendered panorama are checked
// against the truth.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "io/PluginCallbacks.h"
#include "matching/Keypoint.h"
#include "registration/ExposureCorrection.h"
#include "io/XmpPacket.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "support/PinholeViews.h"
#include "support/RotationFit.h"
#include "support/StitchTruth.h"
#include "support/SphereTexture.h"
#include "support/TestEnvironment.h"

// Last: Qt's keyword macros must not reach the kernel headers.
#include <QImage>

namespace {

using korvane::test::linearToSrgb;
using korvane::test::PinholeView;
using korvane::test::Vec3;
namespace fs = std::filesystem;

constexpr int32_t viewW = 640, viewH = 480;

double srgbToLinear(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// The colour of the truth sphere in a direction, linear B, G, R.
std::array<double, 3> truthColour(const korvane::test::SphereTexture& texture, const Vec3& d)
{
    const double t = texture(d) / 255.0;
    return {srgbToLinear(0.85 * t + 0.08), srgbToLinear(0.95 * t + 0.03), srgbToLinear(t)};
}

struct Scene {
    std::vector<PinholeView> views;
    std::vector<double> exposureSteps; // EV per view
};

Scene oneRow()
{
    Scene s;
    for (int k = 0; k < 8; ++k)
        s.views.push_back({k * 45.0, 0.0, 0.0, 65.0});
    s.exposureSteps = {0.0, 0.3, -0.3, 0.0, 0.3, -0.3, 0.0, 0.3};
    return s;
}

Scene twoRows()
{
    Scene s;
    for (int k = 0; k < 6; ++k)
        s.views.push_back({k * 60.0, -20.0, 0.0, 75.0});
    for (int k = 0; k < 6; ++k)
        s.views.push_back({30.0 + k * 60.0, 22.0, 0.0, 75.0});
    for (size_t k = 0; k < s.views.size(); ++k)
        s.exposureSteps.push_back((k % 3 == 1) ? 0.3 : (k % 3 == 2 ? -0.3 : 0.0));
    return s;
}

// Writes the views as JPEG files through the host.
std::vector<std::wstring> writeViews(const Scene& scene, const std::wstring& folder)
{
    const korvane::test::SphereTexture texture(3);
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    std::vector<std::wstring> files;
    for (size_t k = 0; k < scene.views.size(); ++k) {
        const PinholeView& v = scene.views[k];
        vdr::StreamImage image(viewW, viewH, vdr::kPixelRgba8, true, 0);
        double r[9];
        korvane::test::rotation(v, r);
        const double f = korvane::test::focalOf(v, viewW);
        const double gain = std::exp2(scene.exposureSteps[k]);
        const double halfDiagonal = std::hypot(viewW / 2.0, viewH / 2.0);
        for (int32_t y = 0; y < viewH; ++y) {
            uint8_t* row = image.lockRow(y, false, 0);
            for (int32_t x = 0; x < viewW; ++x) {
                Vec3 d{};
                korvane::test::pixelRay(r, f, viewW, viewH, x, y, d.data());
                const double radius = std::hypot(x - viewW / 2.0, y - viewH / 2.0) / halfDiagonal;
                const double vignetting = 1.0 - 0.15 * radius * radius;
                const auto colour = truthColour(texture, d);
                for (int ch = 0; ch < 3; ++ch)
                    row[4 * x + ch] =
                        uint8_t(std::lround(255.0 * linearToSrgb(colour[size_t(ch)] * gain * vignetting)));
                row[4 * x + 3] = 0;
            }
            image.unlockRow(y);
        }
        const std::wstring path = folder + L"view" + std::to_wstring(100 + k) + L".jpg";
        EXPECT_TRUE(host.save(&image, nullptr, 300.0, path, host.jpegIndex, nullptr, vdr::kPixelRgba8, 0, nullptr,
                              nullptr, true, false));
        files.push_back(path);
    }
    return files;
}

std::set<std::wstring> folderEntries(const std::wstring& folder)
{
    std::set<std::wstring> out;
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(vdr::platform::toNativePath(folder), ignored))
        out.insert(e.path().filename().wstring());
    return out;
}

// Everything a repeated alignment must leave bit for bit.
std::vector<double> alignmentState(const vdr::PanoramaMultiRow& p, bool withMatches)
{
    std::vector<double> out;
    for (const vdr::InputImage* image : p.images) {
        const vdr::CameraGeometry& g = image->geometry;
        out.insert(out.end(), {g.yaw, g.pitch, g.roll, g.fieldOfView});
        if (withMatches) {
            out.push_back(double(image->keypoints.keypoints.size()));
            for (const vdr::Keypoint* k : image->keypoints.keypoints)
                out.insert(out.end(), {double(k->x), double(k->y), double(k->scale)});
        }
    }
    if (withMatches) {
        out.push_back(double(p.imageMatch.pairs.size()));
        for (size_t i = 0; i < p.imageMatch.pairs.size(); ++i)
            for (const vdr::ControlPoint& cp : p.imageMatch.pairs[i]->controlPoints)
                out.insert(out.end(), {cp.x1, cp.y1, cp.x2, cp.y2});
    }
    return out;
}

std::vector<double> corrections(const vdr::PanoramaMultiRow& p)
{
    std::vector<double> out;
    for (const vdr::InputImage* image : p.images) {
        vdr::KvRegistration::ExposureRecord r;
        if (image->geometry.correction())
            image->geometry.correction()->exportParameters(r);
        out.insert(out.end(), {r.exposure, r.vignetting[0], r.vignetting[1], r.vignetting[2], r.fittedWhiteBalance[0],
                               r.fittedWhiteBalance[2]});
    }
    return out;
}

struct WrittenJpeg {
    int32_t width = 0, height = 0;
};
WrittenJpeg readBack(const std::wstring& path)
{
    QImage back(QString::fromStdWString(path));
    return {back.width(), back.height()};
}

struct StitchCase {
    const char* name;
    Scene (*scene)();
    bool adaptive;
    double outputScale;
    double minimumPsnr;
};

class MultiRowStitch : public ::testing::TestWithParam<StitchCase> {
protected:
    static void SetUpTestSuite()
    {
        // The host over the plug-ins staged beside the test binaries.
        if (!vdr::imagePluginHost())
            vdr::setImagePluginHost(std::make_unique<vdr::ImagePluginHost>(nullptr, nullptr, nullptr));
    }
    static void TearDownTestSuite() { vdr::setImagePluginHost(nullptr); }
};

TEST_P(MultiRowStitch, AlignsRendersAndSavesTheViews)
{
    const StitchCase& c = GetParam();
    vdr::ImagePluginHost* host = vdr::imagePluginHost();
    ASSERT_NE(host, nullptr);
    ASSERT_GE(host->jpegIndex, 0) << "the JPEG plug-in is staged beside the test binary";

    const std::wstring temp = vdr::uiTempFolder();
    const std::wstring sources = temp + L"stitch-" + std::to_wstring(std::abs(int(std::hash<std::string>{}(c.name))));
    vdr::platform::makePrivateFolder(sources + L"/");
    const Scene scene = c.scene();
    const vdr::UiInterfaceCallbacks savedUi = vdr::uiCallbacks->ui;
    const vdr::UiProgressCallbacks savedProgress = vdr::uiCallbacks->progress;
    std::vector<std::wstring> files = writeViews(scene, sources + L"/");
    const std::set<std::wstring> tempBefore = folderEntries(temp);
    std::vector<uintmax_t> sourceSizes;
    for (const std::wstring& f : files)
        sourceSizes.push_back(fs::file_size(vdr::platform::toNativePath(f)));

    vdr::PanoramaState st;
    vdr::PanoramaOptions opt;
    vdr::PanoramaMetadata md;
    opt.pixelType = vdr::kPixelRgba8;
    opt.layout.interpolationMode = 1;
    opt.adaptiveBlending = c.adaptive ? 1 : 0;
    opt.fillGaps = 0;
    opt.outputScale = c.outputScale;
    auto* p = new vdr::PanoramaMultiRow(L"e2e", 1, &st, &opt, &md, {});
    ASSERT_TRUE(p->loadImages(files, true, nullptr, -1, true));
    EXPECT_EQ(st.stage, 1);
    ASSERT_EQ(p->images.size(), scene.views.size());
    p->alignImages(true, true, false, false, true, false, false);
    ASSERT_EQ(st.stage, 10) << "the alignment did not finish";
    ASSERT_EQ(p->selectedImages.size(), scene.views.size()) << "every view in one group";

    const bool full = std::string(c.name) == "oneRow";
    if (full) {
        // A second alignment without an edit changes nothing at all.
        const std::vector<double> before = alignmentState(*p, true);
        const std::vector<double> correctionsBefore = corrections(*p);
        p->alignImages(true, true, false, false, true, false, false);
        EXPECT_EQ(st.stage, 10);
        EXPECT_TRUE(alignmentState(*p, true) == before) << "keypoints, pairs and orientations";
        EXPECT_TRUE(corrections(*p) == correctionsBefore) << "corrections";
        // Back to stage 5: only the exposure stage runs again.
        EXPECT_TRUE(p->rollBackToStage5());
        EXPECT_EQ(st.stage, 5);
        p->alignImages(true, true, false, false, true, false, false);
        EXPECT_EQ(st.stage, 10);
        EXPECT_TRUE(alignmentState(*p, true) == before) << "orientations unchanged";
    }

    std::vector<PinholeView> estimated;
    for (const vdr::InputImage* image : p->images)
        estimated.push_back(
            {image->geometry.yaw, image->geometry.pitch, image->geometry.roll, image->geometry.fieldOfView});
    const korvane::test::OrientationError o = korvane::test::compareOrientations(estimated, scene.views);
    EXPECT_LE(o.rmsDegrees, 0.05);
    EXPECT_LE(o.maxDegrees, 0.1);
    const double fov = p->images[0]->geometry.fieldOfView;
    EXPECT_NEAR(fov, scene.views[0].fov, 0.005 * scene.views[0].fov);

    p->updateBounds(0);
    ASSERT_TRUE(p->renderToFile());
    ASSERT_NE(p->result, nullptr);
    EXPECT_EQ(st.stage, 12);
    for (size_t k = 0; k < p->images.size(); ++k) {
        EXPECT_EQ(p->images[k]->image->width, viewW) << "sizes given back";
        EXPECT_EQ(p->images[k]->image->height, viewH);
    }
    const std::string png = std::string("stitch-") + c.name + ".png";
    const korvane::test::SphereTexture texture(3);
    const double psnr = korvane::test::psnrAgainstScene(
        *p->result, p->panoramaRange, o.global,
        [&texture](const Vec3& d, std::array<double, 3>& bgr) {
            bgr = truthColour(texture, d);
            return true;
        },
        png.c_str());
    EXPECT_GT(psnr, c.minimumPsnr) << "PSNR " << psnr << " dB, result " << p->result->getWidth() << " x "
                                   << p->result->getHeight();
    RecordProperty("psnr", std::to_string(psnr));
    RecordProperty("rmsDegrees", std::to_string(o.rmsDegrees));
    RecordProperty("maxDegrees", std::to_string(o.maxDegrees));

    const std::wstring outPath = sources + L"/pano.jpg";
    vdr::PanoramaExtent extent{p->angleRange.extent[0], p->angleRange.extent[1], p->angleRange.extent[2],
                               p->angleRange.extent[3]};
    const std::string xmp = vdr::buildXmpPacket(true, p->outputProjection(), p->result->getWidth(),
                                                p->result->getHeight(), extent, 0.0);
    ASSERT_TRUE(host->save(p->result.get(), nullptr, -1, outPath, host->jpegIndex, xmp.c_str(), vdr::kPixelRgba8, 0,
                           p->colorManagement.get(), &p->tonemap, true, false));
    std::wstring readXmp;
    EXPECT_TRUE(host->readXmp(outPath, readXmp));
    EXPECT_NE(readXmp.find(L"GPano"), std::wstring::npos);
    {
        QImage back(QString::fromStdWString(outPath));
        EXPECT_EQ(back.width(), p->result->getWidth());
        EXPECT_EQ(back.height(), p->result->getHeight());
    }

    if (full) {
        // The kept result through the JPEG entry: no second render.
        const vdr::StreamImage* kept = p->result.get();
        int renders = 0;
        vdr::uiCallbacks->progress.setProgressStatus = [&](const wchar_t* text) {
            if (std::wstring(text).rfind(L"\u00dcberblenden", 0) == 0)
                ++renders;
        };
        vdr::PluginParamBlock writer;
        vdr::initWriteBlock(writer, nullptr, -1.0);
        const std::wstring savedPath = sources + L"/saved.jpg";
        const std::u16string path16(savedPath.begin(), savedPath.end());
        writer.path = path16.c_str();
        writer.colorSpace = 0;
        vdr::PluginOutSlot slot = 0;
        const vdr::PluginEntryFunction entry = host->entries[size_t(host->jpegIndex)].entry;
        EXPECT_TRUE(p->saveAsImage(entry, &writer, &slot, {}, true, true));
        EXPECT_NE(slot, 0u);
        EXPECT_EQ(renders, 0);
        EXPECT_EQ(p->result.get(), kept);
        const WrittenJpeg saved = readBack(savedPath);
        EXPECT_EQ(saved.width, kept->getWidth());
        EXPECT_EQ(saved.height, kept->getHeight());

        // An empty path with the interactive export: a render, out 1, no file.
        vdr::PluginParamBlock empty;
        vdr::initWriteBlock(empty, nullptr, -1.0);
        const std::u16string nothing;
        empty.path = nothing.c_str();
        bool exported = false;
        slot = 0;
        EXPECT_TRUE(p->saveAsImage(entry, &empty, &slot, [&](int32_t, vdr::StreamImage* image) {
            exported = image != nullptr;
        }, true, false));
        EXPECT_EQ(slot, 1u);
        EXPECT_TRUE(exported);
        EXPECT_GE(renders, 1);
        EXPECT_EQ(p->result, nullptr);

        // A source deleted after the alignment: code 4 and its name.
        std::vector<std::wstring> boxes;
        vdr::uiCallbacks->ui.criticalBox = [&](const wchar_t* text, const wchar_t*) {
            boxes.emplace_back(text);
            return 0;
        };
        const std::wstring gone = files[2];
        fs::remove(vdr::platform::toNativePath(gone));
        EXPECT_FALSE(p->renderToFile());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], L"Fehler beim Laden von " + gone + L" !");
        EXPECT_EQ(p->result, nullptr);
        vdr::uiCallbacks->ui = savedUi;
        vdr::uiCallbacks->progress = savedProgress;
        files.erase(files.begin() + 2);
        sourceSizes.erase(sourceSizes.begin() + 2);
    }

    delete p;
    EXPECT_EQ(folderEntries(temp), tempBefore) << "the work files are gone";
    for (size_t k = 0; k < files.size(); ++k)
        EXPECT_EQ(fs::file_size(vdr::platform::toNativePath(files[k])), sourceSizes[k]) << "sources untouched";
    std::error_code ignored;
    fs::remove_all(vdr::platform::toNativePath(sources), ignored);
}

INSTANTIATE_TEST_SUITE_P(Views, MultiRowStitch,
                         ::testing::Values(StitchCase{"oneRow", &oneRow, false, 1.0, 25.0},
                                           StitchCase{"oneRowAdaptive", &oneRow, true, 1.0, 25.0},
                                           StitchCase{"oneRowHalfScale", &oneRow, false, 0.5, 25.0},
                                           StitchCase{"twoRows", &twoRows, true, 1.0, 25.0}),
                         [](const ::testing::TestParamInfo<StitchCase>& info) { return info.param.name; });

} // namespace
