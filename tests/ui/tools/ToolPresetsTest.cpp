// Named presets of the focal-length, HDR and post-processing panels: file
// names, the stored codings and the checks of loading, the sections a save
// offers and writes, the overwrite question and the write errors, a preset
// folder that is a file, keys kept from an earlier save, a preset that is
// gone when it is loaded, and the round trip through the tool window's
// Save and Load buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/ProgramFolders.h"
#include "io/PanoramaMetadata.h"
#include "platform/IniFile.h"
#include "ui/dialogs/SavePostProcessingDialog.h"
#include "ui/dialogs/ToolSettingsDialog.h"
#include "ui/tools/ToneToolFixture.h"
#include "ui/tools/ToolPresets.h"

namespace {

using korvane::test::guiRecorder;
using korvane::test::ToneTools;
using vdr::MDIChildWin;
namespace ini = vdr::platform;

bool sameCurve(const vdr::CurvePoints& a, const vdr::CurvePoints& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& p, const auto& q) {
               return p.x == q.x && p.y == q.y;
           });
}

const vdr::CurvePoints kIdentity{{0.0f, 0.0f}, {1.0f, 1.0f}};

class Presets : public ToneTools {
protected:
    void SetUp() override
    {
        ToneTools::SetUp();
        removeFolders();
    }
    void TearDown() override
    {
        removeFolders();
        ToneTools::TearDown();
    }

    static void removeFolders()
    {
        for (const wchar_t* folder :
             {vdr::kFocalPresetFolder, vdr::kHdrPresetFolder, vdr::kPostProcessingPresetFolder}) {
            const QString path = QString::fromStdWString(vdr::settingsFolderPath() + folder);
            QDir(path).removeRecursively();
            QFile::remove(path);
        }
    }

    static std::wstring file(const wchar_t* folder, const char* name)
    {
        return vdr::presetFilePath(folder, QString::fromUtf8(name));
    }

    // A preset file written by hand, key by key.
    static void put(const wchar_t* folder, const char* name, const wchar_t* section, const wchar_t* key,
                    const wchar_t* value)
    {
        ASSERT_TRUE(vdr::ensurePresetFolder(folder));
        ASSERT_TRUE(ini::writeProfileString(section, key, value, file(folder, name)));
    }

    static std::wstring value(const wchar_t* folder, const char* name, const wchar_t* section, const wchar_t* key)
    {
        return ini::readIniString(section, key, L"<missing>", file(folder, name));
    }

    // The next save dialog answered with the name and the sections, after
    // noting the sections it offered.
    void answerSave(const char* name, int32_t sections, int32_t* offered = nullptr)
    {
        guiRecorder().modalAnswers.push_back([=](QDialog& dialog) {
            auto& save = dynamic_cast<vdr::SavePostProcessingDialog&>(dialog);
            if (offered)
                *offered = save.available;
            save.nameEdit->setText(QString::fromUtf8(name));
            save.chosen = sections;
            return int(QDialog::Accepted);
        });
    }

    void openFocal(MDIChildWin& window)
    {
        window.modeController()->mode = vdr::ToolMode::FocalLength;
        tool->showTool(vdr::ToolMode::FocalLength, vdr::ToolboxDialog::KindStandard);
        tool->show();
        QApplication::processEvents();
        ASSERT_EQ(tool->currentPanel, tool->focalPanel);
    }

    static vdr::PanoramaOptions& options(MDIChildWin& window) { return window.document()->options; }
};

