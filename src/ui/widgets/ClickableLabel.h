#pragma once

// A label that reports a press of any mouse button as a click.

#include <QLabel>

namespace vdr {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    // The press is not passed on to the label.
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace vdr
