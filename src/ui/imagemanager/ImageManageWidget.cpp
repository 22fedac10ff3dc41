#include "ui/imagemanager/ImageManageWidget.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>

#include "app/AppSettings.h"
#include "io/DocumentModeController.h"
#include "io/PanoramaOptions.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/ModalRun.h"
#include "ui/Prompt.h"
#include "ui/dialogs/LensParametersDialog.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/SvgIconTable.h"

namespace vdr {

namespace {

// The column categories of the seven entries of the "Zeige: " box.
constexpr int kCategoriesOfIndex[7] = {1, 2, 4, 3, 5, 6, 7};

constexpr uint32_t kOrientationBits = 1 | 2 | 4;
constexpr uint32_t kViewpointBits = 8 | 16 | 64 | 128 | 256;

InputImage* imageOf(const IMTreeItem* item)
{
    return item != nullptr ? static_cast<InputImage*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

int thumbSide(int size)
{
    return size == 1 ? 64 : size == 2 ? 128 : 32;
}

// Parameter codes of an image row's links.
struct LinkCode {
    const char* anchor;
    int code;
    bool exposure;
};
constexpr LinkCode kLinkCodes[] = {
    {"yaw", 1, false},      {"pitch", 2, false},  {"roll", 3, false},  {"vp1", 4, false},
    {"vp", 4, false},       {"vp2", 5, false},    {"vp3", 6, false},   {"vp4", 7, false},
    {"vp5", 8, false},      {"exposure", 9, true}, {"wbred", 10, true}, {"wbblue", 11, true},
};

} // namespace

ImageManageWidget::ImageManageWidget(QWidget* /*parent*/, PanoramaBase* panorama)
    : QDockWidget(nullptr), ui(std::make_unique<Ui::imageManageWidget>()), panorama(panorama)
{
    ui->setupUi(this);
    imageTree = ui->imageTree;
    firstShow = true;
    populated = false;
    updating = false;
    texts.panorama = panorama;

    prefsMenu = new QMenu(this);
    ui->optimizeButton->setStyleSheet(QStringLiteral("QToolButton { padding-right: 16px; padding-left: 16px; }"));
    viewpointAction = new QAction(tr("Viewpoint-Korrektur"), this);
    selectiveAlignmentAction = new QAction(tr("Selektive Ausrichtung"), this);
    selectiveAlignmentAction->setStatusTip(
        tr("Die automatische Bild-Ausrichtung selektiv für einzelne Bilder aktivieren oder deaktivieren. So können "
           "z.B. einzelne Bilder von der automatischen Ausrichtung ausgeschlossen werden."));
    selectiveExposureAction = new QAction(tr("Selektive Belichtungskorrektur"), this);
    selectiveExposureAction->setStatusTip(
        tr("Die automatische Belichtungskorrektur selektiv für einzelne Bilder aktivieren oder deaktivieren. So "
           "können z.B. einzelne Bilder von der automatischen Belichtungskorrektur ausgeschlossen werden."));
    for (QAction* action : {viewpointAction, selectiveAlignmentAction, selectiveExposureAction}) {
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, &ImageManageWidget::prefsMenuActionClicked);
        prefsMenu->addAction(action);
    }
    connect(prefsMenu, &QMenu::aboutToShow, this, &ImageManageWidget::prefsMenu_aboutToShow);

    setupToolBar();

    setCursor(Qt::ArrowCursor);
    thumbSize = std::clamp(appSettings.imageManager.thumbSize, 0, 2);
    categoriesBeforeAlignment = appSettings.imageManager.pCategories;
    categoriesAfterAlignment = appSettings.imageManager.aCategories;
    setStyleSheet(QStringLiteral("QDockWidget { font: bold; padding-left: 10px; }"));
    const int side = int(dpiScaleFactor(imageTree) * thumbSide(thumbSize));
    imageTree->setIconSize(QSize(side, side));
    connect(this, &QDockWidget::dockLocationChanged, this, &ImageManageWidget::mDockLocationChanged);

    if (panorama == nullptr)
        return;
    const bool multiRow = dynamic_cast<PanoramaMultiRow*>(panorama) != nullptr;
    if (!multiRow) {
        imageTree->model->root->setData(3, Qt::DisplayRole, tr("Ausrichtung (x-Offset|y-Offset)"));
        emit imageTree->model->headerDataChanged(Qt::Horizontal, 3, 3);
        ui->optimizeButton->hide();
        ui->bottomWidget->hide();
        ui->actionSelectiveParameters->setVisible(false);
    }

