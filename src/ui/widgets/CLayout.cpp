#include "ui/widgets/CLayout.h"

#include <QWidget>

namespace vdr {

CLayout::CLayout(QWidget* parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

CLayout::~CLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void CLayout::addItem(QLayoutItem* item)
{
    entries_.append({item, West});
}

void CLayout::addWidget(QWidget* widget, int position)
{
    addChildWidget(widget);
    entries_.append({new QWidgetItem(widget), position});
    invalidate();
}

Qt::Orientations CLayout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

int CLayout::count() const
{
    return entries_.size();
}

QLayoutItem* CLayout::itemAt(int index) const
{
    return index >= 0 && index < entries_.size() ? entries_[index].item : nullptr;
}

QLayoutItem* CLayout::takeAt(int index)
{
    if (index < 0 || index >= entries_.size())
        return nullptr;
    return entries_.takeAt(index).item;
}

QSize CLayout::minimumSize() const
{
    return total(true);
}

QSize CLayout::sizeHint() const
{
    return total(false);
}

QSize CLayout::total(bool minimum) const
{
    QSize size(0, 0);
    for (const Entry& entry : entries_) {
        const QSize item = minimum ? entry.item->minimumSize() : entry.item->sizeHint();
        if (entry.position == North || entry.position == South || entry.position == Center)
            size.rheight() += item.height();
        if (entry.position == West || entry.position == East || entry.position == Center)
            size.rwidth() += item.width();
    }
    return size;
}

void CLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const int s = spacing();
    // A hidden widget's item keeps its old geometry, which must not be
    // counted as room taken.
    const auto placed = [](const Entry& entry) { return !entry.item->isEmpty(); };

    // Vertical positions count from 0: with the zero margins on its widget
    // the rectangle starts there.
    int topHeight = 0;
    int bottomHeight = 0;
    const Entry* centre = nullptr;
    for (const Entry& entry : entries_) {
        if (!placed(entry))
            continue;
        QLayoutItem* item = entry.item;
        if (entry.position == North) {
            item->setGeometry(QRect(rect.x(), topHeight, rect.width(), item->sizeHint().height()));
            topHeight += item->geometry().height() + s;
        } else if (entry.position == South) {
            const QRect current = item->geometry();
            item->setGeometry(QRect(current.x(), current.y(), rect.width(), item->sizeHint().height()));
            const QSize size = item->geometry().size();
            bottomHeight += size.height() + s;
            item->setGeometry(QRect(QPoint(rect.x(), rect.y() + rect.height() - bottomHeight + s), size));
        } else if (entry.position == Center) {
            centre = &entry;
        }
    }
    const int centreHeight = rect.height() - topHeight - bottomHeight;

    int leftWidth = 0;
    int rightWidth = 0;
    for (const Entry& entry : entries_) {
        if (!placed(entry))
            continue;
        QLayoutItem* item = entry.item;
        if (entry.position == West) {
            item->setGeometry(QRect(rect.x() + leftWidth, topHeight, item->sizeHint().width(), centreHeight));
            leftWidth += item->geometry().width() + s;
        } else if (entry.position == East) {
            const QRect current = item->geometry();
            item->setGeometry(QRect(current.x(), current.y(), item->sizeHint().width(), centreHeight));
            const QSize size = item->geometry().size();
            rightWidth += size.width() + s;
            item->setGeometry(QRect(QPoint(rect.x() + rect.width() - rightWidth + s, topHeight), size));
        }
    }
    if (centre)
        centre->item->setGeometry(QRect(leftWidth, topHeight, rect.width() - leftWidth - rightWidth, centreHeight));
}

} // namespace vdr
