#include "ui/dialogs/PrefsDialog.h"

#include <algorithm>
#include <climits>
#include <vector>

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLayout>
#include <QPushButton>
#include <QStandardItemModel>

#include "app/AppSettings.h"
#include "app/CoreStartup.h"
#include "app/Language.h"
#include "app/TempFolder.h"
#include "app/TrFormat.h"
#include "color/ColorManagement.h"
#include "image/ImageSystem.h"
#include "panorama/CameraDatabase.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "ui/KorvaneQT.h"
#include "ui/ModalRun.h"
#include "ui/Prompt.h"
#include "ui/dialogs/CamEditDialog.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/PathLabel.h"

namespace vdr {

namespace {

constexpr const char* kPrefsContext = "PrefsDialog";
// The adaptive-blending value that stands for "always adaptive".
constexpr int32_t kAlwaysAdaptive = 1000000;
// What the megapixel box shows while it does not hold the setting.
constexpr int kIdleBlendMegapixels = 500;
constexpr int kNoPreviewLimitEntry = 10;

QString text(const char* source)
{
    return QCoreApplication::translate(kPrefsContext, source);
}

std::wstring withSlash(std::wstring folder)
{
    if (folder.empty() || folder.back() != L'/')
        folder.push_back(L'/');
    return folder;
}

// The check boxes and the settings they show: checked for a non-zero
// setting, which OK stores as 1 or 0.
struct CheckSetting {
    QCheckBox* box;
    bool* flag = nullptr;
    int32_t* word = nullptr;
};

std::vector<CheckSetting> checkSettings(PrefsDialog& d)
{
    AppSettings& s = appSettings;
    return {
        {d.expMatchBox, nullptr, &s.exposure.autoMatch},
        {d.expCorrectBox, nullptr, &s.exposure.autoCorrect},
        {d.wbMatchBox, nullptr, &s.whiteBalance.autoCorrect},
        {d.hdrTonemapImportedBox, &s.hdr.tonemapperOnImportedHDR},
        {d.autoOptimizeBox, &s.stitch.autoOptimize},
        {d.useMetadataToAlign, &s.stitch.useOrientationMetadata},
        {d.autoStrongDistortionBox, &s.stitch.autoStrongDistortion},
        {d.exifRotateBox, &s.exifAutoRotate},
        {d.keepExifBox, &s.exportFormats.keepExif},
        {d.saveImportNameBox, &s.suggestNameFromSrc},
        {d.useExifBox, &s.useExifFocalLength},
        {d.photosphereBox, &s.photoSphereXmp},
        {d.updateNotice, &s.form.autoUpdateCheck},
        {d.polygonNotice, &s.form.showPolygonHotspotsNotice},
        {d.imageSizeNotice, nullptr, &s.stitch.formatsMessage},
        {d.viewpointNotice, &s.form.showViewpointNotice},
        {d.fisheyeNotice, &s.stitch.fisheyeModeMessage},
        {d.singleRowNotice, &s.stitch.classicSingleRowMessage},
    };
}

// Two-entry boxes that stand for a flag: OK stores 1 for the flag's entry,
// 0 for the other.
template <class T>
void storeEntryFlag(const QComboBox* box, int entryOfOne, T& value)
{
    value = box->currentIndex() == entryOfOne ? 1 : 0;
}

// A box whose entry index is the setting. A stored value that is no entry
// shows none and is kept by OK.
void showIndex(QComboBox* box, int32_t value)
{
    box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1);
}

void storeIndex(const QComboBox* box, int32_t& value)
{
    if (box->currentIndex() >= 0)
        value = box->currentIndex();
}

// [HDR] hdrStrategy of entries 0 to 3, and the entry of a strategy.
constexpr int32_t kStrategyOfEntry[4] = {1, 2, 3, 0};

int entryOfStrategy(int32_t strategy)
{
    for (int entry = 0; entry < 4; ++entry)
        if (kStrategyOfEntry[entry] == strategy)
            return entry;
    return 0;
}

} // namespace

