#include "ui/widgets/SliderPopupLabelInt.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSlider>
#include <QSpinBox>
#include <QWidgetAction>

#include "image/Helpers.h"
#include "ui/widgets/PopupMenu.h"

namespace vdr {

namespace {
// Wide enough for the widest value the read-out is expected to show.
constexpr int kWidestWholeValue = 19999;
} // namespace

SliderPopupLabelInt::SliderPopupLabelInt(QWidget* parent) : QLabel(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
}

void SliderPopupLabelInt::setup(QSpinBox* box, const QString& disabled, int maximum, int defaultVal,
                                const QString& unit)
{
    resetOnRightClick = true;
    spinBox = box;
    enabledText = text();
    disabledText = disabled;
    suffix = unit;
    auto* content = new QWidget(this);
    slider = new QSlider(Qt::Horizontal, content);
    slider->setRange(0, maximum);
    slider->setPageStep(10);
    slider->setSingleStep(1);
    slider->setValue(defaultVal);
    defaultValue = defaultVal;
    slider->setMinimumWidth(360);
    connect(slider, &QSlider::valueChanged, this, &SliderPopupLabelInt::sValueChanged);
    valueLabel = new QLabel(content);
    valueLabel->setText(QStringLiteral("%L1%2").arg(kWidestWholeValue).arg(suffix));
    valueLabel->setMinimumWidth(valueLabel->sizeHint().width());
    valueLabel->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(slider);
    layout->addWidget(valueLabel);
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(content);
    popup = new PopupMenu(this);
    popup->addAction(action);
    connect(this, &QLabel::linkActivated, this, &SliderPopupLabelInt::labelLinkActivated);
    connect(popup, &QMenu::aboutToHide, this, &SliderPopupLabelInt::aboutToHide);
    setText(isEnabled() ? enabledText : disabledText);
}

void SliderPopupLabelInt::sValueChanged(int position)
{
    if (position == slider->minimum() && !minimumText.isEmpty())
        valueLabel->setText(minimumText);
    else
        valueLabel->setText(QStringLiteral("%L1%2").arg(position).arg(suffix));
    if (spinBox)
        spinBox->setValue(position);
    emit valueChanged(double(position));
}

void SliderPopupLabelInt::setValue(int value)
{
    slider->setValue(value);
}

void SliderPopupLabelInt::labelLinkActivated(const QString&)
{
    if (!slider)
        return;
    if (spinBox)
        slider->setValue(spinBox->value());
    sValueChanged(slider->value());
    if (popupMayReopen(pressTime, hideTime) && popup && spinBox)
        openValuePopup(popup, spinBox, slider, true);
}

void SliderPopupLabelInt::aboutToHide()
{
    hideTime = nowMs();
}

void SliderPopupLabelInt::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        QLabel::mousePressEvent(event);
    } else {
        if (resetOnRightClick && event->button() == Qt::RightButton && slider)
            sValueChanged(defaultValue);
        event->ignore();
    }
    pressTime = nowMs();
}

void SliderPopupLabelInt::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (popup && (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange))
        setText(isEnabled() ? enabledText : disabledText);
}

} // namespace vdr
