// The hotspot tool's built-in pictures and their menu actions, the list of
// the pictures used last, and the popup that edits a hotspot's
// transparency and animation. Pictures of the icon menu and the popup are
// kept in test-results/screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QJsonArray>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QWidgetAction>

#include "ui/GuiTestSupport.h"
#include "app/AppSettings.h"
#include "app/SettingsFile.h"
#include "image/PanoImage.h"
#include "io/HotspotBitmaps.h"
#include "io/HotspotEntry.h"
#include "panorama/HotspotAnimations.h"
#include "panorama/HotspotOperations.h"
#include "panorama/HotspotSet.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "platform/IniFile.h"
#include "support/TestScreens.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/tools/HotspotIcons.h"
#include "ui/tools/MyIconStyle.h"
#include "ui/tools/HsConfigWidget.h"
#include "ui/tools/ToolboxHotspots.h"
#include "ui/widgets/Design.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/PopupMenu.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using vdr::HotspotEntry;
using vdr::HsConfigWidget;
using vdr::ToolboxHotspots;

constexpr int kSmallPictures = 22; // the static icons with a large variant

// The large variant of a static icon's path, or empty for arrow1.
QString largeVariant(const QString& path)
{
    if (!path.contains(QLatin1String("/1x/")))
        return {};
    QString large = path;
    large.replace(QLatin1String("/1x/"), QLatin1String("/2x/"));
    large.replace(QLatin1String(".png"), QLatin1String("_2x.png"));
    return large;
}

// A hotspot made as the tool makes it from a built-in picture; the set
// frees it.
HotspotEntry* builtInHotspot(vdr::HotspotSet& set, int32_t kind, const QString& path, int32_t ax, int32_t ay)
{
    const int32_t anchor[2] = {ax, ay};
    auto entry = vdr::createHotspot(0.5, 0.5, 0.0, 0.0, kind, 0xffa040, 0xffff00, 3, path.toStdWString(), anchor);
    HotspotEntry* made = entry.get();
    set.add(std::move(entry));
    return made;
}

// A pixel of the picture at most `reach` away from (x, y) is drawn.
bool drawnNear(const QImage& picture, int x, int y, int reach)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (picture.rect().contains(x + dx, y + dy) && qAlpha(picture.pixel(x + dx, y + dy)) > 128)
                return true;
    return false;
}

