// The hotspot tool's panel in a fresh tool window over a shown document of
// three 160 x 120 images in the hotspot tool: its enabled states, the
// controls it fills and the edits it stores, arming and placing new items,
// form changes, Cancel and OK, the polygon notice and the popup key. The
// defaults for new hotspots are checked in a settings file of the test's
// own folder.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/AppSettings.h"
#include "app/CoreUiCallbacks.h"
#include "app/SettingsFile.h"
#include "io/DocumentModeController.h"
#include "io/HotspotEntry.h"
#include "io/ProjectDocument.h"
#include "panorama/HotspotOperations.h"
#include "panorama/HotspotSet.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "platform/IniFile.h"
#include "support/DocumentFixtures.h"
#include "support/StillClock.h"
#include "support/TestScreens.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/tools/HotspotIcons.h"
#include "ui/tools/HsConfigWidget.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxHotspots.h"
#include "ui/widgets/PopupMenu.h"
#include "view/ViewState.h"
#include "view/tools/HotspotsMouseHandler.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::HotspotEntry;
using vdr::MDIChildWin;
using vdr::ToolboxHotspots;

// The file the test's picture chooser answers with.
std::wstring chosenPicture;
int32_t choosePicture(std::wstring& path)
{
    path = chosenPicture;
    return path.empty() ? 0 : 1;
}

class HotspotsPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        savedApplet_ = vdr::appSettings.applet;
        savedNotice_ = vdr::appSettings.form.showPolygonHotspotsNotice;
        savedLastUsed_ = vdr::hotspotsLastUsed;
        savedChooser_ = vdr::uiCallbacks->ui.chooseHotspotBitmap;
        vdr::uiCallbacks->ui.chooseHotspotBitmap = &choosePicture;
        vdr::hotspotsLastUsed = {};
        vdr::appSettings.applet.hotspotBlendFX = 3;
        vdr::appSettings.applet.hotspotColor = 0xFFA040;
        vdr::appSettings.applet.hotspotBorderColor = 0xFFFF00;
        vdr::appSettings.form.showPolygonHotspotsNotice = true;
        savedColour_ = ToolboxHotspots::chooseColour;
        savedTool_ = vdr::toolWindow;
        tool = vdr::toolWindow = new vdr::ToolboxDialog(&guiMainWindow());
        panel = tool->hotspotsPanel;
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override
    {
        tool->hide();
        guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
        korvane::test::closeDocumentWindows(windows_);
        deliverPostedEvents();
        delete tool;
        vdr::toolWindow = savedTool_;
        guiMainWindow().endBusy(true);
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        ToolboxHotspots::chooseColour = savedColour_;
        vdr::uiCallbacks->ui.chooseHotspotBitmap = savedChooser_;
        chosenPicture.clear();
        vdr::hotspotsLastUsed = savedLastUsed_;
        vdr::appSettings.applet = savedApplet_;
        vdr::appSettings.form.showPolygonHotspotsNotice = savedNotice_;
        guiRecorder().clear();
    }

    // A shown document of the kind, three 160 x 120 images side by side.
    MDIChildWin& open(int32_t kind = vdr::kPanoramaSingleRow)
    {
        auto* window = new MDIChildWin(guiMainWindow().mdiArea, L"Hotspots", kind);
        windows_.push_back(window);
        korvane::test::showThreeImagesSideBySide(*window);
        return *window;
    }

    // The document in the hotspot tool, the tool window shown on it.
    MDIChildWin& openInTool(int32_t kind = vdr::kPanoramaSingleRow)
    {
        MDIChildWin& window = open(kind);
        enterTool(window);
        return window;
    }

    void enterTool(MDIChildWin& window)
    {
        EXPECT_TRUE(window.modeController()->enterMode(vdr::ToolMode::Hotspots, 0));
        window.setToolMode(vdr::ToolMode::Hotspots);
        EXPECT_TRUE(tool->isVisible());
        QApplication::processEvents();
    }

    static vdr::HotspotSet& set(MDIChildWin& window) { return *window.panorama()->hotspots; }
    static vdr::HotspotsMouseHandler& handler(MDIChildWin& window)
    {
        return dynamic_cast<vdr::HotspotsMouseHandler&>(*window.mouseHandler);
    }

    // An item of the kind at (x, y); bitmap kinds get their picture.
    static HotspotEntry* add(MDIChildWin& window, int32_t kind, const std::wstring& path = {}, double x = 0.5,
                             double y = 0.5)
    {
        std::unique_ptr<HotspotEntry> entry;
        if (kind >= 6)
            entry = vdr::createHotspot(x, y, 0.1, 0.1, kind, 0xffa040, 0xffff00, 3, path);
        if (!entry) {
            entry = std::make_unique<HotspotEntry>();
            entry->kind = kind;
            entry->x = x;
            entry->y = y;
        }
        HotspotEntry* item = entry.get();
        set(window).add(std::move(entry));
        return item;
    }

    // Makes the item current and lets the panel show it.
    void select(MDIChildWin& window, HotspotEntry* item)
    {
        set(window).current = item;
        panel->loadFromCurrent(window.document());
    }

    // A new item armed as a press on the new-hotspot button arms it (a key
    // that does not open the button's menu).
    void armFromNewButton() { QTest::keyClick(panel->newHSButton, Qt::Key_A); }

    void clickCanvas(MDIChildWin& window, QPoint at)
    {
        QTest::mouseClick(window.canvas->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    // The value the settings file of the test's folder holds for the key
    // of [Applet] once the program writes its settings.
    int32_t savedApplet(const wchar_t* key)
    {
        const std::wstring file = folder.filePath(QStringLiteral("Korvane.INI")).toStdWString();
        EXPECT_TRUE(vdr::writeAllSettings(file, vdr::WindowPlacement{0, 0, 640, 480, false}, L"0"));
        return vdr::platform::readProfileInt(L"Applet", key, -12345, file);
    }

    // A picture file of the test's folder, of one colour.
    std::wstring picture(const char* name, QRgb colour, int width = 24, int height = 24)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path, QFileInfo(path).suffix().toUpper().toLatin1().constData()));
        return path.toStdWString();
    }

    vdr::ToolboxDialog* tool = nullptr;
    ToolboxHotspots* panel = nullptr;
    QTemporaryDir folder;

