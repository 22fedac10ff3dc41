// The output side of the extraction dialog: the output size in percent and
// pixels, the result label, the full render of the view, the result tab that
// shows it, saving and printing.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "app/ProgramFolders.h"
#include "color/ColorManagement.h"
#include "color/PostProcessTonemap.h"
#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/GeoLocation.h"
#include "io/ImagePluginHost.h"
#include "io/OutputGuard.h"
#include "io/PanoramaMetadata.h"
#include "io/ProjectDocument.h"
#include "io/RenderOutputSettings.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "render/ProjectionWrap360.h"
#include "ui/ModalRun.h"
#include "ui/Prompt.h"
#include "ui/dialogs/SaveAsImageDialog.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/extraction/RectilinearDialogDetail.h"
#include "ui/poster/PrintPosterDialog.h"
#include "ui/poster/PrinterChoice.h"

namespace vdr {

using namespace extraction;

namespace {

void openProgress()
{
    if (uiCallbacks && uiCallbacks->progress.beginProgress)
        uiCallbacks->progress.beginProgress(0);
    uiProgressStatus(dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Projektion erstellen...")).toStdWString());
}

void closeProgress()
{
    if (uiCallbacks && uiCallbacks->progress.endProgress)
        uiCallbacks->progress.endProgress();
}

// The result's displayed size at a zoom level.
QSize zoomedSize(int width, int height, int zoom)
{
    if (zoom > 0)
        return {width / (zoom + 1), height / (zoom + 1)};
    if (zoom < 0)
        return {width * (1 - zoom), height * (1 - zoom)};
    return {width, height};
}

cmsHTRANSFORM displayTransformOf(ColorManagement* colour)
{
    return colour && displayColorManagementEnabled.load() ? colour->displayTransform : nullptr;
}

} // namespace

std::wstring& extractionExportFolder()
{
    static std::wstring folder = documentsFolderPath();
    return folder;
}

RectilinearDialog::PosterDialogFactory RectilinearDialog::posterDialogFactory =
    [](QWidget* parent, KvRenderer::StreamImage* image, hdr::PostProcessTonemap* toneMapper, int columns,
       void* displayTransform, const IccProfileData* profile) -> QDialog* {
    return new PrintPosterDialog(parent, image, toneMapper, columns, displayTransform, profile);
};

// ---- Output size ---------------------------------------------------------

void RectilinearDialog::setOutputSizePercent(double percent)
{
    if (updatingControls || !wrapProjection)
        return;
    ControlsGuard guard;
    ViewSettings& v = viewSettings;
    const double r = v.outputWidth / v.outputHeight;
    // The one-to-one length follows the view as it stands now.
    wrapProjection->setProjection(v, wrapProjection->outputKind, wrapProjection->validAreaOnly);
    bool vertical = false;
    const double d = wrapProjection->fovScale(vertical) * percent * 0.01;
    if (vertical) {
        v.outputHeight = d;
        v.outputWidth = d * r;
    } else {
        v.outputWidth = d;
        v.outputHeight = d / r;
    }
    ui->widthEdit->setValue(static_cast<int>(v.outputWidth));
    ui->heightEdit->setValue(static_cast<int>(v.outputHeight));
    updateAspectRatioBox(ui->aspectRatioBox, aspectRatios, v.outputWidth, v.outputHeight);
}

void RectilinearDialog::updateOutputPercentage(bool keepPercent)
{
    if (!wrapProjection)
        return;
    ControlsGuard guard;
    ViewSettings& v = viewSettings;
    wrapProjection->setProjection(v, wrapProjection->outputKind, wrapProjection->validAreaOnly);
    bool vertical = false;
    const double b = wrapProjection->fovScale(vertical);
    if (!(b > 0.0))
        return;
    const double e = (vertical ? v.outputHeight : v.outputWidth) / b * 100.0;
    if (keepPercent) {
        const double p = ui->outputSizeEdit->value();
        if (e > 0.0) {
            v.outputWidth *= p / e;
            v.outputHeight *= p / e;
        }
        ui->widthEdit->setValue(static_cast<int>(std::floor(v.outputWidth)));
        ui->heightEdit->setValue(static_cast<int>(std::floor(v.outputHeight)));
    } else {
        ui->outputSizeEdit->setValue(e);
    }
}

std::unique_ptr<KvRenderer::ProjectionWrap360> RectilinearDialog::outputWrap()
{
    if (!sourcePanorama)
        return nullptr;
    const double deg = M_PI / 180.0;
    const double ranges[4] = {yawMin * deg, yawMax * deg, pitchMin * deg, pitchMax * deg};
    auto wrap = std::make_unique<KvRenderer::ProjectionWrap360>(sourcePanorama, 1, colourManagement, ranges,
                                                                sourceProjection, KvRenderer::Projection::ProgressFn{},
                                                                nullptr);
    wrap->setProjection(viewSettings, viewSettings.projection, ui->planarValidBox->isChecked());
    wrap->setOutputSize(static_cast<int>(viewSettings.outputWidth), static_cast<int>(viewSettings.outputHeight));
    return wrap;
}

void RectilinearDialog::finalOutputSize(KvRenderer::ProjectionWrap360& wrap, int& width, int& height)
{
    wrap.outputSize(width, height);
    if (wrap.outputKind == 1) {
        int first = 0, last = height - 1, count = height;
        wrap.validRowRange(first, last, count);
        height = count;
    } else {
        wrap.render(width, height, false, true);
    }
}

void RectilinearDialog::updateResultLabel(KvRenderer::ProjectionWrap360& wrap, bool updateAspectBox)
{
    int w = 0, h = 0;
    finalOutputSize(wrap, w, h);
    char number[64];
    // The C locale's decimal point whatever the user's locale.
    std::snprintf(number, sizeof number, "%.2f", double(w) * double(h) * 1e-6);
    const QByteArray pattern = dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "%.2f Megapixel")).toLatin1();
    const int at = pattern.indexOf("%.2f");
    QString megapixels = QString::fromLatin1(pattern);
    if (at >= 0)
        megapixels = QString::fromLatin1(pattern.left(at)) + QString::fromLatin1(number) +
                     QString::fromLatin1(pattern.mid(at + 4));
    const int pt = static_cast<int>(ui->destLabel->font().pointSizeF() * 0.8 + 0.5);
    const int sw = sourcePanorama ? sourcePanorama->width : 0;
    const int sh = sourcePanorama ? sourcePanorama->height : 0;
    QString text =
        dialogText(
            QT_TRANSLATE_NOOP(
                "RectilinearDialog",
                "<html><head/><body><span style=\"font-weight:600;\"><table><tr><td>Ergebnis: &nbsp;</td><td>%1</td>"
                "</tr><tr><td></td><td>%2 x %3 Pixel</td></tr></table></span><br/><span style=\"font-size:%4pt;\">"
                "(Originalbild: %5 x %6 Pixel)</span></body></html>"))
            .arg(megapixels)
            .arg(w)
            .arg(h)
            .arg(pt)
            .arg(sw)
            .arg(sh);
    ui->destLabel->setText(text.left(511));
    if (updateAspectBox)
        updateAspectRatioBox(ui->aspectRatioBox, aspectRatios, w, h);
}

