// The main window's form and what the constructor adds to its menus and
// tool bars; the first show, the design's icons and the window's helpers.

#include "ui/KorvaneQT.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QShowEvent>
#include <QSlider>
#include <QToolButton>
#include <QWidgetAction>

#include "app/AppSettings.h"
#include "app/SettingsFile.h"
#include "io/ImagePluginHost.h"
#include "io/InteractiveExport.h"
#include "platform/IniFile.h"
#include "ui/DocumentViewLookup.h"
#include "ui/PFilters.h"
#include "ui/PanoPreviewThumb.h"
#include "ui/ThumbnailHooks.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/dialogs/PopupOverviewDialog.h"
#include "ui/dialogs/SaveAsImageDialog.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/Design.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/SvgIconTable.h"

namespace vdr {

namespace {

// The icons of the icon table the constructor sets over the form's.
struct ActionIcon {
    QAction* Ui::KorvaneQTClass::*action;
    int id;
};
constexpr ActionIcon kActionIcons[] = {
        {&Ui::KorvaneQTClass::actionNewProject, 2},
        {&Ui::KorvaneQTClass::actionOpenProject, 3},
        {&Ui::KorvaneQTClass::actionSaveProject, 4},
        {&Ui::KorvaneQTClass::actionImportImages, 0},
        {&Ui::KorvaneQTClass::actionSaveAsImage, 30},
        {&Ui::KorvaneQTClass::actionPrintPanorama, 8},
        {&Ui::KorvaneQTClass::actionZoomIn, 37},
        {&Ui::KorvaneQTClass::actionZoomOut, 38},
        {&Ui::KorvaneQTClass::actionZoomOriginal, 22},
        {&Ui::KorvaneQTClass::actionOverview, 36},
        {&Ui::KorvaneQTClass::previewNonBlendedImages, 10},
        {&Ui::KorvaneQTClass::previewBlendedImageLinear, 11},
        {&Ui::KorvaneQTClass::previewBlendedImagesMB, 12},
        {&Ui::KorvaneQTClass::actionShowImgNumbers, 14},
        {&Ui::KorvaneQTClass::actionReverseOrder, 51},
        {&Ui::KorvaneQTClass::actionRotate90, 32},
        {&Ui::KorvaneQTClass::actionRotate180, 33},
        {&Ui::KorvaneQTClass::actionRotate270, 31},
        {&Ui::KorvaneQTClass::actionImageProperties, 7},
        {&Ui::KorvaneQTClass::actionReplaceImages, 23},
        {&Ui::KorvaneQTClass::actionRemoveSelectedImages, 24},
        {&Ui::KorvaneQTClass::actionPresets, 9},
        {&Ui::KorvaneQTClass::actionStitchPartial, 5},
        {&Ui::KorvaneQTClass::actionStitch360, 15},
        {&Ui::KorvaneQTClass::actionHDRTonemapping, 17},
        {&Ui::KorvaneQTClass::actionRender, 19},
        {&Ui::KorvaneQTClass::actionHotspots, 35},
        {&Ui::KorvaneQTClass::actionPerspectiveProjection, 55},
        {&Ui::KorvaneQTClass::actionGeotag, 13},
        {&Ui::KorvaneQTClass::actionPanoProps, 7},
        {&Ui::KorvaneQTClass::actionScalePano, 20},
        {&Ui::KorvaneQTClass::actionOpenManual, 6},
        {&Ui::KorvaneQTClass::actionImgPanoInfo, 7},
        {&Ui::KorvaneQTClass::actionImgManage2, 27},
        {&Ui::KorvaneQTClass::actionImportImages2, 0}
};

QIcon themeIcon(const QString& name)
{
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return QIcon(QStringLiteral(":/icons/icons/KorvaIcons/png/") + name + QStringLiteral(".png"));
}

QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

QString formText(const char* text)
{
    return QCoreApplication::translate("KorvaneQTClass", text);
}

void applyDropShadow(QWidget* widget)
{
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(3);
    shadow->setColor(QColor(QStringLiteral("#000000")));
    shadow->setOffset(1, 1);
    widget->setGraphicsEffect(shadow);
}

void setActionButtonStyle(QAction* action, bool textBeside)
{
    for (QWidget* widget : action->associatedWidgets())
        if (auto* button = qobject_cast<QToolButton*>(widget))
            button->setToolButtonStyle(textBeside ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

void setTableIcon(QAction* action, int id)
{
    action->setIcon(svgIconById(id));
    action->setProperty("iconId", id);
}

ToolBarPadding toolBarPadding(double factor)
{
    return {int(3 * factor + 0.5), int(4 * factor + 0.5)};
}

void KorvaneQT::setupUi()
{
    ui = std::make_unique<Ui::KorvaneQTClass>();
    ui->setupUi(this);
}

void KorvaneQT::retranslateUi()
{
    ui->retranslateUi(this);
}

void KorvaneQT::completeMenus()
{
    previewGroup = new QActionGroup(this);
    previewGroup->setExclusive(true);
    previewGroup->addAction(ui->previewNonBlendedImages);
    previewGroup->addAction(ui->previewBlendedImagesMB);
    previewGroup->addAction(ui->previewBlendedImageLinear);
    ui->previewNonBlendedImages->setChecked(true);
    hdrIcon = svgIconById(17);
    hdrActiveIcon = svgIconById(18);

    // Kept for their slots and shortcuts, shown in no menu.
    ui->menuExtras->removeAction(ui->actionMoveLeft);
    ui->menuExtras->removeAction(ui->actionMoveRight);
    ui->menuExtras->removeAction(ui->actionImportImages2);

    // The two headings of the preview entries: the design shows one.
    appSettings.form.winDarkMode4 = platform::readIniInt(L"Form", L"WinDarkMode4", 1, settingsFile_) != 0;
    auto* heading = new QWidget(this);
    auto* layout = new QHBoxLayout(heading);
    layout->setSpacing(6);
    layout->setContentsMargins(8, 2, 0, 2);
    auto* label = new QLabel(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Vorschau")), heading);
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    label->setEnabled(false);
    auto* line = new QFrame(heading);
    line->setFrameShape(QFrame::HLine);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::WindowText, linePalette.color(QPalette::Window).darker(114));
    line->setPalette(linePalette);
    layout->addWidget(label);
    layout->addWidget(line);
    heading->setEnabled(false);
    previewWidgetAction = new QWidgetAction(this);
    previewWidgetAction->setDefaultWidget(heading);
    previewSeparator = new QAction(this);
    previewSeparator->setSeparator(true);
    previewSeparator->setText(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Vorschau")));
    ui->menuView->insertAction(ui->previewNonBlendedImages, previewWidgetAction);
    ui->menuView->insertAction(ui->previewNonBlendedImages, previewSeparator);
    const bool dark = appSettings.form.winDarkMode4;
    previewSeparator->setVisible(dark);
    previewWidgetAction->setVisible(!dark);
    heading->setVisible(!dark);

    ui->actionImgManage2->setProperty("dark", false);
    updateThemeIcons();
    captureSavedDesign();
    ui->actionOverview->setText(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Übersicht")));
    ui->actionOverview->setShortcut(QKeySequence(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "F10"))));
    // The program's icon, set for the application: the window, its
    // document windows and the dialogs take it from there instead of the
    // toolkit's own.
    QIcon programIcon;
    programIcon.addFile(QStringLiteral(":/splash/BMPS/icon16.png"));
    programIcon.addFile(QStringLiteral(":/splash/BMPS/icon32.png"));
    QApplication::setWindowIcon(programIcon);

    const QFont toolBarFont = ui->mainToolBar->font();
    ui->actionStitchPartial->setFont(boldFont(ui->actionStitchPartial->font()));
    ui->actionStitch360->setFont(boldFont(ui->actionStitch360->font()));
    ui->actionRender->setFont(boldFont(toolBarFont));
}

void KorvaneQT::completeToolBars()
{
    const QFont boldToolBarFont = boldFont(ui->mainToolBar->font());
    QToolBar* bar = ui->mainToolBar;

    // The images button: a menu of the same actions as "Einzelbilder".
    imagesTBAction = new QAction(svgIconById(1), ui->menuInputImages->menuAction()->iconText(), this);
    imagesTBAction->setProperty("iconId", 1);
    imagesTBAction->setToolTip(ui->menuInputImages->toolTip());
    imagesTBAction->setStatusTip(ui->menuInputImages->statusTip());
    auto* imagesMenu = new QMenu(this);
    imagesMenu->addActions(ui->menuInputImages->actions());
    imagesTBAction->setMenu(imagesMenu);
    connect(imagesMenu, &QMenu::aboutToShow, this, &KorvaneQT::on_menuInputImages_aboutToShow);
    bar->insertAction(bar->actions().value(1), imagesTBAction);

    stitchTBAction = new QAction(svgIconById(15), formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Ausrichten")), this);
    stitchTBAction->setProperty("iconId", 15);
    stitchTBAction->setFont(boldToolBarFont);
    stitchTBAction->setToolTip(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Bilder ausrichten")));
    stitchTBAction->setStatusTip(
        formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "4. Schritt: Bilder ausrichten und angleichen")));
    stitchPopup = new QMenu(this);
    stitchPopup->addAction(ui->actionStitchPartial);
    stitchPopup->addAction(ui->actionStitch360);
    stitchTBAction->setMenu(stitchPopup);
    connect(stitchPopup, &QMenu::aboutToShow, this, &KorvaneQT::stitchPopup_aboutToShow);
    connect(stitchTBAction, &QAction::triggered, this, &KorvaneQT::stitchTBAction_triggered);
    bar->insertAction(ui->actionHDRTonemapping, stitchTBAction);
    bar->insertAction(ui->actionHDRTonemapping, ui->menuBearbeiten->menuAction());
    editMenuButton = qobject_cast<QToolButton*>(bar->widgetForAction(ui->menuBearbeiten->menuAction()));
    bar->insertAction(ui->actionHotspots, ui->menuOptimize->menuAction());

    exportTBAction = new QAction(svgIconById(4), formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Exportieren")), this);
    exportTBAction->setProperty("iconId", 4);
    exportTBAction->setToolTip(formText(QT_TRANSLATE_NOOP(
        "KorvaneQTClass", "Panorama als Bild, interaktives 3D-Panorama oder Projektdatei ausgeben.")));
    savePopup = new QMenu(this);
    savePopup->addAction(ui->actionSaveAsImage);
    savePopup->addAction(ui->actionSaveAsFlash);
    savePopup->addSeparator();
    savePopup->addAction(ui->actionSaveProjectAs);
    exportTBAction->setMenu(savePopup);
    connect(savePopup, &QMenu::aboutToShow, this, &KorvaneQT::savePopup_aboutToShow);
    bar->insertAction(ui->actionPrintPanorama, exportTBAction);
    for (QAction* action : {imagesTBAction, stitchTBAction, exportTBAction, ui->menuBearbeiten->menuAction(),
                            ui->menuOptimize->menuAction()})
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            button->setPopupMode(QToolButton::InstantPopup);

    // The task tool bar.
    taskLabel = new QLabel(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Aufgabe:")), this);
    taskLabel->setMargin(8);
    modeBox = new QComboBox(this);
    modeBox->setIconSize(QSize(64, 32));
    const struct {
        const char* text;
        const char* icon;
    } modes[] = {{QT_TRANSLATE_NOOP("KorvaneQTClass", "Panorama erstellen"), "multirow32"},
                 {QT_TRANSLATE_NOOP("KorvaneQTClass", "Klassisches, einreihiges Panorama erstellen"), "singlerow32"},
                 {QT_TRANSLATE_NOOP("KorvaneQTClass", "Dokument zusammenfügen"), "dokument32"}};
    for (const auto& mode : modes) {
        const QString base = QStringLiteral(":/taskTypes/BMPS/png/") + QLatin1String(mode.icon);
        QIcon icon(base + QStringLiteral(".png"));
        icon.addFile(base + QStringLiteral("@2x.png"));
        modeBox->addItem(icon, formText(mode.text), QVariant());
    }
    modeBox->setItemData(0, boldFont(modeBox->font()), Qt::FontRole);
    modeBox->setCurrentIndex(0);
    connect(modeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &KorvaneQT::modeIndexChanged);
    ui->taskToolBar->addWidget(taskLabel);
    ui->taskToolBar->addWidget(modeBox);

    // The zoom controls, in front of the zoom buttons.
    QToolBar* view = ui->viewToolBar;
    viewLabel = new QLabel(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Ansicht:")) + QLatin1Char(' '), this);
    viewBox = new QComboBox(this);
    viewBox->setToolTip(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Ansicht")));
    viewBox->addItem(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Originalgröße")));
    viewBox->addItem(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Optimale Höhe")));
    viewBox->addItem(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Übersicht")));
    for (int n = 16; n >= 1; --n)
        viewBox->addItem(
            formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "1:%d")).replace(QStringLiteral("%d"), QString::number(n)));
    for (int n = 2; n <= 7; ++n)
        viewBox->addItem(
            formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "%d:1")).replace(QStringLiteral("%d"), QString::number(n)));
    viewSlider = new QSlider(Qt::Horizontal, this);
    viewSlider->setRange(32, 512);
    viewSlider->setMaximumWidth(256);
    viewLabelAction = view->insertWidget(ui->actionZoomIn, viewLabel);
    viewBoxAction = view->insertWidget(ui->actionZoomIn, viewBox);
    viewSliderAction = view->insertWidget(ui->actionZoomIn, viewSlider);
    connect(viewBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &KorvaneQT::viewBoxIndexChanged);
    connect(viewSlider, &QSlider::valueChanged, this, &KorvaneQT::viewSliderValueChanged);
    previewButton = new QToolButton(this);
    previewButton->setText(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Vorschau")));
    previewButton->setPopupMode(QToolButton::InstantPopup);
    previewButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* previewMenu = new QMenu(previewButton);
    previewMenu->addAction(ui->previewNonBlendedImages);
    previewMenu->addAction(ui->previewBlendedImageLinear);
    previewMenu->addAction(ui->previewBlendedImagesMB);
    previewButton->setMenu(previewMenu);
    previewButtonAction = view->addWidget(previewButton);
    updateViewToolBar(false, nullptr);

    // The design and image-manager buttons at the right end.
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    bar->addWidget(spacer);
    bar->addAction(ui->actionDesignMode);
    bar->addAction(ui->actionImgManage2);
    setActionButtonStyle(ui->actionDesignMode, false);
    setActionButtonStyle(ui->actionImgManage2, false);
}

void KorvaneQT::arrangeToolBars()
{
    for (QToolBar* bar : {ui->arrangeToolBar, ui->projectBar, ui->viewToolBar, ui->groupToolBar,
                          ui->thumbnailToolBar, ui->mainToolBar})
        removeToolBar(bar);
    addToolBar(Qt::TopToolBarArea, ui->thumbnailToolBar);
    insertToolBar(ui->thumbnailToolBar, ui->groupToolBar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, ui->mainToolBar);
    for (QToolBar* bar : {ui->thumbnailToolBar, ui->groupToolBar, ui->mainToolBar})
        bar->setVisible(true);

    groupWindow = new QMainWindow(ui->groupToolBar, Qt::WindowFlags());
    groupWindow->setMinimumWidth(270);
    groupWindow->setMinimumHeight(62);
    groupWindow->setMaximumHeight(62);
    groupWindow->setContextMenuPolicy(Qt::NoContextMenu);
    groupWindow->addToolBar(ui->projectBar);
    groupWindow->addToolBar(ui->arrangeToolBar);
    groupWindow->addToolBarBreak();
    groupWindow->addToolBar(ui->viewToolBar);
    for (QToolBar* bar : {ui->projectBar, ui->arrangeToolBar, ui->viewToolBar})
        bar->setVisible(true);
    ui->groupToolBar->addWidget(groupWindow);

    thumbnailWidget = new PanoPreviewThumb(ui->thumbnailToolBar, 1);
    thumbnailWidget->setFixedSize(480, 64);
    thumbnailWidget->setToolTip(formText(QT_TRANSLATE_NOOP("KorvaneQTClass", "Übersicht")));
    thumbnailWidget->setStatusTip(formText(
        QT_TRANSLATE_NOOP("KorvaneQTClass", "Übersicht - Bei gedrückter linker Maustaste im Bild navigieren")));
    ui->thumbnailToolBar->addWidget(thumbnailWidget);

    const ToolBarPadding padding = toolBarPadding(dpiScaleFactor(this));
    const QString sheet = QStringLiteral("QToolBar QToolButton{ padding-left: %1; padding-right: %1; "
                                         "padding-top: %2; padding-bottom: %2;   }")
                              .arg(padding.sides)
                              .arg(padding.topBottom);
    for (QToolBar* bar : {ui->projectBar, ui->arrangeToolBar, ui->viewToolBar})
        bar->setStyleSheet(sheet);
}

void KorvaneQT::setActionIcons()
{
    for (const ActionIcon& icon : kActionIcons)
        setTableIcon((*ui).*icon.action, icon.id);
    setTableIcon(ui->menuBearbeiten->menuAction(), 16);
    setTableIcon(ui->menuOptimize->menuAction(), 34);
    ui->menuBearbeiten->setIcon(ui->menuBearbeiten->menuAction()->icon());
    ui->menuOptimize->setIcon(ui->menuOptimize->menuAction()->icon());
    ui->actionMoveLeft->setIcon(themeIcon(QStringLiteral("arrow2_up_green")));
    ui->actionMoveRight->setIcon(themeIcon(QStringLiteral("arrow2_down_green")));
}

void KorvaneQT::updateThemeIcons()
{
    const bool dark = appSettings.form.winDarkMode4;
    setTableIcon(ui->actionDesignMode, dark ? 53 : 54);
    if (ui->actionImgManage2->property("dark").toBool() != dark)
        ui->actionImgManage2->setProperty("dark", dark);
}

void KorvaneQT::centerOnMainWindow(QWidget* widget, bool keepSize)
{
    if (!widget)
        return;
    if (!keepSize)
        widget->adjustSize();
    const QPoint centre = mapToGlobal(rect().center());
    widget->move(centre.x() - widget->width() / 2, centre.y() - widget->height() / 2);
}

void KorvaneQT::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        updateThemeIcons();
    QMainWindow::changeEvent(event);
}

void KorvaneQT::showEvent(QShowEvent* event)
{
    if (!importState)
        firstShow();
    QMainWindow::showEvent(event);
    updateWorkflowPanel(0);
}

void KorvaneQT::firstShow()
{
    applyDesign(&appSettings.form.winDarkMode4);

    // The stored geometry, and the default one taken from the screen, are in
    // screen pixels already: the window takes it after its tree is scaled for
    // the screen's DPI, or every start would enlarge it once more.
    scaleWidgetForDpi(this, false);
    const WindowGeometry geometry = readWindowGeometry(settingsFile_);
    move(geometry.window.left, geometry.window.top);
    resize(geometry.window.width, geometry.window.height);
    if (geometry.window.maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~Qt::WindowMaximized);

    const auto made = [this](const char* name) { firstShowObjects.push_back(QLatin1String(name)); };
    if (!toolWindow)
        toolWindow = new ToolboxDialog(this);
    made("ToolboxDialog");
    overviewPopup = new PopupOverviewDialog(this);
    made("PopupOverviewDialog");
    saveAsImageDialog = new SaveAsImageDialog(this);
    centerOnMainWindow(saveAsImageDialog, true);
    made("SaveAsImageDialog");
    importState = std::make_unique<ImportDialogState>(makeImportDialogState());
    made("ImportDialogState");
    const auto owner = uintptr_t(winId());
    saveImageState = std::make_unique<SaveImageDialogState>(false, owner);
    made("SaveImageDialogState 0");
    projectState = std::make_unique<ProjectDialogState>(makeProjectDialogState());
    made("ProjectDialogState");
    saveImageStateLayers = std::make_unique<SaveImageDialogState>(true, owner);
    made("SaveImageDialogState 1");
    setFileDialogRecords(projectState.get(), saveImageStateLayers.get());
    setImagePluginHost(std::make_unique<ImagePluginHost>(saveImageState.get(), importState.get(), &saveFormats));
    made("ImagePluginHost");
    interactiveExport = std::make_unique<InteractiveExport>();
    made("InteractiveExport");
    PFiltersServices services;
    services.menu = ui->menuOptimize;
    services.owner = this;
    services.trigger = [this](QAction* action) { effectTriggered(action); };
    // Queued: a quit asked for before the event loop runs would be lost.
    services.quit = [](int code) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
    };
    effects = std::make_unique<PFilters>(std::move(services));
    setEffectsHost(effects.get());
    made("PFilters");

    ui->menuOptimize->addSeparator();
    ui->menuOptimize->addAction(ui->actionScalePano);
    installThumbnailHooks();
    thumbnailWidget->renderThumbnail();
    // The popup value labels pass their mouse moves on to the current
    // document's view.
    installDocumentViewLookup();
}

} // namespace vdr
