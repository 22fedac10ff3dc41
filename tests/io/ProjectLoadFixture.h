#pragma once

// A project load without image files: the image paths always exist (unless
// named missing), a fake loader makes each image in memory at the size the
// project stored, and the stitch and the re-render only record what they
// were handed. What the reader does with the file itself is real.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "image/PanoImage.h"
#include "io/ProjectDocument.h"
#include "io/ProjectReader.h"
#include "panorama/HotspotSet.h"
#include "panorama/InputImage.h"
#include "render/blend/InsertedGraphics.h"
#include "panorama/PanoramaSingleRow.h"
#include "platform/FileSystem.h"
#include "support/TestEnvironment.h"

#include "AllocationCap.h"
#include "ProjectFileBuilder.h"

namespace korvane::test {

struct StitchCall {
    bool fullCircle = false;
    bool fromProject = false;
    bool importMode = false;
    bool hadBlends = false;
    // Each pair's tile block (int32 k and its records) and blend block.
    std::vector<std::string> tiles;
    std::vector<std::string> blends;
};

class ProjectLoad {
public:
    ProjectLoad()
        : hooks_([this] {
              vdr::testing::ProjectLoadHooks h;
              h.imageExists = [this](const std::wstring& path) { return !missing.count(path); };
              h.loadImages = [this](vdr::PanoramaBase& panorama, std::vector<std::wstring>& paths, bool brackets,
                                    const std::vector<vdr::RawLoadOptions>* raw, int32_t megapixels,
                                    const std::vector<std::pair<int32_t, int32_t>>& sizes) {
                  loadedPaths = paths;
                  loadBrackets = brackets;
                  loadMegapixels = megapixels;
                  rawOptions = raw ? *raw : std::vector<vdr::RawLoadOptions>{};
                  hadRawOptions = raw != nullptr;
                  ++loads;
                  for (size_t i = 0; i < paths.size(); ++i) {
                      int32_t w = i < sizes.size() ? sizes[i].first : 4;
                      int32_t h = i < sizes.size() ? sizes[i].second : 3;
                      if (i < sizeOverride.size()) {
                          w = sizeOverride[i].first;
                          h = sizeOverride[i].second;
                      }
                      panorama.images.append(makeImage(paths[i], w, h));
                  }
                  panorama.state->stage = 1;
                  panorama.state->imagesPresent = !panorama.images.empty();
                  return loaderAnswer;
              };
              h.stitch = [this](vdr::singlerow::PanoramaSingleRow&, bool fullCircle, bool fromProject,
                                const std::vector<const char*>* tiles, const std::vector<const char*>* blends,
                                bool importMode) {
                  StitchCall call;
                  call.fullCircle = fullCircle;
                  call.fromProject = fromProject;
                  call.importMode = importMode;
                  call.hadBlends = blends != nullptr;
                  if (tiles)
                      for (const char* block : *tiles) {
                          int32_t k = 0;
                          std::memcpy(&k, block, 4);
                          call.tiles.emplace_back(block, 4 + 24 * static_cast<size_t>(k));
                      }
                  if (blends)
                      for (const char* block : *blends)
                          call.blends.emplace_back(block, 8);
                  stitches.push_back(call);
                  return stitchAnswer;
              };
              // A render leaves the panorama rendered at full size.
              h.render = [this](vdr::PanoramaBase& panorama) {
                  ++renders;
                  panorama.state->stage = 12;
                  return true;
              };
              return h;
          }())
    {
        static int counter = 0;
        folder = testTempFolder() + L"project-load-" + std::to_wstring(++counter) + L"/";
        std::filesystem::create_directories(vdr::platform::toNativePath(folder));
    }

    static vdr::InputImage* makeImage(const std::wstring& path, int32_t w, int32_t h)
    {
        auto source = std::make_unique<vdr::PanoImage>(std::max(w, 1), std::max(h, 1), vdr::kPixelRgba8);
        source->sourceInfo.source.path = path;
        source->sourceInfo.source.header.width = w;
        source->sourceInfo.source.header.height = h;
        auto* image = new vdr::InputImage(std::move(source));
        image->workImage = std::make_unique<vdr::PanoImage>(std::max(w, 1), std::max(h, 1), vdr::kPixelRgba8);
        image->workImage->sourceInfo.source = image->image->sourceInfo.source;
        return image;
    }

