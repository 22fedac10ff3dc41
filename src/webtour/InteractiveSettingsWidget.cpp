#include "webtour/InteractiveSettingsWidget.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QListWidgetItem>

#include "webtour/AppletSettings.h"
#include "webtour/Entry.h"
#include "webtour/IniFunctions.h"
#include "webtour/PageScrollArea.h"
#include "webtour/Resources.h"
#include "webtour/SvgIcons.h"

namespace webtour {

namespace {

QString qs(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

std::wstring ws(const QString& text)
{
    return text.toStdWString();
}

void setListItemChecked(QListWidget* list, int row, bool checked)
{
    list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool listItemChecked(const QListWidget* list, int row)
{
    return list->item(row)->checkState() == Qt::Checked;
}

QString hexRgb(const QColor& colour)
{
    return QString::asprintf("%06X", colour.rgb() & 0xFFFFFFu);
}

// Items of the compass designs box, in order, and the picture each shows as
// its tool tip.
const char* const kCompassDesigns[] = {
    ":/compass/BMPS/compassDesigns/compass60.png",      ":/compass/BMPS/compassDesigns/compass96.png",
    ":/compass/BMPS/compassDesigns/compass48.png",      ":/compass/BMPS/compassDesigns/compact32.png",
    ":/compass/BMPS/compassDesigns/compassDial60.png",  ":/compass/BMPS/compassDesigns/compassDial96.png",
    ":/compass/BMPS/compassDesigns/compassDial48.png",  ":/compass/BMPS/compassDesigns/radar60.png",
    ":/compass/BMPS/compassDesigns/radar96.png",        ":/compass/BMPS/compassDesigns/radar48.png",
    ":/compass/BMPS/compassDesigns/compassToolbar.png", ":/compass/BMPS/compassDesigns/radarToolbar.png"};

const char* const kOnlyFullSphere =
    QT_TRANSLATE_NOOP("webtour::InteractiveSettingsWidget", "Nur für 360x180°-Kugelpanoramen verfügbar.");

} // namespace

InteractiveSettingsWidget::InteractiveSettingsWidget(QWidget* exportDialog, QWidget* parent,
                                                     AppletSettings* settings)
    : QWidget(parent), exportDialog(exportDialog), settings(settings)
{
    EntryState& state = entryState();
    params = state.params ? state.params : &ownParams;
    view = &state.view;
    exportState = &state.exportState;
    initResources();
    ui.setupUi(this);
    completeForm();
    applySettings();
    updating = true;
    fillPresetList();
    // A key the export dialog remembered in the main settings file wins
    // over the record's: as the box's first item it becomes current.
    if (params->settingsFolder) {
        const std::wstring key = readIniString(L"Maps", L"GAPIKey", L"",
                                               std::wstring(params->settingsFolder) + L"Korvane.INI");
        if (!key.empty())
            ui.gmApiKeyBox->addItem(qs(key));
    }
    const QPalette palette = this->palette();
    const int rowHeight = 3 * QFontMetrics(ui.catList->font()).height() / 2;
    ui.catList->setStyleSheet(
        QStringLiteral("QListWidget::item { background-color: transparent; height: %3px; } "
                       "QListWidget::item:selected, QListWidget::item:selected:!active { color: #%2; "
                       "background-color: #%1; } QListWidget::item {selection-background-color: #%1; "
                       "selection-color: #%2; }")
            .arg(hexRgb(palette.color(QPalette::Highlight)), hexRgb(palette.color(QPalette::HighlightedText)))
            .arg(rowHeight));
    updateLabelColours();
    ui.floorplanPage->hide();
    ui.catList->item(12)->setHidden(true);
    ui.catList->setCurrentRow(0);
    ui.tabWidget->setCurrentIndex(0);
    for (int row : {2, 10, 13})
        setCategoryAvailable(row, !isFlat());
    // The pages' stack goes into its area once the pages hold their texts,
    // fonts, settings and list sizes: the area asks every page for its
    // size, and a combo box keeps the first size it gives.
    ensurePolished();
    fitLists();
    fitComboBoxes(1.0);
    auto* pages = new PageScrollArea(ui.groupBox);
    pages->setObjectName(QStringLiteral("pageScrollArea"));
    pages->setFrameShape(QFrame::NoFrame);
    pages->setWidgetResizable(true);
    delete ui.layout_5->replaceWidget(ui.tabWidget, pages);
    pages->setWidget(ui.tabWidget);
    updating = false;
}

InteractiveSettingsWidget::InteractiveSettingsWidget(AppletSettings* settings, QWidget* parent)
    : InteractiveSettingsWidget(parent, parent, settings)
{
}

void InteractiveSettingsWidget::completeForm()
{
    initSvgIconTable();
    ui.logoImageButton->setIcon(svgIconById(3));
    ui.soundFileButton->setIcon(svgIconById(3));
    ui.gmApiKeyInfoButton->setIcon(svgIconById(6));
    for (QLabel* label : {ui.historyCloseLabel, ui.fovInfoLabel, ui.infoBoxInfoLabel, ui.galleryInfoLabel,
                          ui.mapInfoLabel, ui.vrInfoLabel}) {
        QFont font = label->font();
        font.setPointSize(8);
        label->setFont(font);
    }
    // The fold-out boxes show a tree branch instead of a check box, as
    // large as the interface scale makes the text beside it (a style sheet's
    // sizes are not scaled with the dialog's).
    const QString branch =
        QStringLiteral(
            "QGroupBox::indicator { width: %1px; height: %1px; } "
            "QGroupBox::indicator:unchecked { image: url(:/treeBranch/BMPS/png/branchClosed.png); } "
            "QGroupBox::indicator:unchecked:hover { image: url(:/treeBranch/BMPS/png/branchClosedHover.png); } "
            "QGroupBox::indicator:checked { image: url(:/treeBranch/BMPS/png/branchOpen.png); } "
            "QGroupBox::indicator:checked:hover { image: url(:/treeBranch/BMPS/png/branchOpenHover.png); }")
            .arg(static_cast<int>(16 * uiScale()));
    ui.miCustomItemBox->setStyleSheet(branch);
    ui.advancedBox->setStyleSheet(branch);
    ui.advancedBox->setChecked(false);

    setHelpText(ui.galleryInfoLabel,
                tr("Fügt Vorschaubilder und Navigation für den Wechsel zwischen verschiedenen Panoramen hinzu."),
                tr("<p><hr>Beim Speichern erfasst Korvane alle weiteren Panoramen im gleichen Ausgabe-Ordner und "
                   "erstellt daraus eine Galerie aller Panoramen in diesem Ordner.</p><p>Es werden "
                   "Navigationsschaltflächen für den Wechsel in das vorherige/nächste Panorama sowie "
                   "Vorschaubilder aller interaktiven Panoramen im Ausgabe-Ordner erstellt und zum Panorama "
                   "hinzugefügt.</p>"));
    setHelpText(ui.infoBoxInfoLabel, tr("Optionales Feld für Hinweise, Informationen mit Text und Bildern."),
                tr("<p><hr>Die Informations-Box wird optional beim Start oder beim Klick auf die "
                   "Info-Schaltfläche eingeblendet.</p><p>Das Feld kann beliebigen HTML-formatierten Text und "
                   "Bilder enthalten.</p>"));
    setHelpText(ui.vrInfoLabel, tr("Fügt einen &quot;Virtual Reality&quot;-Modus für 360x180°-Panoramen hinzu."),
                tr("<p><hr>Bietet einen VR-Modus an, so dass Panoramen mit Mobilgeräten und VR-Headsets wie etwa "
                   "Google Cardboard, GearVR oder Stand-Alone VR-Headsets wie Oculus Go betrachtet werden "
                   "können.</p><p>Nutzt WebXR, wenn vom Browser unterstützt, ansonsten erfolgt die "
                   "VR-Darstellung durch eine Emulation mittels Split-Screen, etwa für Smartphones, die mit "
                   "Google Cardboard genutzt werden.</p>"));
    setHelpText(ui.mapInfoLabel, tr("Fügt eine Karte hinzu."),
                tr("<p><hr>Beim Speichern erfasst Korvane alle weiteren Panoramen im gleichen Ausgabe-Ordner und "
                   "zeigt deren Position in einer Karte an, wenn diese Ortsinformation enthalten.</p>"));
    setHelpText(ui.fovInfoLabel, tr("Sichtfeld und Blickrichtung einstellen."),
                tr("<p><hr>Die Blickrichtung zu Beginn kann mittels 'Pan' und 'Tilt' eingestellt werden.</p><p>Das "
                   "Sichtfeld zu Beginn sowie die minimalen und maximalen Werte für das Ein- und Auszoomen "
                   "können über die Felder in der Zeile 'HFov' eingestellt werden.</p>"));

    const QString disabledTitle = QStringLiteral("QGroupBox::title:disabled { color: ") +
                                  QPalette().color(QPalette::Disabled, QPalette::Text).name() +
                                  QStringLiteral(" }");
    for (QWidget* box : {static_cast<QWidget*>(ui.contextMenuBox), static_cast<QWidget*>(ui.galleryNavGroup),
                         static_cast<QWidget*>(ui.thumbnailGroup), static_cast<QWidget*>(ui.vrModeBox)})
        box->setStyleSheet(disabledTitle);

    ui.slideDurationLabel->setup(ui.slideDurationEdit, tr("Anzeige-Dauer:"), 1, 120, 1, tr(" sek"));
}

void InteractiveSettingsWidget::setHelpText(QLabel* label, const QString& title, const QString& body)
{
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setText(QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr>"
                                  "<td width=\"24\" valign=\"middle\"><img src=\":/icons/BMPS/hidpi/info_24.png\" "
                                  "width=\"24\"></td><td valign=\"middle\"><b>") +
                   title + QStringLiteral("</b></td></tr><tr><td colspan=\"2\">") + body +
                   QStringLiteral("</td></tr></table>"));
    label->setStyleSheet(QStringLiteral(
        "QLabel { border-radius: 3px; border-width: 1px; border-style: solid; border-color: #96c8fd; margin: "
        "4px; padding: 4px; background-color: #c1dfff; color: #244b73;  }"));
}

bool InteractiveSettingsWidget::isFlat() const
{
    return params->flatImage != 0 || exportState->exportType != 0;
}

bool InteractiveSettingsWidget::isFullSphere() const
{
    return !isFlat() && params->maxPan - params->minPan >= 359.99 &&
           std::fabs(params->maxTilt - params->minTilt) >= 179.99;
}

void InteractiveSettingsWidget::applySettings()
{
    const AppletSettings& s = *settings;
    const vdr::ExportParams& p = *params;
    const bool flat = isFlat();
    const bool fullSphere = isFullSphere();
    noDataPalette.setBrush(QPalette::Disabled, QPalette::WindowText,
                           QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));

