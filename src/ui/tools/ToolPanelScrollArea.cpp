#include "ui/tools/ToolPanelScrollArea.h"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>

namespace vdr {

namespace {

// The least room a window manager's title bar takes, in logical pixels.
constexpr int kTitleBarRoom = 24;

} // namespace

ToolPanelScrollArea::ToolPanelScrollArea(QWidget* parent, std::function<int()> besides)
    : QScrollArea(parent), besides_(std::move(besides))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QSize ToolPanelScrollArea::sizeHint() const
{
    const QWidget* panels = widget();
    if (!panels)
        return QScrollArea::sizeHint();
    QSize hint = panels->sizeHint().expandedTo(panels->minimumSizeHint());
    // The offscreen platform's screen is a fixed 800 x 600 no user sees: the
    // panels keep their whole height there (the manuals' pictures, the
    // layout measurements).
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return hint;
    const QWidget* top = window();
    const QScreen* screen = top && top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return hint;
    const int title = std::max(kTitleBarRoom, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    const int room = screen->availableGeometry().height() - title - (besides_ ? besides_() : 0);
    // The window keeps its width (the panels' widths are fixed): its
    // scroll bar then covers the panel's right edge.
    if (hint.height() > room)
        hint.setHeight(std::max(minimumSizeHint().height(), room));
    return hint;
}

QSize ToolPanelScrollArea::minimumSizeHint() const
{
    const QWidget* panels = widget();
    const int width = panels ? panels->minimumSizeHint().width() : 0;
    // A few rows of a panel at least.
    return QSize(width, std::min(panels ? panels->sizeHint().height() : 0, 4 * fontMetrics().height()));
}

bool ToolPanelScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // A panel shown, hidden or changed changes the room the window asks for.
    // The window takes the new room at once, as it did with its panels in
    // its own layout: a panel that grows (a section opened) never shows cut
    // until the next pass of the event loop.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        if (QLayout* layout = window()->layout())
            layout->activate();
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace vdr
