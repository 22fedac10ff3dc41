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
    QSize size;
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
    int top = rect.top();
    int bottom = rect.bottom() + 1;
    // North and south take their height first, then west and east their
    // width between them; the centre gets the rest.
    for (const Entry& entry : entries_) {
        if (entry.item->isEmpty() && entry.item->widget() && entry.item->widget()->isHidden())
            continue;
        const int height = entry.item->sizeHint().height();
        if (entry.position == North) {
            entry.item->setGeometry(QRect(rect.x(), top, rect.width(), height));
            top += height;
        } else if (entry.position == South) {
            bottom -= height;
            entry.item->setGeometry(QRect(rect.x(), bottom, rect.width(), height));
        }
    }
    int left = rect.left();
    int right = rect.right() + 1;
    for (const Entry& entry : entries_) {
        const int width = entry.item->sizeHint().width();
        if (entry.position == West) {
            entry.item->setGeometry(QRect(left, top, width, bottom - top));
            left += width;
        } else if (entry.position == East) {
            right -= width;
            entry.item->setGeometry(QRect(right, top, width, bottom - top));
        }
    }
    for (const Entry& entry : entries_)
        if (entry.position == Center)
            entry.item->setGeometry(QRect(left, top, right - left, bottom - top));
}

} // namespace vdr