private:
    std::vector<QPointer<MDIChildWin>> windows_;
    vdr::ToolboxDialog* savedTool_ = nullptr;
    vdr::AppSettings::Applet savedApplet_;
    bool savedNotice_ = true;
    std::array<std::wstring, 4> savedLastUsed_;
    vdr::ChooseFileFn savedChooser_ = nullptr;
    std::function<QColor(const QColor&, QWidget*)> savedColour_;
};

TEST_F(HotspotsPanel, TheNewButtonsFollowTheItemCountAndTheDocumentKind)
{
    MDIChildWin& window = open();
    for (int i = 0; i < 249; ++i)
        add(window, 7);
    panel->loadFromCurrent(window.document());
    EXPECT_TRUE(panel->newHSButton->isEnabled());
    EXPECT_TRUE(panel->newLFButton->isEnabled());
    EXPECT_FALSE(panel->delHSButton->isEnabled());
    add(window, 7);
    panel->loadFromCurrent(window.document());
    EXPECT_FALSE(panel->newHSButton->isEnabled());
    EXPECT_TRUE(panel->newLFButton->isEnabled());

    MDIChildWin& planar = open(vdr::kPanoramaPlanar);
    panel->loadFromCurrent(planar.document());
    EXPECT_TRUE(panel->newHSButton->isEnabled());
    EXPECT_FALSE(panel->newLFButton->isEnabled());
}

