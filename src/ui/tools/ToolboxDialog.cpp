#include "ui/tools/ToolboxDialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>

#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "platform/WindowFrame.h"
#include "render/MatrixOps.h"
#include "render/ViewGeometry.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/ModalRun.h"
#include "ui/ProgressDialog.h"
#include "ui/UiCallbacks.h"
#include "ui/dialogs/ToolSettingsDialog.h"
#include "ui/tools/PanelDocument.h"
#include "ui/tools/ToolPanelScrollArea.h"
#include "ui/tools/ToolboxPanels.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/SvgIconTable.h"
#include "view/MouseHandlers.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace vdr {

ToolboxDialog* toolWindow = nullptr;
int horizonHorizontalOnly = 0;

std::function<int()> ToolboxDialog::firstScreenHeight = [] {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? 0 : screens.first()->availableGeometry().height();
};

namespace {

constexpr double kDegToRad = 0.017453292519943295;

// The document the tool window acts on.
using CurrentDocument = PanelDocument;

CurrentDocument currentDocument()
{
    return currentPanelDocument();
}

bool isMultiRow(const PanoramaBase* panorama)
{
    return panorama && panorama->kind == kPanoramaMultiRow;
}

PanoramaMultiRow* multiRow(PanoramaBase* panorama)
{
    return isMultiRow(panorama) ? static_cast<PanoramaMultiRow*>(panorama) : nullptr;
}

// The image before (step -1) or after (step 1) image i in the input list
// that takes part in the panorama; -1 when there is none. A step makes the
// image it reaches the only selected one, so the way on and back is found
// among the panorama's own images, not in the user's selection.
int steppedImage(const PanoramaMultiRow& multi, int i, int step)
{
    const int n = int(multi.images.size());
    for (int k = i + step; k >= 0 && k < n; k += step)
        if (multi.selectedImages.indexOf(multi.images[size_t(k)]) >= 0)
            return k;
    return -1;
}

// A panel pointer may be null (a test took the panel out): the calls
// below skip it.
QWidget* widgetOf(ToolboxBase* panel)
{
    return panel ? panel->panelWidget() : nullptr;
}

void showProgressStatus(const QString& text)
{
    const std::wstring wide = text.toStdWString();
    setProgressStatus(wide.c_str());
}

} // namespace

ToolboxDialog::ToolboxDialog(QWidget* mainWindowWidget) : QDialog(mainWindowWidget)
{
    setupUi(this);
    // A title bar without system menu or close button: the window is ended
    // by its buttons only.
    setWindowFlags(platform::fixedDialogFrameWithoutSystemMenu(windowFlags()));
    QFont descFont = Desc->font();
    descFont.setPointSize(8);
    Desc->setFont(descFont);
    QPalette descPalette = Desc->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        descPalette.setColor(group, QPalette::WindowText, Qt::white);
    descPalette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(118, 116, 108));
    Desc->setPalette(descPalette);
    for (QPushButton* button : {OkButton, ReadyButton}) {
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
    }

    hotspotHelpText =
        tr("Hotspots werden in interaktive Panoramen eingebettet. Ein Hotspot ist eine Grafik mit einer "
           "Verknüpfung auf eine Webseite oder ein anderes Panorama. Geben Sie als URL die Ziel-Adresse und "
           "ggf. eine kurze Beschreibung an.");

    // The panels are created here, each given this window, once they are
    // built; their content widgets go into mainLayout in the window's
    // order (focal, blending, alignment, multi-row alignment, hotspots,
    // exposure, details, render, horizon, graphics, HDR, post-processing,
    // grid alignment).
    focalPanel = new ToolboxFocal(this);
    hdrPanel = new ToolboxHDR(this);
    postProcessingPanel = new ToolboxPostProcessing(this);
    blendPanel = new ToolboxBlend(this);
    exposurePanel = new ToolboxExposure(this);
    detailsPanel = new ToolboxDetails(this);
    renderPanel = new ToolboxRender(this);
    hotspotsPanel = new ToolboxHotspots(this);
    graphicsPanel = new ToolboxGraphics(this);
    gridAlignPanel = new ToolboxGridAlign(this);
    alignPanel = new ToolboxAlign(this);
    alignMrPanel = new ToolboxAlignMr(this);
    horizonPanel = new ToolboxHorizon(this);
    for (ToolboxBase* panel : std::initializer_list<ToolboxBase*>{
             focalPanel, blendPanel, alignPanel, alignMrPanel, hotspotsPanel, exposurePanel, detailsPanel,
             renderPanel, horizonPanel, graphicsPanel, hdrPanel, postProcessingPanel, gridAlignPanel})
        if (QWidget* content = widgetOf(panel))
            mainLayout->addWidget(content);
    // The panels' layout in a scroll area between the banner and the
    // buttons: on a low screen the panel scrolls and the buttons stay on it.
    // Made after the panels, so that it and the panels' widgets go after
    // the panels, whose destructors still reach their widgets.
    auto* panels = new QWidget;
    toplevelLayout->removeItem(mainLayout);
    mainLayout->setParent(nullptr);
    panels->setLayout(mainLayout);
    // As a window's own layout it would take the style's margins, which it
    // never had inside the window's layout.
    mainLayout->setContentsMargins(0, 0, 0, 0);
    panelScrollArea = new ToolPanelScrollArea(this, [this] {
        return topWidget->sizeHint().height() + bottomWidget->height();
    });
    panelScrollArea->setWidget(panels);
    toplevelLayout->insertWidget(1, panelScrollArea);

    setPanel(detailsPanel);

    SaveButton->setIcon(svgIconById(4));
    LoadButton->setIcon(svgIconById(3));

    if (mainWindow)
        mainWindow->centerOnMainWindow(this, true);
    scaleWidgetForDpi(this, false);
    applyDropShadow(Desc);
}

