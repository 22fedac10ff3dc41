#include "ui/tools/ToolboxGridAlign.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppSettings.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "panorama/FieldOfView.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaState.h"
#include "ui/MDIChildWin.h"
#include "ui/UiCallbacks.h"
#include "ui/tools/MyIconStyle.h"
#include "ui/tools/PanelDocument.h"
#include "ui/tools/PanelForm.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxFocal.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/SliderPopupLabel.h"
#include "ui/widgets/SvgIconTable.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

const char* const kLayoutIcons[16] = {
    "grid_tl_uni_line.png", "grid_bl_uni_line.png", "grid_tr_uni_line.png", "grid_br_uni_line.png",
    "grid_tl_alt_line.png", "grid_bl_alt_line.png", "grid_tr_alt_line.png", "grid_br_alt_line.png",
    "grid_tl_uni_col.png",  "grid_bl_uni_col.png",  "grid_tr_uni_col.png",  "grid_br_uni_col.png",
    "grid_tl_alt_col.png",  "grid_bl_alt_col.png",  "grid_tr_alt_col.png",  "grid_br_alt_col.png",
};

QIcon layoutIcon(int index)
{
    return QIcon(QStringLiteral(":/gridIcons/BMPS/png/") + QLatin1String(kLayoutIcons[index & 15]));
}

// The controls inside the bold group box keep the normal weight: a font
// that sets nothing of its own would take the box's bold.
QFont normalFont()
{
    QFont font = QApplication::font();
    font.setBold(false);
    return font;
}

QString linkText(const char* text)
{
    return QStringLiteral("<a style=\"color: #000;\" href=\"#\">%1</a>").arg(QString::fromUtf8(text));
}

// Into -180..180: -180 and 180 both stay.
double foldAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    while (degrees < -180.0)
        degrees += 360.0;
    while (degrees > 180.0)
        degrees -= 360.0;
    return degrees;
}

void setSpin(QSpinBox* box, int value)
{
    if (box->value() != value)
        box->setValue(value);
}

void setSpin(QDoubleSpinBox* box, double value)
{
    if (box->value() != value)
        box->setValue(value);
}

void restyleLabel(SliderPopupLabel* label, bool dark)
{
    QString text = label->enabledText;
    if (dark)
        text.replace(QLatin1String("#000"), QLatin1String("#fff"));
    else
        text.replace(QLatin1String("#fff"), QLatin1String("#000"));
    label->setTexts(text, label->disabledText);
    label->setText(label->isEnabled() ? text : label->disabledText);
}

} // namespace