    // common and size
    ui.titleEdit->setText(qs(s.Title));
    ui.descriptionEdit->setText(qs(s.ShortDescription));
    // The project's hotspots are always written; the switch is kept only
    // for the stored value.
    ui.hotspotsBox->hide();
    ui.hotspotsBox->setChecked(s.ShowHotspots);
    ui.showWebGLWarning->setChecked(s.ShowWebGLWarning);
    ui.extensionBox->setCurrentIndex(s.ExtensionJSON ? 1 : 0);
    // A stored scale is clamped into 10..100 when it is read, so every
    // value has an item; 97 shows "100%".
    ui.scaleBox->setCurrentIndex(std::clamp((100 - std::clamp(s.outputScale, 10, 100)) / 5, 0, 18));
    updateOutputSizeLabel();
    const int quality = p.jpegQuality & 0xFFFF;
    ui.jpgQualityBox->setCurrentIndex(quality <= 70 ? 0 : quality < 90 ? 1 : 2);
    ui.jpegliBox->setChecked(((p.jpegQuality >> 16) & 0xFFFF) == 1);
    pixelPageWidth = p.winX;
    pixelPageHeight = p.winY;
    percentPageWidth = p.winXPct;
    percentPageHeight = p.winYPct;
    ui.pageSizeUnit->setCurrentIndex(p.winSizeUnit != 0 ? 1 : 0);
    on_pageSizeUnit_currentIndexChanged(ui.pageSizeUnit->currentIndex());
    ui.pageSizeBox->setChecked(p.winAdjust != 0);
    on_pageSizeBox_stateChanged(ui.pageSizeBox->checkState());

