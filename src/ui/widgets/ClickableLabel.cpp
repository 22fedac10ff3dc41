#include "ui/widgets/ClickableLabel.h"

namespace vdr {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {}

void ClickableLabel::mousePressEvent(QMouseEvent*)
{
    emit clicked();
}

} // namespace vdr
