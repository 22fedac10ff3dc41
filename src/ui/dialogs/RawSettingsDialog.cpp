#include "ui/dialogs/RawSettingsDialog.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/AppSettings.h"
#include "app/TrFormat.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/ExifData.h"
#include "io/ImagePluginHost.h"
#include "io/RawImportSettings.h"
#include "panorama/ImageFileSource.h"
#include "platform/WindowFrame.h"
#include "ui/CommandScopes.h"
#include "ui/KorvaneQT.h"
#include "ui/ModalRun.h"
#include "ui/ProgressDialog.h"
#include "ui/Prompt.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/widgets/ButtonTextWrap.h"
#include "ui/widgets/DoubleClickSlider.h"
#include "ui/widgets/DoubleSliderSpinBox.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/ScrollCanvasWidget.h"
#include "ui/widgets/SvgIconTable.h"
#include "view/renderers/DialogRenderer.h"

namespace vdr {

namespace {

// The colour-space box's codes in box order.
constexpr int32_t kColourCodes[] = {1, 2, 4, 7, 8, 3};

// floor(v / z) as an int; the frame test needs the image's columns left of
// 0 to stay negative.
inline int32_t imageCoordinate(double v, double z)
{
    return int32_t(std::floor(v / z));
}

} // namespace

RawSettingsDialog::RawSettingsDialog(QWidget* parent, const std::wstring& path, int32_t entry)
    : QDialog(parent, platform::fixedDialogFrameWithoutSystemMenu()), entryIndex(entry), filePath(path)
{
    setupUi(this);
    const ImagePluginHost* host = imagePluginHost();
    dngMode = host && entry >= 0 && entry == host->dngIndex;
    if (dngMode) {
        setWindowTitle(tr("Einstellungen für das Importieren von DNG-Bildern"));
        groupBox->setTitle(tr("DNG-Vorverarbeitung"));
        cameraWBBox->hide();
        autoWBBox->hide();
    }
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    {
        const QSignalBlocker blockDepth(depthBox);
        depthBox->addItem(dngMode ? tr("wie Original") : tr("8 Bit/Kanal (integer)"));
        depthBox->addItem(tr("16 Bit/Kanal (integer)"));
        depthBox->addItem(tr("16 Bit/Kanal (float)"));
    }
    static const char* const colourSpaces[] = {QT_TR_NOOP("sRGB"), QT_TR_NOOP("kompatibel zu AdobeRGB (1998)"),
                                               QT_TR_NOOP("ProPhoto RGB"), QT_TR_NOOP("DCI-P3 D65"),
                                               QT_TR_NOOP("Rec. 2020"), QT_TR_NOOP("Wide-gamut RGB")};
    for (const char* name : colourSpaces)
        colorModeBox->addItem(tr(name));
    colorModeBox->setCurrentIndex(0);
    {
        const QSignalBlocker blockPre(preprocessingBox);
        preprocessingBox->addItem(tr("Keine"));
        if (dngMode) {
            preprocessingBox->addItem(tr("Nur native DNG-Bilder"));
            preprocessingBox->addItem(tr("Alle DNG-Bilder"));
        } else {
            preprocessingBox->addItem(tr("Alle RAW-Bilder"));
        }
        QFont bold = preprocessingBox->font();
        bold.setBold(true);
        preprocessingBox->setItemData(1, bold, Qt::FontRole);
    }
    exposureSlider->setup(-4.0, 4.0, 0.0, QStringLiteral(" EV"), 2, 100);
    exposureSlider->setTickPosition(QSlider::TicksAbove);

    buildToolBar();
    previewColorManagement = std::make_unique<ColorManagement>();
    preview->setLineWidth(0);
    preview->renderHost = this;
    preview->viewport()->installEventFilter(this);
    scaleWidgetForDpi(this, false);
    fitSettingsColumn();
}

void RawSettingsDialog::fitSettingsColumn()
{
    // The column keeps the form's width unless a chooser's longest item
    // needs more (a longer translation, a larger font); the check boxes'
    // texts take further lines when shown instead of widening it.
    for (QCheckBox* box : {cameraWBBox, autoWBBox, reconstructHighlightsBox})
        box->setSizePolicy(QSizePolicy::Ignored, box->sizePolicy().verticalPolicy());
    for (QComboBox* box : {depthBox, colorModeBox, preprocessingBox})
        fitWidthToSizeHint(box);
    widget->setFixedWidth(std::max(widget->minimumWidth(), widget->minimumSizeHint().width()));
}

void RawSettingsDialog::wrapCheckBoxTexts()
{
    for (QCheckBox* box : {cameraWBBox, autoWBBox, reconstructHighlightsBox}) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        wrapButtonText(box, box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width());
    }
}

