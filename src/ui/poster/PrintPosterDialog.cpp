#include "ui/poster/PrintPosterDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/ProgramFolders.h"
#include "app/TrFormat.h"
#include "image/StreamImage.h"
#include "platform/IniFile.h"
#include "ui/KorvaneQT.h"
#include "ui/poster/PosterLengths.h"
#include "ui/poster/PrinterChoice.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/ScrollCanvasWidget.h"
#include "ui/widgets/SvgIconTable.h"

namespace vdr {

namespace {

constexpr wchar_t kSection[] = L"Print";
// The smallest side of the image on the poster, in device pixels.
constexpr int32_t kMinimumSide = 8;

// The width and height handlers write into each other's field; neither may
// react to the other's write.
bool sizeFieldsGuard = false;

using poster::trObject;
using poster::truncated;

// A stored double: not a number or negative is 0, above the limit is the
// limit.
double correctedSetting(double value, double limit)
{
    if (!(value >= 0))
        return 0;
    return std::min(value, limit);
}

// The image's horizontal over its vertical resolution.
double aspectFactor(const PosterPlacement& p)
{
    return p.resolutionX == 0 || p.resolutionY == 0 ? 1.0 : double(p.resolutionX) / double(p.resolutionY);
}

} // namespace

namespace {

// The boxes under the preview place their widgets by hand, for a narrower
// font than many systems have: a widget whose text needs more room grows,
// the widgets to its right that stand beside it (a unit box beside two
// rows as well) move on by as much, and the box grows with its widest row.
// Widgets that fit stay where they are.
void fitPlacedRows(QWidget* box)
{
    struct Placed {
        QWidget* widget = nullptr;
        QRect original;
        int shift = 0;
        int growth = 0;
    };
    std::vector<Placed> placed;
    for (QObject* child : box->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            placed.push_back({w, w->geometry()});
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.original.x() < b.original.x(); });
    // Beside: sharing more than a quarter of the lower one's height, so that
    // rows a pixel apart stay apart.
    const auto beside = [](const QRect& a, const QRect& b) {
        const int shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
        return shared * 4 > std::min(a.height(), b.height());
    };
    int right = 0;
    for (size_t k = 0; k < placed.size(); ++k) {
        Placed& p = placed[k];
        for (size_t j = 0; j < k; ++j)
            if (placed[j].original.right() < p.original.left() && beside(placed[j].original, p.original))
                p.shift = std::max(p.shift, placed[j].shift + placed[j].growth);
        QWidget* w = p.widget;
        QRect g = p.original.translated(p.shift, 0);
        const bool text = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                          qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w);
        const int needed = text ? w->sizeHint().width() : g.width();
        if (needed > g.width()) {
            p.growth = needed - g.width();
            g.setWidth(needed);
            w->setMaximumWidth(std::max(w->maximumWidth(), needed));
        }
        w->setGeometry(g);
        right = std::max(right, g.right() + 1);
    }
    if (right + 4 > box->minimumWidth())
        box->setMinimumWidth(right + 4);
}

// The frame the window manager put round a shown window; none before.
QMargins windowFrame(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {std::max(0, inner.left() - outer.left()), std::max(0, inner.top() - outer.top()),
            std::max(0, outer.right() - inner.right()), std::max(0, outer.bottom() - inner.bottom())};
}

} // namespace

