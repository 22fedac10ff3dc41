#pragma once

// A label that reports a mouse press as a click.

#include <QLabel>

namespace vdr {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace vdr
