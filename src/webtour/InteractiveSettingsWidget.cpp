#include "webtour/InteractiveSettingsWidget.h"

#include <algorithm>

#include <QListWidgetItem>

#include "webtour/AppletSettings.h"
#include "webtour/Resources.h"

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

void setItemChecked(QListWidget* list, int row, bool checked)
{
    list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool itemChecked(const QListWidget* list, int row)
{
    return list->item(row)->checkState() == Qt::Checked;
}

} // namespace

InteractiveSettingsWidget::InteractiveSettingsWidget(AppletSettings* settings, QWidget* parent)
    : QWidget(parent), settings(settings)
{
    initResources();
    ui.setupUi(this);
    applySettings();
    ui.catList->setCurrentRow(0);
}

void InteractiveSettingsWidget::on_catList_currentRowChanged(int row)
{
    if (row >= 0 && row < ui.tabWidget->count())
        ui.tabWidget->setCurrentIndex(row);
}

void InteractiveSettingsWidget::setCategoryAvailable(int row, bool available)
{
    QListWidgetItem* item = ui.catList->item(row);
    if (!item)
        return;
    Qt::ItemFlags flags = item->flags();
    item->setFlags(available ? flags | Qt::ItemIsEnabled : flags & ~Qt::ItemIsEnabled);
    item->setToolTip(available ? QString() : QString::fromUtf8("nicht verfügbar bei einem 2D-Zoom-Bild"));
}

void InteractiveSettingsWidget::on_closeButtonActionBox_currentIndexChanged(int index)
{
    // The three fields share one place: only the chosen action's shows.
    ui.historyCloseLabel->setVisible(index == 0);
    ui.closeUrlEdit->setVisible(index == 1);
    ui.closeJavaScriptEdit->setVisible(index == 2);
}