PrintPosterDialog::PrintPosterDialog(QWidget* parent, KvRenderer::StreamImage* image,
                                     hdr::PostProcessTonemap* toneMapper_, int initialColumns_,
                                     cmsHTRANSFORM displayTransform, const IccProfileData* iccProfile)
    : QDialog(parent), toneMapper(toneMapper_), initialColumns(initialColumns_)
{
    printerDC = getPrinterDC();
    if (printerDC) {
        pageWidthPx = printerDC->pageWidthPx();
        pageHeightPx = printerDC->pageHeightPx();
    }
    // The placement comes before the form: filling the combo boxes below
    // already runs their handlers, which lay the image out.
    if (image) {
        placement.imageWidth = image->getWidth();
        placement.imageHeight = image->getHeight();
        placement.pixelType = int32_t(image->getPixelType());
    }
    placement.image = image;
    placement.displayTransform = displayTransform;
    placement.iccProfile = iccProfile;

    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);

    unitBox->addItem(trObject(QT_TRANSLATE_NOOP("QObject", "Millimeter")));
    unitBox->addItem(trObject(QT_TRANSLATE_NOOP("QObject", "Zoll")));
    for (const char* text : {QT_TRANSLATE_NOOP("QObject", "Links-oben"), QT_TRANSLATE_NOOP("QObject", "Links-Mitte"),
                             QT_TRANSLATE_NOOP("QObject", "Links-unten"), QT_TRANSLATE_NOOP("QObject", "Mitte-oben"),
                             QT_TRANSLATE_NOOP("QObject", "Zentriert"), QT_TRANSLATE_NOOP("QObject", "Mitte-unten"),
                             QT_TRANSLATE_NOOP("QObject", "Rechts-oben"), QT_TRANSLATE_NOOP("QObject", "Rechts-Mitte"),
                             QT_TRANSLATE_NOOP("QObject", "Rechts-unten")})
        positionBox->addItem(trObject(text));
    borderUnitBox->addItem(trObject(QT_TRANSLATE_NOOP("QObject", "Millimeter")));
    borderUnitBox->addItem(trObject(QT_TRANSLATE_NOOP("QObject", "Zoll")));

    toolbarHost = new QMainWindow(topToolbarWidget);
    // A main window makes itself a window of its own; this one is a plain
    // child that carries the tool bar.
    toolbarHost->setWindowFlags(Qt::Widget);
    toolbarHost->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    toolbarHost->setMinimumSize(600, 42);
    toolbarHost->setContextMenuPolicy(Qt::NoContextMenu);
    toolBar = new QToolBar(toolbarHost);
    toolBar->setObjectName(QStringLiteral("posterToolBar"));
    toolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    toolBar->setFloatable(false);
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setIconSize(QSize(24, 24));
    const int padding = int(6 * dpiScaleFactor(this) + 0.5);
    toolBar->setStyleSheet(QStringLiteral("QToolBar QToolButton { padding-left: %1; padding-right: %2; padding-top: "
                                          "%3; padding-bottom: %4;   }")
                               .arg(padding)
                               .arg(padding)
                               .arg(padding)
                               .arg(padding));
    showToolBarExtensions(toolBar);
    toolbarHost->addToolBar(toolBar);
    printAction->setIcon(svgIconById(8));
    pageSizeAction->setIcon(svgIconById(25));
    printerSetupAction->setIcon(svgIconById(29));
    zoomInAction->setIcon(svgIconById(37));
    zoomOutAction->setIcon(svgIconById(38));
    cancelAction->setIcon(svgIconById(28));
    printAction->setIconText(trObject(QT_TRANSLATE_NOOP("QObject", "Drucken")));
    printerSetupAction->setIconText(trObject(QT_TRANSLATE_NOOP("QObject", "Einrichten...")));
    cancelAction->setIconText(trObject(QT_TRANSLATE_NOOP("QObject", "Schließen")));
    // These show their icon alone; their tool tips are set in the form and
    // stay.
    for (QAction* iconOnly : {pageSizeAction, zoomInAction, zoomOutAction}) {
        iconOnly->setIconText(QString());
        iconOnly->setText(QString());
    }
    toolBar->addAction(printAction);
    toolBar->addAction(printerSetupAction);
    toolBar->addSeparator();
    toolBar->addAction(pageSizeAction);
    toolBar->addAction(zoomInAction);
    toolBar->addAction(zoomOutAction);
    auto* spacer = new QWidget(toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar->addWidget(spacer);
    toolBar->addAction(cancelAction);
    toolbarHost->setVisible(true);

    contextMenu = new QMenu(this);
    contextMenu->addAction(selectAllPagesAction);
    contextMenu->addAction(deselectPagesAction);

    settingsFile = settingsFolderPath() + L"Korvane.INI";
    readSettings();
    cutMarks = 1;
    glueStrips = 1;
    position = 0;

    unitBox->setCurrentIndex(0);
    refreshSizeFields();
    updateControls();

    previewArea->renderHost = this;
    // Without a printer there are no pages to show: the preview tells where
    // a printer or a PDF file is chosen instead of staying empty.
    noPrinterHint = new QLabel(
        trObject(QT_TRANSLATE_NOOP("QObject", "Es ist kein Drucker eingerichtet.\n\nMit 'Einrichten...' können Sie "
                                              "einen Drucker oder die Ausgabe in eine PDF-Datei wählen; das Poster "
                                              "wird dann auf dessen Seiten verteilt.")),
        previewArea->viewport());
    noPrinterHint->setObjectName(QStringLiteral("noPrinterHint"));
    noPrinterHint->setAlignment(Qt::AlignCenter);
    noPrinterHint->setWordWrap(true);
    noPrinterHint->setMargin(24);
    noPrinterHint->setAutoFillBackground(true);
    auto* hintLayout = new QVBoxLayout(previewArea->viewport());
    hintLayout->setContentsMargins(0, 0, 0, 0);
    hintLayout->addWidget(noPrinterHint);
    scaleWidgetForDpi(this, false);
    showDeviceState();
    fitPlacedBoxes();
    // The form's minimum is narrower than the rows of a larger font.
    setMinimumWidth(std::max(minimumWidth(), minimumSizeHint().width()));
    naturalMinimum = minimumSize().expandedTo(minimumSizeHint());
    previewMinimum = previewArea->minimumSize();
    tabsHeight = pageControl1->maximumHeight();
    makePagesScrollable();
}

