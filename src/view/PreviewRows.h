#pragma once

// The flat renderer's pool-run row steps, apart from the renderer and its
// widgets: the background fill, the rendered-result rows and a single-row
// work image's rows, each a row loop on mainPool writing a 32-bit view
// image. They read only their sources and the caller's records, so they can
// be built and checked for races on their own.

#include <cstdint>

#include "image/Geometry.h"

class QImage;

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

class InternalCMS;
class PanoImage;

namespace hdr {
class PostProcessTonemap;
}
namespace KvRegistration {
class ExposureCorrection;
}

// One draw of rendered-result rows into the view image.
struct _renderUpdateInfo {
    const hdr::PostProcessTonemap* tonemap = nullptr;
    uint32_t background = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    // Panorama pixels per screen pixel.
    double step = 1.0;
    int32_t sourceTop = 0;
    int32_t sourceHeight = 0;
    QImage* view = nullptr;
    KvRenderer::StreamImage* image = nullptr;
    int32_t left = 0;
    int32_t right = 0;
    int32_t sourceLeft = 0;
    int32_t sourceWidth = 0;
    uint32_t sourceType = 0;
};

// One single-row input image's draw into the view image; the step and the
// source origin in 1/4096 source pixels.
struct _srUpdateInfo {
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    int32_t step = 4096;
    int32_t sourceLeft = 0;
    int32_t sourceTop = 0;
    QImage* view = nullptr;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    uint32_t background = 0;
    bool adjustColours = false;
    const PanoImage* image = nullptr;
    const PanoImage* next = nullptr;
    bool blendWithNext = false;
    bool keepDrawn = false;
};

// The flat renderers derive from it, so the steps are called by the
// renderer's names (PreviewRenderer::renderImage).
class PreviewRows {
public:
    // Fills the rectangle (right and bottom exclusive), cut to the image,
    // with the colour word; the rows run on mainPool.
    static void resetBackground(uint32_t colour, QImage& image, const trect& rect);
    // Rendered-result rows by nearest neighbour with an accumulated step.
    static void renderImage(const _renderUpdateInfo& info);
    // One single-row work image by nearest neighbour in 1/4096 pixels.
    static void updateSRImage(const _srUpdateInfo& info, const KvRegistration::ExposureCorrection* correction,
                              const InternalCMS* cms, const hdr::PostProcessTonemap& tonemap);
};

} // namespace vdr
