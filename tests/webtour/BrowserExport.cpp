#include "BrowserExport.h"

#include <cstdlib>

#include <unistd.h>

#include "ExportCallbacks.h"
#include "WebtourTestFiles.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "platform/FileSystem.h"
#include "support/BrowserCheck.h"
#include "threading/ThreadPool.h"
#include "webtour/ExportParams.h"

namespace webtour::testing {

bool browserChecksAvailable()
{
    return korvane::test::programOnPath("chromium") && korvane::test::programOnPath("python3") &&
           korvane::test::programOnPath("timeout");
}

std::string makeServedFolder(const char* name)
{
    std::string tmpl = vdr::platform::toNativePath(vdr::platform::userTempFolder()) + "webtour-" + name + "-XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr)
        return {};
    return tmpl + "/";
}

void removeServedFolder(std::string& folder)
{
    if (!folder.empty() && !std::getenv("KORVANE_KEEP_VIEWER_PAGES"))
        std::system(("rm -rf '" + folder + "'").c_str());
    folder.clear();
}

std::unique_ptr<KvRenderer::StreamImage> colourImage(int w, int h, const std::function<QColor(int, int)>& colour)
{
    auto result = std::make_unique<KvRenderer::StreamImage>(w, h, vdr::kPixelRgba8, false, 0);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = result->lockRow(y, false, vdr::ThreadPool::currentWorkerSlot());
        for (int x = 0; x < w; ++x) {
            const QColor c = colour(x, y);
            uint8_t* p = row + size_t(x) * size_t(result->bytesPerPixel);
            p[0] = uint8_t(c.blue());
            p[1] = uint8_t(c.green());
            p[2] = uint8_t(c.red());
            p[3] = 0;
        }
        result->unlockRow(y);
    }
    return result;
}

void wholeImageParams(vdr::ExportParams& params, KvRenderer::StreamImage& pixels, bool flat)
{
    // The export writes the chosen page's path back into these.
    static wchar_t pageIn[vdr::kExportPathCapacity], pageOut[vdr::kExportPathCapacity];
    static std::wstring program;
    program = wide(programFolder());
    params.pagePathInOut = pageIn;
    params.pagePathOut = pageOut;
    params.programFolder = program.c_str();
    params.noDialog = 1;
    params.winAdjust = 1;
    params.image = &pixels;
    params.imageKind = 1;
    params.width = pixels.getWidth();
    params.height = pixels.getHeight();
    params.flatImage = flat ? 1 : 0;
    params.minPan = 0;
    params.maxPan = flat ? 0 : 360;
    params.minTilt = flat ? 0 : -90;
    params.maxTilt = flat ? 0 : 90;
    params.full360 = flat ? 0 : 1;
    params.projectFlag = 1;
    params.jpegQuality = 90;
    params.exportTiles = realTiles;
    params.convertImageFile = convertWithQt;
}

std::string withScript(const std::string& html, const std::string& script)
{
    const size_t end = html.rfind("</body>");
    if (end == std::string::npos)
        return {};
    std::string copy = html;
    copy.insert(end, "<script src=\"" + script + "\"></script>");
    return copy;
}

} // namespace webtour::testing