TEST(HotspotIcons, ActionsFollowTheMenuOrderWithTheirObjectNames)
{
    ToolboxHotspots panel(nullptr);
    ASSERT_EQ(panel.staticIconActions.size(), 45);
    ASSERT_EQ(panel.animatedIconActions.size(), 10);
    // The large variants interleave with the normal ones and carry the
    // numbers 24 to 45.
    const char* firstNames[] = {"actionDefaultIcon_1", "actionDefaultIcon_2", "actionDefaultIcon_27",
                                "actionDefaultIcon_3", "actionDefaultIcon_25"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(panel.staticIconActions[i]->objectName(), QLatin1String(firstNames[i]));
    EXPECT_EQ(panel.staticIconActions[44]->objectName(), QLatin1String("actionDefaultIcon_45"));
    std::set<QString> names;
    for (QAction* action : panel.staticIconActions)
        names.insert(action->objectName());
    for (int n = 1; n <= 45; ++n)
        EXPECT_EQ(names.count(QStringLiteral("actionDefaultIcon_%1").arg(n)), 1u) << n;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(panel.animatedIconActions[i]->objectName(), QStringLiteral("actionDefaultAnimation_%1").arg(i + 1));
    EXPECT_EQ(panel.staticIconActions[3]->text(), QStringLiteral("Pfeil, links"));
    // The same text in both lists, told apart by the data.
    EXPECT_EQ(panel.animatedIconActions[6]->text(), QStringLiteral("Pfeil, links"));
    EXPECT_NE(panel.animatedIconActions[6]->data(), panel.staticIconActions[3]->data());
    for (QAction* action : panel.staticIconActions)
        EXPECT_EQ(action->parent(), panel.panelWidget());

    const QList<QAction*> flares = vdr::makeLensFlareActions(&panel);
    ASSERT_EQ(flares.size(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(flares[i]->text(), QStringLiteral("Variante %1").arg(i + 1));
        EXPECT_TRUE(flares[i]->objectName().isEmpty());
        EXPECT_FALSE(flares[i]->icon().isNull());
    }
}

TEST(HotspotIcons, ToolTipShowsThePictureAndTheDataNamesPictureAndAnchor)
{
    ToolboxHotspots panel(nullptr);
    const QAction* arrow = panel.staticIconActions[0];
    EXPECT_EQ(arrow->toolTip(),
              QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
                             "\"http://www.w3.org/TR/REC-html40/strict.dtd\"><html><head><meta name=\"qrichtext\" "
                             "content=\"1\" /><style type=\"text/css\">p, li{ white-space: pre-wrap; }</style>"
                             "</head><body style=\"font-family:'MS Shell Dlg 2'; font-size:8pt; font-weight:400; "
                             "font-style:normal;\"><p style=\"margin-top:12px; margin-bottom:12px; "
                             "margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\">"
                             "<img src=\":/hotspots/BMPS/hotspots/arrow1.png\" /></p></body></html>"));
    EXPECT_EQ(arrow->data().toJsonArray(),
              (QJsonArray{QStringLiteral(":/hotspots/BMPS/hotspots/arrow1.png"), 45, 7}));
    // An animation shows its preview, but its data names the sprite sheet.
    const QAction* circles = panel.animatedIconActions[0];
    EXPECT_TRUE(circles->toolTip().contains(QLatin1String(":/anims/BMPS/animations/1x/circles-preview.png")));
    EXPECT_EQ(circles->data().toJsonArray(),
              (QJsonArray{QStringLiteral(":/anims/BMPS/animations/1x/circles.png"), -1, -1}));

    // What a chosen icon leaves in its hotspot: the picture and the anchor,
    // none staying none.
    vdr::HotspotSet set;
    for (const QAction* action : {panel.staticIconActions[0], panel.staticIconActions[9]}) {
        const QJsonArray data = action->data().toJsonArray();
        HotspotEntry* item = builtInHotspot(set, 6, data[0].toString(), data[1].toInt(), data[2].toInt());
        ASSERT_NE(item, nullptr) << action->text().toStdString();
        EXPECT_EQ(QString::fromStdWString(item->bitmapPath), data[0].toString());
        EXPECT_EQ(item->anchorX, data[1].toInt());
        EXPECT_EQ(item->anchorY, data[2].toInt());
    }
    EXPECT_EQ(set.items[1]->anchorX, -1);
    EXPECT_EQ(set.items[1]->anchorY, -1);
}

// Every picture of the tables loads as the hotspot model loads it, holds
// its anchor and artwork at the anchor, and every large variant is twice
// its small one; every sprite sheet cuts into its animation's frames.
TEST(HotspotArt, EveryBuiltInPictureLoadsWithItsAnchorAndEverySheetCuts)
{
    int large = 0;
    for (const vdr::HotspotIconRecord& r : vdr::hotspotStaticIcons()) {
        const QString path = QString::fromUtf8(r.imagePath);
        SCOPED_TRACE(r.imagePath);
        vdr::InputImage* loaded = vdr::loadHotspotBitmap(path.toStdWString());
        ASSERT_NE(loaded, nullptr);
        ASSERT_TRUE(loaded->image);
        EXPECT_EQ(loaded->image->width, QImage(path).width());
        vdr::InputImage::releaseReference(loaded);
        const QImage picture(path);
        if (r.anchorX >= 0) {
            EXPECT_TRUE(picture.rect().contains(r.anchorX, r.anchorY));
            // The tip or the point of the drawing is the anchor.
            const int reach = path.contains(QLatin1String("/2x/")) ? 4 : 2;
            EXPECT_TRUE(drawnNear(picture, r.anchorX, r.anchorY, reach));
        }
        const QString twice = largeVariant(path);
        if (!twice.isEmpty()) {
            EXPECT_EQ(QImage(twice).size(), picture.size() * 2);
            ++large;
        }
    }
    EXPECT_EQ(large, kSmallPictures);

    const auto& animations = vdr::hotspotAnimationList();
    vdr::HotspotSet set;
    for (const vdr::HotspotIconRecord& r : vdr::hotspotAnimatedIcons()) {
        const QString sheet = QString::fromUtf8(r.imagePath);
        SCOPED_TRACE(r.imagePath);
        const auto found = animations.find(sheet.toStdWString());
        ASSERT_NE(found, animations.end());
        const vdr::HotspotAnimation& a = found->second;
        HotspotEntry* item = builtInHotspot(set, 14, sheet, r.anchorX, r.anchorY);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->frameCount, a.frameCount);
        ASSERT_EQ(item->frames.size(), size_t(a.frameCount));
        for (const auto& frame : item->frames) {
            EXPECT_EQ(frame->width, a.frameWidth);
            EXPECT_EQ(frame->height, a.frameHeight);
        }
        const QImage preview(QString::fromUtf8(r.previewPath));
        EXPECT_EQ(preview.size(), QSize(a.frameWidth, a.frameHeight));
        EXPECT_EQ(sheet.left(sheet.size() - 4) + QStringLiteral("-preview.png"), QString::fromUtf8(r.previewPath));
        if (r.anchorX >= 0) {
            EXPECT_TRUE(preview.rect().contains(r.anchorX, r.anchorY));
            EXPECT_TRUE(drawnNear(preview, r.anchorX, r.anchorY, 4));
        }
    }

    for (const vdr::LensFlareRecord& r : vdr::hotspotLensFlares())
        EXPECT_FALSE(QImage(QString::fromUtf8(r.iconPath)).isNull()) << r.iconPath;
    EXPECT_FALSE(QImage(QString::fromLatin1(vdr::kOpenFileIconPath)).isNull());
}

