// The preferences window driven as a user drives it: clicks on the
// categories and buttons, typing into the folder field, double-clicks on
// the camera list. Message boxes and the camera dialog answer through the
// GUI recorders; each case checks the settings and the files it leaves.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractSlider>
#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>

#include "ui/GuiTestSupport.h"
#include "app/AppSettings.h"
#include "app/CoreStartup.h"
#include "app/CoreUiCallbacks.h"
#include "app/Language.h"
#include "app/TempFolder.h"
#include "color/ColorManagement.h"
#include "image/ImageSystem.h"
#include "panorama/CameraDatabase.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "ui/KorvaneQT.h"
#include "ui/ModalRun.h"
#include "ui/dialogs/CamEditDialog.h"
#include "ui/dialogs/PrefsDialog.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/PathLabel.h"

namespace {

namespace fs = std::filesystem;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::appSettings;

std::string readPrefsBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::wstring prefsWide(const fs::path& path)
{
    return vdr::platform::fromNativePath(path.string());
}

vdr::CameraDatabaseEntry camera(const char* maker, const char* model, const char* exifMake, const char* exifModel)
{
    vdr::CameraDatabaseEntry e;
    e.maker = maker;
    e.model = model;
    e.exifMake = exifMake;
    e.exifModel = exifModel;
    e.minFocal = 5.0;
    e.maxFocal = 20.0;
    e.cropFactor = 1.5;
    e.inputType = 1;
    return e;
}

std::vector<std::string> makers(const std::vector<vdr::CameraDatabaseEntry>& entries)
{
    std::vector<std::string> out;
    for (const auto& e : entries)
        out.push_back(e.maker);
    return out;
}

vdr::PromptAnswer answer(QMessageBox::StandardButton button)
{
    vdr::PromptAnswer a;
    a.button = button;
    return a;
}

// The state a control shows: checked, entry index or value.
int64_t shown(const QWidget* control)
{
    if (const auto* box = qobject_cast<const QAbstractButton*>(control))
        return box->isChecked();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentIndex();
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(control))
        return slider->value();
    if (const auto* spin = qobject_cast<const QSpinBox*>(control))
        return spin->value();
    ADD_FAILURE() << "no state for " << qPrintable(control->objectName());
    return -1;
}

class Preferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        korvane::test::deliverPostedEvents();
        guiRecorder().clear();
        savedSettings = appSettings;
        savedFolders = vdr::tempFolders;
        savedLanguage = vdr::selectedLanguage;
        savedLanguages = vdr::languageList;
        savedDisplayCms = vdr::displayColorManagementEnabled;
        savedWorkFolder = vdr::coreWorkFolder();
        if (vdr::globalCameraDatabase())
            savedCameras = vdr::globalCameraDatabase()->copyUserList();

        root = fs::path(vdr::platform::toNativePath(vdr::platform::userTempFolder())) /
               ("prefs-" + std::to_string(vdr::platform::processId()));
        fs::create_directories(root / "program");
        fs::create_directories(root / "settings");
        writeCameras(root / "program" / "camdb.dat", {camera("Maker A", "Model A", "MAKEA", "MODA"),
                                                      camera("Maker B", "Model B", "DUP", "X")});
        writeCameras(root / "settings" / "camdb.dat", {camera("Maker D", "Model D", "MAKED", "MODD")});
        auto cameras = std::make_unique<vdr::CameraDatabase>(prefsWide(root / "program" / "camdb.dat"),
                                                             prefsWide(root / "settings" / "camdb.dat"));
        // A second entry of one EXIF identity, which a list edited before can
        // hold (loading a file keeps only the first).
        cameras->entries.push_back(camera("Maker C", "Model C", "DUP", "X"));
        vdr::setGlobalCameraDatabase(std::move(cameras));

        vdr::languageList = {savedLanguages.value(0, {QString(), QStringLiteral("automatisch"),
                                                      QStringLiteral("system")}),
                             {QStringLiteral("korvane_en.qm"), QStringLiteral("English"), QStringLiteral("en-GB")}};
        vdr::selectedLanguage = 0;
    }

    void TearDown() override
    {
        dialog.reset();
        appSettings = savedSettings;
        vdr::applyMemoryLimit();
        vdr::tempFolders = savedFolders;
        vdr::selectedLanguage = savedLanguage;
        vdr::languageList = savedLanguages;
        vdr::displayColorManagementEnabled = savedDisplayCms;
        if (vdr::coreWorkFolder() != savedWorkFolder)
            vdr::moveWorkFolderTo(savedFolders.workFolder);
        vdr::setGlobalCameraDatabase(std::move(savedCameras));
        guiRecorder().clear();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    static void writeCameras(const fs::path& path, const std::vector<vdr::CameraDatabaseEntry>& entries)
    {
        std::ofstream out(path, std::ios::binary);
        for (const auto& e : entries)
            out << e.maker << '\t' << e.model << '\t' << e.exifMake << '\t' << e.exifModel << "\t5.00\t20.00\t0.00\t0.00\t1.50\t1\t\t\r\n";
    }

    vdr::PrefsDialog& open()
    {
        dialog = std::make_unique<vdr::PrefsDialog>(nullptr);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return *dialog;
    }

    // Radio buttons and check boxes take a click on their indicator or text
    // only, which their centre may lie beyond.
    static void clickChoice(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    void click(QDialogButtonBox::StandardButton which)
    {
        QTest::mouseClick(dialog->buttonBox->button(which), Qt::LeftButton);
    }

    void showCategory(int row)
    {
        const QRect rect = dialog->catList->visualItemRect(dialog->catList->item(row));
        QTest::mouseClick(dialog->catList->viewport(), Qt::LeftButton, {}, rect.center());
        ASSERT_EQ(dialog->tabWidget->currentIndex(), row);
    }

    // Types into the folder field and leaves it, as a user does.
    void typeFolder(const QString& text)
    {
        showCategory(0);
        dialog->dirEdit->setFocus();
        dialog->dirEdit->selectAll();
        QTest::keyClick(dialog->dirEdit, Qt::Key_Delete);
        QTest::keyClicks(dialog->dirEdit, text);
        dialog->dirButton->setFocus();
    }

    std::vector<QString> promptTexts() const
    {
        std::vector<QString> out;
        for (const vdr::PromptRequest& r : guiRecorder().prompts)
            out.push_back(r.text);
        return out;
    }

    int cameraRows() const { return dialog->cameraModel->rowCount(); }
    QString cameraMaker(int row) const { return dialog->cameraModel->index(row, 0).data().toString(); }
    int currentCameraRow() const { return dialog->camGrid->currentIndex().row(); }

    std::unique_ptr<vdr::PrefsDialog> dialog;
    fs::path root;

private:
    vdr::AppSettings savedSettings;
    vdr::TempFolders savedFolders;
    int savedLanguage = 0;
    QList<vdr::LanguageEntry> savedLanguages;
    bool savedDisplayCms = true;
    std::wstring savedWorkFolder;
    std::unique_ptr<vdr::CameraDatabase> savedCameras;
};

// One setting, the value a case gives it, the control that shows it and
// the state that control shows.
struct Mapped {
    const char* key;
    std::function<int64_t()> get;
    std::function<void(int64_t)> set;
    int64_t value;
    const char* control;
    int64_t shows;
};

#define SETTING(key, field, value, control, shows)                                                              \
    Mapped                                                                                                      \
    {                                                                                                           \
        key, [] { return int64_t(appSettings.field); },                                                         \
            [](int64_t v) { appSettings.field = decltype(appSettings.field)(v); }, value, control, shows        \
    }

const std::vector<Mapped>& everyMapping()
{
    static const std::vector<Mapped> table = {
        SETTING("[Stitch] MinOverlap", stitch.minOverlap, 25, "minOverlapBar", 25),
        SETTING("[Stitch] MaxOverlap", stitch.maxOverlap, 60, "maxOverlapBar", 60),
        SETTING("[Stitch] MaxVertOffset", stitch.maxVertOffset, 21, "vertOffsetBar", 21),
        SETTING("[Stitch] Iterations", stitch.iterations, 3, "iterBar", 3),
        SETTING("[Stitch] MinTileSize", stitch.minTileSize, 28, "minTileBar", 28),
        SETTING("[Exposure] AutoMatch", exposure.autoMatch, 0, "expMatchBox", 0),
        SETTING("[Exposure] AutoCorrect", exposure.autoCorrect, 0, "expCorrectBox", 0),
        SETTING("[WhiteBalance] AutoCorrect", whiteBalance.autoCorrect, 0, "wbMatchBox", 0),
        SETTING("[Stitch] Adaptive", stitch.adaptive, 0, "blendingBox", 1),
        SETTING("[Stitch] AdaptiveBlendingMP", stitch.adaptiveBlendingMP, 250, "blendMPEdit", 250),
        SETTING("[HDR] hdrStrategy", hdr.hdrStrategy, 2, "hdrModeBox", 1),
        SETTING("[HDR] tonemapperOnImportedHDR", hdr.tonemapperOnImportedHDR, 0, "hdrTonemapImportedBox", 0),
        SETTING("[Images] MaxInternalRenderSize", images.maxInternalRenderSize, 5000, "megapixelLimit", 5000),
        SETTING("[Images] MPSR", images.mpsr, 7, "srPreviewSizeBox", 6),
        SETTING("[Images] MemoryLimitMB", images.memoryLimitMB, 512, "memoryLimitBox", 512),
        SETTING("[Stitch] Detection", stitch.detection, 3, "detectionBox", 3),
        SETTING("[Stitch] autoOptimize", stitch.autoOptimize, 0, "autoOptimizeBox", 0),
        SETTING("[Stitch] useOrientationMetadata", stitch.useOrientationMetadata, 1, "useMetadataToAlign", 1),
        SETTING("[Stitch] autoStrongDistortion", stitch.autoStrongDistortion, 0, "autoStrongDistortionBox", 0),
        SETTING("[Stitch] optimizeModeR", stitch.optimizeModeR, 1, "optimizeBoxRegular", 1),
        SETTING("[Stitch] optimizeModeF", stitch.optimizeModeF, 0, "optimizeBoxFisheye", 0),
        SETTING("[ExifAutoRotate] Enabled", exifAutoRotate, 0, "exifRotateBox", 0),
        SETTING("[Export] KeepExif", exportFormats.keepExif, 0, "keepExifBox", 0),
        SETTING("[UseImportAsExportDir] Enabled", useImportAsExportDir, 1, "exportAsImportDirBox", 0),
        SETTING("[Export] LdrOutputFormat", exportFormats.ldrOutputFormat, 4, "ldrOutputFormat", 4),
        SETTING("[Export] LdrOutputDepth", exportFormats.ldrOutputDepth, 2, "ldrOutputColorDepth", 2),
        SETTING("[Export] HdrOutputFormat", exportFormats.hdrOutputFormat, 2, "hdrOutputFormat", 2),
        SETTING("[UseImportAsExportDirInteractive] Enabled", useImportAsExportDirInteractive, 1,
                "exportInteractiveAsImportDirBox", 0),
        SETTING("[SuggestNameFromSrc] Enabled", suggestNameFromSrc, 1, "saveImportNameBox", 1),
        SETTING("[UseExifFocalLength] Enabled", useExifFocalLength, 0, "useExifBox", 0),
        SETTING("[RIdoduvXMP] Enabled", photoSphereXmp, 0, "photosphereBox", 0),
        SETTING("[Form] AutoUpdateCheck", form.autoUpdateCheck, 0, "updateNotice", 0),
        SETTING("[Form] ShowPolygonHotspotsNotice", form.showPolygonHotspotsNotice, 0, "polygonNotice", 0),
        SETTING("[Stitch] FormatsMessage", stitch.formatsMessage, 0, "imageSizeNotice", 0),
        SETTING("[Form] ShowViewpointNotice", form.showViewpointNotice, 0, "viewpointNotice", 0),
        SETTING("[Stitch] FisheyeModeMessage", stitch.fisheyeModeMessage, 0, "fisheyeNotice", 0),
        SETTING("[Stitch] ClassicSingleRowMessage", stitch.classicSingleRowMessage, 0, "singleRowNotice", 0),
        SETTING("[Temp] UseWinTemp", temp.useWinTemp, 1, "winTempRadio", 1),
        Mapped {"[ColorManagement] displayCMSEnabled", [] { return int64_t(vdr::displayColorManagementEnabled.load()); },
                [](int64_t v) { vdr::displayColorManagementEnabled = v != 0; }, 0, "monitorCMSBox", 0},
    };
    return table;
}

#undef SETTING

TEST_F(Preferences, EverySettingShowsInItsControlAndSurvivesOkUnchanged)
{
    for (const Mapped& m : everyMapping())
        m.set(m.value);
    vdr::PrefsDialog& d = open();
    for (const Mapped& m : everyMapping()) {
        SCOPED_TRACE(m.key);
        const QWidget* control = d.findChild<QWidget*>(QString::fromLatin1(m.control));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(shown(control), m.shows);
    }
    // The value labels follow their sliders.
    EXPECT_EQ(d.minOverlapLabel->text(), QStringLiteral("25%"));
    EXPECT_EQ(d.maxOverlapLabel->text(), QStringLiteral("60%"));
    EXPECT_EQ(d.vertOffsetLabel->text(), QStringLiteral("21%"));
    EXPECT_EQ(d.iterLabel->text(), QStringLiteral("3"));
    EXPECT_EQ(d.minTileLabel->text(), QStringLiteral("28"));
    EXPECT_FALSE(d.monitorProfileLabel_2->isEnabled());

    // OK stores what is shown, over whatever the settings hold by then.
    for (const Mapped& m : everyMapping())
        m.set(m.value == 0 ? 1 : 0);
    click(QDialogButtonBox::Ok);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    for (const Mapped& m : everyMapping()) {
        SCOPED_TRACE(m.key);
        EXPECT_EQ(m.get(), m.value);
    }
    // Nothing changed that needs telling.
    EXPECT_EQ(promptTexts(), std::vector<QString>{});
}

TEST_F(Preferences, MappedValuesShowTheirEntryAndStoreItsValue)
{
    // Each case: the stored value, what the dialog shows for it, what OK
    // stores.
    const struct {
        const char* name;
        std::function<void()> set;
        std::function<void(vdr::PrefsDialog&)> expectShown;
        std::function<int32_t()> stored;
        int32_t expected;
    } cases[] = {
#define MPSR_CASE(stored_, entry, stores)                                                                          \
    {"MPSR " #stored_, [] { appSettings.images.mpsr = stored_; },                                                    \
     [](vdr::PrefsDialog& d) { EXPECT_EQ(d.srPreviewSizeBox->currentIndex(), entry); },                        \
     [] { return appSettings.images.mpsr; }, stores}
        MPSR_CASE(1, 0, 1),
        MPSR_CASE(10, 9, 10),
        MPSR_CASE(-1, 10, -1),
        MPSR_CASE(0, 10, -1),
        MPSR_CASE(11, 10, -1),
#undef MPSR_CASE
#define BLEND_CASE(stored_, radio, spin, spinEnabled, stores)                                                      \
    {"AdaptiveBlendingMP " #stored_, [] { appSettings.stitch.adaptiveBlendingMP = stored_; },                        \
     [](vdr::PrefsDialog& d) {                                                                                   \
         EXPECT_TRUE(d.radio->isChecked());                                                                      \
         EXPECT_EQ(d.blendMPEdit->value(), spin);                                                                \
         EXPECT_EQ(d.blendMPEdit->isEnabled(), spinEnabled);                                                     \
     },                                                                                                          \
     [] { return appSettings.stitch.adaptiveBlendingMP; }, stores}
        BLEND_CASE(0, mrBlendStaticBox, 500, false, 0),
        BLEND_CASE(1000000, mrBlendAdaptiveBox, 500, false, 1000000),
        BLEND_CASE(2000000, mrBlendAdaptiveBox, 500, false, 1000000),
        BLEND_CASE(250, mrBlendAdaptiveMPBox, 250, true, 250),
        BLEND_CASE(-5, mrBlendAdaptiveMPBox, 10, true, 10),
#undef BLEND_CASE
#define HDR_CASE(stored_, entry, text, stores)                                                                     \
    {"hdrStrategy " #stored_, [] { appSettings.hdr.hdrStrategy = stored_; },                                         \
     [](vdr::PrefsDialog& d) {                                                                                   \
         EXPECT_EQ(d.hdrModeBox->currentIndex(), entry);                                                         \
         EXPECT_EQ(d.hdrModeBox->currentText(), QStringLiteral(text));                                           \
     },                                                                                                          \
     [] { return appSettings.hdr.hdrStrategy; }, stores}
        HDR_CASE(0, 3, "Ignorieren", 0),
        HDR_CASE(1, 0, "Exposure Fusion aktivieren", 1),
        HDR_CASE(3, 2, "Weiteres Vorgehen erfragen", 3),
        HDR_CASE(7, 0, "Exposure Fusion aktivieren", 1),
#undef HDR_CASE
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        vdr::PrefsDialog& d = open();
        c.expectShown(d);
        click(QDialogButtonBox::Ok);
        EXPECT_EQ(c.stored(), c.expected);
    }
}

TEST_F(Preferences, TheRadioButtonsAndTheCategoryListSwitchWhatTheyControl)
{
    vdr::PrefsDialog& d = open();
    // The dialog opens on "Allgemein"; each category shows its page.
    EXPECT_EQ(d.tabWidget->currentWidget(), d.tempSheet);
    showCategory(4);
    EXPECT_EQ(d.tabWidget->currentWidget(), d.dbSheet);
    showCategory(3);
    clickChoice(d.mrBlendAdaptiveMPBox);
    EXPECT_TRUE(d.blendMPEdit->isEnabled());
    clickChoice(d.mrBlendStaticBox);
    EXPECT_FALSE(d.blendMPEdit->isEnabled());
    showCategory(2);
    const bool before = d.autoStrongDistortionBox->isChecked();
    QTest::mouseClick(d.autoStrongDistortionLabel, Qt::LeftButton);
    EXPECT_NE(d.autoStrongDistortionBox->isChecked(), before);
    showCategory(5);
    d.monitorCMSBox->setCurrentIndex(0);
    EXPECT_FALSE(d.monitorProfileLabel->isEnabled());
    d.monitorCMSBox->setCurrentIndex(1);
    EXPECT_TRUE(d.monitorProfileLabel_2->isEnabled());
    // The notices section opens to its full height and closes to its title.
    showCategory(0);
    EXPECT_EQ(d.showDialogsBox->maximumHeight(), 21);
    d.showDialogsBox->setChecked(true);
    EXPECT_EQ(d.showDialogsBox->maximumHeight(), 145);
    EXPECT_EQ(d.showDialogsBox->minimumHeight(), 145);
    clickChoice(d.userTempRadio);
    EXPECT_TRUE(d.dirEdit->isEnabled());
    EXPECT_TRUE(d.dirButton->isEnabled());
    clickChoice(d.winTempRadio);
    EXPECT_FALSE(d.dirEdit->isEnabled());
    EXPECT_FALSE(d.dirButton->isEnabled());
    // The folder whole, whether the label shows it whole or cut.
    EXPECT_TRUE(vdr::wholePathText(d.memLabel).startsWith(
        QStringLiteral("Ordner: ") + QString::fromStdWString(vdr::defaultTempBase()) + QLatin1Char('\n')));
}

TEST_F(Preferences, RestoreDefaultsSetsTheFactoryValuesAtOnceAndCancelKeepsThem)
{
    appSettings.stitch.maxOverlap = 50;
    appSettings.hdr.hdrStrategy = 3;
    appSettings.whiteBalance.autoCorrect = 1;
    appSettings.exposure.autoCorrect = 0;
    appSettings.hdr.tonemapperOnImportedHDR = false;
    appSettings.temp.useWinTemp = 0;
    appSettings.temp.tempDir = prefsWide(root / "own");
    appSettings.images.memoryLimitMB = 512;
    vdr::selectedLanguage = 1;
    const std::string userFile = readPrefsBytes(root / "settings" / "camdb.dat");
    vdr::PrefsDialog& d = open();

    // A camera edit that the reset drops.
    showCategory(4);
    QTest::mouseClick(d.deleteCamButton, Qt::LeftButton);
    ASSERT_EQ(cameraRows(), 3);

    // No leaves everything as it is.
    guiRecorder().promptAnswers.push_back(answer(QMessageBox::No));
    click(QDialogButtonBox::RestoreDefaults);
    EXPECT_EQ(appSettings.stitch.maxOverlap, 50);
    EXPECT_EQ(cameraRows(), 3);

    guiRecorder().promptAnswers.push_back(answer(QMessageBox::Yes));
    click(QDialogButtonBox::RestoreDefaults);
    const vdr::PromptRequest& asked = guiRecorder().prompts.back();
    EXPECT_EQ(asked.title, QStringLiteral("Einstellungen zurücksetzen?"));
    EXPECT_EQ(asked.text, QStringLiteral("Alle Einstellungen auf Werkseinstellungen zurücksetzen?"));
    EXPECT_EQ(asked.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(asked.defaultButton, QMessageBox::NoButton);
    // Set at once, and shown.
    EXPECT_EQ(appSettings.stitch.maxOverlap, 70);
    EXPECT_EQ(appSettings.hdr.hdrStrategy, 1);
    EXPECT_EQ(appSettings.whiteBalance.autoCorrect, 0);
    EXPECT_EQ(appSettings.exposure.autoCorrect, 1);
    EXPECT_EQ(appSettings.stitch.adaptiveBlendingMP, 500);
    EXPECT_EQ(appSettings.exportFormats.hdrOutputFormat, 1);
    EXPECT_EQ(appSettings.images.memoryLimitMB, 0); // the budget follows the machine
    EXPECT_EQ(d.memoryLimitBox->value(), d.memoryLimitBox->maximum());
    EXPECT_FALSE(appSettings.hdr.tonemapperOnImportedHDR); // not the dialog's to reset
    EXPECT_EQ(appSettings.temp.useWinTemp, 1);
    EXPECT_EQ(appSettings.temp.tempDir, vdr::defaultTempBase());
    EXPECT_EQ(vdr::selectedLanguage, 0);
    EXPECT_EQ(d.maxOverlapBar->value(), 70);
    EXPECT_EQ(d.maxOverlapLabel->text(), QStringLiteral("70%"));
    EXPECT_EQ(d.langBox->currentIndex(), 0);
    EXPECT_EQ(cameraRows(), 4); // a fresh copy of the camera list

    click(QDialogButtonBox::Cancel);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(appSettings.stitch.maxOverlap, 70);
    EXPECT_EQ(appSettings.hdr.hdrStrategy, 1);
    EXPECT_EQ(makers(vdr::globalCameraDatabase()->entries),
              (std::vector<std::string>{"Maker A", "Maker B", "Maker D", "Maker C"}));
    EXPECT_EQ(readPrefsBytes(root / "settings" / "camdb.dat"), userFile);
}

// The image memory: the box runs up to the budget the machine's memory
// gives and shows the budget in use with the free memory; a lower value
// typed there lowers the budget on OK (and is stored), the top value gives
// the budget back to the machine.
TEST_F(Preferences, TheImageMemoryBoxShowsTheBudgetAndOkLowersIt)
{
    const int automatic = int(vdr::automaticMemoryBudget() >> 20);
    ASSERT_GT(automatic, 512) << "the machine's budget leaves no room to lower it";
    const auto typeLimit = [this](int megabytes) {
        showCategory(0);
        dialog->memoryLimitBox->setFocus();
        dialog->memoryLimitBox->selectAll();
        QTest::keyClick(dialog->memoryLimitBox, Qt::Key_Delete);
        QTest::keyClicks(dialog->memoryLimitBox, QString::number(megabytes));
        dialog->dirButton->setFocus();
    };
    const auto statusNames = [this](int64_t megabytes) {
        return dialog->memoryStatusLabel->text().contains(
            QRegularExpression(QStringLiteral("\\b%1 MB").arg(megabytes)));
    };
    appSettings.images.memoryLimitMB = 0;
    vdr::applyMemoryLimit();
    vdr::PrefsDialog& d = open();
    EXPECT_EQ(d.memoryLimitBox->maximum(), automatic);
    EXPECT_EQ(d.memoryLimitBox->value(), automatic);
    EXPECT_TRUE(d.memoryLimitBox->isVisible());
    EXPECT_TRUE(statusNames(vdr::memoryBudget() >> 20)) << qPrintable(d.memoryStatusLabel->text());

    typeLimit(512);
    EXPECT_EQ(vdr::memoryBudget() >> 20, automatic); // nothing before OK
    click(QDialogButtonBox::Ok);
    EXPECT_EQ(appSettings.images.memoryLimitMB, 512);
    EXPECT_EQ(vdr::memoryBudget(), int64_t(512) << 20);

    vdr::PrefsDialog& again = open();
    EXPECT_EQ(again.memoryLimitBox->value(), 512);
    EXPECT_TRUE(statusNames(512)) << qPrintable(again.memoryStatusLabel->text());
    typeLimit(automatic);
    click(QDialogButtonBox::Ok);
    EXPECT_EQ(appSettings.images.memoryLimitMB, 0);
    EXPECT_EQ(vdr::memoryBudget() >> 20, automatic);
}

TEST_F(Preferences, AfterRestoreDefaultsOkWithTheAutomaticLanguageShowsNoNotice)
{
    vdr::selectedLanguage = 1;
    vdr::PrefsDialog& d = open();
    EXPECT_EQ(d.langBox->currentIndex(), 1);
    guiRecorder().promptAnswers.push_back(answer(QMessageBox::Yes));
    click(QDialogButtonBox::RestoreDefaults);
    click(QDialogButtonBox::Ok);
    EXPECT_EQ(promptTexts(), std::vector<QString>{QStringLiteral("Alle Einstellungen auf Werkseinstellungen zurücksetzen?")});
    EXPECT_EQ(vdr::selectedLanguage, 0);
}

TEST_F(Preferences, AChangedLanguageIsStoredWithTheRestartNotice)
{
    vdr::PrefsDialog& d = open();
    ASSERT_EQ(d.langBox->count(), 2);
    EXPECT_EQ(d.langBox->itemText(0), QStringLiteral("automatisch"));
    EXPECT_EQ(d.langBox->itemText(1), QStringLiteral("English"));
    d.langBox->setCurrentIndex(1);
    click(QDialogButtonBox::Ok);
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    const vdr::PromptRequest& notice = guiRecorder().prompts[0];
    EXPECT_EQ(notice.icon, QMessageBox::Information);
    EXPECT_EQ(notice.title, QStringLiteral("Hinweis"));
    EXPECT_EQ(notice.text,
              QStringLiteral("Die geänderte Sprach-Einstellung wird erst beim nächsten Neustart der Anwendung angewandt."));
    EXPECT_EQ(notice.buttons, QMessageBox::Ok);
    EXPECT_EQ(vdr::selectedLanguage, 1);
}

TEST_F(Preferences, OkMovesTheWorkFolderIntoTheChosenFolder)
{
    const fs::path chosen = root / "chosen";
    appSettings.temp.useWinTemp = 0;
    appSettings.temp.tempDir = prefsWide(chosen);
    const int checks = guiMainWindow().tempFolderChecks;
    const std::wstring before = vdr::coreWorkFolder();
    open();
    click(QDialogButtonBox::Ok);

    EXPECT_EQ(promptTexts(), std::vector<QString>{});
    EXPECT_EQ(guiMainWindow().tempFolderChecks, checks + 1);
    EXPECT_EQ(vdr::tempFolders.tempBase, prefsWide(chosen) + L"/");
    EXPECT_EQ(vdr::tempFolders.workFolder, prefsWide(chosen) + L"/pano_temp/");
    // A work folder of this process inside it takes the swap and temp files.
    const std::wstring work = vdr::coreWorkFolder();
    EXPECT_NE(work, before);
    EXPECT_EQ(work.rfind(vdr::tempFolders.workFolder + L"work-", 0), 0u);
    EXPECT_EQ(vdr::swapFolder(), work);
    EXPECT_EQ(vdr::uiTempFolder(), work);

    // OK again with the same folder keeps that work folder.
    open();
    click(QDialogButtonBox::Ok);
    EXPECT_EQ(vdr::coreWorkFolder(), work);
    EXPECT_EQ(guiMainWindow().tempFolderChecks, checks + 2);
}

TEST_F(Preferences, AFailedSetUpShowsTheErrorAndPutsBothFoldersBack)
{
    const fs::path plain = root / "plain";
    std::ofstream(plain).put('x');
    const fs::path previousDir = root / "previous";
    appSettings.temp.tempDir = prefsWide(previousDir);
    const vdr::TempFolders before = vdr::tempFolders;
    const std::wstring work = vdr::coreWorkFolder();
    const int checks = guiMainWindow().tempFolderChecks;
    vdr::PrefsDialog& d = open();
    clickChoice(d.userTempRadio);
    typeFolder(QString::fromStdString(plain.string()));
    click(QDialogButtonBox::Ok);

    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    const vdr::PromptRequest& error = guiRecorder().prompts[0];
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    EXPECT_EQ(error.title, QStringLiteral("Fehler"));
    EXPECT_EQ(error.text, QStringLiteral("Wechsel auf den eingestellten temporären Ordner fehlgeschlagen"));
    EXPECT_EQ(vdr::tempFolders.tempBase, before.tempBase);
    EXPECT_EQ(vdr::tempFolders.workFolder, before.workFolder);
    EXPECT_EQ(appSettings.temp.tempDir, prefsWide(previousDir));
    EXPECT_EQ(appSettings.temp.useWinTemp, 0); // the radio button's choice stays
    EXPECT_EQ(vdr::coreWorkFolder(), work);
    EXPECT_EQ(vdr::swapFolder(), work);
    EXPECT_EQ(guiMainWindow().tempFolderChecks, checks);
}

TEST_F(Preferences, TheFolderCheckCreatesATypedFolderAndShowsItsFreeSpace)
{
    appSettings.temp.useWinTemp = 0;
    appSettings.temp.tempDir.clear();
    vdr::PrefsDialog& d = open();
    // An empty text checks the root folder.
    EXPECT_TRUE(d.memLabel->text().startsWith(QStringLiteral("Ordner: /\n"))) << qPrintable(d.memLabel->text());
    // A deep folder (a long TMPDIR) may show cut: its whole text is checked.

    const fs::path typed = root / "typed" / "deeper";
    typeFolder(QString::fromStdString(typed.string()));
    EXPECT_TRUE(fs::is_directory(typed)); // at once, before OK
    const QRegularExpression status(QStringLiteral("^Ordner: (.*)\n(\\d+) MB auf zugehörigem Laufwerk verfügbar\\.$"));
    const QRegularExpressionMatch match = status.match(vdr::wholePathText(d.memLabel));
    ASSERT_TRUE(match.hasMatch()) << qPrintable(vdr::wholePathText(d.memLabel));
    EXPECT_EQ(match.captured(1), QString::fromStdString(typed.string()) + QLatin1Char('/'));
    // Other builds write to the same disk meanwhile.
    const int64_t freeMb = vdr::platform::freeDiskBytes(prefsWide(typed)) / 1048576;
    EXPECT_NEAR(double(match.captured(2).toLongLong()), double(freeMb), 2048.0);

    const std::ofstream plain(root / "plain");
    for (const QString& unusable : {QString::fromStdString((root / "plain").string()), QStringLiteral("relative-dir")}) {
        SCOPED_TRACE(qPrintable(unusable));
        typeFolder(unusable);
        EXPECT_EQ(vdr::wholePathText(d.memLabel), QStringLiteral("Fehler!\nIm Ordner ") + unusable +
                                          QStringLiteral("/\nkann kein temporäres Verzeichnis erzeugt werden!"));
    }
    EXPECT_FALSE(fs::exists("relative-dir"));
}

TEST_F(Preferences, CamerasAreAddedReplacedEditedAndDeletedOnTheWorkingCopy)
{
    const std::string programFile = readPrefsBytes(root / "program" / "camdb.dat");
    vdr::PrefsDialog& d = open();
    showCategory(4);
    ASSERT_EQ(cameraRows(), 4);
    EXPECT_EQ(cameraMaker(3), QStringLiteral("Maker C"));
    EXPECT_EQ(currentCameraRow(), 0);

    auto addAnswer = [](vdr::CameraDatabaseEntry entry) {
        guiRecorder().modalAnswers.push_back([entry](QDialog& dialog) {
            auto& edit = static_cast<vdr::CamEditDialog&>(dialog);
            EXPECT_EQ(edit.entry.maker, "");
            EXPECT_EQ(edit.entry.cropFactor, 1.0);
            edit.entry = entry;
            return 1;
        });
    };

    // The EXIF identity of the two last entries: the later one is offered.
    addAnswer(camera("New", "Cam", "DUP", "X"));
    QTest::mouseClick(d.addCamButton, Qt::LeftButton);
    EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString>{QStringLiteral("vdr::CamEditDialog")});
    EXPECT_EQ(promptTexts(),
              std::vector<QString>{QStringLiteral("Eine Kamera mit dieser EXIF-Kennung ist bereits eingetragen! Daten ersetzen?")});
    EXPECT_EQ(cameraRows(), 4);
    EXPECT_EQ(cameraMaker(1), QStringLiteral("Maker B"));
    EXPECT_EQ(cameraMaker(3), QStringLiteral("New"));
    EXPECT_EQ(currentCameraRow(), 3);

    // No drops it; a cancelled dialog changes nothing.
    addAnswer(camera("Other", "Cam", "DUP", "X"));
    guiRecorder().promptAnswers.push_back(answer(QMessageBox::No));
    QTest::mouseClick(d.addCamButton, Qt::LeftButton);
    QTest::mouseClick(d.addCamButton, Qt::LeftButton);
    EXPECT_EQ(makers(d.workingCameras->entries), (std::vector<std::string>{"Maker A", "Maker B", "Maker D", "New"}));

    // A new identity is appended and becomes the current row.
    addAnswer(camera("Fresh", "Cam", "FRESH", "ONE"));
    QTest::mouseClick(d.addCamButton, Qt::LeftButton);
    EXPECT_EQ(cameraRows(), 5);
    EXPECT_EQ(currentCameraRow(), 4);

    // A double-click on a row edits a copy of it.
    guiRecorder().modalAnswers.push_back([](QDialog& dialog) {
        auto& edit = static_cast<vdr::CamEditDialog&>(dialog);
        EXPECT_EQ(edit.entry.maker, "Maker B");
        edit.entry.maker = "Edited";
        return 1;
    });
    const QRect second = d.camGrid->visualRect(d.cameraModel->index(1, 0));
    // The double-click's first press makes the row current (QTest's double
    // click on a widget sends only the double-click event itself).
    QTest::mouseClick(d.camGrid->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(d.camGrid->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(cameraMaker(1), QStringLiteral("Edited"));
    EXPECT_EQ(currentCameraRow(), 1);

    // Deleting selects the first row.
    guiRecorder().prompts.clear();
    QTest::mouseClick(d.deleteCamButton, Qt::LeftButton);
    EXPECT_EQ(promptTexts(), std::vector<QString>{QStringLiteral("Kamera wirklich aus der Liste entfernen?")});
    EXPECT_EQ(makers(d.workingCameras->entries), (std::vector<std::string>{"Maker A", "Maker D", "New", "Fresh"}));
    EXPECT_EQ(currentCameraRow(), 0);

    // Without a current row a double-click does nothing.
    d.camGrid->setCurrentIndex(QModelIndex());
    const size_t runs = guiRecorder().modalRuns.size();
    QTest::mouseDClick(d.camGrid->viewport(), Qt::LeftButton, {}, QPoint(5, d.camGrid->viewport()->height() - 5));
    EXPECT_EQ(guiRecorder().modalRuns.size(), runs);
    EXPECT_EQ(d.workingCameras->entries.size(), 4u);

    // The program folder's file stays as shipped; the user's holds the list
    // (which loading sorts), and the global list is the edited one.
    click(QDialogButtonBox::Ok);
    EXPECT_EQ(d.workingCameras, nullptr);
    EXPECT_EQ(readPrefsBytes(root / "program" / "camdb.dat"), programFile);
    vdr::CameraDatabase saved;
    ASSERT_TRUE(saved.load(prefsWide(root / "settings" / "camdb.dat")));
    EXPECT_EQ(makers(saved.entries), (std::vector<std::string>{"Fresh", "Maker A", "Maker D", "New"}));
    EXPECT_EQ(makers(vdr::globalCameraDatabase()->entries),
              (std::vector<std::string>{"Maker A", "Maker D", "New", "Fresh"}));
    EXPECT_FALSE(fs::exists(root / "settings" / "camdb.dat2"));
}

TEST_F(Preferences, RunsThroughTheModalRunner)
{
    vdr::PrefsDialog prefs(&guiMainWindow());
    guiRecorder().modalAnswers.push_back([](QDialog&) { return int(QDialog::Accepted); });
    EXPECT_EQ(vdr::runModal(prefs), QDialog::Accepted);
    EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString>{QStringLiteral("vdr::PrefsDialog")});
    EXPECT_EQ(prefs.windowTitle(), QStringLiteral("Einstellungen"));
    // Fixed at 680 x 604, or at what the layout needs where the font is
    // wider than the form was drawn for.
    EXPECT_EQ(prefs.minimumSize(), prefs.maximumSize());
    EXPECT_GE(prefs.width(), 680);
    EXPECT_GE(prefs.height(), 604);
    EXPECT_GE(prefs.width(), prefs.layout()->minimumSize().width());
}

// Runs in the process at 144 dpi only.
TEST(PrefsDialogAt144Dpi, TheWindowAndTheNoticesSectionScaleByTheFactor)
{
    vdr::PrefsDialog prefs(nullptr);
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&prefs), 1.5);
    EXPECT_GE(prefs.width(), 1020);
    EXPECT_GE(prefs.height(), 906);
    EXPECT_EQ(prefs.minimumSize(), prefs.maximumSize());
    EXPECT_EQ(prefs.showDialogsBox->maximumHeight(), 31);
    prefs.showDialogsBox->setChecked(true);
    EXPECT_EQ(prefs.showDialogsBox->minimumHeight(), 217);
    EXPECT_EQ(prefs.showDialogsBox->maximumHeight(), 217);
}

} // namespace
