#include "ui/dialogs/CropDialog.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QPalette>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <QWheelEvent>

#include "app/AppSettings.h"
#include "app/TrFormat.h"
#include "image/PanoImage.h"
#include "io/PanoramaOptions.h"
#include "panorama/ImageCircle.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaSingleRow.h"
#include "ui/CommandScopes.h"
#include "ui/dialogs/MaskDialog.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/PaintCanvas.h"
#include "ui/widgets/ScrollCanvasWidget.h"
#include "ui/widgets/SvgIconTable.h"
#include "view/MouseFlags.h"

namespace vdr {

namespace {

bool sameSize(const PanoImage* a, const PanoImage* b)
{
    return a && b && a->getWidth() == b->getWidth() && a->getHeight() == b->getHeight();
}

bool importedPanorama(PanoramaBase* panorama)
{
    auto* singleRow = dynamic_cast<singlerow::PanoramaSingleRow*>(panorama);
    return singleRow && singleRow->importedPanorama;
}

} // namespace

CropDialog::CropDialog(QWidget* parent, PanoramaBase* panorama) : QDialog(parent), panorama(panorama)
{
    setupUi(this);
    infoLabel->setStyleSheet(appSettings.form.winDarkMode4 ? QStringLiteral("background-color: #2a2a2a")
                                                          : QStringLiteral("background-color: white"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    fitButton->setIcon(svgIconById(36));
    rSizeButton->setIcon(svgIconById(22));
    zoomInButton->setIcon(svgIconById(37));
    zoomOutButton->setIcon(svgIconById(38));
    imgRow->horizontalHeader()->hide();
    imgRow->verticalHeader()->hide();
    imgRow->verticalHeader()->setDefaultSectionSize(84);
    imgRow->horizontalHeader()->setMinimumSectionSize(84);
    imgRow->horizontalHeader()->setDefaultSectionSize(88);
    imgRow->setRowCount(1);

    renderer = std::make_unique<CropRenderer>(panorama, imgPanel, this);
    imgPanel->renderHost = renderer.get();
    imgPanel->viewport()->installEventFilter(this);
    scaleWidgetForDpi(this, false);
}

CropDialog::~CropDialog()
{
    imgPanel->viewport()->removeEventFilter(this);
    imgPanel->renderHost = nullptr;
    renderer.reset();
    workingCopy.reset();
}

QTableWidgetItem* CropDialog::createThumbItem(ColorManagement* colour, const PanoImage* source,
                                              const QString& entryText, QTableWidget* table, int32_t number, bool)
{
    const QSize size = table ? table->iconSize() : QSize(80, 76);
    QImage target(size, QImage::Format_ARGB32);
    const int32_t indent = std::max(size.width() - size.height(), 0);
    MaskDialog::createThumbImage(colour, source, target, dialogViewBackground() | 0xFF000000u, indent);
    paintThumbCaption(target, indent, number, false, thumbCaptionFont(table));
    auto* item = new QTableWidgetItem(QIcon(QPixmap::fromImage(target)), QString());
    item->setToolTip(entryText);
    return item;
}

double CropDialog::levelMagnification(int32_t level)
{
    return editorLevelMagnification(level);
}

bool CropDialog::imgCheckBoxChecked() const
{
    return imgCheckBox->isChecked();
}

bool CropDialog::editable() const
{
    return workingCopy && panorama && currentIndex >= 0 && size_t(currentIndex) < panorama->images.size() &&
           workingCopy->getWidth() > 0 && workingCopy->getHeight() > 0;
}

void CropDialog::repaintCanvas()
{
    imgPanel->viewport()->update();
}

void CropDialog::fillImageRow()
{
    const int32_t count = panorama ? int32_t(panorama->images.size()) : 0;
    imgRow->setColumnCount(count);
    entryTexts.clear();
    ColorManagement* colour = panorama ? panorama->colorManagement.get() : nullptr;
    const bool imported = importedPanorama(panorama);
    for (int32_t i = 0; i < count; ++i) {
        const InputImage* input = panorama->images[size_t(i)];
        const PanoImage* named = imported ? input->workImage.get() : input->image.get();
        const std::wstring& path = named ? named->sourceInfo.source.path : sourcePath(*input);
        const QString name = QFileInfo(QString::fromStdWString(path)).fileName();
        entryTexts.append(QStringLiteral("#%1 (%2)").arg(i + 1).arg(name));
        imgRow->setItem(0, i, createThumbItem(colour, input->workImage.get(), entryTexts.back(), imgRow, i + 1, false));
    }
}

void CropDialog::showEvent(QShowEvent* event)
{
    // A window restored from the task bar is shown again by the system:
    // detecting and saving once more would make Cancel keep the edits.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    fillImageRow();
    if (panorama) {
        OverrideCursorScope wait;
        detectImageCircles(panorama->images);
        savedCircles.clear();
        for (const InputImage* input : panorama->images)
            savedCircles.push_back(
                {input->geometry.circleCentreX, input->geometry.circleCentreY, input->geometry.circleDiameter});
    }
    selectImage(startIndex);
    updateZoom();
    fitButton->click();
    QPalette palette = imgRow->palette();
    palette.setColor(QPalette::Base, QColor(QRgb(dialogViewBackground())));
    palette.setColor(QPalette::Highlight, QColor(0x33, 0x99, 0xFF));
    imgRow->setPalette(palette);
    QDialog::showEvent(event);
}

void CropDialog::closeEvent(QCloseEvent* event)
{
    imgPanel->renderHost = nullptr;
    entryTexts.clear();
    QDialog::closeEvent(event);
}

void CropDialog::done(int result)
{
    QDialog::done(result);
    close();
}

void CropDialog::selectImage(int32_t index)
{
    if (index == currentIndex)
        return;
    OverrideCursorScope wait;
    const int32_t count = panorama ? int32_t(panorama->images.size()) : 0;
    ColorManagement* colour = panorama ? panorama->colorManagement.get() : nullptr;
    if (workingCopy && currentIndex >= 0 && currentIndex < count) {
        const InputImage* input = panorama->images[size_t(currentIndex)];
        imgRow->setItem(0, currentIndex,
                        createThumbItem(colour, input->workImage.get(),
                                        currentIndex < entryTexts.size() ? entryTexts[currentIndex] : QString(),
                                        imgRow, currentIndex + 1, false));
    }
    currentIndex = index;
    workingCopy.reset();
    if (index >= 0 && index < count) {
        InputImage* input = panorama->images[size_t(index)];
        workingCopy = editorWorkingCopy(input->image ? input->image.get() : input->workImage.get(), *input,
                                        panorama, nullptr, true);
        if (input->workImage)
            input->mask.applyToImage(*input->workImage);
    }
    const bool changed = renderer->image != workingCopy.get();
    renderer->image = workingCopy.get();
    renderer->imageIndex = index;
    if (changed)
        renderer->updateScrollRanges();
    if (index >= 0 && index < count)
        imgRow->setCurrentCell(0, index);
    else
        imgRow->setCurrentCell(-1, -1);
    updateCropInfo();
}

void CropDialog::updateCropInfo()
{
    const QSignalBlocker bx(cxEdit);
    const QSignalBlocker by(cyEdit);
    const QSignalBlocker br(radiusEdit);
    if (editable()) {
        const CameraGeometry& g = panorama->images[size_t(currentIndex)]->geometry;
        const int32_t w = workingCopy->getWidth();
        const int32_t h = workingCopy->getHeight();
        tabWidget->setEnabled(true);
        cxEdit->setValue(w * g.circleCentreX);
        cyEdit->setValue(h * g.circleCentreY);
        radiusEdit->setValue(g.circleDiameter * std::min(w, h) / 2.0);
        sizeLabel->setText(QString::fromStdWString(formatBounded(
            512, translatedFormat("QObject", QT_TRANSLATE_NOOP("QObject", "%d x %d Pixel")), int(w), int(h))));
    } else {
        tabWidget->setEnabled(false);
        cxEdit->setValue(0.0);
        cyEdit->setValue(0.0);
        radiusEdit->setValue(1.0);
        sizeLabel->setText(tr("- x - Pixel"));
    }
}

void CropDialog::restoreSavedCircles()
{
    if (!panorama || savedCircles.empty() || savedCircles.size() != panorama->images.size())
        return;
    for (size_t i = 0; i < savedCircles.size(); ++i) {
        CameraGeometry& g = panorama->images[i]->geometry;
        g.circleCentreX = savedCircles[i][0];
        g.circleCentreY = savedCircles[i][1];
        g.circleDiameter = savedCircles[i][2];
    }
}

void CropDialog::setCurrentCircle(double cx, double cy, double r)
{
    InputImage* current = panorama->images[size_t(currentIndex)];
    auto assign = [&](InputImage* input) {
        input->geometry.circleCentreX = cx;
        input->geometry.circleCentreY = cy;
        input->geometry.circleDiameter = r;
    };
    assign(current);
    if (imgCheckBox->isChecked())
        return;
    for (InputImage* other : panorama->images)
        if (other != current && sameSize(other->workImage.get(), current->workImage.get()))
            assign(other);
}

void CropDialog::on_imgRow_currentCellChanged(int row, int column, int previousRow, int previousColumn)
{
    if (row == previousRow && column == previousColumn)
        return;
    selectImage(column);
    repaintCanvas();
}

void CropDialog::on_okButton_clicked()
{
    accept();
}

void CropDialog::on_cancelButton_clicked()
{
    reject();
}

void CropDialog::on_resetAllButton_clicked()
{
    restoreSavedCircles();
    updateCropInfo();
    repaintCanvas();
}

void CropDialog::on_removeButton_clicked()
{
    if (panorama)
        defaultImageCircles(panorama->images);
    updateCropInfo();
    repaintCanvas();
}

void CropDialog::on_zoomInButton_clicked()
{
    fit = false;
    if (zoomLevel > 1)
        --zoomLevel;
    updateZoom();
    repaintCanvas();
}

void CropDialog::on_zoomOutButton_clicked()
{
    fit = false;
    if (zoomLevel < 30)
        ++zoomLevel;
    updateZoom();
    repaintCanvas();
}

void CropDialog::on_rSizeButton_clicked()
{
    fit = false;
    zoomLevel = 15;
    updateZoom();
    repaintCanvas();
}

void CropDialog::on_fitButton_clicked()
{
    fit = fitButton->isChecked();
    updateZoom();
    repaintCanvas();
}

void CropDialog::on_cxEdit_valueChanged(double value)
{
    if (!editable())
        return;
    const CameraGeometry& g = panorama->images[size_t(currentIndex)]->geometry;
    setCurrentCircle(value / workingCopy->getWidth(), g.circleCentreY, g.circleDiameter);
    repaintCanvas();
}

void CropDialog::on_cyEdit_valueChanged(double value)
{
    if (!editable())
        return;
    const CameraGeometry& g = panorama->images[size_t(currentIndex)]->geometry;
    setCurrentCircle(g.circleCentreX, value / workingCopy->getHeight(), g.circleDiameter);
    repaintCanvas();
}

void CropDialog::on_radiusEdit_valueChanged(double value)
{
    if (!editable())
        return;
    const CameraGeometry& g = panorama->images[size_t(currentIndex)]->geometry;
    setCurrentCircle(g.circleCentreX, g.circleCentreY,
                     value * 2.0 / std::min(workingCopy->getWidth(), workingCopy->getHeight()));
    repaintCanvas();
}

void CropDialog::updateZoom()
{
    double magnification;
    if (fit) {
        fitButton->setChecked(true);
        magnification = 1.0;
        const int vw = imgPanel->viewport()->width();
        const int vh = imgPanel->viewport()->height();
        if (workingCopy && workingCopy->getWidth() > 0 && workingCopy->getHeight() > 0) {
            magnification = std::min(std::min(double(vw) / workingCopy->getWidth(), 100.0),
                                     double(vh) / workingCopy->getHeight());
            zoomLevel = editorFitLevel(magnification);
        }
        // A viewport not laid out yet has no size to fit into.
        if (!(magnification > 0.0))
            magnification = levelMagnification(zoomLevel);
    } else {
        magnification = levelMagnification(zoomLevel);
        fitButton->setChecked(false);
    }
    renderer->setZoom(1.0 / magnification);
    zoomLabel->setText(QString::fromStdWString(
        formatBounded(256, translatedFormat("QObject", QT_TRANSLATE_NOOP("QObject", "Ansicht: %d%%")),
                      int(magnification * 100.0 + 0.5))));
    renderer->updateScrollRanges();
}

bool CropDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != imgPanel->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton && workingCopy) {
            renderer->beginPress(m->x(), m->y());
            if (imgPanel->viewport()->width() > 1 || imgPanel->viewport()->height() > 1)
                repaintCanvas();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        QRect out;
        renderer->handleMouse(m->x(), m->y(), out, mouseStateFrom(m->modifiers(), m->buttons()));
        if (!out.isEmpty())
            repaintCanvas();
        break;
    }
    case QEvent::MouseButtonRelease:
        renderer->endPress();
        break;
    case QEvent::Leave:
        imgPanel->viewport()->setCursor(Qt::ArrowCursor);
        renderer->mouseInside = false;
        renderer->centreDrag = false;
        renderer->radiusDrag = false;
        repaintCanvas();
        break;
    case QEvent::Resize:
        updateZoom();
        break;
    case QEvent::Wheel: {
        auto* w = static_cast<QWheelEvent*>(event);
        if (w->buttons() & (Qt::LeftButton | Qt::RightButton))
            break;
        const QPoint delta = w->angleDelta();
        if (delta.isNull())
            break;
        wheelAccumulator += delta.y();
        if (wheelAccumulator >= 120) {
            wheelAccumulator = 0;
            on_zoomInButton_clicked();
        } else if (wheelAccumulator <= -120) {
            wheelAccumulator = 0;
            on_zoomOutButton_clicked();
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace vdr
