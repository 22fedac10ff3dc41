// The viewer settings widget: filling its controls from the settings and
// storing them back.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>

#include "SettingsWidgetContext.h"
#include "WebtourGuiApp.h"
#include "webtour/AppletSettings.h"
#include "webtour/InteractiveSettingsWidget.h"

namespace {

using webtour::AppletSettings;
using webtour::ContextMenuItem;
using webtour::InteractiveSettingsWidget;

struct SettingsWidgetFixture : ::testing::Test {
    static void SetUpTestSuite() { webtour::test::ensureGuiApp(); }
    webtour::test::SettingsWidgetContext context;
};

// Every mapped field away from its default, at values the controls hold.
AppletSettings filledRecord()
{
    AppletSettings s;
    s.TextColor = 0x123456;
    s.ShadowColor = 0xABCDEF;
    s.BackgroundColor = 0x010203;
    s.ShowHotspots = false;
    s.MouseMode = 0;
    s.TouchMode = 0;
    s.ZoomMode = 1;
    s.AddToolbar = false;
    s.ShowToolbar = false;
    s.HideOnInactivity = true;
    s.AddCloseButton = true;
    s.CloseButtonAction = 2;
    s.CloseButtonUrl = L"https://example.org/zurück";
    s.CloseButtonJavaScript = L"history.back();\nreturn 1;";
    s.Position = 3;
    s.TBDesign = 6;
    s.PlayButton = false;
    s.ShowToolbarFullscreen = false;
    s.ShowArrowButtons = false;
    s.ShowZoomButtons = false;
    s.AddGyro = true;
    s.GyroEnabled = true;
    s.GyroButton = true;
    s.ShowInfoBox = true;
    s.AddAudioButton = true;
    s.HotspotsButton = true;
    s.Title = L"Größter Platz";
    s.ShortDescription = L"Kurz";
    s.InfoHTML = L"<b>Info</b>";
    s.InfoGlobal = true;
    s.AutoPlay = true;
    s.Reference = true;
    s.PanRate = -3.25;
    s.TiltRate = 1.5;
    s.PanRate1 = 12.75;
    s.TiltRate1 = -4;
    s.ZoomRate = 1.5;
    s.Restart = 7.25;
    s.ReturnToLevel = false;
    s.LittlePlanetIntro = true;
    s.LogoImage = L"/home/u/logo.png";
    s.LogoURL = L"https://example.org";
    s.Sound = L"/home/u/wind.ogg";
    s.AudioAutoplay = false;
    s.AudioLoop = false;
    s.AudioGlobal = true;
    s.ShowWebGLWarning = true;
    s.ExtensionJSON = true;
    s.AddVrMode = true;
    s.VrGamepadEnabled = false;
    s.VrDisplayType = 1;
    s.AddGallery = true;
    s.GalleryButtons = 2;
    s.GalleryPosition = 1;
    s.GalleryThumbnailVisible = true;
    s.GallerySlideshow = true;
    s.GallerySlideDuration = 12.5;
    s.AddMap = true;
    s.MapVisible = false; // the gallery's thumbnails take its place
    s.MapHideOnMarker = false;
    s.MapRadar = false;
    s.MapZoomControls = false;
    s.MapTypeControls = false;
    s.MapPosition = 1;
    s.MapType = 3;
    s.MapZoom = 12;
    s.GmAPIKey = L"AIzaKEY-0123456789";
    s.AddOrientation = true;
    s.PositionNorth = true;
    s.OrientationElement = 9;
    s.OrientationElementPosition = 2;
    s.AddContextMenu = false;
    s.outputScale = 35;
    s.contextMenu = {{1, L"", L""}, {0, L"", L""}, {2, L"", L""},        {3, L"", L""}, {0, L"", L""},
                     {7, L"Mein Eintrag", L"alert('ä');"}, {0, L"", L""}, {4, L"", L""}, {0, L"", L""},
                     {5, L"", L""}};
    return s;
}

TEST_F(SettingsWidgetFixture, ApplyThenStoreReproducesEveryMappedField)
{
    const AppletSettings filled = filledRecord();
    AppletSettings record = filled;
    InteractiveSettingsWidget widget(&record);
    record = AppletSettings{}; // every field must come back from the controls
    // A person clicks through every category first.
    widget.show();
    QListWidget* rows = widget.ui.catList;
    for (int row = 0; row < rows->count(); ++row) {
        if (rows->item(row)->isHidden())
            continue;
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(row)).center());
        EXPECT_EQ(widget.ui.tabWidget->currentIndex(), row);
    }
    widget.storeSettings();
    EXPECT_TRUE(record == filled);
    EXPECT_EQ(record.contextMenu, filled.contextMenu);
    EXPECT_EQ(record.Title, filled.Title);
    EXPECT_EQ(record.PanRate, filled.PanRate);
    EXPECT_EQ(record.GmAPIKey, filled.GmAPIKey);
}