TEST_F(HotspotsPanel, EnabledAndVisibleControlsFollowTheKind)
{
    MDIChildWin& window = open();
    struct Case {
        int32_t kind;
        bool lensFlare, hotspot, bitmap, polygon;
    } const cases[] = {{-1, false, false, false, false}, {2, false, true, false, true},
                       {5, false, true, false, true},    {6, false, true, true, false},
                       {9, true, false, false, false},   {14, false, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        select(window, c.kind < 0 ? nullptr : add(window, c.kind == 6 || c.kind == 14 ? 7 : c.kind));
        if (c.kind == 6 || c.kind == 14)
            set(window).current->kind = c.kind;
        panel->loadFromCurrent(window.document());
        EXPECT_EQ(panel->delHSButton->isEnabled(), c.kind >= 0);
        EXPECT_EQ(panel->lfFormButton->isEnabled(), c.lensFlare);
        EXPECT_EQ(panel->hsFormButton->isEnabled(), c.hotspot);
        EXPECT_EQ(panel->hotspotPropBox->isEnabled(), c.hotspot);
        EXPECT_EQ(panel->hsConfigButton->isEnabled(), c.bitmap);
        EXPECT_EQ(!panel->hsProjectionBox->isHidden(), c.bitmap);
        EXPECT_EQ(!panel->hsColorButton->isHidden(), c.polygon);
        EXPECT_EQ(!panel->hsBorderLabel->isHidden(), c.polygon);
    }
}

TEST_F(HotspotsPanel, TheEffectBoxStoresAndShowsTheEffectCodes)
{
    MDIChildWin& window = open();
    struct Case {
        int32_t code;
        const char* shown;
    } const cases[] = {{0, "Keiner"}, {1, "Überblenden"}, {2, "Einzoomen"}, {3, "Einzoomen und Überblenden"},
                       {7, "Keiner"}, {-1, "Keiner"}};
    for (const Case& c : cases) {
        HotspotEntry* item = add(window, 6, L":/hotspots/BMPS/hotspots/arrow1.png");
        item->transitions = c.code;
        select(window, item);
        EXPECT_EQ(panel->hsEffectBox->currentText(), QString::fromUtf8(c.shown)) << c.code;
        EXPECT_EQ(item->transitions, c.code);
    }
    EXPECT_EQ(vdr::appSettings.applet.hotspotBlendFX, 3);
    // The user's choice goes into the item and becomes the default.
    panel->hsEffectBox->setCurrentIndex(panel->hsEffectBox->findText(QStringLiteral("Einzoomen")));
    EXPECT_EQ(set(window).current->transitions, 2);
    EXPECT_EQ(savedApplet(L"HotspotBlendFX"), 2);
    panel->hsEffectBox->setCurrentIndex(2);
    EXPECT_EQ(set(window).current->transitions, 1);
    EXPECT_EQ(vdr::appSettings.applet.hotspotBlendFX, 1);
}

// Selecting an item shows it without storing anything: a text of an older
// project that is not valid UTF-8 keeps its bytes, and a lens flare leaves
// the default effect alone. What the user types is stored.
TEST_F(HotspotsPanel, SelectingAnItemWritesNothingBackAndTypingStores)
{
    MDIChildWin& window = open();
    const std::string broken = "Alt \xC3\x28 Text";
    HotspotEntry* old = add(window, 6, L":/hotspots/BMPS/hotspots/arrow1.png");
    old->title = broken;
    old->href = "http://example.org/\xC3\x28";
    old->message = "\xFF\xFE";
    old->target = "_blank\xC3";
    old->transitions = 2;
    HotspotEntry* flare = add(window, 9);
    flare->transitions = 2;
    select(window, old);
    EXPECT_EQ(panel->hsEffectBox->currentIndex(), 1);
    select(window, nullptr);
    EXPECT_EQ(old->title, broken);
    EXPECT_EQ(old->href, "http://example.org/\xC3\x28");
    EXPECT_EQ(old->message, "\xFF\xFE");
    EXPECT_EQ(old->target, "_blank\xC3");
    EXPECT_EQ(old->transitions, 2);

    select(window, old);
    select(window, flare);
    EXPECT_EQ(panel->hsEffectBox->currentIndex(), 0);
    EXPECT_EQ(flare->transitions, 2);
    EXPECT_EQ(savedApplet(L"HotspotBlendFX"), 3);

    // The page follows the stored flag, and the type buttons store it.
    old->action = 1;
    select(window, old);
    EXPECT_TRUE(panel->hsTypeInfo->isChecked());
    EXPECT_EQ(panel->stackedHsTypes->currentIndex(), 1);
    EXPECT_EQ(old->title, broken);
    panel->hsTypeLink->click();
    EXPECT_EQ(panel->stackedHsTypes->currentIndex(), 0);
    EXPECT_EQ(old->action, 0);

    tool->show();
    panel->hsUrlEdit->clear();
    QTest::keyClicks(panel->hsUrlEdit, QStringLiteral("https://example.org/Ü"));
    EXPECT_EQ(old->href, "https://example.org/\xC3\x9C");
    panel->hsTargetEdit->setEditText(QStringLiteral("myself"));
    EXPECT_EQ(old->target, "myself");
    panel->hsTooltipEdit->setPlainText(QStringLiteral("<b>Tipp</b>"));
    EXPECT_EQ(old->title, "<b>Tipp</b>");
    panel->hsInfoBoxEdit->setPlainText(QStringLiteral("Info & mehr"));
    EXPECT_EQ(old->message, "Info & mehr");
}

TEST_F(HotspotsPanel, TheFormButtonShowsTheItemsPicture)
{
    MDIChildWin& window = open();
    // A capital extension shows the file itself.
    HotspotEntry* png = add(window, 6, picture("ROT.PNG", qRgb(255, 0, 0)));
    select(window, png);
    const QImage shown = panel->hsFormButton->icon().pixmap(24, 24).toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(12, 12).rgb(), qRgb(255, 0, 0));

    // Other pictures: a 32 x 32 thumbnail on a transparent ground.
    HotspotEntry* jpeg = add(window, 6, picture("blau.jpg", qRgb(0, 0, 255), 16, 8));
    ASSERT_NE(jpeg->bitmap, nullptr);
    jpeg->bitmapPath = L"/nicht/da/blau.jpg";
    select(window, jpeg);
    const QList<QSize> sizes = panel->hsFormButton->icon().availableSizes();
    ASSERT_EQ(sizes.size(), 1);
    EXPECT_EQ(sizes[0], QSize(32, 32));
    const QImage thumb = panel->hsFormButton->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    // 32 x 16 in the middle.
    EXPECT_EQ(qAlpha(thumb.pixel(16, 2)), 0);
    EXPECT_GT(qBlue(thumb.pixel(16, 16)), 200);
    EXPECT_EQ(qAlpha(thumb.pixel(16, 16)), 255);

    // An animation shows its preview picture.
    const vdr::HotspotIconRecord& anim = vdr::hotspotAnimatedIcons()[0];
    HotspotEntry* animated = add(window, 14, QString::fromUtf8(anim.imagePath).toStdWString());
    select(window, animated);
    const QImage preview = QIcon(QString::fromUtf8(anim.previewPath)).pixmap(32, 32).toImage();
    EXPECT_EQ(panel->hsFormButton->icon().pixmap(32, 32).toImage(), preview);

    select(window, add(window, 3));
    EXPECT_TRUE(panel->hsFormButton->icon().isNull());
}

