#include "ui/tools/ToolboxDetails.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "app/AppSettings.h"
#include "image/Geometry.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaSingleRow.h"
#include "ui/MDIChildWin.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/UiCallbacks.h"
#include "ui/tools/PanelDocument.h"
#include "ui/tools/PanelForm.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/AccordionButton.h"
#include "ui/widgets/DpiScale.h"
#include "view/ViewState.h"

namespace vdr {

using singlerow::DetailTile;
using singlerow::PairDetails;

int nextDetailTile(const std::vector<DetailTile>& tiles, int from)
{
    if (from < 0 || size_t(from) >= tiles.size())
        return -1;
    const DetailTile& s = tiles[size_t(from)];
    int found = -1;
    int32_t bestLeft = 1000000;
    for (size_t t = 0; t < tiles.size(); ++t)
        if (tiles[t].y0 == s.y0 && tiles[t].x0 > s.x0 && tiles[t].x0 < bestLeft) {
            bestLeft = tiles[t].x0;
            found = int(t);
        }
    if (found >= 0)
        return found;
    int32_t top = 1000000;
    int32_t left = 1000000;
    for (size_t t = 0; t < tiles.size(); ++t)
        if (tiles[t].y0 > s.y0 && tiles[t].y0 <= top && tiles[t].x0 <= left) {
            top = tiles[t].y0;
            left = tiles[t].x0;
            found = int(t);
        }
    return found;
}

int previousDetailTile(const std::vector<DetailTile>& tiles, int from)
{
    if (from < 0 || size_t(from) >= tiles.size())
        return -1;
    const DetailTile& s = tiles[size_t(from)];
    int found = -1;
    int32_t bestLeft = -1;
    for (size_t t = 0; t < tiles.size(); ++t)
        if (tiles[t].y0 == s.y0 && tiles[t].x0 < s.x0 && tiles[t].x0 > bestLeft) {
            bestLeft = tiles[t].x0;
            found = int(t);
        }
    if (found >= 0)
        return found;
    int32_t top = -1;
    int32_t left = -1;
    for (size_t t = 0; t < tiles.size(); ++t)
        if (tiles[t].y0 < s.y0 && tiles[t].y0 >= top && tiles[t].x0 >= left) {
            top = tiles[t].y0;
            left = tiles[t].x0;
            found = int(t);
        }
    return found;
}

namespace {

const char* const kIconUp = ":/details/BMPS/png/DETAIL1.png";
const char* const kIconRight = ":/details/BMPS/png/DETAIL2.png";
const char* const kIconDown = ":/details/BMPS/png/DETAIL3.png";
const char* const kIconLeft = ":/details/BMPS/png/DETAIL4.png";
const char* const kIconReset = ":/details/BMPS/png/NULL.png";

// The current overlap's record with what the operations need of it.
struct CurrentPair {
    PanelDocument document;
    singlerow::PanoramaSingleRow* panorama = nullptr;
    PairDetails* pair = nullptr;
    int index = -1;
};

CurrentPair currentPair()
{
    CurrentPair c;
    c.document = currentPanelDocument();
    c.panorama = c.document ? c.document.singleRow() : nullptr;
    if (!c.panorama)
        return c;
    c.index = c.document.controller->currentIndex;
    c.pair = currentPairOf(c.document.document);
    return c;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setStatusTip(tip);
    return button;
}

QPushButton* makeArrow(QWidget* parent, const char* name, const char* icon, const QString& tip)
{
    QPushButton* button = makeButton(parent, name, QString(), tip);
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(34, 30);
    return button;
}

QString offsetText(const std::vector<DetailTile>& tiles, const std::vector<int32_t>& selected)
{
    if (selected.size() >= 2)
        return ToolboxDetails::tr("Offset X: -  Y: - Pixel");
    int dx = 0, dy = 0;
    if (!selected.empty() && selected[0] >= 0 && size_t(selected[0]) < tiles.size()) {
        dx = tiles[size_t(selected[0])].dx;
        dy = tiles[size_t(selected[0])].dy;
    }
    return formatPanelText(ToolboxDetails::tr("Offset X: %d  Y: %d Pixel"), dx, dy);
}

} // namespace

ToolboxDetails::ToolboxDetails(ToolboxDialog* hostWindow) : ToolboxBase(hostWindow)
{
    buildForm();
    bindPanelSection(detailsAccordion, detailsContentWidget, widget, host);
    tileUpButton->setProperty("dark", false);
    connect(tileDiffBox, &QCheckBox::clicked, this, &ToolboxDetails::tileDiffBoxClicked);
    connect(tilesNullButton, &QPushButton::clicked, this, &ToolboxDetails::tilesNullButtonClicked);
    connect(tilesResetButton, &QPushButton::clicked, this, &ToolboxDetails::tilesResetButtonClicked);
    connect(tileNextButton, &QPushButton::clicked, this, &ToolboxDetails::tileNextButtonClicked);
    connect(tilePrevButton, &QPushButton::clicked, this, &ToolboxDetails::tilePrevButtonClicked);
    connect(tileLeftButton, &QPushButton::clicked, this, &ToolboxDetails::tileLeftButtonClicked);
    connect(tileRightButton, &QPushButton::clicked, this, &ToolboxDetails::tileRightButtonClicked);
    connect(tileUpButton, &QPushButton::clicked, this, &ToolboxDetails::tileUpButtonClicked);
    connect(tileDownButton, &QPushButton::clicked, this, &ToolboxDetails::tileDownButtonClicked);
    connect(tileResetButton, &QPushButton::clicked, this, &ToolboxDetails::tileResetButtonClicked);
    updateStyle(false);
}

ToolboxDetails::~ToolboxDetails()
{
    delete widget;
}

void ToolboxDetails::buildForm()
{
    const auto formText = [](const char* text) { return QCoreApplication::translate("detailsWidget", text); };
    widget = makePanelWidget(host, "detailsWidget", 6);
    detailsAccordion = makePanelHeading(widget, "detailsAccordion",
                                        formText(QT_TRANSLATE_NOOP("detailsWidget", "Details bearbeiten")), true);

    detailsContentWidget = new QGroupBox(widget);
    detailsContentWidget->setObjectName(QStringLiteral("detailsContentWidget"));
    setOpenHeight(detailsContentWidget, 231);
    panelLayout(widget)->addWidget(detailsContentWidget);
    auto* grid = new QGridLayout(detailsContentWidget);
    grid->setVerticalSpacing(4);

    label = new QLabel(formText(QT_TRANSLATE_NOOP("detailsWidget", "Kachel verschieben:")), detailsContentWidget);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QString vertical = formText(QT_TRANSLATE_NOOP("detailsWidget", "Kachelpaar vertikal zueinander verschieben"));
    const QString horizontal =
        formText(QT_TRANSLATE_NOOP("detailsWidget", "Kachelpaar horizontal zueinander verschieben"));
    tileUpButton = makeArrow(detailsContentWidget, "tileUpButton", kIconUp, vertical);
    tileLeftButton = makeArrow(detailsContentWidget, "tileLeftButton", kIconLeft, horizontal);
    tileResetButton =
        makeArrow(detailsContentWidget, "tileResetButton", kIconReset,
                  formText(QT_TRANSLATE_NOOP("detailsWidget", "Position des aktuellen Kachelpaares zurücksetzen")));
    tileRightButton = makeArrow(detailsContentWidget, "tileRightButton", kIconRight, horizontal);
    tileDownButton = makeArrow(detailsContentWidget, "tileDownButton", kIconDown, vertical);

    tileLabel2 =
        new QLabel(formText(QT_TRANSLATE_NOOP("detailsWidget", "Bild 1 und 2, Kachel 1")), detailsContentWidget);
    tileLabel2->setObjectName(QStringLiteral("tileLabel2"));
    makeBold(tileLabel2);
    tilePrevButton =
        makeButton(detailsContentWidget, "tilePrevButton", formText(QT_TRANSLATE_NOOP("detailsWidget", "Vorherige")),
                   formText(QT_TRANSLATE_NOOP("detailsWidget", "Vorherige Kachel")));
    tileNextButton =
        makeButton(detailsContentWidget, "tileNextButton", formText(QT_TRANSLATE_NOOP("detailsWidget", "Nächste")),
                   formText(QT_TRANSLATE_NOOP("detailsWidget", "Nächste Kachel")));
    tileLabel =
        new QLabel(formText(QT_TRANSLATE_NOOP("detailsWidget", "Offset X: 0 Y: 0 Pixel")), detailsContentWidget);
    tileLabel->setObjectName(QStringLiteral("tileLabel"));
    tilesNullButton = makeButton(detailsContentWidget, "tilesNullButton",
                                 formText(QT_TRANSLATE_NOOP("detailsWidget", "Alle Kacheln auf 0/0")),
                                 formText(QT_TRANSLATE_NOOP("detailsWidget", "Alle Kacheln auf Nullstellung setzen")));
    tilesResetButton = makeButton(
        detailsContentWidget, "tilesResetButton", formText(QT_TRANSLATE_NOOP("detailsWidget", "Kacheln zurücksetzen")),
        formText(QT_TRANSLATE_NOOP("detailsWidget",
                                   "Alle Kacheln in aktueller Überlappung auf Ausgangsposition zurücksetzen")));
    tileDiffBox =
        new QCheckBox(formText(QT_TRANSLATE_NOOP("detailsWidget", "Differenz-Ansicht zeigen")), detailsContentWidget);
    tileDiffBox->setObjectName(QStringLiteral("tileDiffBox"));

    // The cross: up above, down below, left and right beside the reset.
    auto* cross = new QGridLayout;
    cross->setSpacing(2);
    cross->addWidget(tileUpButton, 0, 1);
    cross->addWidget(tileLeftButton, 1, 0);
    cross->addWidget(tileResetButton, 1, 1);
    cross->addWidget(tileRightButton, 1, 2);
    cross->addWidget(tileDownButton, 2, 1);
    grid->addWidget(label, 0, 0, 3, 1);
    grid->addLayout(cross, 0, 1, 3, 1);
    grid->addWidget(tileLabel2, 3, 0, 1, 2);
    auto* steps = new QHBoxLayout;
    steps->addWidget(tilePrevButton);
    steps->addWidget(tileNextButton);
    grid->addLayout(steps, 4, 0, 1, 2);
    grid->addWidget(tileLabel, 5, 0, 1, 2);
    // One over the other: side by side their texts need more than the
    // panel's width.
    auto* resets = new QVBoxLayout;
    resets->setSpacing(2);
    resets->addWidget(tilesNullButton);
    resets->addWidget(tilesResetButton);
    grid->addLayout(resets, 6, 0, 1, 2);
    grid->addWidget(tileDiffBox, 7, 0, 1, 2);
    // The form's height, or what the rows need in a larger font; in 96-dpi
    // pixels, as the section heights are scaled to the screen.
    const double scale = dpiScaleFactor(detailsContentWidget);
    grid->invalidate();
    setOpenHeight(detailsContentWidget, std::max(231, int(std::ceil(grid->minimumSize().height() / scale))));

    const QWidget* order[] = {detailsAccordion, tilePrevButton,  tileNextButton,  tileUpButton,
                              tileRightButton,  tileDownButton,  tileLeftButton,  tileResetButton,
                              tilesNullButton,  tilesResetButton, tileDiffBox};
    for (size_t k = 1; k < std::size(order); ++k)
        QWidget::setTabOrder(const_cast<QWidget*>(order[k - 1]), const_cast<QWidget*>(order[k]));
}

QWidget* ToolboxDetails::panelWidget()
{
    return widget;
}

void ToolboxDetails::updateStyle(bool)
{
    const bool dark = appSettings.form.winDarkMode4;
    const bool inverted = tileUpButton->property("dark").toBool();
    if (dark == inverted)
        return;
    for (QPushButton* button : {tileUpButton, tileDownButton, tileLeftButton, tileRightButton, tileResetButton})
        invertButtonIcon(button);
    tileUpButton->setProperty("dark", dark);
}

void ToolboxDetails::loadFromCurrent(ProjectDocument* document)
{
    const PairDetails* record = currentPairOf(document);
    if (!record)
        return;
    const PairDetails& pair = *record;
    const int i = document->modeController->currentIndex;
    const std::vector<DetailTile>& tiles = pair.tiles;
    const int s = pair.selectedTiles.empty() ? -1 : pair.selectedTiles[0];
    const size_t n = pair.selectedTiles.size();
    const bool valid = s >= 0 && size_t(s) < tiles.size();

    for (QPushButton* button : {tileResetButton, tileLeftButton, tileRightButton, tileUpButton, tileDownButton})
        button->setEnabled(s != -1);
    // Enabled by stored order, while stepping follows reading order.
    tileNextButton->setEnabled(s >= 0 && int64_t(s) < int64_t(tiles.size()) - 1);
    tilePrevButton->setEnabled(s > 0);
    tileLabel->setEnabled(s >= 0);
    tileLabel->setText(offsetText(tiles, pair.selectedTiles));

    if (n < 2) {
        int k = 0;
        if (valid)
            for (size_t t = 0; t < tiles.size(); ++t) {
                if (int(t) == s)
                    continue;
                const DetailTile& a = tiles[t];
                const DetailTile& b = tiles[size_t(s)];
                if (a.y0 < b.y0 || (a.y0 == b.y0 && a.x0 < b.x0))
                    ++k;
            }
        tileLabel2->setText(formatPanelText(tr("Bild %d und %d, Kachel %d"), i + 1, i + 2, k + 1));
    } else {
        tileLabel2->setText(formatPanelText(tr("Bild %d und %d"), i + 1, i + 2));
    }
    tileDiffBox->setChecked(detailDifferenceMode);
    updateStyle(false);
}

void ToolboxDetails::afterAllTilesChanged(PairDetails& pair)
{
    for (size_t t = 0; t < pair.tiles.size(); ++t)
        pair.renderTileOverlay(uint32_t(t));
    updateHostNavigation();
    if (MDIChildWin* window = currentPanelDocument().window)
        window->invalidateView(6);
    sendPreviewRefreshEvent();
}

void ToolboxDetails::tileDiffBoxClicked()
{
    detailDifferenceMode = tileDiffBox->isChecked();
    const PanelDocument current = currentPanelDocument();
    if (!current.window)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    if (PairDetails* pair = currentPairOf(current.document))
        for (size_t t = 0; t < pair->tiles.size(); ++t)
            pair->renderTileOverlay(uint32_t(t));
    current.window->invalidateView(6);
    sendPreviewRefreshEvent();
}

void ToolboxDetails::tilesNullButtonClicked()
{
    const CurrentPair c = currentPair();
    if (!c.pair)
        return;
    for (DetailTile& tile : c.pair->tiles)
        tile.dx = tile.dy = 0;
    afterAllTilesChanged(*c.pair);
}

void ToolboxDetails::tilesResetButtonClicked()
{
    const CurrentPair c = currentPair();
    // Without the alignment's tiles (the edit has ended) there is nothing to
    // go back to: copying would empty the overlap under its selection.
    if (!c.pair || c.pair->savedTiles.size() < c.pair->tiles.size() || c.pair->savedTiles.empty())
        return;
    c.pair->tiles = c.pair->savedTiles;
    afterAllTilesChanged(*c.pair);
}

void ToolboxDetails::stepSelection(bool next)
{
    const CurrentPair c = currentPair();
    if (!c.pair || c.pair->selectedTiles.empty() || c.pair->selectedTiles[0] < 0)
        return;
    const int from = c.pair->selectedTiles[0];
    const int to = next ? nextDetailTile(c.pair->tiles, from) : previousDetailTile(c.pair->tiles, from);
    if (to < 0)
        return;
    c.pair->selectedTiles.assign(1, to);
    updateHostNavigation();
    c.document.window->invalidateView(6);
}

void ToolboxDetails::tileNextButtonClicked()
{
    stepSelection(true);
}

void ToolboxDetails::tilePrevButtonClicked()
{
    stepSelection(false);
}

void ToolboxDetails::moveTile(int direction)
{
    if (direction >= 0 && direction <= 3)
        changeSelectedTiles(direction);
}

void ToolboxDetails::tileLeftButtonClicked()
{
    moveTile(2);
}

void ToolboxDetails::tileRightButtonClicked()
{
    moveTile(3);
}

void ToolboxDetails::tileUpButtonClicked()
{
    moveTile(0);
}

void ToolboxDetails::tileDownButtonClicked()
{
    moveTile(1);
}

void ToolboxDetails::tileResetButtonClicked()
{
    changeSelectedTiles(-1);
}

void ToolboxDetails::changeSelectedTiles(int direction)
{
    const CurrentPair c = currentPair();
    if (!c.pair)
        return;
    const InputImages& images = c.panorama->images;
    if (size_t(c.index) + 1 >= images.size() || !images[size_t(c.index)] || !images[size_t(c.index) + 1])
        return;
    const PanoImage* left = images[size_t(c.index)]->workImage.get();
    const PanoImage* right = images[size_t(c.index) + 1]->workImage.get();
    PairDetails& pair = *c.pair;
    if (!left || !right || pair.selectedTiles.empty() || pair.selectedTiles[0] < 0)
        return;
    const bool reset = direction < 0;
    if (reset && pair.savedTiles.size() < pair.tiles.size())
        return;

    const ViewState* view = c.document.window->viewState.get();
    trect changed{10000, 10000, 0, 0};
    for (const int32_t t : pair.selectedTiles) {
        if (t < 0 || size_t(t) >= pair.tiles.size())
            continue;
        DetailTile& tile = pair.tiles[size_t(t)];
        const DetailTile before = tile;
        switch (direction) {
        case 0:
            ++tile.dy;
            break;
        case 1:
            --tile.dy;
            break;
        case 2:
            ++tile.dx;
            break;
        case 3:
            --tile.dx;
            break;
        default:
            tile = pair.savedTiles[size_t(t)];
            break;
        }
        pair.renderTileOverlay(uint32_t(t));
        if (view) {
            trect r;
            view->pairScreenRect(*left, *right, pair, r, before, tile);
            changed.left = std::min(changed.left, r.left);
            changed.top = std::min(changed.top, r.top);
            changed.right = std::max(changed.right, r.right);
            changed.bottom = std::max(changed.bottom, r.bottom);
        }
    }
    tileLabel->setText(offsetText(pair.tiles, pair.selectedTiles.size() == 1 ? pair.selectedTiles
                                                                             : std::vector<int32_t>{-1, -1}));
    if ((changed.right > 1 || changed.bottom > 1) && c.document.window->canvas)
        c.document.window->canvas->viewport()->repaint(changed.left, changed.top, changed.right - changed.left,
                                                       changed.bottom - changed.top);
    sendPreviewRefreshEvent();
}

} // namespace vdr
