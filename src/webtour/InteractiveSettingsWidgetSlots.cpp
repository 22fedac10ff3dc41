// The settings widget's slots and the helpers that keep dependent controls
// consistent.

#include <algorithm>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QListWidgetItem>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionComboBox>

#include "ui/Prompt.h"
#include "webtour/Choosers.h"
#include "webtour/Presets.h"
#include "webtour/Entry.h"
#include "webtour/InteractiveSettingsWidget.h"
#include "webtour/Presets.h"

namespace webtour {

namespace {

// Not qs: the library is built in batches, and the form's other file has
// its own.
QString wideText(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

const char* const kGyroOn =
    QT_TRANSLATE_NOOP("webtour::InteractiveSettingsWidget", "Steuerung mittels Bewegungssensor ein/aus");
const char* const kGyroFirst = QT_TRANSLATE_NOOP("webtour::InteractiveSettingsWidget",
                                                 "Unter \"Steuerung\" zunächst die Gyroskop-Steuerung aktivieren");

// Where a browser key for the map is obtained.
const char* const kMapKeyAddress = "https://developers.google.com/maps/documentation/javascript/get-api-key";

constexpr int kToolbarPage = 3;
constexpr int kAudioPage = 4;
constexpr int kContextMenuPage = 8;
constexpr int kGalleryPage = 9;
constexpr int kMapPage = 11;

} // namespace

void InteractiveSettingsWidget::setItemUsable(QListWidgetItem* item, bool usable)
{
    item->setFlags(usable ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
}

void InteractiveSettingsWidget::setCategoryAvailable(int row, bool available)
{
    QListWidgetItem* item = ui.catList->item(row);
    if (!item)
        return;
    setItemUsable(item, available);
    item->setToolTip(available ? QString() : tr("nicht verfügbar bei einem 2D-Zoom-Bild"));
}

void InteractiveSettingsWidget::setFlatImageMode(bool flat)
{
    for (QWidget* w : {static_cast<QWidget*>(ui.addGyro), static_cast<QWidget*>(ui.gyroEnabled),
                       static_cast<QWidget*>(ui.miViewItems), static_cast<QWidget*>(ui.miGyroControl),
                       static_cast<QWidget*>(ui.littlePlanetIntroBox), static_cast<QWidget*>(ui.returnToLevelBox),
                       static_cast<QWidget*>(ui.mapRadarBox)})
        w->setVisible(!flat);
    setItemUsable(ui.tbButtonsList->item(6), !flat);
}

void InteractiveSettingsWidget::updateRateLabels(bool flat, bool percent)
{
    ui.autoPanEdit->setRange(-100, 100);
    ui.autoTiltEdit->setRange(-100, 100);
    ui.autoPanEdit->setValue(percent ? panRatePercent : panRateDegrees);
    ui.autoTiltEdit->setValue(percent ? tiltRatePercent : tiltRateDegrees);
    if (flat) {
        ui.autoPanLabel->setText(tr("Horizontal scrollen (%/sek):"));
        ui.autoTiltLabel->setText(tr("Vertikal scrollen (%/sek):"));
    } else if (percent) {
        ui.autoPanLabel->setText(tr("Pan-Rate (%/sek):"));
        ui.autoTiltLabel->setText(tr("Tilt-Rate (%/sek):"));
    } else {
        ui.autoPanLabel->setText(tr("Pan-Rate (°/sek):"));
        ui.autoTiltLabel->setText(tr("Tilt-Rate (°/sek):"));
    }
}

void InteractiveSettingsWidget::warnMissingMapKey()
{
    // The key is published with every page; only its presence is checked.
    if (!ui.addMapBox->isChecked() || ui.gmApiKeyBox->currentText().size() >= 10)
        return;
    vdr::PromptRequest request;
    request.parent = this;
    request.icon = QMessageBox::Warning;
    request.title = tr("Warnung");
    request.text = tr("Die Karte wird nicht exportiert: Jede Kartenart, auch OpenStreetMap, wird über Google Maps "
                      "geladen und braucht einen Google Maps API-Key (mindestens 10 Zeichen).");
    request.buttons = QMessageBox::Ok;
    vdr::prompt(request);
}

void InteractiveSettingsWidget::locationFlags(bool& hasLocation, bool& hasHeading) const
{
    hasLocation = false;
    hasHeading = false;
    if (params->locationFlags && params->project)
        params->locationFlags(params->project, &hasLocation, &hasHeading);
}

void InteractiveSettingsWidget::offerOption(QGroupBox* box, bool hasData, const QString& title,
                                            const QString& noDataTitle)
{
    // Without the project's data the option is off and says why.
    if (!hasData)
        box->setChecked(false);
    box->setTitle(hasData ? title : noDataTitle);
    box->setEnabled(hasData);
    box->setPalette(hasData ? defaultPalette : noDataPalette);
}

void InteractiveSettingsWidget::updateOrientationOption()
{
    bool hasLocation = false, hasHeading = false;
    locationFlags(hasLocation, hasHeading);
    offerOption(ui.addOrientationBox, hasHeading, tr("Orientierung ausgeben"),
                tr("Orientierung ausgeben (keine Daten vorhanden)"));
}

void InteractiveSettingsWidget::updateMapOption()
{
    bool hasLocation = false, hasHeading = false;
    locationFlags(hasLocation, hasHeading);
    offerOption(ui.addMapBox, hasLocation, tr("Standort in Karte anzeigen"),
                tr("Standort in Karte anzeigen (keine Daten vorhanden)"));
    ui.mapTypeControlBox->setVisible(ui.mapTypeBox->currentIndex() != 3);
}

void InteractiveSettingsWidget::updateOutputSizeLabel()
{
    const int percent = 5 * (20 - ui.scaleBox->currentIndex());
    // The product in single precision, as the page writer sizes the image.
    const int width = static_cast<int>(static_cast<double>(static_cast<float>(exportState->width) *
                                                           static_cast<float>(percent)) / 100.0 + 0.5);
    const int height = static_cast<int>(static_cast<double>(static_cast<float>(exportState->height) *
                                                            static_cast<float>(percent)) / 100.0 + 0.5);
    const double megapixels = static_cast<double>(width) * height / 1000000.0;
    // asprintf formats in the C locale whatever the process's locale is;
    // the megapixels then take the decimal point of the locale the widgets
    // show, as the program's other numbers do ("1,66" in French).
    QByteArray format = tr("%dx%d Pixel ≈ %.2f Megapixel").toUtf8();
    QByteArray number = QString::asprintf("%.2f", megapixels).toUtf8();
    const int at = format.indexOf("%.2f");
    if (at >= 0 && format.count('%') == 3) {
        number.replace('.', QString(QLocale().decimalPoint()).toUtf8());
        format.replace(at, 4, "%s");
        ui.pixelSizeLabel->setText(QString::asprintf(format.constData(), width, height, number.constData()).left(511));
    } else {
        ui.pixelSizeLabel->setText(QString::asprintf(format.constData(), width, height, megapixels).left(511));
    }
}

void InteractiveSettingsWidget::fillPresetList()
{
    ui.settingsBox->clear();
    if (params->settingsFolder)
        ui.settingsBox->addItems(presetNames(params->settingsFolder));
    ui.settingsBox->setCurrentIndex(-1);
}

void InteractiveSettingsWidget::setColourButtonIcon(QAbstractButton* button, uint32_t rgb)
{
    QPixmap swatch(button->iconSize());
    if (swatch.isNull())
        return;
    swatch.fill(QColor::fromRgb(0xFF000000u | (rgb & 0xFFFFFFu)));
    {
        QPainter painter(&swatch);
        painter.setPen(QColor(48, 48, 48));
        const int right = swatch.width() - 1, bottom = swatch.height() - 1;
        painter.drawLine(0, 0, right, 0);
        painter.drawLine(right, 0, right, bottom);
        painter.drawLine(0, bottom, right, bottom);
        painter.drawLine(0, 0, 0, bottom);
    }
    button->setIcon(QIcon(swatch));
}

void InteractiveSettingsWidget::updateLabelColours()
{
    const QColor base = QApplication::palette().color(QPalette::Base);
    const bool dark = base.red() + base.green() + base.blue() < 384;
    const QString style = dark ? QStringLiteral("QLabel { color: #AAAAAA; }") : QStringLiteral("QLabel { color: #555555; }");
    for (QLabel* label :
         {ui.headerLabelCommon, ui.headerLabelSize, ui.headerLabelFov, ui.headerLabelControls, ui.headerLabelAudio,
          ui.headerLabelInfoBox, ui.headerLabelAutoPlay, ui.headerLabelControl, ui.headerLabelMenu,
          ui.headerLabelGallery, ui.headerLabelCompass, ui.headerLabelMap, ui.headerLabelFloorplan, ui.headerLabelVR})
        label->setStyleSheet(style);
    vdr::SliderPopupLabel* label = ui.slideDurationLabel;
    QString link = label->enabledText;
    if (dark)
        link.replace(QStringLiteral("#303030"), QStringLiteral("#d0d0d0"));
    else
        link.replace(QStringLiteral("#d0d0d0"), QStringLiteral("#303030"));
    label->setTexts(link, label->disabledText);
}

void InteractiveSettingsWidget::showEvent(QShowEvent* event)
{
    // Again after the dialog's sizes were scaled for the screen.
    on_advancedBox_toggled(ui.advancedBox->isChecked());
    on_miCustomItemBox_toggled(ui.miCustomItemBox->isChecked());
    QWidget::showEvent(event);
}

void InteractiveSettingsWidget::fitComboBoxes(double scale)
{
    for (QComboBox* box : findChildren<QComboBox*>()) {
        if (box->isEditable())
            continue;
        box->ensurePolished();
        const QFontMetrics metrics = box->fontMetrics();
        int drawn = 0;
        for (int item = 0; item < box->count(); ++item) {
            const int icon = box->itemIcon(item).isNull() ? 0 : box->iconSize().width() + 4;
            drawn = std::max(drawn, metrics.horizontalAdvance(box->itemText(item)) + icon);
        }
        // The box round its widest item at its advance, as its style sizes
        // a box round its contents: its own size where the program's style
        // already counts the advance, a few pixels more where the style
        // counts the ink.
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        option.frame = box->hasFrame();
        option.iconSize = box->iconSize();
        const QSize hint = box->sizeHint();
        const int needed =
            box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(drawn, hint.height()), box).width();
        // The form's own minimum, kept from the first fit, at the scale of
        // the moment: the dialog's scaling multiplies what is set here.
        static constexpr char kFormMinimum[] = "formMinimumWidth";
        if (!box->property(kFormMinimum).isValid())
            box->setProperty(kFormMinimum, box->minimumWidth() / scale);
        const int own = int(box->property(kFormMinimum).toDouble() * scale);
        box->setMinimumWidth(std::max({own, hint.width(), needed}));
    }
}

void InteractiveSettingsWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange)
        updateLabelColours();
    QWidget::changeEvent(event);
}