ToolboxDialog::~ToolboxDialog()
{
    if (toolWindow == this)
        toolWindow = nullptr;
    delete focalPanel;
    delete blendPanel;
    delete alignPanel;
    delete alignMrPanel;
    delete exposurePanel;
    delete detailsPanel;
    delete horizonPanel;
    delete graphicsPanel;
    delete hdrPanel;
    delete postProcessingPanel;
    delete hotspotsPanel;
    delete renderPanel;
    delete gridAlignPanel;
}

bool ToolboxDialog::isWidePanel(const ToolboxBase* panel) const
{
    return panel && (panel == focalPanel || panel == gridAlignPanel || panel == renderPanel || panel == hdrPanel ||
                     panel == postProcessingPanel);
}

bool ToolboxDialog::isNavigationPanel(const ToolboxBase* panel) const
{
    return panel && (panel == alignPanel || panel == alignMrPanel || panel == blendPanel || panel == detailsPanel ||
                     panel == exposurePanel || panel == horizonPanel || panel == graphicsPanel);
}

ToolboxBase* ToolboxDialog::focalOrGridPanel() const
{
    if (focalPanel && focalPanel->gridRequested)
        return gridAlignPanel;
    return focalPanel;
}

void ToolboxDialog::showTool(int type, int kind)
{
    const CurrentDocument current = currentDocument();
    if (!current)
        return;
    setPanel(nullptr);
    toolType = type;
    toolKind = kind;

    const bool multi = isMultiRow(current.panorama);
    const bool documentMode = current.panorama->kind == kPanoramaPlanar;
    const bool stitched = current.document->state.stage > 4;
    const bool gridRequested = focalPanel && focalPanel->gridRequested;
    bool known = true;
    ToolboxBase* panel = nullptr;
    QString title;
    QString help;
    switch (type) {
    case 2:
        if (!multi) {
            panel = gridRequested ? static_cast<ToolboxBase*>(gridAlignPanel) : focalPanel;
            title = tr("Brennweite und Horizont einstellen");
            help = tr("Um Bilder korrekt zusammenzufügen, müssen die Kamera-Brennweite, evtl. vorhandene "
                      "Linsenverzeichnung und die Lage des Horizonts beachtet werden.");
        } else if (gridRequested) {
            panel = gridAlignPanel;
            title = tr("An Gitter ausrichten");
            help = tr("Hier können Sie regelmäßige Anordnungen aus vielen Bildern vorsortieren, die z.B. mit "
                      "einem (motorisierten) Panoramakopf erstellt wurden. Ermöglicht das Ausrichten auch "
                      "dann, wenn einzelne Bilder keine Details für eine automatische Erkennung aufweisen. "
                      "Hilfreich insbesondere bei Gigapixel-Panoramen.");
        } else {
            panel = focalPanel;
            title = tr("Vorgaben");
            help = tr("Um Bilder korrekt zusammenzufügen, müssen die Kamera-Brennweite und evtl. vorhandene "
                      "Linsenverzeichnung beachtet werden.");
        }
        break;
    case 3:
        title = tr("Bildausrichtung bearbeiten");
        if (!multi) {
            panel = alignPanel;
            help = tr("Sie können durch einen Mausklick den Überlappungsbereich zweier Bilder auswählen und "
                      "diesen durch Ziehen mit der Maus verschieben.");
        } else {
            panel = alignMrPanel;
            help = tr("Sie können mit der Maus ein Bild greifen und verschieben oder an den Ecken drehen.");
        }
        break;
    case 4:
        panel = exposurePanel;
        title = multi ? tr("Belichtung und Weißabgleich") : tr("Belichtung");
        help = tr("Im oberen Teil des Fensters kann die automatische Korrektur sowie die Helligkeit des "
                  "Gesamtbildes eingestellt werden. Das Gleiche ist im unteren Teil für die Einzelbilder möglich.");
        break;
    case 5:
        if (kind == KindRender)
            panel = renderPanel;
        if (!stitched) {
            title = tr("Bild beschneiden");
            help = tr("An den Markierungslinien kann die Fläche des Bildes eingestellt werden. An den Ecken kann "
                      "der Bereich gedreht werden.");
        } else if (multi) {
            title = tr("Panorama fertigstellen");
            help = tr("An den Markierungslinien kann die Fläche des Panoramas eingestellt werden.\nDas "
                      "Panoramabild wird dann in hoher Qualität berechnet.");
        } else if (documentMode) {
            title = tr("Fertigstellen");
            help = tr("An den Markierungslinien kann die Fläche des Bildes eingestellt werden. An den Ecken kann "
                      "der Bereich gedreht werden.\nDas Bild wird dann in hoher Qualität berechnet.");
        } else {
            title = tr("Panorama fertigstellen");
            help = tr("An den Markierungslinien kann die Fläche des Panoramas eingestellt werden. An den Ecken "
                      "kann der Bereich gedreht werden.\nDas Panoramabild wird dann in hoher Qualität "
                      "berechnet.");
        }
        break;
    case 6:
        panel = hotspotsPanel;
        title = tr("Hotspots bearbeiten");
        help = hotspotHelpText;
        break;
    case 7:
        panel = horizonPanel;
        title = tr("Horizont begradigen");
        help = tr("Sie können mit der Maus das Panorama verschieben und drehen. Bringen Sie das Panorama in eine "
                  "Position, bei der alle vertikalen Elemente im Bild senkrecht verlaufen und der Horizont auf "
                  "der Markierung liegt.");
        break;
    case 8:
        panel = graphicsPanel;
        title = tr("Grafiken einfügen");
        help = tr("Sie können hier Bilddateien, wie z.B. Logos, in das Panoramabild einfügen. Die eingefügten "
                  "Grafiken werden anschließend beim Berechnen/Zuschneiden in das Bild integriert.");
        break;
    case 10:
        panel = detailsPanel;
        title = tr("Detailanpassungen");
        help = tr("Korrigieren Sie Details, indem Sie eine Kachel im Überlappungsbereich markieren und die "
                  "Bildteile mit der Maus zueinander verschieben. Alternativ kann mit dem Steuerkreuz im Dialog "
                  "pixelgenau verschoben werden.");
        break;
    case 11:
        panel = blendPanel;
        title = tr("Überblendungen bearbeiten");
        help = tr("Sie können den Überblendbereich durch Ziehen der Markierungslinien verändern. Dadurch können "
                  "z.B. Duplikate ausgeblendet werden, die etwa durch fahrende Autos oder laufende Personen "
                  "entstehen.");
        break;
    case 12:
        panel = hdrPanel;
        title = tr("HDR-Einstellungen bearbeiten");
        help = tr("Erstelle hier HDR-Bilder mittels HDR/Tonemapping oder Exposure Fusion (Belichtungsfusion). "
                  "Wähle den Modus und konfiguriere die Einstellungen für die ideale Darstellung.");
        break;
    case 13:
        panel = postProcessingPanel;
        title = tr("Bild nachbearbeiten");
        help = tr("Verbessere und verfeinere die Darstellung des Bildes mit nicht-destruktiven Filtern, um den "
                  "bestmöglichen visuellen Eindruck zu erzielen.");
        break;
    default:
        known = false;
        break;
    }
    if (known) {
        setWindowTitle(title);
        Desc->setText(help);
    }
    if (panel) {
        setPanel(panel);
        if (QWidget* content = panel->panelWidget())
            content->show();
    }
    updateButtons();
}