TEST_F(HotspotsPanel, EmbeddingSetsASizeOnlyWhenThereIsNone)
{
    MDIChildWin& window = open();
    struct Case {
        float before, after;
    } const cases[] = {{0.0005f, 0.1f}, {0.0f, 0.1f}, {0.001f, 0.001f}, {0.3f, 0.3f}};
    for (const Case& c : cases) {
        HotspotEntry* item = add(window, 6, L":/hotspots/BMPS/hotspots/arrow1.png");
        item->embeddedWidth = c.before;
        select(window, item);
        EXPECT_EQ(panel->hsProjectionBox->currentIndex(), 0);
        panel->hsProjectionBox->setCurrentIndex(1);
        EXPECT_EQ(item->embedded, 1);
        EXPECT_FLOAT_EQ(item->embeddedWidth, c.after) << c.before;
        panel->hsProjectionBox->setCurrentIndex(0);
        EXPECT_EQ(item->embedded, 0);
        EXPECT_FLOAT_EQ(item->embeddedWidth, c.after) << c.before;
    }
}

TEST_F(HotspotsPanel, AFileHotspotEntersTheLastUsedListAndABuiltInIconDoesNot)
{
    MDIChildWin& window = openInTool();
    chosenPicture = picture("Tafel.png", qRgb(0, 160, 0));
    armFromNewButton();
    EXPECT_EQ(handler(window).placeFlag, 1);
    panel->actionHotspotFromFile->trigger();
    EXPECT_EQ(handler(window).pendingKind, 6);
    EXPECT_EQ(handler(window).placeFlag, 0);
    EXPECT_TRUE(tool->Desc->text().startsWith(QStringLiteral("Zum Einfügen des Lens Flares")));
    clickCanvas(window, QPoint(240, 60));
    ASSERT_EQ(set(window).items.size(), 1u);
    EXPECT_EQ(set(window).items[0]->bitmapPath, chosenPicture);
    EXPECT_EQ(tool->Desc->text(), tool->hotspotHelpText);
    emit panel->hotspotsPopupMenu->aboutToShow();
    EXPECT_EQ(panel->actionLastUsed[0]->text(), QStringLiteral("Tafel.png"));
    EXPECT_TRUE(panel->actionLastUsed[0]->isVisible());
    EXPECT_FALSE(panel->actionLastUsed[1]->isVisible());

    const std::array<std::wstring, 4> before = vdr::hotspotsLastUsed;
    armFromNewButton();
    panel->staticIconActions[0]->trigger();
    clickCanvas(window, QPoint(100, 60));
    ASSERT_EQ(set(window).items.size(), 2u);
    EXPECT_EQ(set(window).items[1]->bitmapPath, L":/hotspots/BMPS/hotspots/arrow1.png");
    EXPECT_EQ(set(window).items[1]->anchorX, 45);
    EXPECT_EQ(vdr::hotspotsLastUsed, before);

    // The last-used entry arms its own file.
    armFromNewButton();
    emit panel->hotspotsPopupMenu->aboutToShow();
    panel->actionLastUsed[0]->trigger();
    EXPECT_EQ(handler(window).pendingKind, 6);
    EXPECT_EQ(handler(window).pendingName, chosenPicture);
}

