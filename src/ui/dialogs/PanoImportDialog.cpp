#include "ui/dialogs/PanoImportDialog.h"

#include <QCloseEvent>

#include "io/DocumentModeController.h"
#include "io/PanoramaOptions.h"
#include "panorama/FieldOfView.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/SingleRowSettings.h"
#include "ui/CommandScopes.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/DpiScale.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

uint32_t projectionKind(const singlerow::PanoramaSingleRow& pano)
{
    return pano.options->layout.spherical ? kProjectionSpherical : kProjectionCylindrical;
}

void firstImageSize(const singlerow::PanoramaSingleRow& pano, int32_t& w, int32_t& h)
{
    w = h = 0;
    if (pano.images.empty() || !pano.images[0])
        return;
    const InputImage& first = *pano.images[0];
    const PanoImage* image = first.workImage ? first.workImage.get() : first.image.get();
    if (image) {
        w = image->getWidth();
        h = image->getHeight();
    }
}

AngleRange rangeOf(const singlerow::PanoramaSingleRow& pano)
{
    AngleRange r;
    r.panFrom = pano.angleRange.extent[0];
    r.panTo = pano.angleRange.extent[1];
    r.tiltFrom = pano.angleRange.extent[2];
    r.tiltTo = pano.angleRange.extent[3];
    return r;
}

void storeRange(singlerow::PanoramaSingleRow& pano, const AngleRange& r)
{
    pano.angleRange.extent[0] = r.panFrom;
    pano.angleRange.extent[1] = r.panTo;
    pano.angleRange.extent[2] = r.tiltFrom;
    pano.angleRange.extent[3] = r.tiltTo;
}

} // namespace

PanoImportDialog::PanoImportDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    QFont font = textLabel->font();
    font.setPointSize(8);
    textLabel->setFont(font);
    {
        const QSignalBlocker blocker(projectionBox);
        projectionBox->addItem(commandText(QT_TRANSLATE_NOOP("QObject", "Zylindrisch")));
        projectionBox->addItem(commandText(QT_TRANSLATE_NOOP("QObject", "Sphärisch")));
    }
    scaleWidgetForDpi(this, false);
    applyDropShadow(textLabel);
}

void PanoImportDialog::setDocument(MDIChildWin* window, singlerow::PanoramaSingleRow* pano)
{
    if (window_)
        disconnect(window_, &QObject::destroyed, this, nullptr);
    window_ = window;
    panorama_ = pano;
    if (window)
        connect(window, &QObject::destroyed, this, &PanoImportDialog::documentDestroyed);
}

void PanoImportDialog::documentDestroyed()
{
    // The document went while the dialog was up (closed from its own frame
    // while the menus were locked): nothing of it may be touched any more.
    window_.clear();
    panorama_ = nullptr;
    if (isVisible())
        hide();
    finish();
}

singlerow::PanoramaSingleRow* PanoImportDialog::editable() const
{
    singlerow::PanoramaSingleRow* pano = panorama();
    if (!pano || !pano->isPanoramaAngleSet() || pano->images.empty() || !pano->options)
        return nullptr;
    return pano;
}

void PanoImportDialog::refit(singlerow::PanoramaSingleRow& pano)
{
    int32_t w = 0, h = 0;
    firstImageSize(pano, w, h);
    AngleRange r = rangeOf(pano);
    panoramaTiltRange(r, singlerow::horizonOf(*pano.options), w, h, projectionKind(pano));
    storeRange(pano, r);
    pano.updateAngleRange(0);
}

void PanoImportDialog::fitTilts(singlerow::PanoramaSingleRow& pano)
{
    int32_t w = 0, h = 0;
    firstImageSize(pano, w, h);
    AngleRange r = rangeOf(pano);
    double horizon = singlerow::horizonOf(*pano.options);
    r.fitTilt(horizon, w, h, projectionKind(pano));
    storeRange(pano, r);
    singlerow::setHorizon(*pano.options, horizon);
    pano.horizon = horizon;
    pano.panoramaAngle = r.panTo;
    pano.updateAngleRange(0);
}

void PanoImportDialog::changed(QAbstractSpinBox* cause, int level)
{
    updateControls(cause);
    if (MDIChildWin* w = documentWindow())
        w->invalidateView(level);
}

