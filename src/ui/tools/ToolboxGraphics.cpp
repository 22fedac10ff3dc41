#include "ui/tools/ToolboxGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/AppSettings.h"
#include "image/PanoImage.h"
#include "io/DocumentModeController.h"
#include "io/PanoramaOptions.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "render/blend/InsertedGraphics.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/tools/PanelDocument.h"
#include "ui/tools/PanelForm.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/SvgIconTable.h"
#include "view/PreviewRenderer.h"
#include "view/Renderer3D.h"
#include "view/ViewState.h"

namespace vdr {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

constexpr int kOpenIcon = 3;
constexpr int kTrashIcon = 24;
constexpr int kArrowUpIcon = 45;
constexpr int kArrowDownIcon = 46;

const QString kDegreeSuffix = QStringLiteral("°");
const QString kPercentSuffix = QStringLiteral(" %");

QString graphicsFormText(const char* text)
{
    return QCoreApplication::translate("insertGraphicsWidget", text);
}

bool isMultiRow(const PanoramaBase* panorama)
{
    return panorama && panorama->kind == kPanoramaMultiRow;
}

// The graphic of the document's current index, or null (none current,
// outside the list, no list).
InsertedGraphic* currentGraphic(const PanelDocument& d, int32_t* index = nullptr)
{
    if (!d || !d.panorama->graphics)
        return nullptr;
    const int32_t i = d.controller->currentIndex;
    auto& items = d.panorama->graphics->items;
    if (i < 0 || size_t(i) >= items.size() || !items[size_t(i)])
        return nullptr;
    if (index)
        *index = i;
    return items[size_t(i)].get();
}

// The graphic's pixel size; 1 x 1 without an image.
void graphicSize(const InsertedGraphic& graphic, double& w, double& h)
{
    const PanoImage* image = graphic.image ? graphic.image->image.get() : nullptr;
    w = image && image->width > 0 ? image->width : 1.0;
    h = image && image->height > 0 ? image->height : 1.0;
}

void setBlocked(QDoubleSpinBox* box, double value)
{
    const QSignalBlocker quiet(box);
    box->setValue(value);
}

} // namespace

ToolboxGraphics::ToolboxGraphics(ToolboxDialog* hostWindow) : ToolboxBase(hostWindow)
{
    buildForm();
    addLayerButton->setIcon(svgIconById(kOpenIcon));
    delLayerButton->setIcon(svgIconById(kTrashIcon));
    zenithButton->setIcon(svgIconById(kArrowUpIcon));
    nadirButton->setIcon(svgIconById(kArrowDownIcon));
    bindPanelSection(insertGraphicsAccordion, insertGraphicsContentWidget, widget, host);

    connect(addLayerButton, &QToolButton::clicked, this, &ToolboxGraphics::addLayerButtonClicked);
    connect(delLayerButton, &QToolButton::clicked, this, &ToolboxGraphics::delLayerButtonClicked);
    connect(nadirButton, &QToolButton::clicked, this, &ToolboxGraphics::nadirButtonClicked);
    connect(zenithButton, &QToolButton::clicked, this, &ToolboxGraphics::zenithButtonClicked);
    connect(typeBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxGraphics::graphicsTypeBoxIndexChanged);
    connect(graphicsProjBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ToolboxGraphics::graphicsProjBoxIndexChanged);
    const std::pair<QDoubleSpinBox*, void (ToolboxGraphics::*)(double)> values[] = {
        {mrYawEdit, &ToolboxGraphics::graphicsYawEditValueChanged},
        {mrPitchEdit, &ToolboxGraphics::graphicsPitchEditValueChanged},
        {mrRollEdit, &ToolboxGraphics::graphicsRollEditValueChanged},
        {mrSizeEdit, &ToolboxGraphics::graphicsSizeEditValueChanged},
    };
    for (const auto& [box, slot] : values)
        connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, slot);

    lastUsedMenu = new QMenu(host);
    QAction* heading = lastUsedMenu->addAction(tr("zuletzt verwendet:"));
    QFont italic = heading->font();
    italic.setItalic(true);
    heading->setFont(italic);
    heading->setEnabled(false);
    heading->setObjectName(QStringLiteral("lastUsedHeading"));
    for (size_t k = 0; k < lastUsedEntries.size(); ++k) {
        QAction*& entry = lastUsedEntries[k];
        entry = lastUsedMenu->addAction(QString());
        // Named, so that the entries can be told apart before they get
        // their file names.
        entry->setObjectName(QStringLiteral("lastUsedEntry%1").arg(k + 1));
        connect(entry, &QAction::triggered, this, &ToolboxGraphics::lastUsedClicked);
    }
    connect(lastUsedMenu, &QMenu::aboutToShow, this, &ToolboxGraphics::lastUsedMenu_aboutToShow);
    addLayerButton->setMenu(lastUsedMenu);
    loading = false;
}