int RectilinearDialog::outputMegapixels()
{
    std::unique_ptr<KvRenderer::ProjectionWrap360> wrap = outputWrap();
    if (!wrap)
        return 0;
    int w = 0, h = 0;
    finalOutputSize(*wrap, w, h);
    return static_cast<int>(double(w) * double(h) * 1e-6);
}

void RectilinearDialog::on_outputSizeEdit_valueChanged(double value)
{
    if (updatingControls)
        return;
    ui->lockSizeButton->setChecked(false);
    setOutputSizePercent(value);
    if (std::unique_ptr<KvRenderer::ProjectionWrap360> wrap = outputWrap())
        updateResultLabel(*wrap, false);
    editTimerTimer(false);
}

void RectilinearDialog::on_widthEdit_valueChanged(int)
{
    if (updatingControls)
        return;
    ui->lockPercentageButton->setChecked(false);
    editTimer->start();
}

void RectilinearDialog::on_heightEdit_valueChanged(int)
{
    if (updatingControls)
        return;
    ui->lockPercentageButton->setChecked(false);
    editTimer->start();
}

void RectilinearDialog::on_interpolationBox_currentIndexChanged(int index)
{
    if (updatingControls)
        return;
    const int code = interpolationCode(index);
    if (code == viewSettings.interpolation)
        return;
    viewSettings.interpolation = code;
    updateWrapProjection();
    renderPreview();
}