// The list of the pictures used last, saved and restored around each case.
class HotspotLastUsed : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = vdr::hotspotsLastUsed;
        vdr::hotspotsLastUsed = {};
    }
    void TearDown() override { vdr::hotspotsLastUsed = saved_; }

    // Adds a hotspot with a bitmap of this path.
    static void add(const std::wstring& path, int32_t ax = -1, int32_t ay = -1)
    {
        HotspotEntry item;
        vdr::InputImage bitmap;
        item.bitmap = &bitmap;
        item.bitmapPath = path;
        item.anchorX = ax;
        item.anchorY = ay;
        ToolboxHotspots::addLastUsed(&item);
        item.bitmap = nullptr;
    }
    // The paths of the four entries.
    static std::vector<QString> paths()
    {
        std::vector<QString> out;
        for (const std::wstring& entry : vdr::hotspotsLastUsed)
            out.push_back(ToolboxHotspots::lastUsedEntryPath(QString::fromStdWString(entry)).toString());
        return out;
    }
    static std::vector<QString> list(std::initializer_list<const char*> names)
    {
        std::vector<QString> out;
        for (const char* name : names)
            out.push_back(QString::fromUtf8(name));
        return out;
    }

    std::array<std::wstring, 4> saved_;
};

TEST_F(HotspotLastUsed, AFileUsedAgainKeepsItsPlaceAndAFifthDropsTheOldest)
{
    add(L"/p/a.png", 3, 4);
    EXPECT_EQ(vdr::hotspotsLastUsed[0], L"[\"/p/a.png\",3,4]");
    add(L"/p/b.png");
    add(L"/p/c.png");
    add(L"/p/d.png");
    const auto four = list({"/p/d.png", "/p/c.png", "/p/b.png", "/p/a.png"});
    EXPECT_EQ(paths(), four);
    add(L"/p/d.png");
    add(L"/p/b.png", 7, 7);
    EXPECT_EQ(paths(), four);
    add(L"/p/e.png");
    EXPECT_EQ(paths(), list({"/p/e.png", "/p/d.png", "/p/c.png", "/p/b.png"}));
    // Letter case counts; built-in pictures and items without a bitmap
    // never enter.
    add(L"/p/E.png");
    add(L":/hotspots/BMPS/hotspots/arrow1.png");
    HotspotEntry bare;
    bare.bitmapPath = L"/p/bare.png";
    ToolboxHotspots::addLastUsed(&bare);
    ToolboxHotspots::addLastUsed(nullptr);
    EXPECT_EQ(paths(), list({"/p/E.png", "/p/e.png", "/p/d.png", "/p/c.png"}));
}

TEST_F(HotspotLastUsed, RemovingClosesTheGapsInOrder)
{
    struct Case {
        std::array<const char*, 4> before;
        const wchar_t* removed;
        std::array<const char*, 4> after;
    };
    const Case cases[] = {
        {{"/a", "/b", "/c", "/d"}, L"/b", {"/a", "/c", "/d", ""}},
        {{"/a", "/b", "/a", "/c"}, L"/a", {"/b", "/c", "", ""}},
        {{"/a", "", "/c", ""}, L"/x", {"/a", "/c", "", ""}},
        {{"", "", "", "/d"}, L"/x", {"/d", "", "", ""}},
        {{"/a", "/b", "/c", "/d"}, L"/A", {"/a", "/b", "/c", "/d"}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < 4; ++i)
            vdr::hotspotsLastUsed[i] =
                *c.before[i] ? QStringLiteral("[\"%1\",-1,-1]").arg(c.before[i]).toStdWString() : std::wstring();
        ToolboxHotspots::removeLastUsed(c.removed);
        std::vector<QString> expected(c.after.begin(), c.after.end());
        EXPECT_EQ(paths(), expected) << c.before[0] << " " << c.before[1] << " remove "
                                     << QString::fromWCharArray(c.removed).toStdString();
        // A place emptied by the removal holds the empty entry.
        if (&c == &cases[0]) {
            EXPECT_EQ(vdr::hotspotsLastUsed[3], L"[\"\",-1,-1]");
        }
    }
}