ToolboxGridAlign::ToolboxGridAlign(ToolboxDialog* host) : ToolboxBase(host)
{
    setParent(host);
    widget = makePanelWidget(host, "gridAlignWidget", 6);
    widget->setFixedWidth(384);
    widget->resize(384, 558);
    QVBoxLayout* top = panelLayout(widget);

    gridAccordion = makePanelHeading(widget, "gridAccordion", tr("Gitter-Assistent"), true);
    top->addWidget(gridAccordion);

    gridEnableBox = new QGroupBox(tr("Gitter-Ausrichtung aktivieren"), widget);
    gridEnableBox->setObjectName(QStringLiteral("gridEnableBox"));
    gridEnableBox->setCheckable(true);
    gridEnableBox->setChecked(true);
    gridEnableBox->setMinimumHeight(486);
    QFont bold = gridEnableBox->font();
    bold.setBold(true);
    gridEnableBox->setFont(bold);
    top->addWidget(gridEnableBox);
    auto* box = new QVBoxLayout(gridEnableBox);

    auto spin = [](QWidget* parent, const char* name, int minimum, int maximum) {
        auto* edit = new QSpinBox(parent);
        edit->setObjectName(QLatin1String(name));
        edit->setRange(minimum, maximum);
        edit->setFont(normalFont());
        return edit;
    };
    auto doubleSpin = [](QWidget* parent, const char* name, double minimum, double maximum, double value,
                         const QString& suffix) {
        auto* edit = new QDoubleSpinBox(parent);
        edit->setObjectName(QLatin1String(name));
        edit->setDecimals(1);
        edit->setRange(minimum, maximum);
        edit->setValue(value);
        edit->setSuffix(suffix);
        edit->setFont(normalFont());
        return edit;
    };
    auto label = [](QWidget* parent, const char* name, const QString& text) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        l->setFont(normalFont());
        return l;
    };
    auto combo = [](QWidget* parent, const char* name, const QStringList& items) {
        auto* c = new QComboBox(parent);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        c->setFont(normalFont());
        return c;
    };

    auto* sizeBlock = new QWidget(gridEnableBox);
    sizeBlock->setObjectName(QStringLiteral("widget_4"));
    sizeBlock->setMinimumHeight(92);
    sizeBlock->setMaximumHeight(96);
    auto* sizeGrid = new QGridLayout(sizeBlock);
    gridSizeLabel = label(sizeBlock, "gridSizeLabel", tr("99999 Bilder in "));
    gridSizeLabel->setFont(bold);
    rowsEdit = spin(sizeBlock, "rowsEdit", 1, 99999);
    rowsLabel = label(sizeBlock, "rowsLabel", tr("Zeilen und"));
    columnsEdit = spin(sizeBlock, "columnsEdit", 1, 99999);
    columnsLabel = label(sizeBlock, "columnsLabel", tr("Spalten "));
    startImgLabel = label(sizeBlock, "startImgLabel", tr("Start-Bild:"));
    startImgLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    startImgEdit = spin(sizeBlock, "startImgEdit", 1, 99999);
    sizeGrid->addWidget(gridSizeLabel, 0, 0, 1, 4);
    sizeGrid->addWidget(rowsEdit, 1, 0);
    sizeGrid->addWidget(rowsLabel, 1, 1);
    sizeGrid->addWidget(columnsEdit, 1, 2);
    sizeGrid->addWidget(columnsLabel, 1, 3);
    sizeGrid->addWidget(startImgLabel, 2, 0, 1, 2);
    sizeGrid->addWidget(startImgEdit, 2, 2);
    box->addWidget(sizeBlock);

    auto* hdrRow = new QWidget(gridEnableBox);
    hdrRow->setObjectName(QStringLiteral("widget"));
    auto* hdrLayout = new QHBoxLayout(hdrRow);
    bracketedHDRBox = new QCheckBox(tr("HDR-Belichtungsreihen"), hdrRow);
    bracketedHDRBox->setObjectName(QStringLiteral("bracketedHDRBox"));
    bracketedHDRBox->setFont(normalFont());
    hdrEdit = spin(hdrRow, "hdrEdit", 1, 100);
    hdrEdit->setSuffix(tr(" Bilder/Stapel"));
    hdrEdit->setValue(3);
    hdrEdit->setEnabled(false);
    hdrEdit->setVisible(false);
    hdrLayout->addWidget(bracketedHDRBox);
    hdrLayout->addWidget(hdrEdit);
    box->addWidget(hdrRow);

    auto* cpRow = new QWidget(gridEnableBox);
    cpRow->setObjectName(QStringLiteral("controlPointsContainer"));
    cpRow->setMaximumHeight(36);
    auto* cpLayout = new QHBoxLayout(cpRow);
    controlPointsCheck = new QCheckBox(tr("Überlappungen strikt nach Vorgabe"), cpRow);
    controlPointsCheck->setObjectName(QStringLiteral("controlPointsCheck"));
    controlPointsCheck->setFont(normalFont());
    controlPointsCheck->setToolTip(
        tr("<html><head/><body><p>Konfiguriere, wie exakt die Vorgaben bezüglich der Bildüberlappungen "
           "sind.</p><p>Aktiviere die Option, wenn die horizontalen und vertikalen Bildüberlappungen ziemlich "
           "genau den Einstellungen in der Vorschau hier entsprechen (reduziert potenzielle "
           "Fehler).<br/></p></body></html>"));
    cpLayout->addWidget(controlPointsCheck);
    box->addWidget(cpRow);

    auto* layoutGroup = new QGroupBox(tr("  Layout"), gridEnableBox);
    layoutGroup->setObjectName(QStringLiteral("groupBox_4"));
    layoutGroup->setFlat(true);
    layoutGroup->setMinimumHeight(120);
    auto* layoutGrid = new QGridLayout(layoutGroup);
    layoutButton = new QPushButton(layoutGroup);
    layoutButton->setObjectName(QStringLiteral("layoutButton"));
    layoutButton->setFixedSize(91, 91);
    orderBox = combo(layoutGroup, "orderBox", {tr("Zeilen"), tr("Spalten")});
    startBox = combo(layoutGroup, "startBox", {tr("Links-oben"), tr("Links-unten"), tr("Rechts-oben"), tr("Rechts-unten")});
    directionBox = combo(layoutGroup, "directionBox", {tr("Konstant"), tr("Alternierend")});
    layoutGrid->addWidget(layoutButton, 0, 0, 3, 1);
    layoutGrid->addWidget(label(layoutGroup, "label", tr("Anordnung:")), 0, 1);
    layoutGrid->addWidget(orderBox, 0, 2);
    layoutGrid->addWidget(label(layoutGroup, "label_2", tr("Start:")), 1, 1);
    layoutGrid->addWidget(startBox, 1, 2);
    layoutGrid->addWidget(label(layoutGroup, "label_3", tr("Richtung:")), 2, 1);
    layoutGrid->addWidget(directionBox, 2, 2);
    box->addWidget(layoutGroup);

    auto* overlapBox = new QGroupBox(tr("  Überlappungen/Abstände"), gridEnableBox);
    overlapBox->setObjectName(QStringLiteral("overlapBox"));
    overlapBox->setFlat(true);
    overlapBox->setMinimumHeight(170);
    auto* overlapGrid = new QGridLayout(overlapBox);
    const QString degrees = QStringLiteral("°");
    const QStringList types = {tr("Überlappung (%)"), tr("Abstand (°)")};
    horzTypeBox = combo(overlapBox, "horzTypeBox", QStringList(types) << tr("Auf 360° strecken"));
    vertTypeBox = combo(overlapBox, "vertTypeBox", types);
    auto popupLabel = [&](const char* name, const char* text, Qt::Alignment alignment) {
        auto* l = new SliderPopupLabel(overlapBox);
        l->setObjectName(QLatin1String(name));
        l->setText(linkText(text));
        l->setAlignment(alignment);
        l->setFont(normalFont());
        return l;
    };
    horzEditLabel = popupLabel("horzEditLabel", "Horizontal", Qt::AlignCenter);
    vertEditLabel = popupLabel("vertEditLabel", "Vertikal", Qt::AlignCenter);
    horzCenterLabel = popupLabel("horzCenterLabel", "Zentrieren:", Qt::AlignRight | Qt::AlignVCenter);
    vertCenterLabel = popupLabel("vertCenterLabel", "Zentrieren:", Qt::AlignRight | Qt::AlignVCenter);
    rotateLabel = popupLabel("rotateLabel", "Drehen:", Qt::AlignRight | Qt::AlignVCenter);
    horzEdit = doubleSpin(overlapBox, "horzEdit", 0.1, 100.0, 50.0, QStringLiteral("%"));
    vertEdit = doubleSpin(overlapBox, "vertEdit", 0.1, 100.0, 50.0, QStringLiteral("%"));
    horzCenterEdit = doubleSpin(overlapBox, "horzCenterEdit", 0.0, 360.0, 180.0, degrees);
    vertCenterEdit = doubleSpin(overlapBox, "vertCenterEdit", -90.0, 90.0, 0.0, degrees);
    rotateEdit = doubleSpin(overlapBox, "rotateEdit", -180.0, 180.0, 0.0, degrees);
    auto rotateButton = [&](const char* name, int icon) {
        auto* b = new QToolButton(overlapBox);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(31, 31);
        b->setAutoRaise(true);
        b->setIconSize(QSize(24, 24));
        b->setIcon(svgIconById(icon));
        return b;
    };
    rotateRightButton = rotateButton("rotateRightButton", 32);
    rotateLeftButton = rotateButton("rotateLeftButton", 31);
    overlapGrid->addWidget(horzTypeBox, 1, 0);
    overlapGrid->addWidget(horzEditLabel, 0, 1);
    overlapGrid->addWidget(horzEdit, 1, 1);
    overlapGrid->addWidget(horzCenterLabel, 1, 2);
    overlapGrid->addWidget(horzCenterEdit, 1, 3);
    overlapGrid->addWidget(vertTypeBox, 3, 0);
    overlapGrid->addWidget(vertEditLabel, 2, 1);
    overlapGrid->addWidget(vertEdit, 3, 1);
    overlapGrid->addWidget(vertCenterLabel, 3, 2);
    overlapGrid->addWidget(vertCenterEdit, 3, 3);
    auto* rotateRow = new QHBoxLayout;
    rotateRow->addWidget(rotateRightButton);
    rotateRow->addWidget(rotateLeftButton);
    overlapGrid->addWidget(rotateLabel, 4, 0, 1, 2);
    overlapGrid->addWidget(rotateEdit, 4, 2);
    overlapGrid->addLayout(rotateRow, 4, 3);
    box->addWidget(overlapBox);

    presetsAccordion = makePanelHeading(widget, "presetsAccordion", tr("Vorgaben (Brennweite)..."), false);
    presetsAccordion->setCheckable(false);
    presetsAccordion->setChecked(false);
    presetsAccordion->setStateIcon(5);
    // A heading used as a plain button: it has no section to enable it.
    presetsAccordion->setEnabled(true);
    presetsAccordion->setCursor(Qt::PointingHandCursor);
    presetsAccordion->setToolTip(tr("Einstellungen für Brennweite und Kamera ändern."));
    top->addWidget(presetsAccordion);

    bindPanelSection(gridAccordion, gridEnableBox, widget, host);
    gridAccordion->setEnabled(false);
    gridAccordion->setCheckable(false);

    QWidget::setTabOrder(gridAccordion, gridEnableBox);
    QWidget* order[] = {gridEnableBox, rowsEdit,     columnsEdit,     startImgEdit,     bracketedHDRBox,
                        hdrEdit,       layoutButton, orderBox,        startBox,         directionBox,
                        horzTypeBox,   horzEdit,     horzCenterEdit,  vertTypeBox,      vertEdit,
                        vertCenterEdit, rotateEdit,  rotateRightButton, rotateLeftButton, presetsAccordion};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    horzEditLabel->setup(horzEdit, tr("Horizontal"), 0.0, 180.0, 0.0, 100, 1000, degrees, 3, false);
    vertEditLabel->setup(vertEdit, tr("Vertikal"), 0.0, 180.0, 0.0, 100, 1000, degrees, 3, false);
    horzCenterLabel->setup(horzCenterEdit, tr("Zentrieren:"), 0.0, 360.0, 180.0, 100, 1000, degrees, 3, false);
    vertCenterLabel->setup(vertCenterEdit, tr("Zentrieren:"), -90.0, 90.0, 0.0, 100, 1000, degrees, 3, false);
    rotateLabel->setup(rotateEdit, tr("Drehen:"), -180.0, 180.0, 0.0, 100, 1000, degrees, 3, false);

    connect(layoutButton, &QPushButton::clicked, this, &ToolboxGridAlign::onLayoutButton_clicked);
    connect(gridEnableBox, &QGroupBox::toggled, this, &ToolboxGridAlign::onGridEnableBox_toggled);
    connect(orderBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxGridAlign::onOrderBox_currentIndexChanged);
    connect(startBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxGridAlign::onStartBox_currentIndexChanged);
    connect(directionBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxGridAlign::onDirectionBox_currentIndexChanged);
    connect(rowsEdit, qOverload<int>(&QSpinBox::valueChanged), this, &ToolboxGridAlign::onRowsEdit_valueChanged);
    connect(columnsEdit, qOverload<int>(&QSpinBox::valueChanged), this,
            &ToolboxGridAlign::onColumnsEdit_valueChanged);
    connect(startImgEdit, qOverload<int>(&QSpinBox::valueChanged), this,
            &ToolboxGridAlign::onStartImgEdit_valueChanged);
    connect(bracketedHDRBox, &QCheckBox::toggled, this, &ToolboxGridAlign::onbracketedHDRBox_toggled);
    connect(hdrEdit, qOverload<int>(&QSpinBox::valueChanged), this, &ToolboxGridAlign::onhdrEdit_valueChanged);
    connect(horzEdit, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxGridAlign::onHorzEdit_valueChanged);
    connect(horzTypeBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxGridAlign::onHorzTypeBox_currentIndexChanged);
    connect(vertEdit, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxGridAlign::onVertEdit_valueChanged);
    connect(vertTypeBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxGridAlign::onVertTypeBox_currentIndexChanged);
    connect(horzCenterEdit, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxGridAlign::onHorzCenterEdit_valueChanged);
    connect(vertCenterEdit, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxGridAlign::onVertCenterEdit_valueChanged);
    connect(rotateEdit, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &ToolboxGridAlign::onRotateEdit_valueChanged);
    connect(rotateLeftButton, &QToolButton::clicked, this, &ToolboxGridAlign::onRotateLeftButton_clicked);
    connect(rotateRightButton, &QToolButton::clicked, this, &ToolboxGridAlign::onRotateRightButton_clicked);
    connect(controlPointsCheck, &QCheckBox::toggled, this, &ToolboxGridAlign::onControlPointsCheck_toggled);
    connect(presetsAccordion, &QToolButton::clicked, this, &ToolboxGridAlign::onPresetsButton_clicked);

    layoutButton->setIconSize(QSize(64, 64));
    layoutMenu = new QMenu(widget);
    layoutMenu->setObjectName(QStringLiteral("layoutMenu"));
    for (int i = 0; i < 16; ++i) {
        layoutActions[size_t(i)] = new QAction(layoutIcon(i), QString(), this);
        // Named, as the entries show only their pictures.
        layoutActions[size_t(i)]->setObjectName(QStringLiteral("layoutAction%1").arg(i + 1));
        connect(layoutActions[size_t(i)], &QAction::triggered, this, &ToolboxGridAlign::layoutActionClicked);
        layoutMenu->addAction(layoutActions[size_t(i)]);
    }
    layoutButton->setIcon(layoutIcon(0));
    updateStyle(false);
    loading = false;
}

