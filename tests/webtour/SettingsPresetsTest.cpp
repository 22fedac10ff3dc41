// The settings presets: saving the controls under a name, the preset file,
// loading it back with its rules, and deleting a preset.

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include "WebtourGuiApp.h"
#include "WebtourScript.h"
#include "WebtourTestFiles.h"
#include "webtour/AppletSettings.h"
#include "webtour/Entry.h"
#include "webtour/InteractiveSettingsWidget.h"
#include "webtour/Presets.h"
#include "webtour/Text.h"

// The file's own scope: the files compiled after it in one batch see none of
// its names and using-directives.
namespace settingspresetstest {

namespace {

using namespace webtour;
using webtour::testing::readBytes;
using webtour::testing::writeBytes;

// The keys of a preset file in their order, section by section.
const std::vector<std::string> kToolbarKeys = {"Position", "TBDesign", "PlayButton"};
const std::vector<std::string> kAppletKeys = {
    "ShowToolbarFullscreen", "ShowArrowButtons", "ShowZoomButtons", "AddGyro", "GyroEnabled", "GyroButton",
    "ShowInfoBox", "AddAudioButton", "HotspotsButton", "InfoHTML64", "InfoGlobal", "Title64", "ShortDescription64",
    "ShowHotspots", "ShowWebGLWarning", "ExtensionJSON", "MouseMode", "TouchMode", "ZoomMode", "AddToolbar",
    "ShowToolbar", "HideOnInactivity", "AddCloseButton", "CloseButtonAction", "CloseButtonUrl",
    "CloseButtonJavaScript", "AutoPlay", "Restart", "Reference", "PanRate", "TiltRate", "ZoomRate",
    "LittlePlanetIntro", "ReturnToLevel", "LogoImage", "LogoURL", "Sound", "AudioAutoplay", "AudioLoop",
    "AudioGlobal", "AddContextMenu", "ContextMenuFullscreen", "ContextMenuViews", "ContextMenuGyro",
    "ContextMenuAbout", "ContextMenuCustom", "ContextMenuCustomCaption", "ContextMenuCustomAction", "AddVrMode",
    "VrGamepadEnabled", "VrDisplayType", "AddGallery", "GalleryThumbnailVisible", "GalleryButtons",
    "GalleryPosition", "GallerySlideshow", "GallerySlideDuration", "AddOrientation", "OrientationElement",
    "OrientationElementPosition", "PositionNorth", "AddMap", "MapPosition", "MapType", "GmAPIKey", "MapZoom",
    "MapVisible", "MapHideOnMarker", "MapRadar", "MapZoomControls", "MapTypeControls", "TextColor", "ShadowColor",
    "BackgroundColor", "outputScale", "JpgQuality", "JpgType", "WinX", "WinY", "WinXPct", "WinYPct", "WinSizeUnit",
    "WinAdjust", "TotalHFov", "TotalVFov", "HFovMin", "HFovMax", "Pan", "Tilt", "HFov"};

// The lines of a UTF-16LE file with its mark, as UTF-8.
std::vector<std::string> utf16Lines(const std::string& bytes)
{
    std::u16string units;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        units.push_back(char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    std::vector<std::string> lines;
    for (const QString& line : QString::fromUtf16(units.data(), int(units.size())).split('\n'))
        if (!line.trimmed().isEmpty())
            lines.push_back(line.trimmed().toStdString());
    return lines;
}

std::string valueOf(const std::vector<std::string>& lines, const std::string& key)
{
    for (const std::string& line : lines)
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return "<missing>";
}

std::string decode64(const std::string& text)
{
    return QByteArray::fromBase64(QByteArray::fromStdString(text)).toStdString();
}

class WebtourPresets : public webtour::testing::FolderTest {
protected:
    static void SetUpTestSuite() { webtour::test::ensureGuiApp(); }
    void SetUp() override
    {
        FolderTest::SetUp();
        // Numbers in the files keep their point under a locale with a
        // decimal comma.
        previousLocale_ = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        entryState() = EntryState{};
        settingsFolder_ = fromUtf8(folder_);
        params_.settingsFolder = settingsFolder_.c_str();
        params_.maxPan = 360;
        params_.minTilt = -90;
        params_.maxTilt = 90;
        params_.full360 = 1;
        entryState().params = &params_;
        script_.install();
        widget_ = std::make_unique<InteractiveSettingsWidget>(&entryState().settings);
    }
    void TearDown() override
    {
        widget_.reset();
        webtour::test::Script::uninstall();
        std::setlocale(LC_ALL, previousLocale_.c_str());
        FolderTest::TearDown();
    }
    Ui_interactivesettingswidget& ui() { return widget_->ui; }
    std::string presetFile(const std::string& name) const { return folder_ + "appletSettings/" + name + ".ini"; }
    // Saves through the preset bar under the typed name.
    void save(const QString& typed)
    {
        script_.textValues = {typed};
        ui().saveSettingButton->click();
    }
    // A hand-written preset (8-bit, as an editor leaves it), loaded.
    void load(const std::string& applet, const std::string& toolbar = "")
    {
        QDir().mkpath(QString::fromStdString(folder_ + "appletSettings"));
        writeBytes(presetFile("hand"), "[Toolbar]\n" + toolbar + "[Applet]\n" + applet);
        ASSERT_TRUE(widget_->loadPreset(L"hand"));
    }

    std::string previousLocale_;
    std::wstring settingsFolder_;
    vdr::ExportParams params_;
    webtour::test::Script script_;
    std::unique_ptr<InteractiveSettingsWidget> widget_;
};

TEST_F(WebtourPresets, ANameWithSeparatorsIsSavedAndListedWithUnderscores)
{
    save("a/b\\c");
    EXPECT_FALSE(readBytes(presetFile("a_b_c")).empty());
    EXPECT_EQ(ui().settingsBox->currentText(), "a_b_c");
    EXPECT_EQ(presetNames(settingsFolder_), QStringList{"a_b_c"});
    EXPECT_TRUE(script_.prompts.empty());
}

TEST_F(WebtourPresets, TheNameIsAskedWithTheChosenPresetProposed)
{
    save(""); // an empty name saves nothing
    EXPECT_FALSE(QDir(QString::fromStdString(folder_ + "appletSettings")).exists());
    save("eins");
    script_.install();
    QString proposed;
    vdr::setModalRunner([&](QDialog& dialog) {
        auto* input = qobject_cast<QInputDialog*>(&dialog);
        EXPECT_NE(input, nullptr);
        proposed = input->textValue();
        EXPECT_EQ(input->windowTitle(), "Einstellungen speichern");
        EXPECT_EQ(input->labelText(), "Bezeichnung:\t\t\t\t\t\t\t");
        EXPECT_FALSE(input->windowFlags() & Qt::WindowContextHelpButtonHint);
        return int(QDialog::Rejected);
    });
    ui().saveSettingButton->click();
    EXPECT_EQ(proposed, "eins");
}

TEST_F(WebtourPresets, ANewFileIsUtf16WithEveryKeyInOrder)
{
    ui().infoTextEdit->setPlainText("<b>Info</b>\nzweite Zeile");
    ui().titleEdit->setText("Größter Platz");
    ui().descriptionEdit->setText("Kurz = knapp");
    ui().closeUrlEdit->setText("https://example.org/zurück");
    ui().closeJavaScriptEdit->setPlainText("history.back();\nreturn 1;");
    ui().miCaptionEdit->setText("Über");
    ui().miActionEdit->setPlainText("alert('a');\nalert('b');");
    ui().gmApiKeyBox->setCurrentText("KEY-0123456789");
    ui().logoImage->setText("/home/u/logo.png");
    ASSERT_TRUE(widget_->writePresetFile(L"neu"));
    const std::string bytes = readBytes(presetFile("neu"));
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(uint8_t(bytes[0]), 0xFF);
    EXPECT_EQ(uint8_t(bytes[1]), 0xFE);
    const std::vector<std::string> lines = utf16Lines(bytes);
    std::vector<std::string> expected = {"[Toolbar]"};
    expected.insert(expected.end(), kToolbarKeys.begin(), kToolbarKeys.end());
    expected.push_back("[Applet]");
    expected.insert(expected.end(), kAppletKeys.begin(), kAppletKeys.end());
    ASSERT_EQ(kToolbarKeys.size() + kAppletKeys.size(), 93u);
    std::vector<std::string> seen;
    for (const std::string& line : lines)
        seen.push_back(line[0] == '[' ? line : line.substr(0, line.find('=')));
    EXPECT_EQ(seen, expected);
    const std::pair<const char*, const char*> texts[] = {
        {"InfoHTML64", "<b>Info</b>\nzweite Zeile"},
        {"Title64", "Größter Platz"},
        {"ShortDescription64", "Kurz = knapp"},
        {"CloseButtonUrl", "https://example.org/zurück"},
        {"CloseButtonJavaScript", "history.back();\nreturn 1;"},
        {"ContextMenuCustomCaption", "Über"},
        {"ContextMenuCustomAction", "alert('a');\nalert('b');"},
        {"GmAPIKey", "KEY-0123456789"},
    };
    for (const auto& [key, text] : texts)
        EXPECT_EQ(decode64(valueOf(lines, key)), text) << key;
    EXPECT_EQ(valueOf(lines, "LogoImage"), "/home/u/logo.png");
    EXPECT_EQ(valueOf(lines, "TextColor"), "16777215");
    EXPECT_EQ(valueOf(lines, "Restart"), "5.0000");
    EXPECT_EQ(valueOf(lines, "TotalHFov"), "360.0000");
    EXPECT_EQ(valueOf(lines, "TotalVFov"), "180.0000");
}

TEST_F(WebtourPresets, OverwritingAsksAndANewPresetIsAppendedSelectedAndNotLoadedBack)
{
    save("eins");
    // A rule that loading would apply: a logo that does not exist would
    // be emptied if the new preset were loaded back.
    ui().logoImage->setText("/nonexistent/logo.png");
    save("zwei");
    ASSERT_EQ(ui().settingsBox->count(), 2);
    EXPECT_EQ(ui().settingsBox->itemText(1), "zwei");
    EXPECT_EQ(ui().settingsBox->currentIndex(), 1);
    EXPECT_EQ(ui().logoImage->text(), "/nonexistent/logo.png");
    EXPECT_TRUE(script_.prompts.empty());

    ui().titleEdit->setText("geändert");
    // An edited title is no longer the chosen preset's.
    EXPECT_EQ(ui().settingsBox->currentIndex(), -1);
    script_.answers = {QMessageBox::No};
    save("eins");
    ASSERT_EQ(script_.prompts.size(), 1u);
    EXPECT_EQ(script_.prompts[0], "Hinweis: Die Einstellung 'eins' überschreiben?");
    EXPECT_EQ(decode64(valueOf(utf16Lines(readBytes(presetFile("eins"))), "Title64")), "");
    script_.answers = {QMessageBox::Yes};
    save("eins");
    EXPECT_EQ(decode64(valueOf(utf16Lines(readBytes(presetFile("eins"))), "Title64")), "geändert");
    EXPECT_EQ(ui().settingsBox->count(), 2) << "an overwritten preset keeps the box as it was";
    EXPECT_EQ(ui().settingsBox->currentIndex(), -1);
}

// Choosing an entry loads it, and the controls that depend on a loaded
// value follow: the colour buttons show the loaded colours.
TEST_F(WebtourPresets, ChoosingAPresetLoadsItIntoTheControls)
{
    ui().titleEdit->setText("Erster");
    save("eins");
    ui().titleEdit->setText("Zweiter");
    EXPECT_EQ(ui().settingsBox->currentIndex(), -1);
    load("TextColor=255\n");
    const QImage before = ui().txtClrButton->icon().pixmap(16, 16).toImage();
    ui().settingsBox->setCurrentIndex(ui().settingsBox->findText("eins"));
    EXPECT_EQ(ui().titleEdit->text(), "Erster");
    EXPECT_NE(ui().txtClrButton->icon().pixmap(16, 16).toImage(), before);
    EXPECT_TRUE(ui().deleteSettingButton->isEnabled());
}

TEST_F(WebtourPresets, AFileInThePlaceOfTheFolderFailsTheSave)
{
    writeBytes(folder_ + "appletSettings", "in the way");
    save("eins");
    ASSERT_EQ(script_.prompts.size(), 1u);
    EXPECT_EQ(script_.prompts[0], "Fehler: Einstellung konnte nicht gespeichert werden!\nDie Bezeichnung enthielt "
                                  "möglicherweise ein ungültiges Zeichen.");
    EXPECT_EQ(ui().settingsBox->count(), 0);
    // So does a path longer than the system allows.
    script_.prompts.clear();
    std::remove((folder_ + "appletSettings").c_str());
    save(QString(4100, 'n'));
    EXPECT_EQ(script_.prompts.size(), 1u);
    EXPECT_EQ(ui().settingsBox->count(), 0);
    params_.settingsFolder = nullptr;
    EXPECT_FALSE(widget_->writePresetFile(L"eins"));
    EXPECT_FALSE(widget_->loadPreset(L"eins"));
}

TEST_F(WebtourPresets, LoadingFollowsTheKeysRules)
{
    const struct {
        const char* line;
        std::function<bool(Ui_interactivesettingswidget&)> holds;
    } cases[] = {
        {"AddToolbar=true", [](auto& u) { return !u.addTBBox->isChecked(); }},
        {"AddToolbar=TRUE", [](auto& u) { return u.addTBBox->isChecked(); }},
        {"AddToolbar=1", [](auto& u) { return u.addTBBox->isChecked(); }},
        {"AddToolbar=10", [](auto& u) { return u.addTBBox->isChecked(); }},
        {"AddToolbar=", [](auto& u) { return !u.addTBBox->isChecked(); }},
        {"outputScale=97", [](auto& u) { return u.scaleBox->currentText() == "100%"; }},
        {"outputScale=55", [](auto& u) { return u.scaleBox->currentText() == "55%"; }},
        {"outputScale=12", [](auto& u) { return u.scaleBox->currentIndex() == 17; }},
        {"outputScale=3", [](auto& u) { return u.scaleBox->currentIndex() == 18; }},
        {"JpgQuality=85", [](auto& u) { return u.jpgQualityBox->currentIndex() == 1; }},
        {"JpgQuality=90", [](auto& u) { return u.jpgQualityBox->currentIndex() == 2; }},
        {"JpgQuality=70", [](auto& u) { return u.jpgQualityBox->currentIndex() == 0; }},
        {"JpgType=0", [](auto& u) { return !u.jpegliBox->isChecked(); }},
        {"JpgType=2", [](auto& u) { return u.jpegliBox->isChecked(); }},
        {"GallerySlideDuration=0.5", [](auto& u) { return u.slideDurationEdit->value() == 1.0; }},
        {"GallerySlideDuration=500", [](auto& u) { return u.slideDurationEdit->value() == 120.0; }},
        {"GallerySlideDuration=7.5", [](auto& u) { return u.slideDurationEdit->value() == 7.5; }},
        {"MapZoom=25", [](auto& u) { return u.gmZoomBox->value() == 20; }},
        {"MapType=9", [](auto& u) { return u.mapTypeBox->currentIndex() == 3; }},
        {"MouseMode=2", [](auto& u) { return u.mouseModeBox->currentIndex() == 0; }},
        {"GalleryButtons=5", [](auto& u) { return u.galleryNavBox->currentIndex() == 2; }},
        {"VrDisplayType=4", [](auto& u) { return u.vrDisplayType->currentIndex() == 1; }},
        {"OrientationElement=40", [](auto& u) { return u.orientationBox->currentIndex() == 0; }},
        {"CloseButtonAction=-2", [](auto& u) { return u.closeButtonActionBox->currentIndex() == 0; }},
        {"CloseButtonAction=2", [](auto& u) { return u.closeButtonActionBox->currentIndex() == 2; }},
        {"ExtensionJSON=1", [](auto& u) { return u.extensionBox->currentIndex() == 1; }},
        {"ShowToolbar=0", [](auto& u) { return u.hideToolbarBox->isChecked(); }},
        {"Reference=1", [](auto& u) { return u.autoPanEdit->value() == 8.0; }},
        {"Reference=0", [](auto& u) { return u.autoPanEdit->value() == 2.0; }},
        {"Restart=7.25", [](auto& u) { return u.restartEditD->value() == 7.25; }},
    };
    for (const auto& c : cases) {
        load(std::string(c.line) + "\n");
        EXPECT_TRUE(c.holds(ui())) << c.line;
    }
    // Colours are kept as 24-bit numbers.
    load("TextColor=4660\nShadowColor=-1\n");
    ASSERT_TRUE(widget_->writePresetFile(L"colours"));
    const std::vector<std::string> colours = utf16Lines(readBytes(presetFile("colours")));
    EXPECT_EQ(valueOf(colours, "TextColor"), "4660");
    EXPECT_EQ(valueOf(colours, "ShadowColor"), "16777215");
    EXPECT_EQ(valueOf(colours, "BackgroundColor"), "0");
    load("", "Position=7\nPlayButton=0\n");
    EXPECT_EQ(ui().positionBox->currentIndex(), 0);
    EXPECT_EQ(ui().tbButtonsList->item(0)->checkState(), Qt::Unchecked);
    // A missing file gives every key its default.
    ui().addTBBox->setChecked(false);
    EXPECT_TRUE(widget_->loadPreset(L"none"));
    EXPECT_TRUE(ui().addTBBox->isChecked());
    EXPECT_EQ(ui().gmZoomBox->value(), 18);
}

TEST_F(WebtourPresets, TheViewIsRestoredOnlyOnAPanoramaOfTheSameExtents)
{
    const struct {
        const char* extents;
        bool restored;
    } cases[] = {
        {"TotalHFov=360.05\nTotalVFov=179.95\n", true},
        {"TotalHFov=359.8\nTotalVFov=180\n", false},
        {"TotalHFov=360\nTotalVFov=120\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        ui().pan->setValue(1);
        ui().hfov->setValue(50);
        load(std::string(c.extents) + "Pan=33\nHFov=70\n");
        EXPECT_EQ(ui().pan->value(), c.restored ? 33 : 1) << c.extents;
        EXPECT_EQ(ui().hfov->value(), c.restored ? 70 : 50) << c.extents;
    }
}

TEST_F(WebtourPresets, TheLittlePlanetOpensOnlyAFullSphere)
{
    load("LittlePlanetIntro=1\n");
    EXPECT_TRUE(ui().littlePlanetIntroBox->isChecked());
    params_.maxPan = 300;
    load("LittlePlanetIntro=1\n");
    EXPECT_FALSE(ui().littlePlanetIntroBox->isChecked());
    params_.maxPan = 360;
    params_.flatImage = 1;
    load("LittlePlanetIntro=1\n");
    EXPECT_FALSE(ui().littlePlanetIntroBox->isChecked());
    params_.flatImage = 0;
    entryState().exportState.exportType = 1;
    load("LittlePlanetIntro=1\n");
    EXPECT_FALSE(ui().littlePlanetIntroBox->isChecked());
}

TEST_F(WebtourPresets, OlderKeysStandInForNewerOnes)
{
    const std::string info64 = QByteArray("neu").toBase64().toStdString();
    load("InfoHTML=alt\nInfoHTML64=" + info64 + "\n");
    EXPECT_EQ(ui().infoTextEdit->toPlainText(), "alt");
    load("InfoHTML=\nInfoHTML64=" + info64 + "\n");
    EXPECT_EQ(ui().infoTextEdit->toPlainText(), "neu");
    load("Title=Alter Titel\nTitle64=\n");
    EXPECT_EQ(ui().titleEdit->text(), "Alter Titel");
    load("Title=Alter Titel\nTitle64=" + QByteArray("Neu").toBase64().toStdString() + "\n");
    EXPECT_EQ(ui().titleEdit->text(), "Neu");
    const struct {
        const char* keys;
        bool addGyro;
        bool gyroEnabled;
    } gyro[] = {
        {"AddGyroButton=1\nGyroButtonEnabled=1\n", true, true},
        {"AddGyroButton=1\nAddGyro=0\nGyroButtonEnabled=0\nGyroEnabled=1\n", false, true},
        {"", false, false},
    };
    for (const auto& g : gyro) {
        ui().addGyro->setChecked(true);
        ui().gyroEnabled->setChecked(true);
        load(g.keys);
        EXPECT_EQ(ui().addGyro->isChecked(), g.addGyro) << g.keys;
        EXPECT_EQ(ui().gyroEnabled->isChecked(), g.gyroEnabled) << g.keys;
    }
}

TEST_F(WebtourPresets, AVanishedLogoOrSoundLoadsEmpty)
{
    writeBytes(folder_ + "logo.png", "png");
    load("LogoImage=" + folder_ + "logo.png\nSound=" + folder_ + "gone.ogg\nLogoURL=https://x.org\n");
    EXPECT_EQ(ui().logoImage->text().toStdString(), folder_ + "logo.png");
    EXPECT_TRUE(ui().soundFile->text().isEmpty());
    EXPECT_EQ(ui().logoUrlEdit->text(), "https://x.org");
    load("LogoImage=" + folder_ + "gone.png\n");
    EXPECT_TRUE(ui().logoImage->text().isEmpty());
}

TEST_F(WebtourPresets, AWrittenPresetLoadsBackIntoEveryControl)
{
    ui().restartEditD->setValue(7.25);
    ui().autoZoomEdit->setValue(1.5);
    ui().slideDurationEdit->setValue(12.5);
    ui().titleEdit->setText("Größter Platz");
    ui().infoTextEdit->setPlainText("a\nb");
    ui().designBox->setCurrentIndex(5);
    ui().positionBox->setCurrentIndex(2);
    ui().tbButtonsList->item(3)->setCheckState(Qt::Unchecked);
    ui().scaleBox->setCurrentIndex(4);
    ui().jpgQualityBox->setCurrentIndex(2);
    ui().pageSizeUnit->setCurrentIndex(1);
    ui().pageSizeBox->setChecked(true);
    ui().gmZoomBox->setValue(12);
    ui().pan->setValue(12.5);
    ASSERT_TRUE(widget_->writePresetFile(L"de"));
    const std::string first = readBytes(presetFile("de"));
    const std::vector<std::string> lines = utf16Lines(first);
    EXPECT_EQ(valueOf(lines, "Restart"), "7.2500");
    EXPECT_EQ(valueOf(lines, "Pan"), "12.5000");

    InteractiveSettingsWidget other(&entryState().settings);
    ASSERT_TRUE(other.loadPreset(L"de"));
    EXPECT_EQ(other.ui.restartEditD->value(), 7.25);
    EXPECT_EQ(other.ui.slideDurationEdit->value(), 12.5);
    EXPECT_EQ(other.ui.titleEdit->text(), "Größter Platz");
    EXPECT_EQ(other.ui.infoTextEdit->toPlainText(), "a\nb");
    EXPECT_EQ(other.ui.designBox->currentIndex(), 5);
    EXPECT_EQ(other.ui.pan->value(), 12.5);
    // Every control came back: the same controls write the same file.
    ASSERT_TRUE(other.writePresetFile(L"de2"));
    EXPECT_EQ(readBytes(presetFile("de2")), first);
}

TEST_F(WebtourPresets, DeleteAsksThenRemovesTheFileAndTheEntry)
{
    save("eins");
    save("zwei");
    script_.answers = {QMessageBox::No};
    ui().deleteSettingButton->click();
    ASSERT_EQ(script_.prompts.size(), 1u);
    EXPECT_EQ(script_.prompts[0], "Hinweis: Diese Einstellung wirklich löschen?");
    EXPECT_FALSE(readBytes(presetFile("zwei")).empty());
    EXPECT_EQ(ui().settingsBox->count(), 2);

    script_.answers = {QMessageBox::Yes};
    ui().deleteSettingButton->click();
    EXPECT_TRUE(readBytes(presetFile("zwei")).empty());
    EXPECT_EQ(presetNames(settingsFolder_), QStringList{"eins"});
    EXPECT_EQ(ui().settingsBox->count(), 1);
    EXPECT_EQ(ui().settingsBox->currentIndex(), -1);

    // Nothing chosen, or a preset whose file is gone: nothing happens.
    script_.prompts.clear();
    ui().deleteSettingButton->click();
    ui().settingsBox->addItem("weg");
    ui().settingsBox->setCurrentIndex(1);
    ui().deleteSettingButton->click();
    EXPECT_TRUE(script_.prompts.empty());
    EXPECT_EQ(ui().settingsBox->count(), 2);
}

TEST_F(WebtourPresets, APresetThatCannotBeRemovedIsReportedAndStaysChosen)
{
    // A folder of the preset's name cannot be removed as a file, also by
    // a user who may write everywhere.
    QDir().mkpath(QString::fromStdString(presetFile("fest") + "/inhalt"));
    ui().settingsBox->addItem("fest");
    ui().settingsBox->setCurrentIndex(0);
    script_.answers = {QMessageBox::Yes};
    ui().deleteSettingButton->click();
    ASSERT_EQ(script_.prompts.size(), 2u);
    EXPECT_EQ(script_.prompts[1], "Fehler: Die Datei " + presetFile("fest") + " kann nicht gelöscht werden!");
    EXPECT_EQ(ui().settingsBox->count(), 1);
    EXPECT_EQ(ui().settingsBox->currentIndex(), 0);
}

} // namespace

} // namespace settingspresetstest