void PrintPosterDialog::makePagesScrollable()
{
    const int current = pageControl1->currentIndex();
    for (int tab = 0; tab < pageControl1->count(); ++tab) {
        QWidget* page = pageControl1->widget(tab);
        const QString title = pageControl1->tabText(tab);
        auto* scroller = new QScrollArea;
        scroller->setObjectName(page->objectName() + QStringLiteral("Scroller"));
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setFocusPolicy(Qt::NoFocus);
        pageControl1->removeTab(tab);
        scroller->setWidget(page);
        // A hidden scroll area lays its page out only once it shows; until
        // then the page keeps the size its boxes ask for.
        page->resize(page->sizeHint().expandedTo(page->minimumSizeHint()));
        pageControl1->insertTab(tab, scroller, title);
    }
    pageControl1->setCurrentIndex(current);
}

void PrintPosterDialog::fitIntoScreen(QRect wanted, const QMargins& frame)
{
    QScreen* screen = (mainWindow ? static_cast<QWidget*>(mainWindow) : this)->screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry().marginsRemoved(frame);
    if (free.isEmpty())
        return;
    setMinimumSize(naturalMinimum.boundedTo(free.size()));
    // The preview yields the height the bars above and below it leave (the
    // tabs with their scroll bar where the boxes are wider than the screen);
    // it keeps a quarter of its own minimum at least.
    const int bar = naturalMinimum.width() > free.width()
                        ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
                        : 0;
    const int besides = topToolbarWidget->maximumHeight() + tabsHeight + bar;
    previewArea->setMinimumSize(std::max(previewMinimum.width() / 4, std::min(previewMinimum.width(), free.width())),
                                std::max(previewMinimum.height() / 4,
                                         std::min(previewMinimum.height(), free.height() - besides)));
    toolbarHost->setMinimumWidth(std::min(toolbarHost->minimumWidth(), free.width()));
    wanted.setSize(wanted.size().boundedTo(free.size()).expandedTo(minimumSize()));
    if (wanted.right() > free.right())
        wanted.moveRight(free.right());
    if (wanted.bottom() > free.bottom())
        wanted.moveBottom(free.bottom());
    if (wanted.left() < free.left())
        wanted.moveLeft(free.left());
    if (wanted.top() < free.top())
        wanted.moveTop(free.top());
    setGeometry(wanted);
}

void PrintPosterDialog::fitIntoFrame()
{
    // The window manager tells the frame it puts round the dialog only once
    // the dialog shows, and may place it before or after it tells: until the
    // frame is seen inside the screen's free area the dialog is fitted again
    // as its frame becomes known, a few times at most, then left to the user.
    if (frameFitted || !isVisible() || isMaximized() || isFullScreen())
        return;
    const QMargins frame = windowFrame(*this);
    // Between framing the dialog and telling where it put it, the frame
    // reads lopsided (from a stale position); a frame is believed once it
    // is as wide on either side.
    if (frame.isNull() || frame.left() != frame.right())
        return;
    QScreen* screen = this->screen();
    if (!screen || screen->availableGeometry().contains(frameGeometry()) || ++frameFits > 3) {
        frameFitted = true;
        return;
    }
    // The pages were fitted to the preview as the dialog showed; they are
    // fitted again once the preview has its new size.
    pagesToRefit = true;
    fitIntoScreen(geometry(), frame);
}

void PrintPosterDialog::fitTabsHeight()
{
    // A page wider than the tabs shows a horizontal scroll bar under its
    // boxes; the tabs grow by it so that the boxes keep their height.
    bool crowded = false;
    for (int tab = 0; tab < pageControl1->count(); ++tab)
        if (auto* scroller = qobject_cast<QScrollArea*>(pageControl1->widget(tab)))
            crowded = crowded || scroller->widget()->minimumSizeHint().width() > width();
    const int bar = crowded ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
    if (pageControl1->maximumHeight() != tabsHeight + bar)
        pageControl1->setFixedHeight(tabsHeight + bar);
}

void PrintPosterDialog::fitPlacedBoxes()
{
    // Below its lowest row a box keeps the room the form gives it there.
    const int below = int(10 * dpiScaleFactor(this));
    int tallest = 0;
    for (QGroupBox* box : findChildren<QGroupBox*>()) {
        if (box->layout())
            continue;
        fitPlacedRows(box);
        int bottom = 0;
        for (QObject* child : box->children())
            if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
                bottom = std::max(bottom, w->geometry().bottom() + 1);
        tallest = std::max(tallest, bottom + below);
    }
    // The tabs' fixed height is drawn for a narrower font, whose tab bar and
    // box titles take less room: a taller font gets the height its boxes
    // need under its tab bar.
    int margins = 0;
    for (int tab = 0; tab < pageControl1->count(); ++tab)
        if (const QLayout* page = pageControl1->widget(tab)->layout())
            margins = std::max(margins, page->contentsMargins().top() + page->contentsMargins().bottom());
    const int needed = pageControl1->tabBar()->sizeHint().height() + margins + tallest;
    if (needed > pageControl1->maximumHeight())
        pageControl1->setFixedHeight(needed);
}