ToolboxGridAlign::~ToolboxGridAlign()
{
    if (layoutMenu)
        layoutMenu->setStyle(nullptr);
    delete menuStyle;
}

QWidget* ToolboxGridAlign::panelWidget()
{
    return widget;
}

void ToolboxGridAlign::updateStyle(bool)
{
    const bool dark = appSettings.form.winDarkMode4;
    for (SliderPopupLabel* l : {horzEditLabel, vertEditLabel, horzCenterLabel, vertCenterLabel, rotateLabel})
        restyleLabel(l, dark);
    if (menuStyle && dark == menuStyleDark)
        return;
    layoutMenu->setStyle(nullptr);
    delete menuStyle;
    menuStyleDark = dark;
    menuStyle = new MyIconStyle64(dpiScaleFactor(host ? static_cast<QWidget*>(host) : widget));
    layoutMenu->setStyle(menuStyle);
}

// ---- Operations.

void ToolboxGridAlign::updateGridPlacement(MDIChildWin* window)
{
    if (!window || !window->document() || !window->document()->panorama)
        return;
    PanoramaBase* panorama = window->document()->panorama.get();
    if (panorama->state && panorama->state->stage >= 5)
        return;
    panorama->placeByGrid();
    if (window->viewState)
        window->viewState->updateScrollRange();
    if (window->renderer)
        window->renderer->overview();
    window->invalidateView(6);
    sendPreviewRefreshEvent();
}

