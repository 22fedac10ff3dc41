#include "ui/widgets/TextFitStyle.h"

#include <algorithm>

#include <QComboBox>
#include <QStyleOption>

namespace vdr {

TextFitStyle::TextFitStyle(QStyle* base) : QProxyStyle(base) {}

QRect TextFitStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl subControl, const QWidget* widget) const
{
    QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box || (subControl != SC_GroupBoxLabel && subControl != SC_GroupBoxCheckBox))
        return rect;
    QRect label =
        subControl == SC_GroupBoxLabel ? rect : QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget);
    // The laid-out width and the sum of the advances round apart by a
    // pixel: either may be what the text draws at.
    QString shown = box->text;
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    const int drawn = std::max(box->fontMetrics.size(Qt::TextShowMnemonic, box->text).width(),
                               box->fontMetrics.horizontalAdvance(shown));
    if (drawn > label.width()) {
        if (box->direction == Qt::RightToLeft)
            label.setLeft(label.right() + 1 - drawn);
        else
            label.setWidth(drawn);
    }
    // A title that would pass its box's edge moves into the indent before
    // it, with its check box (left to right).
    int shift = 0;
    const int over = label.right() - box->rect.right();
    if (over > 0 && box->direction == Qt::LeftToRight) {
        const QRect first = (box->subControls & SC_GroupBoxCheckBox)
                                ? QProxyStyle::subControlRect(control, option, SC_GroupBoxCheckBox, widget)
                                : label;
        shift = std::clamp(first.left() - box->rect.left(), 0, over);
    }
    return (subControl == SC_GroupBoxLabel ? label : rect).translated(-shift, 0);
}

QSize TextFitStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const
{
    QSize contents = size;
    const auto* box = qobject_cast<const QComboBox*>(widget);
    // An editable box shows its text in a line edit that scrolls it; a box
    // sized by a count of characters leaves longer items cut on purpose.
    if (type == CT_ComboBox && box && !box->isEditable() &&
        (box->sizeAdjustPolicy() == QComboBox::AdjustToContents ||
         box->sizeAdjustPolicy() == QComboBox::AdjustToContentsOnFirstShow)) {
        const QFontMetrics metrics = box->fontMetrics();
        int inked = 0;
        int drawn = 0;
        for (int item = 0; item < box->count(); ++item) {
            const QString text = box->itemText(item);
            const int icon = box->itemIcon(item).isNull() ? 0 : box->iconSize().width() + 4;
            inked = std::max(inked, metrics.boundingRect(text).width() + icon);
            drawn = std::max(drawn, metrics.horizontalAdvance(text) + icon);
        }
        // Narrower than the widest ink, the contents are a minimum made of
        // a count of characters, not of the items.
        if (contents.width() >= inked)
            contents.setWidth(std::max(contents.width(), drawn));
    }
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
}

} // namespace vdr
