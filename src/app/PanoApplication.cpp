#include "app/PanoApplication.h"

#include <QFileOpenEvent>

#include "ui/KorvaneQT.h"

namespace vdr {

bool PanoApplication::event(QEvent* event)
{
    if (event->type() != QEvent::FileOpen)
        return QApplication::event(event);
    if (mainWindow) {
        mainWindow->startPending = false;
        const QString file = static_cast<QFileOpenEvent*>(event)->file();
        QCoreApplication::postEvent(mainWindow, new OpenProjectEvent(file.toStdWString()));
    }
    event->accept();
    return true;
}

} // namespace vdr