double InteractiveSettingsWidget::uiScale() const
{
    return params->uiScale ? params->uiScale() : 1.0;
}

void InteractiveSettingsWidget::refreshPage(int index)
{
    const bool flat = isFlat();
    const bool gyro = ui.addGyro->isChecked();
    switch (index) {
    case kToolbarPage: {
        setItemUsable(ui.tbButtonsList->item(2), !ui.infoTextEdit->toPlainText().isEmpty());
        setItemUsable(ui.tbButtonsList->item(5), !ui.soundFile->text().isEmpty());
        const bool toolbar = ui.addTBBox->isChecked();
        for (QWidget* w : {static_cast<QWidget*>(ui.designLabel), static_cast<QWidget*>(ui.positionLabel),
                           static_cast<QWidget*>(ui.designBox), static_cast<QWidget*>(ui.positionBox),
                           static_cast<QWidget*>(ui.hideToolbarBox), static_cast<QWidget*>(ui.hideOnInactivityBox),
                           static_cast<QWidget*>(ui.tbButtonsBox)})
            w->setEnabled(toolbar);
        if (!flat) {
            QListWidgetItem* item = ui.tbButtonsList->item(6);
            setItemUsable(item, gyro);
            item->setToolTip(gyro ? tr(kGyroOn) : tr(kGyroFirst));
        }
        break;
    }
    case kAudioPage:
        ui.audioAutoPlay->setEnabled(!ui.soundFile->text().isEmpty());
        ui.audioLoop->setEnabled(!ui.soundFile->text().isEmpty());
        break;
    case kContextMenuPage:
        ui.miGyroControl->setEnabled(gyro && !flat);
        ui.miGyroControl->setToolTip(flat ? QString() : gyro ? tr(kGyroOn) : tr(kGyroFirst));
        break;
    case kGalleryPage: ui.galleryThumbsVisible->setEnabled(!ui.hideToolbarBox->isChecked()); break;
    case kMapPage:
        ui.mapVisibleBox->setEnabled(ui.addMapBox->isChecked() && !ui.hideToolbarBox->isChecked());
        break;
    default: break;
    }
}