TEST_F(HotspotLastUsed, TheListGoesIntoTheSettingsFileOneLineAnEntry)
{
    add(L"/p/Übersicht.png", 12, 30);
    add(L"/p/b.png");
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const std::wstring file = temp.filePath(QStringLiteral("Korvane.INI")).toStdWString();
    ASSERT_TRUE(vdr::writeAllSettings(file, vdr::WindowPlacement {0, 0, 640, 480, false}, L"0"));
    const std::array<std::wstring, 4> keys = {L"HotspotsLastUsedData1", L"HotspotsLastUsedData2",
                                              L"HotspotsLastUsedData3", L"HotspotsLastUsedData4"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(vdr::platform::readProfileString(L"Applet", keys[i].c_str(), L"<missing>", file),
                  vdr::hotspotsLastUsed[i]);
    EXPECT_EQ(vdr::platform::readProfileString(L"Applet", L"HotspotsLastUsedData2", L"", file),
              L"[\"/p/Übersicht.png\",12,30]");
}

TEST(HotspotLastUsedEntries, OnlyAPathAndTwoIntegersAreAnEntry)
{
    struct Case {
        const char* text;
        const char* path; // null: the entry is empty
    };
    const Case cases[] = {
        {"[\"/p/a.png\",3,4]", "/p/a.png"},
        {"[\n  \"/p/a.png\",\r\n  3,\n  4\n]", "/p/a.png"},
        {"[\"/p/a.png\",-2147483648,2147483647]", "/p/a.png"},
        {"[\"a\", \"x\", 3]", nullptr},
        {"{}", nullptr},
        {"", nullptr},
        {"[]", nullptr},
        {"[\"a\", 1.5, 2]", nullptr},
        {"[\"a\", 2147483648, 0]", nullptr},
        {"[1, 2, 3]", nullptr},
        {"[\"a\", 1, 2, 3]", nullptr},
        {"[\"a\", 1]", nullptr},
        {"[\"a\", 1, 2", nullptr},
        {"circle;1;2", nullptr},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QJsonArray entry = ToolboxHotspots::parseLastUsedEntry(text);
        const QJsonValue path = ToolboxHotspots::lastUsedEntryPath(text);
        EXPECT_TRUE(path.isString()) << c.text;
        if (c.path) {
            EXPECT_EQ(entry.size(), 3) << c.text;
            EXPECT_EQ(path.toString(), QString::fromUtf8(c.path)) << c.text;
        } else {
            EXPECT_TRUE(entry.isEmpty()) << c.text;
            EXPECT_EQ(path.toString(), QString()) << c.text;
        }
    }
}

TEST_F(HotspotLastUsed, TheSubmenuShowsTheEntriesThatHoldAPicture)
{
    ToolboxHotspots panel(nullptr);
    QMenu submenu;
    std::array<QAction*, 4> actions;
    for (QAction*& action : actions)
        action = submenu.addAction(QStringLiteral("stale"));

    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = temp.filePath(QStringLiteral("lastUsed"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString picture = folder + QStringLiteral("/Blick.png");
    ASSERT_TRUE(QImage(QString::fromLatin1(vdr::kOpenFileIconPath)).save(picture));

    // Entries 1 and 3 alone, as an edited settings file may hold them.
    vdr::hotspotsLastUsed[0] = QStringLiteral("[\"%1\",5,6]").arg(picture).toStdWString();
    vdr::hotspotsLastUsed[2] = L"[\":/anims/BMPS/animations/1x/rings.png\",-1,-1]";
    panel.fillLastUsedActions(actions);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Blick.png"));
    EXPECT_TRUE(actions[0]->isVisible());
    EXPECT_FALSE(actions[0]->icon().isNull());
    EXPECT_EQ(actions[0]->data().toJsonArray(), (QJsonArray{picture, 5, 6}));
    EXPECT_EQ(actions[0]->toolTip(), QStringLiteral("<html><head/><body><p><img src=\"file://") + picture
                                         + QStringLiteral("\"/></p></body></html>"));
    EXPECT_FALSE(actions[1]->isVisible());
    // A built-in picture shows as its icon action does.
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Ring"));
    EXPECT_EQ(actions[2]->toolTip(), vdr::hotspotIconToolTip(QStringLiteral(":/anims/BMPS/animations/1x/rings.png")));
    EXPECT_TRUE(actions[2]->isVisible());
    EXPECT_FALSE(actions[3]->isVisible());
    int shown = 0;
    for (QAction* action : submenu.actions())
        shown += action->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 2);

    // The next removal closes the gap.
    ToolboxHotspots::removeLastUsed(L"/nowhere.png");
    EXPECT_EQ(paths(), (std::vector<QString>{picture, QStringLiteral(":/anims/BMPS/animations/1x/rings.png"), "", ""}));

    // A name that is no regular file shows, but nothing is read from it.
    vdr::hotspotsLastUsed[0] = QStringLiteral("[\"%1\",-1,-1]").arg(folder).toStdWString();
    panel.fillLastUsedActions(actions);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("lastUsed"));
    EXPECT_TRUE(actions[0]->icon().isNull());
    EXPECT_FALSE(actions[0]->toolTip().contains(QLatin1String("<img")));
    vdr::hotspotsLastUsed[0] = L"[\"C:\\\\Bilder\\\\Blick.png\",-1,-1]";
    panel.fillLastUsedActions(actions);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Blick.png"));
}

TEST_F(HotspotLastUsed, AFileNameWithMarkupShowsLiterallyInTheToolTip)
{
    ToolboxHotspots panel(nullptr);
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString picture = temp.filePath(QStringLiteral("x\"><b>fett.png"));
    ASSERT_TRUE(QImage(QString::fromLatin1(vdr::kOpenFileIconPath)).save(picture, "PNG"));
    QAction action(nullptr);
    panel.updatePopupMenu(&action, QJsonArray{picture, -1, -1});
    EXPECT_EQ(action.text(), QStringLiteral("x\"><b>fett.png"));
    EXPECT_FALSE(action.toolTip().contains(QLatin1String("<b>")));
    // Read as rich text, the tool tip is one picture named by the whole
    // path and no bold text.
    QTextDocument document;
    document.setHtml(action.toolTip());
    int images = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            EXPECT_LT(fragment.charFormat().fontWeight(), int(QFont::Bold));
            if (fragment.charFormat().isImageFormat()) {
                EXPECT_EQ(fragment.charFormat().toImageFormat().name(), QStringLiteral("file://") + picture);
                ++images;
            }
        }
    EXPECT_EQ(images, 1);
}