PrintPosterDialog::~PrintPosterDialog()
{
    writeSettings();
    deletePageButtons();
    delete contextMenu;
    contextMenu = nullptr;
    // The canvas outlives this part of the object; it must not call back.
    previewArea->renderHost = nullptr;
}

// ---- Settings ----------------------------------------------------------------

void PrintPosterDialog::readSettings()
{
    borderUnit = platform::readProfileInt(kSection, L"BorderUnit", 0, settingsFile);
    if (borderUnit != 0 && borderUnit != 1)
        borderUnit = 0;
    const double limit = borderUnit == 0 ? 1000.0 : 40.0;
    borderLeft = correctedSetting(platform::readIniDouble(kSection, L"BorderLeft", 8.0, settingsFile), limit);
    borderTop = correctedSetting(platform::readIniDouble(kSection, L"BorderTop", 8.0, settingsFile), limit);
    borderRight = correctedSetting(platform::readIniDouble(kSection, L"BorderRight", 8.0, settingsFile), limit);
    borderBottom = correctedSetting(platform::readIniDouble(kSection, L"BorderBottom", 8.0, settingsFile), limit);
    filler = correctedSetting(platform::readIniDouble(kSection, L"Filler", 0.0, settingsFile), 2.0);
}

void PrintPosterDialog::writeSettings() const
{
    platform::writeIniDouble(kSection, L"BorderLeft", borderLeft, settingsFile);
    platform::writeIniDouble(kSection, L"BorderTop", borderTop, settingsFile);
    platform::writeIniDouble(kSection, L"BorderRight", borderRight, settingsFile);
    platform::writeIniDouble(kSection, L"BorderBottom", borderBottom, settingsFile);
    platform::writeIniInt(kSection, L"BorderUnit", borderUnit, settingsFile);
    platform::writeIniDouble(kSection, L"Filler", filler, settingsFile);
}

void PrintPosterDialog::updateControls()
{
    borderUnitBox->setCurrentIndex(borderUnit);
    for (auto [field, value] : {std::pair{leftBorderEdit, borderLeft}, std::pair{rightBorderEdit, borderRight},
                                std::pair{topBorderEdit, borderTop}, std::pair{bottomBorderEdit, borderBottom}}) {
        const QSignalBlocker blocker(field);
        field->setValue(value);
    }
    cutMarkersBox->setChecked(cutMarks != 0);
    glueStripsBox->setChecked(glueStrips != 0);
    fillEdit->setValue(filler);
    filler = fillEdit->value();
}

void PrintPosterDialog::showDeviceState()
{
    const bool device = printerDC != nullptr;
    for (QWidget* w : std::initializer_list<QWidget*>{sizeBox, borderBox, markersBox, fillerBox})
        w->setEnabled(device);
    for (QAction* a : {printAction, pageSizeAction, zoomInAction, zoomOutAction, selectAllPagesAction,
                       deselectPagesAction})
        a->setEnabled(device);
    for (QCheckBox* box : pageCheckBoxes)
        box->setEnabled(device);
    noPrinterHint->setVisible(!device);
}

// ---- Units -------------------------------------------------------------------

double PrintPosterDialog::dpiX() const
{
    return printerDC ? printerDC->resolutionX() : 0.0;
}

double PrintPosterDialog::dpiY() const
{
    return printerDC ? printerDC->resolutionY() : 0.0;
}

double PrintPosterDialog::toDevice(double value, int unit, double dpi) const
{
    if (!printerDC)
        return 0;
    return unit == 1 ? platform::inchesToPixels(value, dpi) : platform::millimetresToPixels(value, dpi);
}

double PrintPosterDialog::fromDevice(double pixels, int unit, double dpi) const
{
    if (!printerDC)
        return 0;
    return unit == 1 ? platform::pixelsToInches(pixels, dpi) : platform::pixelsToMillimetres(pixels, dpi);
}

int32_t PrintPosterDialog::borderPixels(double value) const
{
    // Every border, top and bottom too, is measured across the page.
    return truncated(toDevice(value, borderUnit, dpiX()));
}

// ---- Layout ------------------------------------------------------------------

trect PrintPosterDialog::printableArea() const
{
    return {borderPixels(borderLeft), borderPixels(borderTop), pageWidthPx - borderPixels(borderRight),
            pageHeightPx - borderPixels(borderBottom)};
}

void PrintPosterDialog::setBorderField(QDoubleSpinBox* field, double& border, double value)
{
    // The field's handler takes its rounded value and lays the page out
    // again; an unchanged field reports nothing, so the border is set here
    // too.
    field->setValue(value);
    border = field->value();
}

