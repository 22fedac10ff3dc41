// korvane_make_samples FOLDER [PHOTO]: writes a small set of overlapping
// photographs to stitch, "sample-1.jpg" ... "sample-8.jpg" (800 x 600),
// and "orientations.txt" with their true orientations, cut from a landscape
// photograph (by default the one the Debian package lomiri-wallpapers-16.04
// installs) as described in SampleSet.h. The same photograph gives the same
// files on every run. The views are written by the JPEG entry of the image
// plug-ins staged beside the program.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "SampleSet.h"
#include "app/CoreStartup.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "platform/InstallationSecret.h"
#include "platform/SystemInfo.h"

namespace {

int writeSamples(const std::wstring& folder, const std::wstring& photoPath)
{
    // The views stand for a camera's photographs: their marks are keyed by a
    // fixed text rather than by this user's installation, so that the same
    // photograph gives the same bytes on every run and every machine, and no
    // stored output of any project's ever takes one for its own.
    vdr::platform::setInstallationKey("Korvane sample set");
    korvane::samples::CylinderPhoto photo;
    if (!photo.load(photoPath)) {
        std::fprintf(stderr,
                     "korvane_make_samples: cannot read the photograph %s (tools/install-deps.sh installs the "
                     "package lomiri-wallpapers-16.04 that holds it)\n",
                     vdr::platform::toNativePath(photoPath).c_str());
        return 1;
    }
    const std::string error = korvane::samples::writeSampleSet(
        photo, korvane::samples::sampleViews(korvane::samples::defaultSeed), folder);
    if (!error.empty()) {
        std::fprintf(stderr, "korvane_make_samples: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: korvane_make_samples FOLDER [PHOTO]\n"
                             "writes sample-1.jpg ... sample-8.jpg and orientations.txt into FOLDER (made when\n"
                             "missing), cut from PHOTO (default %s)\n",
                     vdr::platform::toNativePath(korvane::samples::defaultPhotoPath()).c_str());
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
        rc = writeSamples(folder, argc == 3 ? vdr::platform::fromNativePath(argv[2])
                                                : korvane::samples::defaultPhotoPath());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvane_make_samples: %s\n", e.what());
    }
    vdr::coreShutdown();
    std::filesystem::remove(vdr::platform::toNativePath(swap), error);
    return rc;
}