PrefsDialog::PrefsDialog(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    const QString fisheyeText = text(QT_TRANSLATE_NOOP(
        "PrefsDialog", "Automatisch auf Fischaugen-Linse einstellen bei kurzen Brennweiten (< 16mm)"));
    autoStrongDistortionLabel->setText(fisheyeText);
    autoStrongDistortionLabel->setToolTip(fisheyeText);
    autoStrongDistortionLabel->setStatusTip(fisheyeText);

    scaleWidgetForDpi(this, false);
    // With a wider font than the form was drawn for, the longest texts would
    // be cut: the dialog grows to what its layout needs and stays fixed there.
    ensurePolished();
    const QSize needed = layout()->minimumSize().expandedTo(size());
    if (needed != size())
        setFixedSize(needed);

    showDialogsBox->setStyleSheet(QStringLiteral(
        "QGroupBox::indicator { width: 16px; height: 16px; }"
        "QGroupBox::indicator:unchecked { image: url(:/treeBranch/BMPS/png/branchClosed.png); }"
        "QGroupBox::indicator:unchecked:hover { image: url(:/treeBranch/BMPS/png/branchClosedHover.png); }"
        "QGroupBox::indicator:checked { image: url(:/treeBranch/BMPS/png/branchOpen.png); }"
        "QGroupBox::indicator:checked:hover { image: url(:/treeBranch/BMPS/png/branchOpenHover.png); }"));
    connect(showDialogsBox, &QGroupBox::toggled, this, &PrefsDialog::showDialogsBox_toggled);
    showDialogsBox->setChecked(false);
    showDialogsBox_toggled(false);

    megapixelLimitDescription->setStyleSheet(QStringLiteral(
        "QLabel { border-radius: 3px; border-width: 1px; border-style: solid; border-color: #96c8fd; margin: 4px; "
        "padding: 4px; background-color: #c1dfff; color: #244b73;  }"));
    megapixelLimit->setMinimum(1000);

    blendingBox->addItem(text(QT_TRANSLATE_NOOP("PrefsDialog", "Adaptives Multiband-Blending (Anti-Ghost)")));
    blendingBox->addItem(text(QT_TRANSLATE_NOOP("PrefsDialog", "Statisches Multiband-Blending (Standard)")));
    for (const char* level :
         {QT_TRANSLATE_NOOP("PrefsDialog", "Niedrig (schnell)"), QT_TRANSLATE_NOOP("PrefsDialog", "Normal"),
          QT_TRANSLATE_NOOP("PrefsDialog", "Hoch"), QT_TRANSLATE_NOOP("PrefsDialog", "Höchste (langsam)")})
        detectionBox->addItem(text(level));
    for (int megapixels = 1; megapixels <= 10; ++megapixels)
        srPreviewSizeBox->addItem(QString::number(megapixels) + text(QT_TRANSLATE_NOOP("PrefsDialog", " Megapixel")));
    srPreviewSizeBox->addItem(text(QT_TRANSLATE_NOOP("PrefsDialog", "unbeschränkt")));

    cameraModel = new QStandardItemModel(1, 2, this);
    camGrid->setModel(cameraModel);
    camGrid->viewport()->installEventFilter(this);

    const int itemPixels = QFontMetrics(catList->font()).height() * 3 / 2;
    const QPalette palette = catList->palette();
    const unsigned textColour = palette.color(QPalette::HighlightedText).rgb() & 0xFFFFFFu;
    const unsigned backColour = palette.color(QPalette::Highlight).rgb() & 0xFFFFFFu;
    catList->setStyleSheet(
        QString::asprintf("QListWidget::item { background: transparent; font-size: %dpx; }"
                          "QListWidget::item:selected:active { color: #%06X; background: #%06X; }"
                          "QListWidget::item:selected:!active { color: #%06X; background: #%06X; }"
                          "QListWidget { selection-color: #%06X; selection-background-color: #%06X; }",
                          itemPixels, textColour, backColour, textColour, backColour, textColour, backColour));
    setHeaderStyle();

    catList->setCurrentRow(0);
    tabWidget->setCurrentIndex(0);

    langBox->clear();
    for (int i = 0; i < languageList.size(); ++i)
        langBox->addItem(i == 0 ? text(QT_TRANSLATE_NOOP("PrefsDialog", "automatisch")) : languageList[i].displayName);
}

