// Headless multi-row stitches of the sets that real cameras make hard:
// exposure brackets with Exif exposure times and clipped bright frames,
// barrel distortion, and sets whose solution collapses. Small JPEG views of
// a textured sphere with known orientations carry their Exif block, go
// through the load, the Exif focal length, the alignment, the alignment
// check and the render, and are checked against the truth.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "matching/MatchingImgPair.h"
#include "panorama/AlignmentCheck.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "panorama/SingleRowUnattended.h"
#include "platform/FileSystem.h"
#include "registration/ImageDistortion.h"
#include "panorama/CameraGeometry.h"
#include "registration/ExposureCorrection.h"
#include "support/JpegTestFile.h"
#include "support/PinholeViews.h"
#include "support/Sanitizers.h"
#include "support/RotationFit.h"
#include "support/SphereJpegViews.h"
#include "support/SphereTexture.h"
#include "support/TestEnvironment.h"

// Last: Qt's keyword macros must not reach the kernel headers.
#include <QImage>

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace multirowhardsetstest {

namespace {

using korvane::test::Mat3;
using korvane::test::PinholeView;
using korvane::test::Vec3;

// Under the sanitizers the same sets at three quarters of the width and
// height.
constexpr int32_t viewW = korvane::test::kSanitized ? 192 : 256, viewH = viewW * 3 / 4;
constexpr double degree = korvane::test::pinholeDegree;

// Horizontal field of view of a view whose 35 mm equivalent focal length
// is this: the full-frame diagonal maps onto the view's diagonal.
double fovOf35mm(double millimetres)
{
    const double pixels = millimetres * std::hypot(viewW, viewH) / std::hypot(36.0, 24.0);
    return 2.0 * std::atan(viewW / 2.0 / pixels) / degree;
}

struct Shot {
    PinholeView view;
    double ev = 0.0;        // exposure relative to the middle frame, stops
    int32_t second = 0;     // capture time
    double k1 = 0.0;        // radial distortion at half the diagonal
};

using korvane::test::ExifFields;

// Puts the Exif block right after the start marker of a JPEG file.
void addExif(const std::wstring& path, const ExifFields& fields)
{
    const std::string native = vdr::platform::toNativePath(path);
    std::ifstream in(native, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ASSERT_GE(bytes.size(), 2u);
    const std::vector<uint8_t> payload = korvane::test::exifPayload(fields);
    const size_t length = payload.size() + 2;
    std::vector<uint8_t> segment = {0xFF, 0xE1, uint8_t(length >> 8), uint8_t(length)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    bytes.insert(bytes.begin() + 2, segment.begin(), segment.end());
    ASSERT_TRUE(korvane::test::writeBytes(path, bytes));
}

// The image radius of an ideal radius r under r (1 + k1 (r / R)^2).
double distortedRadius(double r, double k1, double halfDiagonal)
{
    const double q = r / halfDiagonal;
    return r * (1.0 + k1 * q * q);
}

// The ideal radius of an image radius (Newton steps on the above).
double idealRadius(double rd, double k1, double halfDiagonal)
{
    double r = rd;
    for (int i = 0; i < 20; ++i) {
        const double q = r / halfDiagonal;
        const double g = r * (1.0 + k1 * q * q) - rd;
        r -= g / (1.0 + 3.0 * k1 * q * q);
    }
    return r;
}

// Writes each shot as a JPEG with its Exif block: the sphere's linear
// colour times 2^ev, clipped at white as a camera clips, through sRGB.
std::vector<std::wstring> writeShots(const std::vector<Shot>& shots, const std::wstring& folder, uint32_t focal35)
{
    const korvane::test::SphereTexture texture(3);
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    const double halfDiagonal = std::hypot(viewW / 2.0, viewH / 2.0);
    std::vector<std::wstring> files;
    for (size_t k = 0; k < shots.size(); ++k) {
        const Shot& s = shots[k];
        vdr::StreamImage image(viewW, viewH, vdr::kPixelRgba8, true, 0);
        double r[9];
        korvane::test::rotation(s.view, r);
        const double f = korvane::test::focalOf(s.view, viewW);
        const double gain = std::exp2(s.ev);
        for (int32_t y = 0; y < viewH; ++y) {
            uint8_t* row = image.lockRow(y, false, 0);
            for (int32_t x = 0; x < viewW; ++x) {
                double px = x, py = y;
                if (s.k1 != 0.0) {
                    const double dx = x - (viewW - 1) / 2.0, dy = y - (viewH - 1) / 2.0;
                    const double rd = std::hypot(dx, dy);
                    const double scale = rd > 0.0 ? idealRadius(rd, s.k1, halfDiagonal) / rd : 1.0;
                    px = (viewW - 1) / 2.0 + dx * scale;
                    py = (viewH - 1) / 2.0 + dy * scale;
                }
                double d[3];
                korvane::test::pixelRay(r, f, viewW, viewH, px, py, d);
                const double linear = std::pow(texture(d) / 255.0, 2.2) * gain;
                const auto byte = [](double v) {
                    v = std::clamp(v, 0.0, 1.0);
                    v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
                    return uint8_t(std::lround(255.0 * v));
                };
                row[4 * x + 0] = byte(linear * 0.8);
                row[4 * x + 1] = byte(linear * 0.92);
                row[4 * x + 2] = byte(linear);
                row[4 * x + 3] = 0;
            }
            image.unlockRow(y);
        }
        wchar_t name[32];
        std::swprintf(name, 32, L"shot%03zu.jpg", k);
        const std::wstring path = folder + name;
        EXPECT_TRUE(host.save(&image, nullptr, 300.0, path, host.jpegIndex, nullptr, vdr::kPixelRgba8, 0, nullptr,
                              nullptr, true, false));
        // Exposure times around 1/100 s: 1/400, 1/100, 1/25 for -2, 0, +2.
        ExifFields exif;
        exif.exposureNumerator = uint32_t(std::lround(std::exp2(s.ev + 4.0)));
        exif.exposureDenominator = 1600;
        exif.second = s.second;
        exif.focal35 = focal35;
        addExif(path, exif);
        files.push_back(path);
    }
    return files;
}

Mat3 rotationOf(const PinholeView& v)
{
    double r[9];
    korvane::test::rotation(v.yaw, v.pitch, v.roll, r);
    Mat3 m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[size_t(i)][size_t(j)] = r[3 * i + j];
    return m;
}

PinholeView viewOf(const vdr::InputImage& image)
{
    const vdr::CameraGeometry& g = image.geometry;
    return {g.yaw, g.pitch, g.roll, g.fieldOfView};
}

// The angle in degrees between each fitted and true orientation after the
// one rotation that best maps the fitted frame onto the truth.
std::vector<double> orientationErrors(const std::vector<PinholeView>& fitted, const std::vector<PinholeView>& truth)
{
    std::vector<Vec3> a, b;
    for (size_t k = 0; k < fitted.size(); ++k) {
        const Mat3 e = rotationOf(fitted[k]), t = rotationOf(truth[k]);
        for (size_t axis = 0; axis < 3; ++axis) {
            a.push_back({e[0][axis], e[1][axis], e[2][axis]});
            b.push_back({t[0][axis], t[1][axis], t[2][axis]});
        }
    }
    const Mat3 global = korvane::test::fitRotation(a, b);
    std::vector<double> errors;
    for (size_t k = 0; k < fitted.size(); ++k) {
        const Mat3 e = rotationOf(fitted[k]);
        Mat3 moved{};
        for (size_t i = 0; i < 3; ++i)
            for (size_t j = 0; j < 3; ++j)
                for (size_t m = 0; m < 3; ++m)
                    moved[i][j] += global[i][m] * e[m][j];
        errors.push_back(korvane::test::angleBetweenDegrees(moved, rotationOf(truth[k])));
    }
    return errors;
}

// Their RMS.
double orientationRms(const std::vector<PinholeView>& fitted, const std::vector<PinholeView>& truth)
{
    double sum = 0.0;
    const std::vector<double> errors = orientationErrors(fitted, truth);
    for (double angle : errors)
        sum += angle * angle;
    return std::sqrt(sum / double(errors.size()));
}

// The size in pixels of the largest 4-connected patch of a w x h raster
// whose pixels `clipped` (x, y) accepts.
template <typename Clipped>
int32_t largestClippedPatch(int32_t w, int32_t h, Clipped&& clipped)
{
    std::vector<uint8_t> seen(size_t(w) * size_t(h), 0);
    int32_t largest = 0;
    std::vector<int32_t> stack;
    for (int32_t start = 0; start < w * h; ++start) {
        if (seen[size_t(start)] || !clipped(start % w, start / w))
            continue;
        int32_t size = 0;
        stack.push_back(start);
        seen[size_t(start)] = 1;
        while (!stack.empty()) {
            const int32_t at = stack.back();
            stack.pop_back();
            ++size;
            const int32_t x = at % w, y = at / w;
            const int32_t next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h)
                    continue;
                const int32_t i = n[1] * w + n[0];
                if (!seen[size_t(i)] && clipped(n[0], n[1])) {
                    seen[size_t(i)] = 1;
                    stack.push_back(i);
                }
            }
        }
        largest = std::max(largest, size);
    }
    return largest;
}

// One row of positions every `step` degrees, one shot per exposure of `evs`
// at each, a second apart, with two seconds to turn to the next position.
std::vector<Shot> row(int positions, double step, double fov, const std::vector<double>& evs, double k1 = 0.0)
{
    std::vector<Shot> shots;
    int32_t second = 0;
    for (int k = 0; k < positions; ++k) {
        for (double ev : evs)
            shots.push_back({{k * step, 0.0, 0.0, fov}, ev, second++, k1});
        second += 2;
    }
    return shots;
}

// The bracketed ring a tripod shoots tilted a little down: eight places 45
// degrees apart, each at -2, 0 and +2 EV, 5 degrees below the horizon.
std::vector<Shot> tiltedBracketedRing(double fov)
{
    std::vector<Shot> shots = row(8, 45.0, fov, {-2.0, 0.0, 2.0});
    for (Shot& s : shots)
        s.view.pitch = -5.0;
    return shots;
}

class MultiRowHardSets : public korvane::test::JpegPluginSuite {
protected:
    static void SetUpTestSuite() { setUpHost(L"hard-sets/", folder); }

    // Loads, applies the Exif focal length as the program does, aligns
    // headless and checks the alignment.
    void align(const std::vector<Shot>& shots, uint32_t focal35, const std::wstring& name)
    {
        sub = folder + name + L"/";
        vdr::platform::makePrivateFolder(sub);
        files = writeShots(shots, sub, focal35);
        alignFiles(shots.size());
    }

    // The same for the views already written to `files`.
    void alignFiles(size_t count)
    {
        options.pixelType = vdr::kPixelRgba8;
        options.fillGaps = 0;
        options.outputScale = 1.0;
        panorama = std::make_unique<vdr::PanoramaMultiRow>(L"hard", 1, &state, &options, &metadata,
                                                           vdr::PanoramaMultiRow::PreviewCallback{});
        ASSERT_TRUE(panorama->loadImages(files, true, nullptr, -1, true));
        ASSERT_EQ(panorama->images.size(), count);
        vdr::applyExifFocalLength(options, metadata, true);
        panorama->alignImages(true, true, false, false, true, false, false);
        ASSERT_EQ(state.stage, 10);
        failure = vdr::checkAlignment(*panorama);
    }

    void TearDown() override
    {
        panorama.reset();
        std::error_code ignored;
        std::filesystem::remove_all(vdr::platform::toNativePath(sub), ignored);
    }

    std::vector<PinholeView> fittedViews() const
    {
        std::vector<PinholeView> out;
        for (const vdr::InputImage* image : panorama->images)
            out.push_back(viewOf(*image));
        return out;
    }

    static std::wstring folder;
    std::wstring sub;
    std::vector<std::wstring> files;
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
    std::unique_ptr<vdr::PanoramaMultiRow> panorama;
    vdr::AlignmentFailure failure;
};

std::wstring MultiRowHardSets::folder;

std::vector<PinholeView> truthOf(const std::vector<Shot>& shots)
{
    std::vector<PinholeView> out;
    for (const Shot& s : shots)
        out.push_back(s.view);
    return out;
}

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

TEST_F(MultiRowHardSets, BracketedRowAlignsEachStackAsOnePositionAndFusesIt)
{
    const std::vector<Shot> shots = row(8, 45.0, fovOf35mm(20.0), {-2.0, 0.0, 2.0});
    align(shots, 20, L"brackets");
    ASSERT_FALSE(HasFatalFailure());
    vdr::PanoramaMultiRow& p = *panorama;
    EXPECT_EQ(failure.reason, vdr::AlignmentFailure::kNone) << narrow(failure.detail);
    EXPECT_EQ(p.hdrProperties.bracketSetCount, 8);
    EXPECT_EQ(p.hdrProperties.bracketSize, 3);
    EXPECT_NE(options.hdrMode, 0) << "a bracketed set gets its HDR mode headless";
    ASSERT_EQ(p.selectedImages.size(), shots.size());

    const std::vector<PinholeView> fitted = fittedViews();
    for (size_t k = 0; k < shots.size(); k += 3)
        for (size_t m = 1; m < 3; ++m) {
            const double apart = korvane::test::angleBetweenDegrees(rotationOf(fitted[k]), rotationOf(fitted[k + m]));
            EXPECT_LE(apart, 0.01) << "frame " << m << " of the stack at " << k;
        }
    const double rms = orientationRms(fitted, truthOf(shots));
    EXPECT_LE(rms, 0.05);
    EXPECT_NEAR(fitted[0].fov, fovOf35mm(20.0), 0.005 * fovOf35mm(20.0));
    RecordProperty("rmsDegrees", std::to_string(rms));

    // The exposure fit orders every stack's frames by their exposure.
    double spread = 0.0;
    for (size_t k = 0; k < shots.size(); k += 3) {
        const auto* dark = p.images[k]->geometry.correction();
        const auto* middle = p.images[k + 1]->geometry.correction();
        const auto* bright = p.images[k + 2]->geometry.correction();
        ASSERT_TRUE(dark && middle && bright);
        EXPECT_LT(dark->exposure, middle->exposure) << "stack at " << k;
        EXPECT_LT(middle->exposure, bright->exposure) << "stack at " << k;
        spread += std::log2(bright->exposure / dark->exposure) / 6.0;
    }
    RecordProperty("fittedStops", std::to_string(spread));

    p.updateBounds(0);
    ASSERT_TRUE(p.renderToFile());
    ASSERT_NE(p.result, nullptr);
    vdr::StreamImage& result = *p.result;
    const int32_t w = result.getWidth(), h = result.getHeight();
    // The views cover a band all round the horizon, as high as one view.
    const double extent[4] = {p.panoramaRange.extent[0], p.panoramaRange.extent[1], p.panoramaRange.extent[2],
                              p.panoramaRange.extent[3]};
    const double vfov = 2.0 * std::atan(std::tan(fovOf35mm(20.0) * degree / 2.0) * viewH / viewW) / degree;
    int64_t covered = 0, inBand = 0;
    QImage picture(w, h, QImage::Format_RGB32);
    std::vector<uint8_t> bytes(size_t(w) * size_t(h) * 3);
    const auto srgb = [](float linear) {
        const double s = std::clamp(double(linear), 0.0, 1.0);
        return int(std::lround(255.0 * (s <= 0.0031308 ? 12.92 * s : 1.055 * std::pow(s, 1 / 2.4) - 0.055)));
    };
    for (int32_t y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const vdr::half*>(result.lockRow(y, true, 0));
        const double tilt = extent[2] + (y + 0.5) * (extent[3] - extent[2]) / h;
        for (int32_t x = 0; x < w; ++x) {
            float v[4];
            for (int c = 0; c < 4; ++c)
                v[c] = vdr::halfToFloatTable(line[4 * x + c].bits);
            const int b = srgb(v[0]), g = srgb(v[1]), r = srgb(v[2]);
            picture.setPixel(x, y, qRgb(r, g, b));
            uint8_t* px = &bytes[(size_t(y) * size_t(w) + size_t(x)) * 3];
            px[0] = uint8_t(b), px[1] = uint8_t(g), px[2] = uint8_t(r);
            // Half a degree inside the band's edges, where every view reaches.
            if (std::abs(tilt) < vfov / 2.0 - 0.5) {
                ++inBand;
                covered += v[3] > 0.99f ? 1 : 0;
            }
        }
        result.unlockRow(y);
    }
    if (const char* out = std::getenv("KORVANE_TEST_PNG_DIR"))
        picture.save(QString::fromStdString(std::string(out) + "/hard-sets-brackets.png"));
    EXPECT_NEAR(extent[1] - extent[0], 360.0, 3.6) << "the band goes all round";
    ASSERT_GT(inBand, 0);
    EXPECT_GE(double(covered) / double(inBand), 0.9) << "the fused result covers the views";

    // No clipped plateau larger than the 0 EV frames have (the panorama's
    // scale is about the views' own).
    const int32_t resultPlateau = largestClippedPatch(w, h, [&](int32_t x, int32_t y) {
        const uint8_t* px = &bytes[(size_t(y) * size_t(w) + size_t(x)) * 3];
        return px[0] >= 250 && px[1] >= 250 && px[2] >= 250;
    });
    int32_t middlePlateau = 0;
    for (size_t k = 1; k < shots.size(); k += 3) {
        const QImage middle(QString::fromStdWString(files[k]));
        ASSERT_FALSE(middle.isNull());
        middlePlateau = std::max(middlePlateau, largestClippedPatch(middle.width(), middle.height(),
                                                                    [&](int32_t x, int32_t y) {
                                                                        const QRgb c = middle.pixel(x, y);
                                                                        return qRed(c) >= 250 && qGreen(c) >= 250 &&
                                                                               qBlue(c) >= 250;
                                                                    }));
    }
    EXPECT_LE(resultPlateau, std::max(middlePlateau, 4)) << "clipped plateau in the result";
}

// The headless single-row stitch of a bracketed row: the frames of one
// position must not be laid out end to end (three times the circle for
// these 18 frames); the row either spans one circle or fails with a message.
TEST_F(MultiRowHardSets, BracketedRowThroughTheSingleRowStitchSpansOneCircleOrFails)
{
    sub = folder + L"brackets-row/";
    vdr::platform::makePrivateFolder(sub);
    files = writeShots(row(6, 60.0, fovOf35mm(20.0), {-2.0, 0.0, 2.0}), sub, 20);
    auto p = std::make_unique<vdr::singlerow::PanoramaSingleRow>(L"row", 1, &state, &options, &metadata);
    ASSERT_TRUE(p->loadImages(files, true, nullptr, 3, true));
    const vdr::singlerow::UnattendedStitch r = vdr::singlerow::stitchUnattended(*p, metadata);
    if (r.ok) {
        RecordProperty("span", std::to_string(r.angle));
        EXPECT_NEAR(r.angle, 360.0, 3.6) << "the single-row layout of the bracketed set";
    } else {
        EXPECT_FALSE(r.message.empty()) << "a failed stitch says why";
        RecordProperty("message", narrow(r.message));
    }
}

TEST_F(MultiRowHardSets, BarrelDistortionIsFittedByTheDefaultLensFit)
{
    // The default lens kind of a new document (1) frees the radial
    // polynomial in the final passes: no option is needed.
    EXPECT_EQ(options.mrBarrelMode, 1);
    EXPECT_EQ(options.fixedLensGeometry, 0);
    const double k1 = -0.08;
    const std::vector<Shot> shots = row(10, 36.0, fovOf35mm(28.0), {0.0}, k1);
    align(shots, 28, L"barrel");
    ASSERT_FALSE(HasFatalFailure());
    vdr::PanoramaMultiRow& p = *panorama;
    EXPECT_EQ(failure.reason, vdr::AlignmentFailure::kNone) << narrow(failure.detail);
    ASSERT_EQ(p.selectedImages.size(), shots.size());
    // The release run holds the real limits at full size. The sanitizer
    // runs' smaller views reach 0.12 degrees and a distortion 12 % off
    // there: their limits keep a margin above that, they look for memory
    // and thread errors, not for the fit's precision.
    const double rmsLimit = korvane::test::kSanitized ? 0.18 : 0.05;
    const double distortionTolerance = korvane::test::kSanitized ? 0.2 : 0.1;
    const double rms = orientationRms(fittedViews(), truthOf(shots));
    EXPECT_LE(rms, rmsLimit);
    RecordProperty("rmsDegrees", std::to_string(rms));

    // The model keeps the circle through the middle of the shorter sides
    // fixed: compare the scale at the corner relative to that circle.
    const double halfDiagonal = std::hypot(viewW / 2.0, viewH / 2.0), halfShort = viewH / 2.0;
    const double cornerImage = distortedRadius(halfDiagonal, k1, halfDiagonal);
    const double truthRatio = (idealRadius(cornerImage, k1, halfDiagonal) / cornerImage) /
                              (idealRadius(halfShort, k1, halfDiagonal) / halfShort);
    const vdr::KvRegistration::ImageDistortion* lens = p.images[0]->geometry.distortion.get();
    ASSERT_NE(lens, nullptr) << "the lens fit gave the image a distortion";
    const double fittedRatio = lens->radialFactor(cornerImage / halfShort);
    EXPECT_NEAR(fittedRatio - 1.0, truthRatio - 1.0, distortionTolerance * std::abs(truthRatio - 1.0));
    RecordProperty("distortion", std::to_string(fittedRatio - 1.0));
    // The distortion is centred: the fit leaves its centre in the middle,
    // where a free centre and a common tilt of the row would trade off.
    EXPECT_EQ(lens->shiftXWide, 0.0);
    EXPECT_EQ(lens->shiftYWide, 0.0);
}

TEST_F(MultiRowHardSets, TheCheckFailsFocalLengthsTheViewsCannotHave)
{
    align(row(8, 45.0, fovOf35mm(28.0), {0.0}), 28, L"check");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(failure.reason, vdr::AlignmentFailure::kNone) << narrow(failure.detail);
    struct Edit {
        double fieldOfView;
        const char* what;
    };
    // 160 degrees: the lens bound of 3.7 mm; 30 degrees: twice the Exif
    // focal length and the end of its search range.
    for (const Edit& e : {Edit{160.0, "swollen to the lens bound"}, Edit{30.0, "far from the Exif focal length"}}) {
        for (vdr::InputImage* image : panorama->images)
            image->geometry.fieldOfView = e.fieldOfView;
        const vdr::AlignmentFailure f = vdr::checkAlignment(*panorama);
        EXPECT_EQ(f.reason, vdr::AlignmentFailure::kFocalLength) << e.what;
        EXPECT_EQ(f.message.rfind(L"Die Bilder im Panorama stimmen nur schlecht", 0), 0u) << e.what;
    }
}

// A bracketed ring as a tripod shoots it, tilted a little down: every
// stack where its photographs match, within a tenth of a degree, and the
// rendered band without a stretch that no view covers.
TEST_F(MultiRowHardSets, ATiltedBracketedRingLaysEveryStackInItsPlaceWithoutAGap)
{
    const std::vector<Shot> shots = tiltedBracketedRing(fovOf35mm(24.0));
    options.outputScale = 0.5;
    align(shots, 24, L"tilted-brackets");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(failure.reason, vdr::AlignmentFailure::kNone) << narrow(failure.detail);
    ASSERT_EQ(panorama->selectedImages.size(), shots.size());
    const std::vector<double> errors = orientationErrors(fittedViews(), truthOf(shots));
    for (size_t k = 0; k < errors.size(); ++k)
        EXPECT_LE(errors[k], 0.1) << "frame " << k % 3 << " of the stack at " << shots[k].view.yaw << " degrees";
    RecordProperty("rmsDegrees", std::to_string(orientationRms(fittedViews(), truthOf(shots))));

    vdr::PanoramaMultiRow& p = *panorama;
    p.options->outputScale = 0.5;
    p.updateBounds(0);
    ASSERT_TRUE(p.renderToFile());
    ASSERT_NE(p.result, nullptr);
    vdr::StreamImage& result = *p.result;
    const int32_t w = result.getWidth(), h = result.getHeight();
    EXPECT_NEAR(p.panoramaRange.extent[1] - p.panoramaRange.extent[0], 360.0, 3.6) << "the band goes all round";
    // A column of the result that no view reaches from top to bottom.
    std::vector<uint8_t> reached(size_t(w), 0);
    for (int32_t y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const vdr::half*>(result.lockRow(y, true, 0));
        for (int32_t x = 0; x < w; ++x)
            reached[size_t(x)] |= vdr::halfToFloatTable(line[4 * x + 3].bits) > 0.5f ? 1 : 0;
        result.unlockRow(y);
    }
    EXPECT_EQ(std::count(reached.begin(), reached.end(), 0), 0) << "columns of the band no view covers";
}

// The consistency check on a bracketed ring whose placement is broken on
// purpose after a good alignment, as a fit gone wrong leaves it: one stack
// turned 105 degrees along the row, its links to the neighbours kept (they
// disagree with it) or dropped as a rejected pair leaves the document (the
// stack's own place is then a gap). The fit's stored error knows nothing
// of either; the check measures the orientations and names the views.
TEST_F(MultiRowHardSets, TheConsistencyCheckFailsABrokenStackPlacementNamingTheViews)
{
    const std::vector<Shot> shots = tiltedBracketedRing(fovOf35mm(20.0));
    align(shots, 20, L"broken");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(failure.reason, vdr::AlignmentFailure::kNone) << narrow(failure.detail);
    ASSERT_EQ(panorama->selectedImages.size(), shots.size());
    const size_t moved = 2; // the stack of frames 6, 7 and 8, at 90 degrees
    auto inMoved = [&](int32_t index) { return size_t(index) / 3 == moved; };
    struct Case {
        const char* name;
        bool dropLinks;
        vdr::AlignmentFailure::Reason reason;
        std::vector<size_t> named; // frames one of which the message names, for each of its two views
    };
    const Case cases[] = {
        {"links kept", false, vdr::AlignmentFailure::kDisagreement, {6, 7, 8}},
        {"links dropped", true, vdr::AlignmentFailure::kGap, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t k = 3 * moved; k < 3 * moved + 3; ++k)
            panorama->images[k]->geometry.yaw += 105.0;
        if (c.dropLinks) {
            std::vector<vdr::MatchingImgPair*> links;
            for (const auto& pair : panorama->imageMatch.pairs.pairs)
                if (inMoved(pair->index1) != inMoved(pair->index2))
                    links.push_back(pair.get());
            ASSERT_FALSE(links.empty());
            for (vdr::MatchingImgPair* pair : links)
                panorama->imageMatch.pairs.remove(pair);
            panorama->imageMatch.updateGroups();
        }
        const vdr::AlignmentFailure broken = vdr::checkAlignment(*panorama);
        EXPECT_EQ(broken.reason, c.reason) << narrow(broken.detail);
        RecordProperty(c.name, narrow(broken.detail));
        // The message names the stack's frame and the view it disagrees
        // with, or the two views on either side of the gap.
        size_t named = 0;
        for (size_t k = 0; k < files.size(); ++k)
            if (broken.message.find(files[k] + L" ") != std::wstring::npos)
                ++named;
        EXPECT_EQ(named, 2u) << narrow(broken.message);
        if (!c.named.empty()) {
            bool stackNamed = false;
            for (size_t k : c.named)
                stackNamed = stackNamed || broken.message.find(files[k]) != std::wstring::npos;
            EXPECT_TRUE(stackNamed) << narrow(broken.message);
        } else {
            // The gap lies between the stack's two neighbours.
            bool left = false, right = false;
            for (size_t k = 0; k < 3; ++k) {
                left = left || broken.message.find(files[3 * (moved - 1) + k]) != std::wstring::npos;
                right = right || broken.message.find(files[3 * (moved + 1) + k]) != std::wstring::npos;
            }
            EXPECT_TRUE(left && right) << narrow(broken.message);
        }
        for (size_t k = 3 * moved; k < 3 * moved + 3; ++k)
            panorama->images[k]->geometry.yaw -= 105.0;
    }
}

// A false link through the whole alignment: a pair whose control points are
// those of the first two positions, given to the first position's frame and
// a frame four positions on, as a repeated structure can match them. The
// registration believes it, lays two stacks on two others and drops the
// links that contradict it, with a small error; the check finds the views
// laid on one place that no control points join, and names them.
TEST_F(MultiRowHardSets, AStackLaidOnAnotherByAFalseLinkFailsTheCheckNamingTheViews)
{
    const std::vector<Shot> shots = tiltedBracketedRing(fovOf35mm(20.0));
    sub = folder + L"false-link/";
    vdr::platform::makePrivateFolder(sub);
    files = writeShots(shots, sub, 20);
    options.pixelType = vdr::kPixelRgba8;
    options.fillGaps = 0;
    panorama = std::make_unique<vdr::PanoramaMultiRow>(L"false", 1, &state, &options, &metadata,
                                                       vdr::PanoramaMultiRow::PreviewCallback{});
    ASSERT_TRUE(panorama->loadImages(files, true, nullptr, -1, true));
    vdr::applyExifFocalLength(options, metadata, true);
    panorama->featureExtractionAndDescription();
    panorama->matchFeatures();
    ASSERT_EQ(state.stage, 3);
    const vdr::MatchingImgPair* model = nullptr;
    for (const auto& pair : panorama->imageMatch.pairs.pairs)
        if (!pair->stackPair && pair->index1 / 3 == 0 && pair->index2 / 3 == 1)
            model = pair.get();
    ASSERT_NE(model, nullptr) << "the first two positions are linked";
    std::unique_ptr<vdr::MatchingImgPair> link = model->copy();
    link->index2 = 3 * 4;
    panorama->imageMatch.pairs.append(std::move(link));
    panorama->imageMatch.updateGroups();
    panorama->alignImages(true, true, false, false, true, false, false);
    ASSERT_EQ(state.stage, 10);
    const vdr::AlignmentFailure broken = vdr::checkAlignment(*panorama);
    RecordProperty("detail", narrow(broken.detail));
    EXPECT_NE(broken.reason, vdr::AlignmentFailure::kNone)
        << "fitted error " << panorama->imageMatch.largestGroup()->rmsError << ", RMS against the truth "
        << orientationRms(fittedViews(), truthOf(shots)) << " degrees";
    size_t named = 0;
    for (const std::wstring& file : files)
        named += broken.message.find(file + L" ") != std::wstring::npos ? 1 : 0;
    EXPECT_EQ(named, 2u) << narrow(broken.message);
}

// A stack laid on another camera place's through a false stack link, as a
// repeated structure met at one place of two views makes it: the frames
// lie on one place and a chain of control points joins them, the links
// that contradict it are gone and the other places spread round the ring
// so that no stretch is left uncovered, as a fit on a wider field of view
// leaves them. Only what the frames show tells that they are no stack:
// the check compares their pictures and names two of them.
TEST_F(MultiRowHardSets, AStackLaidOnAnotherWithAFalseChainFailsTheCheckByItsPicture)
{
    const std::vector<Shot> shots = tiltedBracketedRing(fovOf35mm(20.0));
    align(shots, 20, L"false-chain");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(failure.reason, vdr::AlignmentFailure::kNone) << narrow(failure.detail);
    vdr::PanoramaMultiRow& p = *panorama;
    ASSERT_EQ(p.selectedImages.size(), shots.size());
    EXPECT_EQ(vdr::checkConsistency(p).reason, vdr::AlignmentFailure::kNone) << "the stacks agree with their pictures";

    const int32_t moved = 2, onto = 5; // the stacks of frames 6 to 8 and 15 to 17
    const auto stackOf = [](int32_t index) { return index / 3; };
    std::vector<vdr::MatchingImgPair*> across;
    const vdr::MatchingImgPair* model = nullptr;
    for (const auto& pair : p.imageMatch.pairs.pairs) {
        if (stackOf(pair->index1) != stackOf(pair->index2))
            across.push_back(pair.get());
        else if (stackOf(pair->index1) == onto && !model)
            model = pair.get();
    }
    ASSERT_NE(model, nullptr) << "the frames of a stack are linked";
    for (vdr::MatchingImgPair* pair : across)
        p.imageMatch.pairs.remove(pair);
    std::unique_ptr<vdr::MatchingImgPair> link = model->copy();
    link->index1 = 3 * moved;
    p.imageMatch.pairs.append(std::move(link));
    p.imageMatch.updateGroups();
    // Seven places left, spread evenly round the ring; the moved stack on
    // the fourth of them.
    const vdr::CameraGeometry& target = p.images[size_t(3 * onto)]->geometry;
    for (size_t k = 0; k < p.images.size(); ++k) {
        vdr::CameraGeometry& g = p.images[k]->geometry;
        int32_t place = stackOf(int32_t(k));
        if (place == moved)
            place = onto;
        g.pitch = target.pitch;
        g.roll = target.roll;
        g.yaw = (place > moved ? place - 1 : place) * 360.0 / 7.0;
    }
    const vdr::AlignmentFailure broken = vdr::checkConsistency(p);
    RecordProperty("detail", narrow(broken.detail));
    EXPECT_EQ(broken.reason, vdr::AlignmentFailure::kOnTop) << narrow(broken.detail);
    bool movedNamed = false, ontoNamed = false;
    for (size_t k = 0; k < 3; ++k) {
        movedNamed = movedNamed || broken.message.find(files[3 * moved + k] + L" ") != std::wstring::npos;
        ontoNamed = ontoNamed || broken.message.find(files[3 * onto + k] + L" ") != std::wstring::npos;
    }
    EXPECT_TRUE(movedNamed && ontoNamed) << narrow(broken.message);
}

// A frame laid away from the frames of its own view by a false link, the
// links that contradicted it gone: its own place stays covered by the
// others of its stack, and where it lies it is on no other view's place,
// so no control points and no uncovered stretch tell. Its pixels do: it
// agrees with its stack mates pixel for pixel, and the check names it and
// one of them.
TEST_F(MultiRowHardSets, AFrameLaidAwayFromItsStackMatesFailsTheCheck)
{
    const std::vector<Shot> shots = tiltedBracketedRing(fovOf35mm(20.0));
    align(shots, 20, L"split-view");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(failure.reason, vdr::AlignmentFailure::kNone) << narrow(failure.detail);
    vdr::PanoramaMultiRow& p = *panorama;
    ASSERT_EQ(p.selectedImages.size(), shots.size());

    const int32_t frame = 3 * 2 + 1; // the middle frame of the third stack
    std::vector<vdr::MatchingImgPair*> touching;
    for (const auto& pair : p.imageMatch.pairs.pairs)
        if (pair->index1 == frame || pair->index2 == frame)
            touching.push_back(pair.get());
    ASSERT_FALSE(touching.empty());
    for (vdr::MatchingImgPair* pair : touching)
        p.imageMatch.pairs.remove(pair);
    p.imageMatch.updateGroups();
    // Half way between the fifth and the sixth place: no other view's
    // centre within a few degrees, and the ring covered all round.
    vdr::CameraGeometry& g = p.images[size_t(frame)]->geometry;
    const vdr::CameraGeometry& fifth = p.images[size_t(3 * 4)]->geometry;
    const vdr::CameraGeometry& sixth = p.images[size_t(3 * 5)]->geometry;
    const double between = fifth.yaw + 0.5 * std::remainder(sixth.yaw - fifth.yaw, 360.0);
    g.yaw = std::fmod(between + 360.0, 360.0);
    g.pitch = fifth.pitch;
    g.roll = fifth.roll;
    const vdr::AlignmentFailure broken = vdr::checkConsistency(p);
    RecordProperty("detail", narrow(broken.detail));
    EXPECT_EQ(broken.reason, vdr::AlignmentFailure::kSplitView) << narrow(broken.detail);
    EXPECT_NE(broken.message.find(files[size_t(frame)] + L" "), std::wstring::npos) << narrow(broken.message);
    bool mateNamed = false;
    for (int32_t mate : {frame - 1, frame + 1})
        mateNamed = mateNamed || broken.message.find(files[size_t(mate)] + L" ") != std::wstring::npos;
    EXPECT_TRUE(mateNamed) << narrow(broken.message);
}

// A landscape photograph wrapped round the horizon: over half the circle,
// and mirrored over the other half so that the seam continues. It brings
// what real views have and the textured sphere lacks: treetops and
// ridges that repeat, a flat sky, soft detail. Rows are the tangent of the
// elevation, the level line a little above the middle.
class WrappedPhoto {
public:
    // pixelsPerRadian: the photograph's scale on the cylinder.
    bool load(const std::wstring& path, double pixelsPerRadian)
    {
        const QImage source(QString::fromStdWString(path));
        if (source.isNull())
            return false;
        const int w = int(std::lround(pixelsPerRadian * 180.0 * degree));
        image_ = source.scaledToWidth(w, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
        radius_ = pixelsPerRadian;
        level_ = image_.height() * 0.36;
        for (int i = 0; i < 256; ++i) {
            const double v = i / 255.0;
            linear_[size_t(i)] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return true;
    }

    // Linear R, G, B of the unit direction d (x right, y down, z forward),
    // bilinear.
    void colour(const double* d, double* rgb) const
    {
        const int w = image_.width(), h = image_.height();
        double a = std::atan2(d[0], d[2]);
        if (a < 0.0)
            a += 360.0 * degree;
        double u = a * radius_;
        if (u >= w)
            u = 2.0 * w - u;
        u = std::clamp(u - 0.5, 0.0, w - 1.001);
        const double v = std::clamp(d[1] / std::hypot(d[0], d[2]) * radius_ + level_ - 0.5, 0.0, h - 1.001);
        const int x0 = std::min(int(u), w - 2), y0 = std::min(int(v), h - 2);
        const double fx = u - x0, fy = v - y0;
        const QRgb* top = reinterpret_cast<const QRgb*>(image_.constScanLine(y0)) + x0;
        const QRgb* bottom = reinterpret_cast<const QRgb*>(image_.constScanLine(y0 + 1)) + x0;
        const auto mix = [&](int (*channel)(QRgb)) {
            const double upper = linear_[size_t(channel(top[0]))] * (1 - fx) + linear_[size_t(channel(top[1]))] * fx;
            const double lower =
                linear_[size_t(channel(bottom[0]))] * (1 - fx) + linear_[size_t(channel(bottom[1]))] * fx;
            return upper * (1 - fy) + lower * fy;
        };
        rgb[0] = mix(qRed);
        rgb[1] = mix(qGreen);
        rgb[2] = mix(qBlue);
    }

private:
    QImage image_;
    double radius_ = 0.0, level_ = 0.0;
    std::array<double, 256> linear_{};
};

// A camera's response to linear light times 2^ev: a shoulder below white,
// clipped at white, through the sRGB curve.
uint8_t cameraByte(double linear, double ev)
{
    double v = linear * std::exp2(ev);
    v = v < 0.8 ? v : 0.8 + 0.2 * std::tanh((v - 0.8) / 0.2);
    v = std::clamp(v, 0.0, 1.0);
    v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
    return uint8_t(std::lround(255.0 * v));
}

struct PhotoRingCase {
    const char* name;
    // The photograph's scale against the views': below 1 its detail is
    // softer than theirs, as in views cut from a spherical photograph.
    double sharpness;
    // The files named in an order that is neither the positions' nor the
    // exposures', without capture times: what the views show must tell the
    // stacks apart.
    bool shuffled = false;
};

class MultiRowPhotoRing : public MultiRowHardSets, public ::testing::WithParamInterface<PhotoRingCase> {};

// Eight positions 45 degrees apart at -5 degrees pitch, each shot at 0, -2
// and +2 EV one after the other, JPEG files with their Exif exposure
// times. A treetop that the scene repeats at about the same place of the
// views of two positions two steps apart matched as a patch of points that
// barely move; taken for two frames of one stack, it laid three stacks
// onto others (the same ring at twice the view size passed the check: the
// links it was left with agreed). Every frame must lie within a tenth of a
// degree of its place and the check must pass.
TEST_P(MultiRowPhotoRing, BracketedRingOfAPhotographLaysEveryStackInItsPlace)
{
    const PhotoRingCase& c = GetParam();
    const std::wstring photoPath = L"/usr/share/backgrounds/aitzgorri_by_Aitzol_Berasategi.jpg";
    constexpr int32_t w = 512, h = 384;
    constexpr double fov = 69.0;
    const double f = w * 0.5 / std::tan(fov * 0.5 * degree);
    WrappedPhoto photo;
    if (!photo.load(photoPath, f * c.sharpness))
        GTEST_SKIP() << "the photograph " << narrow(photoPath) << " (Debian package lomiri-wallpapers) is missing";
    std::vector<Shot> shots;
    int32_t second = 0;
    for (int k = 0; k < 8; ++k) {
        for (double ev : {0.0, -2.0, 2.0})
            shots.push_back({{8.7 + 45.0 * k, -5.0, 0.0, fov}, ev, second++, 0.0});
        second += 2;
    }
    sub = folder + L"photo-" + std::wstring(c.name, c.name + std::strlen(c.name)) + L"/";
    vdr::platform::makePrivateFolder(sub);
    // The name of shot k: its own number, or a number of the shuffled order
    // (seven is prime to the 24 shots, so every name is taken once).
    const auto nameOf = [&](size_t k) { return c.shuffled ? k * 7 % shots.size() : k; };
    for (size_t k = 0; k < shots.size(); ++k) {
        const Shot& s = shots[k];
        korvane::test::JpegContent jpeg;
        jpeg.width = w;
        jpeg.height = h;
        jpeg.quality = 85;
        jpeg.pixels.resize(size_t(w) * size_t(h) * 3);
        double r[9];
        korvane::test::rotation(s.view, r);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                double d[3], rgb[3];
                korvane::test::pixelRay(r, f, w, h, x, y, d);
                photo.colour(d, rgb);
                for (size_t ch = 0; ch < 3; ++ch)
                    jpeg.pixels[(size_t(y) * size_t(w) + size_t(x)) * 3 + ch] = cameraByte(rgb[ch], s.ev);
            }
        ExifFields exif;
        exif.exposureNumerator = uint32_t(std::lround(std::exp2(s.ev + 4.0)));
        exif.exposureDenominator = 1600;
        exif.second = c.shuffled ? -1 : s.second;
        exif.focal35 = uint32_t(std::lround(18.0 / std::tan(fov * 0.5 * degree)));
        jpeg.app1.push_back(korvane::test::exifPayload(exif));
        wchar_t name[32];
        std::swprintf(name, 32, L"IMG_%04zu.jpg", nameOf(k) + 1);
        ASSERT_TRUE(korvane::test::writeBytes(sub + name, korvane::test::encodeJpeg(jpeg)));
    }
    // The files in the order of their names, as a folder lists them, and
    // the shots in that order.
    std::vector<Shot> named(shots.size());
    for (size_t k = 0; k < shots.size(); ++k)
        named[nameOf(k)] = shots[k];
    shots = named;
    for (size_t k = 0; k < shots.size(); ++k) {
        wchar_t name[32];
        std::swprintf(name, 32, L"IMG_%04zu.jpg", k + 1);
        files.push_back(sub + name);
    }
    alignFiles(shots.size());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(panorama->hdrProperties.bracketSetCount, 8);
    EXPECT_EQ(failure.reason, vdr::AlignmentFailure::kNone) << narrow(failure.detail);
    ASSERT_EQ(panorama->selectedImages.size(), shots.size());
    const std::vector<double> errors = orientationErrors(fittedViews(), truthOf(shots));
    for (size_t k = 0; k < errors.size(); ++k)
        EXPECT_LE(errors[k], 0.1) << "frame " << k % 3 << " of the stack at " << shots[k].view.yaw << " degrees";
    RecordProperty("rmsDegrees", std::to_string(orientationRms(fittedViews(), truthOf(shots))));
}

INSTANTIATE_TEST_SUITE_P(Photo, MultiRowPhotoRing,
                         ::testing::Values(PhotoRingCase{"halfDetail", 0.5},
                                           PhotoRingCase{"shuffledWithoutCaptureTimes", 0.5, true}),
                         [](const ::testing::TestParamInfo<PhotoRingCase>& info) { return info.param.name; });

// Two brackets shot at one camera place, as for a scene that moved during
// the first: their frames show one view, and the matches between the two
// brackets, all over the frame, join them into one stack.
TEST_F(MultiRowHardSets, TwoBracketsAtOnePlaceFormOneStack)
{
    std::vector<Shot> shots = row(2, 0.0, fovOf35mm(24.0), {-2.0, 0.0, 2.0});
    align(shots, 24, L"one-place");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(failure.reason, vdr::AlignmentFailure::kNone) << narrow(failure.detail);
    ASSERT_EQ(panorama->selectedImages.size(), shots.size()) << "every frame joins the panorama";
    const std::vector<PinholeView> fitted = fittedViews();
    for (size_t k = 1; k < shots.size(); ++k)
        EXPECT_LE(korvane::test::angleBetweenDegrees(rotationOf(fitted[0]), rotationOf(fitted[k])), 0.05) << k;
}

// A large image that belongs to no panorama among the views of a ring: it
// is left out and the ring stitches. When one detection scale for all
// images followed the largest, it shrank every view below the size its
// features are found at, and none connected.
TEST_F(MultiRowHardSets, ALargeUnrelatedImageIsLeftOutAndTheRingStitches)
{
    sub = folder + L"large/";
    vdr::platform::makePrivateFolder(sub);
    const std::vector<Shot> shots = row(8, 45.0, fovOf35mm(28.0), {0.0});
    files = writeShots(shots, sub, 28);
    // Eight times the views' width: blank, as a scan of a white page.
    const int32_t side = 8 * viewW;
    const std::wstring large = sub + L"large.jpg";
    korvane::test::saveJpegView(
        side, side, [](int32_t, int32_t, uint8_t* bgr) { bgr[0] = bgr[1] = bgr[2] = 235; }, large);
    files.push_back(large);
    options.pixelType = vdr::kPixelRgba8;
    options.fillGaps = 0;
    options.outputScale = 1.0;
    panorama = std::make_unique<vdr::PanoramaMultiRow>(L"large", 1, &state, &options, &metadata,
                                                       vdr::PanoramaMultiRow::PreviewCallback{});
    ASSERT_TRUE(panorama->loadImages(files, true, nullptr, -1, true));
    ASSERT_EQ(panorama->images.size(), files.size());
    // The views are searched at their own size, the large image at the
    // detection size.
    const int32_t d = options.registrationConfig.detectorKind != 0 ? options.registrationConfig.pyramidDetectionSize
                                                                   : options.registrationConfig.detectionSize;
    ASSERT_LT(viewW, d);
    EXPECT_EQ(panorama->detectionScaleOf(viewW, viewH), 1.0);
    EXPECT_DOUBLE_EQ(panorama->detectionScaleOf(side, side), double(d) / side);
    vdr::applyExifFocalLength(options, metadata, true);
    panorama->alignImages(true, true, false, false, true, false, false);
    ASSERT_EQ(state.stage, 10);
    failure = vdr::checkAlignment(*panorama);
    EXPECT_EQ(failure.reason, vdr::AlignmentFailure::kNone) << narrow(failure.detail);
    const std::vector<const vdr::InputImage*> left = vdr::unconnectedImages(*panorama);
    ASSERT_EQ(left.size(), 1u) << "only the large image is left out";
    EXPECT_EQ(left[0], panorama->images.back());
    ASSERT_EQ(panorama->selectedImages.size(), shots.size());
    std::vector<PinholeView> fitted = fittedViews();
    fitted.pop_back();
    // A pixel of the sanitizer runs' smaller views is a third wider, and so
    // is the fit's error.
    EXPECT_LE(orientationRms(fitted, truthOf(shots)), korvane::test::kSanitized ? 0.07 : 0.05);
}

// What an alignment leaves of the views it connected.
struct AlignedViews {
    std::vector<std::array<double, 4>> orientations; // yaw, pitch, roll, field of view
    int width = 0, height = 0;
};

AlignedViews alignedViews(vdr::PanoramaMultiRow& panorama, const std::vector<size_t>& indices)
{
    AlignedViews out;
    for (size_t i : indices) {
        const vdr::CameraGeometry& g = panorama.images[i]->geometry;
        out.orientations.push_back({g.yaw, g.pitch, g.roll, g.fieldOfView});
    }
    panorama.outputSize(out.width, out.height);
    return out;
}

// A detailed picture of nothing the ring shows: blocks of three sizes with
// levels from a fixed hash, so that it holds as many features as a view.
void saveUnrelatedPicture(const std::wstring& path)
{
    auto hash = [](uint32_t x, uint32_t y, uint32_t salt) {
        uint32_t h = x * 0x9E3779B1u ^ (y + salt) * 0x85EBCA77u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
        return h & 0xFFu;
    };
    korvane::test::saveJpegView(
        viewW, viewH,
        [&](int32_t x, int32_t y, uint8_t* bgr) {
            const uint32_t v = (hash(uint32_t(x) / 24, uint32_t(y) / 24, 1) + hash(uint32_t(x) / 9, uint32_t(y) / 9, 2) +
                                hash(uint32_t(x) / 4, uint32_t(y) / 4, 3)) / 3;
            bgr[0] = uint8_t(v);
            bgr[1] = uint8_t((v * 3 + hash(uint32_t(x) / 24, uint32_t(y) / 24, 4)) / 4);
            bgr[2] = uint8_t((v + hash(uint32_t(x) / 9, uint32_t(y) / 9, 5)) / 2);
        },
        path);
}

struct UnrelatedCase {
    const char* name;
    size_t position;      // where the picture stands in the list of nine
    uint32_t exifFocal35; // the picture's Exif focal length, 0 for none
};

class MultiRowUnrelated : public MultiRowHardSets, public ::testing::WithParamInterface<UnrelatedCase> {};

// A detailed picture that matches none of the ring's views, wherever it
// stands in the list and whatever focal length its Exif names, leaves
// their orientations, their field of view, the output size and the focal
// length exactly as the ring alone gives them, and is left out.
TEST_P(MultiRowUnrelated, LeavesTheRingAsItIsAlone)
{
    const UnrelatedCase& c = GetParam();
    const std::vector<Shot> shots = row(8, 45.0, fovOf35mm(28.0), {0.0});
    align(shots, 28, L"unrelated-" + std::wstring(c.name, c.name + std::strlen(c.name)));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(failure.reason, vdr::AlignmentFailure::kNone) << narrow(failure.detail);
    std::vector<size_t> alone(shots.size());
    for (size_t i = 0; i < alone.size(); ++i)
        alone[i] = i;
    const AlignedViews expected = alignedViews(*panorama, alone);
    const double expectedFocal = options.focalLength;

    const std::wstring picture = sub + L"unrelated.jpg";
    saveUnrelatedPicture(picture);
    if (c.exifFocal35 != 0) {
        ExifFields exif;
        exif.focal35 = c.exifFocal35;
        addExif(picture, exif);
        ASSERT_FALSE(HasFatalFailure());
    }
    files.insert(files.begin() + std::ptrdiff_t(c.position), picture);
    panorama.reset();
    state = vdr::PanoramaState{};
    options = vdr::PanoramaOptions{};
    metadata = vdr::PanoramaMetadata{};
    alignFiles(files.size());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(failure.reason, vdr::AlignmentFailure::kNone) << narrow(failure.detail);
    const std::vector<const vdr::InputImage*> left = vdr::unconnectedImages(*panorama);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], panorama->images[c.position]);
    std::vector<size_t> ring;
    for (size_t i = 0; i < files.size(); ++i)
        if (i != c.position)
            ring.push_back(i);
    const AlignedViews got = alignedViews(*panorama, ring);
    EXPECT_EQ(got.width, expected.width);
    EXPECT_EQ(got.height, expected.height);
    EXPECT_EQ(options.focalLength, expectedFocal);
    for (size_t i = 0; i < shots.size(); ++i)
        for (size_t a = 0; a < 4; ++a)
            EXPECT_EQ(got.orientations[i][a], expected.orientations[i][a]) << "view " << i << ", value " << a;
}

INSTANTIATE_TEST_SUITE_P(Positions, MultiRowUnrelated,
                         ::testing::Values(UnrelatedCase{"first", 0, 0}, UnrelatedCase{"middle", 4, 0},
                                           UnrelatedCase{"last", 8, 0},
                                           // A camera of three times the focal length.
                                           UnrelatedCase{"firstWithExif", 0, 85},
                                           UnrelatedCase{"middleWithExif", 4, 85},
                                           UnrelatedCase{"lastWithExif", 8, 85}),
                         [](const ::testing::TestParamInfo<UnrelatedCase>& info) { return info.param.name; });

// Sets whose alignment fails: the check reports them with the program's
// message instead of letting them render as a panorama.
struct CollapseCase {
    const char* name;
    int positions;
    double step;
    uint32_t exifFocal35;
};

class MultiRowCollapse : public MultiRowHardSets, public ::testing::WithParamInterface<CollapseCase> {};

TEST_P(MultiRowCollapse, EndsInTheFailureReport)
{
    const CollapseCase& c = GetParam();
    align(row(c.positions, c.step, fovOf35mm(28.0), {0.0}), c.exifFocal35, std::wstring(c.name, c.name + 8));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(failure.reason, vdr::AlignmentFailure::kNone);
    EXPECT_FALSE(failure.message.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sets, MultiRowCollapse,
    ::testing::Values(
        // Exif claims three times the focal length the views were taken with.
        CollapseCase{"wrongExifFocal", 8, 45.0, 84},
        // Views 72 degrees apart with a field of 63: too little overlap.
        CollapseCase{"barelyOverlapping", 5, 72.0, 28}),
    [](const ::testing::TestParamInfo<CollapseCase>& info) { return info.param.name; });

} // namespace

} // namespace multirowhardsetstest