bool ToolboxGraphics::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == graphicsBox && event->type() == QEvent::Resize)
        placeLayerButtons();
    return ToolboxBase::eventFilter(watched, event);
}

// The two buttons side by side where the box has the room for both whole,
// else the delete button under the other: the panel's fixed width fits
// their texts in a narrow font only.
void ToolboxGraphics::placeLayerButtons()
{
    const QMargins margins = graphicsBox->layout()->contentsMargins();
    const int room = graphicsBox->contentsRect().width() - margins.left() - margins.right();
    const int needed = addLayerButton->sizeHint().width() + std::max(0, buttonRows->horizontalSpacing()) +
                       delLayerButton->sizeHint().width();
    const bool beside = needed <= room;
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    buttonRows->getItemPosition(buttonRows->indexOf(delLayerButton), &row, &column, &rowSpan, &columnSpan);
    if (beside == (row == 0))
        return;
    buttonRows->removeWidget(delLayerButton);
    buttonRows->addWidget(delLayerButton, beside ? 0 : 1, beside ? 1 : 0, Qt::AlignLeft);
}

ToolboxGraphics::~ToolboxGraphics()
{
    delete lastUsedMenu;
    delete widget;
}

void ToolboxGraphics::buildForm()
{
    widget = makePanelWidget(host, "insertGraphicsWidget", 6);
    insertGraphicsAccordion =
        makePanelHeading(widget, "insertGraphicsAccordion",
                         graphicsFormText(QT_TRANSLATE_NOOP("insertGraphicsWidget", "Grafiken einfügen")), true);

    insertGraphicsContentWidget = new QWidget(widget);
    insertGraphicsContentWidget->setObjectName(QStringLiteral("insertGraphicsContentWidget"));
    setOpenHeight(insertGraphicsContentWidget, 374);
    auto* content = new QVBoxLayout(insertGraphicsContentWidget);
    content->setSpacing(4);
    content->setContentsMargins(4, 4, 4, 4);
    panelLayout(widget)->addWidget(insertGraphicsContentWidget);

    graphicsBox = new QGroupBox(insertGraphicsContentWidget);
    graphicsBox->setObjectName(QStringLiteral("graphicsBox"));
    graphicsBox->setMinimumSize(277, 309);
    content->addWidget(graphicsBox);
    auto* box = new QVBoxLayout(graphicsBox);
    box->setSpacing(6);

    auto* buttons = new QGridLayout;
    addLayerButton = new QToolButton(graphicsBox);
    addLayerButton->setObjectName(QStringLiteral("addLayerButton"));
    addLayerButton->setText(graphicsFormText(QT_TRANSLATE_NOOP("insertGraphicsWidget", "Grafikdatei laden...")));
    const QString addTip = graphicsFormText(QT_TRANSLATE_NOOP(
        "insertGraphicsWidget", "Eine Grafikdatei (PNG, GIF, TIF, JPEG) laden und in das Panorama einfügen..."));
    addLayerButton->setToolTip(addTip);
    addLayerButton->setStatusTip(addTip);
    addLayerButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addLayerButton->setPopupMode(QToolButton::MenuButtonPopup);
    delLayerButton = new QToolButton(graphicsBox);
    delLayerButton->setObjectName(QStringLiteral("delLayerButton"));
    delLayerButton->setText(graphicsFormText(QT_TRANSLATE_NOOP("insertGraphicsWidget", "Entfernen")));
    delLayerButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    buttons->addWidget(addLayerButton, 0, 0, Qt::AlignLeft);
    buttons->addWidget(delLayerButton, 0, 1, Qt::AlignLeft);
    buttons->setColumnStretch(2, 1);
    box->addLayout(buttons);
    buttonRows = buttons;
    graphicsBox->installEventFilter(this);

    grapicsNameLabel =
        new QLabel(graphicsFormText(QT_TRANSLATE_NOOP("insertGraphicsWidget", "Grafik x:")), graphicsBox);
    grapicsNameLabel->setObjectName(QStringLiteral("grapicsNameLabel"));
    makeBold(grapicsNameLabel);
    box->addWidget(grapicsNameLabel);
    positionLabel = new QLabel(graphicsFormText(QT_TRANSLATE_NOOP("insertGraphicsWidget", "Position:")), graphicsBox);
    positionLabel->setObjectName(QStringLiteral("positionLabel"));
    makeBold(positionLabel);
    box->addWidget(positionLabel);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    const auto valueRow = [&](int row, QLabel*& label, const char* labelName, const char* text,
                              QDoubleSpinBox*& edit, const char* editName, double step) {
        label = new QLabel(graphicsFormText(text), graphicsBox);
        label->setObjectName(QLatin1String(labelName));
        edit = new QDoubleSpinBox(graphicsBox);
        edit->setObjectName(QLatin1String(editName));
        edit->setDecimals(2);
        edit->setSingleStep(step);
        edit->setKeyboardTracking(false);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    valueRow(0, mrYawLabel, "mrYawLabel", QT_TRANSLATE_NOOP("insertGraphicsWidget", "X:"), mrYawEdit, "mrYawEdit", 0.1);
    valueRow(1, mrPitchLabel, "mrPitchLabel", QT_TRANSLATE_NOOP("insertGraphicsWidget", "Y:"), mrPitchEdit,
             "mrPitchEdit", 0.1);
    valueRow(2, mrRollLabel, "mrRollLabel", QT_TRANSLATE_NOOP("insertGraphicsWidget", "Roll:"), mrRollEdit,
             "mrRollEdit", 1.0);
    valueRow(3, mrSizeLabel, "mrSizeLabel", QT_TRANSLATE_NOOP("insertGraphicsWidget", "Größe:"), mrSizeEdit,
             "mrSizeEdit", 0.1);
    makeBold(mrSizeLabel);
    mrRollEdit->setRange(0.0, 360.0);
    mrRollEdit->setSuffix(kDegreeSuffix);

    zenithButton = new QToolButton(graphicsBox);
    zenithButton->setObjectName(QStringLiteral("zenithButton"));
    zenithButton->setToolTip(
        graphicsFormText(QT_TRANSLATE_NOOP("insertGraphicsWidget", "Grafik im Zenit platzieren, senkrecht nach oben")));
    nadirButton = new QToolButton(graphicsBox);
    nadirButton->setObjectName(QStringLiteral("nadirButton"));
    nadirButton->setToolTip(graphicsFormText(
        QT_TRANSLATE_NOOP("insertGraphicsWidget", "Grafik im Nadir platzieren, senkrecht nach unten")));
    grid->addWidget(zenithButton, 0, 2);
    grid->addWidget(nadirButton, 1, 2);
    grid->setColumnStretch(1, 1);
    box->addLayout(grid);

    projectionLabel =
        new QLabel(graphicsFormText(QT_TRANSLATE_NOOP("insertGraphicsWidget", "Art der Projektion:")), graphicsBox);
    projectionLabel->setObjectName(QStringLiteral("projectionLabel"));
    box->addWidget(projectionLabel);
    typeBox = new QComboBox(graphicsBox);
    typeBox->setObjectName(QStringLiteral("typeBox"));
    typeBox->addItems({graphicsFormText(QT_TRANSLATE_NOOP("insertGraphicsWidget", "Planar (2D)")),
                       graphicsFormText(QT_TRANSLATE_NOOP("insertGraphicsWidget", "Räumlich (3D)"))});
    const QString cylinderTip =
        graphicsFormText(QT_TRANSLATE_NOOP("insertGraphicsWidget", "Panorama wird auf eine Zylinderform projiziert."));
    typeBox->setToolTip(cylinderTip);
    typeBox->setStatusTip(cylinderTip);
    box->addWidget(typeBox);
    box->addStretch(1);

    graphicsPrBox =
        new QGroupBox(graphicsFormText(QT_TRANSLATE_NOOP("insertGraphicsWidget", "Ziel-Projektion des Panoramas")),
                      insertGraphicsContentWidget);
    graphicsPrBox->setObjectName(QStringLiteral("graphicsPrBox"));
    // Its height is its content's: the title and the whole combo box, in
    // every font and style (a fixed height cut the box in half).
    graphicsPrBox->setFixedWidth(277);
    graphicsPrBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QString schemeTip = graphicsFormText(
        QT_TRANSLATE_NOOP("insertGraphicsWidget", "Schema der Projektion beim Erstellen und Betrachten"));
    graphicsPrBox->setToolTip(schemeTip);
    graphicsPrBox->setStatusTip(schemeTip);
    auto* projection = new QVBoxLayout(graphicsPrBox);
    graphicsProjBox = new QComboBox(graphicsPrBox);
    graphicsProjBox->setObjectName(QStringLiteral("graphicsProjBox"));
    graphicsProjBox->addItems({graphicsFormText(QT_TRANSLATE_NOOP("insertGraphicsWidget", "Sphärisch")),
                               graphicsFormText(QT_TRANSLATE_NOOP("insertGraphicsWidget", "Zylindrisch"))});
    graphicsProjBox->setToolTip(cylinderTip);
    graphicsProjBox->setStatusTip(cylinderTip);
    projection->addWidget(graphicsProjBox);
    content->addWidget(graphicsPrBox);
    content->addStretch(1);

    QWidget::setTabOrder(insertGraphicsAccordion, addLayerButton);
    QWidget::setTabOrder(addLayerButton, delLayerButton);
    QWidget::setTabOrder(delLayerButton, mrYawEdit);
    QWidget::setTabOrder(mrYawEdit, mrPitchEdit);
    QWidget::setTabOrder(mrPitchEdit, zenithButton);
    QWidget::setTabOrder(zenithButton, nadirButton);
    QWidget::setTabOrder(nadirButton, mrRollEdit);
    QWidget::setTabOrder(mrRollEdit, mrSizeEdit);
    QWidget::setTabOrder(mrSizeEdit, typeBox);
    QWidget::setTabOrder(typeBox, graphicsProjBox);
}

QWidget* ToolboxGraphics::panelWidget()
{
    return widget;
}

void ToolboxGraphics::setUnits(bool projected, double planarSizeMaximum)
{
    for (QDoubleSpinBox* box : {mrYawEdit, mrPitchEdit, mrSizeEdit}) {
        const QSignalBlocker quiet(box);
        box->setSuffix(projected ? kDegreeSuffix : kPercentSuffix);
    }
    const QSignalBlocker quietYaw(mrYawEdit), quietPitch(mrPitchEdit), quietSize(mrSizeEdit);
    if (projected) {
        mrYawEdit->setRange(0.0, 360.0);
        mrPitchEdit->setRange(-90.0, 90.0);
        mrSizeEdit->setRange(0.0, 165.0);
        mrYawLabel->setText(tr("Pan:"));
        mrPitchLabel->setText(tr("Tilt:"));
    } else {
        mrYawEdit->setRange(0.0, 100.0);
        mrPitchEdit->setRange(0.0, 100.0);
        mrSizeEdit->setRange(0.0, planarSizeMaximum);
        mrYawLabel->setText(tr("X:"));
        mrPitchLabel->setText(tr("Y:"));
    }
}

void ToolboxGraphics::loadFromCurrent(ProjectDocument* document)
{
    PanoramaBase* panorama = document ? document->panorama.get() : nullptr;
    if (!panorama || !panorama->options || !document->modeController)
        return;
    loading = true;
    const bool multi = isMultiRow(panorama);
    const bool plain = panorama->kind == kPanoramaPlanar;
    if (multi) {
        graphicsPrBox->setVisible(true);
        const QSignalBlocker quiet(graphicsProjBox);
        graphicsProjBox->setCurrentIndex(static_cast<PanoramaMultiRow*>(panorama)->spherical ? 0 : 1);
        projectionLabel->setVisible(true);
        typeBox->setVisible(true);
        // A multi-row panorama can always take a graphic at a pole:
        // addPoleGraphic makes it spherical first.
        zenithButton->setVisible(true);
        nadirButton->setVisible(true);
    } else {
        graphicsPrBox->setVisible(false);
        projectionLabel->setVisible(!plain);
        typeBox->setVisible(!plain);
        // The range record is packed: its members are read one by one.
        const double tiltSpan = panorama->angleRange.extent[3] - panorama->angleRange.extent[2];
        const bool sphere = !plain && panorama->options->layout.fullCircle && tiltSpan > 179.9;
        zenithButton->setVisible(sphere);
        nadirButton->setVisible(sphere);
    }

    const int32_t i = document->modeController->currentIndex;
    delLayerButton->setEnabled(i >= 0);
    const std::initializer_list<QWidget*> values{mrYawEdit,  mrPitchEdit,  mrRollEdit,  mrSizeEdit,
                                                 mrYawLabel, mrPitchLabel, mrRollLabel, mrSizeLabel};
    if (i < 0) {
        grapicsNameLabel->hide();
        for (QDoubleSpinBox* box : {mrYawEdit, mrPitchEdit, mrRollEdit})
            setBlocked(box, 0.0);
        for (QWidget* w : values)
            w->setEnabled(false);
        {
            const QSignalBlocker quiet(typeBox);
            typeBox->setCurrentIndex(0);
        }
        typeBox->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{projectionLabel, zenithButton, nadirButton})
            w->setEnabled(false);
    } else {
        grapicsNameLabel->setText(formatPanelText(tr("Grafik %d:"), int(i + 1)));
        grapicsNameLabel->show();
        for (QWidget* w : values)
            w->setEnabled(true);
        zenithButton->setEnabled(true);
        nadirButton->setEnabled(true);
        InsertedGraphics* list = panorama->graphics.get();
        if (list && size_t(i) < list->items.size() && list->items[size_t(i)]) {
            const InsertedGraphic& g = *list->items[size_t(i)];
            double w = 1.0, h = 1.0;
            graphicSize(g, w, h);
            const double r = std::min(h / w, 1.0);
            const double planarMaximum = multi ? 50.0 : (panorama->options->layout.fullCircle ? 50.0 : 100.0) / r;
            const bool projected = g.projected() && g.image;
            setUnits(projected, planarMaximum);
            if (projected) {
                const CameraGeometry& c = g.image->geometry;
                setBlocked(mrYawEdit, c.yaw);
                setBlocked(mrPitchEdit, c.pitch);
                setBlocked(mrRollEdit, c.roll);
                setBlocked(mrSizeEdit, c.fieldOfView);
            } else {
                setBlocked(mrYawEdit, g.position[0] * 100.0);
                setBlocked(mrPitchEdit, g.position[1] * 100.0);
                setBlocked(mrRollEdit, g.size[1] / kDegree);
                setBlocked(mrSizeEdit, g.size[0] * 100.0);
            }
            if (!plain) {
                typeBox->setEnabled(true);
                projectionLabel->setEnabled(true);
            }
            const QSignalBlocker quiet(typeBox);
            typeBox->setCurrentIndex(g.projected() ? 1 : 0);
        }
    }
    loading = false;
}