    // control and toolbar
    ui.mouseModeBox->setCurrentIndex(s.MouseMode);
    ui.touchModeBox->setCurrentIndex(s.TouchMode);
    ui.zoomToBox->setCurrentIndex(s.ZoomMode);
    ui.addTBBox->setChecked(s.AddToolbar);
    ui.hideToolbarBox->setChecked(!s.ShowToolbar);
    ui.hideOnInactivityBox->setChecked(s.HideOnInactivity);
    ui.panoCloseButton->setChecked(s.AddCloseButton);
    ui.closeButtonActionBox->setCurrentIndex(s.CloseButtonAction);
    ui.closeJavaScriptEdit->setPlainText(qs(s.CloseButtonJavaScript));
    ui.closeUrlEdit->setText(qs(s.CloseButtonUrl));
    on_closeButtonActionBox_currentIndexChanged(ui.closeButtonActionBox->currentIndex());

    // auto-play: the percent pair belongs to the screen reference
    ui.autoPlayBox->setChecked(s.AutoPlay);
    ui.restartEditD->setValue(s.Restart);
    panRateDegrees = s.PanRate;
    tiltRateDegrees = s.TiltRate;
    panRatePercent = s.PanRate1;
    tiltRatePercent = s.TiltRate1;
    updateRateLabels(flat, s.Reference);
    ui.autoReferenceBox->setCurrentIndex(s.Reference ? 1 : 0);
    ui.autoZoomEdit->setValue(s.ZoomRate);
    ui.returnToLevelBox->setChecked(s.ReturnToLevel);
    on_autoTiltEdit_valueChanged(ui.autoTiltEdit->value());
    ui.littlePlanetIntroBox->setEnabled(fullSphere);
    ui.littlePlanetIntroBox->setToolTip(
        fullSphere ? tr("Ein Kugelpanorama zu Beginn von einer LittlePlanet - Ansicht auf das eingestellte "
                        "Sichtfeld schwenken.")
                   : tr(kOnlyFullSphere));
    ui.littlePlanetIntroBox->setChecked(s.LittlePlanetIntro && fullSphere);

