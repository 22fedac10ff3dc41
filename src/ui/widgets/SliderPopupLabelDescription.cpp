#include "ui/widgets/SliderPopupLabelDescription.h"

#include <QHBoxLayout>
#include <QSlider>
#include <QVBoxLayout>

namespace vdr {

void SliderPopupLabelDescription::setup(QDoubleSpinBox* box, const QString& disabled, const QString& unit)
{
    setupPopup(box, disabled, unit, 2, false, [&](QWidget* content) {
        setRange(0.0, 2.0, 1.0, 0, 0);
        defaultValue = 1.0;
        slider->setMinimumWidth(360);
        connect(slider, &QSlider::valueChanged, this, &SliderPopupLabel::sValueChanged);

        auto* left = new QWidget(content);
        auto* column = new QVBoxLayout(left);
        column->setSpacing(4);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(slider);
        auto* row = new QWidget(left);
        auto* rowLayout = new QHBoxLayout(row);
        const QMargins margins = rowLayout->contentsMargins();
        rowLayout->setContentsMargins(margins.left(), 0, margins.right(), 0);
        QFont bold = font();
        bold.setWeight(75);
        descriptionLeft = new QLabel(row);
        descriptionCentre = new QLabel(row);
        descriptionRight = new QLabel(row);
        descriptionCentre->setAlignment(Qt::AlignCenter);
        descriptionRight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QLabel* label : {descriptionLeft, descriptionCentre, descriptionRight}) {
            label->setFont(bold);
            rowLayout->addWidget(label);
        }
        column->addWidget(row);

        auto* right = new QWidget(content);
        auto* readOut = new QHBoxLayout(right);
        readOut->setContentsMargins(0, 0, 0, 0);
        valueLabel->setParent(right);
        readOut->addWidget(valueLabel, 0, Qt::AlignLeft | Qt::AlignTop);

        auto* layout = new QHBoxLayout(content);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(left);
        layout->addWidget(right);
    });
}

void SliderPopupLabelDescription::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
}

} // namespace vdr
