#pragma once

// The live preview of a multi-row document: renders the blended panorama
// into a small preview image while the user edits. Declared here with the
// fields the renderers and the panorama use so far; the rest joins with the
// preview itself.

#include <atomic>
#include <vector>

namespace vdr {
class InputImage;
}

namespace KvRenderer {

class LivePreview {
public:
    explicit LivePreview(std::vector<vdr::InputImage*>& previewImages) : previewImages(previewImages) {}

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

    // The panorama's selected images, in preview order.
    std::vector<vdr::InputImage*>& previewImages;
    // The masks have been applied to the images the samplers read.
    bool masksFresh = false;
    // A preview of the current state is finished; the panorama clears it
    // after saves and roll-backs so that the next update renders anew.
    bool rendered = false;
    // Read between render steps and by the blender's cancel test.
    std::atomic<bool> cancelFlag{false};
    std::atomic<bool> cancelRunning{false};
};

} // namespace KvRenderer
