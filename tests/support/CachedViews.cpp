#include "support/CachedViews.h"

#include <atomic>
#include <string>

#include "image/PanoImage.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/TemporaryFiles.h"
#include "support/TestEnvironment.h"

namespace korvane::test {

bool cacheAsWorkFile(vdr::PanoImage& full)
{
    static std::atomic<int> fileNumber{0};
    const std::wstring path = testTempFolder() + L"cached-view-" + std::to_wstring(++fileNumber) + L".bmp";
    if (!vdr::saveTemporaryBmp(full, path, true))
        return false;
    vdr::LinkedFileRef& ref = full.sourceInfo.workFile;
    ref.path = path;
    ref.keepFile = false;
    ref.width = full.width;
    ref.height = full.height;
    return true;
}

bool addSelectedView(vdr::PanoramaMultiRow& p, std::unique_ptr<vdr::InputImage> view)
{
    view->workImage = std::make_unique<vdr::PanoImage>(*view->image);
    const bool cached = cacheAsWorkFile(*view->image);
    view->selected = true;
    vdr::InputImage* raw = view.release();
    p.images.append(raw);
    p.selectedImages.append(raw);
    return cached;
}

} // namespace korvane::test
