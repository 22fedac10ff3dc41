#include "ui/tools/ToolboxAlignMr.h"

#include <cmath>

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "app/AppSettings.h"
#include "image/Helpers.h"
#include "io/DocumentModeController.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "ui/MDIChildWin.h"
#include "ui/tools/PanelDocument.h"
#include "ui/tools/PanelForm.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/SliderPopupLabel.h"
#include "view/PreviewRenderer.h"

namespace vdr {

namespace {

// The orientation, and the viewpoint correction as the optimiser frees it
// (the lens-and-sensor group): the sensor tilts about the vertical and the
// horizontal axis, the horizontal and vertical shift and the distance scale.
constexpr double CameraGeometry::* kAngleFields[3] = {&CameraGeometry::yaw, &CameraGeometry::pitch,
                                                       &CameraGeometry::roll};
constexpr double CameraGeometry::* kViewpointFields[5] = {&CameraGeometry::tiltY, &CameraGeometry::tiltX,
                                                           &CameraGeometry::shiftX, &CameraGeometry::shiftY,
                                                           &CameraGeometry::logScale};

const char* const kDesignDark = "#d0d0d0";
const char* const kDesignLight = "#303030";

// Yaw and roll are shown as the same rotation within 0 .. 360.
double wrapDegrees(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0)
        r += 360.0;
    return r >= 360.0 ? 0.0 : r;
}

QString alignMrText(const char* text)
{
    return QCoreApplication::translate("alignMrWidget", text);
}

void refreshView(MDIChildWin* window)
{
    if (window->renderer)
        window->renderer->overview();
    window->invalidateView(1);
}

} // namespace

