#pragma once

// A slider and a signed spin box side by side that always show the same
// value, quantised to the spin box's decimals; a right click on either
// restores the default.

#include <cstdint>

#include <QSlider>
#include <QWidget>

namespace vdr {

class DeltaDoubleSpinBox;
class DoubleClickSlider;

class DoubleSliderSpinBox : public QWidget {
    Q_OBJECT
public:
    explicit DoubleSliderSpinBox(QWidget* parent = nullptr);

    // One arrow-key step of the slider moves the value by 1, one page step
    // by 10, whatever the decimals.
    void setup(double minimum, double maximum, double defaultValue, const QString& suffix, int decimals,
               int tickInterval);

    bool eventFilter(QObject* watched, QEvent* event) override;

    double decimals = 2;
    // Slider units per unit of the value.
    double factor = 100;
    int64_t unitValue = 0;
    double minimum = 0;
    double maximum = 1.0;
    double defaultValue = 0;
    DeltaDoubleSpinBox* spinBox = nullptr;
    DoubleClickSlider* slider = nullptr;

signals:
    // After the user changed or reset the value, in display units.
    void valueChanged(double value);

public slots:
    // Emits nothing.
    void setValue(double value);
    void sliderValueChanged(int value);
    void spinBoxValueChanged(double value);
    // Restores the default without emitting.
    void sliderDoubleClicked();
    // The slider stays horizontal.
    void setOrientation(Qt::Orientation orientation);
    void setTickPosition(QSlider::TickPosition position);
};

} // namespace vdr