    contextMenu = new QMenu(this);
    if (mainWindow != nullptr) {
        const Ui::KorvaneQTClass& m = *mainWindow->ui;
        contextMenu->addAction(m.actionImgSelectAll);
        contextMenu->addAction(m.actionSelectedAllBracketed);
        contextMenu->addAction(m.actionDeselectAll);
        contextMenu->addSeparator();
        contextMenu->addAction(m.actionEditMask);
        if (multiRow) {
            contextMenu->addAction(m.actionEditKeyPoints);
            contextMenu->addAction(m.actionEditImgAlignment);
        } else {
            contextMenu->addAction(m.actionEditImgAlignment);
            contextMenu->addAction(m.actionEditDetails);
            contextMenu->addAction(m.actionEditBlendings);
        }
        contextMenu->addAction(m.actionEditExposure);
        contextMenu->addSeparator();
        contextMenu->addAction(m.actionImageProperties);
        contextMenu->addAction(m.actionOpenContainingFolder);
        contextMenu->addSeparator();
        contextMenu->addAction(m.actionReplaceImages);
    }

    thumbMenu = new QMenu(this);
    smallThumbsAction = new QAction(tr("kleine Miniaturbilder"), this);
    mediumThumbsAction = new QAction(tr("mittlere Miniaturbilder"), this);
    largeThumbsAction = new QAction(tr("große Miniaturbilder"), this);
    for (QAction* action : {smallThumbsAction, mediumThumbsAction, largeThumbsAction}) {
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, &ImageManageWidget::thumbSizeActionClicked);
        thumbMenu->addAction(action);
    }
    connect(thumbMenu, &QMenu::aboutToShow, this, &ImageManageWidget::thumbMenu_aboutToShow);
    ui->thumbButton->setMenu(thumbMenu);

    optimizeMenu = new QMenu(this);
    for (QAction* action : {ui->actionOneStepOptimize, ui->actionTwoStepOptimize, ui->actionFullRealign}) {
        connect(action, &QAction::triggered, this, &ImageManageWidget::optimizeActionClicked);
        optimizeMenu->addAction(action);
    }
    connect(optimizeMenu, &QMenu::aboutToShow, this, &ImageManageWidget::optimizeMenu_aboutToShow);
    ui->optimizeButton->setMenu(optimizeMenu);

    connect(imageTree, SIGNAL(itemLinkActivated(QModelIndex, QString)), this,
            SLOT(onItemLinkActivated(QModelIndex, QString)));
    connect(imageTree->model, SIGNAL(checkStateChanged(IMTreeItem*, int)), this,
            SLOT(onCheckStateChanged(IMTreeItem*, int)));
    connect(imageTree->model, SIGNAL(dataChanged(QModelIndex, QModelIndex, QVector<int>)), this,
            SLOT(tm_dataChanged(QModelIndex, QModelIndex, QVector<int>)));

    aligned = panorama->state != nullptr && panorama->state->stage >= 3;
    dockArea = appSettings.imageManager.dockArea;
}

ImageManageWidget::~ImageManageWidget()
{
    // The tree goes after this part of the panel; what it signals while it
    // goes is no user's doing.
    disconnect(imageTree, nullptr, this, nullptr);
    disconnect(imageTree->model, nullptr, this, nullptr);
    disconnect(imageTree->selectionModel(), nullptr, this, nullptr);
    delete contextMenu;
    delete thumbMenu;
    delete prefsMenu;
    delete optimizeMenu;
}

void ImageManageWidget::setupToolBar()
{
    toolBarHost = new QMainWindow(ui->toolbarWidget);
    // A main window makes itself a window; this one is a plain child.
    toolBarHost->setWindowFlags(Qt::Widget);
    toolBarHost->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    toolBarHost->setMinimumWidth(180);
    toolBarHost->setMinimumHeight(54);
    toolBarHost->setContextMenuPolicy(Qt::NoContextMenu);

    auto* bar = new QToolBar(toolBarHost);
    bar->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    bar->setFloatable(false);
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(20, 20));
    bar->setStyleSheet(QStringLiteral(
        "QToolBar QToolButton{ padding-left: 8; padding-right: 8; padding-bottom: 6; padding-top: 6;  }"));
    showToolBarExtensions(bar);
    if (mainWindow != nullptr) {
        bar->addAction(mainWindow->ui->actionImportImages2);
        bar->addAction(mainWindow->ui->actionRemoveSelectedImages);
        bar->addAction(mainWindow->ui->actionReplaceImages);
    }
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    bar->addWidget(spacer);

    ui->actionSelectiveParameters->setIcon(svgIconById(21));
    ui->thumbButton->setIcon(svgIconById(26));
    ui->actionSelectiveParameters->setMenu(prefsMenu);
    bar->addAction(ui->actionSelectiveParameters);
    for (QAction* action : {ui->actionSelectiveParameters, prefsMenu->menuAction()})
        for (QWidget* widget : action->associatedWidgets())
            if (auto* button = qobject_cast<QToolButton*>(widget))
                button->setPopupMode(QToolButton::InstantPopup);

    toolBarHost->addToolBar(bar);
    ui->toolbarWidget->layout()->addWidget(toolBarHost);
    // Changing the window flags hid it.
    toolBarHost->show();
}

