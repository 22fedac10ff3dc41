// The viewer settings widget while the user edits: dependent controls,
// options the export cannot use, the choosers, the view picker and the
// preset list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QListWidget>
#include <QLocale>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QSlider>
#include <QTest>

#include "SettingsWidgetContext.h"
#include "WebtourGuiApp.h"
#include "platform/Locale.h"
#include "ui/ModalRun.h"
#include "ui/Prompt.h"
#include "ui/widgets/PopupMenu.h"
#include "ui/widgets/SliderPopupLabel.h"
#include "webtour/AppletSettings.h"
#include "webtour/IniFunctions.h"
#include "webtour/InteractiveSettingsWidget.h"
#include "webtour/SvgIcons.h"

namespace {

using webtour::AppletSettings;
using webtour::InteractiveSettingsWidget;

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Records every message box and answers Ok; the handler before comes back
// afterwards.
struct PromptRecorder {
    std::vector<vdr::PromptRequest> requests;
    vdr::PromptHandler before = vdr::promptHandler();
    PromptRecorder()
    {
        vdr::setPromptHandler([this](const vdr::PromptRequest& r) {
            requests.push_back(r);
            vdr::PromptAnswer answer;
            answer.button = QMessageBox::Ok;
            return answer;
        });
    }
    ~PromptRecorder() { vdr::setPromptHandler(before); }
};

// Answers every dialog through `answer`; the runner before comes back
// afterwards.
struct ModalAnswer {
    vdr::ModalRunner before = vdr::modalRunner();
    explicit ModalAnswer(vdr::ModalRunner answer) { vdr::setModalRunner(std::move(answer)); }
    ~ModalAnswer() { vdr::setModalRunner(before); }
};

struct SettingsBehaviour : ::testing::Test {
    static void SetUpTestSuite() { webtour::test::ensureGuiApp(); }
    webtour::test::SettingsWidgetContext context;
    AppletSettings record;
    // No box is ever shown; a case that expects one records its own.
    PromptRecorder anyPrompt;
    // Neither is a dialog.
    ModalAnswer anyDialog{[](QDialog&) { return int(QDialog::Rejected); }};
};

TEST_F(SettingsBehaviour, TheOutputSizeLabelScalesTheImage)
{
    const struct {
        int width, height, index;
        const char* text;
    } cases[] = {{4000, 2000, 5, "3000x1500 Pixel ≈ 4.50 Megapixel"},
                 {1001, 501, 2, "901x451 Pixel ≈ 0.41 Megapixel"},
                 {1001, 501, 0, "1001x501 Pixel ≈ 0.50 Megapixel"}};
    InteractiveSettingsWidget widget(&record);
    auto check = [&] {
        for (const auto& c : cases) {
            webtour::entryState().exportState.width = c.width;
            webtour::entryState().exportState.height = c.height;
            widget.ui.scaleBox->setCurrentIndex(c.index);
            widget.updateOutputSizeLabel();
            EXPECT_EQ(widget.ui.pixelSizeLabel->text(), utf8(c.text)) << c.text;
        }
    };
    check();
    if (vdr::platform::testing::setUserLocale("de_DE.UTF-8")) {
        vdr::platform::ScopedThreadLocale user(vdr::platform::ScopedThreadLocale::Kind::User);
        check();
        vdr::platform::testing::setUserLocale("");
    }
    // On a French screen (the widgets' locale French) the megapixels take
    // its decimal comma, as the program's other numbers do; the box's
    // choice redraws the label.
    const QLocale shown;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    webtour::entryState().exportState.width = 4000;
    webtour::entryState().exportState.height = 2000;
    widget.ui.scaleBox->setCurrentIndex(0);
    widget.ui.scaleBox->setCurrentIndex(5);
    const QString french = widget.ui.pixelSizeLabel->text();
    QLocale::setDefault(shown);
    EXPECT_EQ(french, utf8("3000x1500 Pixel ≈ 4,50 Megapixel"));
}

TEST_F(SettingsBehaviour, TheJpegQualityTakesThreeSteps)
{
    const struct {
        int stored, index;
        bool jpegli;
        int back;
    } cases[] = {{75, 1, false, 80},       {70, 0, false, 70}, {89, 1, false, 80},
                 {90, 2, false, 90},       {100, 2, false, 90}, {0x10050, 1, true, 0x10050},
                 {0x20050, 1, false, 80}};
    InteractiveSettingsWidget widget(&record);
    for (const auto& c : cases) {
        context.params.jpegQuality = c.stored;
        widget.applySettings();
        EXPECT_EQ(widget.ui.jpgQualityBox->currentIndex(), c.index) << c.stored;
        EXPECT_EQ(widget.ui.jpegliBox->isChecked(), c.jpegli) << c.stored;
        widget.storeSettings();
        EXPECT_EQ(context.params.jpegQuality, c.back) << c.stored;
    }
}

TEST_F(SettingsBehaviour, AFlatImageWithdrawsWhatNeedsAPanorama)
{
    for (int variant : {0, 1}) {
        // The export type or the parameter record makes the image flat.
        webtour::entryState().exportState.exportType = variant == 0 ? 1 : 0;
        context.params.flatImage = variant;
        record.GyroButton = true;
        record.AddGyro = true;
        for (bool percent : {false, true}) {
            record.Reference = percent;
            InteractiveSettingsWidget widget(&record);
            EXPECT_TRUE(widget.isFlat());
            for (int row : {2, 10, 13}) {
                EXPECT_FALSE(widget.ui.catList->item(row)->flags() & Qt::ItemIsEnabled) << row;
                EXPECT_EQ(widget.ui.catList->item(row)->toolTip(), utf8("nicht verfügbar bei einem 2D-Zoom-Bild"));
            }
            for (QWidget* hidden :
                 {static_cast<QWidget*>(widget.ui.addGyro), static_cast<QWidget*>(widget.ui.gyroEnabled),
                  static_cast<QWidget*>(widget.ui.miViewItems), static_cast<QWidget*>(widget.ui.miGyroControl),
                  static_cast<QWidget*>(widget.ui.littlePlanetIntroBox),
                  static_cast<QWidget*>(widget.ui.returnToLevelBox), static_cast<QWidget*>(widget.ui.mapRadarBox)})
                EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
            EXPECT_FALSE(widget.ui.tbButtonsList->item(6)->flags() & Qt::ItemIsEnabled);
            EXPECT_EQ(widget.ui.autoPanLabel->text(), "Horizontal scrollen (%/sek):");
            EXPECT_EQ(widget.ui.autoTiltLabel->text(), "Vertikal scrollen (%/sek):");
            widget.ui.catList->setCurrentRow(3);
            widget.storeSettings();
            EXPECT_FALSE(record.GyroButton);
        }
    }
    // Back to a panorama, everything returns.
    record.Reference = false;
    webtour::entryState().exportState.exportType = 0;
    context.params.flatImage = 0;
    InteractiveSettingsWidget widget(&record);
    EXPECT_TRUE(widget.ui.catList->item(10)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(widget.ui.addGyro->isHidden());
    EXPECT_EQ(widget.ui.autoPanLabel->text(), utf8("Pan-Rate (°/sek):"));
}

TEST_F(SettingsBehaviour, LittlePlanetAndVrNeedAFullSphere)
{
    context.params.minTilt = -75; // 360 x 150 degrees
    context.params.maxTilt = 75;
    record.LittlePlanetIntro = true;
    record.AddVrMode = true;
    InteractiveSettingsWidget widget(&record);
    const QString only = utf8("Nur für 360x180°-Kugelpanoramen verfügbar.");
    EXPECT_FALSE(widget.ui.littlePlanetIntroBox->isEnabled());
    EXPECT_FALSE(widget.ui.vrModeBox->isEnabled());
    EXPECT_FALSE(widget.ui.miViewItems->isEnabled());
    EXPECT_EQ(widget.ui.littlePlanetIntroBox->toolTip(), only);
    EXPECT_EQ(widget.ui.vrModeBox->toolTip(), only);
    EXPECT_FALSE(widget.ui.littlePlanetIntroBox->isChecked());
    widget.storeSettings();
    EXPECT_FALSE(record.LittlePlanetIntro);

    context.params.minTilt = -90;
    context.params.maxTilt = 90;
    InteractiveSettingsWidget sphere(&record);
    EXPECT_TRUE(sphere.ui.vrModeBox->isEnabled());
    EXPECT_EQ(sphere.ui.vrModeBox->toolTip(), utf8("Darstellung für VR-Headsets anbieten."));
}

TEST_F(SettingsBehaviour, TheThumbnailsTheMapAndAHiddenToolbarShareOnePlace)
{
    record.AddMap = true;
    record.AddGallery = true;
    record.MapVisible = true;
    record.GalleryThumbnailVisible = true;
    InteractiveSettingsWidget widget(&record);
    EXPECT_TRUE(widget.ui.galleryThumbsVisible->isChecked());
    EXPECT_FALSE(widget.ui.mapVisibleBox->isChecked());
    widget.ui.mapVisibleBox->setChecked(true);
    EXPECT_FALSE(widget.ui.galleryThumbsVisible->isChecked());
    widget.ui.galleryThumbsVisible->setChecked(true);
    EXPECT_FALSE(widget.ui.mapVisibleBox->isChecked());

    // Hiding the control bar closes both, and neither can be opened.
    QTest::mouseClick(widget.ui.hideToolbarBox, Qt::LeftButton);
    ASSERT_TRUE(widget.ui.hideToolbarBox->isChecked());
    EXPECT_FALSE(widget.ui.galleryThumbsVisible->isChecked());
    EXPECT_FALSE(widget.ui.mapVisibleBox->isChecked());
    widget.ui.catList->setCurrentRow(9);
    EXPECT_FALSE(widget.ui.galleryThumbsVisible->isEnabled());
    widget.ui.catList->setCurrentRow(11);
    EXPECT_FALSE(widget.ui.mapVisibleBox->isEnabled());
    widget.ui.hideToolbarBox->setChecked(false);
    widget.ui.catList->setCurrentRow(9);
    EXPECT_TRUE(widget.ui.galleryThumbsVisible->isEnabled());
    widget.ui.catList->setCurrentRow(11);
    EXPECT_TRUE(widget.ui.mapVisibleBox->isEnabled());
    widget.ui.addMapBox->setChecked(false);
    widget.ui.catList->setCurrentRow(0);
    widget.ui.catList->setCurrentRow(11);
    EXPECT_FALSE(widget.ui.mapVisibleBox->isEnabled());
    widget.ui.addMapBox->setChecked(true);
    EXPECT_TRUE(widget.ui.mapVisibleBox->isEnabled());
}

TEST_F(SettingsBehaviour, TheReferenceShowsItsStoredPair)
{
    InteractiveSettingsWidget widget(&record); // defaults: percent
    EXPECT_DOUBLE_EQ(widget.ui.autoPanEdit->value(), 8.0);
    EXPECT_DOUBLE_EQ(widget.ui.autoTiltEdit->value(), 0.0);
    EXPECT_EQ(widget.ui.autoPanLabel->text(), "Pan-Rate (%/sek):");
    widget.ui.autoPanEdit->setValue(30);
    widget.ui.autoReferenceBox->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(widget.ui.autoPanEdit->value(), 2.0);
    EXPECT_DOUBLE_EQ(widget.ui.autoTiltEdit->value(), 0.0);
    EXPECT_EQ(widget.ui.autoTiltLabel->text(), utf8("Tilt-Rate (°/sek):"));
    // The unstored edit is gone.
    widget.ui.autoReferenceBox->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(widget.ui.autoPanEdit->value(), 8.0);
    EXPECT_EQ(widget.ui.autoPanEdit->minimum(), -100);
    EXPECT_EQ(widget.ui.autoPanEdit->maximum(), 100);

    record.PanRate1 = 95;
    record.TiltRate1 = -2;
    record.AutoPlay = true;
    InteractiveSettingsWidget stored(&record);
    EXPECT_DOUBLE_EQ(stored.ui.autoPanEdit->value(), 95.0);
    // The view cannot return to the horizon while it tilts.
    EXPECT_FALSE(stored.ui.returnToLevelBox->isEnabled());
    stored.ui.autoTiltEdit->setValue(0);
    EXPECT_TRUE(stored.ui.returnToLevelBox->isEnabled());
    stored.ui.autoTiltEdit->setValue(0.5);
    EXPECT_FALSE(stored.ui.returnToLevelBox->isEnabled());
}

TEST_F(SettingsBehaviour, LeavingTheMapPageWarnsOfAShortKey)
{
    const struct {
        bool map;
        const char* key;
        int from, to;
        bool warned;
    } cases[] = {{true, "123456789", 11, 0, true},  {true, "1234567890", 11, 0, false},
                 {false, "123456789", 11, 0, false}, {true, "123456789", 0, 11, false},
                 {true, "", 11, 5, true}};
    InteractiveSettingsWidget widget(&record);
    for (const auto& c : cases) {
        record.AddMap = c.map;
        record.GmAPIKey = QString::fromLatin1(c.key).toStdWString();
        widget.applySettings();
        widget.ui.catList->setCurrentRow(c.from);
        PromptRecorder prompts;
        widget.ui.catList->setCurrentRow(c.to);
        EXPECT_EQ(widget.ui.tabWidget->currentIndex(), c.to);
        ASSERT_EQ(prompts.requests.size(), c.warned ? 1u : 0u) << c.key << " " << c.from;
        if (c.warned) {
            EXPECT_EQ(prompts.requests[0].title, "Warnung");
            EXPECT_EQ(prompts.requests[0].icon, QMessageBox::Warning);
            EXPECT_EQ(prompts.requests[0].text,
                      utf8("Die Karte wird nicht exportiert: Jede Kartenart, auch OpenStreetMap, wird über Google "
                           "Maps geladen und braucht einen Google Maps API-Key (mindestens 10 Zeichen)."));
        }
    }
}

TEST_F(SettingsBehaviour, TheMapKeyInformationLinksToTheKeyPage)
{
    record.AddMap = true;
    InteractiveSettingsWidget widget(&record);
    PromptRecorder prompts;
    QTest::mouseClick(widget.ui.gmApiKeyInfoButton, Qt::LeftButton);
    ASSERT_EQ(prompts.requests.size(), 1u);
    EXPECT_EQ(prompts.requests[0].title, "Google Maps API Key");
    EXPECT_TRUE(prompts.requests[0].text.startsWith("<p>Um Google Maps im Viewer zu zeigen"));
    EXPECT_TRUE(prompts.requests[0].text.contains("<a href=\"https://"));
    EXPECT_TRUE(prompts.requests[0].text.endsWith("</a></p>"));
}

TEST_F(SettingsBehaviour, BothPageSizesSurviveUnitSwitches)
{
    context.params.winSizeUnit = 0;
    InteractiveSettingsWidget widget(&record);
    EXPECT_EQ(widget.ui.pageWidthEdit->value(), 1024);
    EXPECT_EQ(widget.ui.pageHeightEdit->value(), 540);
    for (int round = 0; round < 3; ++round) {
        widget.ui.pageSizeUnit->setCurrentIndex(1);
        EXPECT_EQ(widget.ui.pageWidthEdit->value(), 80);
        EXPECT_EQ(widget.ui.pageHeightEdit->value(), 80);
        EXPECT_EQ(widget.ui.pageWidthEdit->maximum(), 100);
        widget.ui.pageSizeUnit->setCurrentIndex(0);
        EXPECT_EQ(widget.ui.pageWidthEdit->value(), 1024);
        EXPECT_EQ(widget.ui.pageHeightEdit->value(), 540);
        EXPECT_EQ(widget.ui.pageWidthEdit->maximum(), 4096);
    }
    EXPECT_FALSE(widget.updating);
    // An edit reaches the pair of the unit shown, and is stored.
    widget.ui.pageSizeUnit->setCurrentIndex(1);
    widget.ui.pageHeightEdit->setValue(60);
    widget.ui.pageSizeUnit->setCurrentIndex(0);
    widget.ui.pageWidthEdit->setValue(800);
    widget.storeSettings();
    EXPECT_EQ(context.params.winX, 800);
    EXPECT_EQ(context.params.winY, 540);
    EXPECT_EQ(context.params.winXPct, 80);
    EXPECT_EQ(context.params.winYPct, 60);
    EXPECT_EQ(context.params.winSizeUnit, 0);
    EXPECT_EQ(context.params.winAdjust, 0);
    widget.ui.pageSizeUnit->setCurrentIndex(1);
    widget.ui.pageSizeBox->setChecked(true);
    widget.storeSettings();
    EXPECT_EQ(context.params.winSizeUnit, 1);
    EXPECT_EQ(context.params.winAdjust, 1);
}

struct PickerCall {
    int width = 0, height = 0;
    double pan = 0, tilt = 0, hfov = 0, minHfov = 0, maxHfov = 0;
    int calls = 0;
};
PickerCall pickerCall;
int32_t pickerAnswer = 0;

int32_t recordingPicker(vdr::ExportParams*, double* pan, double* tilt, double* hfov, int32_t width, int32_t height,
                        double minHfov, double maxHfov, vdr::ColorManagement*, vdr::hdr::PostProcessTonemap*)
{
    pickerCall = {width, height, *pan, *tilt, *hfov, minHfov, maxHfov, pickerCall.calls + 1};
    *pan = 33;
    *tilt = -12;
    *hfov = 70;
    return pickerAnswer;
}

TEST_F(SettingsBehaviour, ThePickerOpensAtThePageSizeAndIsTakenOnAcceptance)
{
    context.params.pickView = recordingPicker;
    pickerCall = {};
    const struct {
        bool fitted;
        int unit;
        int width, height;
        int32_t answer;
    } cases[] = {{true, 0, 1600, 900, 0}, {false, 1, 1600, 900, 0}, {false, 0, 1024, 540, 1}, {true, 0, 1600, 900, 1}};
    InteractiveSettingsWidget widget(&record);
    for (const auto& c : cases) {
        widget.applySettings();
        widget.ui.pageSizeUnit->setCurrentIndex(c.unit);
        widget.ui.pageSizeBox->setChecked(c.fitted);
        EXPECT_EQ(widget.ui.pageWidthEdit->isEnabled(), !c.fitted);
        EXPECT_EQ(widget.ui.pageSizeUnit->isEnabled(), !c.fitted);
        pickerAnswer = c.answer;
        QTest::mouseClick(widget.ui.previewButton, Qt::LeftButton);
        EXPECT_EQ(pickerCall.width, c.width);
        EXPECT_EQ(pickerCall.height, c.height);
        EXPECT_DOUBLE_EQ(pickerCall.pan, 10);
        EXPECT_DOUBLE_EQ(pickerCall.tilt, -5);
        EXPECT_DOUBLE_EQ(pickerCall.hfov, 90);
        EXPECT_DOUBLE_EQ(pickerCall.minHfov, 20);
        EXPECT_DOUBLE_EQ(pickerCall.maxHfov, 120);
        EXPECT_DOUBLE_EQ(widget.ui.pan->value(), c.answer ? 33 : 10);
        EXPECT_DOUBLE_EQ(widget.ui.tilt->value(), c.answer ? -12 : -5);
        EXPECT_DOUBLE_EQ(widget.ui.hfov->value(), c.answer ? 70 : 90);
    }
    EXPECT_EQ(pickerCall.calls, 4);
    // The view fields are stored into the start view; the ranges are not.
    widget.applySettings();
    EXPECT_DOUBLE_EQ(widget.ui.panMax->value(), 180);
    EXPECT_DOUBLE_EQ(widget.ui.tiltMin->value(), -90);
    widget.ui.hfovMax->setValue(130);
    widget.ui.tilt->setValue(4);
    widget.ui.panMax->setValue(100);
    widget.storeSettings();
    EXPECT_DOUBLE_EQ(webtour::entryState().view.maxHfov, 130);
    EXPECT_DOUBLE_EQ(webtour::entryState().view.tilt, 4);
    EXPECT_DOUBLE_EQ(webtour::entryState().view.pan, 10);
    EXPECT_DOUBLE_EQ(context.params.maxPan, 180);
}

TEST_F(SettingsBehaviour, TheContextMenuIsRebuiltInItsOrder)
{
    const struct {
        bool fullScreen, views, custom, gyro, about;
        std::vector<int> types;
    } cases[] = {{true, false, true, false, false, {1, 0, 7}},
                 {false, true, false, false, true, {2, 3, 0, 5}},
                 {false, false, false, false, false, {}},
                 {true, true, true, true, true, {1, 0, 2, 3, 0, 7, 0, 4, 0, 5}}};
    record.AddGyro = true;
    InteractiveSettingsWidget widget(&record);
    for (const auto& c : cases) {
        widget.ui.miFullScreen->setChecked(c.fullScreen);
        widget.ui.miViewItems->setChecked(c.views);
        widget.ui.miCustomItemBox->setChecked(c.custom);
        widget.ui.miGyroControl->setChecked(c.gyro);
        widget.ui.miAbout->setChecked(c.about);
        widget.ui.miCaptionEdit->setText("Mehr");
        widget.storeSettings();
        std::vector<int> types;
        for (const webtour::ContextMenuItem& item : record.contextMenu)
            types.push_back(item.type);
        EXPECT_EQ(types, c.types);
        EXPECT_FALSE(record.contextMenuExtra);
    }
}

TEST_F(SettingsBehaviour, ToolbarDesignsAndMapTypesHideTheirOptions)
{
    InteractiveSettingsWidget widget(&record);
    for (int design = 0; design < widget.ui.orientationBox->count(); ++design) {
        widget.ui.orientationBox->setCurrentIndex(design);
        const bool hidden = design == 10 || design == 11;
        EXPECT_EQ(widget.ui.orientationPositionBox->isHidden(), hidden) << design;
        EXPECT_EQ(widget.ui.orientationPositionLabel->isHidden(), hidden) << design;
    }
    for (int type = 0; type < widget.ui.mapTypeBox->count(); ++type) {
        widget.ui.mapTypeBox->setCurrentIndex(type);
        EXPECT_EQ(widget.ui.mapTypeControlBox->isHidden(), type == 3) << type;
    }
    record.OrientationElement = 11;
    record.MapType = 3;
    InteractiveSettingsWidget stored(&record);
    EXPECT_TRUE(stored.ui.orientationPositionBox->isHidden());
    EXPECT_TRUE(stored.ui.mapTypeControlBox->isHidden());
    // Each design shows its picture in its tool tip.
    EXPECT_TRUE(stored.ui.orientationBox->itemData(8, Qt::ToolTipRole).toString().contains(
        ":/compass/BMPS/compassDesigns/radar96.png"));
}

TEST_F(SettingsBehaviour, CompassAndMapNeedTheProjectsHeadingAndLocation)
{
    record.AddOrientation = true;
    record.AddMap = true;
    webtour::test::SettingsWidgetContext::hasHeading = false;
    webtour::test::SettingsWidgetContext::hasLocation = false;
    InteractiveSettingsWidget widget(&record);
    EXPECT_FALSE(widget.ui.addOrientationBox->isChecked());
    EXPECT_FALSE(widget.ui.addOrientationBox->isEnabled());
    EXPECT_EQ(widget.ui.addOrientationBox->title(), "Orientierung ausgeben (keine Daten vorhanden)");
    EXPECT_FALSE(widget.ui.addMapBox->isChecked());
    EXPECT_EQ(widget.ui.addMapBox->title(), "Standort in Karte anzeigen (keine Daten vorhanden)");
    widget.storeSettings();
    EXPECT_FALSE(record.AddOrientation);
    EXPECT_FALSE(record.AddMap);
    // The location editor gives the project both; the options return.
    webtour::test::SettingsWidgetContext::hasHeading = true;
    webtour::test::SettingsWidgetContext::hasLocation = true;
    QTest::mouseClick(widget.ui.editLocationButton_2, Qt::LeftButton);
    EXPECT_EQ(webtour::test::SettingsWidgetContext::editLocationCalls, 1);
    EXPECT_TRUE(widget.ui.addOrientationBox->isEnabled());
    EXPECT_EQ(widget.ui.addOrientationBox->title(), "Orientierung ausgeben");
    EXPECT_TRUE(widget.ui.addMapBox->isEnabled());
    EXPECT_EQ(widget.ui.addMapBox->title(), "Standort in Karte anzeigen");
    QTest::mouseClick(widget.ui.editLocationButton, Qt::LeftButton);
    EXPECT_EQ(webtour::test::SettingsWidgetContext::editLocationCalls, 2);
}

TEST_F(SettingsBehaviour, TheStoredMapKeyAndThePresetsComeFromTheSettingsFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::wstring root = (folder.path() + "/").toStdWString();
    context.setSettingsFolder(root);
    record.GmAPIKey = L"record-key-000";
    {
        InteractiveSettingsWidget widget(&record);
        EXPECT_EQ(widget.ui.gmApiKeyBox->currentText(), "record-key-000");
        EXPECT_EQ(widget.ui.gmApiKeyBox->count(), 0);
        EXPECT_EQ(widget.ui.settingsBox->count(), 0);
    }
    ASSERT_TRUE(webtour::writeIniString(L"Maps", L"GAPIKey", L"stored-key-123456", root + L"Korvane.INI"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("appletSettings"));
    for (const char* name : {"Zeta.ini", "alpha.ini", "Beta.ini", "notes.txt", "Gamma.INI.bak"}) {
        QFile file(folder.path() + "/appletSettings/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString before = QDir::currentPath();
    InteractiveSettingsWidget widget(&record);
    EXPECT_EQ(widget.ui.gmApiKeyBox->currentText(), "stored-key-123456");
    ASSERT_EQ(widget.ui.settingsBox->count(), 3);
    EXPECT_EQ(widget.ui.settingsBox->itemText(0), "alpha");
    EXPECT_EQ(widget.ui.settingsBox->itemText(1), "Beta");
    EXPECT_EQ(widget.ui.settingsBox->itemText(2), "Zeta");
    EXPECT_EQ(widget.ui.settingsBox->currentIndex(), -1);
    EXPECT_FALSE(widget.ui.deleteSettingButton->isEnabled());
    EXPECT_EQ(QDir::currentPath(), before);
    widget.storeSettings();
    EXPECT_EQ(record.GmAPIKey, L"stored-key-123456");
    // Choosing a preset offers its deletion; editing the title leaves it.
    widget.updating = true;
    widget.ui.settingsBox->setCurrentIndex(1);
    widget.updating = false;
    EXPECT_TRUE(widget.ui.deleteSettingButton->isEnabled());
    widget.ui.titleEdit->setText("Neu");
    EXPECT_EQ(widget.ui.settingsBox->currentIndex(), -1);
    EXPECT_FALSE(widget.ui.deleteSettingButton->isEnabled());
}

QRgb pixel(const QAbstractButton* button, int x, int y)
{
    const QImage image = button->icon().pixmap(button->iconSize()).toImage();
    return image.pixel(x, y) & 0xFFFFFFu;
}

TEST_F(SettingsBehaviour, ColourButtonsShowAndChooseTheirColour)
{
    record.TextColor = 0x123456;
    InteractiveSettingsWidget widget(&record);
    QAbstractButton* button = widget.ui.txtClrButton;
    const QSize size = button->iconSize();
    ASSERT_GT(size.width(), 2);
    EXPECT_EQ(pixel(button, size.width() / 2, size.height() / 2), 0x123456u);
    for (QPoint corner : {QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1), QPoint(size.width() / 2, 0)})
        EXPECT_EQ(pixel(button, corner.x(), corner.y()), 0x303030u);

    QStringList titles;
    QColor initial;
    {
        ModalAnswer answer([&](QDialog& dialog) {
            auto& colours = dynamic_cast<QColorDialog&>(dialog);
            titles << dialog.windowTitle();
            initial = colours.currentColor();
            EXPECT_TRUE(colours.testOption(QColorDialog::DontUseNativeDialog));
            colours.setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
            colours.accept();
            return dialog.result();
        });
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(titles, QStringList{"Farbauswahl"});
    EXPECT_EQ(initial, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(widget.textColorRgb, 0xABCDEFu);
    EXPECT_EQ(pixel(button, size.width() / 2, size.height() / 2), 0xABCDEFu);
    {
        ModalAnswer cancel([](QDialog&) { return int(QDialog::Rejected); });
        QTest::mouseClick(widget.ui.bgClrButton, Qt::LeftButton);
        QTest::mouseClick(widget.ui.shadowClrButton, Qt::LeftButton);
    }
    EXPECT_EQ(widget.backgroundColorRgb, 0u);
    {
        ModalAnswer answer([](QDialog& dialog) {
            dynamic_cast<QColorDialog&>(dialog).setCurrentColor(QColor(1, 2, 3));
            dialog.accept();
            return dialog.result();
        });
        QTest::mouseClick(widget.ui.shadowClrButton, Qt::LeftButton);
    }
    widget.storeSettings();
    EXPECT_EQ(record.TextColor, 0xABCDEF);
    EXPECT_EQ(record.ShadowColor, 0x010203);
    EXPECT_EQ(record.BackgroundColor, 0);
}

TEST_F(SettingsBehaviour, BrowseButtonsFillTheirEditsFromThePagesFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"wind.mp3", "logo.png"}) {
        QFile file(folder.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    std::wstring page = (folder.path() + "/tour.html").toStdWString();
    page.resize(vdr::kExportPathCapacity);
    context.params.pagePathInOut = page.data();
    record.Sound = L"old.mp3";
    InteractiveSettingsWidget widget(&record);
    const struct {
        QAbstractButton* button;
        QLineEdit* edit;
        const char* file;
        const char* caption;
        QStringList filters;
    } cases[] = {{widget.ui.soundFileButton, widget.ui.soundFile, "wind.mp3", "Audiodatei einfügen",
                  {"Audiodateien (*.mp3)", "Alle Dateien (*)"}},
                 {widget.ui.logoImageButton, widget.ui.logoImage, "logo.png", "Bilddatei einfügen",
                  {"Bilddateien (*.jpg *.gif *.png *.webp)", "Alle Dateien (*)"}}};
    for (const auto& c : cases) {
        const QString before = c.edit->text();
        {
            ModalAnswer cancel([](QDialog&) { return int(QDialog::Rejected); });
            QTest::mouseClick(c.button, Qt::LeftButton);
        }
        EXPECT_EQ(c.edit->text(), before);
        QString caption, directory;
        QStringList filters;
        {
            ModalAnswer choose([&](QDialog& dialog) {
                auto& files = dynamic_cast<QFileDialog&>(dialog);
                caption = files.windowTitle();
                directory = files.directory().absolutePath();
                filters = files.nameFilters();
                EXPECT_TRUE(files.testOption(QFileDialog::DontUseNativeDialog));
                files.selectFile(folder.path() + "/" + c.file);
                return int(QDialog::Accepted);
            });
            QTest::mouseClick(c.button, Qt::LeftButton);
        }
        EXPECT_EQ(caption, utf8(c.caption));
        EXPECT_EQ(directory, folder.path());
        EXPECT_EQ(filters, c.filters);
        EXPECT_EQ(c.edit->text(), folder.path() + "/" + c.file);
    }
    // A sound enables its play options; none withdraws them.
    EXPECT_TRUE(widget.ui.audioLoop->isEnabled());
    widget.ui.soundFile->clear();
    EXPECT_FALSE(widget.ui.audioLoop->isEnabled());
    EXPECT_FALSE(widget.ui.audioAutoPlay->isEnabled());
}

TEST_F(SettingsBehaviour, TheToolbarPageFollowsItsSwitches)
{
    record.AddGyro = false;
    InteractiveSettingsWidget widget(&record);
    widget.ui.catList->setCurrentRow(3);
    QListWidgetItem* gyro = widget.ui.tbButtonsList->item(6);
    EXPECT_FALSE(gyro->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(gyro->toolTip(), "Unter \"Steuerung\" zunächst die Gyroskop-Steuerung aktivieren");
    widget.ui.addGyro->setChecked(true);
    EXPECT_TRUE(widget.ui.gyroEnabled->isEnabled());
    widget.ui.addTBBox->setChecked(false);
    EXPECT_TRUE(gyro->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(gyro->toolTip(), "Steuerung mittels Bewegungssensor ein/aus");
    for (QWidget* w : {static_cast<QWidget*>(widget.ui.designBox), static_cast<QWidget*>(widget.ui.positionBox),
                       static_cast<QWidget*>(widget.ui.hideToolbarBox),
                       static_cast<QWidget*>(widget.ui.hideOnInactivityBox),
                       static_cast<QWidget*>(widget.ui.tbButtonsBox)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    widget.ui.addTBBox->setChecked(true);
    EXPECT_TRUE(widget.ui.designBox->isEnabled());
    widget.ui.addGyro->setChecked(false);
    EXPECT_FALSE(widget.ui.gyroEnabled->isEnabled());
    // The context menu's gyroscope entry follows the same switch.
    widget.ui.catList->setCurrentRow(8);
    EXPECT_FALSE(widget.ui.miGyroControl->isEnabled());
    widget.ui.addGyro->setChecked(true);
    widget.ui.catList->setCurrentRow(8 - 1);
    widget.ui.catList->setCurrentRow(8);
    EXPECT_TRUE(widget.ui.miGyroControl->isEnabled());
    widget.ui.contextMenuBox->setChecked(false);
    EXPECT_FALSE(widget.ui.contextMenuEntriesBox->isEnabled());
    EXPECT_FALSE(widget.ui.miCustomItemBox->isEnabled());
}

double uiScaleOneAndAHalf()
{
    return 1.5;
}

TEST_F(SettingsBehaviour, AClosedFoldOutBoxShowsOnlyItsTitleLineAndAnOpenOneItsWholeContents)
{
    context.params.uiScale = uiScaleOneAndAHalf;
    InteractiveSettingsWidget widget(&record);
    widget.show();
    const struct {
        QGroupBox* box;
        QWidget* contents;
    } cases[] = {{widget.ui.advancedBox, widget.ui.advancedContents},
                 {widget.ui.miCustomItemBox, widget.ui.miCustomItemContents}};
    for (const auto& c : cases) {
        const std::string name = c.box->objectName().toStdString();
        ASSERT_FALSE(c.box->isChecked()) << name;
        EXPECT_TRUE(c.contents->isHidden()) << name;
        EXPECT_EQ(c.box->maximumHeight(), c.box->contentsMargins().top()) << name;
        c.box->setChecked(true);
        EXPECT_FALSE(c.contents->isHidden()) << name;
        EXPECT_GE(c.box->maximumHeight(), c.box->minimumSizeHint().height()) << name;
        EXPECT_GE(c.box->minimumSizeHint().height(),
                  c.box->contentsMargins().top() + c.contents->minimumSizeHint().height())
            << name;
        c.box->setChecked(false);
        EXPECT_TRUE(c.contents->isHidden()) << name;
        // The branch sign is as large as the interface scale makes the text.
        EXPECT_TRUE(c.box->styleSheet().contains("width: 24px; height: 24px;")) << name;
    }
}

TEST_F(SettingsBehaviour, HeaderLabelsFollowThePalette)
{
    const QPalette saved = QApplication::palette();
    InteractiveSettingsWidget widget(&record);
    EXPECT_EQ(widget.ui.headerLabelMap->styleSheet(), "QLabel { color: #555555; }");
    QPalette dark = saved;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    widget.updateLabelColours();
    EXPECT_EQ(widget.ui.headerLabelVR->styleSheet(), "QLabel { color: #AAAAAA; }");
    EXPECT_TRUE(widget.ui.slideDurationLabel->enabledText.contains("#d0d0d0"));
    QApplication::setPalette(saved);
    QEvent styleChange(QEvent::StyleChange);
    QApplication::sendEvent(&widget, &styleChange);
    EXPECT_EQ(widget.ui.headerLabelVR->styleSheet(), "QLabel { color: #555555; }");
    EXPECT_TRUE(widget.ui.slideDurationLabel->enabledText.contains("#303030"));
    EXPECT_FALSE(widget.ui.slideDurationLabel->enabledText.contains("#d0d0d0"));
}

TEST_F(SettingsBehaviour, TheChooserButtonsShowTheProgramsIcons)
{
    InteractiveSettingsWidget widget(&record);
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(widget.ui.logoImageButton),
                                    static_cast<QAbstractButton*>(widget.ui.soundFileButton),
                                    static_cast<QAbstractButton*>(widget.ui.gmApiKeyInfoButton)}) {
        const QImage image = button->icon().pixmap(QSize(16, 16)).toImage();
        ASSERT_FALSE(image.isNull()) << button->objectName().toStdString();
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(painted, 16) << button->objectName().toStdString();
    }
    EXPECT_TRUE(webtour::svgIconById(4).pixmap(QSize(16, 16)).toImage().pixel(8, 8) != 0);
    EXPECT_TRUE(webtour::svgIconById(5).isNull());
}

TEST_F(SettingsBehaviour, TheSlideDurationLinkOpensASlider)
{
    record.AddGallery = true;
    record.GallerySlideshow = true;
    record.GallerySlideDuration = 12.5;
    InteractiveSettingsWidget widget(&record);
    vdr::SliderPopupLabel* label = widget.ui.slideDurationLabel;
    ASSERT_NE(label->slider, nullptr);
    EXPECT_EQ(label->slider->minimum(), 1000);
    EXPECT_EQ(label->slider->maximum(), 120000);
    EXPECT_EQ(label->suffix, " sek");
    EXPECT_EQ(label->disabledText, "Anzeige-Dauer:");
    ASSERT_TRUE(label->isEnabled());
    EXPECT_TRUE(label->text().startsWith("<a "));
    // The slider opens at the edit's value and writes into it (the press
    // that activates the link comes long after the last popup closed).
    label->pressTime = label->hideTime + 1000;
    emit label->linkActivated(QStringLiteral("#vpyaw"));
    EXPECT_EQ(label->slider->value(), 12500);
    EXPECT_TRUE(label->popup->isVisible());
    label->slider->setValue(30000);
    EXPECT_DOUBLE_EQ(widget.ui.slideDurationEdit->value(), 30.0);
    label->popup->hide();
    // Disabled, it is a plain caption.
    widget.ui.slideshowBox->setChecked(false);
    if (!label->isEnabled()) {
        EXPECT_EQ(label->text(), "Anzeige-Dauer:");
    }
    label->setEnabled(false);
    EXPECT_EQ(label->text(), "Anzeige-Dauer:");
    widget.storeSettings();
    EXPECT_DOUBLE_EQ(record.GallerySlideDuration, 30.0);
}

} // namespace