    // logo and audio
    ui.logoImage->setText(qs(s.LogoImage));
    ui.logoUrlEdit->setText(qs(s.LogoURL));
    ui.soundFile->setText(qs(s.Sound));
    ui.audioAutoPlay->setChecked(s.AudioAutoplay);
    ui.audioLoop->setChecked(s.AudioLoop);
    ui.audioGlobalBox->setChecked(s.AudioGlobal);
    if (!updating) {
        ui.audioAutoPlay->setEnabled(!ui.soundFile->text().isEmpty());
        ui.audioLoop->setEnabled(!ui.soundFile->text().isEmpty());
    }

    // colours
    textColorRgb = static_cast<uint32_t>(s.TextColor) & 0xFFFFFFu;
    shadowColorRgb = static_cast<uint32_t>(s.ShadowColor) & 0xFFFFFFu;
    backgroundColorRgb = static_cast<uint32_t>(s.BackgroundColor) & 0xFFFFFFu;
    setColourButtonIcon(ui.txtClrButton, textColorRgb);
    setColourButtonIcon(ui.shadowClrButton, shadowColorRgb);
    setColourButtonIcon(ui.bgClrButton, backgroundColorRgb);
    ui.hotspotsBox->setEnabled(p.hotspots && !p.hotspots->empty());

    // toolbar
    ui.designBox->setCurrentIndex(s.TBDesign);
    ui.positionBox->setCurrentIndex(s.Position);
    setListItemChecked(ui.tbButtonsList, 0, s.PlayButton);
    setListItemChecked(ui.tbButtonsList, 1, s.ShowToolbarFullscreen);
    setListItemChecked(ui.tbButtonsList, 3, s.ShowArrowButtons);
    setListItemChecked(ui.tbButtonsList, 4, s.ShowZoomButtons);
    ui.addGyro->setChecked(s.AddGyro);
    ui.gyroEnabled->setChecked(s.GyroEnabled);
    setListItemChecked(ui.tbButtonsList, 6, s.GyroButton);
    if (ui.addGyro->isEnabled())
        ui.gyroEnabled->setEnabled(ui.addGyro->isChecked());
    setFlatImageMode(flat);
    ui.miViewItems->setEnabled(fullSphere);
    setItemUsable(ui.tbButtonsList->item(2), !s.InfoHTML.empty());
    setListItemChecked(ui.tbButtonsList, 2, !s.InfoHTML.empty() && s.ShowInfoBox);
    const bool hasSound = !ui.soundFile->text().isEmpty();
    setItemUsable(ui.tbButtonsList->item(5), hasSound);
    setListItemChecked(ui.tbButtonsList, 5, hasSound && s.AddAudioButton);
    setListItemChecked(ui.tbButtonsList, 7, s.HotspotsButton);

