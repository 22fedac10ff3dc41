#include "ui/tools/ToolboxHotspots.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/AppSettings.h"
#include "io/DocumentModeController.h"
#include "io/HotspotEntry.h"
#include "io/ProjectDocument.h"
#include "panorama/HotspotOperations.h"
#include "panorama/HotspotSet.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "ui/MDIChildWin.h"
#include "ui/Prompt.h"
#include "ui/dialogs/MaskDialog.h"
#include "ui/tools/HotspotIcons.h"
#include "ui/tools/HsConfigWidget.h"
#include "ui/tools/MyIconStyle.h"
#include "ui/tools/PanelDocument.h"
#include "ui/tools/PanelForm.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/PopupMenu.h"
#include "ui/widgets/SvgIconTable.h"
#include "view/ViewState.h"
#include "view/tools/HotspotsMouseHandler.h"

namespace vdr {

namespace {

constexpr size_t kEntries = 4;

bool isEntryInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return false;
    const double v = value.toDouble();
    return std::floor(v) == v && v >= -2147483648.0 && v <= 2147483647.0;
}

QString entryText(const QJsonArray& entry)
{
    return QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact));
}

QString pathOf(const std::wstring& entry)
{
    return ToolboxHotspots::lastUsedEntryPath(QString::fromStdWString(entry)).toString();
}

const std::wstring& emptyEntry()
{
    static const std::wstring text = entryText(QJsonArray{QString(), -1, -1}).toStdWString();
    return text;
}

// The built-in icon action whose picture is the path, or null.
QAction* builtInAction(const QList<QAction*>& actions, const QString& path)
{
    for (QAction* action : actions)
        if (action->data().toJsonArray().at(0).toString() == path)
            return action;
    return nullptr;
}

} // namespace

QJsonArray ToolboxHotspots::parseLastUsedEntry(const QString& text)
{
    // The entry comes from the user's settings file: anything but a path and
    // two integers of the anchor's range counts as no entry.
    QString oneLine = text;
    oneLine.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    const QJsonDocument document = QJsonDocument::fromJson(oneLine.toUtf8());
    if (!document.isArray())
        return {};
    const QJsonArray entry = document.array();
    if (entry.size() != 3 || !entry.at(0).isString() || !isEntryInteger(entry.at(1)) || !isEntryInteger(entry.at(2)))
        return {};
    return entry;
}

QJsonValue ToolboxHotspots::lastUsedEntryPath(const QString& text)
{
    const QJsonArray entry = parseLastUsedEntry(text);
    return entry.isEmpty() ? QJsonValue(QString()) : entry.at(0);
}

void ToolboxHotspots::addLastUsed(const HotspotEntry* item)
{
    if (!item || !item->bitmap || item->bitmapPath.empty() || item->bitmapPath[0] == L':')
        return;
    const QString path = QString::fromStdWString(item->bitmapPath);
    for (const std::wstring& entry : hotspotsLastUsed)
        if (pathOf(entry) == path)
            return;
    for (size_t i = kEntries - 1; i > 0; --i)
        hotspotsLastUsed[i] = hotspotsLastUsed[i - 1];
    hotspotsLastUsed[0] = entryText(QJsonArray{path, item->anchorX, item->anchorY}).toStdWString();
}

void ToolboxHotspots::removeLastUsed(const std::wstring& path)
{
    const QString removed = QString::fromStdWString(path);
    for (std::wstring& entry : hotspotsLastUsed)
        if (pathOf(entry) == removed)
            entry = emptyEntry();
    // Three passes move every empty entry behind the others.
    for (size_t pass = 0; pass < kEntries - 1; ++pass)
        for (size_t i = 0; i + 1 < kEntries; ++i)
            if (pathOf(hotspotsLastUsed[i]).isEmpty()) {
                hotspotsLastUsed[i] = hotspotsLastUsed[i + 1];
                hotspotsLastUsed[i + 1] = emptyEntry();
            }
}

void ToolboxHotspots::updatePopupMenu(QAction* action, const QJsonArray& entry)
{
    const QString path = entry.isEmpty() ? QString() : entry.at(0).toString();
    if (path.size() >= 2 && path.startsWith(QLatin1Char(':'))) {
        QAction* icon = builtInAction(staticIconActions, path);
        if (!icon)
            icon = builtInAction(animatedIconActions, path);
        if (icon) {
            action->setText(icon->text());
            action->setToolTip(hotspotIconToolTip(path));
            action->setIcon(QIcon(path));
            return;
        }
    }
    // Lists written on Windows may separate folders with backslashes.
    action->setText(path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1));
    // A picture is only read from a regular file: the tool tip would read
    // a device or a pipe of that name when it shows.
    const QFileInfo file(path);
    if (!path.isEmpty() && file.isFile()) {
        QString url = path;
        if (url.startsWith(QLatin1Char('/')))
            url.remove(0, 1);
        action->setToolTip(QStringLiteral("<html><head/><body><p><img src=\"file:///") + url.toHtmlEscaped()
                           + QStringLiteral("\"/></p></body></html>"));
        action->setIcon(QIcon(path));
    } else {
        action->setToolTip(QString());
        action->setIcon(QIcon());
    }
}

void ToolboxHotspots::fillLastUsedActions(const std::array<QAction*, 4>& actions)
{
    for (size_t i = 0; i < kEntries; ++i) {
        const QJsonArray entry = parseLastUsedEntry(QString::fromStdWString(hotspotsLastUsed[i]));
        updatePopupMenu(actions[i], entry);
        actions[i]->setData(entry);
        actions[i]->setVisible(!actions[i]->text().isEmpty());
    }
}

// ---- The panel.