TEST_F(Presets, NamesBecomeFileNamesAndTheListShowsThemWithoutTheSuffix)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow);
    openFocal(window);
    const struct {
        const char* name;
        const char* file;
        const char* listed;
    } cases[] = {{"a/b\\c", "a_b_c.ini", "a_b_c"}, {"x.ini", "x.ini.ini", "x.ini"}, {"Berg Tal", "Berg Tal.ini", "Berg Tal"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tool->focalPanel->writeSettings(QString::fromUtf8(c.name)));
        const QString expected =
            QString::fromStdWString(vdr::settingsFolderPath()) + "focalSettings/" + QString::fromUtf8(c.file);
        EXPECT_TRUE(QFileInfo(expected).isFile()) << expected.toStdString();
    }
    vdr::ToolSettingsDialog list(nullptr, vdr::kFocalPresetFolder);
    list.show();
    QStringList names;
    for (int i = 0; i < list.settings->count(); ++i)
        names << list.settings->item(i)->text();
    EXPECT_EQ(names, (QStringList{"a_b_c", "Berg Tal", "x.ini"}));
}

TEST_F(Presets, TheSingleRowLensKindIsStoredShiftedAndLoadedBack)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow);
    openFocal(window);
    const struct {
        int32_t kind;
        int32_t stored;
    } cases[] = {{128, 2}, {2, 3}, {3, 4}, {4, 5}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        options(window).srBarrelMode = c.kind;
        ASSERT_TRUE(tool->focalPanel->writeSettings("Linse"));
        EXPECT_EQ(ini::readIniInt(L"Settings", L"SRBarrelMode", -9, file(vdr::kFocalPresetFolder, "Linse")),
                  c.stored);
        options(window).srBarrelMode = 7;
        ASSERT_TRUE(tool->focalPanel->loadSettings("Linse"));
        EXPECT_EQ(options(window).srBarrelMode, c.kind);
    }
}

TEST_F(Presets, FocalValuesAreCheckedAsTheyLoad)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow);
    openFocal(window);
    vdr::PanoramaOptions& o = options(window);
    const struct {
        const wchar_t* key;
        const wchar_t* text;
        int32_t converter;
        double focal;
        double filmWidth;
        int32_t barrel;
        int32_t range;
        int32_t search;
    } cases[] = {
        {L"ConverterFactor", L"4.9", 1000, 40.0, 36.0, 0, 30, 0},
        {L"ConverterFactor", L"10001", 1000, 40.0, 36.0, 0, 30, 0},
        {L"ConverterFactor", L"1400", 1400, 40.0, 36.0, 0, 30, 0},
        {L"ConverterFactor", L"1,5", 1000, 40.0, 36.0, 0, 30, 0},
        {L"FocalLength", L"0.5", 1000, 1.0, 36.0, 0, 30, 0},
        {L"FocalLength", L"9000", 1000, 4000.0, 36.0, 0, 30, 0},
        {L"FocalLength", L"zoom", 1000, 1.0, 36.0, 0, 30, 0},
        {L"FilmWidth", L"150", 1000, 40.0, 100.0, 0, 30, 0},
        {L"BarrelDistortion", L"-250.7", 1000, 40.0, 36.0, -100, 30, 0},
        {L"BarrelDistortion", L"12.9", 1000, 40.0, 36.0, 12, 30, 0},
        {L"Range", L"140", 1000, 40.0, 36.0, 0, 100, 0},
        {L"Search", L"2", 1000, 40.0, 36.0, 0, 30, 2},
        {L"Search", L"3", 1000, 40.0, 36.0, 0, 30, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.key).toStdString() + "=" + QString::fromWCharArray(c.text).toStdString());
        QFile::remove(QString::fromStdWString(file(vdr::kFocalPresetFolder, "Fall")));
        put(vdr::kFocalPresetFolder, "Fall", L"Settings", c.key, c.text);
        o.focalMode = o.layout.focalSearch = 1;
        ASSERT_TRUE(tool->focalPanel->loadSettings("Fall"));
        EXPECT_EQ(uint16_t(o.layout.converterFactor), c.converter);
        EXPECT_DOUBLE_EQ(o.focalLength, c.focal);
        EXPECT_DOUBLE_EQ(o.layout.filmWidth, c.filmWidth);
        EXPECT_EQ(o.barrelDistortion, c.barrel);
        EXPECT_EQ(o.layout.focalRange, c.range);
        EXPECT_EQ(o.focalMode, c.search);
        EXPECT_EQ(o.layout.focalSearch, c.search);
    }
}

