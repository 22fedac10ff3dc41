#include "ui/dialogs/MaskDialog.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidgetItem>
#include <QWheelEvent>

#include "app/AppSettings.h"
#include "app/TrFormat.h"
#include "image/Helpers.h"
#include "image/ImgHistory.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/ImagePluginHost.h"
#include "io/PanoramaOptions.h"
#include "io/PluginCallbacks.h"
#include "io/PluginProtocol.h"
#include "matching/KeypointSelection.h"
#include "panorama/BitMask.h"
#include "panorama/ImageFileSource.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "panorama/PanoramaState.h"
#include "render/PreviewBuffer.h"
#include "render/ViewGeometry.h"
#include "render/ViewPointQueries.h"
#include "ui/CommandScopes.h"
#include "ui/KorvaneQT.h"
#include "ui/FileChoosers.h"
#include "ui/Prompt.h"
#include "ui/platform/FileDialogHost.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/ScrollCanvasWidget.h"
#include "ui/widgets/SvgIconTable.h"
#include "view/MouseFlags.h"

namespace vdr {

std::unique_ptr<BitMask> maskClipboard;

namespace {

// The preview colours of colorMaskBox, 0xRRGGBB.
constexpr std::array<uint32_t, 4> kPreviewColours{0xFF00FFu, 0xFF0000u, 0x00FF00u, 0x0000FFu};

constexpr double kHidden = -10000.0;

// The pixel type of a 1-bit image for the image plug-ins.
constexpr int32_t kMaskPixelType = 0x8000000;

bool importedPanorama(PanoramaBase* panorama)
{
    auto* singleRow = dynamic_cast<singlerow::PanoramaSingleRow*>(panorama);
    return singleRow && singleRow->importedPanorama;
}

int32_t imageCount(const PanoramaBase* panorama)
{
    return panorama ? int32_t(panorama->images.size()) : 0;
}

// A dirty rectangle the renderer reports; right and bottom both at most 1
// means nothing to repaint.
bool dirtyIsEmpty(const QRect& r)
{
    return r.right() <= 1 && r.bottom() <= 1;
}

QString fromWide(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

QString trText(const char* source)
{
    return QCoreApplication::translate("QObject", source);
}

// Row y of a 1-bit mask for the PNG entry's mask write.
uint8_t* maskRow(void* image, int32_t row, int32_t)
{
    auto* mask = static_cast<BitMask*>(image);
    return mask->data.get() + int64_t(row) * mask->stride;
}

void releaseNothing(void*, int32_t) {}

// The working folder of the process, to show it is left alone.
struct FolderKept {
    FolderKept() : folder(QDir::currentPath()) {}
    ~FolderKept()
    {
        if (QDir::currentPath() != folder)
            QDir::setCurrent(folder);
    }
    QString folder;
};

} // namespace

std::unique_ptr<PanoImage> editorWorkingCopy(const PanoImage* source, const InputImage& input,
                                             PanoramaBase* panorama, ColorManagement* colour, bool everyKind)
{
    if (!source)
        return nullptr;
    std::unique_ptr<PanoImage> copy;
    try {
        if (source->hasStorage()) {
            copy = std::make_unique<PanoImage>(*source);
        } else {
            copy = std::make_unique<PanoImage>(1, 1, source->getPixelType());
            copy->resetGeometry(source->getWidth(), source->getHeight());
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    copy->sourceInfo = source->sourceInfo;
    if (!source->hasStorage()) {
        bool loaded = false;
        try {
            loaded = copy->reload(copy->sourceInfo.workFile, colour);
        } catch (const std::bad_alloc&) {
            loaded = false;
        }
        if (loaded) {
            auto* singleRow = dynamic_cast<singlerow::PanoramaSingleRow*>(panorama);
            if (singleRow || everyKind) {
                const double scale = singleRow && singleRow->options && singleRow->options->workScale > 0.0
                                         ? 1.0 / singleRow->options->workScale
                                         : 1.0;
                input.history.applyToImage(copy.get(), nullptr, scale);
            }
        } else if (copy->hasStorage()) {
            // A failed read (or no record to read) leaves rows of whatever
            // the allocation held: they must never be shown or committed.
            copy->freeStorage();
        }
    }
    // The copy must never delete the cache files it was read from.
    copy->sourceInfo.workFile = defaultLinkedFileRef();
    copy->sourceInfo.singleRowFile = defaultLinkedFileRef();
    return copy;
}

// ---- Construction and lifetime ---------------------------------------------

MaskDialog::MaskDialog(QWidget* parent, PanoramaBase* pano, int image) : QDialog(parent), panorama(pano)
{
    setupUi(this);
    QFont infoFont = infoLabel->font();
    infoFont.setPointSize(8);
    infoLabel->setFont(infoFont);
    infoLabel->setStyleSheet(appSettings.form.winDarkMode4 ? QStringLiteral("background-color: #2a2a2a")
                                                          : QStringLiteral("background-color: white"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    fitButton->setIcon(svgIconById(36));
    rSizeButton->setIcon(svgIconById(22));
    zoomInButton->setIcon(svgIconById(37));
    zoomOutButton->setIcon(svgIconById(38));
    for (const bool left : {true, false}) {
        const QString prefix = left ? QStringLiteral("left") : QStringLiteral("right");
        const std::pair<const char*, int> icons[] = {{"CopyButton", 39}, {"PasteButton", 40}, {"LoadButton", 3},
                                                     {"SaveButton", 4},  {"FillButton", 42},  {"DeleteButton", 41}};
        for (const auto& [name, id] : icons)
            if (auto* button = findChild<QPushButton*>(prefix + QLatin1String(name)))
                button->setIcon(svgIconById(id));
    }
    singleViewButton->setIcon(svgIconById(43));
    dualViewButton->setIcon(svgIconById(44));
    for (QTableWidget* row : {leftImgRow, rightImgRow}) {
        row->horizontalHeader()->hide();
        row->verticalHeader()->hide();
        row->verticalHeader()->setDefaultSectionSize(84);
        row->horizontalHeader()->setMinimumSectionSize(88);
        row->horizontalHeader()->setDefaultSectionSize(88);
        row->setRowCount(1);
    }

    leftSide.left = true;
    leftSide.renderer = std::make_unique<MaskRenderer>(panorama, leftImgPanel, this);
    leftSide.requestedIndex = std::max(image, 0);
    leftSide.canvas = leftImgPanel;
    leftSide.row = leftImgRow;
    leftImgPanel->renderHost = leftSide.renderer.get();
    rightSide.left = false;
    rightSide.renderer = std::make_unique<MaskRenderer>(panorama, rightImgPanel, this);
    rightSide.requestedIndex = -1;
    rightSide.canvas = rightImgPanel;
    rightSide.row = rightImgRow;
    rightImgPanel->renderHost = rightSide.renderer.get();

    for (QObject* watched : std::initializer_list<QObject*>{leftImgPanel->viewport(), rightImgPanel->viewport(),
                                                            leftImgPanel, rightImgPanel, leftPanel, rightPanel, this})
        watched->installEventFilter(this);

    rightPanel->setVisible(appSettings.mask.dualView);
    zoomLevel = 15;
    fit = false;
    wheelAccumulator = 0;

    AppSettings::Mask& settings = appSettings.mask;
    settings.brushSize = std::clamp(settings.brushSize, 1, 100);
    settings.colorIdx = std::clamp(settings.colorIdx, 0, 3);
    settings.brushShape = std::clamp(settings.brushShape, 0, 1);
    brushSizeBar->setValue(settings.brushSize);
    updateBrushSize();
    brushShapeBox->setCurrentIndex(settings.brushShape);
    updateBrushShape();

    scaleWidgetForDpi(this, false);
    captionFont = thumbCaptionFont(this);

    initialMaskControlPoints = panorama && panorama->options ? panorama->options->maskControlPoints : true;
    controlPointsBox->setChecked(initialMaskControlPoints);
    controlPointsBox->setVisible(panorama && panorama->kind == kPanoramaMultiRow);

    realign = [](int type) {
        if (mainWindow)
            mainWindow->realignPanorama(type);
    };
}

MaskDialog::~MaskDialog()
{
    for (QObject* watched : std::initializer_list<QObject*>{leftImgPanel->viewport(), rightImgPanel->viewport(),
                                                            leftImgPanel, rightImgPanel, leftPanel, rightPanel, this})
        watched->removeEventFilter(this);
    leftImgPanel->renderHost = nullptr;
    rightImgPanel->renderHost = nullptr;
    leftSide.renderer.reset();
    rightSide.renderer.reset();
    leftSide.copy.reset();
    rightSide.copy.reset();
}

int32_t MaskDialog::brushSizeValue() const
{
    return brushSizeBar->value();
}

int32_t MaskDialog::brushSizeMaximum() const
{
    return brushSizeBar->maximum();
}

void MaskDialog::setBrushSizeValue(int32_t value)
{
    brushSizeBar->setValue(value);
}

double editorLevelMagnification(int32_t level)
{
    return level <= 14 ? double(16 - level) : 1.0 / double(level - 14);
}

int32_t editorFitLevel(double magnification)
{
    int32_t level = 0;
    while (level < 29 && !(editorLevelMagnification(level) < magnification))
        ++level;
    return level;
}

// ---- Show and close ----------------------------------------------------------

void MaskDialog::restyleInfoLabel()
{
    const QColor base = QApplication::palette().color(QPalette::Base);
    infoLabel->setStyleSheet(base.red() + base.green() + base.blue() >= 384
                                 ? QStringLiteral("background-color: white; color: black; ")
                                 : QStringLiteral("background-color: #2a2a2a; color: white; "));
}

void MaskDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        restyleInfoLabel();
    QDialog::changeEvent(event);
}

void MaskDialog::fillImageRows()
{
    const int32_t count = imageCount(panorama);
    leftImgRow->setColumnCount(count);
    rightImgRow->setColumnCount(count);
    entryTexts.clear();
    changed.assign(size_t(count), false);
    ColorManagement* colour = panorama ? panorama->colorManagement.get() : nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const InputImage* input = panorama->images[size_t(i)];
        const QString name = QFileInfo(fromWide(sourcePath(*input))).fileName();
        entryTexts.append(fromWide(formatBounded(1024, L"#%d (%ls)", int(i + 1), name.toStdWString().c_str())));
        const PanoImage* second = input->workImage ? input->workImage.get() : input->image.get();
        QTableWidgetItem* item =
            createThumbItem(colour, second, entryTexts.back(), leftImgRow, i + 1, input->mask.bits != nullptr);
        leftImgRow->setItem(0, i, item);
        rightImgRow->setItem(0, i, item->clone());
    }
}

void MaskDialog::showEvent(QShowEvent* event)
{
    // A window restored from the task bar is shown again by the system:
    // filling the rows again would forget the masks kept for Cancel.
    if (!panorama || event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    restyleInfoLabel();
    fillImageRows();
    priors.clear();
    priors.resize(size_t(imageCount(panorama)));
    if (!rightPanel->isHidden() && rightSide.requestedIndex < 0) {
        const QList<int> sizes = splitter->sizes();
        if (sizes.size() == 2) {
            const int sum = sizes[0] + sizes[1];
            const int left = sum * 2 / 3;
            splitter->setSizes({left, sum - left});
        }
    }
    selectImage(leftSide.requestedIndex, leftSide);
    selectImage(rightSide.requestedIndex, rightSide);
    updateZoom();
    fitButton->click();
    {
        const QSignalBlocker block(colorMaskBox);
        colorMaskBox->setCurrentIndex(appSettings.mask.colorIdx);
    }
    on_colorMaskBox_currentIndexChanged(colorMaskBox->currentIndex());
    singleViewButton->setChecked(!appSettings.mask.dualView);
    dualViewButton->setChecked(appSettings.mask.dualView);
    for (QTableWidget* row : {leftImgRow, rightImgRow}) {
        QPalette palette = row->palette();
        palette.setColor(QPalette::Base, QColor(0x30, 0x30, 0x30));
        palette.setColor(QPalette::Highlight, QColor(0x33, 0x99, 0xFF));
        row->setPalette(palette);
    }
    QDialog::showEvent(event);
}

void MaskDialog::done(int result)
{
    ending_ = true;
    endResult_ = result;
    QDialog::done(result);
    close();
}

void MaskDialog::closeEvent(QCloseEvent* event)
{
    // The close button reaches here before QDialog turns it into reject().
    if (!finished_) {
        finished_ = true;
        finish(ending_ && endResult_ == QDialog::Accepted);
    }
    QDialog::closeEvent(event);
}

void MaskDialog::finish(bool accepted)
{
    auto* multiRow = panorama && panorama->kind == kPanoramaMultiRow ? dynamic_cast<PanoramaMultiRow*>(panorama)
                                                                      : nullptr;
    AppSettings::Mask& settings = appSettings.mask;
    const auto storeBrush = [&] {
        settings.colorIdx = colorMaskBox->currentIndex();
        settings.brushSize = brushSizeBar->value();
        settings.brushShape = brushShapeBox->currentIndex();
    };
    entryTexts.clear();
    if (!panorama) {
        storeBrush();
        return;
    }

    if (!accepted) {
        // The preview may still read the masks that go back now.
        if (multiRow) {
            if (multiRow->previewBuffer)
                multiRow->previewBuffer->livePreview.cancel();
            multiRow->renderPipeline.prepared = false;
        }
        for (Side* side : {&leftSide, &rightSide}) {
            side->copy.reset();
            side->input = nullptr;
            side->index = -1;
            side->renderer->image = nullptr;
            side->renderer->imageIndex = -1;
        }
        for (size_t i = 0; i < priors.size() && i < panorama->images.size(); ++i)
            if (priors[i].kept)
                priors[i].mask.moveTo(&panorama->images[i]->mask);
        priors.clear();
        storeBrush();
        return;
    }

    selectImage(-1, leftSide);
    selectImage(-1, rightSide);
    const bool flag = controlPointsBox->isChecked();
    settings.maskControlPoints = flag;
    if (panorama->options)
        panorama->options->maskControlPoints = flag;
    const bool anyChanged = std::find(changed.begin(), changed.end(), true) != changed.end();
    const bool flagChanged = flag != initialMaskControlPoints;
    const bool ask = (multiRow && panorama->state && panorama->state->stage >= 3 && flag && anyChanged) || flagChanged;
    if (ask) {
        for (size_t i = 0; i < panorama->images.size(); ++i) {
            if (!flagChanged && !(i < changed.size() && changed[i]))
                continue;
            InputImage& input = *panorama->images[i];
            const PanoImage* size = input.image ? input.image.get() : input.workImage.get();
            markMaskedKeypoints(input.keypoints, input.mask.bits.get(), size ? size->getWidth() : 0,
                                size ? size->getHeight() : 0, !flag);
        }
        if (askYesNo(this, QMessageBox::Information, trText(QT_TRANSLATE_NOOP("QObject", "Hinweis")),
                     trText(QT_TRANSLATE_NOOP(
                         "QObject", "Die Änderung der Maskierung kann die Verteilung von Kontrollpunkten ändern. "
                                    "Panorama neu ausrichten?"))) == QMessageBox::Yes &&
            realign)
            realign(2);
    }
    if (multiRow) {
        if (multiRow->previewBuffer)
            multiRow->previewBuffer->livePreview.cancel();
        multiRow->renderPipeline.prepared = false;
    }
    priors.clear();
    storeBrush();
}

// ---- Sides -------------------------------------------------------------------

PanoImage* MaskDialog::editableCopy(Side& side) const
{
    return side.copy && side.index >= 0 && side.copy->hasStorage() ? side.copy.get() : nullptr;
}

bool MaskDialog::sharedCopy() const
{
    return leftSide.copy && leftSide.copy == rightSide.copy;
}

void MaskDialog::commit(Side& side)
{
    const int32_t index = side.index;
    if (!side.copy || index < 0 || index >= imageCount(panorama))
        return;
    // A copy whose pixels could not be read says nothing about the mask.
    if (!side.copy->hasStorage())
        return;
    InputImage& input = *panorama->images[size_t(index)];
    std::unique_ptr<BitMask> mask = maskEmptyPixels(*side.copy);
    if (size_t(index) < priors.size() && !priors[size_t(index)].kept) {
        input.mask.moveTo(&priors[size_t(index)].mask);
        priors[size_t(index)].kept = true;
    } else {
        input.mask.bits.reset();
    }
    const bool masked = mask != nullptr;
    input.mask.setBits(std::move(mask));
    if (index < entryTexts.size() && !entryTexts[index].isEmpty()) {
        ColorManagement* colour = panorama->colorManagement.get();
        QTableWidgetItem* item =
            createThumbItem(colour, side.copy.get(), entryTexts[index], leftImgRow, index + 1, masked);
        leftImgRow->setItem(0, index, item);
        rightImgRow->setItem(0, index, item->clone());
    }
}

void MaskDialog::selectImage(int32_t index, Side& side)
{
    if (index == side.index)
        return;
    OverrideCursorScope wait;
    commit(side);
    const std::shared_ptr<PanoImage> before = side.copy;
    side.index = index;
    side.copy.reset();
    side.input = nullptr;
    const int32_t count = imageCount(panorama);
    if (index >= 0 && index < count) {
        Side& other = otherSide(side);
        if (other.index == index && other.copy) {
            side.copy = other.copy;
            side.input = other.input;
        } else {
            InputImage* input = panorama->images[size_t(index)];
            side.input = input;
            const PanoImage* source = nullptr;
            if (panorama->kind == kPanoramaMultiRow || !importedPanorama(panorama))
                source = input->image ? input->image.get() : input->workImage.get();
            else
                source = input->workImage ? input->workImage.get() : input->image.get();
            side.copy = editorWorkingCopy(source, *input, panorama, panorama->colorManagement.get(), false);
            if (side.copy && side.copy->hasStorage())
                input->mask.applyToImage(*side.copy);
        }
    }
    PanoImage* shown = side.copy && side.copy->hasStorage() ? side.copy.get() : nullptr;
    const bool copyChanged = side.renderer->image != shown || before != side.copy;
    side.renderer->image = shown;
    side.renderer->imageIndex = index;
    if (copyChanged)
        side.renderer->updateScrollRanges();
    {
        const QSignalBlocker block(side.row);
        if (index >= 0 && index < count)
            side.row->setCurrentCell(0, index);
        else
            side.row->setCurrentCell(-1, -1);
    }
    otherSide(side).renderer->twinPos = {kHidden, kHidden};
    updateBrushSize();
    updateZoom();
}

void MaskDialog::repaintSide(Side& side, bool now)
{
    if (!side.left && !rightPanel->isVisible())
        return;
    if (now)
        side.canvas->viewport()->repaint();
    else
        side.canvas->viewport()->update();
}

void MaskDialog::repaintBoth()
{
    repaintSide(leftSide, false);
    repaintSide(rightSide, false);
}

void MaskDialog::markChanged(Side& side)
{
    repaintSide(side, false);
    if (sharedCopy())
        repaintSide(otherSide(side), false);
    if (side.index >= 0 && size_t(side.index) < changed.size())
        changed[size_t(side.index)] = true;
}

// ---- Zoom and brush ------------------------------------------------------------

void MaskDialog::updateZoom()
{
    double magnification;
    if (fit) {
        fitButton->setChecked(true);
        double a = 100.0;
        const auto fitInto = [&](const Side& side) {
            const PanoImage* copy = side.copy.get();
            if (!copy || copy->getWidth() <= 0 || copy->getHeight() <= 0)
                return;
            const QWidget* viewport = side.canvas->viewport();
            a = std::min({a, double(viewport->width()) / copy->getWidth(),
                          double(viewport->height()) / copy->getHeight()});
        };
        fitInto(leftSide);
        if (rightPanel->isVisible())
            fitInto(rightSide);
        if (a >= 100.0)
            a = 1.0;
        // A viewport not laid out yet has no size to fit into.
        if (!(a > 0.0))
            a = editorLevelMagnification(zoomLevel);
        zoomLevel = editorFitLevel(a);
        magnification = a;
    } else {
        magnification = editorLevelMagnification(zoomLevel);
        fitButton->setChecked(false);
    }
    leftSide.renderer->setZoom(1.0 / magnification);
    rightSide.renderer->setZoom(1.0 / magnification);
    zoomLabel->setText(fromWide(
        trFormat("QObject", QT_TRANSLATE_NOOP("QObject", "Ansicht: %d%%"), 256, int(magnification * 100.0 + 0.5))));
    leftSide.renderer->updateScrollRanges();
    rightSide.renderer->updateScrollRanges();
}

void MaskDialog::zoomBy(int32_t step)
{
    fitButton->setChecked(false);
    fit = false;
    if (step < 0 && zoomLevel > 1)
        --zoomLevel;
    else if (step > 0 && zoomLevel < 30)
        ++zoomLevel;
    updateZoom();
    repaintBoth();
}

void MaskDialog::updateBrushSize()
{
    const int32_t v = brushSizeBar->value();
    double base = 200.0;
    if (const PanoImage* copy = leftSide.copy.get()) {
        const double w = copy->getWidth();
        const double h = copy->getHeight();
        base = 0.1 * std::sqrt(w * w + h * h);
    }
    const auto size = int32_t(std::max(4.0, v * 0.01 * base));
    for (Side* side : {&leftSide, &rightSide})
        if (side->renderer && side->renderer->brush)
            side->renderer->brush->setSize(size);
}

void MaskDialog::updateBrushShape()
{
    const int32_t shape = brushShapeBox->currentIndex();
    for (Side* side : {&leftSide, &rightSide}) {
        if (!side->renderer || !side->renderer->brush)
            continue;
        MaskBrush& brush = *side->renderer->brush;
        if (shape >= 0 && shape <= 1 && shape != brush.square) {
            brush.square = shape;
            const int32_t size = brush.size;
            brush.size = -1;
            brush.setSize(size);
        }
    }
    repaintBoth();
}

// ---- Slots -------------------------------------------------------------------

void MaskDialog::on_leftImgRow_currentCellChanged(int row, int column, int previousRow, int previousColumn)
{
    if (row == previousRow && column == previousColumn)
        return;
    selectImage(column, leftSide);
    repaintBoth();
}

void MaskDialog::on_rightImgRow_currentCellChanged(int row, int column, int previousRow, int previousColumn)
{
    if (row == previousRow && column == previousColumn)
        return;
    if (rightSide.index < 0 && column >= 0) {
        const QList<int> sizes = splitter->sizes();
        if (sizes.size() == 2) {
            const int sum = sizes[0] + sizes[1];
            splitter->setSizes({sum / 2, sum - sum / 2});
        }
    }
    selectImage(column, rightSide);
    repaintBoth();
}

void MaskDialog::on_colorMaskBox_currentIndexChanged(int index)
{
    const uint32_t colour = kPreviewColours[size_t(std::clamp(index, 0, 3))];
    leftSide.renderer->maskColour = colour;
    rightSide.renderer->maskColour = colour;
    repaintBoth();
}

void MaskDialog::on_okButton_clicked()
{
    accept();
}

void MaskDialog::on_cancelButton_clicked()
{
    reject();
}

void MaskDialog::on_zoomInButton_clicked()
{
    zoomBy(-1);
}

void MaskDialog::on_zoomOutButton_clicked()
{
    zoomBy(1);
}

void MaskDialog::on_rSizeButton_clicked()
{
    fitButton->setChecked(false);
    fit = false;
    zoomLevel = 15;
    updateZoom();
    repaintBoth();
}

void MaskDialog::on_fitButton_clicked()
{
    fit = fitButton->isChecked();
    updateZoom();
    repaintBoth();
}

void MaskDialog::on_leftCopyButton_clicked()
{
    copyMask(leftSide);
}

void MaskDialog::on_leftPasteButton_clicked()
{
    pasteMask(leftSide);
}

void MaskDialog::on_leftLoadButton_clicked()
{
    loadMask(leftSide);
}

void MaskDialog::on_leftSaveButton_clicked()
{
    saveMask(leftSide);
}

void MaskDialog::on_leftFillButton_clicked()
{
    fillMask(leftSide);
}

void MaskDialog::on_leftDeleteButton_clicked()
{
    clearMask(leftSide);
}

void MaskDialog::on_rightCopyButton_clicked()
{
    copyMask(rightSide);
}

void MaskDialog::on_rightPasteButton_clicked()
{
    pasteMask(rightSide);
}

void MaskDialog::on_rightLoadButton_clicked()
{
    loadMask(rightSide);
}

void MaskDialog::on_rightSaveButton_clicked()
{
    saveMask(rightSide);
}

void MaskDialog::on_rightFillButton_clicked()
{
    fillMask(rightSide);
}

void MaskDialog::on_rightDeleteButton_clicked()
{
    clearMask(rightSide);
}

void MaskDialog::on_singleViewButton_clicked()
{
    rightPanel->hide();
    appSettings.mask.dualView = false;
    singleViewButton->setChecked(true);
    dualViewButton->setChecked(false);
}

void MaskDialog::on_dualViewButton_clicked()
{
    rightPanel->show();
    appSettings.mask.dualView = true;
    dualViewButton->setChecked(true);
    singleViewButton->setChecked(false);
}

void MaskDialog::on_splitter_splitterMoved(int, int) {}

void MaskDialog::on_brushSizeBar_valueChanged(int)
{
    updateBrushSize();
}

void MaskDialog::on_brushShapeBox_currentIndexChanged(int)
{
    updateBrushShape();
}

// ---- Mouse and keys ------------------------------------------------------------

bool MaskDialog::eventFilter(QObject* watched, QEvent* event)
{
    Side* side = nullptr;
    if (watched == leftImgPanel->viewport())
        side = &leftSide;
    else if (watched == rightImgPanel->viewport())
        side = &rightSide;
    if (side) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            handleMousePress(static_cast<QMouseEvent*>(event), *side);
            break;
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(event);
            MaskRenderer& r = *side->renderer;
            if (!(m->modifiers() & Qt::ShiftModifier))
                r.lastPaintPos = {kHidden, kHidden};
            r.pressX = r.pressY = -10000;
            r.brushSizeAtPress = -10000;
            break;
        }
        case QEvent::MouseMove:
            handleMouseMove(static_cast<QMouseEvent*>(event), *side);
            break;
        case QEvent::Leave: {
            QWidget* viewport = side->canvas->viewport();
            viewport->setCursor(Qt::ArrowCursor);
            side->renderer->mouseInside = false;
            // The mouse is outside now: neither side shows the brush.
            side->renderer->brushPos = {kHidden, kHidden};
            otherSide(*side).renderer->brushPos = {kHidden, kHidden};
            leftSide.renderer->twinPos = {kHidden, kHidden};
            rightSide.renderer->twinPos = {kHidden, kHidden};
            if (viewport->width() > 1 || viewport->height() > 1) {
                repaintSide(*side, false);
                if (sharedCopy())
                    repaintSide(otherSide(*side), false);
            }
            break;
        }
        case QEvent::Resize:
            updateZoom();
            break;
        case QEvent::Wheel: {
            auto* w = static_cast<QWheelEvent*>(event);
            if (w->buttons() & (Qt::LeftButton | Qt::RightButton))
                break;
            const int delta = w->angleDelta().y();
            if (w->angleDelta().isNull())
                return true;
            wheelAccumulator += delta;
            if (wheelAccumulator >= 120) {
                wheelAccumulator = 0;
                zoomBy(-1);
            } else if (wheelAccumulator <= -120) {
                wheelAccumulator = 0;
                zoomBy(1);
            }
            return true;
        }
        default:
            break;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == leftPanel || watched == rightPanel)
            handleKeyPress(key, watched == leftPanel ? leftSide : rightSide);
        else if ((watched == leftImgPanel || watched == rightImgPanel) &&
                 (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right))
            handleKeyPress(key, watched == leftImgPanel ? leftSide : rightSide);
    }
    return QDialog::eventFilter(watched, event);
}

void MaskDialog::handleMousePress(QMouseEvent* event, Side& side)
{
    const uint32_t code = mouseStateFrom(event->modifiers(), event->buttons(), true);
    const int32_t button = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 2 : 0;
    QRect dirty;
    side.renderer->mousePress(event->x(), event->y(), dirty, code, button);
    if (dirtyIsEmpty(dirty))
        return;
    repaintSide(side, true);
    if (sharedCopy())
        repaintSide(otherSide(side), true);
    if (side.index >= 0 && size_t(side.index) < changed.size() && side.renderer->image)
        changed[size_t(side.index)] = true;
}

void MaskDialog::handleMouseMove(QMouseEvent* event, Side& side)
{
    const uint32_t code = mouseStateFrom(event->modifiers(), event->buttons(), true);
    QRect dirty;
    side.renderer->mouseMove(event->x(), event->y(), dirty, code);
    if (dirtyIsEmpty(dirty))
        return;
    // The cursor moves before the paint, or the brush outline would be
    // drawn where the mouse was one move ago.
    trackBrushCursor(side, event->pos());
    repaintSide(side, true);
    Side& other = otherSide(side);
    if (sharedCopy()) {
        const _tpointd p = side.renderer->viewToImage(event->x(), event->y());
        const tpoint v = other.renderer->imageToView(p.x, p.y);
        other.renderer->brushPos = {double(v.x), double(v.y)};
        repaintSide(other, false);
        return;
    }
    placeTwinCross(side, event->pos());
}

void MaskDialog::placeTwinCross(Side& side, const QPoint& position)
{
    Side& other = otherSide(side);
    if (!panorama || panorama->kind != kPanoramaMultiRow || !panorama->state || panorama->state->stage < 5)
        return;
    other.renderer->twinPos = {kHidden, kHidden};
    if (side.input && other.input && side.copy && side.input->image) {
        const _tpointd p = side.renderer->viewToImage(position.x(), position.y());
        const PanoImage& here = *side.input->image;
        const Vector4 direction = side.input->geometry.mapPoint(here, p.x - here.getWidth() / 2.0,
                                                                p.y - here.getHeight() / 2.0);
        double yaw = 0.0, pitch = 0.0, roll = 0.0;
        directionToYawPitch(direction.data(), yaw, pitch);
        normalizeAnglesRad(yaw, pitch, roll);
        const double unit[3] = {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
        double x = 0.0, y = 0.0;
        if (mapPanoramaPointToImage(other.input, 2, unit, x, y)) {
            const tpoint v = other.renderer->imageToView(x, y);
            other.renderer->twinPos = {double(v.x), double(v.y)};
        }
    }
    repaintSide(other, false);
}

void MaskDialog::trackBrushCursor(Side& side, const QPoint& position)
{
    side.renderer->brushPos = {double(position.x()), double(position.y())};
    otherSide(side).renderer->brushPos = {kHidden, kHidden};
}

void MaskDialog::handleKeyPress(QKeyEvent* event, Side& side)
{
    if (event->matches(QKeySequence::Copy)) {
        if (!event->isAutoRepeat())
            copyMask(side);
    } else if (event->matches(QKeySequence::Paste)) {
        if (!event->isAutoRepeat())
            pasteMask(side);
    } else if (event->matches(QKeySequence::Delete)) {
        if (!event->isAutoRepeat())
            clearMask(side);
    } else if (event->key() == Qt::Key_Left) {
        const int column = side.row->currentColumn();
        if (column > 0)
            side.row->setCurrentCell(0, column - 1);
    } else if (event->key() == Qt::Key_Right) {
        const int column = side.row->currentColumn();
        if (column + 1 < side.row->columnCount())
            side.row->setCurrentCell(0, column + 1);
    }
}

// ---- File and clipboard operations ----------------------------------------------

void MaskDialog::setMaskChannel(tbaseImageData& image, uint16_t value)
{
    if (!image.hasStorage())
        return;
    const uint32_t type = image.getPixelType();
    const int32_t width = image.getWidth();
    const float opacity = value >= 0xFF00 ? 0.0f : float(0xFF00 - value) / 65280.0f;
    const half halfOpacity = floatToHalf(opacity);
    for (int32_t y = 0; y < image.getHeight(); ++y) {
        uint8_t* row = image.getRow(y);
        for (int32_t x = 0; x < width; ++x) {
            switch (type) {
            case kPixelRgba8:
                row[size_t(x) * 4 + 3] = uint8_t(value >> 8);
                break;
            case kPixelRgba16:
            case kPixelRgba15:
                reinterpret_cast<uint16_t*>(row)[size_t(x) * 4 + 3] = value;
                break;
            case kPixelRgbaHalf:
                reinterpret_cast<half*>(row)[size_t(x) * 4 + 3] = halfOpacity;
                break;
            case kPixelRgbaFloat:
                reinterpret_cast<float*>(row)[size_t(x) * 4 + 3] = opacity;
                break;
            default:
                return;
            }
        }
    }
}

void MaskDialog::clearMask(Side& side)
{
    PanoImage* copy = editableCopy(side);
    if (!copy)
        return;
    setMaskChannel(*copy, 0);
    markChanged(side);
}

void MaskDialog::fillMask(Side& side)
{
    PanoImage* copy = editableCopy(side);
    if (!copy)
        return;
    setMaskChannel(*copy, 0xFFFF);
    markChanged(side);
}

void MaskDialog::copyMask(Side& side)
{
    PanoImage* copy = editableCopy(side);
    if (!copy)
        return;
    OverrideCursorScope wait;
    maskClipboard = maskEmptyPixels(*copy);
}

void MaskDialog::pasteMask(Side& side)
{
    PanoImage* copy = editableCopy(side);
    if (!copy)
        return;
    setMaskChannel(*copy, 0);
    if (maskClipboard) {
        InputMask record;
        record.bits = std::make_unique<BitMask>();
        bitMask(*record.bits, maskClipboard->width, maskClipboard->height);
        std::copy_n(maskClipboard->data.get(), size_t(maskClipboard->stride) * size_t(maskClipboard->height),
                    record.bits->data.get());
        record.applyToImage(*copy);
    }
    markChanged(side);
}

std::unique_ptr<BitMask> MaskDialog::readMaskFile(QWidget* parent, const std::wstring& path)
{
    ImageFileSource source(path, nullptr, false, false, 0);
    if (!source.readHeader() || source.header.width <= 0 || source.header.height <= 0) {
        criticalBox(
            parent, trText(QT_TRANSLATE_NOOP("QObject", "Fehler")),
            trText(QT_TRANSLATE_NOOP("QObject", "Unbekanntes oder ungeeignetes Bildformat für Maske in Datei %1 !"))
                .arg(fromWide(path)));
        return nullptr;
    }
    std::unique_ptr<PanoImage> image;
    try {
        image = std::make_unique<PanoImage>(source);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    {
        OverrideCursorScope wait;
        if (!image->loadFromFile(nullptr, nullptr, nullptr, nullptr, false))
            return nullptr;
    }
    std::unique_ptr<BitMask> mask;
    try {
        mask = bitMask(image->getWidth(), image->getHeight());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!mask)
        return nullptr;
    for (int32_t y = 0; y < image->getHeight(); ++y)
        for (int32_t x = 0; x < image->getWidth(); ++x) {
            uint32_t pixel = 0;
            if (!dialogPixelToRgba8(*image, x, y, nullptr, pixel))
                continue;
            const uint32_t brightest = std::max({(pixel >> 16) & 0xFFu, (pixel >> 8) & 0xFFu, pixel & 0xFFu});
            if (brightest >= 128)
                mask->set(x, y, true);
        }
    return mask;
}

void MaskDialog::loadMask(Side& side)
{
    PanoImage* copy = editableCopy(side);
    if (!copy)
        return;
    const FolderKept folder;
    std::wstring path;
    if (!loadMaskImage(this, path) || path.empty())
        return;
    std::unique_ptr<BitMask> mask = readMaskFile(this, path);
    // A file that gives no mask leaves the side's mask as it was.
    if (!mask)
        return;
    setMaskChannel(*copy, 0);
    InputMask record;
    record.setBits(std::move(mask));
    record.applyToImage(*copy);
    markChanged(side);
}

void MaskDialog::saveMask(Side& side)
{
    PanoImage* copy = editableCopy(side);
    if (!copy)
        return;
    std::unique_ptr<BitMask> mask = maskEmptyPixels(*copy);
    if (!mask) {
        informationBox(this, trText(QT_TRANSLATE_NOOP("QObject", "Hinweis!")),
                       trText(QT_TRANSLATE_NOOP("QObject", "Das Bild enthält keine Maske zum Speichern.")));
        return;
    }
    const FolderKept folder;
    std::wstring& saveDir = appSettings.recentFiles.maskSaveDir;
    std::wstring path;
    {
        FileDialogHost dialog(this, FileDialogHost::Mode::save);
        dialog.setTitle(trText(QT_TRANSLATE_NOOP("QObject", "Maske speichern...")).toStdWString());
        dialog.setFolder(saveDir);
        const std::wstring name = L"Korvane Maske";
        const std::wstring patterns = L"*.png";
        const FileTypePair types[] = {{&name, &patterns}};
        dialog.setFileTypes(types, 1);
        // Before the dialog's own question whether to replace a file, so that
        // the question names the file that is written.
        dialog.setDefaultSuffix(L"png");
        if (!dialog.show())
            return;
        const std::vector<std::wstring> files = dialog.selectedFiles();
        if (files.empty())
            return;
        path = files.front();
    }
    if (fileSuffix(path).empty())
        path += L".png";

    ImagePluginHost* host = imagePluginHost();
    bool written = false;
    if (host && host->pngIndex >= 0) {
        OverrideCursorScope wait;
        const std::u16string path16 = toPluginText(path);
        PluginParamBlock block;
        block.path = path16.c_str();
        block.filePixelType = kMaskPixelType;
        block.targetPixelType = kMaskPixelType;
        block.width = mask->width;
        block.height = mask->height;
        block.horizontalResolution = 0x480000;
        block.verticalResolution = 0x480000;
        block.lockRow = &maskRow;
        block.lockRowSerialised = &maskRow;
        block.releaseRow = &releaseNothing;
        block.releaseRowSerialised = &releaseNothing;
        block.sourceImage = mask.get();
        const int32_t entry = host->pngIndex;
        written = host->writeReplacing(path, block, [&] {
            return host->issue(entry, plugin_command::kWriteMask, &block) != 0;
        });
    }
    if (written) {
        saveDir = directoryOfPath(path);
        return;
    }
    criticalBox(mainWindow, trText(QT_TRANSLATE_NOOP("QObject", "Fehler")),
                trText(QT_TRANSLATE_NOOP("QObject", "Fehler beim Speichern! Bild wurde nicht gespeichert.")));
    criticalBox(this, trText(QT_TRANSLATE_NOOP("QObject", "Fehler!")),
                trText(QT_TRANSLATE_NOOP("QObject", "Fehler beim Speichern! Datenträger voll oder schreibgeschützt!")));
}

} // namespace vdr
