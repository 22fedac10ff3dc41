#include "SampleSet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ExifData.h"
#include "io/ImagePluginHost.h"
#include "panorama/ImageFileSource.h"
#include "platform/FileSystem.h"
#include "support/PinholeViews.h"

namespace korvane::samples {

namespace {

constexpr double kPi = 3.14159265358979323846;

const std::array<double, 256>& srgbToLinearTable()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double v = i / 255.0;
            t[size_t(i)] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

uint8_t linearToSrgbByte(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    const double s = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
    return uint8_t(std::lround(255.0 * s));
}

// To the thousandth, the precision of the orientations file.
double rounded(double v)
{
    return std::round(v * 1000.0) / 1000.0;
}

std::string numberText(double v)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
    return std::string(buffer, result.ptr);
}

bool parseNumber(const std::string& text, double& v)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(v);
}

// Lens fall-off towards the corners of a w x h view, the same for every
// view.
double vignetting(int32_t x, int32_t y, int32_t w, int32_t h)
{
    const double halfDiagonal = std::hypot(w / 2.0, h / 2.0);
    const double r = std::hypot(x - (w - 1) / 2.0, y - (h - 1) / 2.0) / halfDiagonal;
    return 1.0 - 0.12 * r * r;
}

void renderView(const CylinderPhoto& photo, const SampleView& v, vdr::StreamImage& image)
{
    const int32_t w = image.getWidth(), h = image.getHeight();
    double r[9];
    korvane::test::rotation(v.yaw, v.pitch, v.roll, r);
    const double f = korvane::test::focalOf({v.yaw, v.pitch, v.roll, v.fov}, w);
    // A third of a stop under the photograph, so that the brightest sky of a
    // view a third brighter still does not clip.
    const double gain = std::exp2(v.exposure - 1.0 / 3.0);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = image.lockRow(y, false, 0);
        for (int32_t x = 0; x < w; ++x) {
            double d[3], bgr[3] = {0.0, 0.0, 0.0};
            korvane::test::pixelRay(r, f, w, h, x, y, d);
            photo.colour(d, bgr);
            const double scale = gain * vignetting(x, y, w, h);
            for (int c = 0; c < 3; ++c)
                row[4 * size_t(x) + size_t(c)] = linearToSrgbByte(bgr[c] * scale);
            row[4 * size_t(x) + 3] = 0; // opaque
        }
        image.unlockRow(y);
    }
}

} // namespace

std::wstring defaultPhotoPath()
{
    return L"/usr/share/backgrounds/aitzgorri_by_Aitzol_Berasategi.jpg";
}

std::vector<SampleView> sampleViews(uint32_t seed)
{
    // mt19937's sequence is fixed by the standard; the distributions are
    // not, so the numbers are mapped to [-1, 1] here.
    std::mt19937 random(seed);
    const auto unit = [&random] { return double(random()) / 4294967295.0 * 2.0 - 1.0; };
    const double fov = 2.0 * std::atan(18.0 / focalLength35mm) * 180.0 / kPi;
    std::vector<SampleView> views;
    for (int k = 0; k < rowCount * columnCount; ++k) {
        const int row = k / columnCount, column = k % columnCount;
        SampleView v;
        v.name = L"sample-" + std::to_wstring(k + 1) + L".jpg";
        const double stagger = (row - (rowCount - 1) / 2.0) * viewStep / 2.0;
        v.yaw = rounded((column - (columnCount - 1) / 2.0) * viewStep + stagger + unit());
        // A positive pitch turns the view axis up: the upper row comes first.
        v.pitch = row == 0 ? rowPitch : -rowPitch;
        v.roll = rounded(unit());
        v.fov = rounded(fov);
        v.exposure = rounded(0.3 * unit());
        views.push_back(v);
    }
    return views;
}

CylinderPhoto::CylinderPhoto() = default;
CylinderPhoto::~CylinderPhoto() = default;

bool CylinderPhoto::load(const std::wstring& path)
{
    image_.reset();
    vdr::ImageFileSource source(path, nullptr, false, false, 0);
    if (!source.readHeader())
        return false;
    auto image = std::make_unique<vdr::PanoImage>(source);
    if (image->pixelType != vdr::kPixelRgba8 || image->getWidth() < 2 || image->getHeight() < 2 ||
        !image->loadFromFile(nullptr, nullptr, nullptr, nullptr, false))
        return false;
    radius_ = image->getWidth() / (photoFieldOfView * kPi / 180.0);
    levelRow_ = image->getHeight() * levelLineFraction;
    image_ = std::move(image);
    return true;
}