TEST_F(Presets, TheStoredFocalLengthIsIgnoredWhenThePresetTakesTheExifOne)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow);
    openFocal(window);
    vdr::PanoramaOptions& o = options(window);
    o.focalLength = 24.0;
    put(vdr::kFocalPresetFolder, "Exif", L"Settings", L"UseExif", L"1");
    put(vdr::kFocalPresetFolder, "Exif", L"Settings", L"FocalLength", L"85.0000");
    ASSERT_TRUE(tool->focalPanel->loadSettings("Exif"));
    EXPECT_DOUBLE_EQ(o.focalLength, 24.0) << "without Exif data the focal length stays";

    put(vdr::kFocalPresetFolder, "Exif", L"Settings", L"UseExif", L"0");
    ASSERT_TRUE(tool->focalPanel->loadSettings("Exif"));
    EXPECT_DOUBLE_EQ(o.focalLength, 85.0);
    EXPECT_DOUBLE_EQ(tool->focalPanel->focalLength->value(), 85.0) << "the panel shows what was loaded";
}

TEST_F(Presets, TheHdrModeLoadsByTheDocumentsBrackets)
{
    const struct {
        const wchar_t* stored;
        int32_t brackets;
        int32_t mode;
    } cases[] = {{L"3", 2, 1}, {L"3", 0, 3}, {L"1", 0, 3}, {L"1", 1, 1}, {L"2", 0, 2},
                 {L"4", 2, 0}, {L"6", 2, 0}, {L"6", 0, 0}, {L"x", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.stored).toStdString() + " with " + std::to_string(c.brackets));
        MDIChildWin& window = open(vdr::kPanoramaMultiRow, 3, 2);
        setBrackets(window, c.brackets, 3);
        put(vdr::kHdrPresetFolder, "Modus", L"Settings", L"HdrMode", c.stored);
        ASSERT_TRUE(tool->hdrPanel->loadSettings("Modus"));
        EXPECT_EQ(window.document()->options.hdrMode, c.mode);
    }
}

TEST_F(Presets, TheWhitePointIsStoredNormedAndValuesAreHeldToTheirRanges)
{
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 3, 2);
    vdr::TonemapSettings& s = settings(window);
    s.whitepoint = 25.0f;
    s.whiteScale = 1.0f;
    ASSERT_TRUE(tool->hdrPanel->writeSettings("Weiss", vdr::kPresetToneMapping));
    EXPECT_EQ(value(vdr::kHdrPresetFolder, "Weiss", L"Tonemap", L"WhitepointNormed"), L"1.0000");
    s.whitepoint = 3.0f;
    ASSERT_TRUE(tool->hdrPanel->loadSettings("Weiss"));
    EXPECT_NEAR(s.whitepoint, 25.0f, 1e-4);

    const struct {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* text;
        float* field;
        float loaded;
    } cases[] = {
        {L"Fusion", L"Sigma", L"0.005", &s.fusionSigma, 0.01f},
        {L"Fusion", L"Lights", L"1.7", &s.fusionLights, 1.0f},
        {L"PP", L"Saturation", L"2.5", &s.saturation, 2.0f},
        {L"PP", L"Contrast", L"-3", &s.contrast, -1.0f},
        {L"PP", L"Clarity", L"0.75", &s.clarity, 0.5f},
        {L"PP", L"Midtones", L"120", &s.midtones, 100.0f},
        {L"Tonemap", L"Exposure", L"-9", &s.exposure, -5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.key).toStdString());
        put(vdr::kHdrPresetFolder, "Grenzen", c.section, c.key, c.text);
    }
    ASSERT_TRUE(tool->hdrPanel->loadSettings("Grenzen"));
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.key).toStdString());
        EXPECT_FLOAT_EQ(*c.field, c.loaded);
    }
    const float sl = s.fusionSigma + s.fusionLights;
    EXPECT_FLOAT_EQ(s.fusionLightsFactor, 1.0f / (2.0f * sl * sl));

    // Without a white point the reference level itself: 25 log2(r).
    s.whiteScale = 4.0f;
    ASSERT_TRUE(tool->hdrPanel->loadSettings("Grenzen"));
    EXPECT_NEAR(s.whitepoint, 50.0f, 1e-3);
}

