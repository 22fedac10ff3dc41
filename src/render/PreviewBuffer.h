#pragma once

// The buffer between the document views and the live preview of a
// multi-row panorama. It turns a view's wish for a preview of a size,
// section and type into live-preview updates, owns the preview images (one
// being rendered, one displayed, spares for reuse) and refines the displayed
// preview: a new request is first rendered at pyramid level 3 (an eighth of
// the size per side) on the caller's thread, then every finished pass
// starts the next one a level finer on previewPool, down to level 0. The
// multi-row panorama owns one and releases it when it goes.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "render/LivePreview.h"
#include "render/PanoramaProjection.h"
#include "render/blend/RenderPipeline.h"

namespace KvRenderer {

// One request of a view; `empty` when the record holds none.
struct PreviewRequest {
    bool empty = true;
    previewUpdateLevel level = 0;
    int32_t width = 0;
    int32_t height = 0;
    vdr::tFOVSection section;
    tPreviewType type = 8;
    // The panorama's; not owned.
    vdr::ColorManagement* colorManagement = nullptr;
    // Pyramid level of the pass (0: the full preview size).
    int32_t startLevel = 0;
};

class PreviewBuffer {
public:
    using ReadyCallback = std::function<void(previewFinishStatus)>;

    // Keeps references to the panorama's records; renders nothing yet.
    PreviewBuffer(vdr::PanoramaOptions& options, vdr::hdr::PanoHdrProperties& stacks, bool& busy,
                  vdr::hdr::PostProcessTonemap& tonemap, vdr::InputImages& inputImages,
                  vdr::InputImages& selectedImages, vdr::MetadataOrGridAlign& arrangement,
                  ReadyCallback onReady);
    PreviewBuffer(const PreviewBuffer&) = delete;
    PreviewBuffer& operator=(const PreviewBuffer&) = delete;
    ~PreviewBuffer();

    // A view's request: cancels the pass in flight, replaces the request and
    // renders its first pass on this thread (level 0 for type 1, else
    // startLevel). Returns the status of the last finished pass. Call on
    // the controlling thread without holding the mutex.
    int32_t renderNow(previewUpdateLevel level, int32_t width, int32_t height, const vdr::tFOVSection& section,
                      tPreviewType type, vdr::ColorManagement* colorManagement);
    // Starts the next pass (the request, or a refinement of the displayed
    // one a level finer) unless one is in flight or the displayed preview is
    // final. The views call it with false after taking the displayed image.
    void dispatch(bool synchronous);
    // The live preview's finish callback: the pass's image becomes the
    // displayed one (status 0) or a spare; asynchronous passes tell onReady.
    void onPreviewFinished(previewFinishStatus status, int32_t level, double time, bool synchronous);

    // Tears the buffer down: cancels the live preview, then frees every
    // preview image. Safe to call more than once.
    void release();

    // Pyramid level of the first pass of a new request.
    int32_t startLevel = 3;
    ReadyCallback onReady;
    std::atomic<int32_t> lastStatus{0};
    // Guards the requests and the preview images below; never held while
    // the live preview is cancelled or previewPool is waited for, since a
    // finishing pass takes it.
    std::mutex mutex;
    LivePreview livePreview;
    RenderPipeline pipeline;
    PreviewRequest nextRequest;
    // The image of the pass in flight; null when none is.
    std::unique_ptr<vdr::tbaseImageData> renderingImage;
    PreviewRequest renderingRequest;
    std::unique_ptr<vdr::tbaseImageData> displayedImage;
    // Its startLevel is the level the blender really rendered.
    PreviewRequest displayedRequest;
    std::deque<std::unique_ptr<vdr::tbaseImageData>> freeImages;

    vdr::PanoramaOptions& options;
    vdr::hdr::PanoHdrProperties& stacks;
    bool& busy;
    vdr::hdr::PostProcessTonemap& tonemap;
    vdr::InputImages& inputImages;
    vdr::MetadataOrGridAlign& arrangement;
};

} // namespace KvRenderer
