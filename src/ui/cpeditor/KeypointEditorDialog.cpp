#include "ui/cpeditor/KeypointEditorDialog.h"

#include <algorithm>
#include <mutex>
#include <tuple>

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTableWidgetItem>

#include "app/AppSettings.h"
#include "app/TrFormat.h"
#include "color/ColorManagement.h"
#include "image/IconThumbnail.h"
#include "image/PanoImage.h"
#include "matching/ControlPointModel.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "threading/ThreadPool.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/ProgressDialog.h"
#include "ui/dialogs/MaskDialog.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/ScrollCanvasWidget.h"
#include "ui/widgets/SvgIconTable.h"
#include "view/renderers/EditorRenderer.h"

namespace vdr {

bool KeypointEditorDialog::rememberedAreaTool = false;

namespace {

QString trText(const char* source)
{
    return QCoreApplication::translate("QObject", source);
}

void refont(QWidget* widget)
{
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->setFont(widget->font());
}

} // namespace

KeypointEditorDialog::KeypointEditorDialog(QWidget* parent, PanoramaMultiRow* pano, int leftImage, int rightImage)
    : QDialog(parent), panorama(pano), imageA(leftImage), imageB(rightImage)
{
    setupUi(this);

    QFont infoFont = infoLabel->font();
    infoFont.setPointSize(8);
    infoLabel->setFont(infoFont);
    fitButton->setIcon(svgIconById(36));
    rSizeButton->setIcon(svgIconById(22));
    zoomInButton->setIcon(svgIconById(37));
    zoomOutButton->setIcon(svgIconById(38));
    delLinkButton->setIcon(svgIconById(24));
    delCPButton->setIcon(svgIconById(24));
    infoLabel->setStyleSheet(appSettings.form.winDarkMode4 ? QStringLiteral("background-color: #2a2a2a")
                                                          : QStringLiteral("background-color: white"));

    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    const QString highlight =
        QString::asprintf("%06X", unsigned(palette().color(QPalette::Highlight).rgb() & 0xFFFFFFu));
    const QString tableStyle =
        QStringLiteral("QTableView {selection-background-color: #%1; selection-color: white; }").arg(highlight);
    kpView->setStyleSheet(tableStyle);
    linkView->setStyleSheet(tableStyle);
    keypointNumberLabel->setText(trText(QT_TRANSLATE_NOOP(
        "QObject", "<font color='red'>Eine Verknüpfung sollte aus mindestens 3 Kontrollpunkten bestehen!</font>")));

    linkModel = new QStandardItemModel(1, 3, this);
    linkView->setModel(linkModel);
    linkView->setSelectionModel(new LinkSelectionModel(linkModel, this));
    linkModel->setHorizontalHeaderLabels({trText(QT_TRANSLATE_NOOP("QObject", "Verknüpfungen")),
                                          trText(QT_TRANSLATE_NOOP("QObject", "Kontrollpunkte")),
                                          trText(QT_TRANSLATE_NOOP("QObject", "Abweichung"))});
    connect(linkView->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &KeypointEditorDialog::onlinkView_sortIndicatorChanged);

    pointModel = new QStandardItemModel(1, 4, this);
    kpView->setModel(pointModel);
    pointModel->setHorizontalHeaderLabels(
        {trText(QT_TRANSLATE_NOOP("QObject", "Index")), trText(QT_TRANSLATE_NOOP("QObject", "Position links")),
         trText(QT_TRANSLATE_NOOP("QObject", "Position rechts")), trText(QT_TRANSLATE_NOOP("QObject", "Abweichung"))});
    connect(kpView->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &KeypointEditorDialog::onkpView_sortIndicatorChanged);
    connect(kpView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &KeypointEditorDialog::onkpView_selectionChanged);
    connect(kpView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &KeypointEditorDialog::onkpView_currentChanged);

    delLinkButton->setEnabled(false);

    if (panorama) {
        copy = panorama->controlPointModel();
        copy->copyImagePairs(panorama->imageMatch.pairs, copy->pairs);
        copy->modified = false;
    }

    const double dpi = dpiScaleFactor(this);
    leftRenderer = std::make_unique<EditorRenderer>(panorama, leftImgPanel, copy.get(), 1, dpi);
    rightRenderer = std::make_unique<EditorRenderer>(panorama, rightImgPanel, copy.get(), 0, dpi);
    leftImgPanel->renderHost = leftRenderer.get();
    rightImgPanel->renderHost = rightRenderer.get();
    leftImgPanel->passKeysToScrollArea = false;
    const auto onEvent = [this](EditorRenderer* renderer, int32_t code, const void* data) {
        onRendererEvent(renderer, code, data);
    };
    leftRenderer->callback = rightRenderer->callback = onEvent;
    const auto marked = [this](int32_t point) {
        const PointListEntry* entry = pointEntry(point);
        return entry && entry->marked != 0;
    };
    leftRenderer->markedPoint = rightRenderer->markedPoint = marked;
    for (QObject* watched : watchedWidgets())
        watched->installEventFilter(this);
    auto* deleteKey = new QShortcut(QKeySequence::Delete, kpView);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, &KeypointEditorDialog::onkpView_DEL);
    rightImgPanel->passKeysToScrollArea = false;