namespace {

// The level at which the view redraws its hotspots.
constexpr int32_t kRedrawLevel = 6;
// No more hotspots than the web viewer's table holds.
constexpr size_t kMaxItems = 250;
constexpr int32_t kEffects[4] = {0, 2, 1, 3};

bool isPolygon(int32_t kind)
{
    return kind >= 0 && kind <= 5;
}

bool isLensFlare(int32_t kind)
{
    return kind >= 7 && kind <= 13;
}

// Hotspots proper: polygons, bitmaps and animations.
bool isHotspot(int32_t kind)
{
    return (kind >= 0 && kind <= 6) || kind == 14;
}

bool isBitmap(int32_t kind)
{
    return kind == 6 || kind == 14;
}

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

std::string toUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QString& toolTip, bool status)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(toolTip);
    if (status)
        button->setStatusTip(toolTip);
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The next page of the stack: a column without margins.
QVBoxLayout* addStackPage(QStackedWidget* stack, QWidget*& page, const char* name)
{
    page = new QWidget(stack);
    page->setObjectName(QLatin1String(name));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    stack->addWidget(page);
    return column;
}

void setTips(QWidget* widget, const QString& toolTip, const QString& statusTip)
{
    widget->setToolTip(toolTip);
    widget->setStatusTip(statusTip);
}

} // namespace

int32_t hotspotEffectOfIndex(int index)
{
    return index >= 0 && index < 4 ? kEffects[index] : 0;
}

int hotspotIndexOfEffect(int32_t effect)
{
    for (int i = 0; i < 4; ++i)
        if (kEffects[i] == effect)
            return i;
    return 0;
}

bool TooltipMenu::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (QAction* action = activeAction())
            QToolTip::showText(help->globalPos(), action->toolTip());
        else
            QToolTip::hideText();
    }
    return QMenu::event(event);
}

std::function<QColor(const QColor&, QWidget*)> ToolboxHotspots::chooseColour = [](const QColor& initial,
                                                                                   QWidget* parent) {
    return QColorDialog::getColor(initial, parent, QString());
};

ToolboxHotspots::ToolboxHotspots(ToolboxDialog* hostWindow) : ToolboxBase(hostWindow)
{
    buildForm();
    hsConfigButton->setIcon(svgIconById(21));
    newHSButton->setIcon(svgIconById(35));
    newLFButton->setIcon(svgIconById(49));
    delHSButton->setIcon(svgIconById(24));
    bindPanelSection(hotspotsAccordion, hotspotsContentWidget, widget, host);
    for (const char* effect : {QT_TR_NOOP("Keiner"), QT_TR_NOOP("Einzoomen"), QT_TR_NOOP("Überblenden"),
                               QT_TR_NOOP("Einzoomen und Überblenden")})
        hsEffectBox->addItem(tr(effect));
    connectForm();
    newHSButton->installEventFilter(this);
    page->installEventFilter(this);
    buildMenus();

    animationTimer = new QTimer(this);
    animationTimer->setInterval(40);
    connect(animationTimer, &QTimer::timeout, this, &ToolboxHotspots::animationTimerTimer);
    configPopup = new HsConfigWidget();
    configMenu = createHsConfigMenu(configPopup, widget);

    updateStyle(false);
}

ToolboxHotspots::~ToolboxHotspots()
{
    animationTimer->stop();
    delete animationTimer;
    newLfPopup->setStyle(nullptr);
    editLfPopup->setStyle(nullptr);
    delete iconStyle;
    delete hotspotsPopupMenu;
    // The menu owns the popup through its widget action.
    delete configMenu;
    staticIconActions.clear();
    animatedIconActions.clear();
    delete widget;
}

