// The preset bar of the viewer settings widget: saving the controls under a
// name, loading a preset into the controls and deleting one.
//
// A preset file is a UTF-16LE profile file with a byte-order mark: section
// "Toolbar" with three keys, then section "Applet" with the rest, written
// in one pass. Texts that may hold line breaks (and the map key) are
// stored as Base64 of their UTF-8 bytes.

#include "webtour/Presets.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>

#include "platform/IniFile.h"
#include "ui/ModalRun.h"
#include "ui/Prompt.h"
#include "webtour/AppletSettings.h"
#include "webtour/Entry.h"
#include "webtour/IniFunctions.h"
#include "webtour/InteractiveSettingsWidget.h"

namespace webtour {

namespace ini = vdr::platform;

// Longest preset path in bytes; a longer one fails like an unwritable file.
constexpr int kMaxPresetPathBytes = 4095;

std::wstring presetFolder(const std::wstring& settingsFolder)
{
    return settingsFolder + L"appletSettings";
}

std::wstring presetPath(const std::wstring& settingsFolder, const std::wstring& name)
{
    return presetFolder(settingsFolder) + L"/" + name + L".ini";
}

std::wstring presetName(const std::wstring& typed)
{
    std::wstring name = typed;
    std::replace(name.begin(), name.end(), L'\\', L'_');
    std::replace(name.begin(), name.end(), L'/', L'_');
    return name;
}

QStringList presetNames(const std::wstring& settingsFolder)
{
    QStringList names;
    const QDir folder(QString::fromStdWString(presetFolder(settingsFolder)));
    // Name order ignoring case; a name is the file's without ".ini".
    for (const QString& file :
         folder.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        names << file.left(file.size() - 4);
    return names;
}

namespace {

QString tr0(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// The export's settings folder, empty when it names none.
std::wstring settingsFolderOf(const vdr::ExportParams* p)
{
    return p && p->settingsFolder ? std::wstring(p->settingsFolder) : std::wstring();
}

bool pathFits(const std::wstring& path)
{
    return QString::fromStdWString(path).toUtf8().size() <= kMaxPresetPathBytes;
}

QString toBase64(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString fromBase64(const std::wstring& text)
{
    return QString::fromUtf8(QByteArray::fromBase64(QString::fromStdWString(text).toLatin1()));
}

bool itemChecked(const QListWidget* list, int row)
{
    return list->item(row)->checkState() == Qt::Checked;
}

void setItemChecked(QListWidget* list, int row, bool checked)
{
    list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// A stored index the box has no item for selects the first item rather
// than leaving the box without a choice.
void chooseIndex(QComboBox* box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

// The writes of one preset file; every one must succeed.
struct PresetWriter {
    std::wstring file;
    bool ok = true;

    void integer(const wchar_t* section, const wchar_t* key, int value)
    {
        ok = ini::writeIniInt(section, key, value, file) && ok;
    }
    void flag(const wchar_t* section, const wchar_t* key, bool value) { integer(section, key, value ? 1 : 0); }
    void integer(const wchar_t* key, int value) { integer(L"Applet", key, value); }
    void flag(const wchar_t* key, bool value) { flag(L"Applet", key, value); }
    void real(const wchar_t* key, double value) { ok = ini::writeIniDouble(L"Applet", key, value, file) && ok; }
    void text(const wchar_t* key, const QString& value)
    {
        ok = writeIniString(L"Applet", key, value.toStdWString(), file) && ok;
    }
    void base64(const wchar_t* key, const QString& value) { text(key, toBase64(value)); }
};

// The reads of one preset file, with the loading rules of the keys.
struct PresetReader {
    std::wstring file;

    bool flag(const wchar_t* key, bool missing, const wchar_t* section = L"Applet") const
    {
        return ini::readIniBool(section, key, missing, file);
    }
    int integer(const wchar_t* key, int missing, const wchar_t* section = L"Applet") const
    {
        return ini::readIniInt(section, key, missing, file);
    }
    // A combo index: `above` for a value past `last`, 0 for a negative one.
    int index(const wchar_t* key, int last, int above, const wchar_t* section = L"Applet") const
    {
        const int v = integer(key, 0, section);
        return v < 0 ? 0 : v > last ? above : v;
    }
    double real(const wchar_t* key, double missing) const { return readIniDouble(key, missing, file); }
    std::wstring text(const wchar_t* key) const { return readIniString(L"Applet", key, L"", file); }
    QString base64(const wchar_t* key) const { return fromBase64(text(key)); }
    // A file named in the preset that is gone now loads as no file.
    QString existingFile(const wchar_t* key) const
    {
        const QString path = QString::fromStdWString(text(key));
        return path.isEmpty() || QFileInfo::exists(path) ? path : QString();
    }
};

} // namespace

bool InteractiveSettingsWidget::writePresetFile(const std::wstring& name)
{
    const vdr::ExportParams* p = entryState().params;
    const std::wstring settingsFolder = settingsFolderOf(p);
    if (settingsFolder.empty())
        return false;
    const QString folder = QString::fromStdWString(presetFolder(settingsFolder));
    // A plain file of the folder's name in the way fails here.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return false;
    PresetWriter out{presetPath(settingsFolder, name)};
    if (!pathFits(out.file))
        return false;

    // One pass: every key is set in memory and the file written once.
    ini::ProfileBatch batch;
    out.ok = ini::createUtf16ProfileIfMissing(out.file) && ini::convertToUtf16(out.file);
    const QListWidget* items = ui.tbButtonsList;
    out.integer(L"Toolbar", L"Position", ui.positionBox->currentIndex());
    out.integer(L"Toolbar", L"TBDesign", ui.designBox->currentIndex());
    out.flag(L"Toolbar", L"PlayButton", itemChecked(items, 0));
    out.flag(L"ShowToolbarFullscreen", itemChecked(items, 1));
    out.flag(L"ShowArrowButtons", itemChecked(items, 3));
    out.flag(L"ShowZoomButtons", itemChecked(items, 4));
    out.flag(L"AddGyro", ui.addGyro->isChecked());
    out.flag(L"GyroEnabled", ui.gyroEnabled->isChecked());
    out.flag(L"GyroButton", itemChecked(items, 6));
    out.flag(L"ShowInfoBox", itemChecked(items, 2));
    out.flag(L"AddAudioButton", itemChecked(items, 5));
    out.flag(L"HotspotsButton", itemChecked(items, 7));
    out.base64(L"InfoHTML64", ui.infoTextEdit->toPlainText());
    out.flag(L"InfoGlobal", ui.infoGlobalBox->isChecked());
    out.base64(L"Title64", ui.titleEdit->text());
    out.base64(L"ShortDescription64", ui.descriptionEdit->text());
    out.flag(L"ShowHotspots", ui.hotspotsBox->isChecked());
    out.flag(L"ShowWebGLWarning", ui.showWebGLWarning->isChecked());
    out.flag(L"ExtensionJSON", ui.extensionBox->currentIndex() == 1);
    out.integer(L"MouseMode", ui.mouseModeBox->currentIndex());
    out.integer(L"TouchMode", ui.touchModeBox->currentIndex());
    out.integer(L"ZoomMode", ui.zoomToBox->currentIndex());
    out.flag(L"AddToolbar", ui.addTBBox->isChecked());
    out.flag(L"ShowToolbar", !ui.hideToolbarBox->isChecked());
    out.flag(L"HideOnInactivity", ui.hideOnInactivityBox->isChecked());
    out.flag(L"AddCloseButton", ui.panoCloseButton->isChecked());
    out.integer(L"CloseButtonAction", ui.closeButtonActionBox->currentIndex());
    out.base64(L"CloseButtonUrl", ui.closeUrlEdit->text());
    out.base64(L"CloseButtonJavaScript", ui.closeJavaScriptEdit->toPlainText());
    out.flag(L"AutoPlay", ui.autoPlayBox->isChecked());
    out.real(L"Restart", ui.restartEditD->value());
    out.integer(L"Reference", ui.autoReferenceBox->currentIndex());
    out.real(L"PanRate", ui.autoPanEdit->value());
    out.real(L"TiltRate", ui.autoTiltEdit->value());
    out.real(L"ZoomRate", ui.autoZoomEdit->value());
    out.flag(L"LittlePlanetIntro", ui.littlePlanetIntroBox->isChecked());
    out.flag(L"ReturnToLevel", ui.returnToLevelBox->isChecked());
    out.text(L"LogoImage", ui.logoImage->text());
    out.text(L"LogoURL", ui.logoUrlEdit->text());
    out.text(L"Sound", ui.soundFile->text());
    out.flag(L"AudioAutoplay", ui.audioAutoPlay->isChecked());
    out.flag(L"AudioLoop", ui.audioLoop->isChecked());
    out.flag(L"AudioGlobal", ui.audioGlobalBox->isChecked());
    out.flag(L"AddContextMenu", ui.contextMenuBox->isChecked());
    out.flag(L"ContextMenuFullscreen", ui.miFullScreen->isChecked());
    out.flag(L"ContextMenuViews", ui.miViewItems->isChecked());
    out.flag(L"ContextMenuGyro", ui.miGyroControl->isChecked());
    out.flag(L"ContextMenuAbout", ui.miAbout->isChecked());
    out.flag(L"ContextMenuCustom", ui.miCustomItemBox->isChecked());
    out.base64(L"ContextMenuCustomCaption", ui.miCaptionEdit->text());
    out.base64(L"ContextMenuCustomAction", ui.miActionEdit->toPlainText());
    out.flag(L"AddVrMode", ui.vrModeBox->isChecked());
    out.flag(L"VrGamepadEnabled", ui.vrGamepadBox->isChecked());
    out.integer(L"VrDisplayType", ui.vrDisplayType->currentIndex());
    out.flag(L"AddGallery", ui.addGalleryBox->isChecked());
    out.flag(L"GalleryThumbnailVisible", ui.galleryThumbsVisible->isChecked());
    out.integer(L"GalleryButtons", ui.galleryNavBox->currentIndex());
    out.integer(L"GalleryPosition", ui.thumbnailPositionBox->currentIndex());
    out.flag(L"GallerySlideshow", ui.slideshowBox->isChecked());
    out.real(L"GallerySlideDuration", ui.slideDurationEdit->value());
    out.flag(L"AddOrientation", ui.addOrientationBox->isChecked());
    out.integer(L"OrientationElement", ui.orientationBox->currentIndex());
    out.integer(L"OrientationElementPosition", ui.orientationPositionBox->currentIndex());
    out.flag(L"PositionNorth", ui.positionNorthBox->isChecked());
    out.flag(L"AddMap", ui.addMapBox->isChecked());
    out.integer(L"MapPosition", ui.mapPositionBox->currentIndex());
    out.integer(L"MapType", ui.mapTypeBox->currentIndex());
    out.base64(L"GmAPIKey", ui.gmApiKeyBox->currentText());
    out.integer(L"MapZoom", ui.gmZoomBox->value());
    out.flag(L"MapVisible", ui.mapVisibleBox->isChecked());
    out.flag(L"MapHideOnMarker", ui.mapHideBox->isChecked());
    out.flag(L"MapRadar", ui.mapRadarBox->isChecked());
    out.flag(L"MapZoomControls", ui.mapZoomControlBox->isChecked());
    out.flag(L"MapTypeControls", ui.mapTypeControlBox->isChecked());
    out.integer(L"TextColor", static_cast<int>(textColorRgb & 0xFFFFFFu));
    out.integer(L"ShadowColor", static_cast<int>(shadowColorRgb & 0xFFFFFFu));
    out.integer(L"BackgroundColor", static_cast<int>(backgroundColorRgb & 0xFFFFFFu));
    out.integer(L"outputScale", 100 - 5 * std::max(ui.scaleBox->currentIndex(), 0));
    out.integer(L"JpgQuality", 70 + 10 * std::clamp(ui.jpgQualityBox->currentIndex(), 0, 2));
    out.flag(L"JpgType", ui.jpegliBox->isChecked());
    out.integer(L"WinX", pixelPageWidth);
    out.integer(L"WinY", pixelPageHeight);
    out.integer(L"WinXPct", percentPageWidth);
    out.integer(L"WinYPct", percentPageHeight);
    out.integer(L"WinSizeUnit", ui.pageSizeUnit->currentIndex());
    out.flag(L"WinAdjust", ui.pageSizeBox->isChecked());
    out.real(L"TotalHFov", p ? std::fabs(p->maxPan - p->minPan) : 0.0);
    out.real(L"TotalVFov", p ? std::fabs(p->maxTilt - p->minTilt) : 0.0);
    out.real(L"HFovMin", ui.hfovMin->value());
    out.real(L"HFovMax", ui.hfovMax->value());
    out.real(L"Pan", ui.pan->value());
    out.real(L"Tilt", ui.tilt->value());
    out.real(L"HFov", ui.hfov->value());
    return batch.commit() && out.ok;
}

bool InteractiveSettingsWidget::loadPreset(const std::wstring& name)
{
    const vdr::ExportParams* p = entryState().params;
    const std::wstring settingsFolder = settingsFolderOf(p);
    if (settingsFolder.empty())
        return false;
    updating = true;
    // A missing file reads as one without keys: every key its default.
    const PresetReader in{presetPath(settingsFolder, name)};
    ini::ProfileBatch batch; // the file is read once
    QListWidget* items = ui.tbButtonsList;

    chooseIndex(ui.designBox, in.integer(L"TBDesign", 0, L"Toolbar"));
    const int position = in.integer(L"Position", 0, L"Toolbar");
    ui.positionBox->setCurrentIndex(position < 0 || position > 3 ? 0 : position);
    setItemChecked(items, 0, in.flag(L"PlayButton", true, L"Toolbar"));
    setItemChecked(items, 1, in.flag(L"ShowToolbarFullscreen", true));
    setItemChecked(items, 3, in.flag(L"ShowArrowButtons", true));
    setItemChecked(items, 4, in.flag(L"ShowZoomButtons", true));
    // The older gyroscope keys stand in for the newer ones.
    ui.addGyro->setChecked(in.flag(L"AddGyroButton", false));
    ui.addGyro->setChecked(in.flag(L"AddGyro", ui.addGyro->isChecked()));
    ui.gyroEnabled->setChecked(in.flag(L"GyroButtonEnabled", false));
    ui.gyroEnabled->setChecked(in.flag(L"GyroEnabled", ui.gyroEnabled->isChecked()));
    setItemChecked(items, 6, in.flag(L"GyroButton", itemChecked(items, 6)));
    setItemChecked(items, 2, in.flag(L"ShowInfoBox", false));
    setItemChecked(items, 5, in.flag(L"AddAudioButton", true));
    setItemChecked(items, 7, in.flag(L"HotspotsButton", false));
    // A plain info text of an older preset wins over the encoded one.
    QString info = QString::fromStdWString(in.text(L"InfoHTML"));
    if (info.isEmpty())
        info = in.base64(L"InfoHTML64");
    ui.infoTextEdit->setPlainText(info);
    ui.infoGlobalBox->setChecked(in.flag(L"InfoGlobal", false));
    const QString plainTitle = QString::fromStdWString(in.text(L"Title"));
    const QString title = in.base64(L"Title64");
    ui.titleEdit->setText(title.isEmpty() ? plainTitle : title);
    ui.descriptionEdit->setText(in.base64(L"ShortDescription64"));
    ui.hotspotsBox->setChecked(in.flag(L"ShowHotspots", true));
    ui.showWebGLWarning->setChecked(in.flag(L"ShowWebGLWarning", false));
    ui.extensionBox->setCurrentIndex(in.flag(L"ExtensionJSON", false) ? 1 : 0);
    ui.mouseModeBox->setCurrentIndex(in.index(L"MouseMode", 1, 0));
    ui.touchModeBox->setCurrentIndex(in.index(L"TouchMode", 1, 0));
    ui.zoomToBox->setCurrentIndex(in.index(L"ZoomMode", 1, 0));
    ui.addTBBox->setChecked(in.flag(L"AddToolbar", true));
    ui.hideToolbarBox->setChecked(!in.flag(L"ShowToolbar", true));
    ui.hideOnInactivityBox->setChecked(in.flag(L"HideOnInactivity", false));
    ui.panoCloseButton->setChecked(in.flag(L"AddCloseButton", false));
    chooseIndex(ui.closeButtonActionBox, in.integer(L"CloseButtonAction", 0));
    ui.closeUrlEdit->setText(in.base64(L"CloseButtonUrl"));
    ui.closeJavaScriptEdit->setPlainText(in.base64(L"CloseButtonJavaScript"));
    ui.autoPlayBox->setChecked(in.flag(L"AutoPlay", false));
    ui.restartEditD->setValue(in.real(L"Restart", 5.0));
    chooseIndex(ui.autoReferenceBox, in.integer(L"Reference", 0));
    ui.autoPanEdit->setValue(in.real(L"PanRate", ui.autoReferenceBox->currentIndex() == 0 ? 2.0 : 8.0));
    ui.autoTiltEdit->setValue(in.real(L"TiltRate", 0.0));
    ui.autoZoomEdit->setValue(in.real(L"ZoomRate", 1.0));
    // The little planet opens only a full sphere.
    const bool fullSphere = p && !p->flatImage && entryState().exportState.exportType == 0 &&
                            p->maxPan - p->minPan >= 359.99 && std::fabs(p->maxTilt - p->minTilt) >= 179.99;
    ui.littlePlanetIntroBox->setChecked(in.flag(L"LittlePlanetIntro", false) && fullSphere);
    ui.returnToLevelBox->setChecked(in.flag(L"ReturnToLevel", false));
    ui.logoImage->setText(in.existingFile(L"LogoImage"));
    ui.logoUrlEdit->setText(QString::fromStdWString(in.text(L"LogoURL")));
    ui.soundFile->setText(in.existingFile(L"Sound"));
    ui.audioAutoPlay->setChecked(in.flag(L"AudioAutoplay", true));
    ui.audioLoop->setChecked(in.flag(L"AudioLoop", true));
    ui.audioGlobalBox->setChecked(in.flag(L"AudioGlobal", false));
    ui.contextMenuBox->setChecked(in.flag(L"AddContextMenu", true));
    ui.miFullScreen->setChecked(in.flag(L"ContextMenuFullscreen", true));
    ui.miViewItems->setChecked(in.flag(L"ContextMenuViews", true));
    ui.miGyroControl->setChecked(in.flag(L"ContextMenuGyro", true));
    ui.miAbout->setChecked(in.flag(L"ContextMenuAbout", true));
    ui.miCustomItemBox->setChecked(in.flag(L"ContextMenuCustom", false));
    ui.miCaptionEdit->setText(in.base64(L"ContextMenuCustomCaption"));
    ui.miActionEdit->setPlainText(in.base64(L"ContextMenuCustomAction"));
    ui.vrModeBox->setChecked(in.flag(L"AddVrMode", false));
    ui.vrGamepadBox->setChecked(in.flag(L"VrGamepadEnabled", true));
    ui.vrDisplayType->setCurrentIndex(in.index(L"VrDisplayType", 1, 1));
    ui.addGalleryBox->setChecked(in.flag(L"AddGallery", false));
    ui.galleryThumbsVisible->setChecked(in.flag(L"GalleryThumbnailVisible", false));
    ui.galleryNavBox->setCurrentIndex(in.index(L"GalleryButtons", 2, 2));
    ui.thumbnailPositionBox->setCurrentIndex(in.index(L"GalleryPosition", 1, 1));
    ui.slideshowBox->setChecked(in.flag(L"GallerySlideshow", false));
    ui.slideDurationEdit->setValue(std::clamp(in.real(L"GallerySlideDuration", 5.0), 1.0, 120.0));
    ui.addOrientationBox->setChecked(in.flag(L"AddOrientation", false));
    updateOrientationOption();
    chooseIndex(ui.orientationBox, in.integer(L"OrientationElement", 0));
    chooseIndex(ui.orientationPositionBox, in.integer(L"OrientationElementPosition", 0));
    ui.positionNorthBox->setChecked(in.flag(L"PositionNorth", false));
    ui.addMapBox->setChecked(in.flag(L"AddMap", false));
    updateMapOption();
    ui.mapPositionBox->setCurrentIndex(in.index(L"MapPosition", 1, 1));
    ui.mapTypeBox->setCurrentIndex(in.index(L"MapType", 3, 3));
    ui.gmApiKeyBox->setCurrentText(in.base64(L"GmAPIKey"));
    ui.gmZoomBox->setValue(std::min(in.integer(L"MapZoom", 18), 20));
    ui.mapVisibleBox->setChecked(in.flag(L"MapVisible", false));
    ui.mapHideBox->setChecked(in.flag(L"MapHideOnMarker", true));
    ui.mapRadarBox->setChecked(in.flag(L"MapRadar", true));
    ui.mapZoomControlBox->setChecked(in.flag(L"MapZoomControls", true));
    ui.mapTypeControlBox->setChecked(in.flag(L"MapTypeControls", true));
    textColorRgb = static_cast<uint32_t>(in.integer(L"TextColor", 0xFFFFFF)) & 0xFFFFFFu;
    shadowColorRgb = static_cast<uint32_t>(in.integer(L"ShadowColor", 0)) & 0xFFFFFFu;
    backgroundColorRgb = static_cast<uint32_t>(in.integer(L"BackgroundColor", 0)) & 0xFFFFFFu;
    setColourButtonIcon(ui.txtClrButton, textColorRgb);
    setColourButtonIcon(ui.shadowClrButton, shadowColorRgb);
    setColourButtonIcon(ui.bgClrButton, backgroundColorRgb);
    // Every stored scale has an item: 97 shows "100%", 12 "15%".
    ui.scaleBox->setCurrentIndex((100 - std::clamp(in.integer(L"outputScale", 100), 10, 100)) / 5);
    updateOutputSizeLabel();
    const int quality = in.integer(L"JpgQuality", 80);
    ui.jpgQualityBox->setCurrentIndex(quality <= 70 ? 0 : quality < 90 ? 1 : 2);
    ui.jpegliBox->setChecked(in.integer(L"JpgType", 0) != 0);
    pixelPageWidth = in.integer(L"WinX", pixelPageWidth);
    pixelPageHeight = in.integer(L"WinY", pixelPageHeight);
    percentPageWidth = in.integer(L"WinXPct", percentPageWidth);
    percentPageHeight = in.integer(L"WinYPct", percentPageHeight);
    const int unit = in.integer(L"WinSizeUnit", ui.pageSizeUnit->currentIndex());
    ui.pageSizeUnit->setCurrentIndex(unit == 1 ? 1 : 0);
    const bool percent = ui.pageSizeUnit->currentIndex() == 1;
    ui.pageWidthEdit->setValue(percent ? percentPageWidth : pixelPageWidth);
    ui.pageHeightEdit->setValue(percent ? percentPageHeight : pixelPageHeight);
    ui.pageSizeBox->setChecked(in.flag(L"WinAdjust", ui.pageSizeBox->isChecked()));
    // The stored view belongs to a panorama of the same extents only.
    const double totalH = in.real(L"TotalHFov", 0.0);
    const double totalV = in.real(L"TotalVFov", 0.0);
    if (p && std::fabs(std::fabs(p->maxPan - p->minPan) - totalH) < 0.1 &&
        std::fabs(std::fabs(p->maxTilt - p->minTilt) - totalV) < 0.1) {
        const std::pair<const wchar_t*, QDoubleSpinBox*> view[] = {
            {L"HFovMin", ui.hfovMin}, {L"HFovMax", ui.hfovMax}, {L"Pan", ui.pan}, {L"Tilt", ui.tilt}, {L"HFov", ui.hfov}};
        for (const auto& [key, box] : view)
            box->setValue(in.real(key, box->value()));
    }
    // The page now shown follows what was loaded.
    on_tabWidget_currentChanged(ui.tabWidget->currentIndex());
    updating = false;
    return true;
}

void InteractiveSettingsWidget::on_saveSettingButton_clicked()
{
    const std::wstring settingsFolder = settingsFolderOf(entryState().params);
    if (settingsFolder.empty())
        return;
    QInputDialog dialog(window());
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(tr0(QT_TRANSLATE_NOOP("QObject", "Einstellungen speichern")));
    // The tabs widen the dialog.
    dialog.setLabelText(tr0(QT_TRANSLATE_NOOP("QObject", "Bezeichnung:")) + QString(7, QLatin1Char('\t')));
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(ui.settingsBox->currentIndex() >= 0 ? ui.settingsBox->currentText() : QString());
    if (vdr::runModal(dialog) != QDialog::Accepted || dialog.textValue().isEmpty())
        return;
    const std::wstring name = presetName(dialog.textValue().toStdWString());
    const QString path = QString::fromStdWString(presetPath(settingsFolder, name));
    const QString shownName = QString::fromStdWString(name);
    const bool existed = QFileInfo::exists(path);
    if (existed &&
        vdr::askYesNo(
            window(), QMessageBox::Question, tr0(QT_TRANSLATE_NOOP("QObject", "Hinweis")),
            tr0(QT_TRANSLATE_NOOP("QObject", "Die Einstellung '%1' überschreiben?")).arg(shownName).left(1023)) !=
            QMessageBox::Yes)
        return;
    if (!writePresetFile(name)) {
        vdr::criticalBox(
            window(), tr0(QT_TRANSLATE_NOOP("QObject", "Fehler")),
            tr0(QT_TRANSLATE_NOOP(
                "QObject", "Einstellung konnte nicht gespeichert werden!\nDie Bezeichnung enthielt möglicherweise "
                           "ein ungültiges Zeichen.")));
        return;
    }
    if (existed)
        return;
    // The new preset holds the controls already: it is listed and chosen,
    // not loaded back.
    updating = true;
    int row = ui.settingsBox->findText(shownName, Qt::MatchExactly);
    if (row < 0) {
        ui.settingsBox->addItem(shownName);
        row = ui.settingsBox->count() - 1;
    }
    ui.settingsBox->setCurrentIndex(row);
    updating = false;
}

void InteractiveSettingsWidget::on_deleteSettingButton_clicked()
{
    const std::wstring settingsFolder = settingsFolderOf(entryState().params);
    const int row = ui.settingsBox->currentIndex();
    if (row < 0 || settingsFolder.empty())
        return;
    const QString path =
        QString::fromStdWString(presetPath(settingsFolder, ui.settingsBox->currentText().toStdWString()));
    if (!QFileInfo::exists(path))
        return;
    if (vdr::askYesNo(window(), QMessageBox::Question, tr0(QT_TRANSLATE_NOOP("QObject", "Hinweis")),
                      tr0(QT_TRANSLATE_NOOP("QObject", "Diese Einstellung wirklich löschen?"))) != QMessageBox::Yes)
        return;
    // A preset that stays on disk stays listed and chosen, and the user is
    // told why.
    if (!QFile::remove(path)) {
        vdr::criticalBox(window(), tr0(QT_TRANSLATE_NOOP("QObject", "Fehler")),
                         tr0(QT_TRANSLATE_NOOP("QObject", "Die Datei %1 kann nicht gelöscht werden!")).arg(path));
        return;
    }
    updating = true;
    ui.settingsBox->removeItem(row);
    ui.settingsBox->setCurrentIndex(-1);
    updating = false;
}

} // namespace webtour
