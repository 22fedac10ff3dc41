#pragma once

// The live preview of a multi-row document: renders the blended panorama
// into a small preview image while the user edits. Declared here with the
// fields the renderers use so far; the rest joins with the preview itself.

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

    // The panorama's selected images, in preview order.
    std::vector<vdr::InputImage*>& previewImages;
    // The masks have been applied to the images the samplers read.
    bool masksFresh = false;
};

} // namespace KvRenderer