// ---- Helpers ----------------------------------------------------------------------

MDIChildWin* ImageManageWidget::documentWindow() const
{
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* window = qobject_cast<MDIChildWin*>(w))
            return window;
    return nullptr;
}

bool ImageManageWidget::ownsSettings() const
{
    MDIChildWin* window = documentWindow();
    return window != nullptr && mainWindow != nullptr && mainWindow->currentDocumentWindow() == window &&
           isVisible();
}

bool ImageManageWidget::mainWindowCall(const QString& call)
{
    return mainWindowProbe && mainWindowProbe(call);
}

int ImageManageWidget::currentCategories() const
{
    if (panorama != nullptr && panorama->state != nullptr && panorama->state->stage >= 3)
        return categoriesAfterAlignment;
    return categoriesBeforeAlignment;
}

std::vector<int> ImageManageWidget::listedImages(int group, int stageThreshold) const
{
    std::vector<int> listed;
    if (panorama == nullptr)
        return listed;
    int count = int(panorama->images.size());
    const bool closedCircle = dynamic_cast<PanoramaMultiRow*>(panorama) == nullptr && panorama->options != nullptr &&
                              panorama->options->layout.fullCircle != 0 && count > 1 &&
                              panorama->state != nullptr && panorama->state->stage >= stageThreshold;
    if (closedCircle)
        --count;
    for (int k = 0; k < count; ++k)
        if (panorama->images[size_t(k)]->lensGroup == group)
            listed.push_back(k);
    return listed;
}

int ImageManageWidget::listedImage(int group, int position, int stageThreshold) const
{
    const std::vector<int> listed = listedImages(group, stageThreshold);
    return position >= 0 && position < int(listed.size()) ? listed[size_t(position)] : -1;
}

int ImageManageWidget::imageIndexOf(const IMTreeItem* item) const
{
    if (panorama == nullptr || item == nullptr || !item->isImage)
        return -1;
    const InputImage* image = imageOf(item);
    return image != nullptr ? panorama->images.indexOf(image) : -1;
}

IMTreeItem* ImageManageWidget::imageItem(int image) const
{
    if (panorama == nullptr || image < 0 || image >= int(panorama->images.size()))
        return nullptr;
    const InputImage* target = panorama->images[size_t(image)];
    IMTreeItem* root = imageTree->model->root;
    for (int g = 0; g < root->childCount(); ++g) {
        IMTreeItem* group = root->child(g);
        for (int p = 0; p < group->childCount(); ++p)
            if (imageOf(group->child(p)) == target)
                return group->child(p);
    }
    return nullptr;
}

void ImageManageWidget::syncTexts()
{
    texts.panorama = panorama;
    texts.aligned = aligned;
    texts.categories = currentCategories();
    texts.iconSize = imageTree->iconSize();
    texts.background = imageTree->palette().color(QPalette::Base);
}

IMTreeItem* ImageManageWidget::createGroupItem(int group)
{
    syncTexts();
    return texts.createGroupItem(group);
}

IMTreeItem* ImageManageWidget::createImageItem(int image)
{
    syncTexts();
    return texts.createImageItem(image);
}

void ImageManageWidget::setGroupItemTexts(int group, IMTreeItem* item)
{
    syncTexts();
    texts.setGroupItemTexts(group, item);
}

void ImageManageWidget::setImageItemTexts(int image, IMTreeItem* item)
{
    syncTexts();
    texts.setImageItemTexts(image, item);
}

void ImageManageWidget::markNeedsOptimisation(bool on)
{
    if (panorama != nullptr && panorama->state != nullptr)
        panorama->state->realignPending = on ? 1 : 0;
    QFont font = ui->optimizeButton->font();
    font.setBold(on);
    ui->optimizeButton->setFont(font);
}

// ---- Events -----------------------------------------------------------------------

void ImageManageWidget::showEvent(QShowEvent* event)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fillTree();
    imageTree->setPalette(QPalette(imageTree->palette()));
    refresh(false, false);
    if (MDIChildWin* window = documentWindow())
        window->syncImageManagerSelection();
    QDockWidget::showEvent(event);
    if (firstShow) {
        scaleWidgetForDpi(this, false);
        for (QWidget* parent : {static_cast<QWidget*>(toolBarHost), ui->propertiesWidget,
                                static_cast<QWidget*>(imageTree)}) {
            // Their own font, no longer inherited from the dock's bold one.
            for (QWidget* child : parent->findChildren<QWidget*>()) {
                QFont font = child->font();
                if (font.pointSize() > 0)
                    font.setPointSize(font.pointSize());
                child->setFont(font);
            }
        }
        firstShow = false;
    }
    QApplication::restoreOverrideCursor();
}

void ImageManageWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
    // The document window deletes the panel; that waits for the event loop,
    // as the close button that sent this still runs inside the panel.
    if (MDIChildWin* window = documentWindow())
        QMetaObject::invokeMethod(window, [window] { window->closeImageManager(); }, Qt::QueuedConnection);
}

void ImageManageWidget::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    storeDockSize();
}

void ImageManageWidget::storeDockSize()
{
    if (!ownsSettings())
        return;
    MDIChildWin* window = documentWindow();
    if (window->inner == nullptr)
        return;
    dockArea = window->inner->dockWidgetArea(this);
    if (dockArea == Qt::LeftDockWidgetArea || dockArea == Qt::RightDockWidgetArea)
        appSettings.imageManager.width = width();
    else if (dockArea == Qt::TopDockWidgetArea || dockArea == Qt::BottomDockWidgetArea)
        appSettings.imageManager.height = ui->dockWidgetContents->height();
}

void ImageManageWidget::mDockLocationChanged(Qt::DockWidgetArea area)
{
    dockArea = area;
    appSettings.imageManager.dockArea = area;
}

// ---- Filling and updating -----------------------------------------------------------

void ImageManageWidget::fillTree()
{
    if (populated)
        return;
    imageTree->setContextMenuPolicy(Qt::CustomContextMenu);
    if (panorama == nullptr)
        return;
    updating = true;
    if (!panorama->images.empty()) {
        int groups = 0;
        for (const InputImage* image : panorama->images)
            groups = std::max(groups, image->lensGroup);
        ++groups;
        for (int g = 0; g < groups; ++g)
            imageTree->addTopLevelItem(createGroupItem(g));
    }
    IMTreeItem* root = imageTree->model->root;
    for (int g = 0; g < root->childCount(); ++g) {
        const std::vector<int> listed = listedImages(g, 2);
        for (size_t p = 0; p < listed.size(); ++p)
            imageTree->insertChildItem(g, int(p), createImageItem(listed[p]));
    }
    imageTree->expandTopLevelItems();
    for (int c = 0; c < imageTree->model->columnCount(); ++c)
        imageTree->resizeColumnToContents(c);
    populated = true;
    updating = false;
}

void ImageManageWidget::updateGroups()
{
    if (panorama == nullptr)
        return;
    updating = true;
    int groups = 0;
    if (!panorama->images.empty()) {
        for (const InputImage* image : panorama->images)
            groups = std::max(groups, image->lensGroup);
        ++groups;
    }
    IMTreeItem* root = imageTree->model->root;
    while (root->childCount() < groups)
        imageTree->addTopLevelItem(createGroupItem(root->childCount()));
    while (root->childCount() > groups)
        delete root->takeChild(root->childCount() - 1);
    for (int g = 0; g < root->childCount(); ++g)
        updateGroupImages(g);
    imageTree->expandTopLevelItems();
    updating = false;
}

void ImageManageWidget::updateGroupImages(int group)
{
    IMTreeItem* row = group >= 0 ? imageTree->model->root->child(group) : nullptr;
    if (row == nullptr || panorama == nullptr)
        return;
    const std::vector<int> listed = listedImages(group, 3);
    const int target = int(listed.size());
    bool changed = false;
    for (int p = 0; p < target && p < row->childCount(); ++p) {
        const int k = listed[size_t(p)];
        const InputImage* image = panorama->images[size_t(k)];
        if (imageOf(row->child(p)) == image)
            continue;
        bool found = false;
        for (int q = p + 1; q < row->childCount(); ++q) {
            if (imageOf(row->child(q)) != image)
                continue;
            row->insertChild(p, row->takeChild(q));
            found = true;
        }
        if (!found) {
            row->insertChild(p, createImageItem(k));
            changed = true;
        }
    }
    while (row->childCount() > target)
        delete row->takeChild(row->childCount() - 1);
    for (int p = row->childCount(); p < target; ++p) {
        row->insertChild(p, createImageItem(listed[size_t(p)]));
        changed = true;
    }
    if (changed)
        for (int c = 0; c < imageTree->model->columnCount(); ++c)
            imageTree->resizeColumnToContents(c);
}