TEST_F(SettingsWidgetFixture, DefaultsSurviveTheRoundTrip)
{
    AppletSettings record;
    AppletSettings expected = record;
    InteractiveSettingsWidget widget(&record);
    widget.storeSettings();
    // Without a sound the audio button is not offered, so it is stored off.
    expected.AddAudioButton = false;
    EXPECT_TRUE(record == expected);
}

TEST_F(SettingsWidgetFixture, ScaleIndexFollowsTheStoredPercent)
{
    const struct {
        int stored, index, back;
    } cases[] = {{100, 0, 100}, {97, 0, 100}, {50, 10, 50}, {10, 18, 10}, {5, 18, 10}, {36, 12, 40}};
    for (const auto& c : cases) {
        AppletSettings record;
        record.outputScale = c.stored;
        InteractiveSettingsWidget widget(&record);
        EXPECT_EQ(widget.ui.scaleBox->currentIndex(), c.index) << c.stored;
        widget.storeSettings();
        EXPECT_EQ(record.outputScale, c.back) << c.stored;
    }
}

TEST_F(SettingsWidgetFixture, OnlyTheChosenReferenceTakesTheRates)
{
    AppletSettings record;
    record.Reference = false;
    record.PanRate = 2.0;
    record.PanRate1 = 8.0;
    InteractiveSettingsWidget widget(&record);
    EXPECT_DOUBLE_EQ(widget.ui.autoPanEdit->value(), 2.0);
    widget.ui.autoPanEdit->setValue(5.5);
    widget.storeSettings();
    EXPECT_DOUBLE_EQ(record.PanRate, 5.5);
    EXPECT_DOUBLE_EQ(record.PanRate1, 8.0);
}