void InteractiveSettingsWidget::on_tbButtonsList_itemClicked(QListWidgetItem* item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void InteractiveSettingsWidget::on_infoTextEdit_textChanged()
{
    if (!updating)
        updateButtonItems();
}

void InteractiveSettingsWidget::on_soundFile_textChanged(const QString&)
{
    if (!updating)
        updateButtonItems();
}

void InteractiveSettingsWidget::updateButtonItems()
{
    const bool usable[] = {!ui.infoTextEdit->toPlainText().isEmpty(), !ui.soundFile->text().isEmpty()};
    const int rows[] = {2, 5};
    for (int i = 0; i < 2; ++i) {
        QListWidgetItem* item = ui.tbButtonsList->item(rows[i]);
        const Qt::ItemFlags flags = item->flags();
        item->setFlags(usable[i] ? flags | Qt::ItemIsEnabled : flags & ~Qt::ItemIsEnabled);
        if (!usable[i])
            item->setCheckState(Qt::Unchecked);
    }
}

void InteractiveSettingsWidget::applySettings()
{
    const AppletSettings& s = *settings;
    updating = true;
    // common
    ui.titleEdit->setText(qs(s.Title));
    ui.descriptionEdit->setText(qs(s.ShortDescription));
    textColorRgb = static_cast<uint32_t>(s.TextColor) & 0xFFFFFFu;
    shadowColorRgb = static_cast<uint32_t>(s.ShadowColor) & 0xFFFFFFu;
    backgroundColorRgb = static_cast<uint32_t>(s.BackgroundColor) & 0xFFFFFFu;
    ui.logoImage->setText(qs(s.LogoImage));
    ui.logoUrlEdit->setText(qs(s.LogoURL));
    ui.hotspotsBox->setChecked(s.ShowHotspots);
    ui.showWebGLWarning->setChecked(s.ShowWebGLWarning);
    ui.extensionBox->setCurrentIndex(s.ExtensionJSON ? 1 : 0);
    // size: a stored scale is clamped into 10..100 when it is read, so
    // every value has an item; 97 shows "100%".
    ui.scaleBox->setCurrentIndex(std::clamp((100 - std::clamp(s.outputScale, 10, 100)) / 5, 0, 18));
    // toolbar
    ui.addTBBox->setChecked(s.AddToolbar);
    ui.hideToolbarBox->setChecked(!s.ShowToolbar);
    ui.designBox->setCurrentIndex(s.TBDesign);
    ui.positionBox->setCurrentIndex(s.Position);
    setItemChecked(ui.tbButtonsList, 0, s.PlayButton);
    setItemChecked(ui.tbButtonsList, 1, s.ShowToolbarFullscreen);
    setItemChecked(ui.tbButtonsList, 2, !s.InfoHTML.empty() && s.ShowInfoBox);
    setItemChecked(ui.tbButtonsList, 3, s.ShowArrowButtons);
    setItemChecked(ui.tbButtonsList, 4, s.ShowZoomButtons);
    setItemChecked(ui.tbButtonsList, 5, !s.Sound.empty() && s.AddAudioButton);
    setItemChecked(ui.tbButtonsList, 6, s.GyroButton);
    setItemChecked(ui.tbButtonsList, 7, s.HotspotsButton);
    ui.panoCloseButton->setChecked(s.AddCloseButton);
    ui.closeButtonActionBox->setCurrentIndex(s.CloseButtonAction);
    ui.closeUrlEdit->setText(qs(s.CloseButtonUrl));
    ui.closeJavaScriptEdit->setPlainText(qs(s.CloseButtonJavaScript));
    // audio
    ui.soundFile->setText(qs(s.Sound));
    ui.audioAutoPlay->setChecked(s.AudioAutoplay);
    ui.audioLoop->setChecked(s.AudioLoop);
    ui.audioGlobalBox->setChecked(s.AudioGlobal);
    // info box
    ui.infoTextEdit->setPlainText(qs(s.InfoHTML));
    ui.infoGlobalBox->setChecked(s.InfoGlobal);
    // auto-play: the percent pair belongs to the screen reference
    ui.autoPlayBox->setChecked(s.AutoPlay);
    ui.restartEditD->setValue(s.Restart);
    panRateDegrees = s.PanRate;
    tiltRateDegrees = s.TiltRate;
    panRatePercent = s.PanRate1;
    tiltRatePercent = s.TiltRate1;
    ui.autoReferenceBox->setCurrentIndex(s.Reference ? 1 : 0);
    ui.autoPanEdit->setValue(s.Reference ? panRatePercent : panRateDegrees);
    ui.autoTiltEdit->setValue(s.Reference ? tiltRatePercent : tiltRateDegrees);
    ui.autoZoomEdit->setValue(s.ZoomRate);
    ui.littlePlanetIntroBox->setChecked(s.LittlePlanetIntro);
    ui.returnToLevelBox->setChecked(s.ReturnToLevel);
    // control
    ui.mouseModeBox->setCurrentIndex(s.MouseMode);
    ui.touchModeBox->setCurrentIndex(s.TouchMode);
    ui.zoomToBox->setCurrentIndex(s.ZoomMode);
    ui.addGyro->setChecked(s.AddGyro);
    ui.gyroEnabled->setChecked(s.GyroEnabled);
    // context menu
    ui.contextMenuBox->setChecked(s.AddContextMenu);
    ui.contextMenuEntriesBox->setEnabled(s.AddContextMenu);
    for (QCheckBox* box : {ui.miFullScreen, ui.miViewItems, ui.miGyroControl, ui.miAbout})
        box->setChecked(false);
    ui.miCustomItemBox->setChecked(false);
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
    // gallery
    ui.addGalleryBox->setChecked(s.AddGallery);
    ui.galleryNavBox->setCurrentIndex(s.GalleryButtons);
    ui.thumbnailPositionBox->setCurrentIndex(s.GalleryPosition);
    ui.galleryThumbsVisible->setChecked(s.GalleryThumbnailVisible);
    ui.slideshowBox->setChecked(s.GallerySlideshow);
    ui.slideDurationEdit->setValue(s.GallerySlideDuration);
    // compass
    ui.addOrientationBox->setChecked(s.AddOrientation);
    ui.positionNorthBox->setChecked(s.PositionNorth);
    ui.orientationBox->setCurrentIndex(s.OrientationElement);
    ui.orientationPositionBox->setCurrentIndex(s.OrientationElementPosition);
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
    // VR
    ui.vrModeBox->setChecked(s.AddVrMode);
    ui.vrGamepadBox->setChecked(s.VrGamepadEnabled);
    ui.vrDisplayType->setCurrentIndex(s.VrDisplayType);
    updateButtonItems();
    on_closeButtonActionBox_currentIndexChanged(ui.closeButtonActionBox->currentIndex());
    updating = false;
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
    s.AddToolbar = ui.addTBBox->isChecked();
    s.ShowToolbar = !ui.hideToolbarBox->isChecked();
    s.TBDesign = ui.designBox->currentIndex();
    s.Position = ui.positionBox->currentIndex();
    s.PlayButton = itemChecked(ui.tbButtonsList, 0);
    s.ShowToolbarFullscreen = itemChecked(ui.tbButtonsList, 1);
    s.ShowInfoBox = itemChecked(ui.tbButtonsList, 2);
    s.ShowArrowButtons = itemChecked(ui.tbButtonsList, 3);
    s.ShowZoomButtons = itemChecked(ui.tbButtonsList, 4);
    s.AddAudioButton = itemChecked(ui.tbButtonsList, 5);
    s.GyroButton = itemChecked(ui.tbButtonsList, 6) && (ui.tbButtonsList->item(6)->flags() & Qt::ItemIsEnabled);
    s.HotspotsButton = itemChecked(ui.tbButtonsList, 7);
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
