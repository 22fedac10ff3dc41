#include "ui/widgets/TransparentToolButton.h"

#include <QEvent>
#include <QPropertyAnimation>

namespace vdr {

TransparentToolButton::TransparentToolButton(QWidget* parent) : QToolButton(parent) {}

bool TransparentToolButton::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (opacityAnimation && (type == QEvent::HoverEnter || type == QEvent::HoverLeave)) {
        opacityAnimation->stop();
        opacityAnimation->setEndValue(type == QEvent::HoverEnter ? kHoveredOpacity : kRestingOpacity);
        opacityAnimation->start();
    }
    return QToolButton::event(event);
}

} // namespace vdr