// ---- Slots ------------------------------------------------------------------------------

void ToolboxGraphics::nadirButtonClicked()
{
    addPoleGraphic(false);
}

void ToolboxGraphics::zenithButtonClicked()
{
    addPoleGraphic(true);
}

void ToolboxGraphics::addLayerButtonClicked()
{
    addGraphicFile(std::wstring());
}

void ToolboxGraphics::delLayerButtonClicked()
{
    const PanelDocument d = currentPanelDocument();
    if (!d)
        return;
    int32_t i = -1;
    if (currentGraphic(d, &i)) {
        auto& items = d.panorama->graphics->items;
        // The entry releases its image as it goes.
        items.erase(items.begin() + i);
    }
    d.window->setCurrentItem(-1);
    updateHostNavigation();
    d.window->invalidateView(6);
}

void ToolboxGraphics::graphicsProjBoxIndexChanged(int index)
{
    const PanelDocument d = currentPanelDocument();
    PanoramaMultiRow* multi = d ? d.multiRow() : nullptr;
    if (!multi || !d.panorama->graphics)
        return;
    if (index == 0 && !multi->spherical) {
        d.panorama->graphics->setLayout(true);
        multi->spherical = true;
    } else if (index == 1 && multi->spherical) {
        d.panorama->graphics->setLayout(false);
        multi->spherical = false;
    } else {
        return;
    }
    int32_t w = 0, h = 0;
    d.panorama->canvasSize(w, h);
    if (d.window->viewState)
        d.window->viewState->updateScrollRange();
    if (d.window->renderer)
        d.window->renderer->overview();
    d.window->invalidateView(6);
    updateHostNavigation();
}