void ToolboxHotspots::buildForm()
{
    widget = makePanelWidget(host, "hotspotsWidget", 2);
    widget->resize(306, 519);
    hotspotsAccordion = makePanelHeading(widget, "hotspotsAccordion", tr("Hotspots und Lens Flares bearbeiten"), true);

    hotspotsContentWidget = new QWidget(widget);
    hotspotsContentWidget->setObjectName(QStringLiteral("hotspotsContentWidget"));
    setOpenHeight(hotspotsContentWidget, 522);
    auto* content = new QVBoxLayout(hotspotsContentWidget);
    content->setSpacing(4);
    content->setContentsMargins(4, 4, 4, 4);
    panelLayout(widget)->addWidget(hotspotsContentWidget);

    hotspotsBox = new QGroupBox(hotspotsContentWidget);
    hotspotsBox->setObjectName(QStringLiteral("hotspotsBox"));
    hotspotsBox->setFixedHeight(160);
    content->addWidget(hotspotsBox);
    auto* buttons = new QGridLayout(hotspotsBox);
    buttons->setHorizontalSpacing(6);
    buttons->setVerticalSpacing(6);
    newHSButton = makeButton(hotspotsBox, "newHSButton", tr("Neuer Hotspot..."),
                             tr("Eine Verknüpfung auf ein anderes Panorama oder Webseite einfügen"), true);
    hsFormButton = makeButton(hotspotsBox, "hsFormButton", QString(), tr("Hotspot-Form ändern"), false);
    hsConfigButton = makeButton(hotspotsBox, "hsConfigButton", QString(), tr("Hotspot konfigurieren..."), true);
    newLFButton = makeButton(hotspotsBox, "newLFButton", tr("Neues Lens Flare..."),
                             tr("Eine künstliche Linsenreflektion einfügen (im Korvane Viewer sichtbar)"), true);
    lfFormButton = makeButton(hotspotsBox, "lfFormButton", QString(), tr("Lens-Flare-Typ ändern"), false);
    delHSButton = makeButton(hotspotsBox, "delHSButton", tr("Entfernen"), QString(), false);
    for (QPushButton* wide : {newHSButton, newLFButton, delHSButton}) {
        wide->setIconSize(QSize(20, 20));
        // The form's width, or what the text, the icon it gets next and
        // the menu arrow of the two that get a menu need; in 96-dpi
        // pixels, as the panel is scaled to the screen afterwards.
        const double scale = dpiScaleFactor(wide);
        int needed = wide->sizeHint().width() + int(std::ceil((20 + 4) * scale));
        if (wide != delHSButton)
            needed += wide->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, wide);
        wide->setFixedSize(std::max(161, int(std::ceil(needed / scale))), 41);
    }
    for (QPushButton* square : {hsFormButton, hsConfigButton, lfFormButton})
        square->setFixedSize(41, 41);
    hsConfigButton->setIconSize(QSize(20, 20));
    buttons->addWidget(newHSButton, 0, 0);
    buttons->addWidget(hsFormButton, 0, 1);
    buttons->addWidget(hsConfigButton, 0, 2);
    buttons->addWidget(newLFButton, 1, 0);
    buttons->addWidget(lfFormButton, 1, 1);
    buttons->addWidget(delHSButton, 2, 0);
    buttons->setColumnStretch(3, 1);

    hotspotPropBox = new QGroupBox(tr("Hotspot-Eigenschaften"), hotspotsContentWidget);
    hotspotPropBox->setObjectName(QStringLiteral("hotspotPropBox"));
    hotspotPropBox->setMinimumHeight(306);
    content->addWidget(hotspotPropBox);
    auto* props = new QVBoxLayout(hotspotPropBox);
    props->setSpacing(4);
    auto* types = new QHBoxLayout;
    hsTypeLink = new QRadioButton(tr("Link-Hotspot"), hotspotPropBox);
    hsTypeLink->setObjectName(QStringLiteral("hsTypeLink"));
    hsTypeInfo = new QRadioButton(tr("Info-Hotspot"), hotspotPropBox);
    hsTypeInfo->setObjectName(QStringLiteral("hsTypeInfo"));
    hsTypeLink->setChecked(true);
    types->addWidget(hsTypeLink);
    types->addWidget(hsTypeInfo);
    props->addLayout(types);

    stackedHsTypes = new QStackedWidget(hotspotPropBox);
    stackedHsTypes->setObjectName(QStringLiteral("stackedHsTypes"));
    stackedHsTypes->setMinimumHeight(136);
    props->addWidget(stackedHsTypes);
    QVBoxLayout* link = addStackPage(stackedHsTypes, page, "page");
    hsUrlLabel = makeLabel(page, "hsUrlLabel", tr("URL:"));
    hsUrlEdit = new QLineEdit(page);
    hsUrlEdit->setObjectName(QStringLiteral("hsUrlEdit"));
    const QString urlTip =
        tr("Ziel-URL: Adresse der zu öffnenden Webseite oder die JSON-Parameterdatei eines anderen Panoramas");
    setTips(hsUrlEdit, urlTip, urlTip);
    hsTargetLabel = makeLabel(page, "hsTargetLabel", tr("HTML-Target (Zielframe/neues Fenster):"));
    hsTargetEdit = new QComboBox(page);
    hsTargetEdit->setObjectName(QStringLiteral("hsTargetEdit"));
    hsTargetEdit->setEditable(true);
    hsTargetEdit->addItems({QStringLiteral("myself"), QStringLiteral("_blank"), QStringLiteral("_parent"),
                            QStringLiteral("_top"), QStringLiteral("_self")});
    hsTargetEdit->setCurrentIndex(-1);
    hsTargetEdit->setEditText(QString());
    const QString targetTip = tr("Beim Öffnen einer Webseite das HTML-Target wie z.B. '_blank' eintragen. Ist das "
                                 "Ziel ein anderes Panorama 'myself' eintragen.");
    setTips(hsTargetEdit, targetTip, targetTip);
    hsEffectLabel = makeLabel(page, "hsEffectLabel", tr("Effekt beim Öffnen eines Panoramas:"));
    // Both take a second line where the page is narrower than the text.
    hsTargetLabel->setWordWrap(true);
    hsEffectLabel->setWordWrap(true);
    hsEffectBox = new QComboBox(page);
    hsEffectBox->setObjectName(QStringLiteral("hsEffectBox"));
    for (QWidget* w : std::initializer_list<QWidget*>{hsUrlLabel, hsUrlEdit, hsTargetLabel, hsTargetEdit,
                                                      hsEffectLabel, hsEffectBox})
        link->addWidget(w);
    link->addStretch(1);

    QVBoxLayout* info = addStackPage(stackedHsTypes, page_2, "page_2");
    hsInfoBoxLabel = makeLabel(page_2, "hsInfoBoxLabel", tr("Inhalt (</> HTML):"));
    hsInfoBoxEdit = new QPlainTextEdit(page_2);
    hsInfoBoxEdit->setObjectName(QStringLiteral("hsInfoBoxEdit"));
    setTips(hsInfoBoxEdit,
            tr("<html><head/><body><p>Eine Info-Box kann neben reinem Text auch beliebigen HTML-formatierten Inhalt "
               "inkl. Bildern enthalten.</p></body></html>"),
            tr("Eine Info-Box kann neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. Bildern "
               "enthalten."));
    info->addWidget(hsInfoBoxLabel);
    info->addWidget(hsInfoBoxEdit);
    stackedHsTypes->setCurrentIndex(0);

    widget_2 = new QWidget(hotspotPropBox);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    props->addWidget(widget_2);
    auto* lower = new QGridLayout(widget_2);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(4);
    hsTooltipLabel = makeLabel(widget_2, "hsTooltipLabel", tr("Tooltip:"));
    hsTooltipEdit = new QPlainTextEdit(widget_2);
    hsTooltipEdit->setObjectName(QStringLiteral("hsTooltipEdit"));
    hsTooltipEdit->setFixedHeight(52);
    setTips(hsTooltipEdit,
            tr("<html><head/><body><p>Tooltips zum Hotspot können neben reinem Text auch beliebigen "
               "HTML-formatierten Inhalt inkl. Bildern enthalten.</p></body></html>"),
            tr("Tooltips zum Hotspot können neben reinem Text auch beliebigen HTML-formatierten Inhalt inkl. "
               "Bildern enthalten."));
    lower->addWidget(hsTooltipLabel, 0, 0, 1, 4);
    lower->addWidget(hsTooltipEdit, 1, 0, 1, 4);
    // The display and the colour controls share the last row; only one
    // group is visible at a time.
    hsProjectionLabel = makeLabel(widget_2, "hsProjectionLabel", tr("Darstellung:"));
    hsProjectionBox = new QComboBox(widget_2);
    hsProjectionBox->setObjectName(QStringLiteral("hsProjectionBox"));
    hsProjectionBox->addItem(tr("Schwebend"));
    hsProjectionBox->addItem(tr("Eingebettet"));
    hsColorLabel = makeLabel(widget_2, "hsColorLabel", tr("Füllfarbe:"));
    hsColorButton = makeButton(widget_2, "hsColorButton", QString(), QString(), false);
    hsBorderLabel = makeLabel(widget_2, "hsBorderLabel", tr("Rahmenfarbe:"));
    hsBorderButton = makeButton(widget_2, "hsBorderButton", QString(), QString(), false);
    for (QLabel* label : {hsColorLabel, hsBorderLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QPushButton* swatch : {hsColorButton, hsBorderButton})
        swatch->setIconSize(QSize(21, 15));
    auto* row = new QHBoxLayout;
    row->addWidget(hsProjectionLabel);
    row->addWidget(hsProjectionBox, 1);
    row->addWidget(hsColorLabel);
    row->addWidget(hsColorButton);
    row->addWidget(hsBorderLabel);
    row->addWidget(hsBorderButton);
    lower->addLayout(row, 2, 0, 1, 4);
    content->addStretch(1);

    QWidget* order[] = {hotspotsAccordion, newHSButton,     hsFormButton,  hsConfigButton, newLFButton,
                        lfFormButton,      delHSButton,     hsTypeLink,    hsTypeInfo,     hsUrlEdit,
                        hsTargetEdit,      hsEffectBox,     hsTooltipEdit, hsColorButton,  hsBorderButton,
                        hsProjectionBox,   hsInfoBoxEdit};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    // The popup's key belongs to the tool window's panel, never to the main
    // window's save.
    configShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), widget);
    configShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(configShortcut, &QShortcut::activated, this, [this] {
        if (hsConfigButton->isEnabled())
            hsConfigButton->click();
    });
}