bool CylinderPhoto::colour(const double* d, double* bgr) const
{
    if (!image_)
        return false;
    const int32_t w = image_->getWidth(), h = image_->getHeight();
    const double across = std::hypot(d[0], d[2]);
    if (across <= 0.0)
        return false;
    // Pixel centres at half-integers: column 0 covers [0, 1).
    const double u = (std::atan2(d[0], d[2]) * radius_) + w / 2.0 - 0.5;
    const double v = d[1] / across * radius_ + levelRow_ - 0.5;
    if (!(u >= 0.0 && u <= w - 1.0 && v >= 0.0 && v <= h - 1.0))
        return false;
    const int32_t x0 = std::min(int32_t(u), w - 2), y0 = std::min(int32_t(v), h - 2);
    const double fx = u - x0, fy = v - y0;
    const std::array<double, 256>& linear = srgbToLinearTable();
    const uint8_t* top = image_->getRow(y0) + 4 * size_t(x0);
    const uint8_t* bottom = image_->getRow(y0 + 1) + 4 * size_t(x0);
    for (int c = 0; c < 3; ++c) {
        const double upper = linear[top[c]] * (1.0 - fx) + linear[top[4 + c]] * fx;
        const double lower = linear[bottom[c]] * (1.0 - fx) + linear[bottom[4 + c]] * fx;
        bgr[c] = upper * (1.0 - fy) + lower * fy;
    }
    return true;
}

std::string writeSampleSet(const CylinderPhoto& photo, const std::vector<SampleView>& views,
                           const std::wstring& folder, int32_t width)
{
    if (width < 16 || width > viewWidth)
        return "a view width outside 16 to " + std::to_string(viewWidth);
    const int32_t height = width * viewHeight / viewWidth;
    vdr::ImagePluginHost* host = vdr::imagePluginHost();
    if (!host || host->jpegIndex < 0)
        return "no JPEG writer among the staged image plug-ins";
    std::ostringstream text;
    text << "# file yaw pitch roll fov exposure: degrees (camera to panorama, yaw about the vertical, then\n"
            "# pitch, then roll about the view axis), horizontal field of view in degrees, stops\n";
    for (const SampleView& v : views) {
        vdr::StreamImage image(width, height, vdr::kPixelRgba8, false, 0);
        renderView(photo, v, image);
        vdr::ExifData exif;
        // A full-frame camera: the focal length is its own 35 mm equivalent.
        const uint32_t focal = uint32_t(std::lround(18.0 / std::tan(v.fov * kPi / 360.0)));
        exif.setTag(vdr::ExifData::tagFocalLength, "FocalLength", "", {focal, 1});
        exif.setTag(vdr::ExifData::tagFocalLength35mm, "FocalLengthIn35mmFilm", "", {focal});
        const std::wstring path = folder + v.name;
        // sRGB, 72 dpi; quiet: the failure is reported by the caller.
        if (!host->save(&image, &exif, 72.0, path, host->jpegIndex, nullptr, vdr::kPixelRgba8, 0, nullptr, nullptr,
                        true, false))
            return "cannot write " + vdr::platform::toNativePath(path);
        text << vdr::platform::toNativePath(v.name) << ' ' << numberText(v.yaw) << ' ' << numberText(v.pitch) << ' '
             << numberText(v.roll) << ' ' << numberText(v.fov) << ' ' << numberText(v.exposure) << '\n';
    }
    const std::string textPath = vdr::platform::toNativePath(folder + orientationsFileName);
    std::ofstream out(textPath, std::ios::binary | std::ios::trunc);
    out << text.str();
    out.close();
    if (!out)
        return "cannot write " + textPath;
    return {};
}

bool readOrientations(const std::wstring& path, std::vector<SampleView>& views)
{
    views.clear();
    std::ifstream in(vdr::platform::toNativePath(path), std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, numbers[5];
        fields >> name;
        for (std::string& n : numbers)
            fields >> n;
        SampleView v;
        v.name = vdr::platform::fromNativePath(name);
        double* targets[5] = {&v.yaw, &v.pitch, &v.roll, &v.fov, &v.exposure};
        for (int i = 0; i < 5; ++i)
            if (!parseNumber(numbers[i], *targets[i]))
                return false;
        std::string rest;
        if (name.empty() || fields >> rest)
            return false;
        views.push_back(v);
    }
    return !views.empty();
}

} // namespace korvane::samples
