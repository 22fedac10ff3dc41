#pragma once

// The scroll-bar operations the core's view code asks of a document
// window's scroll canvas.

#include <cstdint>

class QAbstractScrollArea;
class QWidget;

namespace vdr {

// The horizontal and vertical extents last stored by operation 2.
struct ScrollExtents {
    int32_t horizontal = 0;
    int32_t vertical = 0;
};

// On the horizontal bar and the viewport's width (horizontal not 0), else
// the vertical bar and its height (the page): 0 sets the position (the
// owner updated before and after), 1 answers it, 2 sets the range 0 ..
// value - page with the page as its step and stores value as the extent,
// 3 answers the stored extent. 0 for any other operation and without the
// area or its bar.
int32_t scrollAreaOperation(QAbstractScrollArea* area, ScrollExtents& extents, QWidget* owner,
                            int32_t horizontal, int32_t operation, int32_t value);

} // namespace vdr
