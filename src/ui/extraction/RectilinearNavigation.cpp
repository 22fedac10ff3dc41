// Moving through the extraction dialog's view: panning by holding the left
// button in the preview (speed proportional to the distance from the press
// point), dragging a map's centre, wheel zoom of the field of view, the two
// preview scroll bars, and dragging and wheel zoom in the result tab.

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "image/Helpers.h"
#include "platform/ImmediateLayout.h"
#include "render/ProjectionWrap360.h"
#include "ui/KorvaneQT.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/extraction/RectilinearDialogDetail.h"

namespace vdr {

using namespace extraction;

namespace {

constexpr int kNoPress = std::numeric_limits<int>::max();

// The field the wheel zooms for a projection kind, with its limits.
struct WheelField {
    double ViewSettings::*field = nullptr;
    double lowest = 1.0;
    double highest = 160.0;
};

WheelField wheelField(int kind)
{
    switch (kind) {
    case 1:
    case 256:
        return {&ViewSettings::hfov, 1.0, 160.0};
    case 64:
        return {&ViewSettings::hfov, 1.0, 360.0};
    case 8:
        return {&ViewSettings::planetFov, 1.0, 359.0};
    case 0x10000:
    case 0x20000:
        return {&ViewSettings::fisheyeFov, 1.0, 360.0};
    default:
        if (isMapProjection(kind))
            return {&ViewSettings::mapFov, 0.1, 360.0};
        return {};
    }
}

QPoint eventPosition(const QMouseEvent* event) { return event->pos(); }

} // namespace

int RectilinearDialog::panCursorIndex(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return 0;
    const int u = std::abs(dy);
    if (dx > 4 * u)
        return 2;
    if (-dx > 4 * u)
        return 1;
    if (dy >= 0) {
        if (4 * dx > dy)
            return 8;
        if (-4 * dx > dy)
            return 7;
        return 4;
    }
    if (4 * dx > u)
        return 6;
    if (-4 * dx > u)
        return 5;
    return 3;
}

void RectilinearDialog::setPanCursor(int dx, int dy)
{
    panCursor = panCursorIndex(dx, dy);
    if (panCursor == 0 || !mainWindow)
        ui->previewCanvas->setCursor(Qt::SizeAllCursor);
    else
        ui->previewCanvas->setCursor(mainWindow->cursors[size_t(panCursor)]);
}

// ---- Preview mouse -------------------------------------------------------

void RectilinearDialog::previewMouseDown(QMouseEvent* event)
{
    if (currentProjectionKind() == 0) {
        overviewMouseDown(event);
        return;
    }
    const QPoint p = eventPosition(event);
    if (event->button() != Qt::LeftButton || !isInsideOutputFrame(p.x(), p.y()))
        return;
    previewDragging = true;
    dragStartX = p.x();
    dragStartY = p.y();
    if (isMapProjection(viewSettings.projection)) {
        dragStartCentreX = viewSettings.centreX;
        dragStartCentreY = viewSettings.centreY;
        jobLog("MAP_START_POSITION: %.2f %.2f ", dragStartCentreX, dragStartCentreY);
    } else {
        refreshTimer->start();
    }
    lastPanTime = clockMs();
}

void RectilinearDialog::previewMouseMove(QMouseEvent* event)
{
    if (currentProjectionKind() == 0) {
        overviewMouseMove(event);
        return;
    }
    const QPoint p = eventPosition(event);
    const bool inside = isInsideOutputFrame(p.x(), p.y());
    if (!(event->buttons() & Qt::LeftButton)) {
        ui->previewCanvas->setCursor(inside ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    if (!isMapProjection(viewSettings.projection) || !inside || dragStartX == kNoPress)
        return;
    const double dx = p.x() - dragStartX, dy = p.y() - dragStartY;
    ui->previewCanvas->setCursor(Qt::SizeAllCursor);
    const double rh = ui->horizontalScrollBar->maximum() - ui->horizontalScrollBar->minimum();
    if (rh > 0.0 && dx / rh != 0.0)
        viewSettings.centreX = std::clamp(dragStartCentreX - dx / rh, 0.0, 1.0);
    else if (rh <= 0.0)
        viewSettings.centreX = 0.5;
    const double rv = ui->verticalScrollBar->maximum() - ui->verticalScrollBar->minimum();
    if (rv > 0.0 && dy / rv != 0.0)
        viewSettings.centreY = std::clamp(dragStartCentreY - dy / rv, 0.0, 1.0);
    else if (rv <= 0.0)
        viewSettings.centreY = 0.5;
    updatePreviewScrollBars();
    updateWrapProjection();
    renderPreview();
}

void RectilinearDialog::refreshTimerTimer()
{
    if (!(heldButtons() & Qt::LeftButton)) {
        refreshTimer->stop();
        previewDragging = false;
        updatePreviewScrollBars();
        updateWrapProjection();
        renderPreview();
        const QPoint p = ui->previewCanvas->mapFromGlobal(globalPointer());
        ui->previewCanvas->setCursor(isInsideOutputFrame(p.x(), p.y()) ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    previewPanAction();
}

void RectilinearDialog::previewPanAction()
{
    const QPoint p = ui->previewCanvas->mapFromGlobal(globalPointer());
    if (!previewDragging) {
        ui->previewCanvas->setCursor(isInsideOutputFrame(p.x(), p.y()) ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    if (isMapProjection(viewSettings.projection)) {
        updateWrapProjection();
        renderPreview();
        return;
    }
    const double dx = std::clamp(double(p.x()) - double(dragStartX), -200.0, 200.0);
    const double dy = std::clamp(double(p.y()) - double(dragStartY), -200.0, 200.0);
    setPanCursor(static_cast<int>(dx), static_cast<int>(dy));
    const qint64 now = clockMs();
    const double dt = double(now - lastPanTime);
    lastPanTime = now;
    ViewSettings& v = viewSettings;
    v.pan += dx * v.hfov * dt * 0.000005;
    while (v.pan < 0.0)
        v.pan += 360.0;
    while (v.pan >= 360.0)
        v.pan -= 360.0;
    const bool planet = wrapProjection && wrapProjection->outputKind == 8;
    double& tilt = planet ? v.planetTilt : v.tilt;
    tilt = std::clamp(tilt + dy * v.hfov * dt * 0.000005, -90.0, 90.0);
    updateWrapProjection();
    renderPreview();
}

void RectilinearDialog::previewMouseUp(QMouseEvent* event)
{
    if (currentProjectionKind() == 0) {
        overviewMouseUp(event);
        return;
    }
    previewDragging = false;
    dragStartX = dragStartY = kNoPress;
    const QPoint p = eventPosition(event);
    const bool inside = isInsideOutputFrame(p.x(), p.y());
    if (inside && event->button() != Qt::LeftButton)
        ui->previewCanvas->setCursor(Qt::SizeAllCursor);
    else if (!inside)
        ui->previewCanvas->setCursor(Qt::ArrowCursor);
    if (event->button() == Qt::LeftButton && isMapProjection(viewSettings.projection))
        renderPreview();
}

void RectilinearDialog::previewMouseWheel(QWheelEvent* event)
{
    const int kind = currentProjectionKind();
    if (kind == 0) {
        overviewMouseWheel(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    if (!isInsideOutputFrame(p.x(), p.y()))
        return;
    const QPoint delta = event->angleDelta();
    if (delta.x() != 0 || delta.y() != 0)
        wheelAccumulator += delta.y();
    const WheelField f = wheelField(kind);
    if (!f.field)
        return;
    const Qt::KeyboardModifiers mods = event->modifiers();
    double enlarge = 1.03;
    if (mods & Qt::ShiftModifier)
        enlarge = 1.0009;
    else if (mods & Qt::ControlModifier)
        enlarge = 1.0054;
    double& value = viewSettings.*f.field;
    if (wheelAccumulator <= -120) {
        value *= enlarge;
        wheelAccumulator = 0;
    } else if (wheelAccumulator >= 120) {
        value *= 1.0 / enlarge;
        wheelAccumulator = 0;
    }
    value = std::clamp(value, f.lowest, f.highest);
    updateOutputPercentage(ui->lockPercentageButton->isChecked());
    {
        ControlsGuard guard;
        updatePreviewScrollBars();
    }
    updateWrapProjection();
    renderPreview();
}

// ---- Preview scroll bars -------------------------------------------------

void RectilinearDialog::setupCentreScrollBar(QScrollBar* bar, int page, int total, double position)
{
    if (total - page > 0) {
        bar->show();
        bar->setRange(0, total - page);
        bar->setPageStep(page);
        bar->setValue(static_cast<int>((bar->maximum() - bar->minimum()) * std::clamp(position, 0.0, 1.0)));
    } else {
        bar->setRange(0, 0);
        bar->setPageStep(page);
        bar->setValue(0);
        bar->hide();
    }
}

void RectilinearDialog::updatePreviewScrollBars()
{
    if (viewSettings.projection == 0) {
        syncOverviewScrollBars();
        return;
    }
    const QSize frame = previewSize();
    const int a = frame.width(), b = frame.height();
    if (a < 10 || b < 10)
        return;
    QScrollBar* hb = ui->horizontalScrollBar;
    QScrollBar* vb = ui->verticalScrollBar;
    hb->setToolTip(QString());
    vb->setToolTip(QString());
    const int kind = viewSettings.projection;
    if (isMapProjection(kind)) {
        int full[2] = {0, 0};
        fitViewToExtent(kind, viewSettings.mapFov * M_PI / 180.0, a, b, full);
        const ControlsGuard guard;
        setupCentreScrollBar(hb, a, full[0], viewSettings.centreX);
        setupCentreScrollBar(vb, b, full[1], viewSettings.centreY);
        ui->mapHorzEdit->setEnabled(a < full[0]);
        ui->mapHorzLabel->setEnabled(a < full[0]);
        // A width that fits has nothing to move (the full width rounds to
        // the frame's at 360 degrees): centred, like one narrower.
        if (a >= full[0]) {
            viewSettings.centreX = 0.5;
            ui->mapHorzEdit->setValue(50.0);
        }
        ui->mapVertEdit->setEnabled(b < full[1]);
        ui->mapVertLabel->setEnabled(b < full[1]);
        if (b >= full[1]) {
            viewSettings.centreY = 0.5;
            ui->mapVertEdit->setValue(50.0);
        }
    } else if (kind == 64) {
        hb->setToolTip(dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "horizontalen Fluchtpunkt verschieben")));
        vb->setToolTip(dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "vertikalen Fluchtpunkt verschieben")));
        const ControlsGuard guard;
        setupCentreScrollBar(hb, a, 2 * a, 1.0 - viewSettings.paniniShiftX * 0.5);
        setupCentreScrollBar(vb, b, 2 * b, 1.0 - viewSettings.paniniShiftY * 0.5);
    } else {
        hb->hide();
        vb->hide();
    }
}

void RectilinearDialog::previewScrollBarMoved(bool horizontal)
{
    QScrollBar* bar = horizontal ? ui->horizontalScrollBar : ui->verticalScrollBar;
    if (updatingControls || bar->maximum() - bar->minimum() <= 0)
        return;
    const double c = double(bar->value()) / double(bar->maximum() - bar->minimum());
    const int kind = viewSettings.projection;
    if (kind == 0) {
        platform::layout::ImmediateLayout* strip = platform::layout::programLayout();
        const platform::layout::ElementId main = platform::layout::elementId("main");
        if (strip) {
            const platform::layout::ScrollData s = strip->scrollData(main);
            platform::layout::Vec2 position = s.position;
            if (horizontal)
                position.x = float(-c * (s.contentSize.width - s.containerSize.width));
            else
                position.y = float(-c * (s.contentSize.height - s.containerSize.height));
            strip->setScrollPosition(main, position);
        }
        renderPreview();
        return;
    }
    double* field = nullptr;
    double value = c;
    if (isMapProjection(kind)) {
        field = horizontal ? &viewSettings.centreX : &viewSettings.centreY;
    } else if (kind == 64) {
        field = horizontal ? &viewSettings.paniniShiftX : &viewSettings.paniniShiftY;
        value = 2.0 - 2.0 * c;
    }
    if (!field || *field == value)
        return;
    *field = value;
    updateWrapProjection();
    renderPreview();
}

void RectilinearDialog::on_horizontalScrollBar_valueChanged(int) { previewScrollBarMoved(true); }

void RectilinearDialog::on_verticalScrollBar_valueChanged(int) { previewScrollBarMoved(false); }

// ---- Result area ---------------------------------------------------------

void RectilinearDialog::resultAreaMouseDown(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        resultDragX = event->pos().x();
        resultDragY = event->pos().y();
    }
}

void RectilinearDialog::resultAreaMouseUp(QMouseEvent*)
{
    resultDragX = resultDragY = kNoPress;
}

void RectilinearDialog::resultAreaMouseMove(QMouseEvent* event)
{
    ui->resultCanvas->viewport()->setCursor(Qt::PointingHandCursor);
    resultMouseX = event->pos().x();
    resultMouseY = event->pos().y();
    if (!(event->buttons() & Qt::LeftButton) || resultDragX == kNoPress)
        return;
    QScrollBar* hb = ui->resultCanvas->horizontalScrollBar();
    QScrollBar* vb = ui->resultCanvas->verticalScrollBar();
    hb->setValue(resultDragX + hb->value() - resultMouseX);
    vb->setValue(resultDragY + vb->value() - resultMouseY);
    resultDragX = resultMouseX;
    resultDragY = resultMouseY;
}

void RectilinearDialog::resultAreaMouseWheel(QWheelEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        return;
    const QPoint delta = event->angleDelta();
    if (delta.x() == 0 && delta.y() == 0)
        return;
    wheelAccumulator += delta.y();
    int z = resultZoom;
    if (wheelAccumulator >= 120) {
        wheelAccumulator = 0;
        if (z > -6)
            z -= 1;
    } else if (wheelAccumulator <= -120) {
        wheelAccumulator = 0;
        if (z >= 15)
            return;
        z += 1;
    } else {
        return;
    }
    if (z == resultZoom)
        return;
    if (resultMouseX == kNoPress || resultMouseY == kNoPress) {
        resultMouseX = event->position().toPoint().x();
        resultMouseY = event->position().toPoint().y();
    }
    QScrollBar* hb = ui->resultCanvas->horizontalScrollBar();
    QScrollBar* vb = ui->resultCanvas->verticalScrollBar();
    long long px = resultMouseX + hb->value();
    long long py = resultMouseY + vb->value();
    const int old = resultZoom;
    if (old > 0) {
        px *= old + 1;
        py *= old + 1;
    } else if (old < 0) {
        px /= 1 - old;
        py /= 1 - old;
    }
    resultZoom = z;
    updateScrollRanges();
    if (z > 0) {
        px /= z + 1;
        py /= z + 1;
    } else if (z < 0) {
        px *= 1 - z;
        py *= 1 - z;
    }
    hb->setValue(static_cast<int>(px - resultMouseX));
    vb->setValue(static_cast<int>(py - resultMouseY));
    updateZoomLabel();
    ui->resultCanvas->viewport()->update();
}

} // namespace vdr