// The popup over a shown document window whose current hotspot it edits.
class HotspotPopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = new vdr::MDIChildWin(guiMainWindow().mdiArea, L"Hotspots", 0);
        window->show();
        QApplication::processEvents();
        animated = addItem(14);
        animated->frameCount = 10;
        animated->frameWidth = 64;
        animated->frameHeight = 48;
        animated->duration = 1.0;
        animated->framePeriod = 0.1;
        animated->delay = 2.5;
        animated->iterations = -3;
        animated->transparency = 20;
        animated->hoverTransparency = 40;
        still = addItem(6);
        still->transparency = 10;
    }
    void TearDown() override
    {
        delete menu;
        delete popup;
        delete window;
        deliverPostedEvents();
    }

    HotspotEntry* addItem(int32_t kind)
    {
        auto entry = std::make_unique<HotspotEntry>();
        entry->kind = kind;
        HotspotEntry* item = entry.get();
        window->panorama()->hotspots->add(std::move(entry));
        return item;
    }
    void makeCurrent(HotspotEntry* item) { window->panorama()->hotspots->current = item; }

    // A right click on a value caption.
    static void rightClick(QWidget* label)
    {
        QTest::mousePress(label, Qt::RightButton, {}, QPoint(4, label->height() / 2));
        QTest::mouseRelease(label, Qt::RightButton, {}, QPoint(4, label->height() / 2));
    }

    vdr::MDIChildWin* window = nullptr;
    HsConfigWidget* popup = new HsConfigWidget();
    vdr::PopupMenu* menu = nullptr;
    HotspotEntry* animated = nullptr;
    HotspotEntry* still = nullptr;
};

TEST_F(HotspotPopup, BindingFillsTheFormAndWritesNothingBack)
{
    EXPECT_FALSE(popup->bind(window));
    EXPECT_EQ(popup->hotspot, nullptr);
    makeCurrent(animated);
    ASSERT_TRUE(popup->bind(window));
    EXPECT_EQ(popup->hotspot, animated);
    EXPECT_EQ(popup->panorama, window->panorama());
    EXPECT_EQ(popup->window, window);
    EXPECT_EQ(popup->transparencyEdit->value(), 20);
    EXPECT_EQ(popup->hoverTransparencyEdit->value(), 40);
    EXPECT_DOUBLE_EQ(popup->frameRateEdit->value(), 10.0);
    EXPECT_DOUBLE_EQ(popup->delayEdit->value(), 2.5);
    EXPECT_EQ(popup->iterationsEdit->value(), 0);
    EXPECT_EQ(popup->iterationsEdit->text(), QStringLiteral("∞"));
    EXPECT_EQ(popup->framesEdit->value(), 10);
    EXPECT_EQ(popup->frameWidthEdit->value(), 64);
    EXPECT_FALSE(popup->animationPropertiesBox->isHidden());
    EXPECT_TRUE(popup->spriteSheetPropertiesBox->isHidden());
    // Nothing went back: the stored runs stay negative, the timing as it was.
    EXPECT_EQ(animated->iterations, -3);
    EXPECT_DOUBLE_EQ(animated->duration, 1.0);
    EXPECT_DOUBLE_EQ(animated->framePeriod, 0.1);
    EXPECT_DOUBLE_EQ(animated->delay, 2.5);
    EXPECT_EQ(window->lastInvalidateLevel, -1);

    // A still hotspot shows only the transparency rows.
    makeCurrent(still);
    ASSERT_TRUE(popup->bind(window));
    EXPECT_EQ(popup->transparencyEdit->value(), 10);
    EXPECT_TRUE(popup->animationPropertiesBox->isHidden());
    EXPECT_TRUE(popup->spriteSheetPropertiesBox->isHidden());
    EXPECT_FALSE(popup->generalPropertiesBox->isHidden());
    EXPECT_EQ(animated->iterations, -3);
}