void ToolboxGridAlign::imageFieldOfView(PanoramaBase* panorama, const InputImage* image, double& hfov,
                                        double& vfov)
{
    hfov = vfov = 0.0;
    if (!panorama || !panorama->options)
        return;
    const PanoramaOptions& options = *panorama->options;
    double f = panorama->state && panorama->state->stage < 3 ? options.focalLength : options.layout.layoutFocalLength;
    if (!(f > 0.0))
        f = 40.0;
    const PanoImage* work = image ? (image->workImage ? image->workImage.get() : image->image.get()) : nullptr;
    const int32_t w = work ? work->width : 1;
    const int32_t h = work ? work->height : 1;
    hfov = fieldOfViewFromFocal(f, options.layout.filmWidth, options.layout.filmHeight, w, h, options.mrBarrelMode);
    vfov = verticalFieldOfViewFromFocal(f, options.layout.filmWidth, options.layout.filmHeight, w, h,
                                        options.mrBarrelMode);
}

void ToolboxGridAlign::layoutSummary(PanoramaBase* panorama)
{
    if (!panorama)
        return;
    const GridAlign& grid = panorama->gridAlign;
    const int n = int(panorama->images.size());
    const int k = grid.bracketed ? std::max(grid.imagesPerCell, 1) : 1;
    const long long cells = (long long)grid.rows * grid.columns * k;
    const int m = int(std::min<long long>(n - grid.firstImage, cells));
    QString text;
    if (n == 1)
        text = QObject::tr("1 Bild in");
    else if (k > 1)
        text = formatPanelText(QObject::tr("%d von insgesamt %d Belichtungsreihen in"), m / k, n / k);
    else
        text = formatPanelText(QObject::tr("%d von insgesamt %d Bildern in"), m, n);
    gridSizeLabel->setText(text);
}

