#pragma once

// A widget that shows a back-buffer image: its owner renders into the
// buffer and then lets the canvas paint it. Also the viewport of the
// document window's and the dialogs' scroll canvases.

#include <QImage>
#include <QWidget>

namespace vdr {

class PaintCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PaintCanvas(QWidget* parent = nullptr);

    // Reallocates the buffer when the widget's size changed; an empty side
    // counts as 10 pixels. The new pixels are not initialised.
    void ensureBufferSize();

    // RGB32.
    QImage buffer;

public slots:
    // Has no effect.
    void showRendered();

protected:
    // The buffer over the whole widget, stretched when the sizes differ.
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vdr