TEST_F(HotspotPopup, ValuesGoStraightIntoTheHotspot)
{
    makeCurrent(animated);
    ASSERT_TRUE(popup->bind(window));
    // The same transparency refreshes nothing, another one the hotspots'
    // level; the hover transparency never refreshes.
    popup->on_transparencyEdit_valueChanged(20);
    EXPECT_EQ(window->lastInvalidateLevel, -1);
    popup->transparencyEdit->setValue(35);
    EXPECT_EQ(animated->transparency, 35);
    EXPECT_EQ(window->lastInvalidateLevel, 6);
    window->lastInvalidateLevel = -1;
    popup->hoverTransparencyEdit->setValue(70);
    EXPECT_EQ(animated->hoverTransparency, 70);
    EXPECT_EQ(window->lastInvalidateLevel, -1);

    popup->frameRateEdit->setValue(25.0);
    EXPECT_DOUBLE_EQ(animated->duration, 0.4);
    EXPECT_DOUBLE_EQ(animated->framePeriod, 0.04);
    popup->frameRateEdit->setValue(12.0);
    ASSERT_TRUE(popup->bind(window));
    popup->frameRateEdit->setValue(25.0);
    ASSERT_TRUE(popup->bind(window));
    EXPECT_DOUBLE_EQ(popup->frameRateEdit->value(), 25.0);
    popup->delayEdit->setValue(1.5);
    EXPECT_DOUBLE_EQ(animated->delay, 1.5);
    popup->iterationsEdit->setValue(3);
    EXPECT_EQ(animated->iterations, 3);

    // Without frames a rate is dropped; unbound, nothing is written.
    animated->frameCount = 0;
    popup->frameRateEdit->setValue(50.0);
    EXPECT_DOUBLE_EQ(animated->duration, 0.4);
    popup->unbind();
    popup->transparencyEdit->setValue(90);
    EXPECT_EQ(animated->transparency, 35);
}

TEST_F(HotspotPopup, MouseOverHidesTheRunRowsAndRestartsThePlayback)
{
    makeCurrent(animated);
    ASSERT_TRUE(popup->bind(window));
    const auto playing = [this] {
        animated->loopsDone = 2;
        animated->frame = 7;
        animated->elapsed = 0.03;
        animated->delayLeft = 0.0;
    };
    playing();
    popup->mouseOverAnimBox->setChecked(true);
    EXPECT_EQ(animated->mouseOverAnimation, 1);
    EXPECT_TRUE(popup->delayEdit->isHidden());
    EXPECT_TRUE(popup->iterationsEdit->isHidden());
    EXPECT_TRUE(popup->delayLabel->isHidden());
    EXPECT_TRUE(popup->iterationsLabel->isHidden());
    EXPECT_EQ(animated->loopsDone, 0);
    EXPECT_EQ(animated->frame, 0);
    EXPECT_DOUBLE_EQ(animated->elapsed, 0.0);
    EXPECT_DOUBLE_EQ(animated->delayLeft, 2.5);
    // "Neu starten" plays one run of a mouse-over animation at once.
    playing();
    QTest::mouseClick(popup->updateButton, Qt::LeftButton);
    EXPECT_EQ(animated->frame, 1);
    EXPECT_EQ(animated->loopsDone, 0);

    popup->mouseOverAnimBox->setChecked(false);
    EXPECT_EQ(animated->mouseOverAnimation, 0);
    EXPECT_FALSE(popup->delayEdit->isHidden());
    EXPECT_FALSE(popup->iterationsLabel->isHidden());
    playing();
    QTest::mouseClick(popup->updateButton, Qt::LeftButton);
    EXPECT_EQ(animated->frame, 0);
    EXPECT_DOUBLE_EQ(animated->delayLeft, 2.5);
    // Reopening a mouse-over animation shows its rows hidden.
    animated->mouseOverAnimation = 1;
    ASSERT_TRUE(popup->bind(window));
    EXPECT_TRUE(popup->mouseOverAnimBox->isChecked());
    EXPECT_TRUE(popup->delayEdit->isHidden());
}

