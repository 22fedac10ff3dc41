#pragma once

// A popup value label for an integer setting: the slider positions are the
// values; the read-out can show a special text at the minimum.

#include <QLabel>

class QSlider;
class QSpinBox;

namespace vdr {

class PopupMenu;

class SliderPopupLabelInt : public QLabel {
    Q_OBJECT
public:
    explicit SliderPopupLabelInt(QWidget* parent = nullptr);

    // Range 0 to maximum, steps 1 and 10.
    void setup(QSpinBox* spinBox, const QString& disabledText, int maximum, int defaultValue, const QString& suffix);

    QString enabledText;
    QString disabledText;
    QString suffix;
    PopupMenu* popup = nullptr;
    // Shown in the read-out at the slider's minimum, when not empty.
    QString minimumText;
    bool resetOnRightClick = false;
    int defaultValue = 0;
    double hideTime = 0;
    double pressTime = 0;
    QSpinBox* spinBox = nullptr;
    QLabel* valueLabel = nullptr;
    QSlider* slider = nullptr;

signals:
    void valueChanged(double value);

public slots:
    void setValue(int value);
    void sValueChanged(int position);
    void labelLinkActivated(const QString& link);
    void aboutToHide();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace vdr
