#pragma once

// What the web export's tests hand webtour as the program's callbacks: the
// real tiled export and image conversion through Qt, and the folder the build
// stages the viewer script in (the test program's own).

#include <QImage>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <string>

#include <unistd.h>

#include "color/ColorManagement.h"
#include "io/TiledExport.h"

namespace webtour::testing {

inline std::string programFolder()
{
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? size_t(n) : 0);
    return exe.substr(0, exe.rfind('/') + 1);
}

inline int32_t realTiles(void* image, int32_t kind, const std::wstring& folder, const std::wstring& reference,
                  const std::wstring& node, QJsonObject& panorama, int32_t width, int32_t height, int32_t mode,
                  int32_t quality, double hfov, double minTilt, double maxTilt, int32_t projectFlag,
                  vdr::ColorManagement*, vdr::hdr::PostProcessTonemap*)
{
    return vdr::ttiledImageExport::exportTiledImage(image, kind, folder, reference, node, panorama, width, height,
                                                    mode, quality, hfov, minTilt, maxTilt, projectFlag, nullptr,
                                                    nullptr);
}

inline int32_t convertWithQt(const std::wstring& source, const std::wstring& target)
{
    const QImage image(QString::fromStdWString(source));
    return !image.isNull() && image.save(QString::fromStdWString(target));
}

} // namespace webtour::testing