void ToolboxDialog::setPanel(ToolboxBase* panel)
{
    resetOkButton();
    const double s = dpiScaleFactor(this);
    const bool wide = isWidePanel(panel);
    const int d = int((wide ? 196 : 118) * s);
    const double e = (wide ? 290 : 212) * s;
    const int c = int((wide ? 384 : 306) * s);
    const int b = int((wide ? 375 : 297) * s);

    setMaximumWidth(c);
    bannerWidget->setMinimumWidth(c);
    backgroundLabel->setMinimumWidth(c);
    Desc->setMinimumWidth(b);
    Desc->setMaximumWidth(b);

    const int top = int(10 * s);
    const int bottom = int(40 * s);
    // The form's button width fits short texts; a column whose text needs
    // more grows to its left, the right edge where the form puts it.
    const int form = int(89 * s);
    const auto needed = [form](QPushButton* a, QPushButton* b) {
        return std::max({form, a->sizeHint().width(), b->sizeHint().width()});
    };
    const int rightWidth = needed(ReadyButton, OkButton);
    const int leftWidth = needed(ResetButton, CancelButton);
    const int right = int(e) - (rightWidth - form);
    const int left = d - (rightWidth - form) - (leftWidth - form);
    for (QPushButton* button : {ReadyButton, OkButton})
        button->resize(rightWidth, button->height());
    for (QPushButton* button : {ResetButton, CancelButton})
        button->resize(leftWidth, button->height());
    ResetButton->move(left, top);
    ReadyButton->move(right, top);
    CancelButton->move(left, bottom);
    OkButton->move(right, bottom);

    Desc->adjustSize();
    bannerWidget->adjustSize();
    backgroundLabel->adjustSize();

    for (ToolboxBase* other : std::initializer_list<ToolboxBase*>{
             focalPanel, blendPanel, alignPanel, alignMrPanel, exposurePanel, detailsPanel, horizonPanel,
             graphicsPanel, hdrPanel, postProcessingPanel, hotspotsPanel, renderPanel, gridAlignPanel})
        if (other && other != panel)
            if (QWidget* content = other->panelWidget())
                content->hide();
    if (QWidget* content = widgetOf(panel))
        content->show();

    if (hdrPanel && currentPanel == hdrPanel && panel != hdrPanel)
        hdrPanel->onHide();
    currentPanel = panel;

    if (panel && (panel == focalPanel || panel == gridAlignPanel)) {
        panel->onPanelSet();
        const CurrentDocument current = currentDocument();
        if (current.document)
            panel->loadFromCurrent(current.document);
    }
    fitToSizeHint(this);
}