    // information box and context menu
    ui.infoTextEdit->setPlainText(qs(s.InfoHTML));
    ui.infoGlobalBox->setChecked(s.InfoGlobal);
    ui.contextMenuBox->setChecked(s.AddContextMenu);
    ui.contextMenuEntriesBox->setEnabled(s.AddContextMenu);
    for (QCheckBox* box : {ui.miFullScreen, ui.miViewItems, ui.miGyroControl, ui.miAbout})
        box->setChecked(false);
    ui.miCustomItemBox->setChecked(false);
    on_miCustomItemBox_toggled(false);
    ui.miCaptionEdit->clear();
    ui.miActionEdit->clear();
    for (const ContextMenuItem& item : s.contextMenu) {
        switch (item.type) {
        case 1: ui.miFullScreen->setChecked(true); break;
        case 2:
        case 3: ui.miViewItems->setChecked(true); break;
        case 4: ui.miGyroControl->setChecked(true); break;
        case 5: ui.miAbout->setChecked(true); break;
        case 7:
            ui.miCustomItemBox->setChecked(true);
            ui.miCaptionEdit->setText(qs(item.caption));
            ui.miActionEdit->setPlainText(qs(item.action));
            break;
        default: break;
        }
    }

    // VR
    ui.vrModeBox->setEnabled(fullSphere);
    ui.vrModeBox->setToolTip(fullSphere ? tr("Darstellung für VR-Headsets anbieten.") : tr(kOnlyFullSphere));
    ui.vrModeBox->setChecked(s.AddVrMode);
    ui.vrGamepadBox->setChecked(s.VrGamepadEnabled);
    ui.vrDisplayType->setCurrentIndex(s.VrDisplayType);

    // gallery
    ui.addGalleryBox->setChecked(s.AddGallery);
    ui.galleryNavBox->setCurrentIndex(s.GalleryButtons);
    ui.thumbnailPositionBox->setCurrentIndex(s.GalleryPosition);
    ui.slideshowBox->setChecked(s.GallerySlideshow);
    ui.slideDurationEdit->setValue(s.GallerySlideDuration);

    // compass
    ui.addOrientationBox->setChecked(s.AddOrientation);
    updateOrientationOption();
    ui.positionNorthBox->setChecked(s.PositionNorth);
    ui.orientationBox->setCurrentIndex(s.OrientationElement);
    ui.orientationPositionBox->setCurrentIndex(s.OrientationElementPosition);
    on_orientationBox_currentIndexChanged(s.OrientationElement);

    // map
    ui.addMapBox->setChecked(s.AddMap);
    ui.mapPositionBox->setCurrentIndex(s.MapPosition);
    ui.mapTypeBox->setCurrentIndex(s.MapType);
    ui.gmApiKeyBox->setCurrentText(qs(s.GmAPIKey));
    ui.gmZoomBox->setValue(s.MapZoom);
    ui.mapVisibleBox->setChecked(s.MapVisible);
    ui.mapHideBox->setChecked(s.MapHideOnMarker);
    ui.mapRadarBox->setChecked(s.MapRadar);
    ui.mapZoomControlBox->setChecked(s.MapZoomControls);
    ui.mapTypeControlBox->setChecked(s.MapTypeControls);
    updateMapOption();

    // Each compass design shows its picture as the tool tip.
    for (int j = 0; j < ui.orientationBox->count(); ++j) {
        const QString source =
            j < static_cast<int>(std::size(kCompassDesigns)) ? QString::fromLatin1(kCompassDesigns[j]) : QString();
        ui.orientationBox->setItemData(
            j,
            QStringLiteral("<html><head/><body style=\"font-family:'MS Shell Dlg 2'; font-size:8pt;\">"
                           "<p><img src=\"%1\"/></p></body></html>")
                .arg(source),
            Qt::ToolTipRole);
    }