PrefsDialog::~PrefsDialog()
{
    camGrid->viewport()->removeEventFilter(this);
    camGrid->setModel(nullptr);
    delete cameraModel;
}

void PrefsDialog::setHeaderStyle()
{
    headerLabel->setStyleSheet(appSettings.form.winDarkMode4 ? QStringLiteral("QLabel { color: #AAAAAA; } ")
                                                             : QStringLiteral("QLabel { color: #555555; } "));
}

void PrefsDialog::showEvent(QShowEvent* event)
{
    activateWindow();
    fillFromSettings();
    QDialog::showEvent(event);
}

void PrefsDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        setHeaderStyle();
    QDialog::changeEvent(event);
}

bool PrefsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == camGrid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        on_editCamButton_clicked();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PrefsDialog::fillFromSettings()
{
    const AppSettings& s = appSettings;
    for (const CheckSetting& c : checkSettings(*this))
        c.box->setChecked(c.flag ? *c.flag : *c.word != 0);
    minOverlapBar->setValue(s.stitch.minOverlap);
    maxOverlapBar->setValue(s.stitch.maxOverlap);
    vertOffsetBar->setValue(s.stitch.maxVertOffset);
    minTileBar->setValue(s.stitch.minTileSize);
    iterBar->setValue(s.stitch.iterations);

    blendingBox->setCurrentIndex(s.stitch.adaptive != 0 ? 0 : 1);
    const int32_t blendMegapixels = s.stitch.adaptiveBlendingMP;
    if (blendMegapixels == 0 || blendMegapixels >= kAlwaysAdaptive) {
        (blendMegapixels == 0 ? mrBlendStaticBox : mrBlendAdaptiveBox)->setChecked(true);
        blendMPEdit->setValue(kIdleBlendMegapixels);
    } else {
        mrBlendAdaptiveMPBox->setChecked(true);
        blendMPEdit->setValue(blendMegapixels); // the box keeps it within its range
    }
    enableBlendMegapixels();
    hdrModeBox->setCurrentIndex(entryOfStrategy(s.hdr.hdrStrategy));
    megapixelLimit->setValue(s.images.maxInternalRenderSize);
    fillMemoryLimit();
    srPreviewSizeBox->setCurrentIndex(s.images.mpsr >= 1 && s.images.mpsr <= 10 ? s.images.mpsr - 1
                                                                                 : kNoPreviewLimitEntry);

    showIndex(detectionBox, s.stitch.detection);
    optimizeBoxRegular->setCurrentIndex(s.stitch.optimizeModeR == 1 ? 1 : 0);
    optimizeBoxFisheye->setCurrentIndex(s.stitch.optimizeModeF == 1 ? 1 : 0);

    exportAsImportDirBox->setCurrentIndex(s.useImportAsExportDir ? 0 : 1);
    showIndex(ldrOutputFormat, s.exportFormats.ldrOutputFormat);
    showIndex(ldrOutputColorDepth, s.exportFormats.ldrOutputDepth);
    showIndex(hdrOutputFormat, s.exportFormats.hdrOutputFormat);
    exportInteractiveAsImportDirBox->setCurrentIndex(s.useImportAsExportDirInteractive ? 0 : 1);

    // A slider reports a change only when its value moves: its label is
    // written here as well.
    on_minOverlapBar_valueChanged(minOverlapBar->value());
    on_maxOverlapBar_valueChanged(maxOverlapBar->value());
    on_vertOffsetBar_valueChanged(vertOffsetBar->value());
    on_minTileBar_valueChanged(minTileBar->value());
    on_iterBar_valueChanged(iterBar->value());

    (s.temp.useWinTemp ? winTempRadio : userTempRadio)->setChecked(true);
    followTempRadios();
    dirEdit->setText(QString::fromStdWString(s.temp.tempDir));

    langBox->setCurrentIndex(selectedLanguage >= 0 && selectedLanguage < langBox->count() ? selectedLanguage : 0);

    const CameraDatabase* cameras = globalCameraDatabase();
    workingCameras = cameras ? cameras->copyUserList() : std::make_unique<CameraDatabase>();
    fillCameraList(0);

    on_dirEdit_editingFinished();

    monitorCMSBox->setCurrentIndex(displayColorManagementEnabled.load() ? 1 : 0);
    // The colour management names the missing monitor profile at start-up,
    // before the translators are installed: the name is translated here.
    monitorProfileLabel_2->setText(QCoreApplication::translate(
        "ColorManagement", QString::fromStdWString(monitorProfileDescription).toUtf8().constData()));
    monitorCMSBox->setEnabled(true);
    monitorCMSLabel->setEnabled(true);
    on_monitorCMSBox_currentIndexChanged(monitorCMSBox->currentIndex());
}