void ToolboxDialog::updateButtons()
{
    setMaximumHeight(QWIDGETSIZE_MAX);
    ToolboxBase* panel = currentPanel;
    const bool navigation = isNavigationPanel(panel);
    const bool presets = panel && (panel == focalPanel || panel == hdrPanel || panel == postProcessingPanel);
    const bool toneTools = panel && (panel == hdrPanel || panel == postProcessingPanel);
    const bool render = panel && panel == renderPanel;

    OkButton->setVisible(!navigation);
    CancelButton->setVisible(!navigation);
    prevButton->setVisible(navigation);
    nextButton->setVisible(navigation);
    ReadyButton->setVisible(navigation);
    LoadButton->setVisible(presets);
    SaveButton->setVisible(presets);
    ResetButton->setVisible(navigation || render || toneTools);

    const double s = dpiScaleFactor(this);
    const int y = int(7 * s);
    QPushButton* reference = OkButton;
    if (navigation) {
        for (QPushButton* button : {prevButton, nextButton, ReadyButton})
            button->move(button->x(), y);
        ResetButton->move(CancelButton->x(), y);
        reference = ReadyButton;
    } else {
        for (QPushButton* button : {OkButton, CancelButton, LoadButton, SaveButton})
            button->move(button->x(), y);
        if (panel) {
            int x = CancelButton->x();
            if (render)
                x = int(8 * s);
            else if (toneTools)
                x = int(CancelButton->x() - CancelButton->width() - 5 * s);
            ResetButton->move(x, y);
        }
    }
    const int height = reference->height() + reference->y() + y;
    bottomWidget->setFixedHeight(height);
    bottomWidget->resize(bottomWidget->width(), height);

    if (QWidget* content = widgetOf(panel))
        content->show();
    setMinimumHeight(0);
    bannerWidget->show();
    fitToSizeHint(this);
    topWidget->show();
    fitToSizeHint(this);
    bannerWidget->show();
    fitToSizeHint(this);
}

void ToolboxDialog::updateNavigation()
{
    const CurrentDocument current = currentDocument();
    if (!current)
        return;
    const int i = current.controller->currentIndex;
    const int n = int(current.panorama->images.size());
    if (PanoramaMultiRow* multi = multiRow(current.panorama)) {
        prevButton->setEnabled(steppedImage(*multi, i, -1) >= 0);
        nextButton->setEnabled(steppedImage(*multi, i, 1) >= 0);
    } else {
        prevButton->setEnabled(i > 0);
        // The exposure tool steps through images, the others through the
        // overlaps between neighbours.
        const int last = toolType == ToolMode::Exposure ? n - 1 : n - 2;
        nextButton->setEnabled(i >= 0 && i < last);
    }
    if (currentPanel)
        currentPanel->loadFromCurrent(current.document);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setFixedSize(sizeHint());
    setSizeGripEnabled(false);
}

void ToolboxDialog::selectItem(int index, bool scroll, int field)
{
    const CurrentDocument current = currentDocument();
    if (!current)
        return;
    if (blendPanel && currentPanel == blendPanel)
        blendPanel->selectItem(index, scroll);
    MDIChildWin* window = current.window;
    DocumentModeController* controller = current.controller;
    const int mode = controller->mode;
    if (!isMultiRow(current.panorama)) {
        // Moving a graphic is quick; every other tool may re-blend or
        // restore an overlap.
        const bool progress = mode != ToolMode::Graphics;
        if (progress)
            beginProgress(0, nullptr);
        if (controller->setCurrentIndex(index) && scroll) {
            if (mode == ToolMode::Exposure)
                window->scrollToImage(index);
            else
                window->scrollToOverlap(index);
        }
        if (progress)
            endProgress();
    } else {
        // Turning the 3D view to the image is the spherical renderer's
        // part; the controller's change is the item change itself.
        controller->setCurrentIndex(index);
    }
    if (window->viewState)
        window->viewState->updateScrollRange();
    window->updateTitle();
    window->invalidateView(6);
    updateNavigation();
    if (field != 0)
        focusField(field);
    sendPreviewRefreshEvent();
}