void InteractiveSettingsWidget::on_tabWidget_currentChanged(int index)
{
    refreshPage(index);
}

void InteractiveSettingsWidget::on_catList_currentRowChanged(int row)
{
    if (row < 0) {
        row = 0;
        ui.catList->setCurrentRow(0);
    }
    // Leaving the map page is where a missing key is pointed out.
    if (row != kMapPage && ui.tabWidget->currentWidget() == ui.mapPage)
        warnMissingMapKey();
    if (row < ui.tabWidget->count())
        ui.tabWidget->setCurrentIndex(row);
}

void InteractiveSettingsWidget::on_titleEdit_textChanged(const QString&)
{
    // An edited title no longer is the chosen preset's.
    if (!updating && ui.settingsBox->currentIndex() >= 0)
        ui.settingsBox->setCurrentIndex(-1);
}

QSize InteractiveSettingsWidget::rowsSize(const QListWidget* list)
{
    int height = 0;
    for (int row = 0; row < list->count(); ++row)
        if (!list->isRowHidden(row))
            height += list->sizeHintForRow(row) + 2 * list->spacing();
    const int frame = 2 * list->frameWidth();
    return QSize(list->sizeHintForColumn(0) + 2 * list->spacing() + frame, height + frame);
}

void InteractiveSettingsWidget::fitLists()
{
    const QSize categories = rowsSize(ui.catList);
    ui.catList->setFixedWidth(categories.width());
    ui.catList->setMinimumHeight(categories.height());
    const QSize buttons = rowsSize(ui.tbButtonsList);
    ui.tbButtonsList->setMinimumWidth(buttons.width());
    ui.tbButtonsList->setFixedHeight(buttons.height());
}