void PrefsDialog::fillCameraList(int row)
{
    cameraModel->clear();
    const int count = workingCameras ? int(workingCameras->entries.size()) : 0;
    cameraModel->setColumnCount(2);
    cameraModel->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        const CameraDatabaseEntry& entry = workingCameras->entries[size_t(i)];
        cameraModel->setData(cameraModel->index(i, 0), QString::fromLatin1(entry.maker.c_str()), Qt::EditRole);
        cameraModel->setData(cameraModel->index(i, 1), QString::fromLatin1(entry.model.c_str()), Qt::EditRole);
    }
    camGrid->setCurrentIndex(cameraModel->index(row, 0));
    camGrid->resizeColumnToContents(0);
    camGrid->resizeColumnToContents(1);
}

void PrefsDialog::fillMemoryLimit()
{
    // The box runs up to the budget the machine's memory gives; at its top
    // the budget follows the machine.
    const int64_t automatic = automaticMemoryBudget() >> 20;
    const int top = int(std::clamp<int64_t>(automatic, kMemoryBudgetFloor >> 20, INT_MAX));
    memoryLimitBox->setRange(int(kMemoryBudgetFloor >> 20), top);
    const int32_t limit = appSettings.images.memoryLimitMB;
    memoryLimitBox->setValue(limit > 0 ? std::min(limit, top) : top);
    showMemoryStatus();
}

void PrefsDialog::storeMemoryLimit()
{
    const int value = memoryLimitBox->value();
    appSettings.images.memoryLimitMB = value >= memoryLimitBox->maximum() ? 0 : value;
    applyMemoryLimit();
}

void PrefsDialog::showMemoryStatus()
{
    memoryStatusLabel->setText(
        text(QT_TRANSLATE_NOOP("PrefsDialog", "Das Programm darf jetzt %1 MB nutzen, %2 MB sind frei."))
            .arg(static_cast<qlonglong>(memoryBudget() >> 20))
            .arg(static_cast<qlonglong>(availableMemoryBytes() >> 20)));
}

void PrefsDialog::on_dirEdit_editingFinished()
{
    const std::wstring system = withSlash(defaultTempBase());
    const std::wstring user = withSlash(dirEdit->text().toStdWString());
    const std::wstring chosen = winTempRadio->isChecked() ? system : user;
    // A missing folder is made at once, private to the user as the temp
    // folder is; only an absolute folder can be, since the process's
    // current folder means nothing to the user.
    const bool usable = QFileInfo(QString::fromStdWString(chosen)).isDir() ||
                        (chosen.front() == L'/' && platform::makePrivateFolder(chosen));
    if (usable) {
        const int64_t megabytes = platform::freeDiskBytes(chosen) / 1048576;
        showPathText(memLabel,
                     QString::fromStdWString(trFormat(
                         kPrefsContext,
                         QT_TRANSLATE_NOOP("PrefsDialog", "Ordner: %ls\n%d MB auf zugehörigem Laufwerk verfügbar."),
                         1024, chosen.c_str(), int(std::min<int64_t>(megabytes, INT_MAX)))),
                     QString::fromStdWString(chosen));
    } else {
        showPathText(memLabel,
                     QString::fromStdWString(trFormat(
                         kPrefsContext,
                         QT_TRANSLATE_NOOP("PrefsDialog",
                                           "Fehler!\nIm Ordner %ls\nkann kein temporäres Verzeichnis erzeugt werden!"),
                         1024, chosen.c_str())),
                     QString::fromStdWString(chosen));
    }
}