    headerFont = linkView->font();
    headerFont.setBold(true);
    scaleWidgetForDpi(this, false);
    refont(linkView);

    {
        const QSignalBlocker blockArea(areaButton);
        const QSignalBlocker blockPoint(pointButton);
        areaButton->setChecked(rememberedAreaTool);
        pointButton->setChecked(!rememberedAreaTool);
    }
    leftRenderer->areaMode = rightRenderer->areaMode = rememberedAreaTool ? 1 : 0;

    numberFont = QFont(QStringLiteral("Tahoma"), 7, 75);
    numberFont.setPixelSize(int(11 * dpi + 0.5));
    numberFont.setStyleStrategy(QFont::NoAntialias);
}

KeypointEditorDialog::~KeypointEditorDialog()
{
    for (QObject* watched : watchedWidgets())
        watched->removeEventFilter(this);
    leftImgPanel->renderHost = nullptr;
    rightImgPanel->renderHost = nullptr;
    QItemSelectionModel* linkSelection = linkView->selectionModel();
    linkView->setModel(nullptr);
    kpView->setModel(nullptr);
    delete linkSelection;
    delete linkModel;
    delete pointModel;
    leftRenderer.reset();
    rightRenderer.reset();
}

QTableWidgetItem* KeypointEditorDialog::createThumbItem(const PanoImage* image, const QString& toolTip,
                                                        QTableWidget* table, int32_t number) const
{
    const QSize size = table ? table->iconSize() : QSize(80, 76);
    QImage icon(size, QImage::Format_ARGB32);
    ColorManagement* colour = panorama ? panorama->colorManagement.get() : nullptr;
    const IconThumbRect drawn =
        drawIconThumbnail(image, colour ? &colour->cms : nullptr, reinterpret_cast<uint32_t*>(icon.bits()),
                          icon.width(), icon.height(), icon.bytesPerLine() / 4, mainPool);
    if (colour && drawn.drawn) {
        std::lock_guard<std::recursive_mutex> lock(colorManagementMutex());
        if (displayColorManagementEnabled.load() && colour->displayTransform)
            colour->applyDisplayTransformLocked(&icon, drawn.left, drawn.top, drawn.right + 1, drawn.bottom + 1,
                                                true);
    }
    paintThumbCaption(icon, std::max(0, size.width() - size.height()), number, false, numberFont);
    auto* item = new QTableWidgetItem(QIcon(QPixmap::fromImage(icon)), QString());
    item->setToolTip(toolTip);
    return item;
}

void KeypointEditorDialog::fillImageLists()
{
    const int count = panorama ? int(panorama->images.size()) : 0;
    const QSignalBlocker blockLeft(leftImgRow);
    const QSignalBlocker blockRight(rightImgRow);
    leftImgRow->setColumnCount(count);
    rightImgRow->setColumnCount(count);
    for (int i = 0; i < count; ++i) {
        const InputImage* input = panorama->images[size_t(i)];
        const QString name = QFileInfo(QString::fromStdWString(sourcePath(*input))).fileName();
        const QString tip = QString::fromStdWString(formatBounded(1024, L"#%d (%ls)", i + 1, name.toStdWString().c_str()));
        QTableWidgetItem* item = createThumbItem(input->thumbnail.get(), tip, leftImgRow, i + 1);
        leftImgRow->setItem(0, i, item);
        rightImgRow->setItem(0, i, item->clone());
    }
}