TEST_F(Presets, TheSaveOffersTheSectionsOfTheModeAndOfTheDocument)
{
    const struct {
        int32_t kind;
        int32_t mode;
        bool imported;
        int32_t hdrOffered;
        int32_t ppOffered;
    } cases[] = {
        {vdr::kPanoramaMultiRow, 1, false, 0x1e, 0x6c}, {vdr::kPanoramaMultiRow, 3, false, 0x1e, 0x6c},
        {vdr::kPanoramaMultiRow, 4, false, 0x1e, 0x6c}, {vdr::kPanoramaMultiRow, 2, false, 0x1d, 0x6d},
        {vdr::kPanoramaMultiRow, 6, false, 0x1d, 0x6d}, {vdr::kPanoramaMultiRow, 0, false, 0x1c, 0x6c},
        {vdr::kPanoramaSingleRow, 2, true, 0x0d, 0x6d},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.imported ? " imported" : ""));
        MDIChildWin& window = c.imported ? openImported(true, c.mode) : open(c.kind, 3, c.mode);
        int32_t offered = 0;
        guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
            offered = dynamic_cast<vdr::SavePostProcessingDialog&>(dialog).available;
            return int(QDialog::Rejected);
        });
        tool->hdrPanel->saveSettings();
        EXPECT_EQ(offered, c.hdrOffered);
        offered = 0;
        guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
            offered = dynamic_cast<vdr::SavePostProcessingDialog&>(dialog).available;
            return int(QDialog::Rejected);
        });
        tool->postProcessingPanel->saveSettings();
        EXPECT_EQ(offered, c.ppOffered);
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(vdr::settingsFolderPath()) + "hdrSettings"))
            << "a cancelled save writes nothing";
        (void)window;
    }
}

TEST_F(Presets, AnExistingNameIsOverwrittenOnlyWhenTheUserAgrees)
{
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 3, 2);
    vdr::TonemapSettings& s = settings(window);
    s.contrast = 0.25f;
    answerSave("Hell", vdr::kPresetLight);
    tool->hdrPanel->saveSettings();
    EXPECT_TRUE(guiRecorder().prompts.empty());
    EXPECT_EQ(value(vdr::kHdrPresetFolder, "Hell", L"PP", L"Contrast"), L"0.2500");

    const struct {
        QMessageBox::StandardButton answer;
        const wchar_t* stored;
    } cases[] = {{QMessageBox::No, L"0.2500"}, {QMessageBox::Yes, L"0.5000"}};
    for (const auto& c : cases) {
        guiRecorder().prompts.clear();
        s.contrast = 0.5f;
        answerSave("Hell", vdr::kPresetLight);
        guiRecorder().promptAnswers.push_back({c.answer});
        tool->hdrPanel->saveSettings();
        ASSERT_EQ(guiRecorder().prompts.size(), 1u);
        EXPECT_EQ(guiRecorder().prompts[0].title, "Hinweis");
        EXPECT_EQ(guiRecorder().prompts[0].text,
                  QString::fromUtf8("Eine Einstellung mit dieser Bezeichnung existiert bereits!\nÜberschreiben?"));
        EXPECT_EQ(guiRecorder().prompts[0].defaultButton, QMessageBox::Yes);
        EXPECT_EQ(value(vdr::kHdrPresetFolder, "Hell", L"PP", L"Contrast"), c.stored);
    }
}