RawSettingsDialog::~RawSettingsDialog()
{
    preview->viewport()->removeEventFilter(this);
    preview->renderHost = nullptr;
    previewImages[0].reset();
    previewImages[1].reset();
    previewColorManagement.reset();
}

void RawSettingsDialog::buildToolBar()
{
    auto* layout = new QVBoxLayout(tbWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A main window is always made a window of its own; it becomes a plain
    // child of the strip here.
    toolWindow = new QMainWindow(tbWidget);
    toolWindow->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    toolWindow->setObjectName(QStringLiteral("toolWindow"));
    toolWindow->setMinimumSize(300, 36);
    toolWindow->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(toolWindow);
    toolBar = new QToolBar(toolWindow);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setMinimumWidth(300);
    toolBar->setIconSize(QSize(20, 20));
    toolBar->setFloatable(false);
    toolBar->setMovable(false);
    const int padding = int(std::lround(5.0 * dpiScaleFactor(this)));
    toolBar->setStyleSheet(QString::asprintf("QToolBar QToolButton{ padding-left: %d; padding-right: %d; "
                                             "padding-top: %d; padding-bottom: %d;   }",
                                             padding, padding, padding, padding));
    showToolBarExtensions(toolBar);
    toolWindow->addToolBar(toolBar);
    auto action = [&](const char* name, int icon, void (RawSettingsDialog::*slot)()) {
        auto* a = new QAction(svgIconById(icon), QString(), this);
        a->setObjectName(QString::fromLatin1(name));
        toolBar->addAction(a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    fitAction = action("fitAction", 36, &RawSettingsDialog::fitAction_triggered);
    fitAction->setCheckable(true);
    fitAction->setChecked(true);
    rSizeAction = action("rSizeAction", 22, &RawSettingsDialog::rSizeAction_triggered);
    zoomInAction = action("zoomInAction", 37, &RawSettingsDialog::zoomInAction_triggered);
    zoomOutAction = action("zoomOutAction", 38, &RawSettingsDialog::zoomOutAction_triggered);
    zoomLabel = new QLabel(tr(" Ansicht: 100%"), toolBar);
    zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    zoomLabel->setMargin(8);
    toolBar->addWidget(zoomLabel);
    // Changing the flags hid it.
    toolWindow->show();
}

int32_t RawSettingsDialog::colorProfileCode(int32_t index)
{
    return index >= 0 && index < int32_t(std::size(kColourCodes)) ? kColourCodes[index] : 1;
}

int32_t RawSettingsDialog::colorProfileIndex(int32_t code)
{
    for (int32_t i = 0; i < int32_t(std::size(kColourCodes)); ++i)
        if (kColourCodes[i] == code)
            return i;
    return 0;
}

int32_t RawSettingsDialog::preprocessingIndex(uint8_t value, bool dng)
{
    if (!dng)
        return (value & 0x0F) == 3 ? 0 : 1;
    switch (value >> 4) {
    case 0:
    case 1:
        return 2;
    case 3:
        return 0;
    default:
        return 1;
    }
}

uint8_t RawSettingsDialog::withPreprocessing(uint8_t value, int32_t index, bool dng)
{
    if (!dng)
        return uint8_t((value & 0xF0) | (index == 0 ? 3 : 0));
    const uint8_t nibble = index == 0 ? 3 : index == 2 ? 1 : 2;
    return uint8_t((value & 0x0F) | (nibble << 4));
}

double RawSettingsDialog::snapForZoomIn(double z)
{
    double s = 1.0;
    if (z < 1.0) {
        while (s > z)
            s *= 0.5;
        return s;
    }
    if (z > 1.0) {
        while (s < z)
            s *= 2.0;
        return s * 0.5;
    }
    return 1.0;
}

double RawSettingsDialog::snapForZoomOut(double z)
{
    double s = 1.0;
    if (z < 1.0) {
        while (s > z)
            s *= 0.5;
        return 2.0 * s;
    }
    if (z > 1.0) {
        while (s < z)
            s *= 2.0;
        return s;
    }
    return 1.0;
}

void RawSettingsDialog::showEvent(QShowEvent* event)
{
    // Restored from the task bar: the preview and the controls stay.
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    loadPreview();
    const bool loaded = previewImages[size_t(loadSlot)] != nullptr;
    if (loaded)
        showSettings();
    // The column is laid out by now: its check boxes' room is known.
    wrapCheckBoxTexts();
    QDialog::showEvent(event);
    if (!loaded) {
        QString text = tr("Nicht unterstütztes Format in Datei %ls !");
        text.replace(QLatin1String("%ls"), QLatin1String("%1"));
        criticalBox(this, tr("Fehler"), text.arg(QString::fromStdWString(filePath)));
        // The opener sees a cancelled dialog and puts the settings back.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

void RawSettingsDialog::showSettings()
{
    const int32_t depth = dngMode ? rawSettings.dngDepth : rawSettings.rawDepth;
    depthBox->setCurrentIndex(depth >= 0 && depth <= 2 ? depth : 1);
    cameraWBBox->setChecked(rawSettings.cameraWB != 0);
    autoWBBox->setChecked(rawSettings.autoWB != 0);
    exposureSlider->setValue(double(rawSettings.exposure));
    reconstructHighlightsBox->setChecked(
        (dngMode ? rawSettings.dngReconstructHighlights : rawSettings.rawReconstructHighlights) == 9);
    colorModeBox->setCurrentIndex(colorProfileIndex(rawSettings.colorProfile));
    preprocessingBox->setCurrentIndex(preprocessingIndex(rawSettings.preprocessing, dngMode));
    on_preprocessingBox_currentIndexChanged(preprocessingBox->currentIndex());
    on_depthBox_currentIndexChanged(depthBox->currentIndex());
    applyFit();
    updateScrollRanges();
}

void RawSettingsDialog::storeSettings()
{
    rawSettings.autoWB = autoWBBox->isChecked() ? 1 : 0;
    rawSettings.cameraWB = cameraWBBox->isChecked() ? 1 : 0;
    rawSettings.exposure = float(exposureSlider->slider->value() / exposureSlider->factor);
    rawSettings.settingsSet = 1;
    const int32_t reconstruct = reconstructHighlightsBox->isChecked() ? 9 : 0;
    if (dngMode) {
        rawSettings.dngDepth = depthBox->currentIndex();
        rawSettings.dngReconstructHighlights = reconstruct;
    } else {
        rawSettings.rawDepth = depthBox->currentIndex();
        rawSettings.rawReconstructHighlights = reconstruct;
    }
    rawSettings.colorProfile = colorProfileCode(colorModeBox->currentIndex());
    rawSettings.preprocessing = withPreprocessing(rawSettings.preprocessing, preprocessingBox->currentIndex(), dngMode);
}

void RawSettingsDialog::on_resetButton_clicked()
{
    cameraWBBox->setChecked(true);
    rawSettings.cameraWB = 1;
    autoWBBox->setChecked(false);
    rawSettings.autoWB = 0;
    colorModeBox->setCurrentIndex(0);
    rawSettings.colorProfile = 1;
    if (dngMode) {
        depthBox->setCurrentIndex(0);
        rawSettings.dngDepth = 0;
        preprocessingBox->setCurrentIndex(1);
        rawSettings.preprocessing = withPreprocessing(rawSettings.preprocessing, 1, true);
        rawSettings.dngReconstructHighlights = 9;
    } else {
        depthBox->setCurrentIndex(1);
        rawSettings.rawDepth = 1;
        preprocessingBox->setCurrentIndex(1);
        rawSettings.preprocessing = withPreprocessing(rawSettings.preprocessing, 1, false);
        rawSettings.rawReconstructHighlights = 9;
    }
    exposureSlider->setValue(std::clamp(0.0, exposureSlider->minimum, exposureSlider->maximum));
    rawSettings.exposure = 0.0f;
    reconstructHighlightsBox->setChecked(true);
    rawSettings.settingsSet = 1;
}

void RawSettingsDialog::on_okButton_clicked()
{
    storeSettings();
    accept();
}

void RawSettingsDialog::on_previewButton_clicked()
{
    if (previewBusy)
        return;
    previewBusy = true;
    storeSettings();
    loadPreview();
    preview->viewport()->update();
    previewBusy = false;
}

void RawSettingsDialog::on_depthBox_currentIndexChanged(int index)
{
    colorModeLabel->setVisible(index < 2);
    colorModeBox->setVisible(index < 2);
}

void RawSettingsDialog::on_preprocessingBox_currentIndexChanged(int index)
{
    const bool on = index != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{cameraWBBox, autoWBBox, exposureLabel, exposureSlider,
                                                      reconstructWidget, reconstructHighlightsBox})
        w->setEnabled(on);
}

void RawSettingsDialog::loadPreview()
{
    loadSlot = (loadSlot + 1) % 2;
    previewImages[size_t(loadSlot)].reset();
    OverrideCursorScope wait;
    ProgressScope progress(0, this);
    ImageFileSource source(filePath, nullptr, true, true, 0);
    if (!source.readHeader() || source.header.width <= 0 || source.header.height <= 0) {
        shownSlot = loadSlot;
        return;
    }
    std::unique_ptr<PanoImage> image;
    try {
        image = std::make_unique<PanoImage>(source);
    } catch (const std::bad_alloc&) {
        return;
    }
    ExifData exif;
    if (!image->loadFromFile(&globalCMS(), &exif, &image->iccProfile, nullptr, false))
        return;
    int32_t orientation = 0;
    if (appSettings.exifAutoRotate && exif.orientation(orientation) && orientation >= 2 && orientation <= 8)
        image->applyOrientation(orientation, nullptr);
    {
        std::lock_guard<std::recursive_mutex> lock(colorManagementMutex());
        previewColorManagement->setWorkingProfile(image->iccProfile.bytes, image->iccProfile.length);
        previewColorManagement->convertToWorkingProfile(image->iccProfile, *image);
    }
    previewImages[size_t(loadSlot)] = std::move(image);
    shownSlot = loadSlot;
}

void RawSettingsDialog::repaintPreview()
{
    preview->viewport()->update();
}

void RawSettingsDialog::applyFit()
{
    const PanoImage* image = previewImages[size_t(loadSlot)].get();
    if (!fitAction->isChecked() || !image || image->getWidth() <= 0 || image->getHeight() <= 0)
        return;
    const double fitted = std::min(double(preview->width() - 2) / image->getWidth(),
                                   double(preview->height() - 2) / image->getHeight());
    // While the dialog is laid out the canvas can be 2 pixels or less wide:
    // no zoom would fit, and the rows divide by it.
    if (fitted > 0.0)
        zoom = fitted;
    updateScrollRanges();
    repaintPreview();
}

void RawSettingsDialog::fitAction_triggered()
{
    applyFit();
}

void RawSettingsDialog::rSizeAction_triggered()
{
    fitAction->setChecked(false);
    zoom = 1.0;
    updateScrollRanges();
    repaintPreview();
}

void RawSettingsDialog::zoomInStep()
{
    if (fitAction->isChecked())
        zoom = snapForZoomIn(zoom);
    fitAction->setChecked(false);
    if (zoom < 10.0)
        zoom *= 2.0;
    updateScrollRanges();
    repaintPreview();
}

void RawSettingsDialog::zoomOutStep()
{
    if (fitAction->isChecked())
        zoom = snapForZoomOut(zoom);
    fitAction->setChecked(false);
    if (zoom > 0.1)
        zoom *= 0.5;
    updateScrollRanges();
    repaintPreview();
}

void RawSettingsDialog::zoomInAction_triggered()
{
    zoomInStep();
}

void RawSettingsDialog::zoomOutAction_triggered()
{
    zoomOutStep();
}

void RawSettingsDialog::updateScrollRanges()
{
    zoomLabel->setText(QString::fromStdWString(formatBounded(
        256, translatedFormat("QObject", QT_TRANSLATE_NOOP("QObject", " Ansicht: %.2f%%")), zoom * 100.0)));
    const PanoImage* image = previewImages[size_t(loadSlot)].get();
    const int32_t W = image ? image->getWidth() : 1;
    const int32_t H = image ? image->getHeight() : 1;
    const int w = preview->viewport()->width();
    const int h = preview->viewport()->height();
    preview->horizontalScrollBar()->setRange(0, std::max(int(W * zoom) - w, 0));
    preview->horizontalScrollBar()->setPageStep(w);
    preview->verticalScrollBar()->setRange(0, std::max(int(H * zoom) - h, 0));
    preview->verticalScrollBar()->setPageStep(h);
}

void RawSettingsDialog::fillPreviewRow(int32_t y, int32_t width, uint32_t* pixels) const
{
    const uint32_t background = 0xFF000000u | dialogViewBackground();
    const PanoImage* image = previewImages[size_t(shownSlot)].get();
    if (!image || !image->hasStorage()) {
        std::fill(pixels, pixels + width, background);
        return;
    }
    const int32_t W = image->getWidth();
    const int32_t H = image->getHeight();
    const double z = zoom;
    const int32_t w = preview->viewport()->width();
    const int32_t h = preview->viewport()->height();
    const int32_t sw = std::max(int32_t(W * z), 1);
    const int32_t sh = std::max(int32_t(H * z), 1);
    const int32_t offX = sw < w ? (w - sw) / 2 : -preview->horizontalScrollBar()->value();
    const int32_t offY = sh < h ? (h - sh) / 2 : -preview->verticalScrollBar()->value();

    auto inside = [](int32_t v, int32_t n) { return v >= 0 && v < n; };
    // A column beside the image is black when its neighbour is an image column.
    auto columnIsFrame = [&](int32_t t) {
        return inside(imageCoordinate(t + 1, z), W) || inside(imageCoordinate(t - 1, z), W);
    };
    const int32_t r = imageCoordinate(y - offY, z);
    if (!inside(r, H)) {
        const bool frameRow = inside(imageCoordinate(y - offY + 1, z), H) || inside(imageCoordinate(y - offY - 1, z), H);
        for (int32_t x = 0; x < width; ++x) {
            const int32_t t = x - offX;
            pixels[x] = frameRow && (inside(imageCoordinate(t, z), W) || columnIsFrame(t)) ? 0xFF000000u
                                                                                          : background;
        }
        return;
    }
    const uint32_t type = image->getPixelType();
    const size_t bytes = size_t(pixelTypeBytes(type));
    const uint8_t* row = image->getRow(r);
    const InternalCMS* cms = &previewColorManagement->cms;
    for (int32_t x = 0; x < width; ++x) {
        const int32_t t = x - offX;
        const int32_t c = imageCoordinate(t, z);
        if (!inside(c, W)) {
            pixels[x] = columnIsFrame(t) ? 0xFF000000u : background;
            continue;
        }
        const uint8_t* src = row + size_t(c) * bytes;
        uint8_t out[4] = {0, 0, 0, 0};
        switch (type) {
        case kPixelRgba8:
            std::copy(src, src + 4, out);
            break;
        case kPixelRgba16:
            for (int k = 0; k < 4; ++k)
                out[k] = src[2 * k + 1];
            break;
        case kPixelRgbaHalf:
            InternalCMS::pixelHalfToRgba8(cms, src, out);
            break;
        case kPixelRgbaFloat:
            InternalCMS::pixelFloatToRgba8(cms, src, out);
            break;
        default:
            break;
        }
        pixels[x] = 0xFF000000u | uint32_t(out[0]) | (uint32_t(out[1]) << 8) | (uint32_t(out[2]) << 16);
    }
}

void RawSettingsDialog::render(QImage* target, QRect*)
{
    if (!target || target->isNull() || target->depth() != 32)
        return;
    for (int32_t y = 0; y < target->height(); ++y)
        fillPreviewRow(y, target->width(), reinterpret_cast<uint32_t*>(target->scanLine(y)));
    if (!previewImages[size_t(shownSlot)])
        return;
    std::lock_guard<std::recursive_mutex> lock(colorManagementMutex());
    if (displayColorManagementEnabled.load() && previewColorManagement->displayTransform)
        previewColorManagement->applyDisplayTransformLocked(target, 0, 0, target->width(), target->height(), true);
}

bool RawSettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != preview->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton)
            dragAnchor = m->pos();
        break;
    }
    case QEvent::MouseButtonRelease:
        dragAnchor = QPoint(INT_MAX, INT_MAX);
        break;
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        preview->viewport()->setCursor(Qt::PointingHandCursor);
        if ((m->buttons() & Qt::LeftButton) && dragAnchor.x() != INT_MAX) {
            QScrollBar* hbar = preview->horizontalScrollBar();
            QScrollBar* vbar = preview->verticalScrollBar();
            hbar->setValue(dragAnchor.x() - m->pos().x() + hbar->value());
            vbar->setValue(dragAnchor.y() - m->pos().y() + vbar->value());
            preview->viewport()->update();
            dragAnchor = m->pos();
        }
        break;
    }
    case QEvent::Resize:
        applyFit();
        repaintPreview();
        break;
    case QEvent::Wheel: {
        auto* w = static_cast<QWheelEvent*>(event);
        if ((w->buttons() & Qt::LeftButton) || w->angleDelta().isNull())
            return true;
        wheelAccumulator += w->angleDelta().y();
        if (wheelAccumulator >= 120) {
            wheelAccumulator = 0;
            zoomInStep();
        } else if (wheelAccumulator <= -120) {
            wheelAccumulator = 0;
            zoomOutStep();
        }
        return true;
    }
    default:
        break;
    }
    return false;
}

void installRawSettingsDialog()
{
    setRawSettingsDialogRunner([](QWidget* parent, const std::wstring& path, int32_t entry) {
        RawSettingsDialog dialog(parent, path, entry);
        if (mainWindow) {
            dialog.setGeometry(mainWindow->geometry());
            if (mainWindow->isMaximized())
                dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
        }
        return runModal(dialog);
    });
}

} // namespace vdr