void ToolboxGridAlign::setupOverlapEdit(PanoramaBase* panorama, int type, QDoubleSpinBox* edit,
                                        SliderPopupLabel* label, double overlap, double angle)
{
    const QSignalBlocker quiet(edit);
    if (type == 0) {
        edit->setRange(0.1, 100.0);
        edit->setValue(overlap);
        edit->setSuffix(QStringLiteral("%"));
        edit->show();
        label->setRange(0.1, 100.0, overlap, 100, 1000);
        label->defaultValue = 50.0;
    } else if (type == 1) {
        edit->setRange(0.1, 180.0);
        edit->setValue(angle);
        edit->setSuffix(QStringLiteral("°"));
        edit->show();
        label->setRange(0.1, 180.0, angle, 100, 1000);
        const std::vector<InputImage*>& images = panorama->images;
        if (images.empty()) {
            label->defaultValue = angle;
        } else {
            const int first = std::clamp(panorama->gridAlign.firstImage, 0, int(images.size()) - 1);
            double hfov = 0.0;
            double vfov = 0.0;
            imageFieldOfView(panorama, images[size_t(first)], hfov, vfov);
            label->defaultValue = (label == horzEditLabel ? hfov : vfov) / 2.0;
        }
    } else {
        edit->hide();
        // Without an edit there is nothing to slide: the plain text in both
        // states, so a restyle does not bring the link back.
        if (label == horzEditLabel) {
            label->setTexts(tr("Horizontal"), tr("Horizontal"));
            label->setText(tr("Horizontal"));
        }
    }
    if (type != 2 && label == horzEditLabel) {
        label->setTexts(QStringLiteral("<a style=\"color: #000; \" href=\"#\">Horizontal</a>"), tr("Horizontal"));
        label->setText(label->isEnabled() ? label->enabledText : label->disabledText);
    }
    if (appSettings.form.winDarkMode4)
        label->setText(label->text().replace(QLatin1String("#000"), QLatin1String("#fff")));
    label->suffix = type == 0 ? QStringLiteral("%") : QStringLiteral("°");
}