TEST_F(Presets, AFileThatCannotBeWrittenIsReported)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow);
    // A name longer than a file name may be.
    const std::string tooLong(300, 'n');
    answerSave(tooLong.c_str(), vdr::kPresetLight | vdr::kPresetCurves);
    tool->postProcessingPanel->saveSettings();
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].icon, QMessageBox::Critical);
    EXPECT_EQ(guiRecorder().prompts[0].title, "Fehler");
    EXPECT_EQ(guiRecorder().prompts[0].text,
              QString::fromUtf8("Einstellung konnte nicht gespeichert werden!\nDie Bezeichnung enthielt "
                                "möglicherweise ein ungültiges Zeichen."));

    // The same for the focal panel's name question.
    openFocal(window);
    guiRecorder().prompts.clear();
    guiRecorder().modalAnswers.push_back([&](QDialog& dialog) {
        dynamic_cast<QInputDialog&>(dialog).setTextValue(QString::fromStdString(tooLong));
        return int(QDialog::Accepted);
    });
    tool->focalPanel->saveSettings();
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].title, "Fehler");
}

// A folder where the preset file would go: the one target that stays
// unwritable when the tests run as root, whom permission bits do not stop.
// It is neither taken for an existing preset (no overwrite question) nor
// replaced; the save reports the failure.
TEST_F(Presets, APresetNameTakenByAFolderIsReported)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow);
    ASSERT_TRUE(vdr::ensurePresetFolder(vdr::kPostProcessingPresetFolder));
    ASSERT_TRUE(vdr::ensurePresetFolder(vdr::kFocalPresetFolder));
    const QString blocked = QString::fromStdWString(file(vdr::kPostProcessingPresetFolder, "Besetzt"));
    const QString focalBlocked = QString::fromStdWString(file(vdr::kFocalPresetFolder, "Besetzt"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    ASSERT_TRUE(QDir().mkpath(focalBlocked));
    const QString failure = QString::fromUtf8(
        "Einstellung konnte nicht gespeichert werden!\nDie Bezeichnung enthielt möglicherweise ein ungültiges "
        "Zeichen.");

    answerSave("Besetzt", vdr::kPresetLight | vdr::kPresetColour);
    tool->postProcessingPanel->saveSettings();
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].icon, QMessageBox::Critical);
    EXPECT_EQ(guiRecorder().prompts[0].title, "Fehler");
    EXPECT_EQ(guiRecorder().prompts[0].text, failure);
    EXPECT_EQ(guiRecorder().prompts[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(guiRecorder().prompts[0].parent, tool->postProcessingPanel->content);
    EXPECT_TRUE(QFileInfo(blocked).isDir());

    openFocal(window);
    guiRecorder().prompts.clear();
    guiRecorder().modalAnswers.push_back([](QDialog& dialog) {
        dynamic_cast<QInputDialog&>(dialog).setTextValue("Besetzt");
        return int(QDialog::Accepted);
    });
    tool->focalPanel->saveSettings();
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].icon, QMessageBox::Critical);
    EXPECT_EQ(guiRecorder().prompts[0].title, "Fehler");
    EXPECT_EQ(guiRecorder().prompts[0].text, failure);
    EXPECT_EQ(guiRecorder().prompts[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(guiRecorder().prompts[0].parent, tool->focalPanel->content);
    EXPECT_TRUE(QFileInfo(focalBlocked).isDir());
}

TEST_F(Presets, APresetFolderThatIsAFileIsReplacedByAFolder)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow);
    const QString folder = QString::fromStdWString(vdr::settingsFolderPath()) + "ppSettings";
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
    }
    settings(window).tint = 12.0f;
    ASSERT_TRUE(tool->postProcessingPanel->writeSettings("Farbe", vdr::kPresetColour));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(value(vdr::kPostProcessingPresetFolder, "Farbe", L"PP", L"Tint"), L"12.0000");
}