void PanoImportDialog::updateControls(QAbstractSpinBox* cause)
{
    singlerow::PanoramaSingleRow* pano = panorama();
    if (!pano || !pano->isPanoramaAngleSet() || !pano->options)
        return;
    const QSignalBlocker b1(typeButton1), b2(typeButton2), b3(hfovEdit), b4(vfovEdit), b5(projectionBox),
        b6(minTiltEdit), b7(maxTiltEdit), b8(horizonEdit);
    const bool full = pano->options->layout.fullCircle != 0;
    typeButton1->setChecked(full);
    typeButton2->setChecked(!full);
    hfovEdit->setEnabled(!full);
    projectionBox->setCurrentIndex(pano->options->layout.spherical ? 1 : 0);
    // The range is packed: read it by value, never through a pointer.
    const AngleRange r = rangeOf(*pano);
    if (cause != hfovEdit)
        hfovEdit->setValue(r.panTo - r.panFrom);
    if (cause != vfovEdit)
        vfovEdit->setValue(r.tiltTo - r.tiltFrom);
    if (cause != minTiltEdit)
        minTiltEdit->setValue(r.tiltFrom);
    if (cause != maxTiltEdit)
        maxTiltEdit->setValue(r.tiltTo);
    if (cause != horizonEdit)
        horizonEdit->setValue(int(100.0 - singlerow::horizonOf(*pano->options) * 100.0 + 0.5));
}

void PanoImportDialog::on_typeButton1_clicked()
{
    singlerow::PanoramaSingleRow* pano = editable();
    if (!pano)
        return;
    pano->options->layout.fullCircle = 1;
    pano->angleRange.extent[0] = 0.0;
    pano->angleRange.extent[1] = 360.0;
    pano->panoramaAngle = 360.0;
    refit(*pano);
    changed(nullptr, 6);
}

void PanoImportDialog::on_typeButton2_clicked()
{
    singlerow::PanoramaSingleRow* pano = editable();
    if (!pano)
        return;
    pano->options->layout.fullCircle = 0;
    pano->angleRange.extent[0] = 0.0;
    pano->angleRange.extent[1] = 180.0;
    pano->panoramaAngle = 180.0;
    refit(*pano);
    changed(nullptr, 6);
}

void PanoImportDialog::on_projectionBox_currentIndexChanged(int index)
{
    singlerow::PanoramaSingleRow* pano = editable();
    if (!pano || sender() != projectionBox)
        return;
    pano->options->layout.spherical = index == 1 ? 1 : 0;
    refit(*pano);
    changed(nullptr, 1);
}

void PanoImportDialog::on_hfovEdit_valueChanged(double value)
{
    singlerow::PanoramaSingleRow* pano = editable();
    if (!pano)
        return;
    pano->angleRange.extent[0] = 0.0;
    pano->angleRange.extent[1] = value;
    pano->panoramaAngle = pano->angleRange.extent[1] - pano->angleRange.extent[0];
    refit(*pano);
    changed(hfovEdit, 6);
}

void PanoImportDialog::on_vfovEdit_valueChanged(double value)
{
    singlerow::PanoramaSingleRow* pano = editable();
    if (!pano)
        return;
    int32_t w = 0, h = 0;
    firstImageSize(*pano, w, h);
    pano->angleRange.extent[0] = 0.0;
    const double hfov =
        panoramaFieldOfView(value, singlerow::horizonOf(*pano->options), w, h, projectionKind(*pano));
    pano->angleRange.extent[1] = hfov;
    pano->panoramaAngle = hfov;
    refit(*pano);
    changed(vfovEdit, 6);
}

void PanoImportDialog::on_minTiltEdit_valueChanged(double value)
{
    singlerow::PanoramaSingleRow* pano = editable();
    if (!pano)
        return;
    pano->angleRange.extent[2] = value;
    // The two tilts stay at least a degree apart.
    if (maxTiltEdit->value() < value + 1.0) {
        const QSignalBlocker blocker(maxTiltEdit);
        maxTiltEdit->setValue(value + 1.0);
        pano->angleRange.extent[3] = value + 1.0;
    }
    fitTilts(*pano);
    changed(minTiltEdit, 6);
}

void PanoImportDialog::on_maxTiltEdit_valueChanged(double value)
{
    singlerow::PanoramaSingleRow* pano = editable();
    if (!pano)
        return;
    pano->angleRange.extent[3] = value;
    if (minTiltEdit->value() > value - 1.0) {
        const QSignalBlocker blocker(minTiltEdit);
        minTiltEdit->setValue(value - 1.0);
        pano->angleRange.extent[2] = value - 1.0;
    }
    fitTilts(*pano);
    changed(maxTiltEdit, 6);
}

