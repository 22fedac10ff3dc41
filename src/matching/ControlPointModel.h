#pragma once

// The model behind the control-point editor: a private deep copy of the
// panorama's pairs that the editor reads and changes; applying the edits
// copies the list back, and the panorama regroups its images.

#include <cstdint>

#include "matching/ImagePairsList.h"

namespace vdr {
class InputImages;
namespace KvMatching {
class ImageMatch;
}

// The record exchanged with the editor.
struct EditorControlPoint {
    int32_t pairIndex = -1;
    int32_t pointIndex = -1;
    double xA = 0.0;
    double yA = 0.0;
    double xB = 0.0;
    double yB = 0.0;
    double error = 0.0;
    int32_t selected = 0;
    int32_t manual = 0;
    int32_t imageA = -1;
    int32_t imageB = -1;
};

class ControlPointModel {
public:
    // The panorama's matcher (whose groups are rebuilt after every copy) and
    // its image list; the multi-row panorama wires both.
    ControlPointModel(KvMatching::ImageMatch* imageMatch, const InputImages* images)
        : imageMatch(imageMatch), images(images)
    {
    }

    // Deep copy of source into target, then the matcher regroups.
    void copyImagePairs(const ImagePairsList& source, ImagePairsList& target);
    int32_t pointCount(int32_t pairIndex) const;
    bool selectedControlPoint(EditorControlPoint& record) const;
    void selectControlPoint(const EditorControlPoint& record);
    void addPoint(const EditorControlPoint& record, uint8_t flags, bool manual);
    int32_t findOrCreatePair(int32_t a, int32_t b);
    int32_t removeEmptyPairs();

    KvMatching::ImageMatch* imageMatch = nullptr;
    const InputImages* images = nullptr;
    ImagePairsList pairs;
    bool modified = false;
};

} // namespace vdr