void ToolboxGraphics::graphicsTypeBoxIndexChanged(int index)
{
    const PanelDocument d = currentPanelDocument();
    int32_t i = -1;
    if (!d || d.panorama->kind == kPanoramaPlanar || !currentGraphic(d, &i))
        return;
    bool spherical = true;
    double extent[4] = {0.0, 360.0, -90.0, 90.0};
    if (PanoramaMultiRow* multi = d.multiRow()) {
        spherical = multi->spherical;
        if (!spherical) {
            extent[2] = -80.0;
            extent[3] = 80.0;
        }
    } else {
        spherical = d.panorama->options->layout.spherical != 0;
        std::memcpy(extent, &d.panorama->angleRange.extent, sizeof extent);
    }
    if (d.panorama->graphics->convertKind(i, index == 1, spherical, extent)) {
        d.window->invalidateView(6);
        updateHostNavigation();
    }
}

void ToolboxGraphics::placementChanged(int which, double value)
{
    if (loading)
        return;
    const PanelDocument d = currentPanelDocument();
    InsertedGraphic* g = currentGraphic(d);
    if (!g)
        return;
    if (g->projected() && g->image) {
        CameraGeometry& c = g->image->geometry;
        (which == 0 ? c.yaw : which == 1 ? c.pitch : c.roll) = value;
    } else if (which == 2) {
        g->size[1] = value * kDegree;
    } else {
        g->position[which] = value * 0.01;
    }
    d.window->invalidateView(6);
}