void ToolboxHotspots::connectForm()
{
    connect(hsEffectBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxHotspots::hsEffectBoxIndexChanged);
    connect(newLFButton, &QPushButton::clicked, this, &ToolboxHotspots::newLFButtonClicked);
    connect(delHSButton, &QPushButton::clicked, this, &ToolboxHotspots::delHSButtonClicked);
    connect(hsUrlEdit, &QLineEdit::textChanged, this, &ToolboxHotspots::hsUrlEditChanged);
    connect(hsTooltipEdit, &QPlainTextEdit::textChanged, this, &ToolboxHotspots::hsTooltipEditChanged);
    connect(hsTargetEdit, &QComboBox::editTextChanged, this, &ToolboxHotspots::hsTargetEditChanged);
    connect(hsInfoBoxEdit, &QPlainTextEdit::textChanged, this, &ToolboxHotspots::hsInfoBoxEditChanged);
    connect(lfFormButton, &QPushButton::clicked, this, &ToolboxHotspots::lfFormButtonClicked);
    connect(hsFormButton, &QPushButton::clicked, this, &ToolboxHotspots::hsFormButtonClicked);
    connect(hsConfigButton, &QPushButton::clicked, this, &ToolboxHotspots::hsConfigButtonClicked);
    connect(hsColorButton, &QPushButton::clicked, this, &ToolboxHotspots::hsColorButtonClicked);
    connect(hsBorderButton, &QPushButton::clicked, this, &ToolboxHotspots::hsColorButtonClicked);
    connect(hsProjectionBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxHotspots::hsProjectionTypeChanged);
    connect(hsTypeLink, &QRadioButton::toggled, this, &ToolboxHotspots::hsTypeLink_toggled);
    connect(hsTypeInfo, &QRadioButton::toggled, this, &ToolboxHotspots::hsTypeInfo_toggled);
    connect(stackedHsTypes, &QStackedWidget::currentChanged, this, &ToolboxHotspots::hsTypesCurrentChanged);
}