void InteractiveSettingsWidget::fold(QGroupBox* box, QWidget* contents, bool open)
{
    // The box's top margin is its title line, which the style sizes for the
    // font; an open box is as tall as its contents in this language need.
    contents->setVisible(open);
    box->setMaximumHeight(open ? QWIDGETSIZE_MAX : box->contentsMargins().top());
}

void InteractiveSettingsWidget::on_advancedBox_toggled(bool checked)
{
    fold(ui.advancedBox, ui.advancedContents, checked);
}

void InteractiveSettingsWidget::on_miCustomItemBox_toggled(bool checked)
{
    fold(ui.miCustomItemBox, ui.miCustomItemContents, checked);
}

void InteractiveSettingsWidget::chooseFile(QLineEdit* target, const QString& caption, const QString& filter)
{
    QString folder;
    if (params->pagePathInOut)
        folder = wideText(folderOf(std::wstring(params->pagePathInOut)));
    const QString path = chooseOpenFile(this, caption, folder, filter);
    if (!path.isEmpty())
        target->setText(path);
}

void InteractiveSettingsWidget::on_soundFileButton_clicked()
{
    chooseFile(ui.soundFile, tr("Audiodatei einfügen"), tr("Audiodateien (*.mp3);;Alle Dateien (*)"));
}

void InteractiveSettingsWidget::on_logoImageButton_clicked()
{
    chooseFile(ui.logoImage, tr("Bilddatei einfügen"),
               tr("Bilddateien (*.jpg *.gif *.png *.webp);;Alle Dateien (*)"));
}

