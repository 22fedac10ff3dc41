// The geotagging dialog, the panorama and picture information dialogs and
// the overview popup, offscreen over small documents of the main window:
// typed and pasted coordinates, the table rows of every panorama kind, the
// clipboard text, the Exif rows, and the popup's size and placement.

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "ui/GuiTestSupport.h"
#include "io/GeoLocation.h"
#include "io/PanoramaMetadata.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaState.h"
#include "support/DocumentFixtures.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/dialogs/LocationDialog.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::MDIChildWin;

// The German locale for a record, or none when the system lacks it.
std::optional<std::locale> germanLocale()
{
    try {
        return std::locale("de_DE.UTF-8");
    } catch (const std::runtime_error&) {
        std::printf("locale de_DE.UTF-8 is not installed (install locales-all); case skipped\n");
        return std::nullopt;
    }
}

// Documents of the main window, current while a case runs.
class DocumentDialogs : public ::testing::Test {
protected:
    void SetUp() override { guiRecorder().clear(); }
    void TearDown() override
    {
        vdr::KorvaneQT& w = guiMainWindow();
        w.setCurrentDocumentWindowForTest(nullptr);
        w.closing = true;
        for (QPointer<MDIChildWin>& window : windows_)
            delete window.data();
        w.closing = false;
        deliverPostedEvents();
        guiRecorder().clear();
    }

    // A shown window of the kind with n images at the stage, current for
    // the main window.
    MDIChildWin& open(int32_t kind, int n, int32_t stage)
    {
        vdr::KorvaneQT& w = guiMainWindow();
        auto* window = new MDIChildWin(w.mdiArea, L"Reise", kind);
        windows_.push_back(window);
        korvane::test::addTestImages(*window->panorama(), n);
        window->document()->state.stage = stage;
        window->show();
        w.setCurrentDocumentWindowForTest(window);
        QApplication::processEvents();
        guiRecorder().clear();
        return *window;
    }

    // The main window is left with no current document.
    void closeCurrentDocument()
    {
        open(vdr::kPanoramaMultiRow, 0, 0);
        delete windows_.back().data();
        ASSERT_EQ(guiMainWindow().currentDocumentWindow(), nullptr);
    }

    std::vector<QPointer<MDIChildWin>> windows_;
};

// ---- Geotagging ----------------------------------------------------------------

class Geotagging : public DocumentDialogs {
protected:
    // A German record in a finished document; false when the locale is missing.
    bool openGerman()
    {
        const std::optional<std::locale> german = germanLocale();
        if (!german)
            return false;
        open(vdr::kPanoramaMultiRow, 2, 12);
        geotag().locale = *german;
        return true;
    }
    vdr::GeoLocation& geotag() { return guiMainWindow().currentDocumentWindow()->panorama()->metadata->geotag; }