void ToolboxHotspots::buildMenus()
{
    newLfPopup = new QMenu(widget);
    newLfPopup->setObjectName(QStringLiteral("newLfPopup"));
    editLfPopup = new QMenu(widget);
    editLfPopup->setObjectName(QStringLiteral("editLfPopup"));
    lensFlareActions = makeLensFlareActions(widget);
    for (QAction* action : lensFlareActions) {
        newLfPopup->addAction(action);
        editLfPopup->addAction(action);
        connect(action, &QAction::triggered, this, &ToolboxHotspots::lensFlareItemClicked);
    }
    newLFButton->setMenu(newLfPopup);
    connect(newLfPopup, &QMenu::aboutToShow, this, &ToolboxHotspots::newLfPopup_aboutToShow);
    connect(editLfPopup, &QMenu::aboutToShow, this, &ToolboxHotspots::editLfPopup_aboutToShow);
    lfFormButton->setIconSize(QSize(32, 32));
    hsFormButton->setIconSize(QSize(32, 32));

    buildIconActions(staticIconActions);
    buildIconActions2(animatedIconActions);
    hotspotsPopupMenu = new TooltipMenu();
    hotspotsPopupMenu->setObjectName(QStringLiteral("hotspotsPopupMenu"));
    staticIconsMenu = new TooltipMenu(tr("Statische Icons"), hotspotsPopupMenu);
    staticIconsMenu->addActions(staticIconActions);
    hotspotsPopupMenu->addMenu(staticIconsMenu);
    animatedIconsMenu = new TooltipMenu(tr("Animierte Icons"), hotspotsPopupMenu);
    animatedIconsMenu->addActions(animatedIconActions);
    hotspotsPopupMenu->addMenu(animatedIconsMenu);
    hotspotsPopupMenu->addSeparator();
    actionHotspotFromFile = new QAction(
        QIcon::fromTheme(QStringLiteral("open"), QIcon(QLatin1String(kOpenFileIconPath))), tr("Grafik aus Datei..."),
        hotspotsPopupMenu);
    actionHotspotFromFile->setObjectName(QStringLiteral("actionHotspotFromFile"));
    actionHotspotFromFile->setToolTip(tr("Grafik aus Datei als Hotspot einfügen"));
    actionHotspotFromFile->setStatusTip(actionHotspotFromFile->toolTip());
    hotspotsPopupMenu->addAction(actionHotspotFromFile);
    lastUsedMenu = new TooltipMenu(tr("Zuletzt verwendete Dateien:"), hotspotsPopupMenu);
    for (size_t i = 0; i < actionLastUsed.size(); ++i) {
        actionLastUsed[i] = new QAction(lastUsedMenu);
        actionLastUsed[i]->setObjectName(QStringLiteral("actionLastUsed%1").arg(i + 1));
        lastUsedMenu->addAction(actionLastUsed[i]);
        connect(actionLastUsed[i], &QAction::triggered, this, &ToolboxHotspots::lastUsedClicked);
    }
    hotspotsPopupMenu->addMenu(lastUsedMenu);
    newHSButton->setMenu(hotspotsPopupMenu);
    for (QAction* action : staticIconActions)
        connect(action, &QAction::triggered, this, &ToolboxHotspots::defaultIconClicked);
    for (QAction* action : animatedIconActions)
        connect(action, &QAction::triggered, this, &ToolboxHotspots::defaultIconClicked);
    connect(actionHotspotFromFile, &QAction::triggered, this, &ToolboxHotspots::newGraphicHotspotClicked);
    connect(hotspotsPopupMenu, &QMenu::aboutToShow, this, &ToolboxHotspots::hotspotsPopupMenu_aboutToShow);
}

void ToolboxHotspots::buildIconActions(QList<QAction*>& list)
{
    QObject* parent = panelWidget();
    appendHotspotIconActions(hotspotStaticIcons(), list, parent ? parent : this);
}

void ToolboxHotspots::buildIconActions2(QList<QAction*>& list)
{
    QObject* parent = panelWidget();
    appendHotspotIconActions(hotspotAnimatedIcons(), list, parent ? parent : this);
}

void ToolboxHotspots::updateStyle(bool)
{
    const bool dark = appSettings.form.winDarkMode4;
    if (iconStyle && dark == iconStyleDark)
        return;
    newLfPopup->setStyle(nullptr);
    editLfPopup->setStyle(nullptr);
    delete iconStyle;
    iconStyleDark = dark;
    iconStyle = new MyIconStyle(dpiScaleFactor(host ? static_cast<QWidget*>(host) : widget));
    newLfPopup->setStyle(iconStyle);
    editLfPopup->setStyle(iconStyle);
}

QWidget* ToolboxHotspots::panelWidget()
{
    return widget;
}

HotspotEntry* ToolboxHotspots::currentItem() const
{
    const PanelDocument c = currentPanelDocument();
    return c.panorama && c.panorama->hotspots ? c.panorama->hotspots->current : nullptr;
}

HotspotsMouseHandler* ToolboxHotspots::hotspotTool() const
{
    MDIChildWin* window = currentPanelDocument().window;
    return window ? dynamic_cast<HotspotsMouseHandler*>(window->mouseHandler.get()) : nullptr;
}

void ToolboxHotspots::focusOutTool() const
{
    MDIChildWin* window = currentPanelDocument().window;
    if (window && window->mouseHandler) {
        RepaintRect none;
        window->mouseHandler->focusOut(none);
    }
}

void ToolboxHotspots::repaintView() const
{
    if (MDIChildWin* window = currentPanelDocument().window)
        window->invalidateView(kRedrawLevel);
}

void ToolboxHotspots::armNewItem(HotspotsMouseHandler* tool) const
{
    tool->placeFlag = 1;
    tool->pendingKind = -1;
    tool->pendingName.clear();
    tool->pendingAnchor[0] = tool->pendingAnchor[1] = -1;
}

void ToolboxHotspots::setTypePage(bool info)
{
    const QSignalBlocker blocker(stackedHsTypes);
    stackedHsTypes->setCurrentIndex(info ? 1 : 0);
}