void RectilinearDialog::on_lockAspectRatio_toggled(bool checked)
{
    ui->lockAspectRatio->setIcon(checked ? chainLinkIcon : chainBreakIcon);
}

void RectilinearDialog::on_lockPercentageButton_toggled(bool checked)
{
    ui->lockPercentageButton->setIcon(checked ? lockClosedIcon : lockOpenIcon);
    if (updatingControls)
        return;
    ControlsGuard guard;
    if (checked && ui->lockSizeButton->isChecked())
        ui->lockSizeButton->setChecked(false);
}

void RectilinearDialog::on_lockSizeButton_toggled(bool checked)
{
    ui->lockSizeButton->setIcon(checked ? lockClosedIcon : lockOpenIcon);
    if (updatingControls)
        return;
    ControlsGuard guard;
    if (checked && ui->lockPercentageButton->isChecked())
        ui->lockPercentageButton->setChecked(false);
}

void RectilinearDialog::aspectRatioBoxChanged(int index)
{
    if (index < 0)
        return;
    bool ok = false;
    const int j = ui->aspectRatioBox->itemData(index).toInt(&ok);
    if (!ok || j < 0 || j >= static_cast<int>(aspectRatios.size()))
        return;
    ViewSettings& v = viewSettings;
    const double e = double(aspectRatios[j].width) / aspectRatios[j].height;
    const double o = v.outputWidth / v.outputHeight;
    const double p = ui->outputSizeEdit->value();
    if ((o > 1.0) != (e > 1.0))
        std::swap(v.outputWidth, v.outputHeight);
    if (e > 1.0)
        v.outputHeight = v.outputWidth / e;
    else
        v.outputWidth = e * v.outputHeight;
    {
        ControlsGuard guard;
        ui->widthEdit->setValue(static_cast<int>(v.outputWidth));
        ui->heightEdit->setValue(static_cast<int>(v.outputHeight));
    }
    if (ui->lockPercentageButton->isChecked()) {
        {
            ControlsGuard guard;
            ui->outputSizeEdit->setValue(p);
        }
        on_outputSizeEdit_valueChanged(p);
    }
    if (e != o) {
        if (wrapProjection)
            wrapProjection->setOutputSize(static_cast<int>(v.outputWidth), static_cast<int>(v.outputHeight));
        updatePreviewScrollBars();
        updateWrapProjection();
        renderPreview();
    }
}

// ---- Rendering -----------------------------------------------------------

