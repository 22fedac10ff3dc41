#include "ui/widgets/PopUpNotifcation.h"

#include <QEvent>
#include <QIcon>

#include "ui/widgets/DpiScale.h"

namespace vdr {

PopUpNotifcation::PopUpNotifcation(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    opacityAnimation.setTargetObject(this);
    opacityAnimation.setPropertyName("popupOpacity");
    connect(&opacityAnimation, &QAbstractAnimation::finished, this, &PopUpNotifcation::hide);
    textLabel.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setObjectName(QStringLiteral("popupNotification"));
    setStyleSheet(QStringLiteral("QWidget#popupNotification { border-radius: 3px; padding: 1px; margin: 4px; "
                                 "border-width: 1px; border-style: solid; border-color: #f7e38a; "
                                 "background-color: #fff0ac; color: #3a3109; font-weight: normal; }"));
    // A colour in a style sheet reaches no child widget, so the text would
    // take the design's text colour: white on the pale note in the dark one.
    textLabel.setStyleSheet(QStringLiteral("color: #3a3109;"));
    const double s = dpiScaleFactor(this);
    const int margin = int(s * 8);
    textLabel.setContentsMargins(margin, margin, margin, margin);
    textLabel.setWordWrap(true);
    iconLabel.setFixedSize(24, 24);
    layout.setContentsMargins(12, 8, 12, 8);
    layout.setSpacing(8);
    layout.addWidget(&iconLabel, 0, 0, Qt::AlignVCenter);
    layout.addWidget(&textLabel, 0, 1, Qt::AlignVCenter);
    layout.setColumnMinimumWidth(0, 2 * layout.horizontalSpacing() + 24);
    setLayout(&layout);
    scaleWidgetForDpi(this, false);
    adjustSize();
    if (parent)
        parent->installEventFilter(this);
    QWidget::hide();
}

void PopUpNotifcation::setIcon(const QIcon& icon)
{
    const QPixmap pixmap = icon.pixmap(iconLabel.size(), QIcon::Normal, QIcon::Off);
    iconLabel.setFixedSize(pixmap.size());
    iconLabel.setPixmap(pixmap);
}

void PopUpNotifcation::setPopupOpacity(float opacity)
{
    popupOpacity = opacity;
    setWindowOpacity(opacity);
}

void PopUpNotifcation::setPopupText(const QString& text)
{
    textLabel.setText(text);
    if (QWidget* parent = parentWidget()) {
        const double s = dpiScaleFactor(this);
        int widest = int(parent->width() - s * 100);
        if (widest < s * 160)
            widest = int(s * 160);
        setMaximumWidth(widest);
    }
    adjustSize();
}

void PopUpNotifcation::place()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    const int gap = int(dpiScaleFactor(this) * 8);
    move(parent->width() - gap - width(), parent->height() - gap - height());
}

void PopUpNotifcation::show()
{
    raise();
    place();
    QWidget::show();
}

void PopUpNotifcation::hide()
{
    QWidget::hide();
}

void PopUpNotifcation::hideAnimation() {}

bool PopUpNotifcation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return false;
}

} // namespace vdr
