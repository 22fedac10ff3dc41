// korvane_make_samples FOLDER: writes a small set of overlapping photographs
// to stitch, "sample-1.jpg" ... "sample-8.jpg": eight 800 x 600 views of a
// textured sphere around the camera, one row, 45 degrees apart, 60 degrees
// horizontal field of view, so neighbours overlap by a quarter. The views are
// rendered through a plain pinhole model and written by the JPEG entry of the
// image plug-ins staged beside the program.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "app/CoreStartup.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "support/PinholeViews.h"
#include "support/SphereNoise.h"
#include "threading/ThreadPool.h"

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int kViews = 8;
constexpr double kStep = 45.0;
constexpr double kFieldOfView = 60.0;

// Colour of the unit direction d: the fine texture gives the brightness, a
// second texture sampled ten times coarser blends between a warm and a cool
// tone, so that neighbouring views differ in colour as well as in detail.
void colourOf(const korvane::test::SphereNoise& detail, const korvane::test::SphereNoise& tone, const double* d,
              uint8_t* bgra)
{
    const double grey = detail(d);
    const double coarse[3] = {d[0] * 0.1, d[1] * 0.1, d[2] * 0.1};
    const double w = tone(coarse) / 255.0;
    const double warm[3] = {1.0, 0.86, 0.62}, cool[3] = {0.58, 0.78, 1.0};
    for (int c = 0; c < 3; ++c) {
        const double v = grey * (w * warm[c] + (1.0 - w) * cool[c]);
        bgra[2 - c] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    }
    bgra[3] = 0; // opaque
}

// Renders one view into a fresh stream image of the working pixel type.
void renderView(const korvane::test::PinholeView& view, const korvane::test::SphereNoise& detail,
                const korvane::test::SphereNoise& tone, KvRenderer::StreamImage& image)
{
    double r[9];
    korvane::test::rotation(view, r);
    const double f = korvane::test::focalOf(view, kWidth);
    const int slot = vdr::ThreadPool::currentWorkerSlot();
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = image.lockRow(y, false, slot);
        for (int32_t x = 0; x < kWidth; ++x) {
            const double c[3] = {(x - (kWidth - 1) * 0.5) / f, (y - (kHeight - 1) * 0.5) / f, 1.0};
            double d[3];
            for (int i = 0; i < 3; ++i)
                d[i] = r[3 * i] * c[0] + r[3 * i + 1] * c[1] + r[3 * i + 2] * c[2];
            const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            for (double& v : d)
                v /= n;
            colourOf(detail, tone, d, row + 4 * size_t(x));
        }
        image.unlockRow(y);
    }
}

int writeSamples(const std::wstring& folder)
{
    vdr::ImagePluginHost* host = vdr::imagePluginHost();
    if (!host || host->jpegIndex < 0) {
        std::fprintf(stderr, "korvane_make_samples: no JPEG writer among the staged image plug-ins\n");
        return 1;
    }
    const korvane::test::SphereNoise detail(20240611u), tone(977u);
    for (int i = 0; i < kViews; ++i) {
        const korvane::test::PinholeView view{kStep * i, 0.0, 0.0, kFieldOfView};
        KvRenderer::StreamImage image(kWidth, kHeight, vdr::kPixelRgba8, false, 0);
        renderView(view, detail, tone, image);
        const std::wstring path = folder + L"sample-" + std::to_wstring(i + 1) + L".jpg";
        // sRGB, no Exif or XMP, 72 dpi; quiet: a failure is reported here.
        if (!host->save(&image, nullptr, 72.0, path, host->jpegIndex, nullptr, vdr::kPixelRgba8, 0, nullptr,
                        nullptr, true, false)) {
            std::fprintf(stderr, "korvane_make_samples: cannot write %s\n", vdr::platform::toNativePath(path).c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: korvane_make_samples FOLDER\n"
                             "writes sample-1.jpg ... sample-8.jpg into FOLDER (made when missing)\n");
        return 2;
    }
    std::error_code error;
    const std::filesystem::path target(argv[1]);
    std::filesystem::create_directories(target, error);
    if (!std::filesystem::is_directory(target)) {
        std::fprintf(stderr, "korvane_make_samples: %s is not a folder\n", argv[1]);
        return 1;
    }
    std::wstring folder = vdr::platform::fromNativePath(target.string());
    if (folder.back() != L'/')
        folder += L'/';

    // The image system swaps into a private folder of this run.
    const std::wstring base = vdr::platform::userTempFolder();
    const std::wstring swap = base + L"make-samples-" + std::to_wstring(vdr::platform::processId()) + L"/";
    if (base.empty() || !vdr::platform::makePrivateFolder(swap)) {
        std::fprintf(stderr, "korvane_make_samples: cannot make a private temporary folder\n");
        return 1;
    }
    int rc = 1;
    vdr::coreStartup(swap, vdr::platform::programFolder(), 2);
    try {
        rc = writeSamples(folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane_make_samples: %s\n", e.what());
    }
    vdr::coreShutdown();
    std::filesystem::remove(vdr::platform::toNativePath(swap), error);
    return rc;
}
