// A whole project file through vdr::loadProject, as the main window loads
// it, of either body. The image files it names are never opened: they all
// exist, and a fake loader makes each image in memory with the size the
// project stored, so that the reading goes on past the image section. The
// stitch and the re-render only answer; hotspot bitmaps load only from the
// program's resources and inserted graphics are never loaded.
//
// A project that loads is saved again and must load again.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "image/PanoImage.h"
#include "io/ProjectDocument.h"
#include "io/ProjectReader.h"
#include "io/ProjectWriter.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "support/FuzzSupport.h"

using korvane::fuzz::check;

namespace {

vdr::InputImage* fakeImage(const std::wstring& path, int32_t width, int32_t height)
{
    // Small pixels; the recorded header size is what the size check reads.
    const int32_t w = std::clamp(width, 1, 16);
    const int32_t h = std::clamp(height, 1, 16);
    auto source = std::make_unique<vdr::PanoImage>(w, h, vdr::kPixelRgba8);
    source->sourceInfo.source.path = path;
    source->sourceInfo.source.header.width = width;
    source->sourceInfo.source.header.height = height;
    auto* image = new vdr::InputImage(std::move(source));
    image->workImage = std::make_unique<vdr::PanoImage>(w, h, vdr::kPixelRgba8);
    image->workImage->sourceInfo.source = image->image->sourceInfo.source;
    return image;
}

vdr::testing::ProjectLoadHooks fakeHooks()
{
    vdr::testing::ProjectLoadHooks hooks;
    hooks.imageExists = [](const std::wstring&) { return true; };
    hooks.loadImages = [](vdr::PanoramaBase& panorama, std::vector<std::wstring>& paths, bool,
                          const std::vector<vdr::RawLoadOptions>*, int32_t,
                          const std::vector<std::pair<int32_t, int32_t>>& sizes) {
        for (size_t i = 0; i < paths.size(); ++i) {
            const auto size = i < sizes.size() ? sizes[i] : std::pair<int32_t, int32_t>{4, 3};
            panorama.images.append(fakeImage(paths[i], size.first, size.second));
        }
        panorama.state->stage = 1;
        panorama.state->imagesPresent = !panorama.images.empty();
        return true;
    };
    hooks.stitch = [](vdr::singlerow::PanoramaSingleRow&, bool, bool, const std::vector<const char*>* tiles,
                      const std::vector<const char*>*, bool) {
        // Every block the reader hands over holds its count and records.
        if (tiles)
            for (const char* block : *tiles)
                check(block != nullptr, "a null pair block was handed to the stitch");
        return true;
    };
    hooks.render = [](vdr::PanoramaBase&) { return true; };
    hooks.hotspotBitmaps = [] {
        vdr::HotspotBitmapServices services;
        services.loadBitmap = [](const std::wstring& path) -> vdr::InputImage* {
            if (path.empty() || path[0] != L':')
                return nullptr;
            auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(4, 4, vdr::kPixelRgba8));
            image->addReference();
            return image;
        };
        services.defaultIcon = [] {
            auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(4, 4, vdr::kPixelRgba8));
            image->addReference();
            return image;
        };
        return services;
    };
    hooks.loadGraphic = [](vdr::PanoramaBase&, const std::wstring&, const vdr::GraphicRecord&) { return false; };
    return hooks;
}

int load(const std::wstring& path, std::unique_ptr<vdr::ProjectDocument>& document)
{
    document = std::make_unique<vdr::ProjectDocument>(L"fuzz", 0, vdr::projectIsMultiRow(path) ? 2 : 0,
                                                      vdr::ProjectDocument::PreviewCallback{});
    int saveLevel = -1;
    std::wstring missing;
    const int code = vdr::loadProject(path, document.get(), saveLevel, &missing, {}, true);
    check(code == 0 || code == 2 || code == 3 || code == 4 || code == 5 || code == 6 || code == 9,
          "a load result outside the set");
    if (code == 0)
        check(saveLevel >= 0 && saveLevel <= 255 && document->state.hasProjectFile == 1,
              "a loaded project without its save level or flags");
    if (code == 2 || code == 3)
        check(saveLevel == -1, "the save level was written before the images were found");
    return code;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vdr::testing::ScopedProjectLoadHooks hooks(fakeHooks());
    korvane::fuzz::TemporaryFile file(data, size);
    std::unique_ptr<vdr::ProjectDocument> document;
    if (load(file.path(), document) != 0)
        return 0;
    korvane::fuzz::TemporaryFile saved;
    if (!vdr::saveProject(saved.path(), document.get()))
        return 0;
    std::unique_ptr<vdr::ProjectDocument> again;
    check(load(saved.path(), again) == 0, "a saved project does not load again");
    return 0;
}
