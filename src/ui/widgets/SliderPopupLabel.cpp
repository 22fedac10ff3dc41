#include "ui/widgets/SliderPopupLabel.h"

#include <climits>
#include <cmath>

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSlider>
#include <QWidgetAction>

#include "image/Helpers.h"
#include "ui/widgets/PopupMenu.h"

namespace vdr {

namespace {

// Wide enough for the widest value the read-out is expected to show.
constexpr double kWidestValue = 999.999;

int truncatedUnits(double units)
{
    // The logarithm of 0 or of a negative value has no position.
    if (std::isnan(units))
        return INT_MIN;
    return int(std::clamp(units, double(INT_MIN), double(INT_MAX)));
}

} // namespace

SliderPopupLabel::SliderPopupLabel(QWidget* parent) : QLabel(parent) {}

int SliderPopupLabel::sliderUnits(double value) const
{
    return truncatedUnits((logarithmic ? std::log10(value) : value) * 1000.0);
}

double SliderPopupLabel::valueOfUnits(int units) const
{
    // The main program multiplies by the constant, webtour divides; the
    // two can differ in the last bit.
    const double x = webtourForm ? units / 1000.0 : units * 0.001;
    return logarithmic ? std::pow(10.0, x) : x;
}

void SliderPopupLabel::setupPopup(QDoubleSpinBox* box, const QString& disabled, const QString& unit, int places,
                                  bool log, const std::function<void(QWidget*)>& buildContent)
{
    resetOnRightClick = true;
    logarithmic = log;
    spinBox = box;
    setContextMenuPolicy(Qt::NoContextMenu);
    enabledText = text();
    disabledText = disabled;
    suffix = unit;
    decimals = places;
    auto* content = new QWidget(this);
    slider = new QSlider(Qt::Horizontal, content);
    valueLabel = new QLabel(content);
    valueLabel->setAlignment(Qt::AlignCenter);
    valueLabel->setText(QStringLiteral("%L1%2").arg(kWidestValue, 0, 'f', decimals).arg(suffix));
    valueLabel->setMinimumWidth(valueLabel->sizeHint().width());
    buildContent(content);
    auto* action = new QWidgetAction(this);
    action->setDefaultWidget(content);
    popup = new PopupMenu(this);
    popup->addAction(action);
    connect(this, &QLabel::linkActivated, this, &SliderPopupLabel::labelLinkActivated);
    connect(popup, &QMenu::aboutToHide, this, &SliderPopupLabel::aboutToHide);
    showCaption();
}

void SliderPopupLabel::setup(QDoubleSpinBox* box, const QString& disabled, double minimum, double maximum,
                             double defaultVal, int singleStep, int pageStep, const QString& unit, int places,
                             bool log)
{
    setupPopup(box, disabled, unit, places, log, [&](QWidget* content) {
        setRange(minimum, maximum, defaultVal, singleStep, pageStep);
        defaultValue = defaultVal;
        slider->setMinimumWidth(360);
        connect(slider, &QSlider::valueChanged, this, &SliderPopupLabel::sValueChanged);
        auto* layout = new QHBoxLayout(content);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(slider);
        layout->addWidget(valueLabel);
    });
}

void SliderPopupLabel::setup(QDoubleSpinBox* box, const QString& disabled, double minimum, double maximum,
                             double defaultVal, const QString& unit)
{
    webtourForm = true;
    setup(box, disabled, minimum, maximum, defaultVal, 100, 1000, unit, 1, false);
}

void SliderPopupLabel::setRange(double minimum, double maximum, double value, int singleStep, int pageStep)
{
    slider->setRange(sliderUnits(minimum), sliderUnits(maximum));
    slider->setPageStep(pageStep);
    slider->setSingleStep(singleStep);
    slider->setValue(sliderUnits(value));
}

void SliderPopupLabel::setTexts(const QString& enabled, const QString& disabled)
{
    enabledText = enabled;
    disabledText = disabled;
    showCaption();
}

void SliderPopupLabel::showCaption()
{
    setText(isEnabled() ? enabledText : disabledText);
}

void SliderPopupLabel::sValueChanged(int position)
{
    const double x = valueOfUnits(position);
    valueLabel->setText(QStringLiteral("%L1%2").arg(x, 0, 'f', decimals).arg(suffix));
    if (spinBox)
        spinBox->setValue(x);
    emit valueChanged(x);
}

void SliderPopupLabel::setValue(double value)
{
    slider->setValue(sliderUnits(value));
}

void SliderPopupLabel::labelLinkActivated(const QString&)
{
    if (!slider)
        return;
    // The user may have typed into the spin box since the last opening.
    if (spinBox)
        slider->setValue(sliderUnits(spinBox->value()));
    sValueChanged(slider->value());
    if (popupMayReopen(pressTime, hideTime) && popup && spinBox)
        openValuePopup(popup, spinBox, slider, !webtourForm);
}

void SliderPopupLabel::aboutToHide()
{
    hideTime = nowMs();
}

void SliderPopupLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        QLabel::mousePressEvent(event);
    } else {
        // The slider stays until the next opening resynchronises it.
        if (resetOnRightClick && event->button() == Qt::RightButton && slider)
            sValueChanged(sliderUnits(defaultValue));
        event->ignore();
    }
    pressTime = nowMs();
}

void SliderPopupLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        QLabel::mouseReleaseEvent(event);
}

void SliderPopupLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // Before the set-up there is no caption of its own to show.
    if (popup && (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange))
        showCaption();
}

} // namespace vdr