void ToolboxDialog::focusField(int field)
{
    const CurrentDocument current = currentDocument();
    if (!current)
        return;
    const bool multi = isMultiRow(current.panorama);
    const int mode = current.controller->mode;
    ToolboxBase* panel = nullptr;
    const char* name = nullptr;
    const char* toggleName = nullptr;
    bool toggleState = false;
    if (mode == ToolMode::Alignment && !multi && (field == 1 || field == 2)) {
        panel = alignPanel;
        name = field == 1 ? "ovXEdit" : "ovYEdit";
    } else if (mode == ToolMode::Alignment && multi && field >= 1 && field <= 3) {
        static const char* const names[] = {"mrYawEdit", "mrPitchEdit", "mrRollEdit"};
        panel = alignMrPanel;
        name = names[field - 1];
        toggleName = "displacementBox";
    } else if (mode == ToolMode::Alignment && multi && field >= 4 && field <= 8) {
        static const char* const names[] = {"vpYawEdit", "vpPitchEdit", "vpXEdit", "vpYEdit", "vpZEdit"};
        panel = alignMrPanel;
        name = names[field - 4];
        toggleName = "displacementBox";
        toggleState = true;
    } else if (mode == ToolMode::Exposure && multi && field == 9) {
        panel = exposurePanel;
        name = "expMatchBrightBox";
    } else if (mode == ToolMode::Exposure && multi && (field == 10 || field == 11)) {
        panel = exposurePanel;
        name = field == 10 ? "wbImgRedBox" : "wbImgBlueBox";
    }
    QWidget* content = widgetOf(panel);
    if (!content)
        return;
    if (toggleName) {
        if (auto* toggle = content->findChild<QAbstractButton*>(QLatin1String(toggleName)))
            toggle->setChecked(toggleState);
        else if (auto* section = content->findChild<QGroupBox*>(QLatin1String(toggleName)))
            section->setChecked(toggleState);
    }
    if (panel == exposurePanel && (field == 10 || field == 11))
        if (auto* accordion = content->findChild<QAbstractButton*>(QStringLiteral("exposureAccordion")))
            if (accordion->isVisible())
                accordion->setChecked(true);
    QWidget* target = content->findChild<QWidget*>(QLatin1String(name));
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(target))
        spin->selectAll();
}

void ToolboxDialog::resetOkButton()
{
    OkButton->setText(tr("Ok"));
    OkButton->setToolTip(QString());
    OkButton->setStatusTip(QString());
}

void ToolboxDialog::setVisible(bool visible)
{
    // The show and hide events do their work once per real change of
    // visibility, not for the events a window manager sends again.
    if (visible && !isVisible())
        pendingShow = true;
    else if (!visible && isVisible())
        pendingHide = true;
    QDialog::setVisible(visible);
}

