#include "ui/widgets/QLabelButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace vdr {

namespace {
constexpr int kNormal = 0;
constexpr int kHover = 1;
constexpr int kPressed = 2;
} // namespace

QLabelButton::QLabelButton(QWidget* parent) : QLabel(parent) {}

void QLabelButton::setStatePixmaps(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed)
{
    // Showing a pixmap clears the label's text: the text is drawn into the
    // pixmaps instead.
    if (!text().isEmpty())
        caption_ = text();
    pixmaps_[kNormal] = normal;
    pixmaps_[kHover] = hover;
    pixmaps_[kPressed] = pressed;
    showState(kNormal);
}

void QLabelButton::applyDpiScale(double factor)
{
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(int(13 * factor));
    setFont(bold);
    if (!hasPixmaps())
        return;
    for (int state = kNormal; state <= kPressed; ++state) {
        QPixmap& pixmap = pixmaps_[state];
        if (pixmap.isNull())
            continue;
        pixmap = pixmap.scaledToWidth(int(pixmap.width() * factor), Qt::SmoothTransformation);
        QPainter painter(&pixmap);
        painter.setFont(bold);
        painter.setPen(palette().color(QPalette::ButtonText));
        QRectF area = pixmap.rect();
        if (state == kPressed)
            area.translate(2 * factor, 2 * factor);
        painter.drawText(area, Qt::AlignCenter, caption_);
    }
    showState(kNormal);
}

void QLabelButton::showState(int state)
{
    if (!pixmaps_[state].isNull())
        setPixmap(pixmaps_[state]);
}

void QLabelButton::enterEvent(QEvent* event)
{
    showState(kHover);
    QLabel::enterEvent(event);
}

void QLabelButton::leaveEvent(QEvent* event)
{
    showState(kNormal);
    QLabel::leaveEvent(event);
}

void QLabelButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        showState(kPressed);
    QLabel::mousePressEvent(event);
}

void QLabelButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        showState(rect().contains(event->pos()) ? kHover : kNormal);
        if (rect().contains(event->pos()))
            emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

} // namespace vdr
