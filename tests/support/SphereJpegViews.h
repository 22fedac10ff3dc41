#pragma once

// JPEG views of a textured sphere written through the image plug-in host,
// the suite that installs the host, and the bytes of a saved file: the
// fixtures of the tests through the real plug-ins.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CoreUiCallbacks.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ExifData.h"
#include "io/ImagePluginHost.h"
#include "platform/FileSystem.h"
#include "support/PinholeViews.h"
#include "support/SphereTexture.h"
#include "support/TestEnvironment.h"

namespace korvane::test {

// A view of width x height pixels saved as the JPEG file `path` through
// the image plug-in host, with `exif`'s tags where given: `pixel` (x, y,
// bgr) writes the B, G, R levels of each pixel. A failed save is reported
// through the test.
inline void saveJpegView(int32_t width, int32_t height,
                         const std::function<void(int32_t, int32_t, uint8_t*)>& pixel, const std::wstring& path,
                         vdr::ExifData* exif = nullptr)
{
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    vdr::StreamImage image(width, height, vdr::kPixelRgba8, true, 0);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = image.lockRow(y, false, 0);
        for (int32_t x = 0; x < width; ++x) {
            pixel(x, y, row + 4 * x);
            row[4 * x + 3] = 0;
        }
        image.unlockRow(y);
    }
    EXPECT_TRUE(host.save(&image, exif, 300.0, path, host.jpegIndex, nullptr, vdr::kPixelRgba8, 0, nullptr, nullptr,
                          true, false));
}

// One file "view<k>.jpg" per view in `folder` (which ends in "/", or in a
// name prefix), width x height pixels, slightly tinted; view k exposed by
// exposures[k] stops where given, each file with `exif`'s tags where given.
// False is reported through the test.
inline std::vector<std::wstring> writeSphereJpegViews(const std::vector<PinholeView>& views, int32_t width,
                                                      int32_t height, int textureSeed, const std::wstring& folder,
                                                      const std::vector<double>& exposures = {},
                                                      vdr::ExifData* exif = nullptr)
{
    const SphereTexture texture(textureSeed);
    const auto toSrgb = [](double v) {
        v = std::clamp(v, 0.0, 1.0);
        return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
    };
    std::vector<std::wstring> files;
    for (size_t k = 0; k < views.size(); ++k) {
        double r[9];
        rotation(views[k], r);
        const double f = focalOf(views[k], width);
        const double gain = k < exposures.size() ? std::exp2(exposures[k]) : 1.0;
        const std::wstring path = folder + L"view" + std::to_wstring(k) + L".jpg";
        saveJpegView(
            width, height,
            [&](int32_t x, int32_t y, uint8_t* bgr) {
                double d[3];
                pixelRay(r, f, width, height, x, y, d);
                const double linear = std::pow(texture(d) / 255.0, 2.2) * gain;
                bgr[0] = uint8_t(std::lround(255.0 * toSrgb(linear)));
                bgr[1] = uint8_t(std::lround(255.0 * toSrgb(linear * 0.92)));
                bgr[2] = uint8_t(std::lround(255.0 * toSrgb(linear * 0.8)));
            },
            path, exif);
        files.push_back(path);
    }
    return files;
}

// A suite whose tests write and read JPEG files through the real image
// plug-in: the host is installed for the suite (one already installed
// stays), and every test needs its JPEG plug-in.
class JpegPluginSuite : public ::testing::Test {
protected:
    // Installs the host and makes the private folder uiTempFolder() + name;
    // true when the JPEG plug-in is there to write views with.
    static bool setUpHost(const std::wstring& name, std::wstring& folder)
    {
        if (!vdr::imagePluginHost())
            vdr::setImagePluginHost(std::make_unique<vdr::ImagePluginHost>(nullptr, nullptr, nullptr));
        folder = vdr::uiTempFolder() + name;
        vdr::platform::makePrivateFolder(folder);
        return vdr::imagePluginHost()->jpegIndex >= 0;
    }
    static void TearDownTestSuite() { vdr::setImagePluginHost(nullptr); }

    void SetUp() override
    {
        ASSERT_NE(vdr::imagePluginHost(), nullptr);
        ASSERT_GE(vdr::imagePluginHost()->jpegIndex, 0) << "the JPEG plug-in is staged beside the test binary";
    }
};

// The first byte at which two files' contents differ (the shorter size
// when one is a prefix of the other).
inline size_t firstDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return at;
}

// A project's bytes without its preview picture (the JPEG's int32 length
// and bytes, found by the JPEG's start marker): the picture of a rendered
// result differs from that of the sources a load without a render shows.
inline std::string withoutThumbnail(const std::string& bytes)
{
    const size_t start = bytes.find("\xFF\xD8\xFF");
    if (start == std::string::npos || start < 4)
        return bytes;
    int32_t length = 0;
    std::memcpy(&length, bytes.data() + start - 4, sizeof length);
    if (length <= 0 || static_cast<size_t>(length) > bytes.size() - start)
        return bytes;
    return bytes.substr(0, start - 4) + bytes.substr(start + static_cast<size_t>(length));
}

} // namespace korvane::test