TEST_F(Presets, SectionsLeftOutOfASaveKeepTheirKeysAndTheirDocumentValues)
{
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 3, 2);
    vdr::TonemapSettings& s = settings(window);
    s.fusionSigma = 0.5f;
    s.exposure = 1.5f;
    s.contrast = 0.1f;
    ASSERT_TRUE(tool->hdrPanel->writeSettings(
        "Alles", vdr::kPresetToneMapping | vdr::kPresetFusion | vdr::kPresetLight | vdr::kPresetColour));
    s.fusionSigma = 0.2f;
    s.exposure = -1.0f;
    s.contrast = 0.3f;
    ASSERT_TRUE(tool->hdrPanel->writeSettings("Alles", vdr::kPresetLight));
    EXPECT_EQ(value(vdr::kHdrPresetFolder, "Alles", L"Fusion", L"Sigma"), L"0.5000");
    EXPECT_EQ(value(vdr::kHdrPresetFolder, "Alles", L"Tonemap", L"Exposure"), L"1.5000");
    EXPECT_EQ(value(vdr::kHdrPresetFolder, "Alles", L"PP", L"Contrast"), L"0.3000");

    // A post-processing preset without curves leaves edited curves alone.
    MDIChildWin& single = open(vdr::kPanoramaSingleRow);
    vdr::TonemapSettings& t = settings(single);
    openTool(single, vdr::ToolMode::PostProcessing);
    t.contrast = 0.4f;
    ASSERT_TRUE(tool->postProcessingPanel->writeSettings("Licht", vdr::kPresetLight));
    const vdr::CurvePoints edited{{0.0f, 0.0f}, {0.33333f, 0.61111f}, {1.0f, 0.9f}};
    t.toneCurves[0] = edited;
    t.toneCurves[2] = edited;
    t.contrast = 0.0f;
    ASSERT_TRUE(tool->postProcessingPanel->loadSettings("Licht"));
    EXPECT_FLOAT_EQ(t.contrast, 0.4f);
    EXPECT_TRUE(sameCurve(t.toneCurves[0], edited));
    EXPECT_TRUE(sameCurve(t.toneCurves[2], edited));

    // With the curve bit the curves come back from their texts.
    ASSERT_TRUE(tool->postProcessingPanel->writeSettings("Kurven", vdr::kPresetCurves));
    EXPECT_EQ(value(vdr::kPostProcessingPresetFolder, "Kurven", L"ToneCurve", L"RGB"), L"0.000,0.000|0.333,0.611|1.000,0.900");
    t.toneCurves[0] = kIdentity;
    put(vdr::kPostProcessingPresetFolder, "Kurven", L"ToneCurve", L"Red", L"0.5,0.5");
    ASSERT_TRUE(tool->postProcessingPanel->loadSettings("Kurven"));
    ASSERT_EQ(t.toneCurves[0].size(), 3u);
    EXPECT_NEAR(t.toneCurves[0][1].y, 0.611f, 1e-6);
    EXPECT_TRUE(sameCurve(t.toneCurves[1], kIdentity)) << "one point makes no curve";
    EXPECT_TRUE(sameCurve(t.toneCurves[2], edited));
    EXPECT_TRUE(tool->postProcessingPanel->ui.curveChannelRGB->isChecked());
}