void ToolboxGridAlign::updateLayoutButtonIcon(PanoramaBase* panorama)
{
    if (!panorama)
        return;
    const GridAlign& grid = panorama->gridAlign;
    const int index = (grid.startCorner & 3) + (grid.order == 1 ? 8 : 0) + (grid.serpentine == 1 ? 4 : 0);
    layoutButton->setIcon(layoutActions[size_t(index)]->icon());
}

// ---- Panel operations.

void ToolboxGridAlign::loadFromCurrent(ProjectDocument*)
{
    const PanelDocument current = currentPanelDocument();
    if (!current)
        return;
    PanoramaBase* panorama = current.panorama;
    const GridAlign& grid = panorama->gridAlign;
    loading = true;
    gridEnableBox->setChecked(grid.enabled);
    setSpin(rowsEdit, grid.rows);
    setSpin(columnsEdit, grid.columns);
    setSpin(startImgEdit, grid.firstImage + 1);
    controlPointsCheck->setChecked(grid.strictOverlaps != 0);
    bracketedHDRBox->setChecked(grid.bracketed != 0);
    hdrEdit->setEnabled(grid.bracketed != 0);
    hdrEdit->setVisible(grid.bracketed != 0);
    if (grid.bracketed)
        setSpin(hdrEdit, std::max(grid.imagesPerCell, 1));
    orderBox->setCurrentIndex(grid.order);
    startBox->setCurrentIndex(grid.startCorner);
    directionBox->setCurrentIndex(grid.serpentine);
    horzTypeBox->setCurrentIndex(grid.horizontalMode);
    setupOverlapEdit(panorama, grid.horizontalMode, horzEdit, horzEditLabel, grid.horizontalOverlap,
                     grid.horizontalAngle);
    vertTypeBox->setCurrentIndex(grid.verticalMode);
    setupOverlapEdit(panorama, grid.verticalMode, vertEdit, vertEditLabel, grid.verticalOverlap,
                     grid.verticalAngle);
    setSpin(horzCenterEdit, grid.centreYaw);
    setSpin(vertCenterEdit, grid.centrePitch);
    setSpin(rotateEdit, grid.rollAngle);
    layoutSummary(panorama);
    updateLayoutButtonIcon(panorama);
    updateStyle(false);
    loading = false;
}

void ToolboxGridAlign::onShow()
{
    const PanelDocument current = currentPanelDocument();
    if (current)
        loadFromCurrent(current.document);
}

void ToolboxGridAlign::onHide()
{
    savedStage = -1;
}

void ToolboxGridAlign::onPanelSet()
{
    const PanelDocument current = currentPanelDocument();
    if (!current || !current.panorama->state)
        return;
    PanoramaState& state = *current.panorama->state;
    // A second visit while the window stays open finds the stage already
    // lowered: the stage saved on the first visit is the one to put back.
    if (savedStage < 0)
        savedStage = state.stage;
    if (state.stage >= 5) {
        state.stage = 2;
        current.panorama->placeByGrid();
        current.window->set3DView(current.panorama->gridAlign.enabled);
        updateGridPlacement(current.window);
    }
}

void ToolboxGridAlign::okClicked(MDIChildWin* window)
{
    if (window && window->document() && window->document()->panorama && savedStage >= 0)
        if (PanoramaState* state = window->document()->panorama->state)
            state->stage = savedStage;
    savedStage = -1;
    if (host && host->focalPanel)
        host->focalPanel->okClicked(window);
}

void ToolboxGridAlign::cancelClicked(MDIChildWin* window)
{
    if (window && window->document() && window->document()->panorama && savedStage >= 0)
        if (PanoramaState* state = window->document()->panorama->state)
            state->stage = savedStage;
    savedStage = -1;
    if (host && host->focalPanel)
        host->focalPanel->cancelClicked(window);
}

// ---- Slots.

void ToolboxGridAlign::onLayoutButton_clicked()
{
    if (!currentPanelDocument())
        return;
    layoutMenu->popup(layoutButton->mapToGlobal(QPoint(0, layoutButton->height())));
}

void ToolboxGridAlign::layoutActionClicked()
{
    const PanelDocument current = currentPanelDocument();
    if (!current)
        return;
    const auto found = std::find(layoutActions.begin(), layoutActions.end(), sender());
    const int index = found == layoutActions.end() ? 0 : int(found - layoutActions.begin());
    GridAlign& grid = current.panorama->gridAlign;
    grid.order = (index >> 3) & 1;
    grid.serpentine = (index >> 2) & 1;
    grid.startCorner = index & 3;
    loading = true;
    orderBox->setCurrentIndex(grid.order);
    startBox->setCurrentIndex(grid.startCorner);
    directionBox->setCurrentIndex(grid.serpentine);
    layoutButton->setIcon(layoutActions[size_t(index)]->icon());
    current.panorama->placeByGrid();
    layoutSummary(current.panorama);
    updateGridPlacement(current.window);
    loading = false;
}