    // Types the text into the edit as a user does and presses Enter.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

TEST_F(Geotagging, TypedCoordinatesAreReadInEveryFormAndShownAgain)
{
    if (!openGerman())
        return;
    vdr::LocationDialog dialog(guiMainWindow().mdiArea);
    dialog.show();
    struct Case {
        const char* name;
        bool latitude;
        QString text;
        bool ok;
        double value;
        const wchar_t* label;
    };
    const Case cases[] = {
        {"no marks", true, QStringLiteral("N 40 41 21,3"), true, 40.68925, L"40\u00B0 41' 21,30\" N "},
        {"decimal minutes without a letter read as a number", true, QStringLiteral("40° 41,355'"), true, 40.0,
         L"40\u00B0 0' 0,00\" N "},
        {"a seconds mark alone fails the degrees form", true, QStringLiteral("40° 41\" N"), true, 40.0,
         L"40\u00B0 0' 0,00\" N "},
        {"no range check", true, QStringLiteral("95"), true, 95.0, L"95\u00B0 0' 0,00\" N "},
        {"west longitude", false, QStringLiteral("W74° 2' 40,2\""), true, -74.0445, L"74\u00B0 2' 40,20\" W "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* edit = c.latitude ? dialog.latitudeEdit : dialog.longitudeEdit;
        type(edit, c.text);
        const double value = c.latitude ? dialog.location.latitude : dialog.location.longitude;
        EXPECT_NEAR(value, c.value, 1e-9);
        EXPECT_TRUE(dialog.location.positionValid);
        EXPECT_TRUE(dialog.location.positionChanged);
        QLabel* label = c.latitude ? dialog.latitudeLabel : dialog.longitudeLabel;
        EXPECT_EQ(label->text().toStdWString(), c.label);
        EXPECT_EQ(edit->text().toStdWString(),
                  c.latitude ? dialog.location.latitudeText() : dialog.location.longitudeText());
    }
    EXPECT_TRUE(guiRecorder().prompts.empty());
    dialog.reject();
}

TEST_F(Geotagging, AMapLinkInTheLongitudeFieldFillsBothFields)
{
    if (!openGerman())
        return;
    vdr::LocationDialog dialog(guiMainWindow().mdiArea);
    dialog.show();
    type(dialog.longitudeEdit, QStringLiteral("https://www.google.com/maps/@40.68925,-74.0445,17z"));
    EXPECT_NEAR(dialog.location.latitude, 40.68925, 1e-12);
    EXPECT_NEAR(dialog.location.longitude, -74.0445, 1e-12);
    EXPECT_EQ(dialog.latitudeEdit->text(), QStringLiteral("40,68925000°"));
    EXPECT_EQ(dialog.longitudeEdit->text(), QStringLiteral("-74,04450000°"));
    EXPECT_EQ(dialog.longitudeLabel->text(), QStringLiteral("74° 2' 40,20\" W "));
    dialog.reject();
}

TEST_F(Geotagging, DirectionsComeOntoTheCircleWithTheirCompassNames)
{
    if (!openGerman())
        return;
    vdr::LocationDialog dialog(guiMainWindow().mdiArea);
    dialog.show();
    struct Case {
        QString text;
        double direction;
        const char* edit;
        const char* name;
    };
    const Case cases[] = {
        {QStringLiteral("-45"), 315.0, "315,00°", "Nordwest"}, {QStringLiteral("-10"), 350.0, "350,00°", "Norden"},
        {QStringLiteral("725,4"), 5.0, "5,00°", "Norden"},      {QStringLiteral("360"), 360.0, "360,00°", "Norden"},
        {QStringLiteral("-360"), 0.0, "0,00°", "Norden"},       {QStringLiteral("90,5"), 90.5, "90,50°", "Osten"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        type(dialog.directionEdit, c.text);
        EXPECT_NEAR(dialog.location.direction, c.direction, 1e-5);
        EXPECT_TRUE(dialog.location.directionValid);
        EXPECT_EQ(dialog.directionEdit->text(), QString::fromUtf8(c.edit));
        EXPECT_EQ(dialog.directionLabel->text(), QString::fromUtf8(c.name));
    }
    dialog.reject();
}

TEST_F(Geotagging, UnreadableTextsAreRefusedWithTheOldValueShownAgain)
{
    if (!openGerman())
        return;
    geotag().latitude = 12.5;
    geotag().longitude = 8.25;
    geotag().positionValid = true;
    geotag().direction = 90.0;
    geotag().directionValid = true;
    geotag().altitude = 420.0;
    geotag().altitudeValid = true;
    vdr::LocationDialog dialog(guiMainWindow().mdiArea);
    dialog.show();
    EXPECT_EQ(dialog.altitudeEdit->text(), QStringLiteral("420,00 m"));
    struct Case {
        QLineEdit* edit;
        const char* message;
        QString shown;
    };
    const Case cases[] = {
        {dialog.latitudeEdit, "Kein gültiger Wert für Längen-/Breitengrad.", QStringLiteral("12,50000000°")},
        {dialog.longitudeEdit, "Kein gültiger Wert für Längen-/Breitengrad.", QStringLiteral("8,25000000°")},
        {dialog.directionEdit, "Die Richtung muss eine Gradzahl zwischen 0 und 360 sein.", QStringLiteral("90,00°")},
        {dialog.altitudeEdit, "Die Höhe muss eine Zahl in Metern sein.", QStringLiteral("420,00 m")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        guiRecorder().prompts.clear();
        type(c.edit, QStringLiteral("abc"));
        ASSERT_EQ(guiRecorder().prompts.size(), 1u);
        EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Fehler!"));
        EXPECT_EQ(guiRecorder().prompts[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(guiRecorder().prompts[0].icon, QMessageBox::Critical);
        EXPECT_EQ(c.edit->text(), c.shown);
    }
    EXPECT_FALSE(dialog.location.positionChanged);
    EXPECT_FALSE(dialog.location.directionChanged);
    EXPECT_FALSE(dialog.location.altitudeChanged);

    // Cleared fields clear their values and count as changed.
    type(dialog.altitudeEdit, QString());
    EXPECT_FALSE(dialog.location.altitudeValid);
    EXPECT_TRUE(dialog.location.altitudeChanged);
    EXPECT_EQ(dialog.location.altitude, 0.0);
    EXPECT_TRUE(dialog.altitudeEdit->text().isEmpty());
    type(dialog.latitudeEdit, QString());
    EXPECT_FALSE(dialog.location.positionValid);
    EXPECT_TRUE(dialog.location.positionChanged);
    EXPECT_TRUE(dialog.latitudeLabel->text().isEmpty());
    dialog.reject();
}

TEST_F(Geotagging, TheCommandStoresTheTypedLocationOnlyWhenAccepted)
{
    if (!openGerman())
        return;
    vdr::KorvaneQT& w = guiMainWindow();
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        guiRecorder().modalAnswers.push_back([accept](QDialog& shown) {
            auto& dialog = static_cast<vdr::LocationDialog&>(shown);
            dialog.show();
            type(dialog.latitudeEdit, QStringLiteral("N 40 41 21,3"));
            EXPECT_EQ(dialog.latitudeLabel->text(), QStringLiteral("40° 41' 21,30\" N "));
            QPushButton* button =
                dialog.buttonBox->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_FALSE(dialog.isVisible());
            return dialog.result();
        });
        w.on_actionGeotag_triggered();
        EXPECT_EQ(guiRecorder().modalRuns.back(), QStringLiteral("vdr::LocationDialog"));
        EXPECT_EQ(geotag().positionChanged, accept);
        EXPECT_NEAR(geotag().latitude, accept ? 40.68925 : 0.0, 1e-9);
        EXPECT_EQ(geotag().positionValid, accept);
    }
}

TEST_F(Geotagging, WithoutADocumentTheDialogClosesItself)
{
    closeCurrentDocument();
    vdr::LocationDialog dialog(guiMainWindow().mdiArea);
    dialog.show();
    deliverPostedEvents();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
}

} // namespace