TEST_F(HotspotsPanel, FormChangesKeepThePlaceAndALensFlareOnlyChangesItsKind)
{
    MDIChildWin& window = openInTool();
    HotspotEntry* flare = add(window, 8, {}, 0.3, 0.4);
    flare->title = "Sonne";
    select(window, flare);
    emit panel->editLfPopup->aboutToShow();
    panel->lensFlareActions[4]->trigger();
    ASSERT_EQ(set(window).items.size(), 1u);
    EXPECT_EQ(set(window).items[0].get(), flare);
    EXPECT_EQ(flare->kind, 11);
    EXPECT_DOUBLE_EQ(flare->x, 0.3);
    EXPECT_DOUBLE_EQ(flare->y, 0.4);
    EXPECT_EQ(flare->title, "Sonne");
    EXPECT_EQ(set(window).current, flare);
    EXPECT_FALSE(panel->lfFormButton->icon().isNull());

    // Another icon for a bitmap hotspot: a new item in its place.
    HotspotEntry* icon = add(window, 6, L":/hotspots/BMPS/hotspots/arrow1.png", 0.6, 0.2);
    icon->href = "http://example.org/";
    select(window, icon);
    panel->staticIconActions[5]->trigger();
    ASSERT_EQ(set(window).items.size(), 2u);
    HotspotEntry* replaced = set(window).items[1].get();
    EXPECT_EQ(set(window).current, replaced);
    EXPECT_EQ(replaced->bitmapPath, panel->staticIconActions[5]->data().toJsonArray().at(0).toString().toStdWString());
    EXPECT_NEAR(replaced->x, 0.6, 1e-9);
    EXPECT_NEAR(replaced->y, 0.2, 1e-9);
    EXPECT_EQ(replaced->href, "http://example.org/");
}