void InteractiveSettingsWidget::chooseColour(QAbstractButton* button, uint32_t& rgb)
{
    if (const std::optional<uint32_t> chosen = webtour::chooseColour(this, tr("Farbauswahl"), rgb)) {
        rgb = *chosen;
        setColourButtonIcon(button, rgb);
    }
}

void InteractiveSettingsWidget::on_shadowClrButton_clicked()
{
    chooseColour(ui.shadowClrButton, shadowColorRgb);
}

void InteractiveSettingsWidget::on_txtClrButton_clicked()
{
    chooseColour(ui.txtClrButton, textColorRgb);
}

void InteractiveSettingsWidget::on_bgClrButton_clicked()
{
    chooseColour(ui.bgClrButton, backgroundColorRgb);
}

void InteractiveSettingsWidget::on_soundFile_textChanged(const QString& text)
{
    if (updating)
        return;
    ui.audioAutoPlay->setEnabled(!text.isEmpty());
    ui.audioLoop->setEnabled(!text.isEmpty());
}

void InteractiveSettingsWidget::on_addTBBox_toggled(bool)
{
    refreshPage(ui.tabWidget->currentIndex());
}

void InteractiveSettingsWidget::on_hideToolbarBox_stateChanged(int)
{
    // The thumbnails and the map open from the control bar.
    if (ui.hideToolbarBox->isChecked()) {
        ui.galleryThumbsVisible->setChecked(false);
        ui.mapVisibleBox->setChecked(false);
    }
}

void InteractiveSettingsWidget::on_tbButtonsList_itemClicked(QListWidgetItem* item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void InteractiveSettingsWidget::on_closeButtonActionBox_currentIndexChanged(int index)
{
    // The three fields share one place: only the chosen action's shows.
    ui.historyCloseLabel->setVisible(index == 0);
    ui.closeUrlEdit->setVisible(index == 1);
    ui.closeJavaScriptEdit->setVisible(index == 2);
}

void InteractiveSettingsWidget::on_addGyro_stateChanged(int)
{
    ui.gyroEnabled->setEnabled(ui.addGyro->isChecked());
}

void InteractiveSettingsWidget::on_autoReferenceBox_currentIndexChanged(int index)
{
    updateRateLabels(isFlat(), index == 1);
}

void InteractiveSettingsWidget::editLocation()
{
    if (params->editLocation)
        params->editLocation(params->project, this);
    updateOrientationOption();
    updateMapOption();
}

void InteractiveSettingsWidget::on_editLocationButton_clicked()
{
    editLocation();
}

void InteractiveSettingsWidget::on_editLocationButton_2_clicked()
{
    editLocation();
}

void InteractiveSettingsWidget::on_orientationBox_currentIndexChanged(int index)
{
    // Designs 10 and 11 sit in the control bar and have no position.
    const bool positioned = index != 10 && index != 11;
    ui.orientationPositionBox->setVisible(positioned);
    ui.orientationPositionLabel->setVisible(positioned);
}

void InteractiveSettingsWidget::on_addMapBox_toggled(bool checked)
{
    if (!checked)
        return;
    ui.gmApiKeyBox->setFocus();
    if (!ui.hideToolbarBox->isChecked())
        ui.mapVisibleBox->setEnabled(true);
}

void InteractiveSettingsWidget::on_gmApiKeyInfoButton_clicked()
{
    const QString address = QString::fromLatin1(kMapKeyAddress);
    vdr::PromptRequest request;
    request.parent = this;
    request.icon = QMessageBox::Information;
    request.title = tr("Google Maps API Key");
    request.text = tr("<p>Um Google Maps im Viewer zu zeigen, ist eine Authentifizierung bei Google nötig. Dazu "
                      "benötigen Sie einen API-Schlüssel, den Sie kostenfrei bei Google erhalten können.</p><p>"
                      "Informationen und Schlüssel können Sie hier erhalten:<br>") +
                   QStringLiteral("<a href=\"%1\">%1</a></p>").arg(address);
    request.buttons = QMessageBox::Ok;
    vdr::prompt(request);
}

void InteractiveSettingsWidget::on_contextMenuBox_toggled(bool checked)
{
    for (QWidget* w : {static_cast<QWidget*>(ui.contextMenuEntriesBox), static_cast<QWidget*>(ui.miCustomItemBox),
                       static_cast<QWidget*>(ui.miActionEdit), static_cast<QWidget*>(ui.miCaptionEdit)})
        w->setEnabled(checked);
}

void InteractiveSettingsWidget::on_galleryThumbsVisible_stateChanged(int)
{
    if (ui.galleryThumbsVisible->isChecked())
        ui.mapVisibleBox->setChecked(false);
}

void InteractiveSettingsWidget::on_mapVisibleBox_stateChanged(int)
{
    if (ui.mapVisibleBox->isChecked())
        ui.galleryThumbsVisible->setChecked(false);
}

void InteractiveSettingsWidget::on_mapTypeBox_currentIndexChanged(int index)
{
    // The open street map has no type control.
    ui.mapTypeControlBox->setVisible(index != 3);
}

void InteractiveSettingsWidget::on_scaleBox_currentIndexChanged(int)
{
    updateOutputSizeLabel();
}

void InteractiveSettingsWidget::on_pageSizeBox_stateChanged(int)
{
    const bool fixedSize = !ui.pageSizeBox->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ui.pageWidthEdit), static_cast<QWidget*>(ui.pageHeightEdit),
                       static_cast<QWidget*>(ui.widthLabel), static_cast<QWidget*>(ui.heightLabel),
                       static_cast<QWidget*>(ui.pageSizeUnit)})
        w->setEnabled(fixedSize);
}

