#pragma once

// A thin bar with a black-to-white ramp that shows what an axis of the
// curve editor means: horizontal black at the left, vertical white at the
// top.

#include <vector>

#include <QImage>
#include <QWidget>

namespace vdr {

// The ramp index of each line of a bar of this length (along the ramp),
// from the black end: length - 2 lines, or 2 for a bar shorter than 4.
std::vector<int> gradientRampSteps(int length);

class TGradientBar : public QWidget {
    Q_OBJECT
public:
    explicit TGradientBar(QWidget* parent = nullptr);

    // Entry i is grey (i, i, i).
    QRgb rampColors[256];
    // 0 horizontal, otherwise vertical.
    int vertical = 0;
    QImage buffer = QImage(10, 10, QImage::Format_RGB32);

protected:
    // The four mouse handlers accept the event and do nothing.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void redraw();
};

} // namespace vdr
