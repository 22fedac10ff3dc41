#pragma once

// The caption of a numeric field, drawn as a link, that opens a slider in
// a popup over the field's spin box. Dragging the slider writes the value
// into the spin box and reports it; a right click restores the default;
// disabled, it shows a plain caption.

#include <functional>

#include <QLabel>

class QDoubleSpinBox;
class QSlider;

namespace vdr {

class PopupMenu;

class SliderPopupLabel : public QLabel {
    Q_OBJECT
public:
    explicit SliderPopupLabel(QWidget* parent = nullptr);

    // The main program's form: steps in slider units (thousandths of the
    // value, or of a decade when logarithmic). Call once, after the form
    // set the link text.
    void setup(QDoubleSpinBox* spinBox, const QString& disabledText, double minimum, double maximum,
               double defaultValue, int singleStep, int pageStep, const QString& suffix, int decimals,
               bool logarithmic);
    // webtour's form: 1 decimal, linear, steps of a tenth and of a unit, a
    // position divided by 1000, and nothing passed on to a document view.
    void setup(QDoubleSpinBox* spinBox, const QString& disabledText, double minimum, double maximum,
               double defaultValue, const QString& suffix);
    void setRange(double minimum, double maximum, double value, int singleStep, int pageStep);
    void setTexts(const QString& enabledText, const QString& disabledText);

    // The slider position of a value (truncated toward zero) and back.
    int sliderUnits(double value) const;
    double valueOfUnits(int units) const;

    QString enabledText;
    QString disabledText;
    QString suffix;
    int decimals = 3;
    PopupMenu* popup = nullptr;
    bool logarithmic = false;
    bool resetOnRightClick = false;
    double defaultValue = 0;
    // Milliseconds of the monotonic clock.
    double hideTime = 0;
    double pressTime = 0;
    QDoubleSpinBox* spinBox = nullptr;
    QLabel* valueLabel = nullptr;
    QSlider* slider = nullptr;
    // webtour's form: positions divided by 1000, no forwarding.
    bool webtourForm = false;

signals:
    void valueChanged(double value);

public slots:
    void setValue(double value);
    void sValueChanged(int position);
    void labelLinkActivated(const QString& link);
    void aboutToHide();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The steps every form shares; buildContent lays the slider and the
    // read-out into the popup's content widget.
    void setupPopup(QDoubleSpinBox* spinBox, const QString& disabledText, const QString& suffix, int decimals,
                    bool logarithmic, const std::function<void(QWidget* content)>& buildContent);
    void showCaption();
};

} // namespace vdr