void InteractiveSettingsWidget::on_pageSizeUnit_currentIndexChanged(int index)
{
    // Both pairs are kept; the edits show the one of the unit.
    updating = true;
    const bool percent = index != 0;
    for (QSpinBox* edit : {ui.pageWidthEdit, ui.pageHeightEdit})
        percent ? edit->setRange(10, 100) : edit->setRange(50, 4096);
    ui.pageWidthEdit->setValue(percent ? percentPageWidth : pixelPageWidth);
    ui.pageHeightEdit->setValue(percent ? percentPageHeight : pixelPageHeight);
    updating = false;
}

void InteractiveSettingsWidget::on_pageWidthEdit_valueChanged(int value)
{
    if (!updating)
        (ui.pageSizeUnit->currentIndex() == 0 ? pixelPageWidth : percentPageWidth) = value;
}

void InteractiveSettingsWidget::on_pageHeightEdit_valueChanged(int value)
{
    if (!updating)
        (ui.pageSizeUnit->currentIndex() == 0 ? pixelPageHeight : percentPageHeight) = value;
}

void InteractiveSettingsWidget::on_autoTiltEdit_valueChanged(double value)
{
    // Returning to the horizon makes no sense while the view tilts.
    ui.returnToLevelBox->setEnabled(value == 0);
}

void InteractiveSettingsWidget::on_settingsBox_currentIndexChanged(int index)
{
    ui.deleteSettingButton->setEnabled(index >= 0);
    if (index >= 0 && !updating)
        loadPreset(ui.settingsBox->itemText(index).toStdWString());
}

void InteractiveSettingsWidget::on_previewButton_clicked()
{
    const double minHfov = ui.hfovMin->value(), maxHfov = ui.hfovMax->value();
    double pan = ui.pan->value(), tilt = ui.tilt->value(), hfov = ui.hfov->value();
    // A fitted page fills a typical screen; a fixed one has its own size.
    int width = 1600, height = 900;
    if (!ui.pageSizeBox->isChecked() && ui.pageSizeUnit->currentIndex() == 0) {
        width = pixelPageWidth;
        height = pixelPageHeight;
    }
    if (!params->pickView ||
        params->pickView(params, &pan, &tilt, &hfov, width, height, minHfov, maxHfov, params->colorManagement,
                         params->tonemapSettings) == 0)
        return;
    ui.pan->setValue(pan);
    ui.tilt->setValue(tilt);
    ui.hfov->setValue(hfov);
}

} // namespace webtour