TEST_F(HotspotPopup, RightClicksResetAndTheDesignRecoloursTheCaptions)
{
    makeCurrent(animated);
    ASSERT_TRUE(popup->bind(window));
    popup->iterationsEdit->setValue(5);
    rightClick(popup->frameRateLabel);
    EXPECT_DOUBLE_EQ(popup->frameRateEdit->value(), 24.0);
    EXPECT_DOUBLE_EQ(animated->duration, 10.0 / 24.0);
    rightClick(popup->iterationsLabel);
    EXPECT_EQ(popup->iterationsEdit->value(), 0);
    EXPECT_EQ(popup->iterationsEdit->text(), QStringLiteral("∞"));
    EXPECT_EQ(animated->iterations, 0);

    const bool dark = vdr::appSettings.form.winDarkMode4;
    const std::vector<QLabel*> labels = {popup->transparencyLabel, popup->hoverTransparencyLabel,
                                         popup->frameWidthLabel,   popup->frameHeightLabel,
                                         popup->framesLabel,       popup->frameRateLabel,
                                         popup->delayLabel,        popup->iterationsLabel};
    for (bool on : {true, false, true}) {
        vdr::appSettings.form.winDarkMode4 = on;
        QEvent change(QEvent::PaletteChange);
        QApplication::sendEvent(popup, &change);
        for (QLabel* label : labels) {
            EXPECT_TRUE(label->text().contains(on ? "color:#d0d0d0;" : "color:#303030;"))
                << label->objectName().toStdString() << " " << on;
            EXPECT_FALSE(label->text().contains(on ? "#303030" : "#d0d0d0")) << label->objectName().toStdString();
        }
    }
    // A disabled caption is plain.
    popup->delayLabel->setEnabled(false);
    EXPECT_EQ(popup->delayLabel->text(), QStringLiteral("Verzögerung:"));
    vdr::appSettings.form.winDarkMode4 = dark;
}

TEST_F(HotspotPopup, TheMenuFitsTheGroupsAndItsHidingDropsTheBinding)
{
    menu = vdr::createHsConfigMenu(popup, nullptr);
    popup = nullptr; // the menu's action owns it now
    auto* config = qobject_cast<HsConfigWidget*>(
        static_cast<QWidgetAction*>(menu->actions().at(0))->defaultWidget());
    ASSERT_NE(config, nullptr);
    QPushButton button(QStringLiteral("Konfiguration"));
    button.show();
    EXPECT_FALSE(config->open(window, menu, &button));
    EXPECT_FALSE(menu->isVisible());

    std::array<int, 2> heights {};
    const std::array<HotspotEntry*, 2> items {animated, still};
    for (size_t i = 0; i < 2; ++i) {
        makeCurrent(items[i]);
        ASSERT_TRUE(config->open(window, menu, &button));
        QApplication::processEvents();
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(menu->forwardTarget, window->canvas);
        EXPECT_EQ(menu->forwardViewport, window->canvas->viewport());
        heights[i] = menu->height();
        korvane::test::saveTestScreen(menu->grab().toImage(), i == 0 ? "hotspot-popup-animated.png"
                                                                     : "hotspot-popup-still.png");
        menu->hide();
        QApplication::processEvents();
        EXPECT_EQ(config->hotspot, nullptr);
        EXPECT_EQ(config->panorama, nullptr);
        EXPECT_EQ(config->window, nullptr);
        EXPECT_EQ(menu->forwardTarget, nullptr);
    }
    // The still hotspot's menu holds only the transparency rows.
    EXPECT_LT(heights[1] + 100, heights[0]);
}