void PrintPosterDialog::limitBorders()
{
    if (!printerDC || pageWidthPx == 0 || pageHeightPx == 0)
        return;
    // Limits go back with the horizontal resolution too: that is the one
    // they are measured with, so a limited border stays put on a printer
    // whose resolutions differ.
    const int32_t thirdWidth = pageWidthPx / 3;
    const int32_t thirdHeight = pageHeightPx / 3;
    const double back = dpiX();
    if (borderPixels(borderLeft) > thirdWidth)
        setBorderField(leftBorderEdit, borderLeft, fromDevice(thirdWidth, borderUnit, back));
    if (borderPixels(borderTop) > thirdHeight)
        setBorderField(topBorderEdit, borderTop, fromDevice(thirdHeight, borderUnit, back));
    if (borderPixels(borderBottom) > thirdHeight)
        setBorderField(bottomBorderEdit, borderBottom, fromDevice(thirdHeight, borderUnit, back));
    if (borderPixels(borderRight) > thirdWidth)
        setBorderField(rightBorderEdit, borderRight, fromDevice(thirdWidth, borderUnit, back));
}

void PrintPosterDialog::heightFromWidth()
{
    PosterPlacement& p = placement;
    if (p.imageWidth <= 0)
        return;
    const double a = aspectFactor(p);
    p.bottom = truncated(double(p.right - p.left) * (double(p.imageHeight) * a) / double(p.imageWidth)) + p.top;
    if (p.top >= p.bottom - kMinimumSide)
        p.top = p.bottom - kMinimumSide;
}

void PrintPosterDialog::widthFromHeight()
{
    PosterPlacement& p = placement;
    const double a = aspectFactor(p);
    if (p.imageHeight <= 0)
        return;
    p.right = truncated(double(p.bottom - p.top) * (double(p.imageWidth) / (double(p.imageHeight) * a))) + p.left;
    if (p.left >= p.right - kMinimumSide)
        p.left = p.right - kMinimumSide;
}

void PrintPosterDialog::setPosterSizeInPages(int pages, bool across)
{
    if (pages < 1)
        return;
    const trect area = printableArea();
    PosterPlacement& p = placement;
    p.left = 0;
    p.top = 0;
    if (across) {
        columns = pages;
        p.right = pages * (area.right - area.left);
        heightFromWidth();
    } else {
        rows = pages;
        p.bottom = pages * (area.bottom - area.top);
        widthFromHeight();
    }
    createPageButtons();
    applyPosition(position);
}

void PrintPosterDialog::applyPosition(int index)
{
    PosterPlacement& p = placement;
    p.right -= p.left;
    p.bottom -= p.top;
    p.left = 0;
    p.top = 0;
    const trect area = printableArea();
    const int32_t freeX = columns * (area.right - area.left) - p.right;
    const int32_t freeY = rows * (area.bottom - area.top) - p.bottom;
    const int32_t centredX = freeX >= 0 ? freeX / 2 : 0;
    const int32_t centredY = freeY >= 0 ? freeY / 2 : 0;
    int32_t x = centredX;
    int32_t y = centredY;
    if (index >= 0 && index <= 8) {
        // The box lists the positions column by column: left, middle,
        // right, each top, middle, bottom.
        const int horizontal = index / 3;
        const int vertical = index % 3;
        x = horizontal == 0 ? 0 : horizontal == 1 ? centredX : 2 * centredX;
        y = vertical == 0 ? 0 : vertical == 1 ? centredY : 2 * centredY;
    }
    p.left += x;
    p.right += x;
    p.top += y;
    p.bottom += y;
}

void PrintPosterDialog::createPageButtons()
{
    const trect area = printableArea();
    const int32_t pw = area.right - area.left;
    const int32_t ph = area.bottom - area.top;
    // Without a printer there is no page to divide by: one page.
    if (pw <= 0 || ph <= 0) {
        columns = 1;
        rows = 1;
    } else {
        const int32_t w = placement.right - placement.left;
        const int32_t h = placement.bottom - placement.top;
        rows = h / ph + (h % ph != 0 ? 1 : 0);
        columns = w / pw + (w % pw != 0 ? 1 : 0);
    }
    if (columns != builtColumns || rows != builtRows) {
        builtColumns = columns;
        builtRows = rows;
        deletePageButtons();
        const QString tip = trObject(QT_TRANSLATE_NOOP("QObject", "Diese Seite drucken"));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                auto* box = new QCheckBox(previewArea->viewport());
                box->setToolTip(tip);
                box->setChecked(true);
                box->setEnabled(printerDC != nullptr);
                box->setVisible(true);
                connect(box, &QCheckBox::stateChanged, this, &PrintPosterDialog::checkBox_stateChanged);
                pageCheckBoxes.append(box);
            }
        }
        // The hint covers the boxes of pages that have no printer yet.
        if (noPrinterHint)
            noPrinterHint->raise();
    }
    checkBox_stateChanged(0);
}

void PrintPosterDialog::deletePageButtons()
{
    qDeleteAll(pageCheckBoxes);
    pageCheckBoxes.clear();
}

