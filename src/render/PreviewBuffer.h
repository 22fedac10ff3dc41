#pragma once

// The buffer between the document views and the live preview of a
// multi-row panorama: it owns the live preview and the preview images (one
// being rendered, one displayed, spares for reuse). The multi-row panorama
// owns one and releases it when it goes. Declared with what the panorama
// needs so far; the request handling joins with the views.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "render/LivePreview.h"

namespace vdr {
class InputImage;
class InputImages;
class MetadataOrGridAlign;
class PanoramaOptions;
class tbaseImageData;
namespace hdr {
struct PanoHdrProperties;
class PostProcessTonemap;
} // namespace hdr
} // namespace vdr

namespace KvRenderer {

// Status of a finished preview pass, as handed to the owner's callback.
enum previewFinishStatus : int32_t {
    previewFinished = 0,
    previewNotRendered = 1,
    previewRefused = 2,
};

class PreviewBuffer {
public:
    using ReadyCallback = std::function<void(previewFinishStatus)>;

    // Keeps references to the panorama's records; renders nothing yet.
    PreviewBuffer(vdr::PanoramaOptions& options, vdr::hdr::PanoHdrProperties& stacks, bool& busy,
                  vdr::hdr::PostProcessTonemap& tonemap, vdr::InputImages& inputImages,
                  std::vector<vdr::InputImage*>& selectedImages, vdr::MetadataOrGridAlign& arrangement,
                  ReadyCallback onReady);
    PreviewBuffer(const PreviewBuffer&) = delete;
    PreviewBuffer& operator=(const PreviewBuffer&) = delete;
    ~PreviewBuffer();

    // Tears the buffer down: cancels the live preview, then frees every
    // preview image. Safe to call more than once.
    void release();

    // Pyramid level of the first pass of a new request.
    int32_t startLevel = 3;
    ReadyCallback onReady;
    std::atomic<int32_t> lastStatus{0};
    // Guards the preview images below.
    std::mutex mutex;
    LivePreview livePreview;
    std::unique_ptr<vdr::tbaseImageData> renderingImage;
    std::unique_ptr<vdr::tbaseImageData> displayedImage;
    std::deque<std::unique_ptr<vdr::tbaseImageData>> freeImages;

    vdr::PanoramaOptions& options;
    vdr::hdr::PanoHdrProperties& stacks;
    bool& busy;
    vdr::hdr::PostProcessTonemap& tonemap;
    vdr::InputImages& inputImages;
    vdr::MetadataOrGridAlign& arrangement;
};

} // namespace KvRenderer
