#pragma once

// The viewport of a document window's scroll canvas: it holds the back
// buffer the view is painted into.

#include <QImage>
#include <QWidget>

namespace vdr {

class PaintCanvas : public QWidget {
public:
    using QWidget::QWidget;

    // Reallocates the buffer when the widget's size changed; an empty side
    // counts as 10 pixels.
    void ensureBufferSize();

    QImage buffer;
};

} // namespace vdr
