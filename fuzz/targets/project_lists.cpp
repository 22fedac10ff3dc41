// The lists of project files: hotspots (every stored form, by the version
// byte), inserted graphics, image masks, image centres and the web viewer
// blocks. The first byte picks the list, the second gives the version (or
// the image count). What was read is written and must read back the same.

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/CoreUiCallbacks.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectHotspots.h"
#include "io/ProjectImageRecords.h"
#include "io/ProjectMasks.h"
#include "io/ProjectPaths.h"
#include "panorama/BitMask.h"
#include "panorama/InputImage.h"
#include "support/FuzzSupport.h"

using korvane::fuzz::check;

namespace {

vdr::InputImage* newImage()
{
    auto* image = new vdr::InputImage();
    image->addReference();
    return image;
}

std::string hotspotsWritten(const std::vector<std::unique_ptr<vdr::HotspotEntry>>& list)
{
    std::ostringstream out;
    check(vdr::writeProjectHotspots(out, list), "hotspots that were read cannot be written");
    return out.str();
}

void hotspots(std::istringstream& in, int32_t version)
{
    vdr::HotspotBitmapServices services;
    // Only resources load, so that no file a path names is read.
    services.loadBitmap = [](const std::wstring& path) -> vdr::InputImage* {
        return !path.empty() && path[0] == L':' ? newImage() : nullptr;
    };
    services.defaultIcon = &newImage;
    std::vector<std::unique_ptr<vdr::HotspotEntry>> list;
    const bool ok = vdr::readProjectHotspots(in, version, list, services);
    if (ok) {
        // Only hotspots whose bitmaps stay resources read back as they were.
        bool resourcesOnly = true;
        for (const auto& h : list)
            resourcesOnly = resourcesOnly && (h->bitmapPath.empty() || h->bitmapPath[0] == L':');
        if (resourcesOnly) {
            const std::string first = hotspotsWritten(list);
            std::istringstream back(first);
            std::vector<std::unique_ptr<vdr::HotspotEntry>> again;
            check(vdr::readProjectHotspots(back, 53, again, services),
                  "written hotspots do not read back");
            korvane::fuzz::checkSame(first, hotspotsWritten(again), "hotspots do not read back the same");
            for (auto& h : again)
                vdr::releaseHotspotParts(*h);
        }
    }
    for (auto& h : list)
        vdr::releaseHotspotParts(*h);
}

void graphics(std::istringstream& in, int32_t version)
{
    std::vector<vdr::GraphicRecord> list;
    // Nothing resolves: the folder is empty and the relocation gives none.
    vdr::readProjectGraphics(in, version, list, [](const std::wstring&, const vdr::GraphicRecord&) { return true; });
}

void masks(std::istringstream& in, int32_t count)
{
    vdr::InputImages images;
    for (int32_t i = 0; i < count; ++i)
        images.append(new vdr::InputImage());
    if (!vdr::readMasksRLE(in, images, count))
        return;
    std::ostringstream out;
    check(vdr::writeMasksRLE(out, images, count), "masks that were read cannot be written");
    vdr::InputImages again;
    for (int32_t i = 0; i < count; ++i)
        again.append(new vdr::InputImage());
    std::istringstream back(out.str());
    check(vdr::readMasksRLE(back, again, count), "written masks do not read back");
    for (int32_t i = 0; i < count; ++i) {
        const vdr::BitMask* a = images[static_cast<size_t>(i)]->mask.bits.get();
        const vdr::BitMask* b = again[static_cast<size_t>(i)]->mask.bits.get();
        // A mask without a set bit may come back as none only when it had
        // no bytes; ours always have bytes.
        check((a == nullptr) == (b == nullptr), "a mask was lost");
        if (a)
            check(a->width == b->width && a->height == b->height &&
                      std::memcmp(a->data.get(), b->data.get(), static_cast<size_t>(a->stride) * a->height) == 0,
                  "a mask does not read back the same");
    }
}

void viewerBlocksAndCentres(std::istringstream& in, int32_t count)
{
    vdr::PanoramaOptions options;
    if (vdr::readViewerBlocks(in, options)) {
        std::ostringstream out;
        check(vdr::writeViewerBlocks(out, options), "viewer blocks that were read cannot be written");
        vdr::PanoramaOptions again;
        std::istringstream back(out.str());
        check(vdr::readViewerBlocks(back, again) && again.viewerSettings == options.viewerSettings &&
                  again.viewerStartView == options.viewerStartView,
              "viewer blocks do not read back the same");
    }
    vdr::InputImages images;
    for (int32_t i = 0; i < count; ++i)
        images.append(new vdr::InputImage());
    vdr::readImageCentres(in, images, count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    vdr::projectImageFolder.clear();
    vdr::coreUiCallbacks.ui.relocateMissingImage = nullptr;
    std::istringstream in = korvane::fuzz::inputStream(data + 2, size - 2);
    const int32_t version = data[1] % 60;
    const int32_t count = data[1] % 8;
    switch (data[0] % 4) {
    case 0:
        hotspots(in, version);
        break;
    case 1:
        graphics(in, version);
        break;
    case 2:
        masks(in, count);
        break;
    default:
        viewerBlocksAndCentres(in, count);
        break;
    }
    return 0;
}
