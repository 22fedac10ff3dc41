#include "ui/widgets/PopupMenu.h"

#include <cmath>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QSlider>

namespace vdr {

namespace {

std::function<DocumentView()>& lookup()
{
    static std::function<DocumentView()> installed;
    return installed;
}

// The view's own move handling, called directly: a scroll area's event()
// hands mouse events to its viewport's dispatch only, so sending the event
// to the area itself would never reach it.
struct MoveAccess : QAbstractScrollArea {
    using QAbstractScrollArea::mouseMoveEvent;
};

} // namespace

void setDocumentViewLookup(std::function<DocumentView()> function)
{
    lookup() = std::move(function);
}

DocumentView activeDocumentView()
{
    return lookup() ? lookup()() : DocumentView{};
}

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent) {}

void PopupMenu::mouseMoveEvent(QMouseEvent* event)
{
    if (forwardViewport && forwardTarget && QApplication::widgetAt(event->globalPos()) == forwardViewport) {
        // In the viewport's coordinates, as the view's own moves arrive
        // (through its viewport); the area's own would be off by its frame.
        const QPoint position = forwardViewport->mapFromGlobal(event->globalPos());
        QMouseEvent moved(QEvent::MouseMove, position, event->globalPos(), event->button(), event->buttons(),
                          event->modifiers());
        (forwardTarget->*(&MoveAccess::mouseMoveEvent))(&moved);
    }
    QMenu::mouseMoveEvent(event);
}

bool popupMayReopen(double pressTime, double hideTime)
{
    return std::abs(pressTime - hideTime) >= 100.0;
}

void openValuePopup(PopupMenu* popup, QWidget* spinBox, QSlider* slider, bool forward)
{
    const DocumentView target = forward ? activeDocumentView() : DocumentView{};
    popup->forwardTarget = target.view;
    popup->forwardViewport = target.viewport;
    popup->popup(spinBox->mapToGlobal(QPoint(0, 0)));
    slider->setFocus();
}

} // namespace vdr
