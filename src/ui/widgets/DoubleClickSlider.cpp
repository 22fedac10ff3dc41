#include "ui/widgets/DoubleClickSlider.h"

#include <QMouseEvent>

namespace vdr {

void DoubleClickSlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    emit doubleClicked();
    event->accept();
}

} // namespace vdr