// The icon menu as the hotspot tool builds it, opened with the mouse and the
// keyboard: every icon is drawn, and a chosen icon hands out its data.
TEST(HotspotIconMenu, OpensWithMouseAndKeyboardAndDrawsEveryIcon)
{
    ToolboxHotspots panel(nullptr);
    vdr::PopupMenu menu;
    QMenu* statics = menu.addMenu(QStringLiteral("Statische Icons"));
    statics->addActions(panel.staticIconActions);
    QMenu* animations = menu.addMenu(QStringLiteral("Animierte Icons"));
    animations->addActions(panel.animatedIconActions);
    QPushButton button(QStringLiteral("Hotspot"));
    QObject::connect(&button, &QPushButton::clicked, &menu,
                     [&] { menu.popup(button.mapToGlobal(QPoint(0, button.height()))); });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(menu.isVisible());
    // Down to "Statische Icons", Right opens it with its first icon active.
    QTest::keyClick(&menu, Qt::Key_Down);
    if (menu.activeAction() != statics->menuAction())
        menu.setActiveAction(statics->menuAction());
    QTest::keyClick(&menu, Qt::Key_Right);
    QApplication::processEvents();
    ASSERT_TRUE(statics->isVisible());

    const QImage picture = statics->grab().toImage().convertToFormat(QImage::Format_RGB32);
    korvane::test::saveTestScreen(picture, "hotspot-icon-menu.png");
    const QRgb background = picture.pixel(picture.width() - 3, picture.height() / 2);
    const int iconSide = statics->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, statics);
    for (QAction* action : panel.staticIconActions) {
        const QRect cell = statics->actionGeometry(action);
        // The icon sits at the cell's left, before the text.
        const QRect iconArea(cell.left(), cell.top(), std::min(cell.width(), iconSide + 8), cell.height());
        int drawn = 0;
        for (int y = iconArea.top(); y <= iconArea.bottom(); ++y)
            for (int x = iconArea.left(); x <= iconArea.right(); ++x)
                drawn += picture.valid(x, y) && picture.pixel(x, y) != background ? 1 : 0;
        EXPECT_GT(drawn, 6) << action->text().toStdString();
    }

    QAction* chosen = nullptr;
    QObject::connect(statics, &QMenu::triggered, [&](QAction* action) { chosen = action; });
    QTest::keyClick(statics, Qt::Key_Down);
    QTest::keyClick(statics, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_NE(chosen, nullptr);
    const QJsonArray data = chosen->data().toJsonArray();
    ASSERT_EQ(data.size(), 3);
    EXPECT_TRUE(data[0].toString().startsWith(QLatin1String(":/hotspots/BMPS/hotspots/")));
    EXPECT_EQ(chosen, panel.staticIconActions[statics->actions().indexOf(chosen)]);
    menu.hide();
}

} // namespace

namespace {

// Grabbed from a real X server in both designs, for a person to look at:
// the two icon submenus with the tool's 32-pixel menu icons, and the popup
// over a document window.
TEST(HotspotToolsOnX, TheIconMenusAndThePopupAreGrabbedInBothDesigns)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
    const bool before = vdr::appSettings.form.winDarkMode4;
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    for (bool dark : {false, true}) {
        vdr::appSettings.form.winDarkMode4 = dark;
        vdr::applyDesign(vdr::appSettings.form.winDarkMode4, nullptr, nullptr);
        const char* design = dark ? "dark" : "light";
        ToolboxHotspots panel(nullptr);
        vdr::MyIconStyle style(vdr::dpiScaleFactor(&guiMainWindow()));
        for (const QList<QAction*>* actions : {&panel.staticIconActions, &panel.animatedIconActions}) {
            QMenu menu;
            menu.setStyle(&style);
            menu.addActions(*actions);
            menu.popup(QPoint(10, 10));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
            QTest::qWait(100);
            const QImage shot = screen->grabWindow(0, menu.x(), menu.y(), menu.width(), menu.height()).toImage();
            EXPECT_FALSE(shot.isNull());
            const std::string name = std::string("hotspot-") + (actions == &panel.staticIconActions ? "static" : "animated")
                                     + "-icons-" + design + "-on-x.png";
            korvane::test::saveTestScreen(shot, name.c_str());
            menu.hide();
        }

        auto* window = new vdr::MDIChildWin(guiMainWindow().mdiArea, L"Hotspots", 0);
        window->show();
        auto entry = std::make_unique<HotspotEntry>();
        entry->kind = 14;
        entry->frameCount = 23;
        entry->duration = 0.92;
        window->panorama()->hotspots->current = entry.get();
        window->panorama()->hotspots->add(std::move(entry));
        auto* popup = new HsConfigWidget();
        vdr::PopupMenu* menu = vdr::createHsConfigMenu(popup, nullptr);
        QPushButton button(QStringLiteral("Konfiguration"));
        button.move(40, 40);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
        ASSERT_TRUE(popup->open(window, menu, &button));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::qWait(100);
        EXPECT_TRUE(popup->frameRateLabel->text().contains(dark ? "#d0d0d0" : "#303030"));
        const QImage shot = screen->grabWindow(0, menu->x(), menu->y(), menu->width(), menu->height()).toImage();
        korvane::test::saveTestScreen(shot, (std::string("hotspot-popup-") + design + "-on-x.png").c_str());
        menu->hide();
        delete menu;
        delete window;
        deliverPostedEvents();
    }
    vdr::appSettings.form.winDarkMode4 = before;
    vdr::applyDesign(vdr::appSettings.form.winDarkMode4, nullptr, nullptr);
}

} // namespace