void ToolboxDialog::showEvent(QShowEvent* event)
{
    if (!pendingShow)
        return;
    pendingShow = false;
    // The frame without system menu was asked for at construction: asking
    // again on a mapped window would unmap it on X11.
    if (mainWindow)
        mainWindow->beginBusy();
    const CurrentDocument current = currentDocument();
    if (!current)
        return;
    OkButton->setEnabled(true);
    topWidget->show();

    const int mode = current.controller->mode;
    gridBackupPanorama_ = nullptr;
    switch (mode) {
    case ToolMode::FocalLength:
        if (ToolboxBase* panel = focalOrGridPanel())
            panel->onShow();
        if (isMultiRow(current.panorama)) {
            current.panorama->gridAlign.takeBackups();
            gridBackupPanorama_ = current.panorama;
        }
        break;
    case ToolMode::Horizon3D:
        if (horizonPanel)
            horizonPanel->onShow();
        break;
    case ToolMode::Exposure:
        if (exposurePanel)
            exposurePanel->onShow();
        break;
    case ToolMode::HdrToneMapping: {
        // Small screens give the HDR panel's controls the banner's room.
        const int height = firstScreenHeight ? firstScreenHeight() : 0;
        if (height > 0 && height <= 800)
            topWidget->hide();
        if (hdrPanel)
            hdrPanel->onShow();
        break;
    }
    case ToolMode::PostProcessing:
        if (postProcessingPanel)
            postProcessingPanel->onShow();
        break;
    default:
        break;
    }
    if (toolKind == KindHotspots && hotspotsPanel)
        hotspotsPanel->onShow();
    horizonHorizontalOnly = 0;
    if (toolKind == KindRender && renderPanel)
        renderPanel->onShow();
    optionsSnapshot.take(current.document->options);

    updateNavigation();
    QDialog::showEvent(event);

    mainWindow->centerOnMainWindow(this, true);
    fitToSizeHint(this);
    mainWindow->centerOnMainWindow(this, true);
    if (mode == ToolMode::FocalLength) {
        // Over the right part of the main window, vertically centred.
        const int W = mainWindow->width();
        const int x = mainWindow->x() + 2 * W / 3 + W / 9 - width() / 2;
        const int centre = mainWindow->mapToGlobal(mainWindow->rect().center()).y();
        int y = centre - height() / 2;
        if (y <= 0)
            y = 0;
        move(x, y);
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setSizeGripEnabled(false);
}

void ToolboxDialog::hideEvent(QHideEvent* event)
{
    if (!pendingHide)
        return;
    pendingHide = false;
    if (focalPanel)
        focalPanel->gridRequested = false;
    if (gridAlignPanel)
        gridAlignPanel->savedStage = -1;
    if (toolKind == KindHotspots && hotspotsPanel)
        hotspotsPanel->onHide();
    if (currentPanel)
        currentPanel->onHide();
    gridBackupPanorama_ = nullptr;
    if (mainWindow)
        mainWindow->endBusy();
    QDialog::hideEvent(event);
}

void ToolboxDialog::keepClearOfMainWindowBottom()
{
    QWidget* main = parentWidget();
    if (!main)
        return;
    const QRect m = main->geometry();
    // With its frame, which is what move() places.
    const QRect t = frameGeometry();
    // QRect's bottom is the last row: the edges compare as top + height.
    const int mainBottom = m.y() + m.height();
    const int toolBottom = t.y() + t.height();
    if (toolBottom + 31 > mainBottom)
        move(t.x(), std::max(0, t.y() + mainBottom - toolBottom - 31));
}

void ToolboxDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // After the size change has gone through: a move asked for inside it
    // is overwritten by the geometry it is applying.
    if (isVisible() && event->oldSize().isValid() && event->size().height() > event->oldSize().height())
        QMetaObject::invokeMethod(this, &ToolboxDialog::keepClearOfMainWindowBottom, Qt::QueuedConnection);
}

void ToolboxDialog::changeEvent(QEvent* event)
{
    if ((event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) && currentPanel)
        currentPanel->updateStyle(false);
}

void ToolboxDialog::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void ToolboxDialog::leaveTool(MDIChildWin* window)
{
    DocumentModeController* controller = window->modeController();
    if (!controller || controller->mode == ToolMode::None)
        return;
    controller->enterMode(ToolMode::None, controller->currentIndex);
    window->setToolMode(ToolMode::None);
}

void ToolboxDialog::enterImageSelection(MDIChildWin* window)
{
    DocumentModeController* controller = window->modeController();
    if (!controller)
        return;
    controller->enterMode(ToolMode::ImageSelection, controller->currentIndex);
    window->setToolMode(ToolMode::ImageSelection);
}

void ToolboxDialog::cropFirstImage(MDIChildWin* window)
{
    PanoramaBase* panorama = window->panorama();
    DocumentModeController* controller = window->modeController();
    beginProgress(0, nullptr);
    if (panorama && panorama->kind != kPanoramaMultiRow && !panorama->images.empty()) {
        auto* single = static_cast<singlerow::PanoramaSingleRow*>(panorama);
        InputImage& first = *single->images[0];
        double corners[8];
        for (int k = 0; k < 4; ++k) {
            corners[2 * k] = single->cropQuad[k].x;
            corners[2 * k + 1] = single->cropQuad[k].y;
        }
        cropImage(first.workImage.get(), first.image.get(), corners, false);
        // The step replays the crop whenever the image is rebuilt.
        first.history.addCrop(corners);
        int width = 0, height = 0;
        panorama->canvasSize(width, height);
    }
    endProgress();
    if (controller && controller->mode != ToolMode::None) {
        leaveTool(window);
        enterImageSelection(window);
    }
    if (window->viewState)
        window->viewState->updateScrollRange();
    window->updateTitle();
    window->invalidateView(6);
    if (mainWindow)
        mainWindow->updateWorkflowPanel(0);
    window->selectImageInManager(controller ? controller->currentIndex : -1);
}

void ToolboxDialog::on_OkButton_clicked()
{
    const CurrentDocument current = currentDocument();
    if (current) {
        MDIChildWin* window = current.window;
        // Read once: the focal panel's OK may rebuild the document (a fisheye
        // single-row panorama becomes a multi-row one), which frees the
        // controller.
        const int32_t mode = current.controller->mode;
        if (mode == ToolMode::FocalLength)
            if (ToolboxBase* panel = focalOrGridPanel())
                panel->okClicked(window);
        if (mode == ToolMode::HdrToneMapping && hdrPanel)
            hdrPanel->okClicked(window);
        if (mode == ToolMode::PostProcessing && postProcessingPanel)
            postProcessingPanel->okClicked(window);
        switch (toolKind) {
        case KindRender:
            if (renderPanel) {
                renderPanel->okClicked(window);
                // A batch hand-over that queued nothing leaves the tool
                // open for another try.
                if (renderPanel->keepToolOpen)
                    return;
            }
            break;
        case KindCrop:
            cropFirstImage(window);
            break;
        case KindHotspots: {
            // Commits the edit field the hotspot handler still holds.
            if (window->mouseHandler) {
                RepaintRect none;
                window->mouseHandler->focusOut(none);
            }
            leaveTool(window);
            window->invalidateView(6);
            break;
        }
        default:
            break;
        }
        // The document the focal panel's OK may have rebuilt.
        if (ProjectDocument* document = window->document())
            document->state.modified = 1;
    }
    hide();
}

