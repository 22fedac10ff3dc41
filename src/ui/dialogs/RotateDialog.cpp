#include "ui/dialogs/RotateDialog.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

#include "app/AppSettings.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "panorama/PanoramaBase.h"
#include "io/DocumentModeController.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/widgets/DpiScale.h"
#include "view/CallbackPreview.h"

namespace vdr {

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

// ---- The dialog -------------------------------------------------------------------

RotateDialog::RotateDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    preview = new CallbackPreview(groupBox);
    preview->setGeometry(10, 10, 400, 360);
    preview->setObjectName(QStringLiteral("preview"));
    rotatePreviewState.target = this;
    preview->rowCallback = [](int32_t row, uint8_t* pixels, int32_t width) { previewRow(row, pixels, width); };
    {
        const QSignalBlocker edit(degEdit), dial(degControl), crop(cropBox), raster(rasterBox);
        degEdit->setValue(0.0);
        degControl->setValue(0);
        cropBox->setChecked(appSettings.form.rotCrop);
        rasterBox->setChecked(appSettings.form.rotShowRaster);
    }
    scaleWidgetForDpi(this, false);
}

RotateDialog::~RotateDialog()
{
    // The thread must not draw into a dialog that is going.
    preview->stopPreview();
    if (rotatePreviewState.target == this) {
        rotatePreviewState.target = nullptr;
        rotatePreviewState.image = nullptr;
        rotatePreviewState.cms = nullptr;
        rotatePreviewState.displayTransform = nullptr;
    }
}

void RotateDialog::connectAngleControls()
{
    degEdit->disconnect(this);
    degControl->disconnect(this);
    {
        const QSignalBlocker edit(degEdit), dial(degControl);
        degEdit->setValue(angleDegrees);
        degControl->setValue(int(angleDegrees * 100.0));
    }
    connect(degEdit, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &RotateDialog::on_degEdit_valueChanged,
            Qt::UniqueConnection);
    connect(degControl, &QDial::valueChanged, this, &RotateDialog::on_degControl_valueChanged, Qt::UniqueConnection);
}

void RotateDialog::showEvent(QShowEvent* event)
{
    RotatePreviewState& state = rotatePreviewState;
    // The image, the transform and the colours change only here, with the
    // thread stopped.
    preview->stopPreview();
    angleDegrees = 0.0;
    state.angle = 0.0;
    state.target = this;
    state.image = nullptr;
    state.cms = nullptr;
    state.displayTransform = nullptr;
    MDIChildWin* w = mainWindow ? mainWindow->currentDocumentWindow() : nullptr;
    PanoramaBase* pano = w ? w->panorama() : nullptr;
    if (pano) {
        const DocumentModeController* controller = w->modeController();
        const int32_t index = controller ? controller->currentIndex : -1;
        if (index >= 0 && size_t(index) < pano->images.size() && pano->images[size_t(index)]) {
            const InputImage& image = *pano->images[size_t(index)];
            // A released work image has no rows: then the second image.
            if (image.workImage && image.workImage->hasStorage())
                state.image = image.workImage.get();
            else if (image.image && image.image->hasStorage())
                state.image = image.image.get();
        }
        if (ColorManagement* colour = pano->colorManagement.get()) {
            state.cms = &colour->cms;
            state.displayTransform = colour->displayTransform;
        }
    }
    const QPalette palette = this->palette();
    state.face = palette.color(QPalette::Button).rgb() & 0xffffff;
    state.shadow = palette.color(QPalette::Dark).rgb() & 0xffffff;
    state.highlight = palette.color(QPalette::Light).rgb() & 0xffffff;
    state.background = workAreaColour() & 0xffffff;
    state.autoCrop = cropBox->isChecked();
    state.cropBoxEnabled = cropBox->isEnabled();
    state.grid = appSettings.form.rotShowRaster;
    state.previewHeight = preview->height();
    preview->startPreview();
    connectAngleControls();
    activateWindow();
    QDialog::showEvent(event);
}

void RotateDialog::hideEvent(QHideEvent* event)
{
    preview->stopPreview();
    QDialog::hideEvent(event);
}

void RotateDialog::customEvent(QEvent* event)
{
    const int type = int(event->type());
    if (type != kRotateCropPossibleEvent && type != kRotateCropImpossibleEvent) {
        QDialog::customEvent(event);
        return;
    }
    const bool enabled = type == kRotateCropPossibleEvent;
    const bool changed = rotatePreviewState.cropBoxEnabled.exchange(enabled) != enabled;
    cropBox->setEnabled(enabled);
    // The marks of the pass just drawn followed the box's former state.
    if (changed && cropBox->isChecked())
        preview->requestRender();
}

void RotateDialog::on_degEdit_valueChanged(double value)
{
    angleDegrees = value;
    rotatePreviewState.angle = angleDegrees * kPi / 180.0;
    degControl->disconnect(this);
    {
        const QSignalBlocker dial(degControl);
        degControl->setValue(int(angleDegrees * 100.0));
    }
    connect(degControl, &QDial::valueChanged, this, &RotateDialog::on_degControl_valueChanged, Qt::UniqueConnection);
    preview->requestRender();
}

void RotateDialog::on_degControl_valueChanged(int value)
{
    angleDegrees = value * 0.01;
    rotatePreviewState.angle = angleDegrees * kPi / 180.0;
    degEdit->disconnect(this);
    {
        const QSignalBlocker edit(degEdit);
        degEdit->setValue(angleDegrees);
    }
    connect(degEdit, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &RotateDialog::on_degEdit_valueChanged,
            Qt::UniqueConnection);
    preview->requestRender();
}

void RotateDialog::on_cropBox_stateChanged(int)
{
    rotatePreviewState.autoCrop = cropBox->isChecked();
    preview->requestRender();
}

void RotateDialog::on_rasterBox_stateChanged(int)
{
    rotatePreviewState.grid = rasterBox->isChecked();
    preview->requestRender();
}

void RotateDialog::on_buttonBox_accepted()
{
    appSettings.form.rotCrop = cropBox->isChecked();
    appSettings.form.rotShowRaster = rasterBox->isChecked();
    accept();
}

} // namespace vdr
