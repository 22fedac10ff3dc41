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
#include "panorama/AlignmentCheck.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "support/PinholeViews.h"
#include "support/RotationFit.h"
#include "support/Sanitizers.h"
#include "support/StitchTruth.h"
#include "support/SphereTexture.h"
#include "support/TestEnvironment.h"

// Last: Qt's keyword macros must not reach the kernel headers.
#include <QImage>

namespace {

using korvane::test::linearToSrgb;
using korvane::test::srgbToLinear;
using korvane::test::Mat3;
using korvane::test::PinholeView;
using korvane::test::Vec3;
namespace fs = std::filesystem;

// The colour of the truth sphere in a direction, linear B, G, R.
std::array<double, 3> truthColour(const korvane::test::SphereTexture& texture, const Vec3& d)
{
    const double t = texture(d) / 255.0;
    return {srgbToLinear(0.85 * t + 0.08), srgbToLinear(0.95 * t + 0.03), srgbToLinear(t)};
}

struct Scene {
    std::vector<PinholeView> views;
    std::vector<double> exposureSteps; // EV per view
    int32_t width = 640, height = 480;  // of every view
};

Scene oneRow()
{
    Scene s;
    // Under the sanitizers the one-row views are two fifths as wide and
    // high: the same stitch on a sixth of the pixels. The two-row views keep
    // their size there, above the detection size, so that the features are
    // found on reduced copies in the AddressSanitizer run too.
    if (korvane::test::kSanitized) {
        s.width = 256;
        s.height = 192;
    }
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

// Writes one w x h view as a JPEG file through the host: `linear(d, r)` is
// the linear B, G, R the view records in direction d at the normalised
// radius r.
template <class Linear>
bool saveView(const PinholeView& v, int32_t w, int32_t h, const std::wstring& path, Linear linear)
{
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    vdr::StreamImage image(w, h, vdr::kPixelRgba8, true, 0);
    double r[9];
    korvane::test::rotation(v, r);
    const double f = korvane::test::focalOf(v, w);
    const double halfDiagonal = std::hypot(w / 2.0, h / 2.0);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = image.lockRow(y, false, 0);
        for (int32_t x = 0; x < w; ++x) {
            Vec3 d{};
            korvane::test::pixelRay(r, f, w, h, x, y, d.data());
            const auto colour = linear(d, std::hypot(x - w / 2.0, y - h / 2.0) / halfDiagonal);
            for (int ch = 0; ch < 3; ++ch)
                row[4 * x + ch] = uint8_t(std::lround(255.0 * linearToSrgb(colour[size_t(ch)])));
            row[4 * x + 3] = 0;
        }
        image.unlockRow(y);
    }
    return host.save(&image, nullptr, 300.0, path, host.jpegIndex, nullptr, vdr::kPixelRgba8, 0, nullptr, nullptr,
                     true, false);
}

// Writes the views as JPEG files through the host.
std::vector<std::wstring> writeViews(const Scene& scene, const std::wstring& folder)
{
    const korvane::test::SphereTexture texture(3);
    std::vector<std::wstring> files;
    for (size_t k = 0; k < scene.views.size(); ++k) {
        const double gain = std::exp2(scene.exposureSteps[k]);
        const std::wstring path = folder + L"view" + std::to_wstring(100 + k) + L".jpg";
        EXPECT_TRUE(saveView(scene.views[k], scene.width, scene.height, path, [&](const Vec3& d, double radius) {
            const double vignetting = 1.0 - 0.15 * radius * radius;
            auto colour = truthColour(texture, d);
            for (double& c : colour)
                c = c * gain * vignetting;
            return colour;
        }));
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

template <class Case>
class WithPluginHost : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite()
    {
        // The host over the plug-ins staged beside the test binaries.
        if (!vdr::imagePluginHost())
            vdr::setImagePluginHost(std::make_unique<vdr::ImagePluginHost>(nullptr, nullptr, nullptr));
    }
    static void TearDownTestSuite() { vdr::setImagePluginHost(nullptr); }
};

class MultiRowStitch : public WithPluginHost<StitchCase> {};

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
    // A good stitch passes the consistency check: its views lie where their
    // control points put them and leave no stretch uncovered.
    const vdr::AlignmentFailure consistency = vdr::checkConsistency(*p);
    EXPECT_EQ(consistency.reason, vdr::AlignmentFailure::kNone)
        << std::string(consistency.detail.begin(), consistency.detail.end());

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
        EXPECT_EQ(p->images[k]->image->width, scene.width) << "sizes given back";
        EXPECT_EQ(p->images[k]->image->height, scene.height);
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

// The tone scene: coloured texture below a flat sky band and two bright
// discs, rendered to small views with grey exposure steps, a white-balance
// shift in two views and, in one set, vignetting. The truth is the scene at
// the level the exposure stage gives the panorama: the steps average to
// 0 EV, and the output sits a fixed 0.18 EV below the views' mean.
namespace tone {

// Under the sanitizers the same ten views at three quarters of the width
// and height.
constexpr int32_t w = korvane::test::kSanitized ? 240 : 320, h = w * 3 / 4;
constexpr int viewCount = 10;
constexpr double fov = 62.0;
const double steps[viewCount] = {0.0, 0.3, -0.3, 0.0, 0.3, -0.3, 0.0, 0.3, -0.3, 0.0};
// Linear red and blue factors of the views (green 1): views 5 and 8 are
// shot with another white balance. Both are -0.3 EV views, so that the fit's
// reference (the view whose mean is nearest mid-grey, a +0.3 EV one here)
// keeps the scene's own white balance.
constexpr double shiftedRed = 1.06, shiftedBlue = 0.93;
bool shifted(int k)
{
    return k == 5 || k == 8;
}
// The sky: everything above 14 degrees; measured from 16 degrees up, clear
// of the edge's blur.
const double skyTop = -std::sin(14.0 * korvane::test::pinholeDegree);
const double skyMeasured = -std::sin(16.0 * korvane::test::pinholeDegree);
const std::array<double, 3> sky = {srgbToLinear(200 / 255.0), srgbToLinear(160 / 255.0),
                                   srgbToLinear(125 / 255.0)};
// Bright discs of 5 degrees radius, 8 degrees below the horizon: one where
// two 0 EV views overlap, one where the +0.3 EV view 1 (which clips it)
// meets the -0.3 EV view 2.
const std::array<double, 3> bright = {0.86, 0.88, 0.90};
constexpr double discYaw[2] = {342.0, 46.0};
constexpr double discRadius = 5.0;

Vec3 direction(double yawDegrees, double tiltDegrees)
{
    const double y = yawDegrees * korvane::test::pinholeDegree, t = tiltDegrees * korvane::test::pinholeDegree;
    return {std::sin(y) * std::cos(t), std::sin(t), std::cos(y) * std::cos(t)};
}

// -1 outside the discs, else the disc's index; `inset` degrees in from
// the disc's edge.
int discAt(const Vec3& d, double inset = 0.0)
{
    for (int k = 0; k < 2; ++k) {
        const Vec3 c = direction(discYaw[k], 8.0);
        if (c[0] * d[0] + c[1] * d[1] + c[2] * d[2] > std::cos((discRadius - inset) * korvane::test::pinholeDegree))
            return k;
    }
    return -1;
}

// The panorama's level against the views' mean exposure: the exposure
// stage sets its brightness gain 0.18 EV above the mean exposure factor,
// which divides every corrected value.
const double outputGain = std::exp2(-0.18);

// Linear B, G, R of the scene; no value clips at +0.3 EV but the discs.
std::array<double, 3> colour(const korvane::test::SphereTexture& texture, const Vec3& d)
{
    if (d[1] < skyTop)
        return sky;
    if (discAt(d) >= 0)
        return bright;
    // At 0.6 of the texture's contrast: detail enough to align on, while
    // the resampling of the views costs little.
    const double t = 0.5 + 0.6 * (texture(d) / 255.0 - 0.5);
    return {srgbToLinear(0.6 * t + 0.12), srgbToLinear(0.7 * t + 0.08), srgbToLinear(0.75 * t + 0.05)};
}

PinholeView view(int k)
{
    return {k * 36.0, 0.0, 0.0, fov};
}

std::vector<std::wstring> writeViews(bool vignetted, const std::wstring& folder)
{
    const korvane::test::SphereTexture texture(5);
    std::vector<std::wstring> files;
    for (int k = 0; k < viewCount; ++k) {
        const double gain = std::exp2(steps[k]);
        const double factors[3] = {shifted(k) ? shiftedBlue : 1.0, 1.0, shifted(k) ? shiftedRed : 1.0};
        const std::wstring path = folder + L"tone" + std::to_wstring(100 + k) + L".jpg";
        EXPECT_TRUE(saveView(view(k), w, h, path, [&](const Vec3& d, double radius) {
            const double falloff = vignetted ? 1.0 - 0.2 * radius * radius : 1.0;
            auto c = colour(texture, d);
            for (int ch = 0; ch < 3; ++ch)
                c[size_t(ch)] = c[size_t(ch)] * gain * factors[ch] * falloff;
            return c;
        }));
        files.push_back(path);
    }
    return files;
}

struct Figures {
    double meanLevel[3] = {}, truthLevel[3] = {}; // 8-bit levels over the covered pixels
    double skyColumnRange[3] = {};                // largest minus smallest column mean
    double psnr = 0.0, psnrFitted = 0.0;          // 8-bit levels, peak 255
    double skyPsnr = 0.0;                         // the flat sky alone, no fit
    double discError[2] = {};                     // RMS level error inside each disc
    // Over the reference view's part of the panorama: the panorama's mean
    // level against the scene's at that view's exposure and colour.
    double referenceLevel[3] = {}, referenceTruth[3] = {};
    double gain[3] = {}, offset[3] = {};          // truth ~ gain x value + offset
};

// The result against the scene in 8-bit sRGB levels, in the panorama's frame.
// `saved` is the result as the user gets it (8-bit sRGB), `result` gives
// the coverage.
Figures measure(vdr::StreamImage& result, const QImage& saved, const vdr::tFOVSection& range, const Mat3& global,
                int reference, const char* png)
{
    const korvane::test::SphereTexture texture(5);
    const int32_t rw = result.getWidth(), rh = result.getHeight();
    // Copied: the section record is packed.
    const double e[4] = {range.extent[0], range.extent[1], range.extent[2], range.extent[3]};
    struct Sample {
        double value[3], truth[3];
        int disc;
    };
    std::vector<Sample> samples;
    std::vector<std::array<double, 4>> skyColumns(size_t(rw), {0, 0, 0, 0});
    double skySquared = 0.0, skyCount = 0.0;
    Figures f;
    double referenceCount = 0.0;
    const double referenceFactors[3] = {shifted(reference) ? shiftedBlue : 1.0, 1.0,
                                        shifted(reference) ? shiftedRed : 1.0};
    QImage image(rw, rh, QImage::Format_RGB32);
    for (int32_t y = 0; y < rh; ++y) {
        const auto* row = reinterpret_cast<const vdr::half*>(result.lockRow(y, true, 0));
        for (int32_t x = 0; x < rw; ++x) {
            const QRgb out = saved.pixel(x, y);
            const double level[3] = {double(qBlue(out)), double(qGreen(out)), double(qRed(out))};
            image.setPixel(x, y, out);
            if (!(vdr::halfToFloatTable(row[4 * x + 3].bits) > 0.99f))
                continue;
            const Vec3 d = korvane::test::sceneDirection(e, rw, rh, x, y, global);
            const auto t = colour(texture, d);
            // The discs from 1.5 degrees in, clear of the blur at their edges.
            Sample s{{level[0], level[1], level[2]}, {}, discAt(d, 1.5)};
            for (int c = 0; c < 3; ++c)
                s.truth[c] = 255.0 * linearToSrgb(t[size_t(c)] * outputGain);
            samples.push_back(s);
            double px = 0.0, py = 0.0;
            if (korvane::test::project(view(reference), w, h, d.data(), px, py)) {
                for (int c = 0; c < 3; ++c) {
                    f.referenceLevel[c] += level[c];
                    f.referenceTruth[c] +=
                        255.0 * linearToSrgb(t[size_t(c)] * std::exp2(steps[reference]) * referenceFactors[c]);
                }
                referenceCount += 1.0;
            }
            if (d[1] < skyMeasured) {
                auto& column = skyColumns[size_t(x)];
                for (int c = 0; c < 3; ++c)
                    column[size_t(c)] += level[c];
                column[3] += 1.0;
                for (int c = 0; c < 3; ++c)
                    skySquared += (level[c] - s.truth[c]) * (level[c] - s.truth[c]);
                skyCount += 3.0;
            }
        }
        result.unlockRow(y);
    }
    korvane::test::keepPicture(image, png);
    if (samples.size() < size_t(rw) * size_t(rh) / 4)
        return f;
    for (int c = 0; c < 3; ++c)
        if (referenceCount > 0.0) {
            f.referenceLevel[c] /= referenceCount;
            f.referenceTruth[c] /= referenceCount;
        }
    const double n = double(samples.size());
    double squared = 0.0, squaredFitted = 0.0;
    for (int c = 0; c < 3; ++c) {
        const korvane::test::ChannelFit fit = korvane::test::fitChannel(samples, c);
        f.meanLevel[c] = fit.meanValue;
        f.truthLevel[c] = fit.meanTruth;
        f.gain[c] = fit.gain;
        f.offset[c] = fit.offset;
        squared += fit.squared;
        squaredFitted += fit.squaredFitted;
    }
    f.psnr = 10.0 * std::log10(255.0 * 255.0 * 3.0 * n / squared);
    f.psnrFitted = 10.0 * std::log10(255.0 * 255.0 * 3.0 * n / squaredFitted);
    f.skyPsnr = skySquared > 0.0 ? 10.0 * std::log10(255.0 * 255.0 * skyCount / skySquared) : 0.0;
    for (int k = 0; k < 2; ++k) {
        double sum = 0.0, count = 0.0;
        for (const Sample& s : samples)
            if (s.disc == k) {
                for (int c = 0; c < 3; ++c)
                    sum += (s.value[c] - s.truth[c]) * (s.value[c] - s.truth[c]);
                count += 3.0;
            }
        f.discError[k] = count > 0.0 ? std::sqrt(sum / count) : 1e9;
    }
    // Columns with a full sky height only, away from the ends.
    double most = 0.0;
    for (const auto& column : skyColumns)
        most = std::max(most, column[3]);
    for (int c = 0; c < 3; ++c) {
        double low = 1e9, high = -1e9;
        for (const auto& column : skyColumns)
            if (column[3] >= 0.9 * most) {
                low = std::min(low, column[size_t(c)] / column[3]);
                high = std::max(high, column[size_t(c)] / column[3]);
            }
        f.skyColumnRange[c] = high - low;
    }
    return f;
}

} // namespace tone

class MultiRowStitchTone : public WithPluginHost<bool> {};

TEST_P(MultiRowStitchTone, KeepsTheViewsLevelsAndColours)
{
    const bool vignetted = GetParam();
    ASSERT_GE(vdr::imagePluginHost()->jpegIndex, 0) << "the JPEG plug-in is staged beside the test binary";
    const std::wstring sources = vdr::uiTempFolder() + (vignetted ? L"tone-vignetted" : L"tone-plain");
    vdr::platform::makePrivateFolder(sources + L"/");
    std::vector<std::wstring> files = tone::writeViews(vignetted, sources + L"/");

    vdr::PanoramaState st;
    vdr::PanoramaOptions opt;
    vdr::PanoramaMetadata md;
    opt.pixelType = vdr::kPixelRgba8;
    opt.layout.interpolationMode = 1;
    opt.adaptiveBlending = 1;
    opt.fillGaps = 0;
    std::unique_ptr<vdr::PanoramaMultiRow> p(new vdr::PanoramaMultiRow(L"tone", 1, &st, &opt, &md, {}));
    ASSERT_TRUE(p->loadImages(files, true, nullptr, -1, true));
    p->alignImages(true, true, false, false, true, false, false);
    ASSERT_EQ(st.stage, 10) << "the alignment did not finish";
    ASSERT_EQ(p->selectedImages.size(), size_t(tone::viewCount)) << "every view in one group";

    std::vector<PinholeView> estimated, truth;
    for (int k = 0; k < tone::viewCount; ++k) {
        const vdr::CameraGeometry& g = p->images[size_t(k)]->geometry;
        estimated.push_back({g.yaw, g.pitch, g.roll, g.fieldOfView});
        truth.push_back(tone::view(k));
    }
    const korvane::test::OrientationError o = korvane::test::compareOrientations(estimated, truth);
    EXPECT_LE(o.rmsDegrees, 0.1);

    // Fitted exposures and white balance against the steps, up to one
    // common factor.
    double evOffset = 0.0, redRatio = 0.0, blueRatio = 0.0;
    std::vector<double> ev(tone::viewCount), red(tone::viewCount), blue(tone::viewCount);
    for (int k = 0; k < tone::viewCount; ++k) {
        const vdr::KvRegistration::ExposureCorrection* c = p->images[size_t(k)]->geometry.correction();
        ASSERT_NE(c, nullptr);
        ev[size_t(k)] = std::log2(double(c->exposure)) - tone::steps[k];
        red[size_t(k)] = double(c->fittedWhiteBalance[0]) / (tone::shifted(k) ? tone::shiftedRed : 1.0);
        blue[size_t(k)] = double(c->fittedWhiteBalance[2]) / (tone::shifted(k) ? tone::shiftedBlue : 1.0);
        evOffset += ev[size_t(k)] / tone::viewCount;
        redRatio += red[size_t(k)] / tone::viewCount;
        blueRatio += blue[size_t(k)] / tone::viewCount;
    }
    // The reference: the view the fit holds at its start exposure (the
    // views carry no exposure data, so that is 1).
    int reference = -1;
    for (int k = 0; k < tone::viewCount && reference < 0; ++k)
        if (p->images[size_t(k)]->geometry.correction()->exposure == 1.0f)
            reference = k;
    ASSERT_GE(reference, 0) << "one view keeps its start exposure";
    // The fit reads the blue of the two views shot at another white balance
    // 2 to 2.5 % strong, with each change of the views' places by a
    // hundredth of a degree moving it by some tenths of a percent: their
    // blue keeps a margin above that.
    for (int k = 0; k < tone::viewCount; ++k) {
        EXPECT_NEAR(ev[size_t(k)], evOffset, 0.05) << "exposure of view " << k;
        EXPECT_NEAR(red[size_t(k)] / redRatio, 1.0, 0.025) << "red factor of view " << k;
        EXPECT_NEAR(blue[size_t(k)] / blueRatio, 1.0, tone::shifted(k) ? 0.03 : 0.025) << "blue factor of view " << k;
    }

    p->updateBounds(0);
    ASSERT_TRUE(p->renderToFile());
    ASSERT_NE(p->result, nullptr);
    const std::string png = std::string("tone-") + (vignetted ? "vignetted" : "plain") + ".png";
    const std::wstring savedPath = sources + L"/pano.png";
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    ASSERT_GE(host.pngIndex, 0);
    ASSERT_TRUE(host.save(p->result.get(), nullptr, -1, savedPath, host.pngIndex, nullptr, vdr::kPixelRgba8, 0,
                          p->colorManagement.get(), &p->tonemap, true, false));
    const QImage saved(QString::fromStdWString(savedPath));
    ASSERT_EQ(saved.width(), p->result->getWidth());
    ASSERT_EQ(saved.height(), p->result->getHeight());
    const tone::Figures f = tone::measure(*p->result, saved, p->panoramaRange, o.global, reference, png.c_str());
    const char* channel[3] = {"blue", "green", "red"};
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(f.meanLevel[c] / f.truthLevel[c], 1.0, 0.02)
            << channel[c] << " mean " << f.meanLevel[c] << ", the scene's " << f.truthLevel[c];
        // A column of the sanitizer runs' smaller views averages fewer sky
        // rows, whose 8-bit levels keep more of their rounding's noise.
        EXPECT_LE(f.skyColumnRange[c], korvane::test::kSanitized ? 3.5 : 3.0)
            << channel[c] << " column means along the sky";
    }
    // Over the reference view the panorama keeps that view's colour: no
    // channel's level against the view's differs from green's.
    const double referenceGreen = f.referenceLevel[1] / f.referenceTruth[1];
    for (int c : {0, 2})
        EXPECT_NEAR(f.referenceLevel[c] / f.referenceTruth[c] / referenceGreen, 1.0, 0.015)
            << channel[c] << " against green over the reference view " << reference;
    // Where the scene is flat nothing but the tone is measured: its level,
    // colour and evenness against the truth. The fitted response is steeper
    // than the views' (exposure steps come out up to a tenth too large) and
    // the white-balance fit of each view is good to about 1 %, which leaves
    // the plain set's flat sky one to three levels bluer than the scene
    // (42.9 dB; 48 dB with vignetting): a flat area comes out as one 8-bit
    // level, so its error moves in whole levels.
    EXPECT_GE(f.skyPsnr, 42.5) << "the sky alone";
    // Both bounded by the alignment of the textured part and the views'
    // sampling of the hard sky and disc edges, not by the tone.
    // The release run holds these at full size (39.0 and 38.1 dB, fitted
    // 39.8 and 38.7); the sanitizer runs' smaller views reach 37.8 and
    // 38.3 dB (plain) and look for memory and thread errors, not for the
    // fit's precision.
    EXPECT_GE(f.psnr, korvane::test::kSanitized ? 37.5 : 38.0);
    EXPECT_GE(f.psnrFitted, korvane::test::kSanitized ? 38.0 : 38.6) << "gains " << f.gain[0] << ", " << f.gain[1] << ", " << f.gain[2]
                                  << ", offsets " << f.offset[0] << ", " << f.offset[1] << ", " << f.offset[2];
    // A clipped 255 of the brighter view comes out some ten levels low after
    // its correction and the blend weighs it like any other pixel, so the
    // clipped disc's error follows where the seam crosses it (in the
    // vignetted set it does, 0.6 levels above the other disc); clipped
    // pixels spread into a plateau over the disc would be many levels off.
    EXPECT_LE(f.discError[1], f.discError[0] + 1.0) << "the clipped disc against the one no view clips";
    RecordProperty("psnr", std::to_string(f.psnr));
    RecordProperty("rmsDegrees", std::to_string(o.rmsDegrees));
    RecordProperty("skyPsnr", std::to_string(f.skyPsnr));
    RecordProperty("psnrFitted", std::to_string(f.psnrFitted));
    RecordProperty("meanLevels", std::to_string(f.meanLevel[0]) + " " + std::to_string(f.meanLevel[1]) + " " +
                                     std::to_string(f.meanLevel[2]));
    RecordProperty("truthLevels", std::to_string(f.truthLevel[0]) + " " + std::to_string(f.truthLevel[1]) + " " +
                                      std::to_string(f.truthLevel[2]));
    RecordProperty("skyColumnRange", std::to_string(f.skyColumnRange[0]) + " " +
                                         std::to_string(f.skyColumnRange[1]) + " " +
                                         std::to_string(f.skyColumnRange[2]));
    RecordProperty("discErrors", std::to_string(f.discError[0]) + " " + std::to_string(f.discError[1]));
    // The panorama against its reference view: it keeps the reference's
    // colour, and its level is the views' mean exposure less the 0.18 EV
    // the output levels keep free, not the reference's own.
    RecordProperty("referenceView", reference);
    RecordProperty("referenceLevels", std::to_string(f.referenceLevel[0]) + " " + std::to_string(f.referenceLevel[1]) +
                                          " " + std::to_string(f.referenceLevel[2]));
    RecordProperty("referenceTruthLevels", std::to_string(f.referenceTruth[0]) + " " +
                                               std::to_string(f.referenceTruth[1]) + " " +
                                               std::to_string(f.referenceTruth[2]));
    std::string fitted;
    for (int k = 0; k < tone::viewCount; ++k)
        fitted += std::to_string(ev[size_t(k)] - evOffset) + "/" + std::to_string(red[size_t(k)] / redRatio) + "/" +
                  std::to_string(blue[size_t(k)] / blueRatio) + " ";
    RecordProperty("fitAgainstTruth", fitted);
    p.reset();
    std::error_code ignored;
    fs::remove_all(vdr::platform::toNativePath(sources), ignored);
}

INSTANTIATE_TEST_SUITE_P(Scenes, MultiRowStitchTone, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "vignetted" : "plain";
                         });

// Rendered at half scale, the sanitizer runs' smaller one-row views reach
// 34.7 dB: their limit keeps a margin below that, and the release run holds
// 34.2 at full size.
constexpr double kHalfScalePsnr = korvane::test::kSanitized ? 33.5 : 34.2;

INSTANTIATE_TEST_SUITE_P(Views, MultiRowStitch,
                         ::testing::Values(StitchCase{"oneRow", &oneRow, false, 1.0, 34.3},
                                           StitchCase{"oneRowAdaptive", &oneRow, true, 1.0, 34.3},
                                           StitchCase{"oneRowHalfScale", &oneRow, false, 0.5, kHalfScalePsnr},
                                           StitchCase{"twoRows", &twoRows, true, 1.0, 33.8}),
                         [](const ::testing::TestParamInfo<StitchCase>& info) { return info.param.name; });

} // namespace