void ImageManageWidget::updateImageItem(int groupRow, int childRow)
{
    IMTreeItem* item = imageTree->childItem(groupRow, childRow);
    const int k = listedImage(groupRow, childRow, 3);
    if (item == nullptr || k < 0)
        return;
    const bool wasSelected = item->isSelected();
    updating = true;
    delete imageTree->takeChildItem(groupRow, childRow);
    IMTreeItem* fresh = createImageItem(k);
    imageTree->insertChildItem(groupRow, childRow, fresh);
    if (wasSelected)
        fresh->setSelected(true);
    updating = false;
}

void ImageManageWidget::refreshItems(bool onlySelected)
{
    IMTreeItem* root = imageTree->model->root;
    for (int g = 0; g < root->childCount(); ++g) {
        IMTreeItem* group = root->child(g);
        for (int p = 0; p < group->childCount(); ++p)
            if (!onlySelected || group->child(p)->isSelected())
                updateImageItem(g, p);
    }
}

void ImageManageWidget::applyThumbSize(bool rebuild)
{
    const int side = int(dpiScaleFactor(imageTree) * thumbSide(thumbSize));
    imageTree->setIconSize(QSize(side, side));
    if (!rebuild)
        return;
    IMTreeItem* root = imageTree->model->root;
    for (int g = 0; g < root->childCount(); ++g)
        for (int p = 0; p < root->child(g)->childCount(); ++p)
            updateImageItem(g, p);
    imageTree->header()->resizeSections(QHeaderView::ResizeToContents);
}

void ImageManageWidget::thumbSizeActionClicked()
{
    const int old = thumbSize;
    QObject* from = sender();
    QAction* actions[3] = {smallThumbsAction, mediumThumbsAction, largeThumbsAction};
    const auto* found = std::find(std::begin(actions), std::end(actions), from);
    if (from == nullptr || found == std::end(actions))
        return;
    thumbSize = int(found - std::begin(actions));
    for (QAction* action : actions)
        action->setChecked(action == from);
    if (ownsSettings())
        appSettings.imageManager.thumbSize = thumbSize;
    if (thumbSize != old)
        applyThumbSize(true);
}

void ImageManageWidget::thumbMenu_aboutToShow()
{
    smallThumbsAction->setChecked(thumbSize == 0);
    mediumThumbsAction->setChecked(thumbSize == 1);
    largeThumbsAction->setChecked(thumbSize == 2);
}

void ImageManageWidget::refresh(bool rebuildAll, bool rebuildTexts)
{
    if (panorama == nullptr || panorama->state == nullptr)
        return;
    const bool wasAligned = aligned;
    aligned = panorama->state->stage >= 3;
    ui->optimizeButton->setEnabled(aligned);
    QFont font = ui->optimizeButton->font();
    font.setBold(panorama->state->realignPending != 0);
    ui->optimizeButton->setFont(font);

    const bool all = rebuildAll || (wasAligned && !aligned);
    IMTreeModel* model = imageTree->model;
    IMTreeItem* root = model->root;
    if (all || rebuildTexts) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (int g = 0; g < root->childCount(); ++g) {
            IMTreeItem* group = root->child(g);
            setGroupItemTexts(g, group);
            if (!all)
                continue;
            const std::vector<int> listed = listedImages(g, 3);
            for (int p = 0; p < group->childCount(); ++p)
                setImageItemTexts(p < int(listed.size()) ? listed[size_t(p)] : -1, group->child(p));
        }
        const int rows = root->childCount();
        const int columns = model->columnCount();
        if (rows > 0 && columns > 0)
            emit model->dataChanged(model->index(0, 0), model->index(rows - 1, columns - 1), {});
        QApplication::restoreOverrideCursor();
    }

    const int cats = currentCategories();
    const bool properties = (cats & kImageManagerProperties) != 0;
    const bool orientation = (cats & kImageManagerOrientation) != 0;
    imageTree->setColumnHidden(0, false);
    imageTree->setColumnHidden(1, !properties);
    imageTree->setColumnHidden(2, !properties);
    imageTree->setColumnHidden(3, !orientation);
    const bool viewpoint = panorama->kind == kPanoramaMultiRow && (properties || orientation) &&
                           (panorama->state->flags & 1) != 0;
    imageTree->setColumnHidden(4, !viewpoint);
    imageTree->setColumnHidden(5, (cats & kImageManagerExposure) == 0);
    for (int c = 0; c < model->columnCount(); ++c)
        imageTree->resizeColumnToContents(c);

    const int* entry = std::find(std::begin(kCategoriesOfIndex), std::end(kCategoriesOfIndex), cats);
    if (entry != std::end(kCategoriesOfIndex)) {
        // Showing the choice is no choice of the user's.
        const bool blocked = ui->columnsBox->blockSignals(true);
        ui->columnsBox->setCurrentIndex(int(entry - std::begin(kCategoriesOfIndex)));
        ui->columnsBox->blockSignals(blocked);
    }
}