void ToolboxDialog::applyImportOrientation(PanoramaBase* panorama)
{
    auto* single = static_cast<singlerow::PanoramaSingleRow*>(panorama);
    if (!single->importOrientationPending())
        return;
    beginProgress(0, nullptr);
    showProgressStatus(tr("Projektion anwenden..."));
    const CameraGeometry& g = single->images[0]->geometry;
    const double neutral = 0.5 * (single->angleRange.extent[1] - single->angleRange.extent[0]);
    const double origin[3] = {0.0, 0.0, 0.0};
    const Mat4 rotation =
        orientationTransform(origin, (g.yaw - neutral) * kDegToRad, g.pitch * kDegToRad, g.roll * kDegToRad);
    single->applyImportOrientation(false);
    double before[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            before[4 * r + c] = single->importRotation[r][c];
    double after[16];
    mat4Mul(rotation.data(), after, before);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            single->importRotation[r][c] = after[4 * r + c];
    endProgress();
}

void ToolboxDialog::on_ReadyButton_clicked()
{
    const CurrentDocument current = currentDocument();
    if (!current)
        return;
    if (blendPanel && currentPanel == blendPanel)
        blendPanel->readyClicked();
    // The horizon tool's own part does not wait for its panel.
    if (toolType == ToolMode::Horizon3D && current.panorama->kind != kPanoramaMultiRow &&
        current.panorama->isPanoramaAngleSet())
        applyImportOrientation(current.panorama);
    if ((toolKind == KindStandard || toolKind == KindImportReady) && mainWindow) {
        mainWindow->on_actionStitchPartial_triggered();
        // The stage as the stitch left it.
        if (toolKind == KindImportReady && current.document->state.stage > 4)
            mainWindow->on_actionRender_triggered();
    }
}

void ToolboxDialog::on_CancelButton_clicked()
{
    const CurrentDocument current = currentDocument();
    if (current) {
        MDIChildWin* window = current.window;
        DocumentModeController* controller = current.controller;
        PanoramaBase* panorama = current.panorama;
        if (toolType == ToolMode::FocalLength) {
            optionsSnapshot.restore(current.document->options);
            GridAlign& grid = panorama->gridAlign;
            if (isMultiRow(panorama) && panorama == gridBackupPanorama_ && grid.imageList && grid.arrangedList) {
                grid.applySettings(grid.settingsBackup);
                InputImages& images = *grid.imageList;
                if (images.size() == grid.savedOrientations.size())
                    for (size_t i = 0; i < images.size(); ++i) {
                        CameraGeometry& g = images[i]->geometry;
                        const OrientationBlock& saved = grid.savedOrientations[i];
                        g.yaw = saved.yaw;
                        g.pitch = saved.pitch;
                        g.roll = saved.roll;
                        g.fieldOfView = saved.fieldOfView;
                    }
                // An image removed since the show (or a reset of the grid)
                // leaves the saved list stale: the arranged list then stays
                // as it is, so no placed image is lost and none that is gone
                // comes back.
                if (grid.savedArrangementUsable()) {
                    grid.arrangedList->clear();
                    for (InputImage* image : grid.savedArranged)
                        grid.arrangedList->append(image);
                }
            }
            window->invalidateView(6);
        }
        if (controller->mode == ToolMode::HdrToneMapping && hdrPanel)
            hdrPanel->cancelClicked(window);
        if (controller->mode == ToolMode::PostProcessing && postProcessingPanel)
            postProcessingPanel->cancelClicked(window);
        if (controller->mode == ToolMode::Render && renderPanel)
            renderPanel->cancelClicked(window);
        if (controller->mode == ToolMode::FocalLength)
            if (ToolboxBase* panel = focalOrGridPanel())
                panel->cancelClicked(window);
        switch (toolKind) {
        case KindCrop:
            if (controller->mode != ToolMode::None) {
                leaveTool(window);
                enterImageSelection(window);
                window->invalidateView(6);
                if (mainWindow)
                    mainWindow->updateWorkflowPanel(0);
            }
            break;
        case KindRender:
            if (controller->mode != ToolMode::None) {
                leaveTool(window);
                if (window->viewState)
                    window->viewState->updateScrollRange();
                window->invalidateView(6);
            }
            break;
        case KindHotspots:
            if (hotspotsPanel)
                hotspotsPanel->cancelClicked(window);
            break;
        default:
            break;
        }
    }
    hide();
}

void ToolboxDialog::on_ResetButton_clicked()
{
    const CurrentDocument current = currentDocument();
    if (!current)
        return;
    MDIChildWin* window = current.window;
    DocumentModeController* controller = current.controller;
    const int mode = controller->mode;
    if (mode == ToolMode::Render) {
        if (renderPanel)
            renderPanel->resetClicked(window);
    } else if (mode == ToolMode::HdrToneMapping || mode == ToolMode::PostProcessing) {
        ToolboxBase* panel = mode == ToolMode::HdrToneMapping ? static_cast<ToolboxBase*>(hdrPanel)
                                                               : postProcessingPanel;
        if (panel)
            panel->resetClicked(window);
        updateNavigation();
        return;
    } else {
        // These restores re-blend or re-render overlaps.
        const bool progress =
            mode == ToolMode::Details || mode == ToolMode::Blending || mode == ToolMode::Graphics;
        if (progress)
            beginProgress(0, nullptr);
        controller->snapshot.restore();
        if (mode == ToolMode::Blending)
            selectItem(controller->currentIndex, true, 0);
        if (mode == ToolMode::Graphics)
            controller->currentIndex = -1;
        if (progress)
            endProgress();
    }
    int width = 0, height = 0;
    current.panorama->canvasSize(width, height);
    if (window->renderer)
        window->renderer->overview();
    window->invalidateView(6);
    sendPreviewRefreshEvent();
    updateNavigation();
}

void ToolboxDialog::on_LoadButton_clicked()
{
    const wchar_t* folder = nullptr;
    if (currentPanel && currentPanel == focalPanel)
        folder = L"focalSettings";
    else if (currentPanel && currentPanel == hdrPanel)
        folder = L"hdrSettings";
    else if (currentPanel && currentPanel == postProcessingPanel)
        folder = L"ppSettings";
    if (!folder)
        return;
    auto* dialog = new ToolSettingsDialog(currentPanel->panelWidget(), folder);
    if (runModal(*dialog) == QDialog::Accepted) {
        const QList<QListWidgetItem*> chosen = dialog->settings->selectedItems();
        if (!chosen.isEmpty()) {
            const QString name = chosen.first()->text();
            if (currentPanel == focalPanel)
                focalPanel->loadSettings(name);
            else if (currentPanel == hdrPanel)
                hdrPanel->loadSettings(name);
            else
                postProcessingPanel->loadSettings(name);
        }
    }
    delete dialog;
}

void ToolboxDialog::on_SaveButton_clicked()
{
    if (!currentPanel)
        return;
    if (currentPanel == focalPanel)
        focalPanel->saveSettings();
    else if (currentPanel == hdrPanel)
        hdrPanel->saveSettings();
    else if (currentPanel == postProcessingPanel)
        postProcessingPanel->saveSettings();
}

void ToolboxDialog::on_prevButton_clicked()
{
    const CurrentDocument current = currentDocument();
    if (!current)
        return;
    const int i = current.controller->currentIndex;
    const PanoramaMultiRow* multi = multiRow(current.panorama);
    selectItem(multi ? steppedImage(*multi, i, -1) : i - 1, true, 0);
}

void ToolboxDialog::on_nextButton_clicked()
{
    const CurrentDocument current = currentDocument();
    if (!current)
        return;
    const int i = current.controller->currentIndex;
    const PanoramaMultiRow* multi = multiRow(current.panorama);
    selectItem(multi ? steppedImage(*multi, i, 1) : i + 1, true, 0);
}

void ToolboxDialog::reject()
{
    const CurrentDocument current = currentDocument();
    if (!current)
        return;
    if (toolType == ToolMode::FocalLength || toolKind == KindRender || toolKind == KindCrop ||
        toolKind == KindHotspots)
        on_CancelButton_clicked();
}

void fitToSizeHint(QWidget* widget)
{
    if (!widget)
        return;
    widget->ensurePolished();
    const QSize hint = widget->sizeHint();
    if (QLayout* layout = widget->layout())
        layout->activate();
    if (hint.isValid())
        widget->resize(hint);
}

void setColourButtonIcon(QAbstractButton* button, const QColor& colour)
{
    if (!button)
        return;
    const QSize size = button->iconSize();
    const int w = size.width();
    const int h = size.height();
    if (w <= 0 || h <= 0)
        return;
    QPixmap pixmap(w, h);
    pixmap.fill(colour);
    {
        QPainter painter(&pixmap);
        painter.setPen(QColor(48, 48, 48));
        painter.drawLine(0, 0, w - 1, 0);
        painter.drawLine(w - 1, 0, w - 1, h - 1);
        painter.drawLine(w - 1, h - 1, 0, h - 1);
        painter.drawLine(0, h - 1, 0, 0);
    }
    button->setIcon(QIcon(pixmap));
}

} // namespace vdr