TEST_F(SettingsWidgetFixture, ItemsNeedTheirTextAndSound)
{
    AppletSettings record;
    record.ShowInfoBox = true;
    record.AddAudioButton = true;
    record.InfoHTML.clear();
    record.Sound.clear();
    InteractiveSettingsWidget widget(&record);
    EXPECT_EQ(widget.ui.tbButtonsList->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(widget.ui.tbButtonsList->item(5)->checkState(), Qt::Unchecked);
    widget.storeSettings();
    EXPECT_FALSE(record.ShowInfoBox);
    EXPECT_FALSE(record.AddAudioButton);
}

TEST_F(SettingsWidgetFixture, AClickTogglesOnlyUsableItems)
{
    AppletSettings record;
    record.PlayButton = false;
    InteractiveSettingsWidget widget(&record);
    QListWidget* list = widget.ui.tbButtonsList;
    EXPECT_FALSE(list->item(2)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(list->item(5)->flags() & Qt::ItemIsEnabled);
    emit list->itemClicked(list->item(0));
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    emit list->itemClicked(list->item(5));
    EXPECT_EQ(list->item(5)->checkState(), Qt::Unchecked);
    // The items follow the text and the sound when their page is shown.
    widget.ui.soundFile->setText("wind.ogg");
    widget.ui.infoTextEdit->setPlainText("Text");
    widget.ui.catList->setCurrentRow(3);
    EXPECT_TRUE(list->item(2)->flags() & Qt::ItemIsEnabled);
    emit list->itemClicked(list->item(5));
    emit list->itemClicked(list->item(2));
    widget.storeSettings();
    EXPECT_TRUE(record.PlayButton);
    EXPECT_TRUE(record.AddAudioButton);
    EXPECT_TRUE(record.ShowInfoBox);
    // Emptied later, an item is withdrawn at the next refresh but keeps its
    // check mark.
    widget.ui.soundFile->clear();
    widget.ui.catList->setCurrentRow(4);
    widget.ui.catList->setCurrentRow(3);
    EXPECT_FALSE(list->item(5)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(list->item(5)->checkState(), Qt::Checked);
    emit list->itemClicked(list->item(5));
    EXPECT_EQ(list->item(5)->checkState(), Qt::Checked);
}

TEST_F(SettingsWidgetFixture, OnlyTheChosenCloseActionsFieldShows)
{
    AppletSettings record;
    InteractiveSettingsWidget widget(&record);
    widget.show();
    for (int action : {0, 1, 2, 0}) {
        widget.ui.closeButtonActionBox->setCurrentIndex(action);
        EXPECT_EQ(widget.ui.historyCloseLabel->isVisibleTo(widget.ui.panoCloseButton), action == 0) << action;
        EXPECT_EQ(widget.ui.closeUrlEdit->isVisibleTo(widget.ui.panoCloseButton), action == 1) << action;
        EXPECT_EQ(widget.ui.closeJavaScriptEdit->isVisibleTo(widget.ui.panoCloseButton), action == 2) << action;
    }
}

TEST_F(SettingsWidgetFixture, UnavailableCategoriesSayWhy)
{
    AppletSettings record;
    InteractiveSettingsWidget widget(&record);
    widget.setCategoryAvailable(10, false);
    QListWidgetItem* item = widget.ui.catList->item(10);
    EXPECT_FALSE(item->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(item->toolTip(), QString::fromUtf8("nicht verfügbar bei einem 2D-Zoom-Bild"));
    widget.setCategoryAvailable(10, true);
    EXPECT_TRUE(item->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(item->toolTip().isEmpty());
}

TEST_F(SettingsWidgetFixture, TheCategoryListSwitchesThePage)
{
    AppletSettings record;
    InteractiveSettingsWidget widget(&record);
    EXPECT_EQ(widget.ui.catList->currentRow(), 0);
    for (int row : {11, 13, 3, 0}) {
        widget.ui.catList->setCurrentRow(row);
        EXPECT_EQ(widget.ui.tabWidget->currentIndex(), row);
    }
    EXPECT_EQ(widget.objectName(), "interactivesettingswidget");
    // The widget is its form as well.
    EXPECT_EQ(widget.qt_metacast("Ui::interactivesettingswidget"), static_cast<Ui::interactivesettingswidget*>(&widget));
    EXPECT_EQ(widget.qt_metacast("webtour::InteractiveSettingsWidget"), &widget);
}

// The general, control bar and map pages of a filled widget, grabbed for a
// person to look at. The run on an X server (webtour_xvfb) names its
// pictures after the platform, beside those of the offscreen run.
TEST_F(SettingsWidgetFixture, PagesAreGrabbedForLooking)
{
    AppletSettings record = filledRecord();
    InteractiveSettingsWidget widget(&record);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const QString folder = QStringLiteral(KORVANE_TEST_RESULTS "/webtour");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString platform = QGuiApplication::platformName();
    const QString suffix = platform == "offscreen" ? QString() : "-" + platform;
    const struct {
        int row;
        const char* name;
    } pages[] = {{0, "settings-general"}, {3, "settings-toolbar"}, {11, "settings-map"}};
    for (const auto& page : pages) {
        widget.ui.catList->setCurrentRow(page.row);
        const QPixmap shot = widget.grab();
        EXPECT_EQ(shot.size(), widget.size());
        EXPECT_TRUE(shot.save(folder + "/" + page.name + suffix + ".png")) << page.name;
    }
}

} // namespace