void ToolboxGraphics::graphicsYawEditValueChanged(double value)
{
    placementChanged(0, value);
}

void ToolboxGraphics::graphicsPitchEditValueChanged(double value)
{
    placementChanged(1, value);
}

void ToolboxGraphics::graphicsRollEditValueChanged(double value)
{
    placementChanged(2, value);
}

void ToolboxGraphics::graphicsSizeEditValueChanged(double value)
{
    if (loading)
        return;
    const PanelDocument d = currentPanelDocument();
    InsertedGraphic* g = currentGraphic(d);
    if (!g)
        return;
    double w = 1.0, h = 1.0;
    graphicSize(*g, w, h);
    if (g->projected() && g->image) {
        // The box holds the horizontal field of view; the vertical one
        // must stay within what the projection can show.
        const double vertical = 2.0 * std::atan(std::tan(value * kDegree / 2.0) * h / w) / kDegree;
        if (vertical < 0.099999 || vertical > 165.00001) {
            const double held = std::clamp(vertical, 0.1, 165.0);
            value = 2.0 * std::atan(std::tan(held * kDegree / 2.0) * w / h) / kDegree;
            setBlocked(mrSizeEdit, value);
        }
        g->image->geometry.fieldOfView = value;
    } else {
        double s = value * 0.01;
        const double limit = (isMultiRow(d.panorama) ? 0.5 : 1.0) / std::max(h / w, 1.0);
        if (s > limit + 0.00001) {
            setBlocked(mrSizeEdit, limit * 100.0);
            s = limit;
        }
        g->size[0] = s;
    }
    d.window->invalidateView(6);
}