void ToolboxHotspots::showItemIcon(const HotspotEntry* item)
{
    const QString path = QString::fromStdWString(item->bitmapPath);
    if (item->kind == 14) {
        hsFormButton->setIcon(QIcon(path.left(path.size() - 4) + QStringLiteral("-preview.png")));
        return;
    }
    if (item->kind != 6)
        return;
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        hsFormButton->setIcon(QIcon(path));
        return;
    }
    // Other pictures are drawn into a transparent square.
    QImage thumb(32, 32, QImage::Format_ARGB32);
    const PanelDocument c = currentPanelDocument();
    MaskDialog::createThumbImage(c.panorama ? c.panorama->colorManagement.get() : nullptr,
                                 item->bitmap ? item->bitmap->image.get() : nullptr, thumb, 0x00FFFFFFu, 0);
    hsFormButton->setIcon(QIcon(QPixmap::fromImage(thumb)));
}

void ToolboxHotspots::loadFromCurrent(ProjectDocument* document)
{
    PanoramaBase* panorama = document && document->panorama ? document->panorama.get() : nullptr;
    HotspotSet* set = panorama ? panorama->hotspots.get() : nullptr;
    HotspotEntry* item = set ? set->current : nullptr;
    const int32_t k = item ? item->kind : -1;

    newHSButton->setEnabled(!set || set->items.size() < kMaxItems);
    newLFButton->setEnabled(!panorama || panorama->kind != kPanoramaPlanar);
    delHSButton->setEnabled(item != nullptr);
    lfFormButton->setEnabled(isLensFlare(k));
    hsFormButton->setEnabled(isHotspot(k));
    hotspotPropBox->setEnabled(isHotspot(k));
    hsConfigButton->setEnabled(isBitmap(k));
    for (QWidget* w : std::initializer_list<QWidget*>{hsProjectionLabel, hsProjectionBox}) {
        w->setEnabled(isBitmap(k));
        w->setVisible(isBitmap(k));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{hsColorLabel, hsColorButton, hsBorderLabel, hsBorderButton}) {
        w->setEnabled(isPolygon(k));
        w->setVisible(isPolygon(k));
    }

    // Filling shows the item; it never writes back (a text of an older
    // project that is not valid UTF-8 stays as stored, the default effect
    // stays the user's).
    const QSignalBlocker b1(hsUrlEdit), b2(hsTooltipEdit), b3(hsTargetEdit), b4(hsInfoBoxEdit), b5(hsEffectBox),
        b6(hsProjectionBox), b7(hsTypeLink), b8(hsTypeInfo);
    lfFormButton->setIcon(QIcon());
    if (isLensFlare(k))
        lfFormButton->setIcon(lensFlareActions[k - 7]->icon());
    hsFormButton->setIcon(QIcon());
    if (isHotspot(k)) {
        showItemIcon(item);
        const bool info = item->action != 0;
        (info ? hsTypeInfo : hsTypeLink)->setChecked(true);
        setTypePage(info);
        hsUrlEdit->setText(fromUtf8(item->href));
        hsTooltipEdit->setPlainText(fromUtf8(item->title));
        hsTargetEdit->setEditText(fromUtf8(item->target));
        hsInfoBoxEdit->setPlainText(fromUtf8(item->message));
        if (isPolygon(k)) {
            setColourButtonIcon(hsColorButton, QColor::fromRgb(QRgb(item->lineColour)));
            setColourButtonIcon(hsBorderButton, QColor::fromRgb(QRgb(item->hoverColour)));
        } else {
            hsProjectionBox->setCurrentIndex(item->embedded != 0 ? 1 : 0);
        }
        hsEffectBox->setCurrentIndex(hotspotIndexOfEffect(item->transitions));
    } else {
        hsUrlEdit->clear();
        hsTargetEdit->setEditText(QString());
        hsTooltipEdit->clear();
        hsInfoBoxEdit->clear();
        hsEffectBox->setCurrentIndex(0);
    }
}

void ToolboxHotspots::placeItem(QAction* action)
{
    const PanelDocument c = currentPanelDocument();
    MDIChildWin* window = c.window;
    if (!window)
        return;
    focusOutTool();
    lfFormButton->setIcon(QIcon());
    hsFormButton->setIcon(QIcon());
    HotspotsMouseHandler* tool = hotspotTool();
    HotspotSet* set = c.panorama ? c.panorama->hotspots.get() : nullptr;
    if (tool && set) {
        HotspotEntry* item = set->current;
        if (item && item->points) {
            // A replacement takes the polygon's place.
            double b[4];
            hotspotBounds(*item, b);
            item->x = b[0];
            item->y = b[1];
            item->width = b[2] - b[0];
            item->height = b[3] - b[1];
        }
        tool->pendingName.clear();
        tool->pendingAnchor[0] = tool->pendingAnchor[1] = -1;
        const bool isNew = tool->placeFlag != 0;

        const auto replaceForm = [&](int32_t kind, const std::wstring& path, const int32_t* anchor) {
            if (!item)
                return;
            const int32_t index = set->replaceKind(item, kind, path, anchor);
            if (index >= 0 && isBitmap(kind))
                addLastUsed(set->items[size_t(index)].get());
        };
        const int flare = int(lensFlareActions.indexOf(action));
        if (action == actionHotspotFromFile) {
            if (isNew)
                tool->pendingKind = 6;
            else
                replaceForm(6, std::wstring(), nullptr);
        } else if (flare >= 0) {
            lfFormButton->setIcon(action->icon());
            if (isNew)
                tool->pendingKind = 7 + flare;
            else if (item && isLensFlare(item->kind))
                item->kind = 7 + flare;
        } else if (action) {
            const int32_t kind = animatedIconActions.contains(action) ? 14 : 6;
            const QJsonArray data = action->data().toJsonArray();
            const std::wstring path = data.at(0).toString().toStdWString();
            const int32_t anchor[2] = {data.at(1).toInt(-1), data.at(2).toInt(-1)};
            if (isNew) {
                tool->pendingKind = kind;
                tool->pendingName = path;
                tool->pendingAnchor[0] = anchor[0];
                tool->pendingAnchor[1] = anchor[1];
            } else {
                replaceForm(kind, path, anchor);
            }
        }
        if (isNew) {
            if (widget->cursor().shape() != Qt::OpenHandCursor)
                QApplication::setOverrideCursor(Qt::OpenHandCursor);
            set->current = nullptr;
            if (host)
                host->Desc->setText(tr("Zum Einfügen des Lens Flares an die gewünschte Stelle im Bild klicken.") +
                                    QLatin1Char('\n') +
                                    tr("Hinweis: Lens Flares sind im interaktiven Panorama nur dann sichtbar, wenn "
                                       "der Browser WebGL unterstützt und nicht blockiert."));
        }
        updateHostNavigation();
        tool->placeFlag = 0;
    }
    window->invalidateView(kRedrawLevel);
}