void PrefsDialog::followTempRadios()
{
    const bool own = !winTempRadio->isChecked();
    dirEdit->setEnabled(own);
    dirButton->setEnabled(own);
}

void PrefsDialog::on_winTempRadio_clicked()
{
    followTempRadios();
    on_dirEdit_editingFinished();
}

void PrefsDialog::on_userTempRadio_clicked()
{
    followTempRadios();
    on_dirEdit_editingFinished();
}

void PrefsDialog::on_dirButton_clicked()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, text(QT_TRANSLATE_NOOP("PrefsDialog", "Ordner auswählen:")), dirEdit->text(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    dirEdit->setText(QDir::toNativeSeparators(folder));
    on_dirEdit_editingFinished();
}

void PrefsDialog::enableBlendMegapixels()
{
    blendMPEdit->setEnabled(mrBlendAdaptiveMPBox->isChecked());
}

void PrefsDialog::on_mrBlendAdaptiveBox_toggled(bool)
{
    enableBlendMegapixels();
}

void PrefsDialog::on_mrBlendAdaptiveMPBox_toggled(bool)
{
    enableBlendMegapixels();
}

void PrefsDialog::on_mrBlendStaticBox_toggled(bool)
{
    enableBlendMegapixels();
}

void PrefsDialog::on_monitorCMSBox_currentIndexChanged(int index)
{
    monitorProfileLabel_2->setEnabled(index != 0);
    monitorProfileLabel->setEnabled(index != 0);
}

void PrefsDialog::on_minOverlapBar_valueChanged(int value)
{
    minOverlapLabel->setText(QStringLiteral("%1%").arg(value));
}

void PrefsDialog::on_maxOverlapBar_valueChanged(int value)
{
    maxOverlapLabel->setText(QStringLiteral("%1%").arg(value));
}

void PrefsDialog::on_vertOffsetBar_valueChanged(int value)
{
    vertOffsetLabel->setText(QStringLiteral("%1%").arg(value));
}

void PrefsDialog::on_minTileBar_valueChanged(int value)
{
    minTileLabel->setText(QString::number(value));
}

void PrefsDialog::on_iterBar_valueChanged(int value)
{
    iterLabel->setText(QString::number(value));
}

void PrefsDialog::on_tabWidget_currentChanged(int)
{
    if (tabWidget->currentWidget() == dbSheet)
        camGrid->setFocus();
}

void PrefsDialog::on_autoStrongDistortionLabel_clicked()
{
    autoStrongDistortionBox->toggle();
}

void PrefsDialog::on_catList_currentRowChanged(int)
{
    int row = catList->currentRow();
    if (row < 0) {
        catList->setCurrentRow(0);
        row = 0;
    }
    tabWidget->setCurrentIndex(row);
}

void PrefsDialog::showDialogsBox_toggled(bool open)
{
    const int height = int((open ? 145 : 21) * dpiScaleFactor(this));
    showDialogsBox->setMinimumHeight(height);
    showDialogsBox->setMaximumHeight(height);
}

void PrefsDialog::on_buttonBox_accepted()
{
    storeTempFolder();
    storeControls();
    storeCameras();
    displayColorManagementEnabled = monitorCMSBox->currentIndex() == 1;
    if (langBox->currentIndex() >= 0 && langBox->currentIndex() != selectedLanguage) {
        selectedLanguage = langBox->currentIndex();
        informationBox(
            this, text(QT_TRANSLATE_NOOP("PrefsDialog", "Hinweis")),
            text(QT_TRANSLATE_NOOP(
                "PrefsDialog",
                "Die geänderte Sprach-Einstellung wird erst beim nächsten Neustart der Anwendung angewandt.")));
    }
}