ToolboxAlignMr::ToolboxAlignMr(ToolboxDialog* host) : ToolboxBase(host)
{
    setParent(host);
    startUpdateTimer = [this] { QTimer::singleShot(kUpdateDelayMs, this, &ToolboxAlignMr::intTimerUpdate); };

    widget = makePanelWidget(host, "alignMrWidget", 6);
    widget->resize(306, 377);
    QVBoxLayout* top = panelLayout(widget);
    alignMrAccordion = makePanelHeading(
        widget, "alignMrAccordion", alignMrText(QT_TRANSLATE_NOOP("alignMrWidget", "Bildausrichtung bearbeiten")), true);

    alignMrContentWidget = new QGroupBox(alignMrText(QT_TRANSLATE_NOOP("alignMrWidget", "Aktuelles Bild")), widget);
    alignMrContentWidget->setObjectName(QStringLiteral("alignMrContentWidget"));
    QFont normal = alignMrContentWidget->font();
    normal.setBold(false);
    alignMrContentWidget->setFont(normal);
    setOpenHeight(alignMrContentWidget, 338);
    top->addWidget(alignMrContentWidget);
    auto* column = new QVBoxLayout(alignMrContentWidget);
    column->setSpacing(2);
    column->setContentsMargins(4, 0, 4, 0);

    auto edit = [](QWidget* parent, const char* name, double minimum, double maximum, double step,
                   const QString& suffix) {
        auto* e = new QDoubleSpinBox(parent);
        e->setObjectName(QLatin1String(name));
        e->setDecimals(3);
        e->setRange(minimum, maximum);
        e->setSingleStep(step);
        e->setSuffix(suffix);
        return e;
    };
    auto valueLabel = [](QWidget* parent, const char* name, const char* anchor, const char* text) {
        auto* l = new SliderPopupLabel(parent);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setText(QStringLiteral("<a style=\"color: %1;\" href=\"#%2\">%3</a>")
                       .arg(QLatin1String(kDesignLight), QLatin1String(anchor), alignMrText(text)));
        return l;
    };
    const QString degrees = QStringLiteral("°");

    alignBox = new QWidget(alignMrContentWidget);
    alignBox->setObjectName(QStringLiteral("alignBox"));
    alignBox->setMinimumSize(288, 151);
    alignBox->setMaximumHeight(151);
    auto* angles = new QGridLayout(alignBox);
    alignMRLabel = new QLabel(alignMrText(QT_TRANSLATE_NOOP("alignMrWidget", "Bild x:")), alignBox);
    alignMRLabel->setObjectName(QStringLiteral("alignMRLabel"));
    makeBold(alignMRLabel);
    positionLabel = new QLabel(alignMrText(QT_TRANSLATE_NOOP("alignMrWidget", "Position:")), alignBox);
    positionLabel->setObjectName(QStringLiteral("positionLabel"));
    positionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    makeBold(positionLabel);
    mrYawLabel = valueLabel(alignBox, "mrYawLabel", "yaw", QT_TRANSLATE_NOOP("alignMrWidget", "Yaw:"));
    mrYawLabel->setCursor(Qt::PointingHandCursor);
    mrYawEdit = edit(alignBox, "mrYawEdit", 0.0, 360.0, 0.1, degrees);
    mrPitchLabel = valueLabel(alignBox, "mrPitchLabel", "pitch", QT_TRANSLATE_NOOP("alignMrWidget", "Pitch:"));
    mrPitchEdit = edit(alignBox, "mrPitchEdit", -90.0, 90.0, 0.1, degrees);
    mrRollLabel = valueLabel(alignBox, "mrRollLabel", "roll", QT_TRANSLATE_NOOP("alignMrWidget", "Roll:"));
    mrRollEdit = edit(alignBox, "mrRollEdit", 0.0, 360.0, 0.1, degrees);
    angles->addWidget(alignMRLabel, 0, 0, 1, 2);
    angles->addWidget(positionLabel, 1, 0, 1, 2);
    angles->addWidget(mrYawLabel, 2, 0);
    angles->addWidget(mrYawEdit, 2, 1);
    angles->addWidget(mrPitchLabel, 3, 0);
    angles->addWidget(mrPitchEdit, 3, 1);
    angles->addWidget(mrRollLabel, 4, 0);
    angles->addWidget(mrRollEdit, 4, 1);
    column->addWidget(alignBox);

    displacementBox =
        new QGroupBox(alignMrText(QT_TRANSLATE_NOOP("alignMrWidget", "Viewpoint-Korrektur:")), alignMrContentWidget);
    displacementBox->setObjectName(QStringLiteral("displacementBox"));
    displacementBox->setFlat(true);
    displacementBox->setCheckable(true);
    displacementBox->setChecked(true);
    displacementBox->setMinimumWidth(288);
    auto* viewpoint = new QGridLayout(displacementBox);
    vpYawLabel = valueLabel(displacementBox, "vpYawLabel", "vpyaw", QT_TRANSLATE_NOOP("alignMrWidget", "VP-Yaw:"));
    vpYawEdit = edit(displacementBox, "vpYawEdit", -180.0, 180.0, 0.1, degrees);
    vpPitchLabel =
        valueLabel(displacementBox, "vpPitchLabel", "vppitch", QT_TRANSLATE_NOOP("alignMrWidget", "VP-Pitch:"));
    vpPitchEdit = edit(displacementBox, "vpPitchEdit", -180.0, 180.0, 0.1, degrees);
    vpXLabel = valueLabel(displacementBox, "vpXLabel", "vpx", QT_TRANSLATE_NOOP("alignMrWidget", "VP-X:"));
    vpXEdit = edit(displacementBox, "vpXEdit", -2.0, 2.0, 0.01, QString());
    vpYLabel = valueLabel(displacementBox, "vpYLabel", "vpy", QT_TRANSLATE_NOOP("alignMrWidget", "VP-Y:"));
    vpYEdit = edit(displacementBox, "vpYEdit", -2.0, 2.0, 0.01, QString());
    vpZLabel = valueLabel(displacementBox, "vpZLabel", "vpz", QT_TRANSLATE_NOOP("alignMrWidget", "VP-Z:"));
    vpZEdit = edit(displacementBox, "vpZEdit", -2.0, 2.0, 0.01, QString());
    const std::array<SliderPopupLabel*, 5> vpLabels = {vpYawLabel, vpPitchLabel, vpXLabel, vpYLabel, vpZLabel};
    const std::array<QDoubleSpinBox*, 5> vpEdits = viewpointEdits();
    for (int r = 0; r < 5; ++r) {
        viewpoint->addWidget(vpLabels[size_t(r)], r, 0);
        viewpoint->addWidget(vpEdits[size_t(r)], r, 1);
    }
    column->addWidget(displacementBox);
    column->addStretch();

    QWidget* order[] = {alignMrAccordion, mrYawEdit, mrPitchEdit, mrRollEdit, displacementBox,
                        vpYawEdit,        vpPitchEdit, vpXEdit,   vpYEdit,    vpZEdit};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    displacementBox->setVisible(true);
    bindPanelSection(alignMrAccordion, alignMrContentWidget, widget, host);
    displacementBox->setStyleSheet(QStringLiteral(
        "QGroupBox { font-weight: bold; }\n\t\tQGroupBox::indicator{ width: 16px; height: 16px; }\n\t\t"
        "QGroupBox::indicator:unchecked{ image: url(:/treeBranch/BMPS/png/branchClosed.png); }\n\t\t"
        "QGroupBox::indicator:unchecked:hover{ image: url(:/treeBranch/BMPS/png/branchClosedHover.png); }\n\t\t"
        "QGroupBox::indicator:checked{ image: url(:/treeBranch/BMPS/png/branchOpen.png);\t}\n\t\t"
        "QGroupBox::indicator:checked:hover{\timage: url(:/treeBranch/BMPS/png/branchOpenHover.png); }"));

    mrYawLabel->setup(mrYawEdit, tr("Yaw:"), 0.0, 360.0, 0.0, 100, 1000, degrees, 3, false);
    mrPitchLabel->setup(mrPitchEdit, tr("Pitch:"), -90.0, 90.0, 0.0, 100, 1000, degrees, 3, false);
    mrRollLabel->setup(mrRollEdit, tr("Roll:"), 0.0, 360.0, 0.0, 100, 1000, degrees, 3, false);
    vpYawLabel->setup(vpYawEdit, tr("VP-Yaw:"), -180.0, 180.0, 0.0, 100, 1000, degrees, 3, false);
    vpPitchLabel->setup(vpPitchEdit, tr("VP-Pitch:"), -180.0, 180.0, 0.0, 100, 1000, degrees, 3, false);
    vpXLabel->setup(vpXEdit, tr("VP-X:"), -2.0, 2.0, 0.0, 10, 100, QString(), 3, false);
    vpYLabel->setup(vpYEdit, tr("VP-Y:"), -2.0, 2.0, 0.0, 10, 100, QString(), 3, false);
    vpZLabel->setup(vpZEdit, tr("VP-Z:"), -2.0, 2.0, 0.0, 10, 100, QString(), 3, false);

    displacementBox_toggled(displacementBox->isChecked());
    updateStyle(false);

    connect(mrYawEdit, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxAlignMr::mrYawEditValueChanged);
    connect(mrPitchEdit, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxAlignMr::mrPitchEditValueChanged);
    connect(mrRollEdit, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxAlignMr::mrRollEditValueChanged);
    for (QDoubleSpinBox* e : vpEdits)
        connect(e, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &ToolboxAlignMr::valEditValueChanged);
    connect(displacementBox, &QGroupBox::toggled, this, &ToolboxAlignMr::displacementBox_toggled);
    loading = false;
    displacementBox->setChecked(false);
}