bool ToolboxHotspots::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == newHSButton && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
        if (HotspotsMouseHandler* tool = hotspotTool())
            armNewItem(tool);
    if (watched == page && event->type() == QEvent::Resize)
        fitLinkPage();
    return ToolboxBase::eventFilter(watched, event);
}

void ToolboxHotspots::fitLinkPage()
{
    QLayout* column = page->layout();
    if (!column || !column->hasHeightForWidth() || page->width() <= 0)
        return;
    // Measured against the minimum, which only grows: the page's own height
    // follows a pass of the layouts later.
    const int grow = column->totalHeightForWidth(page->width()) - stackedHsTypes->minimumHeight();
    if (grow <= 0)
        return;
    stackedHsTypes->setMinimumHeight(stackedHsTypes->minimumHeight() + grow);
    hotspotPropBox->setMinimumHeight(hotspotPropBox->minimumHeight() + grow);
    hotspotsAccordion->setContentHeight(hotspotsAccordion->openMinHeight + grow,
                                        hotspotsAccordion->openMaxHeight + grow);
}

void ToolboxHotspots::hsEffectBoxIndexChanged(int index)
{
    HotspotEntry* item = currentItem();
    if (!item)
        return;
    item->transitions = hotspotEffectOfIndex(index);
    appSettings.applet.hotspotBlendFX = item->transitions;
}

void ToolboxHotspots::newLFButtonClicked()
{
    if (!currentPanelDocument().window)
        return;
    focusOutTool();
    if (HotspotsMouseHandler* tool = hotspotTool())
        armNewItem(tool);
}

void ToolboxHotspots::newLfPopup_aboutToShow()
{
    newLFButtonClicked();
}

void ToolboxHotspots::editLfPopup_aboutToShow()
{
    focusOutTool();
    if (HotspotsMouseHandler* tool = hotspotTool())
        tool->placeFlag = 0;
}

void ToolboxHotspots::newGraphicHotspotClicked()
{
    focusOutTool();
    placeItem(actionHotspotFromFile);
}

void ToolboxHotspots::lastUsedClicked()
{
    focusOutTool();
    placeItem(qobject_cast<QAction*>(sender()));
}

void ToolboxHotspots::defaultIconClicked()
{
    focusOutTool();
    placeItem(qobject_cast<QAction*>(sender()));
}

void ToolboxHotspots::lensFlareItemClicked()
{
    placeItem(qobject_cast<QAction*>(sender()));
}

void ToolboxHotspots::lfFormButtonClicked()
{
    if (HotspotsMouseHandler* tool = hotspotTool())
        tool->placeFlag = 0;
    const HotspotEntry* item = currentItem();
    if (item && isLensFlare(item->kind))
        editLfPopup->exec(lfFormButton->mapToGlobal(QPoint(0, lfFormButton->height())));
}

void ToolboxHotspots::hsFormButtonClicked()
{
    if (HotspotsMouseHandler* tool = hotspotTool())
        tool->placeFlag = 0;
    const HotspotEntry* item = currentItem();
    if (item && isHotspot(item->kind))
        hotspotsPopupMenu->exec(hsFormButton->mapToGlobal(QPoint(0, hsFormButton->height())));
}

void ToolboxHotspots::delHSButtonClicked()
{
    const PanelDocument c = currentPanelDocument();
    if (!c.window)
        return;
    focusOutTool();
    HotspotSet* set = c.panorama ? c.panorama->hotspots.get() : nullptr;
    HotspotEntry* item = set ? set->current : nullptr;
    if (!item)
        return;
    if (c.window->viewState && c.window->viewState->hoveredHotspot == item)
        c.window->viewState->hoveredHotspot = nullptr;
    set->erase(item);
    c.window->invalidateView(kRedrawLevel);
    updateHostNavigation();
}

void ToolboxHotspots::hsUrlEditChanged(const QString& text)
{
    if (HotspotEntry* item = currentItem())
        item->href = toUtf8(text);
}

void ToolboxHotspots::hsTooltipEditChanged()
{
    if (HotspotEntry* item = currentItem())
        item->title = toUtf8(hsTooltipEdit->toPlainText());
}

void ToolboxHotspots::hsTargetEditChanged(const QString&)
{
    if (HotspotEntry* item = currentItem())
        item->target = toUtf8(hsTargetEdit->currentText());
}

void ToolboxHotspots::hsInfoBoxEditChanged()
{
    if (HotspotEntry* item = currentItem())
        item->message = toUtf8(hsInfoBoxEdit->toPlainText());
}