void PanoImportDialog::on_horizonEdit_valueChanged(int value)
{
    singlerow::PanoramaSingleRow* pano = editable();
    if (!pano)
        return;
    const double h = (100 - value) * 0.01;
    singlerow::setHorizon(*pano->options, h);
    pano->horizon = h;
    refit(*pano);
    changed(horizonEdit, 6);
}

void PanoImportDialog::on_horizonButton_clicked()
{
    continueWithHorizon = true;
    close();
}

void PanoImportDialog::on_closeButton_clicked()
{
    close();
}

void PanoImportDialog::showEvent(QShowEvent* event)
{
    singlerow::PanoramaSingleRow* pano = panorama();
    if (pano && pano->options) {
        if (mainWindow) {
            mainWindow->beginBusy();
            busy_ = true;
        }
        continueWithHorizon = false;
        int32_t w = 0, h = 0;
        firstImageSize(*pano, w, h);
        const double aspect = h > 0 ? double(w) / h : 0.0;
        const bool sphere = aspect > 1.999 && aspect < 2.001;
        pano->options->layout.fullCircle = sphere ? 1 : 0;
        pano->options->layout.spherical = sphere ? 1 : 0;
        AngleRange r;
        r.panFrom = 0.0;
        r.panTo = sphere ? 360.0 : 180.0;
        r.tiltFrom = 0.0;
        r.tiltTo = 0.0;
        singlerow::setHorizon(*pano->options, 0.5);
        pano->setPanoramaAngle(r.panTo - r.panFrom, 0.5);
        panoramaTiltRange(r, 0.5, w, h, projectionKind(*pano));
        storeRange(*pano, r);
        pano->updateAngleRange(0);
        updateControls(nullptr);
        textLabel->setText(
            tr("Die folgenden Eingaben sind für die korrekte Darstellung als HTML5-Panorama nötig.\nWenn das "
               "Panorama nur als Bild oder für den Druck weiterverarbeitet werden soll, sind diese Daten nicht von "
               "Bedeutung."));
        if (MDIChildWin* window = documentWindow())
            window->repaint();
    }
    QDialog::showEvent(event);
}

bool PanoImportDialog::finish()
{
    if (busy_) {
        busy_ = false;
        // The busy window itself may be gone, and with it its busy mark.
        if (mainWindow)
            mainWindow->endBusy(!documentWindow());
    }
    MDIChildWin* w = documentWindow();
    singlerow::PanoramaSingleRow* pano = panorama();
    if (!w)
        return false;
    const bool withPanorama = pano && w->panorama();
    if (withPanorama) {
        pano->updateAngleRange(0);
        if (!pano->images.empty() && pano->images[0]) {
            CameraGeometry& g = pano->images[0]->geometry;
            g.yaw = (pano->angleRange.extent[1] - pano->angleRange.extent[0]) * 0.5;
            g.pitch = 0.0;
            g.roll = 0.0;
        }
        if (DocumentModeController* controller = w->modeController())
            controller->enterMode(ToolMode::None, 0);
        w->setToolMode(ToolMode::None);
        if (w->viewState)
            w->viewState->updateScrollRange();
        w->updateTitle();
    }
    if (mainWindow)
        mainWindow->updateWorkflowPanel(0);
    return withPanorama;
}

void PanoImportDialog::closeEvent(QCloseEvent* event)
{
    if (finish()) {
        MDIChildWin* w = documentWindow();
        w->invalidateView(6);
        if (mainWindow) {
            if (continueWithHorizon) {
                mainWindow->on_actionEditMRHorizon_triggered();
                if (toolWindow)
                    toolWindow->toolKind = 6;
            } else {
                mainWindow->on_actionRender_triggered();
            }
        }
    }
    event->accept();
    QDialog::closeEvent(event);
}

void PanoImportDialog::hideEvent(QHideEvent* event)
{
    // After a button the next stage has begun; Escape only hides.
    MDIChildWin* w = documentWindow();
    if (!w || (w->toolMode != ToolMode::Render && w->toolMode != ToolMode::Horizon3D))
        finish();
    QDialog::hideEvent(event);
}

} // namespace vdr