TEST_F(HotspotsPanel, CancelRestoresTheSetAndTheDefaultsAndOkKeepsThem)
{
    vdr::appSettings.form.showPolygonHotspotsNotice = false;
    ToolboxHotspots::chooseColour = [](const QColor&, QWidget*) { return QColor(0x12, 0x34, 0x56); };
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        vdr::appSettings.applet.hotspotBlendFX = 3;
        vdr::appSettings.applet.hotspotColor = 0xFFA040;
        MDIChildWin& window = open();
        add(window, 7, {}, 0.1, 0.1);
        add(window, 5, {}, 0.2, 0.2);
        add(window, 6, L":/hotspots/BMPS/hotspots/arrow1.png", 0.3, 0.3);
        enterTool(window);
        EXPECT_EQ(set(window).current, nullptr);
        ASSERT_NE(window.panorama()->hotspotsSecond, nullptr);

        // Change, delete and add.
        select(window, set(window).items[1].get());
        panel->hsColorButton->click();
        EXPECT_EQ(set(window).items[1]->lineColour, 0x123456);
        select(window, set(window).items[2].get());
        panel->hsEffectBox->setCurrentIndex(1);
        select(window, set(window).items[0].get());
        panel->delHSButton->click();
        add(window, 12, {}, 0.9, 0.9);
        ASSERT_EQ(set(window).items.size(), 3u);
        EXPECT_EQ(vdr::appSettings.applet.hotspotBlendFX, 2);
        EXPECT_EQ(vdr::appSettings.applet.hotspotColor, 0x123456);

        (ok ? tool->OkButton : tool->CancelButton)->click();
        EXPECT_FALSE(tool->isVisible());
        EXPECT_EQ(window.modeController()->mode, vdr::ToolMode::None);
        const vdr::HotspotSet& after = set(window);
        std::vector<int32_t> kinds;
        for (const auto& item : after.items)
            kinds.push_back(item->kind);
        if (ok) {
            EXPECT_EQ(kinds, (std::vector<int32_t>{5, 6, 12}));
            EXPECT_EQ(after.items[0]->lineColour, 0x123456);
            EXPECT_EQ(after.items[1]->transitions, 2);
            EXPECT_EQ(savedApplet(L"HotspotBlendFX"), 2);
            EXPECT_EQ(savedApplet(L"HotspotColor"), 0x123456);
        } else {
            EXPECT_EQ(kinds, (std::vector<int32_t>{7, 5, 6}));
            EXPECT_EQ(after.items[1]->lineColour, 0);
            EXPECT_EQ(after.items[2]->transitions, 3);
            EXPECT_DOUBLE_EQ(after.items[0]->x, 0.1);
            EXPECT_EQ(after.current, nullptr);
            EXPECT_EQ(savedApplet(L"HotspotBlendFX"), 3);
            EXPECT_EQ(savedApplet(L"HotspotColor"), 0xFFA040);
            EXPECT_EQ(savedApplet(L"HotspotBorderColor"), 0xFFFF00);
        }
    }
}