void PrintPosterDialog::pageRects(int c, int r, trect& imageRect, trect& pageRect, double overlapPx) const
{
    const PosterPlacement& p = placement;
    imageRect = {};
    const trect area = printableArea();
    const int32_t pw = area.right - area.left;
    const int32_t ph = area.bottom - area.top;
    const double sx = double(p.imageWidth) / double(p.right - p.left);
    const double sy = double(p.imageHeight) / double(p.bottom - p.top);
    // The overlap is printed into the border before the page's strip and
    // never reaches past it.
    const double ox = c >= 1 ? std::min(double(area.left), overlapPx) : 0.0;
    const double oy = r >= 1 ? std::min(double(area.top), overlapPx) : 0.0;
    const bool lastColumn = p.right - c * pw < pw;
    const bool lastRow = p.bottom - r * ph < ph;

    pageRect.left = c == 0 ? area.left + p.left : truncated(area.left - ox);
    pageRect.right = lastColumn ? area.left + (p.right - c * pw) : area.right;
    pageRect.top = r == 0 ? area.top + p.top : truncated(area.top - oy);
    pageRect.bottom = lastRow ? area.top + (p.bottom - r * ph) : area.bottom;

    if (c != 0) {
        imageRect.left = truncated(pw * sx * c - p.left * sx - sx * ox);
        if (imageRect.left < 0) {
            imageRect.left = 0;
            pageRect.left = area.left;
        }
    }
    if (r != 0) {
        imageRect.top = truncated(ph * sy * r - p.top * sy - sy * oy);
        if (imageRect.top < 0) {
            imageRect.top = 0;
            pageRect.top = area.top;
        }
    }
    imageRect.right = lastColumn ? p.imageWidth - 1 : truncated(((c + 1) * pw - 1) * sx - p.left * sx);
    imageRect.bottom = lastRow ? p.imageHeight - 1 : truncated(((r + 1) * ph - 1) * sy - p.top * sy);
}

int PrintPosterDialog::checkedPageCount() const
{
    return int(std::count_if(pageCheckBoxes.begin(), pageCheckBoxes.end(),
                             [](const QCheckBox* box) { return box && box->isChecked(); }));
}

void PrintPosterDialog::refreshSizeFields()
{
    on_unitBox_currentIndexChanged(unitBox->currentIndex());
}

// ---- Page size and zoom ------------------------------------------------------

void PrintPosterDialog::updatePageSize()
{
    pageWidthPx = printerDC ? printerDC->pageWidthPx() : 0;
    pageHeightPx = printerDC ? printerDC->pageHeightPx() : 0;
    limitBorders();
    previewOriginX = 0;
    previewOriginY = 0;
    previewMarginX = 4;
    previewMarginY = 4;
    const int vw = std::max(1, previewArea->viewport()->width());
    const int vh = std::max(1, previewArea->viewport()->height());
    // No page, no page to fit into the viewport.
    if (pageWidthPx <= 0 || pageHeightPx <= 0) {
        previewPageWidth = 0;
        previewPageHeight = 0;
    } else {
        const double s = 1.0 / std::max(double(pageHeightPx) / vh, double(pageWidthPx) / vw);
        previewPageWidth = truncated(s * pageWidthPx) * zoomPercent / 100 - 8;
        previewPageHeight = truncated(s * pageHeightPx) * zoomPercent / 100 - 8;
    }
    updateScrollRanges();
}

int PrintPosterDialog::fitZoomPercent(int columns, int rows, int pageWidthPx, int pageHeightPx, int viewportWidth,
                                      int viewportHeight)
{
    const double across = double(columns) * pageWidthPx / std::max(1, viewportWidth);
    const double down = double(rows) * pageHeightPx / std::max(1, viewportHeight);
    const int n = std::max(1, across > down ? columns : rows);
    return std::max(12, truncated(100.0 / n));
}

void PrintPosterDialog::on_pageSizeAction_triggered()
{
    zoomPercent = fitZoomPercent(columns, rows, pageWidthPx, pageHeightPx, previewArea->viewport()->width(),
                                 previewArea->viewport()->height());
    updatePageSize();
    previewArea->viewport()->update();
}

void PrintPosterDialog::on_zoomInAction_triggered()
{
    // Doubling stops once 400 is reached or passed, so 300 still goes to 600.
    if (zoomPercent < 400)
        zoomPercent *= 2;
    updatePageSize();
    previewArea->viewport()->update();
}

void PrintPosterDialog::on_zoomOutAction_triggered()
{
    zoomPercent = std::max(12, zoomPercent / 2);
    updatePageSize();
    previewArea->viewport()->update();
}

// ---- Slots ---------------------------------------------------------------------

void PrintPosterDialog::on_unitBox_currentIndexChanged(int index)
{
    const PosterPlacement& p = placement;
    {
        const QSignalBlocker width(widthEdit);
        const QSignalBlocker height(heightEdit);
        widthEdit->setValue(fromDevice(p.right - p.left + 1, index, dpiX()));
        heightEdit->setValue(fromDevice(p.bottom - p.top + 1, index, dpiY()));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{widthEdit, heightEdit, widthLabel, heightLabel, unitBox,
                                                      positionBox})
        w->setEnabled(true);
    positionBox->setCurrentIndex(position);
    checkBox_stateChanged(0);
}