void ImageManageWidget::on_columnsBox_currentIndexChanged(int index)
{
    const int set = index >= 0 && index < 7 ? kCategoriesOfIndex[index] : 1;
    if (panorama != nullptr && panorama->state != nullptr && panorama->state->stage >= 3) {
        categoriesAfterAlignment = set;
        if (ownsSettings())
            appSettings.imageManager.aCategories = set;
    } else {
        categoriesBeforeAlignment = set;
        if (ownsSettings())
            appSettings.imageManager.pCategories = set;
    }
    refresh(false, true);
}

void ImageManageWidget::setDocumentMode(int mode, bool rebuild)
{
    if (mode == 0 || mode == 1) {
        imageTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        show();
    } else if (mode >= 2 && mode <= 13) {
        hide();
    }
    refresh(rebuild, rebuild);
}

// ---- Selection and current row ------------------------------------------------------

void ImageManageWidget::on_imageTree_itemSelectionChanged()
{
    if (updating)
        return;
    std::vector<int32_t> images;
    for (const QModelIndex& index : imageTree->selectionModel()->selectedRows(0)) {
        const int k = imageIndexOf(imageTree->model->itemFromIndex(index));
        if (k >= 0)
            images.push_back(k);
    }
    MDIChildWin* window = documentWindow();
    if (window == nullptr)
        return;
    window->setSelectedImages(images);
    window->invalidateView(6);
    if (mainWindow != nullptr)
        mainWindow->updateWorkflowPanel(0);
}

