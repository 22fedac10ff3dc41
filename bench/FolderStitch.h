#pragma once

// What the pipeline benchmarks' headless folder mode shares: the JPEG files
// of a folder, the result saved as a JPEG with its panorama properties, and
// the mode taken from KORVANE_STITCH_INPUT / KORVANE_STITCH_OUTPUT.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "image/ImageSystem.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/XmpPacket.h"
#include "panorama/PanoramaBase.h"
#include "platform/FileSystem.h"

namespace korvane::bench {

// The ".jpg" and ".jpeg" files of the folder (any case), sorted by name.
inline std::vector<std::wstring> jpegFilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(vdr::platform::toNativePath(folder), error)) {
        if (!entry.is_regular_file())
            continue;
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (ext == ".jpg" || ext == ".jpeg")
            files.push_back(entry.path().wstring());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The panorama's result as a JPEG file, with the XMP packet of its output
// projection over its current angle range.
inline bool saveResultJpeg(vdr::PanoramaBase& p, const std::wstring& path)
{
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    const vdr::PanoramaExtent extent{p.angleRange.extent[0], p.angleRange.extent[1], p.angleRange.extent[2],
                                     p.angleRange.extent[3]};
    const std::string xmp =
        vdr::buildXmpPacket(true, p.outputProjection(), p.result->getWidth(), p.result->getHeight(), extent, 0.0);
    return host.save(p.result.get(), nullptr, -1, path, host.jpegIndex, xmp.c_str(), vdr::kPixelRgba8, 0,
                     p.colorManagement.get(), &p.tonemap, true, false);
}

// Why a stitch failed, on standard error: the swap folder and the system's
// reason when a swap file could not be made or written or the folder had too
// little room for the work, the file and the reason when the save failed.
inline void reportFailureReasons()
{
    const std::wstring swap = vdr::swapFailureText();
    if (!swap.empty())
        std::fprintf(stderr, "temp folder failed: %ls\n", swap.c_str());
    const vdr::ImagePluginHost* host = vdr::imagePluginHost();
    const std::wstring save = host ? host->lastWriteFailureText() : std::wstring();
    if (!save.empty())
        std::fprintf(stderr, "save failed: %ls\n", save.c_str());
}

// With KORVANE_STITCH_INPUT set: stitch(input folder, output path), the
// output KORVANE_STITCH_OUTPUT or `defaultName` in the user's temp folder;
// a missing folder or an output that cannot be written fails first (1).
// Empty otherwise.
inline std::function<int()> folderModeFromEnvironment(
    const std::wstring& defaultName, std::function<int(const std::wstring&, const std::wstring&)> stitch)
{
    const char* input = std::getenv("KORVANE_STITCH_INPUT");
    if (!input)
        return {};
    const char* output = std::getenv("KORVANE_STITCH_OUTPUT");
    const std::wstring out =
        output ? std::filesystem::path(output).wstring() : vdr::platform::userTempFolder() + defaultName;
    return [folder = std::filesystem::path(input).wstring(), out, stitch] {
        // Both are checked before any work: a stitch of minutes must not
        // end in a message that the folder or the output was wrong.
        std::error_code error;
        if (!std::filesystem::is_directory(vdr::platform::toNativePath(folder), error)) {
            std::fprintf(stderr, "%ls does not exist\n", folder.c_str());
            return 1;
        }
        if (const int why = vdr::platform::writableFileError(out)) {
            std::fprintf(stderr, "%ls: %s\n", out.c_str(), vdr::platform::errorText(why).c_str());
            return 1;
        }
        return stitch(folder, out);
    };
}

} // namespace korvane::bench