    // The thumbnails and the map share their place: the later one wins.
    ui.galleryThumbsVisible->setChecked(s.GalleryThumbnailVisible);
    updateOrientationOption();
    updateMapOption();

    // view
    ui.panMin->setValue(p.minPan);
    ui.panMax->setValue(p.maxPan);
    ui.tiltMin->setValue(p.minTilt);
    ui.tiltMax->setValue(p.maxTilt);
    ui.hfovMin->setValue(view->minHfov);
    ui.hfovMax->setValue(view->maxHfov);
    ui.pan->setValue(view->pan);
    ui.tilt->setValue(view->tilt);
    ui.hfov->setValue(view->hfov);

    // The page shown now keeps its dependent controls consistent.
    refreshPage(ui.tabWidget->currentIndex());
}

void InteractiveSettingsWidget::storeSettings()
{
    AppletSettings& s = *settings;
    s.Title = ws(ui.titleEdit->text());
    s.ShortDescription = ws(ui.descriptionEdit->text());
    s.TextColor = static_cast<int32_t>(textColorRgb);
    s.ShadowColor = static_cast<int32_t>(shadowColorRgb);
    s.BackgroundColor = static_cast<int32_t>(backgroundColorRgb);
    s.LogoImage = ws(ui.logoImage->text());
    s.LogoURL = ws(ui.logoUrlEdit->text());
    s.ShowHotspots = ui.hotspotsBox->isChecked();
    s.ShowWebGLWarning = ui.showWebGLWarning->isChecked();
    s.ExtensionJSON = ui.extensionBox->currentIndex() == 1;
    s.outputScale = 100 - 5 * std::max(ui.scaleBox->currentIndex(), 0);
    vdr::ExportParams& p = *params;
    static const int32_t qualities[] = {70, 80, 90};
    p.jpegQuality = qualities[std::clamp(ui.jpgQualityBox->currentIndex(), 0, 2)] +
                    (ui.jpegliBox->isChecked() ? 0x10000 : 0);
    p.winSizeUnit = ui.pageSizeUnit->currentIndex() != 0 ? 1 : 0;
    p.winX = pixelPageWidth;
    p.winY = pixelPageHeight;
    p.winXPct = percentPageWidth;
    p.winYPct = percentPageHeight;
    p.winAdjust = ui.pageSizeBox->isChecked() ? 1 : 0;
    view->minHfov = ui.hfovMin->value();
    view->maxHfov = ui.hfovMax->value();
    view->pan = ui.pan->value();
    view->tilt = ui.tilt->value();
    view->hfov = ui.hfov->value();
    s.AddToolbar = ui.addTBBox->isChecked();
    s.ShowToolbar = !ui.hideToolbarBox->isChecked();
    s.HideOnInactivity = ui.hideOnInactivityBox->isChecked();
    s.TBDesign = ui.designBox->currentIndex();
    s.Position = ui.positionBox->currentIndex();
    s.PlayButton = listItemChecked(ui.tbButtonsList, 0);
    s.ShowToolbarFullscreen = listItemChecked(ui.tbButtonsList, 1);
    s.ShowInfoBox = listItemChecked(ui.tbButtonsList, 2);
    s.ShowArrowButtons = listItemChecked(ui.tbButtonsList, 3);
    s.ShowZoomButtons = listItemChecked(ui.tbButtonsList, 4);
    s.AddAudioButton = listItemChecked(ui.tbButtonsList, 5);
    s.GyroButton = listItemChecked(ui.tbButtonsList, 6) && (ui.tbButtonsList->item(6)->flags() & Qt::ItemIsEnabled);
    s.HotspotsButton = listItemChecked(ui.tbButtonsList, 7);
    s.AddCloseButton = ui.panoCloseButton->isChecked();
    s.CloseButtonAction = ui.closeButtonActionBox->currentIndex();
    s.CloseButtonUrl = ws(ui.closeUrlEdit->text());
    s.CloseButtonJavaScript = ws(ui.closeJavaScriptEdit->toPlainText());
    s.Sound = ws(ui.soundFile->text());
    s.AudioAutoplay = ui.audioAutoPlay->isChecked();
    s.AudioLoop = ui.audioLoop->isChecked();
    s.AudioGlobal = ui.audioGlobalBox->isChecked();
    s.InfoHTML = ws(ui.infoTextEdit->toPlainText());
    s.InfoGlobal = ui.infoGlobalBox->isChecked();
    s.AutoPlay = ui.autoPlayBox->isChecked();
    s.Restart = ui.restartEditD->value();
    s.Reference = ui.autoReferenceBox->currentIndex() == 1;
    // Only the chosen reference's pair takes the boxes' values.
    if (s.Reference) {
        panRatePercent = ui.autoPanEdit->value();
        tiltRatePercent = ui.autoTiltEdit->value();
    } else {
        panRateDegrees = ui.autoPanEdit->value();
        tiltRateDegrees = ui.autoTiltEdit->value();
    }
    s.PanRate = panRateDegrees;
    s.TiltRate = tiltRateDegrees;
    s.PanRate1 = panRatePercent;
    s.TiltRate1 = tiltRatePercent;
    s.ZoomRate = ui.autoZoomEdit->value();
    s.LittlePlanetIntro = ui.littlePlanetIntroBox->isChecked();
    s.ReturnToLevel = ui.returnToLevelBox->isChecked();
    s.MouseMode = ui.mouseModeBox->currentIndex();
    s.TouchMode = ui.touchModeBox->currentIndex();
    s.ZoomMode = ui.zoomToBox->currentIndex();
    s.AddGyro = ui.addGyro->isChecked() && ui.addGyro->isEnabled();
    s.GyroEnabled = ui.gyroEnabled->isChecked() && ui.gyroEnabled->isEnabled();
    s.AddContextMenu = ui.contextMenuBox->isChecked();
    s.contextMenuExtra = false;
    // The menu is rebuilt in its fixed order, a separator before each later
    // group that follows an entry.
    s.contextMenu.clear();
    auto separate = [&s] {
        if (!s.contextMenu.empty())
            s.contextMenu.push_back({0, L"", L""});
    };
    if (ui.miFullScreen->isChecked())
        s.contextMenu.push_back({1, L"", L""});
    if (ui.miViewItems->isChecked()) {
        separate();
        s.contextMenu.push_back({2, L"", L""});
        s.contextMenu.push_back({3, L"", L""});
    }
    if (ui.miCustomItemBox->isChecked()) {
        separate();
        s.contextMenu.push_back({7, ws(ui.miCaptionEdit->text()), ws(ui.miActionEdit->toPlainText())});
    }
    if (ui.miGyroControl->isChecked()) {
        separate();
        s.contextMenu.push_back({4, L"", L""});
    }
    if (ui.miAbout->isChecked()) {
        separate();
        s.contextMenu.push_back({5, L"", L""});
    }
    s.AddGallery = ui.addGalleryBox->isChecked();
    s.GalleryButtons = ui.galleryNavBox->currentIndex();
    s.GalleryPosition = ui.thumbnailPositionBox->currentIndex();
    s.GalleryThumbnailVisible = ui.galleryThumbsVisible->isChecked();
    s.GallerySlideshow = ui.slideshowBox->isChecked();
    s.GallerySlideDuration = ui.slideDurationEdit->value();
    s.AddOrientation = ui.addOrientationBox->isChecked();
    s.PositionNorth = ui.positionNorthBox->isChecked();
    s.OrientationElement = ui.orientationBox->currentIndex();
    s.OrientationElementPosition = ui.orientationPositionBox->currentIndex();
    s.AddMap = ui.addMapBox->isChecked();
    s.MapPosition = ui.mapPositionBox->currentIndex();
    s.MapType = ui.mapTypeBox->currentIndex();
    s.GmAPIKey = ws(ui.gmApiKeyBox->currentText());
    s.MapZoom = ui.gmZoomBox->value();
    s.MapVisible = ui.mapVisibleBox->isChecked();
    s.MapHideOnMarker = ui.mapHideBox->isChecked();
    s.MapRadar = ui.mapRadarBox->isChecked();
    s.MapZoomControls = ui.mapZoomControlBox->isChecked();
    s.MapTypeControls = ui.mapTypeControlBox->isChecked();
    s.AddVrMode = ui.vrModeBox->isChecked();
    s.VrGamepadEnabled = ui.vrGamepadBox->isChecked();
    s.VrDisplayType = ui.vrDisplayType->currentIndex();
}

} // namespace webtour