bool renderExtraction(KvRenderer::StreamImage* source, int sourceKind, const double* extent,
                      KvRenderer::StreamImage*& result, int outputKind, const ViewSettings& view,
                      ColorManagement* colour, bool crop, const std::function<void(double)>& progress)
{
    if (!source || !extent)
        return false;
    static const _tprogress_info progressRange{0, 100, 100};
    KvRenderer::ProjectionWrap360 wrap(source, 1, colour, extent, sourceKind, progress, &progressRange);
    wrap.setProjection(view, outputKind, view.validArea);
    int w = static_cast<int>(view.outputWidth);
    int h = static_cast<int>(view.outputHeight);
    if (w <= 0 || h <= 0)
        return false;
    if (crop) {
        wrap.setOutputSize(w, h);
        RectilinearDialog::finalOutputSize(wrap, w, h);
    }
    if (w <= 0 || h <= 0)
        return false;
    if (!result || result->width != w || result->height != h) {
        // The former result stays until the new one exists.
        KvRenderer::StreamImage* image = nullptr;
        try {
            image = new KvRenderer::StreamImage(w, h, source->pixelType, true, 0);
        } catch (const std::bad_alloc&) {
            return false;
        } catch (const std::runtime_error&) {
            return false;
        }
        delete result;
        result = image;
    }
    wrap.setOutputSize(w, h);
    try {
        return wrap.renderInto(result, view.interpolation, colour ? &colour->cms : nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool RectilinearDialog::renderCurrentView(bool& rendered)
{
    int k = currentProjectionKind();
    if (k == 0)
        return false;
    if (ui->keystoningBox->isChecked() && k == 1)
        k = 256;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    openProgress();
    const double deg = M_PI / 180.0;
    const double extent[4] = {yawMin * deg, yawMax * deg, pitchMin * deg, pitchMax * deg};
    ColorManagement* colour = panoramaDocument ? panoramaDocument->colorManagement.get() : nullptr;
    rendered = renderExtraction(sourcePanorama, sourceProjection, extent, resultImage, k, viewSettings, colour, true,
                                [](double f) { uiProgressFraction(f); });
    closeProgress();
    QApplication::restoreOverrideCursor();
    return true;
}

void RectilinearDialog::on_renderButton_clicked()
{
    struct Rendering {
        bool& flag;
        explicit Rendering(bool& f) : flag(f) { flag = true; }
        ~Rendering() { flag = false; }
    } rendering(renderingOutput);

    const int m = outputMegapixels();
    const int limit = std::max(appSettings.images.maxInternalRenderSize, 1000);
    if (m > limit) {
        PromptRequest request;
        request.parent = this;
        request.icon = QMessageBox::Question;
        request.title = dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Hinweis!"));
        request.text =
            dialogText(
                QT_TRANSLATE_NOOP("RectilinearDialog",
                                  "Größen über %1 Megapixel können nur direkt auf einen Datenträger ausgegeben werden! "
                                  "Fortfahren?"))
                .arg(limit)
                .left(1023);
        request.buttons = QMessageBox::Yes | QMessageBox::No;
        request.defaultButton = QMessageBox::NoButton;
        if (prompt(request).button == QMessageBox::Yes) {
            const int at = ui->tabWidget->indexOf(ui->resultSheet);
            if (at >= 0)
                ui->tabWidget->removeTab(at);
            ui->tabWidget->setCurrentWidget(ui->previewSheet);
            renderToDisk();
        }
        return;
    }
    bool rendered = false;
    if (!renderCurrentView(rendered))
        return;
    if (!rendered) {
        // A failed render is no result: nothing to show, save or remember.
        criticalBox(this, dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Fehler")),
                    dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Fehler beim Erstellen der Projektion!")));
        return;
    }

    addLastUsed(viewSettings);
    if (ui->tabWidget->indexOf(ui->resultSheet) != 1)
        ui->tabWidget->insertTab(1, ui->resultSheet, dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Ergebnis")));
    ui->printButton->setEnabled(printingAvailable());
    ui->saveButton->setEnabled(true);
    ui->tabWidget->setCurrentWidget(ui->resultSheet);
    if (resultImage) {
        const QSize area = ui->resultCanvas->size();
        resultZoom = fittingZoomLevel(resultImage->width, resultImage->height, area.width(), area.height());
    }
    updateScrollRanges();
    centreResultView(true);
    updateZoomLabel();
}

void RectilinearDialog::renderToDisk()
{
    if (!panoramaDocument || !projectDocument)
        return;
    bool rendered = false;
    if (!renderCurrentView(rendered))
        return;
    if (rendered) {
        addLastUsed(viewSettings);
        on_saveButton_clicked();
    } else {
        criticalBox(this, dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Fehler")),
                    dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Fehler beim Erstellen der Projektion!")));
    }
    delete resultImage;
    resultImage = nullptr;
}

// ---- Result view ---------------------------------------------------------

int RectilinearDialog::fittingZoomLevel(int width, int height, int areaWidth, int areaHeight)
{
    for (int z = 0; z <= 15; ++z)
        if (width / (z + 1) <= areaWidth && height / (z + 1) <= areaHeight)
            return z;
    return 16;
}

int RectilinearDialog::zoomStep(int zoom)
{
    if (zoom > 0)
        return (zoom + 1) * 4096;
    if (zoom < 0)
        return 4096 / (1 - zoom);
    return 4096;
}

void RectilinearDialog::render(QImage* target, QRect*)
{
    if (!target)
        return;
    cmsHTRANSFORM display = displayTransformOf(colourManagement);
    if (!resultImage) {
        target->fill(QColor(0xFF, 0xFF, 0xFF));
        if (colourManagement)
            ColorManagement::applyToQImageLocked(display, target, 0, 0, target->width(), target->height());
        return;
    }
    const int s = zoomStep(resultZoom);
    int h = ui->resultCanvas->horizontalScrollBar() ? ui->resultCanvas->horizontalScrollBar()->value() : 0;
    int v = ui->resultCanvas->verticalScrollBar() ? ui->resultCanvas->verticalScrollBar()->value() : 0;
    if (resultZoom < 0) {
        h = h / (1 - resultZoom) * (1 - resultZoom);
        v = v / (1 - resultZoom) * (1 - resultZoom);
    }
    QtBitmapUpdateInfo info;
    info.step = s;
    info.originX = h * s;
    info.originY = v * s;
    info.canvas = target;
    info.x1 = target->width();
    info.y1 = target->height();
    info.image = resultImage;
    hdr::PostProcessTonemap& tone = panoramaDocument ? panoramaDocument->tonemap
                                    : toneMapper        ? *toneMapper
                                                        : hdr::globalTonemap();
    UpdatePreviewPic(info, resultImage->pixelType, tone);
    if (colourManagement)
        ColorManagement::applyToQImageLocked(display, target, 0, 0, target->width(), target->height());
}

void RectilinearDialog::updateScrollRanges()
{
    const QSize shown = resultImage ? zoomedSize(resultImage->width, resultImage->height, resultZoom) : QSize(1, 1);
    const QSize port = ui->resultCanvas->viewport()->size();
    QScrollBar* hb = ui->resultCanvas->horizontalScrollBar();
    QScrollBar* vb = ui->resultCanvas->verticalScrollBar();
    hb->setRange(0, std::max(0, shown.width() - port.width()));
    hb->setPageStep(port.width());
    vb->setRange(0, std::max(0, shown.height() - port.height()));
    vb->setPageStep(port.height());
}

void RectilinearDialog::centreResultView(bool repaint)
{
    if (!resultImage)
        return;
    const QSize shown = zoomedSize(resultImage->width, resultImage->height, resultZoom);
    const QSize area = ui->resultCanvas->size();
    if (shown.width() > area.width())
        ui->resultCanvas->horizontalScrollBar()->setValue((shown.width() - area.width()) / 2);
    if (shown.height() > area.height())
        ui->resultCanvas->verticalScrollBar()->setValue((shown.height() - area.height()) / 2);
    if (repaint)
        ui->resultCanvas->viewport()->update();
}

void RectilinearDialog::updateZoomLabel()
{
    if (resultZoom > 0)
        ui->zoomLabel->setText(dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Ansicht: 1:%1")).arg(resultZoom + 1));
    else
        ui->zoomLabel->setText(dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Ansicht: %1:1")).arg(1 - resultZoom));
}

void RectilinearDialog::on_zoomInButton_clicked()
{
    if (resultZoom <= -6)
        return;
    --resultZoom;
    updateScrollRanges();
    centreResultView(false);
    updateZoomLabel();
    ui->resultCanvas->viewport()->update();
}

void RectilinearDialog::on_zoomOutButton_clicked()
{
    if (resultZoom >= 15)
        return;
    ++resultZoom;
    updateScrollRanges();
    centreResultView(false);
    updateZoomLabel();
    ui->resultCanvas->viewport()->update();
}

void RectilinearDialog::on_rSizeButton_clicked()
{
    resultZoom = 0;
    updateScrollRanges();
    centreResultView(false);
    updateZoomLabel();
    ui->resultCanvas->viewport()->update();
}

// ---- Save and print ------------------------------------------------------

void RectilinearDialog::on_saveButton_clicked()
{
    if (!resultImage || !panoramaDocument || !projectDocument || !saveAsImageDialog)
        return;
    PanoramaBase& pano = *panoramaDocument;
    const std::wstring name = dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "unbenannt")).toStdWString();
    std::wstring folder = directoryOfPath(name);
    if (folder.empty())
        folder = appSettings.useImportAsExportDir ? appSettings.recentFiles.importDir : extractionExportFolder();

    // The save dialog is given its folder; the process's current directory
    // stays as it is.
    SaveAsImageDialog& dialog = *saveAsImageDialog;
    dialog.setOutputPath(name, folder);
    InputImage* first = pano.metadataImage();
    dialog.setSourceImage(resultImage, nullptr, kPixelRgba8, first ? &first->metadata : nullptr,
                          RenderOutputSettings(), tSaveDialogInitState::imageFormatUnfit);
    const PanoImage* firstSource = first ? (first->image ? first->image.get() : first->workImage.get()) : nullptr;
    dialog.sourcePixelType = firstSource ? int32_t(firstSource->pixelType) : kPixelRgba8;
    dialog.sourceWidth = resultImage->width;
    dialog.sourceHeight = resultImage->height;
    int32_t ldrFormat = -1, hdrFormat = -1;
    pano.defaultSaveFormats(int32_t(resultImage->pixelType), ldrFormat, hdrFormat);
    dialog.selectFormats(ldrFormat, hdrFormat);
    dialog.selectColorSpaces(appSettings.exportFormats.ldrOutputColorspace,
                             appSettings.exportFormats.hdrOutputColorspace);
    // An existing file is confirmed again before it is overwritten.
    dialog.ldrNameChosen = false;
    dialog.hdrNameChosen = false;
    if (runModal(dialog) != QDialog::Accepted)
        return;

    RenderOutputSettings outputs;
    dialog.outputSettings(outputs);
    ExifData* exif = first && first->metadata.exif ? first->metadata.exif.get() : nullptr;
    if (exif) {
        appSettings.exportFormats.keepExif = outputs.keepExif;
        if (outputs.keepExif && pano.metadata)
            pano.metadata->geotag.writeToExif(*exif);
    }
    const double formerResolution = first ? first->metadata.resolution : 0.0;
    if (first)
        first->metadata.resolution = double(outputs.resolution);

    struct Output {
        const std::wstring& path;
        int32_t format, pixelType, colorSpace;
        int32_t& rememberedColorSpace;
        int32_t& lastFormat;
    };
    // The HDR image first, then the image.
    const Output writes[] = {
        {outputs.hdrImagePath, outputs.hdrFormat, outputs.hdrPixelType, outputs.hdrColorSpace,
         appSettings.exportFormats.hdrOutputColorspace, projectDocument->state.lastHdrFormat},
        {outputs.imagePath, outputs.ldrFormat, outputs.ldrPixelType, outputs.ldrColorSpace,
         appSettings.exportFormats.ldrOutputColorspace, projectDocument->state.lastLdrFormat},
    };
    ImagePluginHost* host = imagePluginHost();
    const OutputGuard guard(pano, projectDocument->state.hasProjectFile ? pano.name : std::wstring());
    // Owned by the project once it is saved.
    adoptOutputs(pano);
    for (const Output& out : writes) {
        if (out.path.empty())
            continue;
        if (const OutputRefusal refusal = guard.check(out.path); refusal != OutputRefusal::none) {
            criticalBox(this, dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Fehler!")),
                        QString::fromStdWString(outputRefusalText(refusal, out.path, OutputKind::image)));
            continue;
        }
        out.rememberedColorSpace = out.colorSpace;
        extractionExportFolder() = directoryOfPath(out.path);
        const bool written = host && host->save(resultImage, outputs.keepExif ? exif : nullptr,
                                                double(outputs.resolution), out.path, out.format, nullptr,
                                                out.pixelType, out.colorSpace, pano.colorManagement.get(),
                                                &pano.tonemap, false, true, &pano.options->projectId);
        if (written)
            out.lastFormat = out.format;
        else
            criticalBox(this, dialogText(QT_TRANSLATE_NOOP("RectilinearDialog", "Fehler!")),
                        dialogText(QT_TRANSLATE_NOOP(
                            "RectilinearDialog", "Fehler beim Speichern! Datenträger voll oder schreibgeschützt?")));
    }
    if (first)
        first->metadata.resolution = formerResolution;
}

void RectilinearDialog::on_printButton_clicked()
{
    if (!resultImage || !posterDialogFactory)
        return;
    hdr::PostProcessTonemap* tone = panoramaDocument ? &panoramaDocument->tonemap : toneMapper;
    ColorManagement* working = panoramaDocument ? panoramaDocument->colorManagement.get() : colourManagement;
    QDialog* dialog = posterDialogFactory(this, resultImage, tone, 1, displayTransformOf(colourManagement),
                                          working ? &working->profiles.effective : nullptr);
    if (!dialog)
        return;
    runModal(*dialog);
    delete dialog;
    update();
}

} // namespace vdr