TEST_F(Presets, APresetGoneBeforeItLoadsChangesNothingAndIsReported)
{
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 3, 2);
    openFocal(window);
    vdr::PanoramaOptions& o = options(window);
    o.focalLength = 17.5;
    o.layout.focalRange = 55;
    o.layout.filmWidth = 23.5;
    o.srBarrelMode = 3;
    o.mrBarrelMode = 2;
    const vdr::PanoramaOptions before = o;
    const auto sameFocalOptions = [&] {
        return std::memcmp(&before.layout, &o.layout, sizeof o.layout) == 0 && before.focalLength == o.focalLength &&
               before.focalMode == o.focalMode && before.srBarrelMode == o.srBarrelMode &&
               before.mrBarrelMode == o.mrBarrelMode && before.srFalloffMode == o.srFalloffMode &&
               before.mrFalloffMode == o.mrFalloffMode && before.barrelDistortion == o.barrelDistortion &&
               before.correctionValue1 == o.correctionValue1 && before.correctionValue2 == o.correctionValue2 &&
               before.detectionQuality == o.detectionQuality && before.cpOptimize == o.cpOptimize;
    };
    ASSERT_TRUE(sameFocalOptions());
    guiRecorder().prompts.clear();
    EXPECT_FALSE(tool->focalPanel->loadSettings("Weg"));
    EXPECT_TRUE(sameFocalOptions());
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].icon, QMessageBox::Critical);
    EXPECT_EQ(guiRecorder().prompts[0].title, "Fehler!");
    EXPECT_EQ(guiRecorder().prompts[0].text, "Einstellung konnte nicht geladen werden!");

    // The tone panels answer the same way and keep the mode.
    window.document()->options.hdrMode = 2;
    EXPECT_FALSE(tool->hdrPanel->loadSettings("Weg"));
    EXPECT_FALSE(tool->postProcessingPanel->loadSettings("Weg"));
    EXPECT_EQ(window.document()->options.hdrMode, 2);
    EXPECT_EQ(guiRecorder().prompts.size(), 3u);
}

TEST_F(Presets, SeenWorkingSaveAndLoadThroughTheToolWindow)
{
    MDIChildWin& window = open(vdr::kPanoramaSingleRow);
    openFocal(window);
    vdr::PanoramaOptions& o = options(window);
    o.focalLength = 28.0;
    o.layout.focalRange = 20;
    o.srBarrelMode = 128;
    tool->updateNavigation();
    ASSERT_TRUE(tool->SaveButton->isVisible());
    ASSERT_TRUE(tool->LoadButton->isVisible());

    guiRecorder().modalAnswers.push_back([](QDialog& dialog) {
        auto& ask = dynamic_cast<QInputDialog&>(dialog);
        EXPECT_EQ(ask.windowTitle(), "Einstellung speichern");
        EXPECT_EQ(ask.labelText(), "Bezeichnung:");
        ask.setTextValue(QStringLiteral("Berg"));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(tool->SaveButton, Qt::LeftButton);
    const std::wstring berg = file(vdr::kFocalPresetFolder, "Berg");
    ASSERT_TRUE(QFileInfo(QString::fromStdWString(berg)).isFile());
    EXPECT_EQ(value(vdr::kFocalPresetFolder, "Berg", L"Settings", L"FocalLength"), L"28.0000");
    EXPECT_EQ(value(vdr::kFocalPresetFolder, "Berg", L"Settings", L"Range"), L"20");
    EXPECT_EQ(value(vdr::kFocalPresetFolder, "Berg", L"Settings", L"SRBarrelMode"), L"2");
    EXPECT_EQ(value(vdr::kFocalPresetFolder, "Berg", L"Settings", L"UseMetadata"), L"0");

    tool->focalPanel->focalLength->setValue(50.0);
    ASSERT_DOUBLE_EQ(o.focalLength, 50.0);
    guiRecorder().modalAnswers.push_back([](QDialog& dialog) {
        auto& list = dynamic_cast<vdr::ToolSettingsDialog&>(dialog);
        EXPECT_EQ(list.windowTitle(), "Einstellungen");
        list.show();
        QPushButton* ok = list.buttonBox->button(QDialogButtonBox::Ok);
        EXPECT_FALSE(ok->isEnabled()) << "no row is chosen at first";
        const QList<QListWidgetItem*> found = list.settings->findItems("Berg", Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (found.isEmpty())
            return int(QDialog::Rejected);
        const QRect row = list.settings->visualItemRect(found.first());
        QTest::mouseClick(list.settings->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        return list.result();
    });
    QTest::mouseClick(tool->LoadButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(o.focalLength, 28.0);
    EXPECT_DOUBLE_EQ(tool->focalPanel->focalLength->value(), 28.0);
    EXPECT_EQ(o.layout.focalRange, 20);
    EXPECT_EQ(o.srBarrelMode, 128);
    EXPECT_TRUE(guiRecorder().modalAnswers.empty());
}

} // namespace
