#pragma once

// The live preview of a multi-row document: renders the blended panorama
// into a small 8-bit preview image while the user edits, with the same
// fusion blender as the final render at a reduced pyramid level. It keeps
// what it built (samplers, seam masks, render pipeline, the blender's
// pyramids) between updates and redoes only what the update level asks for
// or what the changes it detects force. An update runs on the caller's
// thread or as the one task on previewPool; every update first cancels and
// drains the work in flight.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "image/BlenderProgress.h"
#include "interpolation/RenderImage.h"
#include "render/PanoramaProjection.h"
#include "render/blend/Blender.h"
#include "render/blend/BlendMask.h"
#include "render/blend/FmbBlendHDR.h"

namespace vdr {
class InputImages;
class MetadataOrGridAlign;
class PanoramaOptions;
} // namespace vdr

namespace KvRenderer {

class RenderPipeline;

// Status of one preview update, as the finish callbacks receive it.
enum previewFinishStatus : int32_t {
    previewFinished = 0,
    // The panorama was busy, a render already ran, or the update was cancelled.
    previewNotRendered = 1,
    // Rendered, but the result does not fit the preview image.
    previewRefused = 2,
};

// How much of a preview must be redone: 0 everything (a new blender), 1 the
// image collection onwards, 2 the pipeline, seams and blender geometry
// onwards, 3 and 4 the blend, 5 only the conversion of the held result. The
// views use 6 for up to date.
using previewUpdateLevel = int32_t;

class LivePreview {
public:
    // (status, the pyramid level the blender rendered, time, synchronous)
    using FinishCallback = std::function<void(previewFinishStatus, int32_t, double, bool)>;

    // Keeps references to the panorama's records and the buffer's pipeline;
    // renders nothing yet.
    LivePreview(vdr::PanoramaOptions& options, vdr::hdr::PanoHdrProperties& hdrProperties,
                vdr::hdr::PostProcessTonemap& tonemap, vdr::InputImages& previewImages,
                vdr::InputImages& inputImages, vdr::MetadataOrGridAlign& gridAlign, RenderPipeline& pipeline,
                bool& busy);
    LivePreview(const LivePreview&) = delete;
    LivePreview& operator=(const LivePreview&) = delete;
    // Cancels what is still queued or running, then frees the blender.
    ~LivePreview();

    // The blender options the preview renders with, a cancel test on
    // cancelFlag and a new blender.
    void init(vdr::ColorManagement* cms);
    // Starts one update into `image` (RGBA 8-bit of the preview size).
    // False when the panorama is busy; the refusal is reported through
    // onFinished all the same. Call on the controlling thread.
    bool update(previewUpdateLevel level, vdr::tbaseImageData* image, const vdr::tFOVSection& section,
                tPreviewType type, vdr::ColorManagement* cms, int32_t startLevel, bool synchronous);
    // Rebuilds the samplers (always bilinear: the mode is not used) and the
    // stack record.
    void collectImages(vdr::ColorManagement* cms, vdr::tInterpolationMode mode);

    // Writes every preview image's mask, feathered, into its work image
    // (in parallel on mainPool) and marks the masks current.
    void updateMasks();

    // Stops the preview's work before the panorama changes or renders:
    // marks the preview busy and cancelling, waits for mainPool and then
    // streamPool, discards the queued preview tasks, waits for previewPool,
    // clears the marks. Waiting in that order lets a render in flight finish
    // its current parallel loop, see the mark and end. Returns at once when
    // a cancel is already running. Call on the controlling thread.
    void cancel();
    // Drops the tasks still queued on previewPool without running them.
    static void clearQueue();
    bool cancelling() const { return cancelRunning.load(std::memory_order_acquire); }

    // The body of an update; returns its status and, when it ran to the
    // end, sets `time` to its duration in milliseconds.
    previewFinishStatus render(previewUpdateLevel level, vdr::tbaseImageData* image, const vdr::tFOVSection& section,
                               tPreviewType type, vdr::ColorManagement* cms, double& time, int32_t startLevel);
    // The render pipeline, the seam masks and the blender's geometry.
    void prepare(int32_t width, int32_t height, const vdr::tFOVSection& section, tPreviewType type);

    // The view background as the blender's gap colour: blue, green, red as
    // 16-bit values and the empty transparency.
    static std::array<uint16_t, 4> viewBackground();

    // Pyramid level of the last render that reached the result; -1 before.
    std::atomic<int32_t> lastLevel{-1};
    FinishCallback onFinished;
    // Read between render steps and by the blender's cancel test.
    std::atomic<bool> cancelFlag{false};
    std::atomic<bool> cancelRunning{false};
    vdr::PanoramaOptions& options;
    vdr::hdr::PanoHdrProperties& hdrProperties;
    vdr::hdr::PostProcessTonemap& tonemap;
    // The panorama's selected images, in preview order.
    vdr::InputImages& previewImages;
    vdr::InputImages& inputImages;
    vdr::MetadataOrGridAlign& gridAlign;
    RenderPipeline& pipeline;
    bool& busy;
    std::atomic<bool> rendering{false};
    int32_t collectedHdrMode = 0;
    int32_t renderedImageCount = 0;
    // Non-zero: the next render collects the images again. The commands
    // that change the images set it after cancelling.
    std::atomic<int32_t> forceCollect{12};
    int32_t renderedHdrMode = 0;
    int32_t renderedWidth = 0;
    int32_t renderedHeight = 0;
    vdr::tFOVSection renderedSection{0, {0.0, 360.0, -90.0, 90.0}};
    bool collectedFeather = false;
    // The masks have been applied to the images the samplers read.
    bool masksFresh = false;
    // A preview of the current state is finished; the panorama clears it
    // after saves and roll-backs so that the next update renders anew.
    bool rendered = false;
    std::vector<vdr::RenderImage> samplers;
    std::vector<BlendMask> seamMasks;
    int32_t previewWidth = 10;
    int32_t previewHeight = 10;
    std::unique_ptr<FmbBlendHDR> blender;
    BlenderOptions blendOptions;
    BlenderStatus status;
};

} // namespace KvRenderer