TEST_F(HotspotsPanel, ThePolygonNoticeShowsOnlyForPolygonsWhileTheSettingIsOn)
{
    struct Case {
        int32_t kind;
        bool setting;
        bool shown;
    } const cases[] = {{5, true, true}, {0, true, true}, {6, true, false}, {5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.setting ? " on" : " off"));
        vdr::appSettings.form.showPolygonHotspotsNotice = c.setting;
        guiRecorder().clear();
        MDIChildWin& window = open();
        add(window, c.kind == 6 ? 7 : c.kind);
        enterTool(window);
        ASSERT_EQ(guiRecorder().prompts.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            const vdr::PromptRequest& notice = guiRecorder().prompts[0];
            EXPECT_EQ(notice.title, QStringLiteral("Hinweis"));
            EXPECT_TRUE(notice.text.startsWith(QStringLiteral("Das Projekt enthält Polygon-Hotspots.")));
            EXPECT_TRUE(notice.hintCheckBox);
            EXPECT_EQ(notice.parent, tool);
        }
        EXPECT_EQ(vdr::appSettings.form.showPolygonHotspotsNotice, c.setting);
        tool->CancelButton->click();
    }

    // Ticking the box suppresses it from then on.
    vdr::appSettings.form.showPolygonHotspotsNotice = true;
    guiRecorder().clear();
    vdr::PromptAnswer ticked;
    ticked.button = QMessageBox::Ok;
    ticked.hintTicked = true;
    guiRecorder().promptAnswers.push_back(ticked);
    MDIChildWin& window = open();
    add(window, 5);
    enterTool(window);
    EXPECT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_FALSE(vdr::appSettings.form.showPolygonHotspotsNotice);
    tool->CancelButton->click();
    enterTool(window);
    EXPECT_EQ(guiRecorder().prompts.size(), 1u);
    tool->CancelButton->click();
}