QWidget* ToolboxAlignMr::panelWidget()
{
    return widget;
}

std::array<QDoubleSpinBox*, 3> ToolboxAlignMr::angleEdits() const
{
    return {mrYawEdit, mrPitchEdit, mrRollEdit};
}

std::array<QDoubleSpinBox*, 5> ToolboxAlignMr::viewpointEdits() const
{
    return {vpYawEdit, vpPitchEdit, vpXEdit, vpYEdit, vpZEdit};
}

std::array<SliderPopupLabel*, 8> ToolboxAlignMr::valueLabels() const
{
    return {mrYawLabel, mrPitchLabel, mrRollLabel, vpYawLabel, vpPitchLabel, vpXLabel, vpYLabel, vpZLabel};
}

InputImage* ToolboxAlignMr::currentImage(PanoramaMultiRow** panorama) const
{
    const PanelDocument current = currentPanelDocument();
    PanoramaMultiRow* multi = current ? current.multiRow() : nullptr;
    if (panorama)
        *panorama = multi;
    if (!multi)
        return nullptr;
    const int i = current.controller->currentIndex;
    if (i < 0 || size_t(i) >= multi->selectedImages.size())
        return nullptr;
    return multi->selectedImages[size_t(i)];
}

void ToolboxAlignMr::updateStyle(bool)
{
    const bool dark = appSettings.form.winDarkMode4;
    const QLatin1String from(dark ? kDesignLight : kDesignDark);
    const QLatin1String to(dark ? kDesignDark : kDesignLight);
    for (SliderPopupLabel* label : valueLabels()) {
        label->enabledText.replace(from, to);
        label->setText(label->isEnabled() ? label->enabledText : label->disabledText);
    }
}