bool ImageManageWidget::selectImages(const std::vector<int32_t>& images)
{
    // The rows that change, as runs of neighbours, given to the selection
    // model at once: the tree then reports the new selection once, not once
    // per row (every report refreshes the document's view).
    IMTreeModel* model = imageTree->model;
    QItemSelection selecting;
    QItemSelection deselecting;
    IMTreeItem* root = model->root;
    for (int g = 0; g < root->childCount(); ++g) {
        IMTreeItem* group = root->child(g);
        const std::vector<int> listed = listedImages(g, 3);
        int runStart = -1;
        bool runSelects = false;
        auto closeRun = [&](int end) {
            if (runStart < 0)
                return;
            const QItemSelectionRange range(model->indexFromItem(group->child(runStart), 0),
                                            model->indexFromItem(group->child(end), 0));
            (runSelects ? selecting : deselecting).append(range);
            runStart = -1;
        };
        for (int p = 0; p < group->childCount(); ++p) {
            const int k = p < int(listed.size()) ? listed[size_t(p)] : -1;
            const bool wanted = k >= 0 && std::find(images.begin(), images.end(), k) != images.end();
            if (wanted == group->child(p)->isSelected()) {
                closeRun(p - 1);
                continue;
            }
            if (runStart >= 0 && runSelects != wanted)
                closeRun(p - 1);
            if (runStart < 0) {
                runStart = p;
                runSelects = wanted;
            }
        }
        closeRun(group->childCount() - 1);
    }
    QItemSelectionModel* selection = imageTree->selectionModel();
    if (!deselecting.isEmpty())
        selection->select(deselecting, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    if (!selecting.isEmpty())
        selection->select(selecting, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return !selecting.isEmpty() || !deselecting.isEmpty();
}

void ImageManageWidget::selectAll()
{
    imageTree->selectAll();
}

void ImageManageWidget::on_imageTree_currentItemChanged(IMTreeItem* current, IMTreeItem* /*previous*/)
{
    if (updating)
        return;
    MDIChildWin* window = documentWindow();
    if (window == nullptr || window->panorama() == nullptr)
        return;
    DocumentModeController* controller = window->modeController();
    if (controller == nullptr)
        return;
    const int index = current != nullptr && current->isImage ? window->panorama()->images.indexOf(imageOf(current))
                                                             : -1;
    if (index == controller->currentIndex)
        return;
    controller->currentIndex = index;
    window->invalidateView(6);
    if (mainWindow != nullptr)
        mainWindow->updateWorkflowPanel(0);
}

bool ImageManageWidget::setCurrentImage(int32_t image)
{
    IMTreeItem* target = imageItem(image);
    IMTreeModel* model = imageTree->model;
    if (model->itemFromIndex(imageTree->currentIndex()) == target)
        return false;
    updating = true;
    imageTree->selectionModel()->setCurrentIndex(target != nullptr ? model->indexFromItem(target, 0) : QModelIndex(),
                                                 QItemSelectionModel::NoUpdate);
    updating = false;
    return true;
}

int32_t ImageManageWidget::currentImageRow() const
{
    if (!isVisible())
        return -1;
    return imageIndexOf(imageTree->model->itemFromIndex(imageTree->currentIndex()));
}

void ImageManageWidget::on_imageTree_expanded(const QModelIndex& /*index*/)
{
    // Filling and regrouping expand every group and size the columns once
    // afterwards; sizing them per group costs a text layout of every cell.
    if (updating)
        return;
    for (int c = 0; c < imageTree->model->columnCount(); ++c)
        imageTree->resizeColumnToContents(c);
}

void ImageManageWidget::on_imageTree_collapsed(const QModelIndex& /*index*/) {}

// ---- Menus ------------------------------------------------------------------------

void ImageManageWidget::prefsMenu_aboutToShow()
{
    if (panorama == nullptr || panorama->state == nullptr)
        return;
    const int flags = panorama->state->flags;
    selectiveAlignmentAction->setEnabled(aligned);
    selectiveExposureAction->setEnabled(aligned);
    viewpointAction->setChecked((flags & 1) != 0);
    selectiveAlignmentAction->setChecked(aligned && (flags & 2) != 0);
    selectiveExposureAction->setChecked(aligned && (flags & 4) != 0);
    viewpointAction->setEnabled(true);
}

void ImageManageWidget::prefsMenuActionClicked()
{
    if (panorama == nullptr || panorama->state == nullptr)
        return;
    PanoramaState& state = *panorama->state;
    const int old = state.flags;
    QObject* from = sender();
    auto setBit = [&state](int bit, bool on) { state.flags = on ? (state.flags | bit) : (state.flags & ~bit); };
    if (from == viewpointAction) {
        setBit(1, viewpointAction->isChecked());
    } else if (from == selectiveAlignmentAction) {
        const bool on = selectiveAlignmentAction->isChecked();
        setBit(2, on);
        if (!on)
            if (auto* multiRow = dynamic_cast<PanoramaMultiRow*>(panorama))
                multiRow->markReferenceImage();
        state.realignPending = 1;
    } else if (from == selectiveExposureAction) {
        setBit(4, selectiveExposureAction->isChecked());
        state.realignPending = 1;
    }
    if (state.flags != old)
        refresh(true, false);
}

void ImageManageWidget::optimizeMenu_aboutToShow()
{
    for (QAction* action : {ui->actionOneStepOptimize, ui->actionTwoStepOptimize, ui->actionFullRealign})
        action->setEnabled(aligned);
}

void ImageManageWidget::on_optimizeButton_clicked()
{
    if (QApplication::activeModalWidget() != nullptr)
        return;
    if (!mainWindowCall(QStringLiteral("realignPanorama (1)")) && mainWindow != nullptr)
        mainWindow->realignPanorama(1);
}

void ImageManageWidget::optimizeActionClicked()
{
    if (QApplication::activeModalWidget() != nullptr)
        return;
    QObject* from = sender();
    const int kind = from == ui->actionOneStepOptimize   ? 0
                     : from == ui->actionTwoStepOptimize ? 1
                     : from == ui->actionFullRealign     ? 2
                                                         : -1;
    if (kind < 0)
        return;
    if (!mainWindowCall(QStringLiteral("realignPanorama (%1)").arg(kind)) && mainWindow != nullptr)
        mainWindow->realignPanorama(kind);
}

void ImageManageWidget::on_imageTree_customContextMenuRequested(const QPoint& pos)
{
    MDIChildWin* window = documentWindow();
    if (window == nullptr || window->panorama() == nullptr || mainWindow == nullptr)
        return;
    const QPoint at = imageTree->viewport()->mapToGlobal(pos);
    if (window->toolMode == ToolMode::ImageSelection) {
        mainWindow->ui->menuInputImages->exec(at);
        return;
    }
    mainWindow->on_menuInputImages_aboutToShow();
    if (contextMenu != nullptr)
        contextMenu->exec(at);
}

// ---- Links and check boxes ------------------------------------------------------------

void ImageManageWidget::onItemLinkActivated(const QModelIndex& index, const QString& anchor)
{
    IMTreeItem* item = imageTree->model->itemFromIndex(index);
    if (item == nullptr)
        return;
    if (!item->isImage) {
        if (anchor == QLatin1String("lens") || anchor == QLatin1String("vign")) {
            openLensParameters();
        } else if (anchor == QLatin1String("focal1") || anchor == QLatin1String("focal2")) {
            if (!mainWindowCall(QStringLiteral("actionPresets")) && mainWindow != nullptr)
                mainWindow->ui->actionPresets->trigger();
        }
        return;
    }
    for (const LinkCode& link : kLinkCodes) {
        if (anchor != QLatin1String(link.anchor))
            continue;
        MDIChildWin* window = mainWindow != nullptr ? mainWindow->currentDocumentWindow() : nullptr;
        if (window == nullptr)
            return;
        const int image = currentImageRow();
        const QString name =
            link.exposure ? QStringLiteral("onImageLinkActivated") : QStringLiteral("editImageAlignment");
        if (mainWindowCall(QStringLiteral("%1 (%2, %3)").arg(name).arg(image).arg(link.code)))
            return;
        if (link.exposure)
            mainWindow->onImageLinkActivated(window, image, link.code);
        else
            mainWindow->editImageAlignment(window, image, link.code);
        return;
    }
}

void ImageManageWidget::openLensParameters()
{
    auto* dialog = new LensParametersDialog(this, panorama);
    if (runModal(*dialog) == QDialog::Accepted) {
        dialog->applyToImages();
        if (IMTreeItem* first = imageTree->model->root->child(0)) {
            setGroupItemTexts(0, first);
            imageTree->viewport()->update();
        }
        markNeedsOptimisation(true);
    } else {
        dialog->restoreSnapshot();
    }
    delete dialog;
}

void ImageManageWidget::tm_dataChanged(const QModelIndex& topLeft, const QModelIndex& /*bottomRight*/,
                                       const QVector<int>& /*roles*/)
{
    IMTreeItem* item = imageTree->model->itemFromIndex(topLeft);
    if (item == nullptr || item->isImage || topLeft.column() < 0 || topLeft.column() >= item->cellCount)
        return;
    const QString& anchor = item->cells[size_t(topLeft.column())].hoveredLink;
    const bool newVign = anchor == QLatin1String("vign") || anchor == QLatin1String("vign_sr");
    const bool newLens = anchor == QLatin1String("lens") || anchor == QLatin1String("lens_sr");
    if (newVign == item->vignHover && newLens == item->lensHover)
        return;
    item->vignHover = newVign;
    item->lensHover = newLens;
    setGroupItemTexts(item->group, item);
    imageTree->viewport()->update();
}

void ImageManageWidget::setCheckedPropagated(IMTreeItem* item, int column, bool checked)
{
    InputImage* image = imageOf(item);
    if (image == nullptr)
        return;
    uint32_t& flags = image->optimizeFlags;
    if (column == 4)
        flags = checked ? (flags | kViewpointBits) : (flags & kOrientationBits);
    else if (column == 3)
        flags = checked ? (flags | kOrientationBits) : (flags & ~kOrientationBits);
    else if (column == 5)
        image->extraFlags = checked ? (image->extraFlags | 1u) : (image->extraFlags & ~1u);
    const QModelIndex index = imageTree->model->indexFromItem(item, column);
    emit imageTree->model->dataChanged(index, index, {});
}

void ImageManageWidget::onCheckStateChanged(IMTreeItem* item, int column)
{
    if (imageOf(item) == nullptr || column < 3 || column > 5)
        return;
    const bool checked = item->checkState(column) == 2;
    if (column == 4 && checked && appSettings.form.showViewpointNotice &&
        (panorama == nullptr || panorama->options == nullptr || !panorama->options->viewpointNoticeShown)) {
        const bool ticked = showHintBox(
            this, tr("Hinweis"),
            tr("Die Viewpoint- oder Standpunkt-Korrektur ermöglicht es Bilder zu optimieren, die nicht exakt aus dem "
               "Mittelpunkt der Szene (Nodalpunkt) aufgenommen wurden.\nSie sollte nur für ausgewählte Bilder eines "
               "Panoramas aktiviert werden.\nInsbesondere bei Aufnahmen mit Stativ lässt sich mit der "
               "Viewpoint-Korrektur ein weiteres, freihand aufgenommenes Nadirbild (Bodenbild) sehr gut ins Panorama "
               "einpassen."));
        appSettings.form.showViewpointNotice = !ticked;
        if (panorama != nullptr && panorama->options != nullptr)
            panorama->options->viewpointNoticeShown = true;
    }
    setCheckedPropagated(item, column, checked);
    // Unticking never calls for a new optimisation (the viewpoint box
    // included, whatever the panel's alignment).
    if (checked)
        markNeedsOptimisation(aligned);
    IMTreeItem* root = imageTree->model->root;
    for (int g = 0; g < root->childCount(); ++g) {
        IMTreeItem* group = root->child(g);
        for (int p = 0; p < group->childCount(); ++p) {
            IMTreeItem* other = group->child(p);
            if (other == item || !other->isSelected())
                continue;
            other->setData(column, Qt::CheckStateRole, checked ? 2 : 0);
            setCheckedPropagated(other, column, checked);
        }
    }
}

} // namespace vdr
