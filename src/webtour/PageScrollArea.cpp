#include "webtour/PageScrollArea.h"

#include <algorithm>

#include <QEvent>
#include <QStackedWidget>

namespace webtour {

namespace {

// The height the page needs at the width: a page whose texts wrap asks for
// it at that width, any other for its size hint.
int neededHeight(const QWidget* page, int width)
{
    const int least = page->minimumSizeHint().height();
    return std::max(least, page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height());
}

} // namespace

PageScrollArea::PageScrollArea(QWidget* parent) : QScrollArea(parent) {}

QSize PageScrollArea::sizeHint() const
{
    const QWidget* pages = widget();
    if (!pages)
        return QScrollArea::sizeHint();
    const int width = std::max(pages->sizeHint().width(), pages->minimumSizeHint().width());
    int height = 0;
    // A stack is as tall as its tallest page, the hidden ones included, so
    // that turning the pages never makes the dialog scroll.
    if (const auto* stack = qobject_cast<const QStackedWidget*>(pages))
        for (int i = 0; i < stack->count(); ++i)
            height = std::max(height, neededHeight(stack->widget(i), width));
    else
        height = neededHeight(pages, width);
    const int frame = 2 * frameWidth();
    return QSize(width + frame, height + frame);
}

bool PageScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // A page that changed its needs (a language, a shown or hidden control)
    // changes the room the dialog asks for.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace webtour