    std::wstring writeFile(const std::string& bytes, const std::wstring& name = L"project.krv")
    {
        const std::wstring path = folder + name;
        // A new file each time: rewriting a file cut to nothing makes the
        // file system write its blocks out when it is closed (ext4's guard
        // for programs that replace a file in place), ten milliseconds a
        // write, which a sweep over a thousand cuts spends waiting.
        std::error_code ignored;
        std::filesystem::remove(vdr::platform::toNativePath(path), ignored);
        std::ofstream out(vdr::platform::toNativePath(path), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Loads `bytes` into a fresh document of the class the file asks for.
    int load(const std::string& bytes, bool noRender = false, const std::wstring& imageFolder = {})
    {
        path = writeFile(bytes);
        const int32_t kind = vdr::projectIsMultiRow(path) ? 2 : 0;
        if (reuseDocument && document && (document->panorama->kind == 2) == (kind == 2)) {
            // Making a panorama builds its colour tables, which is slow; a
            // sweep over many damaged files empties one instead.
            document->panorama->images.clear();
            document->panorama->hotspots->clear();
            document->panorama->graphics->clear();
            document->state = vdr::PanoramaState{};
            document->options = vdr::PanoramaOptions{};
        } else {
            document = std::make_unique<vdr::ProjectDocument>(L"test", 0, kind, vdr::ProjectDocument::PreviewCallback{});
        }
        if (prepareDocument)
            prepareDocument(*document);
        saveLevel = -7;
        missingImage.clear();
        if (allocationCap == 0) {
            code = vdr::loadProject(path, document.get(), saveLevel, &missingImage, imageFolder, noRender);
            return code;
        }
        ScopedAllocationCap cap(allocationCap);
        code = vdr::loadProject(path, document.get(), saveLevel, &missingImage, imageFolder, noRender);
        largestAllocation = cap.largest();
        allocationRefused = cap.refused();
        return code;
    }
    int load(const ProjectBuild& build, bool noRender = false) { return load(buildProject(build).bytes, noRender); }

    vdr::PanoramaBase& panorama() { return *document->panorama; }
    vdr::PanoramaOptions& options() { return document->options; }
    vdr::PanoramaState& state() { return document->state; }

    std::wstring folder;
    std::wstring path;
    std::unique_ptr<vdr::ProjectDocument> document;
    int code = -1;
    int saveLevel = -7;
    std::wstring missingImage;

    // Called on the fresh document before the load (to swap its panorama).
    std::function<void(vdr::ProjectDocument&)> prepareDocument;
    // Loads into the same document, emptied, when the kind allows.
    bool reuseDocument = false;
    // Non-zero: the load runs under an allocation cap of that many bytes.
    size_t allocationCap = 0;
    size_t largestAllocation = 0;
    bool allocationRefused = false;

    std::set<std::wstring> missing;
    std::vector<std::pair<int32_t, int32_t>> sizeOverride;
    bool loaderAnswer = true;
    bool stitchAnswer = true;

    std::vector<std::wstring> loadedPaths;
    bool loadBrackets = false;
    int32_t loadMegapixels = 0;
    bool hadRawOptions = false;
    std::vector<vdr::RawLoadOptions> rawOptions;
    int loads = 0;
    std::vector<StitchCall> stitches;
    int renders = 0;

private:
    vdr::testing::ScopedProjectLoadHooks hooks_;
};

// A small project: `count` images named a.jpg, b.jpg, ... of 4 x 3 pixels.
inline ProjectBuild smallProject(bool multiRow, uint8_t version, uint8_t saveLevel, int32_t count = 2)
{
    ProjectBuild b;
    b.multiRow = multiRow;
    b.version = version;
    b.saveLevel = saveLevel;
    for (int32_t i = 0; i < count; ++i) {
        BuiltImage image;
        image.storedName = std::string(1, static_cast<char>('a' + i)) + ".jpg";
        image.width = 4 + i;
        image.height = 3 + i;
        image.stack = i;
        image.member = 10 + i;
        image.raw.exposure = 1.5f + static_cast<float>(i);
        image.raw.colorProfile = 7;
        b.images.push_back(image);
    }
    return b;
}

} // namespace korvane::test