void PrefsDialog::storeTempFolder()
{
    appSettings.temp.useWinTemp = winTempRadio->isChecked() ? 1 : 0;
    const std::wstring previousDir = appSettings.temp.tempDir;
    const TempFolders previous = tempFolders;
    appSettings.temp.tempDir = dirEdit->text().toStdWString();

    // The set-up falls back to the default folder when the chosen one is
    // unusable: that counts as a failure here, the user asked for another.
    int fallback = 0;
    bool moved = setupTempFolder(&fallback) && fallback == 0;
    if (moved) {
        if (mainWindow)
            mainWindow->checkTempFolderAccess(true);
        moved = moveWorkFolderTo(tempFolders.workFolder);
    }
    if (moved)
        return;
    criticalBox(
        this, text(QT_TRANSLATE_NOOP("PrefsDialog", "Fehler")),
        text(QT_TRANSLATE_NOOP("PrefsDialog", "Wechsel auf den eingestellten temporären Ordner fehlgeschlagen")));
    // The failed set-up already named other folders; the process's work
    // folder never moved.
    tempFolders.tempBase = previous.tempBase;
    tempFolders.workFolder = previous.workFolder;
    appSettings.temp.tempDir = previousDir;
}

void PrefsDialog::storeControls()
{
    AppSettings& s = appSettings;
    for (const CheckSetting& c : checkSettings(*this)) {
        if (c.flag)
            *c.flag = c.box->isChecked();
        else
            *c.word = c.box->isChecked() ? 1 : 0;
    }
    s.stitch.minOverlap = minOverlapBar->value();
    s.stitch.maxOverlap = maxOverlapBar->value();
    s.stitch.maxVertOffset = vertOffsetBar->value();
    storeEntryFlag(blendingBox, 0, s.stitch.adaptive);
    if (mrBlendAdaptiveBox->isChecked())
        s.stitch.adaptiveBlendingMP = kAlwaysAdaptive;
    else if (mrBlendAdaptiveMPBox->isChecked())
        s.stitch.adaptiveBlendingMP = blendMPEdit->value();
    else
        s.stitch.adaptiveBlendingMP = 0;

    storeIndex(detectionBox, s.stitch.detection);
    storeEntryFlag(optimizeBoxRegular, 1, s.stitch.optimizeModeR);
    storeEntryFlag(optimizeBoxFisheye, 1, s.stitch.optimizeModeF);
    s.hdr.hdrStrategy = kStrategyOfEntry[std::clamp(hdrModeBox->currentIndex(), 0, 3)];
    s.images.maxInternalRenderSize = megapixelLimit->value();
    storeMemoryLimit();
    const int preview = srPreviewSizeBox->currentIndex();
    s.images.mpsr = preview >= 0 && preview < kNoPreviewLimitEntry ? preview + 1 : -1;

    storeEntryFlag(exportAsImportDirBox, 0, s.useImportAsExportDir);
    storeIndex(ldrOutputFormat, s.exportFormats.ldrOutputFormat);
    storeIndex(ldrOutputColorDepth, s.exportFormats.ldrOutputDepth);
    storeIndex(hdrOutputFormat, s.exportFormats.hdrOutputFormat);
    storeEntryFlag(exportInteractiveAsImportDirBox, 0, s.useImportAsExportDirInteractive);
    s.stitch.minTileSize = minTileBar->value();
    s.stitch.iterations = iterBar->value();
}

void PrefsDialog::storeCameras()
{
    if (!workingCameras)
        return;
    if (CameraDatabase* global = globalCameraDatabase()) {
        global->entries = workingCameras->entries;
        global->invalidateCache();
        // Only the user's copy in the settings folder: the program folder's
        // file holds the shipped cameras, and the next start loads both.
        if (!global->userPath.empty())
            global->save(global->userPath);
    }
    workingCameras.reset();
}

void PrefsDialog::on_buttonBox_clicked(QAbstractButton* button)
{
    if (buttonBox->standardButton(button) != QDialogButtonBox::RestoreDefaults)
        return;
    PromptRequest request;
    request.parent = this;
    request.icon = QMessageBox::Question;
    request.title = text(QT_TRANSLATE_NOOP("PrefsDialog", "Einstellungen zurücksetzen?"));
    request.text = text(QT_TRANSLATE_NOOP("PrefsDialog", "Alle Einstellungen auf Werkseinstellungen zurücksetzen?"));
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    if (prompt(request).button != QMessageBox::Yes)
        return;
    factoryReset();
    fillFromSettings();
}