TEST_F(HotspotsPanel, CtrlSOpensThePopupOnlyInTheToolWindow)
{
    MDIChildWin& window = openInTool();
    HotspotEntry* item = add(window, 6, L":/hotspots/BMPS/hotspots/arrow1.png");
    select(window, item);
    ASSERT_TRUE(panel->hsConfigButton->isEnabled());

    // The main window's key stays the main window's.
    QApplication::setActiveWindow(&guiMainWindow());
    window.canvas->setFocus();
    QTest::keyClick(window.canvas, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(panel->configMenu->isVisible());

    QApplication::setActiveWindow(tool);
    ASSERT_TRUE(QTest::qWaitForWindowActive(tool));
    panel->hsUrlEdit->setFocus();
    QTest::keyClick(panel->hsUrlEdit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(panel->configMenu->isVisible());
    EXPECT_EQ(panel->configPopup->hotspot, item);
    panel->configMenu->hide();
    EXPECT_EQ(panel->configPopup->hotspot, nullptr);

    // Not for a lens flare.
    select(window, add(window, 7));
    EXPECT_FALSE(panel->hsConfigButton->isEnabled());
    panel->hsUrlEdit->setFocus();
    QTest::keyClick(panel->hsUrlEdit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(panel->configMenu->isVisible());
}

TEST_F(HotspotsPanel, TheAnimationTimerRunsWhileShownAndHidingDropsAPendingItem)
{
    MDIChildWin& window = openInTool();
    EXPECT_TRUE(panel->animationTimer->isActive());
    EXPECT_EQ(panel->animationTimer->interval(), 40);
    armFromNewButton();
    panel->lensFlareActions[0]->trigger();
    EXPECT_EQ(handler(window).pendingKind, 7);
    tool->hide();
    EXPECT_FALSE(panel->animationTimer->isActive());
    EXPECT_EQ(handler(window).pendingKind, -1);
}

TEST_F(HotspotsPanel, TheAnimationTimerRepaintsOnlyWhenAFrameChanges)
{
    // The frames follow the clock: between two steps only the time the
    // case gives passes, or a slow moment would wrap the frame round.
    korvane::test::StillClock clock;
    MDIChildWin& window = openInTool();
    add(window, 7);
    window.lastInvalidateLevel = -1;
    for (int i = 0; i < 3; ++i)
        panel->animationTimerTimer();
    EXPECT_EQ(window.lastInvalidateLevel, -1);

    HotspotEntry* animated =
        add(window, 14, QString::fromUtf8(vdr::hotspotAnimatedIcons()[0].imagePath).toStdWString());
    ASSERT_GT(animated->frames.size(), 6u);
    animated->framePeriod = 0.01;
    animated->delayLeft = -1.0;
    animated->iterations = 0;
    // The first step only starts the clock.
    set(window).lastTick = -1.0;
    panel->animationTimerTimer();
    EXPECT_EQ(window.lastInvalidateLevel, -1);
    // Five frame periods later.
    clock.advanceMs(50);
    panel->animationTimerTimer();
    EXPECT_EQ(window.lastInvalidateLevel, 6);
    EXPECT_GE(animated->frame, 5);
}

// The whole road of a new hotspot as the user takes it: the menu of the
// new-hotspot button, the first static icon, a click into the view, a URL
// and an effect, OK.
TEST_F(HotspotsPanel, SeenWorkingANewIconHotspotFromTheMenuToOk)
{
    MDIChildWin& window = openInTool();
    ASSERT_EQ(window.toolMode, vdr::ToolMode::Hotspots);
    window.document()->state.modified = 0;
    bool picked = false;
    // The button's menu runs its own loop: the pick happens inside it.
    QTimer::singleShot(0, [&] {
        QMenu* menu = panel->hotspotsPopupMenu;
        if (!menu->isVisible())
            return;
        menu->setActiveAction(panel->staticIconsMenu->menuAction());
        QTest::keyClick(menu, Qt::Key_Right);
        QApplication::processEvents();
        if (panel->staticIconsMenu->isVisible()) {
            panel->staticIconsMenu->setActiveAction(panel->staticIconActions[0]);
            QTest::keyClick(panel->staticIconsMenu, Qt::Key_Return);
            picked = true;
        }
        menu->hide();
    });
    QTest::mouseClick(panel->newHSButton, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(picked);
    EXPECT_EQ(handler(window).pendingKind, 6);

    const QPoint at(200, 150);
    int32_t W = 0, H = 0;
    window.panorama()->canvasSize(W, H);
    const int32_t px = window.viewState->screenToPanoX(at.x());
    const int32_t py = window.viewState->screenToPanoY(at.y());
    clickCanvas(window, at);
    ASSERT_EQ(set(window).items.size(), 1u);
    HotspotEntry* item = set(window).items[0].get();
    EXPECT_EQ(set(window).current, item);

    QTest::keyClicks(panel->hsUrlEdit, QStringLiteral("https://example.org/tour.json"));
    const int zoom = panel->hsEffectBox->findText(QStringLiteral("Einzoomen"));
    panel->hsEffectBox->setCurrentIndex(zoom);
    QTest::mouseClick(tool->OkButton, Qt::LeftButton);
    EXPECT_FALSE(tool->isVisible());

    ASSERT_EQ(set(window).items.size(), 1u);
    EXPECT_EQ(item->kind, 6);
    EXPECT_NEAR(item->x, double(px) / W, 1e-9);
    EXPECT_NEAR(item->y, double(py) / H, 1e-9);
    EXPECT_EQ(item->href, "https://example.org/tour.json");
    EXPECT_EQ(item->transitions, 2);
    EXPECT_EQ(savedApplet(L"HotspotBlendFX"), 2);
    EXPECT_TRUE(window.document()->state.modified);
}

// On a real X server: the panel with a selected icon hotspot, kept for a
// person to look at.
class HotspotsPanelOnX : public HotspotsPanel {};

TEST_F(HotspotsPanelOnX, ThePanelWithASelectedIconHotspotIsGrabbed)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    MDIChildWin& window = openInTool();
    HotspotEntry* item = add(window, 6, L":/hotspots/BMPS/hotspots/1x/marker_red.png");
    item->href = "https://example.org/tour.json";
    item->title = "Zum Hafen";
    item->transitions = 1;
    set(window).current = item;
    panel->updateHostNavigation();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
    QTest::qWait(100);
    const QImage shot = tool->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    korvane::test::saveTestScreen(shot, "hotspots-panel-on-x.png");
    EXPECT_EQ(panel->hsUrlEdit->text(), QStringLiteral("https://example.org/tour.json"));
}

} // namespace