void ToolboxGridAlign::onGridEnableBox_toggled(bool on)
{
    const PanelDocument current = currentPanelDocument();
    if (loading || !current)
        return;
    PanoramaBase* panorama = current.panorama;
    GridAlign& grid = panorama->gridAlign;
    grid.enabled = on;
    if (on && grid.rows == 1 && grid.columns == 1 && panorama->images.size() >= 2 && grid.firstImage == 0) {
        double hfov = 0.0;
        double vfov = 0.0;
        imageFieldOfView(panorama, panorama->images.front(), hfov, vfov);
        grid.autoChooseLayout(int32_t(panorama->images.size()), hfov, vfov);
        loadFromCurrent(current.document);
    }
    layoutSummary(panorama);
    panorama->placeByGrid();
    current.window->set3DView(on);
    updateGridPlacement(current.window);
}

void ToolboxGridAlign::onOrderBox_currentIndexChanged(int index)
{
    const PanelDocument current = currentPanelDocument();
    if (loading || !current)
        return;
    current.panorama->gridAlign.order = index;
    current.panorama->placeByGrid();
    layoutSummary(current.panorama);
    updateGridPlacement(current.window);
    updateLayoutButtonIcon(current.panorama);
}

void ToolboxGridAlign::onStartBox_currentIndexChanged(int index)
{
    const PanelDocument current = currentPanelDocument();
    if (loading || !current)
        return;
    current.panorama->gridAlign.startCorner = index;
    current.panorama->placeByGrid();
    layoutSummary(current.panorama);
    updateGridPlacement(current.window);
    updateLayoutButtonIcon(current.panorama);
}

void ToolboxGridAlign::onDirectionBox_currentIndexChanged(int index)
{
    const PanelDocument current = currentPanelDocument();
    if (loading || !current)
        return;
    current.panorama->gridAlign.serpentine = index;
    layoutSummary(current.panorama);
    updateGridPlacement(current.window);
    updateLayoutButtonIcon(current.panorama);
}

void ToolboxGridAlign::onRowsEdit_valueChanged(int value)
{
    const PanelDocument current = currentPanelDocument();
    if (loading || !current)
        return;
    current.panorama->gridAlign.rows = value;
    layoutSummary(current.panorama);
    updateGridPlacement(current.window);
}

void ToolboxGridAlign::onColumnsEdit_valueChanged(int value)
{
    const PanelDocument current = currentPanelDocument();
    if (loading || !current)
        return;
    current.panorama->gridAlign.columns = value;
    layoutSummary(current.panorama);
    updateGridPlacement(current.window);
}

void ToolboxGridAlign::onStartImgEdit_valueChanged(int value)
{
    const PanelDocument current = currentPanelDocument();
    if (loading || !current)
        return;
    const int n = int(current.panorama->images.size());
    const int i = value - 1;
    int stored = i;
    if (i < 0)
        stored = 0;
    else if (i >= n)
        stored = n > 0 ? n - 1 : 0;
    current.panorama->gridAlign.firstImage = stored;
    if (stored != i)
        startImgEdit->setValue(stored + 1);
    layoutSummary(current.panorama);
    updateGridPlacement(current.window);
}

void ToolboxGridAlign::onbracketedHDRBox_toggled(bool on)
{
    const PanelDocument current = currentPanelDocument();
    if (loading || !current)
        return;
    GridAlign& grid = current.panorama->gridAlign;
    grid.bracketed = on ? 1 : 0;
    hdrEdit->setEnabled(on);
    hdrEdit->setVisible(on);
    if (on) {
        const int stack = std::max(grid.imagesPerCell, 1);
        if (hdrEdit->value() != stack) {
            const QSignalBlocker quiet(hdrEdit);
            hdrEdit->setValue(stack);
        }
    }
    layoutSummary(current.panorama);
    updateGridPlacement(current.window);
}

void ToolboxGridAlign::onhdrEdit_valueChanged(int value)
{
    const PanelDocument current = currentPanelDocument();
    if (loading || !current)
        return;
    GridAlign& grid = current.panorama->gridAlign;
    grid.bracketed = bracketedHDRBox->isChecked() ? 1 : 0;
    grid.imagesPerCell = value;
    layoutSummary(current.panorama);
    updateGridPlacement(current.window);
}