void ToolboxGraphics::lastUsedMenu_aboutToShow()
{
    for (size_t k = 0; k < lastUsedEntries.size(); ++k) {
        const QString path = QString::fromStdWString(graphicsLastUsed[k]);
        const QString name = QFileInfo(path).fileName();
        lastUsedEntries[k]->setText(name);
        lastUsedEntries[k]->setData(path);
        lastUsedEntries[k]->setVisible(!name.isEmpty());
    }
}

void ToolboxGraphics::lastUsedClicked()
{
    const auto found = std::find(lastUsedEntries.begin(), lastUsedEntries.end(), sender());
    if (found == lastUsedEntries.end())
        return;
    addGraphicFile((*found)->data().toString().toStdWString());
}

// ---- Inserting and placing ------------------------------------------------------------------

void ToolboxGraphics::addGraphicFile(const std::wstring& file)
{
    const PanelDocument d = currentPanelDocument();
    if (!d || !d.panorama->graphics)
        return;
    MDIChildWin* window = d.window;
    double x = 0.5, y = 0.5, size = 0.2;
    int32_t vw = 0, vh = 0;
    if (window->canvas) {
        vw = window->canvas->viewport()->width();
        vh = window->canvas->viewport()->height();
    }
    if (PanoramaMultiRow* multi = d.multiRow(); multi && d.document->state.viewTab == 1) {
        // The camera knows its viewport once the view has been painted;
        // before that there is no centre to map.
        Renderer3D* renderer = window->renderer3D();
        if (renderer && renderer->camera.width > 0 && renderer->camera.height > 0) {
            const ViewCamera& camera = renderer->camera;
            viewPointToLayout(camera, camera.width / 2, camera.height / 2, multi->spherical, x, y);
            size = camera.fov / 1800.0;
        }
    } else if (window->viewState) {
        const ViewState& view = *window->viewState;
        int32_t W = 0, H = 0;
        d.panorama->canvasSize(W, H);
        // Before the first layout the canvas has no size to take fractions of.
        if (W > 0 && H > 0) {
            int32_t cx = view.screenToPanoX(vw / 2);
            int32_t cy = view.screenToPanoY(vh / 2);
            // A canvas narrower (or lower) than the viewport: the centre of
            // the part that shows.
            if (view.screenToPanoX(vw) > W)
                cx = view.screenToPanoX(view.panoToScreenX(W) / 2);
            if (view.screenToPanoY(vh) > H)
                cy = view.screenToPanoY(view.panoToScreenY(H) / 2);
            x = double(cx) / W;
            y = double(cy) / H;
            const double left = double(view.screenToPanoX(0)) / W;
            size = (x - left) * 0.4;
        }
    }

    std::wstring path = file;
    InsertedGraphics& list = *d.panorama->graphics;
    const int32_t index = list.addFromFile(x, y, size, path);
    window->setCurrentItem(index);
    for (size_t k = 0; k < list.items.size(); ++k)
        if (list.items[k] && list.items[k]->image)
            list.items[k]->image->selected = int32_t(k) == index;
    updateHostNavigation();
    graphicsSizeEditValueChanged(mrSizeEdit->value());

    std::array<std::wstring, 4>& used = graphicsLastUsed;
    if (index < 0) {
        for (std::wstring& entry : used)
            if (entry == path)
                entry.clear();
        for (int pass = 0; pass < 3; ++pass)
            for (size_t k = 0; k + 1 < used.size(); ++k)
                if (used[k].empty() && !used[k + 1].empty())
                    std::swap(used[k], used[k + 1]);
    } else if (std::find(used.begin(), used.end(), path) == used.end()) {
        std::move_backward(used.begin(), used.end() - 1, used.end());
        used[0] = path;
    }
    window->invalidateView(6);
}

void ToolboxGraphics::addPoleGraphic(bool zenith)
{
    const PanelDocument d = currentPanelDocument();
    InsertedGraphic* g = currentGraphic(d);
    if (!g || !g->image)
        return;
    g->flag = 1;
    CameraGeometry& c = g->image->geometry;
    c.yaw = 180.0;
    c.pitch = zenith ? 90.0 : -90.0;
    c.roll = 0.0;
    c.fieldOfView = 20.0;
    if (PanoramaMultiRow* multi = d.multiRow()) {
        if (!multi->spherical) {
            d.panorama->graphics->setLayout(true);
            multi->spherical = true;
            int32_t w = 0, h = 0;
            d.panorama->canvasSize(w, h);
        }
        Renderer3D* renderer = d.window->renderer3D();
        if (d.document->state.viewTab == 1 && renderer)
            renderer->setViewDirection(c.yaw * kDegree, c.pitch * kDegree, d.window->viewState.get());
        else if (mainWindow)
            mainWindow->on_actionOverview_triggered();
    }
    updateHostNavigation();
    d.window->invalidateView(6);
}

} // namespace vdr