void ToolboxAlignMr::loadFromCurrent(ProjectDocument*)
{
    const PanelDocument current = currentPanelDocument();
    if (!current)
        return;
    loading = true;
    angleEdited = {};
    viewpointEdited = {};
    PanoramaMultiRow* multi = nullptr;
    InputImage* image = currentImage(&multi);
    loadedImage = image;
    const std::array<QDoubleSpinBox*, 3> angleBoxes = angleEdits();
    const std::array<QDoubleSpinBox*, 5> viewpointBoxes = viewpointEdits();
    const std::array<SliderPopupLabel*, 8> labels = valueLabels();
    if (!image) {
        // No image at the index (or none current): nothing to edit.
        alignMRLabel->hide();
        for (QDoubleSpinBox* e : angleBoxes)
            e->setValue(0.0);
        for (QDoubleSpinBox* e : viewpointBoxes)
            e->setValue(0.0);
        for (size_t k = 0; k < 8; ++k) {
            (k < 3 ? static_cast<QWidget*>(angleBoxes[k]) : viewpointBoxes[k - 3])->setEnabled(false);
            labels[k]->setEnabled(false);
        }
    } else {
        alignMRLabel->show();
        const int n = int(multi->images.indexOf(image));
        QString text = formatPanelText(QObject::tr("Bild %d:"), n + 1);
        text += QStringLiteral("   ") + QString::fromStdWString(fileNamePart(sourcePath(*image)));
        alignMRLabel->setText(text);
        const CameraGeometry& g = image->geometry;
        for (size_t k = 0; k < 8; ++k) {
            QDoubleSpinBox* e = k < 3 ? angleBoxes[k] : viewpointBoxes[k - 3];
            double value = k < 3 ? g.*kAngleFields[k] : g.*kViewpointFields[k - 3];
            if (k == 0 || k == 2)
                value = wrapDegrees(value);
            e->setEnabled(true);
            labels[k]->setEnabled(true);
            e->setValue(std::isfinite(value) ? value : 0.0);
            labels[k]->defaultValue = e->value();
        }
    }
    updateStyle(false);
    loading = false;
}

void ToolboxAlignMr::angleChanged(int which)
{
    if (loading)
        return;
    angleEdited[size_t(which)] = true;
    if (startUpdateTimer)
        startUpdateTimer();
}

void ToolboxAlignMr::mrYawEditValueChanged(double)
{
    angleChanged(0);
}

void ToolboxAlignMr::mrPitchEditValueChanged(double)
{
    angleChanged(1);
}

void ToolboxAlignMr::mrRollEditValueChanged(double)
{
    angleChanged(2);
}

void ToolboxAlignMr::intTimerUpdate()
{
    PanoramaMultiRow* multi = nullptr;
    InputImage* image = currentImage(&multi);
    // A change made for another image than the one now current was left
    // behind with it.
    if (!image || image != loadedImage)
        return;
    MDIChildWin* window = currentPanelDocument().window;
    const std::array<QDoubleSpinBox*, 3> boxes = angleEdits();
    for (size_t k = 0; k < 3; ++k) {
        if (!angleEdited[k])
            continue;
        angleEdited[k] = false;
        const double value = boxes[k]->value();
        double& stored = image->geometry.*kAngleFields[k];
        if (value == stored)
            continue;
        multi->cancelLivePreview();
        stored = value;
        refreshView(window);
    }
}

void ToolboxAlignMr::valEditValueChanged(double)
{
    if (loading)
        return;
    const std::array<QDoubleSpinBox*, 5> boxes = viewpointEdits();
    for (size_t k = 0; k < 5; ++k)
        if (sender() == boxes[k])
            viewpointEdited[k] = true;
    PanoramaMultiRow* multi = nullptr;
    InputImage* image = currentImage(&multi);
    if (!image || image != loadedImage)
        return;
    loading = true;
    bool changed = false;
    for (size_t k = 0; k < 5; ++k) {
        double& stored = image->geometry.*kViewpointFields[k];
        const double value = boxes[k]->value();
        if (!viewpointEdited[k] || value == stored)
            continue;
        if (!changed)
            multi->cancelLivePreview();
        stored = value;
        changed = true;
    }
    if (changed)
        refreshView(currentPanelDocument().window);
    loading = false;
}

void ToolboxAlignMr::displacementBox_toggled(bool checked)
{
    const double s = dpiScaleFactor(host ? static_cast<QWidget*>(host) : widget);
    const int h = int((checked ? 167 : 16) * s);
    QRect box = displacementBox->geometry();
    box.setHeight(h);
    displacementBox->setGeometry(box);
    displacementBox->setMinimumHeight(h);
    displacementBox->setMaximumHeight(h);
    const int c = int((checked ? 338 : 187) * s);
    alignMrAccordion->setContentHeight(c, c);
    alignMrContentWidget->setMinimumHeight(c);
    alignMrContentWidget->setMaximumHeight(c);
    QRect content = alignMrContentWidget->geometry();
    content.setHeight(c);
    alignMrContentWidget->setGeometry(content);
    // The second pass catches the tool window's layout, which follows the
    // panel only after the panel's own adjustment.
    for (int pass = 0; pass < 2; ++pass) {
        widget->adjustSize();
        if (host)
            host->adjustSize();
    }
}

} // namespace vdr