void ToolboxHotspots::storeTypePage(int pageNumber)
{
    stackedHsTypes->setCurrentIndex(pageNumber);
    HotspotEntry* item = currentItem();
    if (item && isHotspot(item->kind))
        item->action = pageNumber;
}

void ToolboxHotspots::hsTypeLink_toggled(bool)
{
    storeTypePage(hsTypeLink->isChecked() ? 0 : 1);
}

void ToolboxHotspots::hsTypeInfo_toggled(bool)
{
    storeTypePage(hsTypeInfo->isChecked() ? 1 : 0);
}

void ToolboxHotspots::hsTypesCurrentChanged(int) {}

void ToolboxHotspots::hsProjectionTypeChanged(int index)
{
    HotspotEntry* item = currentItem();
    if (!item)
        return;
    focusOutTool();
    if (index == item->embedded)
        return;
    if (index == 0) {
        item->embedded = 0;
    } else {
        item->embedded = 1;
        if (item->embeddedWidth < 0.001f)
            item->embeddedWidth = 0.1f;
    }
    repaintView();
}

void ToolboxHotspots::hsColorButtonClicked()
{
    HotspotEntry* item = currentItem();
    if (!item)
        return;
    focusOutTool();
    const bool border = sender() == hsBorderButton;
    const QColor initial = QColor::fromRgb(QRgb(border ? item->hoverColour : item->lineColour) | 0xFF000000u);
    const QColor chosen = chooseColour(initial, widget);
    if (!chosen.isValid())
        return;
    const int32_t rgb = int32_t(chosen.rgb() & 0xFFFFFFu);
    if (border) {
        item->hoverColour = rgb;
        setColourButtonIcon(hsBorderButton, chosen);
        appSettings.applet.hotspotBorderColor = rgb;
    } else {
        item->lineColour = rgb;
        setColourButtonIcon(hsColorButton, chosen);
        appSettings.applet.hotspotColor = rgb;
    }
    repaintView();
}

void ToolboxHotspots::hsConfigButtonClicked()
{
    MDIChildWin* window = currentPanelDocument().window;
    if (!window || !currentItem() || !configMenu)
        return;
    configPopup->open(window, configMenu, hsConfigButton);
}

void ToolboxHotspots::hotspotsPopupMenu_aboutToShow()
{
    // Ends the open-hand cursor of an earlier arming.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    fillLastUsedActions(actionLastUsed);
}

void ToolboxHotspots::animationTimerTimer()
{
    const PanelDocument c = currentPanelDocument();
    if (!c.window || !c.panorama || !c.panorama->hotspots)
        return;
    const HotspotEntry* hovered = c.window->viewState ? c.window->viewState->hoveredHotspot : nullptr;
    if (c.panorama->hotspots->tick(hovered))
        c.window->invalidateView(kRedrawLevel);
}

void ToolboxHotspots::onShow()
{
    const PanelDocument c = currentPanelDocument();
    if (c.panorama && c.panorama->hotspots) {
        HotspotSet& live = *c.panorama->hotspots;
        c.panorama->hotspotsSecond = std::make_unique<HotspotSet>(live);
        live.current = nullptr;
    }
    savedBlendFX = appSettings.applet.hotspotBlendFX;
    savedColor = appSettings.applet.hotspotColor;
    savedBorderColor = appSettings.applet.hotspotBorderColor;
    bool polygons = false;
    if (c.panorama && c.panorama->hotspots)
        for (const std::unique_ptr<HotspotEntry>& item : c.panorama->hotspots->items) {
            if (item->kind == 14) {
                item->loopsDone = 0;
                item->frame = 0;
                item->elapsed = 0.0;
                item->delayLeft = item->delay;
            }
            polygons = polygons || item->kind < 6;
        }
    if (polygons && appSettings.form.showPolygonHotspotsNotice &&
        showHintBox(host, tr("Hinweis"),
                    tr("Das Projekt enthält Polygon-Hotspots. Diese werden in der aktuellen HTML5-Ausgabe nicht "
                       "unterstützt. Bitte verwenden Sie Bitmap-Hotspots (PNG-, JPG-, oder GIF-Dateien) als "
                       "Hotspots.")))
        appSettings.form.showPolygonHotspotsNotice = false;
    animationTimer->start();
}

void ToolboxHotspots::onHide()
{
    if (HotspotsMouseHandler* tool = hotspotTool()) {
        tool->pendingKind = -1;
        tool->pendingName.clear();
        tool->pendingAnchor[0] = tool->pendingAnchor[1] = -1;
    }
    animationTimer->stop();
}

void ToolboxHotspots::cancelClicked(MDIChildWin* window)
{
    if (window) {
        if (window->mouseHandler) {
            RepaintRect none;
            window->mouseHandler->focusOut(none);
        }
        PanoramaBase* panorama = window->document() ? window->panorama() : nullptr;
        if (panorama && panorama->hotspotsSecond) {
            // The view must not keep pointing at an item of the set that goes.
            if (window->viewState)
                window->viewState->hoveredHotspot = nullptr;
            panorama->hotspots = std::make_unique<HotspotSet>(*panorama->hotspotsSecond);
        }
        DocumentModeController* controller = window->modeController();
        if (controller && controller->mode != ToolMode::None) {
            controller->enterMode(ToolMode::None, controller->currentIndex);
            window->setToolMode(ToolMode::None);
        }
        window->invalidateView(kRedrawLevel);
    }
    appSettings.applet.hotspotBlendFX = savedBlendFX;
    appSettings.applet.hotspotColor = savedColor;
    appSettings.applet.hotspotBorderColor = savedBorderColor;
}

} // namespace vdr