void PrintPosterDialog::on_borderUnitBox_currentIndexChanged(int index)
{
    const int previous = borderUnit;
    borderUnit = index;
    if (previous == 0 && index == 1) {
        const double left = borderLeft * platform::kInchesPerMillimetre;
        const double right = borderRight * platform::kInchesPerMillimetre;
        const double top = borderTop * platform::kInchesPerMillimetre;
        const double bottom = borderBottom * platform::kInchesPerMillimetre;
        setBorderField(leftBorderEdit, borderLeft, left);
        setBorderField(rightBorderEdit, borderRight, right);
        setBorderField(topBorderEdit, borderTop, top);
        setBorderField(bottomBorderEdit, borderBottom, bottom);
        for (QDoubleSpinBox* field : {leftBorderEdit, rightBorderEdit, topBorderEdit, bottomBorderEdit})
            field->setMaximum(40);
    } else if (previous == 1 && index == 0) {
        const double left = borderLeft * 25.4;
        const double right = borderRight * 25.4;
        const double top = borderTop * 25.4;
        const double bottom = borderBottom * 25.4;
        for (QDoubleSpinBox* field : {leftBorderEdit, rightBorderEdit, topBorderEdit, bottomBorderEdit})
            field->setMaximum(1000);
        setBorderField(leftBorderEdit, borderLeft, left);
        setBorderField(rightBorderEdit, borderRight, right);
        setBorderField(topBorderEdit, borderTop, top);
        setBorderField(bottomBorderEdit, borderBottom, bottom);
    }
}

void PrintPosterDialog::borderChanged(double& border, double value)
{
    border = value;
    limitBorders();
    relayout();
}

void PrintPosterDialog::relayout()
{
    createPageButtons();
    updateScrollRanges();
    applyPosition(position);
    previewArea->viewport()->update();
}

void PrintPosterDialog::on_leftBorderEdit_valueChanged(double value)
{
    borderChanged(borderLeft, value);
}

void PrintPosterDialog::on_rightBorderEdit_valueChanged(double value)
{
    borderChanged(borderRight, value);
}

void PrintPosterDialog::on_topBorderEdit_valueChanged(double value)
{
    borderChanged(borderTop, value);
}

void PrintPosterDialog::on_bottomBorderEdit_valueChanged(double value)
{
    borderChanged(borderBottom, value);
}

void PrintPosterDialog::sizeEntered(double value, bool across)
{
    if (sizeFieldsGuard)
        return;
    PosterPlacement& p = placement;
    const int unit = unitBox->currentIndex();
    const int32_t entered = std::max(truncated(toDevice(value, unit, across ? dpiX() : dpiY())), kMinimumSide);
    if (across) {
        p.right = p.left + entered;
        heightFromWidth();
    } else {
        p.bottom = p.top + entered;
        widthFromHeight();
    }
    sizeFieldsGuard = true;
    {
        QDoubleSpinBox* other = across ? heightEdit : widthEdit;
        const QSignalBlocker blocker(other);
        other->setValue(across ? fromDevice(p.bottom - p.top + 1, unit, dpiY())
                               : fromDevice(p.right - p.left + 1, unit, dpiX()));
    }
    sizeFieldsGuard = false;
    relayout();
}

void PrintPosterDialog::on_widthEdit_valueChanged(double value)
{
    sizeEntered(value, true);
}

void PrintPosterDialog::on_heightEdit_valueChanged(double value)
{
    sizeEntered(value, false);
}

void PrintPosterDialog::stepWidth(bool bigger)
{
    PosterPlacement& p = placement;
    // Smaller only from the smallest width on, which can leave one pixel
    // less than that.
    if (!bigger && p.right - kMinimumSide < p.left)
        return;
    const int32_t step = std::max(1, (p.right - p.left) / 10);
    p.right += bigger ? step : -step;
    heightFromWidth();
    createPageButtons();
    updateScrollRanges();
    refreshSizeFields();
    applyPosition(position);
    on_pageSizeAction_triggered();
}

void PrintPosterDialog::on_bigger10Button_clicked()
{
    stepWidth(true);
}

void PrintPosterDialog::on_smaller10Button_clicked()
{
    stepWidth(false);
}

void PrintPosterDialog::on_pageWidthButton_clicked()
{
    setPosterSizeInPages(columns, true);
    updateScrollRanges();
    applyPosition(position);
    refreshSizeFields();
    on_pageSizeAction_triggered();
}

void PrintPosterDialog::on_pageHeightButton_clicked()
{
    setPosterSizeInPages(rows, false);
    updateScrollRanges();
    applyPosition(position);
    refreshSizeFields();
    on_pageSizeAction_triggered();
}

