#pragma once

// Loads the stream images of the first render images in parallel before a
// render, as many of the first image's size as fit into 45 % of the image
// memory budget, so the render's on-demand loads (one at a time) start warm.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "image/ImageSystem.h"
#include "image/PanoImage.h"
#include "interpolation/RenderImage.h"
#include "threading/ThreadPool.h"

namespace KvRenderer {

// How many images of `imageBytes` fit into 45 % of `budget`: at least 1, at
// most `boxes`. A first image without an (or with an empty) version counts
// as fitting every box.
int64_t preloadCount(int64_t budget, int64_t imageBytes, size_t boxes);

// Boxes are the render's image boxes in render order; each names its image
// by imageIndex. The flag is not read.
template <class Box>
void multithreadedPreload(std::vector<Box>* boxes, std::vector<vdr::RenderImage>& images, int32_t /*flag*/,
                          vdr::ColorManagement* colorManagement)
{
    if (images.empty() || boxes == nullptr)
        return;
    int64_t imageBytes = 0;
    if (const vdr::PanoImage* version = images.front().versionOfLevel())
        imageBytes = int64_t(version->bytesPerPixel) * version->getWidth() * version->getHeight();
    const auto count = int(preloadCount(vdr::memoryBudget(), imageBytes, boxes->size()));
    vdr::mainPool.loop(
        0, count,
        [&](int i) {
            vdr::RenderImage& image = images[size_t((*boxes)[size_t(i)].imageIndex)];
            image.loadStreamImage(colorManagement, image.mode);
        },
        vdr::LoopPerIndex, nullptr, 0, 0, 0);
}

} // namespace KvRenderer