void PrefsDialog::factoryReset()
{
    AppSettings& s = appSettings;
    s.stitch.minOverlap = 10;
    s.stitch.maxOverlap = 70;
    s.stitch.maxVertOffset = 10;
    s.stitch.iterations = 6;
    s.stitch.minTileSize = 16;
    s.exposure.autoMatch = 1;
    s.exposure.autoCorrect = 1;
    s.whiteBalance.autoCorrect = 0;
    s.stitch.adaptive = 1;
    s.stitch.adaptiveBlendingMP = 500;
    s.hdr.hdrStrategy = 1;
    s.images.mpsr = 3;
    s.images.maxInternalRenderSize = 1000;
    s.images.memoryLimitMB = 0;
    s.stitch.detection = 1;
    s.stitch.autoOptimize = true;
    s.stitch.autoStrongDistortion = true;
    s.stitch.optimizeModeR = 0;
    s.stitch.optimizeModeF = 1;
    s.stitch.useOrientationMetadata = false;
    s.exifAutoRotate = true;
    s.exportFormats.keepExif = true;
    s.useImportAsExportDir = false;
    s.useImportAsExportDirInteractive = false;
    s.suggestNameFromSrc = false;
    s.useExifFocalLength = true;
    s.photoSphereXmp = true;
    s.exportFormats.ldrOutputFormat = 0;
    s.exportFormats.ldrOutputDepth = 0;
    s.exportFormats.hdrOutputFormat = 1;
    s.temp.useWinTemp = 1;
    s.temp.tempDir = defaultTempBase();
    selectedLanguage = 0;
    s.form.showPolygonHotspotsNotice = true;
    s.form.showViewpointNotice = true;
    s.stitch.formatsMessage = 1;
    s.stitch.fisheyeModeMessage = true;
    s.stitch.classicSingleRowMessage = true;
    s.form.autoUpdateCheck = true;
    displayColorManagementEnabled = true;
    s.form.showProjectDialog = true;
}

void PrefsDialog::on_addCamButton_clicked()
{
    auto dialog = std::make_unique<CamEditDialog>(this);
    dialog->entry = CameraDatabaseEntry {};
    if (runModal(*dialog) != 1 || !workingCameras)
        return;
    std::vector<CameraDatabaseEntry>& list = workingCameras->entries;
    int match = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].exifMake == dialog->entry.exifMake && list[i].exifModel == dialog->entry.exifModel)
            match = int(i);
    if (match >= 0) {
        if (askYesNo(
                this, QMessageBox::Question, text(QT_TRANSLATE_NOOP("PrefsDialog", "Hinweis")),
                text(QT_TRANSLATE_NOOP(
                    "PrefsDialog", "Eine Kamera mit dieser EXIF-Kennung ist bereits eingetragen! Daten ersetzen?"))) !=
            QMessageBox::Yes)
            return;
        list[size_t(match)] = dialog->entry;
        fillCameraList(match);
    } else {
        list.push_back(dialog->entry);
        fillCameraList(int(list.size()) - 1);
    }
    camGrid->setFocus();
}

void PrefsDialog::on_editCamButton_clicked()
{
    const int row = camGrid->currentIndex().row();
    if (row < 0 || !workingCameras || size_t(row) >= workingCameras->entries.size())
        return;
    auto dialog = std::make_unique<CamEditDialog>(this);
    dialog->entry = workingCameras->entries[size_t(row)];
    if (runModal(*dialog) != 1)
        return;
    workingCameras->entries[size_t(row)] = dialog->entry;
    fillCameraList(row);
    camGrid->setFocus();
}

void PrefsDialog::on_deleteCamButton_clicked()
{
    const int row = camGrid->currentIndex().row();
    if (row < 0 || !workingCameras || size_t(row) >= workingCameras->entries.size())
        return;
    if (askYesNo(this, QMessageBox::Question, text(QT_TRANSLATE_NOOP("PrefsDialog", "Hinweis")),
                 text(QT_TRANSLATE_NOOP("PrefsDialog", "Kamera wirklich aus der Liste entfernen?"))) !=
        QMessageBox::Yes)
        return;
    workingCameras->entries.erase(workingCameras->entries.begin() + row);
    fillCameraList(0);
    camGrid->setFocus();
}

} // namespace vdr