void PrintPosterDialog::on_positionBox_currentIndexChanged(int index)
{
    position = index;
    applyPosition(index);
    previewArea->viewport()->update();
}

void PrintPosterDialog::on_cutMarkersBox_stateChanged(int)
{
    cutMarks = cutMarkersBox->isChecked() ? 1 : 0;
    previewArea->viewport()->update();
}

void PrintPosterDialog::on_glueStripsBox_stateChanged(int)
{
    glueStrips = glueStripsBox->isChecked() ? 1 : 0;
    previewArea->viewport()->update();
}

void PrintPosterDialog::on_cancelAction_triggered()
{
    reject();
}

void PrintPosterDialog::on_printerSetupAction_triggered()
{
    if (!runPrinterSetup(this)) {
        previewArea->viewport()->update();
        return;
    }
    // Without a device the poster had no size to keep: the first printer
    // chosen lays it out as the first show lays it out on one.
    const bool firstDevice = !printerDC;
    // One device at a time: the new printer replaces the old one.
    printerDC.reset();
    printerDC = getPrinterDC();
    const bool samePage =
        printerDC && printerDC->pageWidthPx() == pageWidthPx && printerDC->pageHeightPx() == pageHeightPx;
    showDeviceState();
    if (samePage) {
        previewArea->viewport()->update();
        return;
    }
    updatePageSize();
    if (firstDevice && printerDC) {
        setPosterSizeInPages(initialColumns, true);
        if (rows > 1)
            setPosterSizeInPages(1, false);
    }
    createPageButtons();
    updateScrollRanges();
    refreshSizeFields();
    applyPosition(position);
    on_pageSizeAction_triggered();
    showDeviceState();
}

void PrintPosterDialog::on_selectAllPagesAction_triggered()
{
    for (QCheckBox* box : pageCheckBoxes)
        box->setChecked(true);
    checkBox_stateChanged(0);
}

void PrintPosterDialog::on_deselectPagesAction_triggered()
{
    for (QCheckBox* box : pageCheckBoxes)
        box->setChecked(false);
    checkBox_stateChanged(0);
}

void PrintPosterDialog::on_fillEdit_valueChanged(double value)
{
    filler = value;
    previewArea->viewport()->update();
}

void PrintPosterDialog::on_previewArea_customContextMenuRequested(const QPoint& point)
{
    contextMenu->popup(previewArea->mapToGlobal(point));
}

void PrintPosterDialog::checkBox_stateChanged(int)
{
    pagesLabel->setText(QString::fromStdWString(
        formatBounded(512, translatedFormat("QObject", QT_TRANSLATE_NOOP("QObject", "Seitenzahl: %d x %d Seiten")),
                      int(columns), int(rows))));
    selectedLabel->setText(QString::fromStdWString(formatBounded(
        512, translatedFormat("QObject", QT_TRANSLATE_NOOP("QObject", "%d Seite(n) ausgewählt")), checkedPageCount())));
}

// ---- Window events -------------------------------------------------------------

void PrintPosterDialog::showEvent(QShowEvent* event)
{
    // The main window's place, inside the screen less a frame like the one
    // the window manager put round the main window; the dialog's own frame
    // is known only once it shows (fitIntoFrame).
    frameFitted = false;
    frameFits = 0;
    if (mainWindow)
        fitIntoScreen(mainWindow->geometry(), windowFrame(*mainWindow));
    else
        fitIntoScreen(geometry(), QMargins());
    if (mainWindow && mainWindow->isMaximized())
        setWindowState(windowState() | Qt::WindowMaximized);
    updatePageSize();
    updateControls();
    setPosterSizeInPages(initialColumns, true);
    if (rows > 1)
        setPosterSizeInPages(1, false);
    updateScrollRanges();
    applyPosition(position);
    refreshSizeFields();
    on_pageSizeAction_triggered();
    previewArea->viewport()->update();
    QDialog::showEvent(event);
}

void PrintPosterDialog::resizeEvent(QResizeEvent* event)
{
    toolbarHost->setMinimumWidth(topToolbarWidget->width());
    // A dialog narrower than the tool bar's host would cut its last buttons
    // off; the host follows it, and the tool bar folds what does not fit
    // into its extension menu.
    if (toolbarHost->width() > topToolbarWidget->width())
        toolbarHost->resize(topToolbarWidget->width(), toolbarHost->height());
    fitTabsHeight();
    QDialog::resizeEvent(event);
    if (std::exchange(pagesToRefit, false))
        on_pageSizeAction_triggered();
    fitIntoFrame();
}

bool PrintPosterDialog::event(QEvent* event)
{
    // The first paint comes after the window manager framed the dialog;
    // whether the frame fits is asked once that paint is done.
    if (event->type() == QEvent::Paint && !frameFitted)
        QTimer::singleShot(0, this, [this] { fitIntoFrame(); });
    return QDialog::event(event);
}

void PrintPosterDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    fitIntoFrame();
}

} // namespace vdr