void ToolboxGridAlign::storeStep(bool horizontal, double v)
{
    const PanelDocument current = currentPanelDocument();
    if (loading || !current)
        return;
    GridAlign& grid = current.panorama->gridAlign;
    const int type = horizontal ? grid.horizontalMode : grid.verticalMode;
    QDoubleSpinBox* edit = horizontal ? horzEdit : vertEdit;
    if (type == 0 || type == 1) {
        const double top = type == 0 ? 99.9 : 180.0;
        const double stored = !(v >= 0.1) ? 0.1 : std::min(v, top);
        double& field = type == 0 ? (horizontal ? grid.horizontalOverlap : grid.verticalOverlap)
                                  : (horizontal ? grid.horizontalAngle : grid.verticalAngle);
        field = stored;
        if (stored != v) {
            const QSignalBlocker quiet(edit);
            edit->setValue(stored);
        }
    }
    updateGridPlacement(current.window);
}

void ToolboxGridAlign::onHorzEdit_valueChanged(double value)
{
    storeStep(true, value);
}

void ToolboxGridAlign::onVertEdit_valueChanged(double value)
{
    storeStep(false, value);
}

void ToolboxGridAlign::typeChanged(bool horizontal, int index)
{
    const PanelDocument current = currentPanelDocument();
    if (loading || !current)
        return;
    GridAlign& grid = current.panorama->gridAlign;
    (horizontal ? grid.horizontalMode : grid.verticalMode) = index;
    loading = true;
    if (horizontal)
        setupOverlapEdit(current.panorama, index, horzEdit, horzEditLabel, grid.horizontalOverlap,
                         grid.horizontalAngle);
    else
        setupOverlapEdit(current.panorama, index, vertEdit, vertEditLabel, grid.verticalOverlap,
                         grid.verticalAngle);
    loading = false;
    updateGridPlacement(current.window);
}

void ToolboxGridAlign::onHorzTypeBox_currentIndexChanged(int index)
{
    typeChanged(true, index);
}

void ToolboxGridAlign::onVertTypeBox_currentIndexChanged(int index)
{
    typeChanged(false, index);
}

void ToolboxGridAlign::onHorzCenterEdit_valueChanged(double v)
{
    const PanelDocument current = currentPanelDocument();
    if (loading || !current)
        return;
    const double stored = !(v >= 0.0) ? 0.0 : std::min(v, 360.0);
    current.panorama->gridAlign.centreYaw = stored;
    if (stored != v)
        horzCenterEdit->setValue(stored);
    updateGridPlacement(current.window);
}

void ToolboxGridAlign::onVertCenterEdit_valueChanged(double v)
{
    const PanelDocument current = currentPanelDocument();
    if (loading || !current)
        return;
    const double stored = !(v >= -90.0) ? -90.0 : std::min(v, 90.0);
    current.panorama->gridAlign.centrePitch = stored;
    if (stored != v)
        vertCenterEdit->setValue(stored);
    updateGridPlacement(current.window);
}

void ToolboxGridAlign::onRotateEdit_valueChanged(double v)
{
    const PanelDocument current = currentPanelDocument();
    if (loading || !current)
        return;
    GridAlign& grid = current.panorama->gridAlign;
    grid.setRollAngle(foldAngle(v));
    if (grid.rollAngle != v)
        rotateEdit->setValue(grid.rollAngle);
    updateGridPlacement(current.window);
}

void ToolboxGridAlign::turn(double degrees)
{
    const PanelDocument current = currentPanelDocument();
    if (!current)
        return;
    GridAlign& grid = current.panorama->gridAlign;
    const double r = grid.rollAngle;
    double turned = 0.0;
    if (degrees < 0.0)
        turned = r >= -90.0 ? r - 90.0 : r + 270.0;
    else
        turned = r >= 90.0 ? r - 270.0 : r + 90.0;
    grid.setRollAngle(foldAngle(turned));
    {
        const QSignalBlocker quiet(rotateEdit);
        rotateEdit->setValue(grid.rollAngle);
    }
    updateGridPlacement(current.window);
}

void ToolboxGridAlign::onRotateLeftButton_clicked()
{
    turn(-90.0);
}

void ToolboxGridAlign::onRotateRightButton_clicked()
{
    turn(90.0);
}

void ToolboxGridAlign::onControlPointsCheck_toggled(bool on)
{
    const PanelDocument current = currentPanelDocument();
    if (loading || !current)
        return;
    GridAlign& grid = current.panorama->gridAlign;
    if ((grid.strictOverlaps != 0) != on)
        grid.strictOverlaps = on ? 1 : 0;
    updateGridPlacement(current.window);
}

void ToolboxGridAlign::onPresetsButton_clicked()
{
    auto* dialog = qobject_cast<ToolboxDialog*>(widget->window());
    if (!dialog)
        return;
    if (dialog->focalPanel)
        dialog->focalPanel->gridRequested = false;
    dialog->showTool(dialog->toolType, dialog->toolKind);
}

} // namespace vdr
