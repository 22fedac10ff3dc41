#include "ui/widgets/DoubleSliderSpinBox.h"

#include <cmath>

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMouseEvent>

#include "ui/widgets/DeltaDoubleSpinBox.h"
#include "ui/widgets/DoubleClickSlider.h"

namespace vdr {

DoubleSliderSpinBox::DoubleSliderSpinBox(QWidget* parent)
    : QWidget(parent), spinBox(new DeltaDoubleSpinBox(this)), slider(new DoubleClickSlider(this))
{
    spinBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    spinBox->setFixedHeight(21);
    slider->installEventFilter(this);
    spinBox->installEventFilter(this);
    slider->setOrientation(Qt::Horizontal);
    slider->setTickPosition(QSlider::TicksAbove);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(slider);
    layout->addWidget(spinBox);
    connect(slider, &QSlider::valueChanged, this, &DoubleSliderSpinBox::sliderValueChanged);
    connect(spinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &DoubleSliderSpinBox::spinBoxValueChanged);
    setFocusProxy(slider);
    setTabOrder(slider, spinBox);
}

void DoubleSliderSpinBox::setup(double min, double max, double defaultVal, const QString& suffix, int places,
                                int tickInterval)
{
    decimals = places;
    factor = 1;
    for (int i = 0; i < places; ++i)
        factor *= 10;
    spinBox->setMinimum(min);
    spinBox->setMaximum(max);
    spinBox->setSingleStep(1.0);
    spinBox->setDecimals(places);
    if (!suffix.isEmpty())
        spinBox->setSuffix(suffix);
    slider->setRange(int(factor * min), int(factor * max));
    slider->setPageStep(int(factor * 10 + 0.5));
    slider->setSingleStep(int(factor + 0.5));
    slider->setTickInterval(tickInterval);
    minimum = min;
    maximum = max;
    defaultValue = defaultVal;
    const double v = defaultVal > max ? max : std::max(min, defaultVal);
    unitValue = std::llround(v * factor);
    spinBox->setValue(double(unitValue) / factor);
    slider->setValue(int(unitValue));
}

void DoubleSliderSpinBox::setValue(double value)
{
    if (value > maximum)
        value = maximum;
    if (value < minimum)
        value = minimum;
    // Stored first: the children's change signals then find nothing new.
    unitValue = std::llround(value * factor);
    spinBox->setValue(double(unitValue) / factor);
    slider->setValue(int(unitValue));
}

void DoubleSliderSpinBox::sliderValueChanged(int value)
{
    const double shown = value / factor;
    if (spinBox->value() != shown)
        spinBox->setValue(shown);
    if (value == unitValue)
        return;
    unitValue = value;
    emit valueChanged(shown);
}

void DoubleSliderSpinBox::spinBoxValueChanged(double value)
{
    const int units = int(std::llround(value * factor));
    if (slider->value() != units)
        slider->setValue(units);
    if (units == unitValue)
        return;
    unitValue = units;
    emit valueChanged(units / factor);
}

void DoubleSliderSpinBox::sliderDoubleClicked()
{
    setValue(defaultValue);
}

void DoubleSliderSpinBox::setOrientation(Qt::Orientation) {}

void DoubleSliderSpinBox::setTickPosition(QSlider::TickPosition position)
{
    slider->setTickPosition(position);
}

bool DoubleSliderSpinBox::eventFilter(QObject*, QEvent* event)
{
    const bool rightPress = event->type() == QEvent::MouseButtonPress &&
                            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    if (rightPress || event->type() == QEvent::ContextMenu) {
        const int64_t before = unitValue;
        setValue(defaultValue);
        if (unitValue != before)
            emit valueChanged(double(unitValue) / factor);
    }
    return false;
}

} // namespace vdr
