#pragma once

// A slider that reports a double click of the left button.

#include <QSlider>

namespace vdr {

class DoubleClickSlider : public QSlider {
    Q_OBJECT
public:
    using QSlider::QSlider;

signals:
    void doubleClicked();

protected:
    // Never treated as a second press, for any button.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace vdr
