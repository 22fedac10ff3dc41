#include "ui/widgets/ScreenFit.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace vdr {

namespace {

// The least room a title bar takes, in logical pixels.
constexpr int kTitleBarRoom = 24;

// Dialogs and the windows another window owns (the batch window): the
// main window keeps the geometry the user left it at (and is maximised on
// a screen it does not fit).
bool isFittedWindow(const QWidget& widget)
{
    if (!widget.isWindow() || !(widget.inherits("QDialog") || widget.parentWidget()))
        return false;
    switch (widget.windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

class ScreenFitFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!isFittedWindow(*widget))
            return false;
        // After the show: the window's own show handling (a dialog centred
        // over its parent, a page-sized resize) has placed it by then; a
        // frame the window manager has not given yet is reckoned.
        QPointer<QWidget> window(widget);
        QTimer::singleShot(0, widget, [window] {
            if (window)
                fitWindowToScreen(*window);
        });
        return false;
    }
};

} // namespace

void fitWindowToScreen(QWidget& window)
{
    // The offscreen platform's screen is a fixed 800 x 600 no user sees:
    // windows keep their own sizes there (the manuals' pictures, the
    // layout measurements).
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    if (!window.isVisible() || window.isMaximized() || window.isFullScreen() || !isFittedWindow(window))
        return;
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect inner = window.geometry();
    const QRect frame = window.frameGeometry();
    // Not framed (no window manager, or not yet): the room of a title bar is
    // kept free all the same, as one would draw it.
    const bool framed = frame != inner;
    const int title = std::max(kTitleBarRoom, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    QRect outer = framed ? frame : inner.adjusted(0, -title, 0, 0);
    const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                           outer.bottom() - inner.bottom());
    const QSize most(std::max(1, room.width() - margins.left() - margins.right()),
                     std::max(1, room.height() - margins.top() - margins.bottom()));
    QSize size = inner.size();
    const bool tooLarge = size.width() > most.width() || size.height() > most.height();
    // A window that fits and lies on the screen stays where it is, also
    // one a window manager has not framed yet: it places the frame itself.
    if (!tooLarge && room.contains(framed ? frame : inner))
        return;
    if (tooLarge) {
        size = size.boundedTo(most).expandedTo(window.minimumSize());
        window.resize(size);
    }
    outer.setSize(size.grownBy(margins));
    // Inside the free area, its top-left corner first when it cannot be.
    outer.moveLeft(std::max(room.left(), std::min(outer.left(), room.right() + 1 - outer.width())));
    outer.moveTop(std::max(room.top(), std::min(outer.top(), room.bottom() + 1 - outer.height())));
    // A window's position is its frame's; without a frame, its own.
    const QPoint place = framed ? outer.topLeft() : outer.topLeft() + QPoint(0, title);
    if (place != window.pos())
        window.move(place);
}

void installScreenFit(QObject& application)
{
    application.installEventFilter(new ScreenFitFilter(&application));
}

} // namespace vdr