void KeypointEditorDialog::applyLabelPaletteStyle()
{
    const QColor base = QApplication::palette().color(QPalette::Base);
    infoLabel->setStyleSheet(base.red() + base.green() + base.blue() >= 384
                                 ? QStringLiteral("background-color: white; color: black; ")
                                 : QStringLiteral("background-color: #2a2a2a; color: white; "));
}

void KeypointEditorDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        applyLabelPaletteStyle();
    QDialog::changeEvent(event);
}

void KeypointEditorDialog::showEvent(QShowEvent* event)
{
    // Only the first show prepares the content; a window restored by the
    // system keeps what the user did.
    if (shownOnce_ || event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    shownOnce_ = true;
    applyLabelPaletteStyle();
    showing = true;
    fillImageLists();
    buildLinkList();
    fillLinkTable();
    buildPointList();
    fillPointTable();
    refont(kpView);

    bool opened = false;
    for (int row = 0; row < int(linkList.size()) && !opened; ++row) {
        const LinkListEntry& entry = linkList[size_t(row)];
        if (!entry.isLink)
            continue;
        if ((imageA < 0 && imageB < 0) || (entry.image == imageA && (entry.partner == imageB || imageB < 0))) {
            on_linkView_doubleClicked(linkModel->index(row, 0));
            opened = true;
        }
    }
    if (!opened) {
        if (imageA >= 0 && imageA < leftImgRow->columnCount())
            leftImgRow->setCurrentCell(0, imageA);
        if (imageB >= 0 && imageB < rightImgRow->columnCount())
            rightImgRow->setCurrentCell(0, imageB);
    }
    fitButton->click();
    for (QTableWidget* list : {leftImgRow, rightImgRow}) {
        QPalette p = list->palette();
        p.setColor(QPalette::Base, QColor(0x30, 0x30, 0x30));
        p.setColor(QPalette::Highlight, QColor(0x33, 0x99, 0xFF));
        list->setPalette(p);
    }
    QDialog::showEvent(event);
    showing = false;
}

void KeypointEditorDialog::done(int result)
{
    ending_ = true;
    endResult_ = result;
    QDialog::done(result);
    close();
}

void KeypointEditorDialog::closeEvent(QCloseEvent* event)
{
    // The close button reaches here before the base class turns it into a
    // rejection, so only OK ends here accepted.
    if (!closed_) {
        closed_ = true;
        const bool accepted = ending_ && endResult_ == QDialog::Accepted;
        clearMarks(true);
        leftImgPanel->renderHost = nullptr;
        rightImgPanel->renderHost = nullptr;
        bool modified = false;
        if (copy) {
            copy->removeEmptyPairs();
            if (accepted && panorama)
                copy->copyImagePairs(copy->pairs, panorama->imageMatch.pairs);
            modified = copy->modified;
            leftRenderer->model = nullptr;
            rightRenderer->model = nullptr;
            copy.reset();
        }
        changed = accepted && modified;
        if (shownLeftImage >= 0 || shownRightImage >= 0) {
            imageA = shownLeftImage;
            imageB = shownRightImage;
        }
    }
    QDialog::closeEvent(event);
    event->accept();
}

void KeypointEditorDialog::on_okButton_clicked()
{
    accept();
}

void KeypointEditorDialog::on_cancelButton_clicked()
{
    reject();
}

// ---- The views ---------------------------------------------------------------------

std::vector<QObject*> KeypointEditorDialog::watchedWidgets() const
{
    return {leftImgPanel->viewport(), rightImgPanel->viewport(), leftImgPanel, rightImgPanel, leftPanel, rightPanel};
}

void KeypointEditorDialog::showImagePair()
{
    const int count = panorama ? int(panorama->images.size()) : 0;
    auto valid = [count](int index) { return index >= 0 && index < count ? index : -1; };
    const int32_t newLeft = valid(currentLeftImage);
    const int32_t newRight = valid(currentRightImage);
    // A work image is kept only while one of the two sides shows it.
    if (newLeft != shownLeftImage) {
        if (shownLeftImage >= 0 && shownLeftImage != newRight && shownLeftImage != shownRightImage)
            panorama->releaseWorkImage(shownLeftImage);
        shownLeftImage = newLeft;
        if (newLeft >= 0)
            panorama->loadWorkImage(newLeft);
    }
    if (newRight != shownRightImage) {
        if (shownRightImage >= 0 && shownRightImage != shownLeftImage)
            panorama->releaseWorkImage(shownRightImage);
        shownRightImage = newRight;
        if (newRight >= 0)
            panorama->loadWorkImage(newRight);
    }
    auto workImageOf = [&](int index) -> PanoImage* {
        return index >= 0 ? panorama->images[size_t(index)]->workImage.get() : nullptr;
    };
    leftWorkImage = workImageOf(shownLeftImage);
    rightWorkImage = workImageOf(shownRightImage);
    detectMissingKeypoints();
    selectedPair = findSelectedPair();
    for (auto [renderer, image, index] : {std::tuple{leftRenderer.get(), leftWorkImage, shownLeftImage},
                                          std::tuple{rightRenderer.get(), rightWorkImage, shownRightImage}}) {
        const bool newImage = renderer->image != image;
        renderer->image = image;
        renderer->imageIndex = index;
        renderer->pairIndex = selectedPair;
        if (newImage) {
            renderer->newPoint = {-1.0, -1.0};
            renderer->updateScrollRanges();
        }
    }
    {
        const QSignalBlocker blockLeft(leftImgRow);
        const QSignalBlocker blockRight(rightImgRow);
        if (shownLeftImage >= 0 && shownLeftImage < leftImgRow->columnCount())
            leftImgRow->setCurrentCell(0, shownLeftImage);
        if (shownRightImage >= 0 && shownRightImage < rightImgRow->columnCount())
            rightImgRow->setCurrentCell(0, shownRightImage);
    }
    buildPointList();
    fillPointTable();
    updateZoomLabel();
    repaintViews();
}

void KeypointEditorDialog::detectMissingKeypoints()
{
    // An image whose detection found nothing counts as detected.
    auto missing = [this](int32_t index) {
        if (index < 0)
            return false;
        const InputImage& image = *panorama->images[size_t(index)];
        return !image.keypoints.valid && image.keypoints.keypoints.empty();
    };
    if (!missing(shownLeftImage) && !missing(shownRightImage))
        return;
    // While the first show is prepared the dialog is not on screen yet.
    beginProgress(0, showing && mainWindow ? static_cast<QWidget*>(mainWindow) : this);
    panorama->featureExtractionAndDescription();
    endProgress();
    if (MDIChildWin* window = mainWindow ? mainWindow->currentDocumentWindow() : nullptr)
        window->invalidateView(1);
}

void KeypointEditorDialog::repaintViews()
{
    leftImgPanel->viewport()->update();
    rightImgPanel->viewport()->update();
}

void KeypointEditorDialog::clearMarks(bool keepTableSelection)
{
    // The hand-made flag of a point stays: marks live in the entries only.
    for (PointListEntry& entry : pointList) {
        if (!entry.current && !entry.marked)
            continue;
        if (entry.current && copy) {
            EditorControlPoint record;
            record.pairIndex = entry.pair;
            record.pointIndex = entry.point;
            record.selected = 0;
            copy->selectControlPoint(record);
        }
        entry.current = 0;
        entry.marked = 0;
    }
    if (!keepTableSelection && kpView->selectionModel())
        kpView->selectionModel()->clearSelection();
    delCPButton->setEnabled(false);
    repaintViews();
}

void KeypointEditorDialog::markPoint(int32_t point, bool marked)
{
    if (PointListEntry* entry = pointEntry(point))
        entry->marked = marked ? 1 : 0;
    repaintViews();
}

void KeypointEditorDialog::selectPoint(int32_t point, bool current, int32_t scrollCode, bool selectTableRow)
{
    if (!copy || selectedPair < 0 || !pointEntry(point))
        return;
    EditorControlPoint previous;
    previous.pairIndex = selectedPair;
    const int32_t before = copy->selectedControlPoint(previous) ? previous.pointIndex : -1;
    EditorControlPoint record;
    record.pairIndex = selectedPair;
    record.pointIndex = point;
    record.selected = current ? 1 : 0;
    copy->selectControlPoint(record);
    for (PointListEntry& entry : pointList) {
        if (entry.point == point)
            entry.current = current ? 1 : 0;
        else if (current)
            entry.current = 0;
    }
    if (scrollCode != 0 && point != before) {
        if (scrollCode & 1)
            leftRenderer->scrollToSelectedPoint();
        if (scrollCode & 2)
            rightRenderer->scrollToSelectedPoint();
    }
    if (selectTableRow) {
        const int row = pointRow(point);
        if (row >= 0)
            kpView->selectRow(row);
    }
    repaintViews();
}

} // namespace vdr
