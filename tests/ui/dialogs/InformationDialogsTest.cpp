// The geotagging dialog, the panorama and picture information dialogs and
// the overview popup, offscreen over small documents of the main window:
// typed and pasted coordinates, the table rows of every panorama kind, the
// clipboard text, the Exif rows, and the popup's size and placement.

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <locale.h>
#include <locale>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QPainter>
#include <QStandardItemModel>
#include <QToolBar>
#include <QTreeView>
#include <QScreen>
#include <QTest>

#include "ui/GuiTestSupport.h"
#include "ui/ProgramLanguage.h"
#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ExifData.h"
#include "io/GeoLocation.h"
#include "io/ImagePluginHost.h"
#include "io/PanoramaOptions.h"
#include "io/PanoramaMetadata.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "registration/ExposureCorrection.h"
#include "registration/ImageDistortion.h"
#include "panorama/PanoramaState.h"
#include "support/DocumentFixtures.h"
#include "support/TestScreens.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/dialogs/LocationDialog.h"
#include "ui/dialogs/PanoInfoDialog.h"
#include "ui/dialogs/PicInfoDialog.h"
#include "ui/dialogs/PopupOverviewDialog.h"
#include "ui/PanoPreviewThumb.h"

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
        return std::nullopt;
    }
}

// The German number conventions on this thread for a scope, as a German
// environment sets them for the whole process; ok() is false when the
// system lacks the locale.
class GermanThreadNumbers {
public:
    GermanThreadNumbers() : locale_(newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr))
    {
        if (locale_)
            previous_ = uselocale(locale_);
    }
    ~GermanThreadNumbers()
    {
        if (locale_) {
            uselocale(previous_);
            freelocale(locale_);
        }
    }
    GermanThreadNumbers(const GermanThreadNumbers&) = delete;
    GermanThreadNumbers& operator=(const GermanThreadNumbers&) = delete;
    bool ok() const { return locale_ != nullptr; }

private:
    locale_t locale_ = nullptr;
    locale_t previous_ = nullptr;
};

// Documents of the main window, current while a case runs.
class DocumentDialogs : public ::testing::Test {
protected:
    void SetUp() override { guiRecorder().clear(); }
    void TearDown() override
    {
        documents_.closeAll();
        guiRecorder().clear();
    }

    MDIChildWin& open(int32_t kind, int n, int32_t stage) { return documents_.open(kind, n, stage); }

    // The main window is left with no current document.
    void closeCurrentDocument()
    {
        open(vdr::kPanoramaMultiRow, 0, 0);
        delete documents_.windows.back().data();
        ASSERT_EQ(guiMainWindow().currentDocumentWindow(), nullptr);
    }

    korvane::test::TestDocuments documents_;
};

// ---- Geotagging ----------------------------------------------------------------

class Geotagging : public DocumentDialogs {
protected:
    // A shown dialog over a finished document whose location is a German
    // record; skipped when the system lacks the locale.
    void SetUp() override
    {
        DocumentDialogs::SetUp();
        const std::optional<std::locale> german = germanLocale();
        if (!german)
            GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (install locales-all)";
        open(vdr::kPanoramaMultiRow, 2, 12);
        geotag().locale = *german;
        shown = std::make_unique<vdr::LocationDialog>(guiMainWindow().mdiArea);
        shown->show();
    }
    void TearDown() override
    {
        shown.reset();
        DocumentDialogs::TearDown();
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

    std::unique_ptr<vdr::LocationDialog> shown;
};

TEST_F(Geotagging, TypedCoordinatesAreReadInEveryFormAndShownAgain)
{
    vdr::LocationDialog& dialog = *shown;
    struct Case {
        const char* name;
        bool latitude;
        QString text;
        double value;
        const wchar_t* label;
    };
    const Case cases[] = {
        {"no marks", true, QStringLiteral("N 40 41 21,3"), 40.68925, L"40\u00B0 41' 21,30\" N "},
        {"decimal minutes without a letter read as a number", true, QStringLiteral("40° 41,355'"), 40.0,
         L"40\u00B0 0' 0,00\" N "},
        {"a seconds mark alone fails the degrees form", true, QStringLiteral("40° 41\" N"), 40.0,
         L"40\u00B0 0' 0,00\" N "},
        {"no range check", true, QStringLiteral("95"), 95.0, L"95\u00B0 0' 0,00\" N "},
        {"west longitude", false, QStringLiteral("W74° 2' 40,2\""), -74.0445, L"74\u00B0 2' 40,20\" W "},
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
    vdr::LocationDialog& dialog = *shown;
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
    vdr::LocationDialog& dialog = *shown;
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
    vdr::LocationDialog& dialog = *shown;
    dialog.hide();
    geotag().latitude = 12.5;
    geotag().longitude = 8.25;
    geotag().positionValid = true;
    geotag().direction = 90.0;
    geotag().directionValid = true;
    geotag().altitude = 420.0;
    geotag().altitudeValid = true;
    dialog.show(); // takes the location again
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
    shown->hide();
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
    shown->hide();
    closeCurrentDocument();
    vdr::LocationDialog dialog(guiMainWindow().mdiArea);
    dialog.show();
    deliverPostedEvents();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
}

// ---- Panorama information ----------------------------------------------------------

class PanoramaInformation : public DocumentDialogs {
protected:
    // The table as the dialog shows it for the current document.
    struct Table {
        std::vector<QString> labels;
        std::vector<QString> values;
        int fileListRow = -1;
        QString label(int row) const { return labels.at(size_t(row)); }
        QString value(int row) const { return values.at(size_t(row)); }
        // The value of the first row with the label; "?" for none.
        QString valueOf(const char* label) const
        {
            for (size_t i = 0; i < labels.size(); ++i)
                if (labels[i] == QString::fromUtf8(label))
                    return values[i];
            return QStringLiteral("?");
        }
        int rowOf(const char* label) const
        {
            for (size_t i = 0; i < labels.size(); ++i)
                if (labels[i] == QString::fromUtf8(label))
                    return int(i);
            return -1;
        }
        int emptyRows() const
        {
            int n = 0;
            for (size_t i = 0; i < labels.size(); ++i)
                n += labels[i].isEmpty() && values[i].isEmpty();
            return n;
        }
    };
    static Table table()
    {
        vdr::PanoInfoDialog dialog(guiMainWindow().mdiArea);
        dialog.show();
        Table t;
        EXPECT_NE(dialog.model, nullptr);
        if (!dialog.model)
            return t;
        EXPECT_EQ(dialog.ui.treeView->model(), dialog.model);
        for (int r = 0; r < dialog.model->rowCount(); ++r) {
            t.labels.push_back(dialog.model->index(r, 0).data().toString());
            t.values.push_back(dialog.model->index(r, 1).data().toString());
        }
        t.fileListRow = dialog.fileListRow;
        // Every value shows whole (the French lens parameters ran past the
        // value column): the dialog grows until the longest fits, as far as
        // the screen allows.
        QTreeView& view = *dialog.ui.treeView;
        const bool fits = view.viewport()->width() - view.columnWidth(0) >=
                          static_cast<QAbstractItemView&>(view).sizeHintForColumn(1);
        const bool screenWide = dialog.width() >= dialog.screen()->availableGeometry().width() - 40;
        EXPECT_TRUE(fits || screenWide) << "the dialog is " << dialog.width() << " wide";
        dialog.reject();
        return t;
    }
    static void render(vdr::PanoramaBase& pano, int32_t w, int32_t h, uint32_t pixelType = vdr::kPixelRgba8)
    {
        pano.result = std::make_unique<KvRenderer::StreamImage>(w, h, pixelType, false, 0);
    }
    static void setRange(vdr::PanoramaBase& pano, double panFrom, double panTo, double tiltFrom, double tiltTo)
    {
        const double range[4] = {panFrom, panTo, tiltFrom, tiltTo};
        std::memcpy(&pano.angleRange.extent, range, sizeof range);
    }
};

TEST_F(PanoramaInformation, AMultiRowPanoramaBeforeItsRenderLeavesFiveRowsEmpty)
{
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 2, 11);
    vdr::PanoramaBase& pano = *window.panorama();
    pano.options->focalLength = 24.0;
    pano.options->hdrMode = 0;
    auto& multi = static_cast<vdr::PanoramaMultiRow&>(pano);
    // The views used: one per exposure stack, or without stacks one per
    // selected image.
    struct Used {
        std::vector<std::vector<int32_t>> stacks;
        size_t selected;
        const char* shown;
    };
    for (const Used& c : {Used{{}, 2, "2/2"}, Used{{}, 1, "1/2"}, Used{{{0}, {1}}, 2, "2/2"}}) {
        SCOPED_TRACE(c.shown);
        multi.hdrProperties.stacks = c.stacks;
        multi.selectedImages.clear();
        for (size_t i = 0; i < c.selected; ++i)
            multi.selectedImages.append(pano.images[i]);
        EXPECT_EQ(table().valueOf("Verwendete Bilder"), QString::fromUtf8(c.shown));
    }
    // Both images are one exposure bracket: one view is used.
    multi.hdrProperties.stacks = {{0, 1}};
    const Table t = table();
    const int cm = pano.colorManagement ? 1 : 0;
    ASSERT_EQ(t.labels.size(), size_t(2 + 16 + cm));
    const std::vector<QString> labels = {
        "Panorama fertiggestellt", "Größe (Pixel)", "Anzahl Pixel", "Dateigröße unkomprimiert", "Brennweite",
        "Objektiv-Parameter [a,b,c,d,x,y]", "Vignettierungsparameter [v1,v2,v3]", "Verwendete Bilder", "HDR-Modus", ""};
    const std::vector<QString> values = {"nein", "-", "-", "-", "24.00 mm", "[-,-,-,-,-,-]", "[-,-,-]", "1/2",
                                         "nicht aktiv", ""};
    for (size_t r = 0; r < labels.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(t.label(int(r)), labels[r]);
        EXPECT_EQ(t.value(int(r)), values[r]);
    }
    for (const char* absent : {"Horizontaler Bildwinkel (HFOV)", "Vertikaler Bildwinkel (VFOV)",
                               "Bereich vertikales Sichtfeld", "Input-Farbtiefe", "Projektion", "Seitenverhältnis"})
        EXPECT_EQ(t.rowOf(absent), -1) << absent;
    EXPECT_EQ(t.fileListRow, 10 + cm);
    EXPECT_EQ(t.label(t.fileListRow), QStringLiteral("Dateinamen Einzelbilder"));
    EXPECT_EQ(t.label(t.fileListRow + 2), QStringLiteral("  Bild 2"));
    EXPECT_EQ(t.emptyRows(), 5 + 1); // the explanation row holds an empty text too

    // The clipboard leaves the empty rows out.
    vdr::PanoInfoDialog dialog(guiMainWindow().mdiArea);
    dialog.show();
    QTest::mouseClick(dialog.ui.ClipboardButton, Qt::LeftButton);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    // Name, blank line, the filled rows, and the empty text after the last line end.
    EXPECT_EQ(lines.size(), 2 + int(t.labels.size()) - 6 + 1);
    EXPECT_EQ(lines.front(), QStringLiteral("Name: Reise"));
    EXPECT_TRUE(lines.back().isEmpty());
    dialog.reject();
}

TEST_F(PanoramaInformation, RenderedSizesCountsAndAspectRatiosWriteNumbersAsTheWidgetsLocale)
{
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 1, 12);
    vdr::PanoramaBase& pano = *window.panorama();
    setRange(pano, -180.0, 180.0, -45.5, 44.5);
    struct Case {
        int32_t w, h;
        uint32_t pixelType;
        const char *size, *pixels, *bytes, *aspect;
    };
    const Case cases[] = {
        {1000, 1000, vdr::kPixelRgba8, "1000x1000", "1.00 Mio", "2.86 MB", "1:1"},
        {1024, 1024, vdr::kPixelRgba8, "1024x1024", "1.05 Mio", "3.00 MB", "1:1"},
        {512, 512, vdr::kPixelRgba8, "512x512", "262144", "768.00 kB", "1:1"},
        {999, 1000, vdr::kPixelRgba8, "999x1000", "999000", "2.86 MB", "1.0:1.00"},
        {8000, 4000, vdr::kPixelRgba16, "8000x4000", "32.00 Mio", "183.11 MB", "2.00:1.0"},
        {4000, 8000, vdr::kPixelRgba8, "4000x8000", "32.00 Mio", "91.55 MB", "1.0:2.00"},
    };
    // The numbers as the widgets' locale writes them (a decimal comma in
    // French, and in German under the ui_german_numbers run's LC_ALL),
    // never as the process's C locale: German thread numbers change
    // nothing.
    const QLocale saved;
    for (const char* run : {"as set", "German thread numbers", "French widgets"}) {
        std::optional<GermanThreadNumbers> numbers;
        if (run[0] == 'G') {
            numbers.emplace();
            if (!numbers->ok()) {
                std::printf("locale de_DE.UTF-8 is not installed (install locales-all); case skipped\n");
                continue;
            }
        }
        if (run[0] == 'F')
            QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        const auto shown = [](const char* text) {
            return QString::fromUtf8(text).replace(QLatin1Char('.'), QLocale().decimalPoint());
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.size) + " " + run);
            render(pano, c.w, c.h, c.pixelType);
            const Table t = table();
            EXPECT_EQ(t.valueOf("Panorama fertiggestellt"), QStringLiteral("ja"));
            EXPECT_EQ(t.valueOf("Größe (Pixel)"), QString::fromUtf8(c.size));
            EXPECT_EQ(t.valueOf("Anzahl Pixel"), shown(c.pixels));
            EXPECT_EQ(t.valueOf("Dateigröße unkomprimiert"), shown(c.bytes));
            EXPECT_EQ(t.valueOf("Seitenverhältnis"), shown(c.aspect));
            EXPECT_EQ(t.valueOf("Horizontaler Bildwinkel (HFOV)"), shown("360.00°"));
            EXPECT_EQ(t.valueOf("Vertikaler Bildwinkel (VFOV)"), shown("90.00°"));
            EXPECT_EQ(t.valueOf("Bereich vertikales Sichtfeld"), shown("-45.50 bis 44.50°"));
            EXPECT_EQ(t.valueOf("Input-Farbtiefe"), QStringLiteral("8 Bit/Kanal (integer)"));
            EXPECT_EQ(t.emptyRows(), 1); // only the HDR explanation
        }
        QLocale::setDefault(saved);
    }
    pano.result.reset();
}

TEST_F(PanoramaInformation, SingleRowAndDocumentRows)
{
    struct Case {
        const char* name;
        int32_t kind;
        int images;
        bool full360, imported;
        const char *focal, *used, *projection;
        int usedRow;
    };
    const Case cases[] = {
        {"single-row", vdr::kPanoramaSingleRow, 3, false, false, "35.00 mm", "3", "Sphärisch", 10},
        {"full circle", vdr::kPanoramaSingleRow, 12, true, false, "35.00 mm", "11", "Sphärisch", 10},
        {"imported", vdr::kPanoramaSingleRow, 1, false, true, "-", "1", "Sphärisch", 10},
        {"document", vdr::kPanoramaPlanar, 2, false, false, "-", "2", "-", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MDIChildWin& window = open(c.kind, c.images, 12);
        vdr::PanoramaBase& pano = *window.panorama();
        pano.options->focalLength = 35.0;
        pano.options->layout.fullCircle = c.full360;
        pano.options->layout.spherical = 1;
        if (auto* single = dynamic_cast<vdr::singlerow::PanoramaSingleRow*>(&pano))
            single->importedPanorama = c.imported;
        setRange(pano, 0.0, 120.0, -20.0, 20.0);
        render(pano, 3000, 1000);
        const Table t = table();
        const bool document = c.kind == vdr::kPanoramaPlanar;
        EXPECT_EQ(t.valueOf("Größe (Pixel)"), QStringLiteral("3000x1000"));
        EXPECT_EQ(t.valueOf("Brennweite"), QString::fromUtf8(c.focal));
        EXPECT_EQ(t.valueOf("Horizontaler Bildwinkel (HFOV)"), document ? "-" : QStringLiteral("120.00°"));
        EXPECT_EQ(t.valueOf("Vertikaler Bildwinkel (VFOV)"), document ? "-" : QStringLiteral("40.00°"));
        EXPECT_EQ(t.valueOf("Bereich vertikales Sichtfeld"), document ? "-" : QStringLiteral("-20.00 bis 20.00°"));
        EXPECT_EQ(t.rowOf("Verwendete Bilder"), c.usedRow);
        EXPECT_EQ(t.valueOf("Verwendete Bilder"), QString::fromUtf8(c.used));
        EXPECT_EQ(t.rowOf("Objektiv-Parameter [a,b,c,d,x,y]"), document ? -1 : 8);
        EXPECT_EQ(t.valueOf("Projektion"), QString::fromUtf8(c.projection));
        EXPECT_EQ(t.valueOf("Seitenverhältnis"), QStringLiteral("3.00:1.0"));
        EXPECT_EQ(t.rowOf("HDR-Modus"), -1);
        pano.result.reset();
    }
}

TEST_F(PanoramaInformation, HdrModesAndLensParameters)
{
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 1, 11);
    vdr::PanoramaBase& pano = *window.panorama();
    struct Case {
        int32_t mode;
        const char *text, *explanation;
    };
    const Case cases[] = {
        {0, "nicht aktiv", ""},
        {1, "Exposure Fusion", "(Belichtungsfusion der Belichtungsreihen, dann Panorama erstellen)"},
        {2, "Echtes HDR", "(HDR-Merge der Belichtungsreihen, dann Panorama erstellen)"},
        {3, "Exposure Fusion aus einzelnen Belichtungen", "(unterschiedliche Varianten eines Bildes zusammenführen)"},
        {4, "nicht aktiv", ""},
        {5, "Exposure Fusion", "(jede Belichtung zusammenfügen, dann Belichtungsfusion)"},
        {6, "Echtes HDR", "(jede Belichtung zusammenfügen, dann HDR-Merge)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        pano.options->hdrMode = c.mode;
        const Table t = table();
        const int row = t.rowOf("HDR-Modus");
        ASSERT_GE(row, 0);
        EXPECT_EQ(t.value(row), QString::fromUtf8(c.text));
        EXPECT_TRUE(t.label(row + 1).isEmpty());
        EXPECT_EQ(t.value(row + 1), QString::fromUtf8(c.explanation));
    }

    vdr::InputImage& first = *pano.images[0];
    first.geometry.distortion.reset();
    if (first.geometry.exposure)
        first.geometry.exposure->vignettingEnabled = false;
    Table t = table();
    EXPECT_EQ(t.valueOf("Objektiv-Parameter [a,b,c,d,x,y]"), QStringLiteral("[-,-,-,-,-,-]"));
    EXPECT_EQ(t.valueOf("Vignettierungsparameter [v1,v2,v3]"), QStringLiteral("[-,-,-]"));

    // Square and tall work images show the first shift pair, wide ones the second.
    auto distortion = std::make_unique<vdr::KvRegistration::ImageDistortion>();
    distortion->a = 0.01;
    distortion->b = -0.02;
    distortion->c = 0.03;
    distortion->d = 0.98;
    distortion->shiftX = 0.1;
    distortion->shiftY = 0.2;
    distortion->shiftXWide = -0.3;
    distortion->shiftYWide = -0.4;
    first.geometry.distortion = std::move(distortion);
    if (!first.geometry.exposure)
        first.geometry.exposure = std::make_unique<vdr::KvRegistration::ExposureCorrection>();
    first.geometry.exposure->vignettingEnabled = true;
    first.geometry.exposure->vignetting[0] = 0.5f;
    first.geometry.exposure->vignetting[1] = -0.25f;
    first.geometry.exposure->vignetting[2] = 0.125f;
    t = table();
    EXPECT_EQ(t.valueOf("Objektiv-Parameter [a,b,c,d,x,y]"),
              QStringLiteral("[0.0100, -0.0200, 0.0300, 0.9800, 0.1000, 0.2000]"));
    EXPECT_EQ(t.valueOf("Vignettierungsparameter [v1,v2,v3]"), QStringLiteral("[0.5000, -0.2500, 0.1250]"));
    first.workImage->resetGeometry(32, 16);
    t = table();
    EXPECT_EQ(t.valueOf("Objektiv-Parameter [a,b,c,d,x,y]"),
              QStringLiteral("[0.0100, -0.0200, 0.0300, 0.9800, -0.3000, -0.4000]"));
    // Where the decimal point is a comma, a semicolon parts the values.
    const QLocale shown;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    t = table();
    QLocale::setDefault(shown);
    EXPECT_EQ(t.valueOf("Objektiv-Parameter [a,b,c,d,x,y]"),
              QStringLiteral("[0,0100; -0,0200; 0,0300; 0,9800; -0,3000; -0,4000]"));
    EXPECT_EQ(t.valueOf("Vignettierungsparameter [v1,v2,v3]"), QStringLiteral("[0,5000; -0,2500; 0,1250]"));
}

TEST_F(PanoramaInformation, TheCopyButtonPutsTheTableOnTheClipboard)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 2, 12);
    vdr::PanoramaBase& pano = *window.panorama();
    render(pano, 8000, 4000);
    pano.images[0]->image->sourceInfo.source.path = L"/fotos/berg-1.jpg";
    for (const wchar_t* name : {L"Berg", L""}) {
        pano.name = name;
        QGuiApplication::clipboard()->clear();
        guiRecorder().modalAnswers.push_back([](QDialog& shown) {
            auto& dialog = static_cast<vdr::PanoInfoDialog&>(shown);
            dialog.show();
            QTest::mouseClick(dialog.ui.ClipboardButton, Qt::LeftButton);
            QTest::mouseClick(dialog.ui.OkButton, Qt::LeftButton);
            EXPECT_FALSE(dialog.isVisible());
            return dialog.result();
        });
        w.on_actionPanoProps_triggered();
        ASSERT_EQ(guiRecorder().modalRuns.back(), QStringLiteral("vdr::PanoInfoDialog"));
        const QString text = QGuiApplication::clipboard()->text();
        const QString rows = QStringLiteral("Panorama fertiggestellt: ja\r\nGröße (Pixel): 8000x4000\r\n");
        if (*name)
            EXPECT_TRUE(text.startsWith(QStringLiteral("Name: Berg\r\n\r\n") + rows)) << text.toStdString();
        else
            EXPECT_TRUE(text.startsWith(rows)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\r\nDateinamen Einzelbilder: \r\n  Bild 1: /fotos/berg-1.jpg\r\n")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("  Bild 2: \r\n"))) << text.toStdString();
    }
    pano.result.reset();
}

// French chosen in the preferences on a system whose numbers are English
// (the test runs under the C locale): the properties write French decimal
// commas, the aspect ratio's included; the automatic language keeps the
// system's points.
TEST_F(PanoramaInformation, AChosenFrenchWritesDecimalCommasWhateverTheSystem)
{
    vdr::KorvaneQT& w = guiMainWindow();
    MDIChildWin& window = open(vdr::kPanoramaMultiRow, 2, 12);
    vdr::PanoramaBase& pano = *window.panorama();
    render(pano, 8960, 4000);
    const auto shownValue = [&w](const QString& label) {
        QString value = QStringLiteral("?");
        guiRecorder().modalAnswers.push_back([&value, label](QDialog& shown) {
            auto& dialog = static_cast<vdr::PanoInfoDialog&>(shown);
            dialog.show();
            for (int r = 0; dialog.model && r < dialog.model->rowCount(); ++r)
                if (dialog.model->index(r, 0).data().toString() == label)
                    value = dialog.model->index(r, 1).data().toString();
            QTest::mouseClick(dialog.ui.OkButton, Qt::LeftButton);
            return dialog.result();
        });
        QMetaObject::invokeMethod(w.ui->menuPanorama, "aboutToShow");
        EXPECT_TRUE(w.ui->actionPanoProps->isEnabled());
        w.ui->actionPanoProps->trigger();
        QMetaObject::invokeMethod(w.ui->menuPanorama, "aboutToHide");
        return value;
    };
    const struct {
        const char* language; // null: the automatic entry
        const char *label, *aspect;
    } cases[] = {
        {"fr", "Rapport d'aspect", "2,24:1,0"},
        {"en", "Aspect ratio", "2.24:1.0"},
        {nullptr, "Seitenverhältnis", "2.24:1.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language ? c.language : "automatic");
        korvane::test::ProgramLanguage language;
        if (c.language)
            language.install(c.language);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(shownValue(QString::fromUtf8(c.label)), QString::fromUtf8(c.aspect));
        language.restore();
    }
    pano.result.reset();
}

TEST_F(PanoramaInformation, WithoutADocumentTheDialogClosesItself)
{
    closeCurrentDocument();
    vdr::PanoInfoDialog dialog(guiMainWindow().mdiArea);
    dialog.show();
    deliverPostedEvents();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.model, nullptr);
    EXPECT_EQ(dialog.fileListRow, -1);
}

// ---- Picture information ----------------------------------------------------------

class PictureInformation : public DocumentDialogs {
protected:
    void SetUp() override
    {
        DocumentDialogs::SetUp();
        MDIChildWin& window = open(vdr::kPanoramaMultiRow, 0, 1);
        pano = window.panorama();
        savedCm = std::move(pano->colorManagement);
    }
    void TearDown() override
    {
        pano->colorManagement = std::move(savedCm);
        DocumentDialogs::TearDown();
    }
    // An image of the type whose second image is w x h; with `work` its
    // work image is half that size.
    vdr::InputImage* add(uint32_t pixelType, int32_t w, int32_t h, bool work)
    {
        auto* image = new vdr::InputImage(std::make_unique<vdr::PanoImage>(w, h, pixelType));
        if (work)
            image->workImage = std::make_unique<vdr::PanoImage>(w / 2, h / 2, pixelType);
        image->image->sourceInfo.source.path = L"/fotos/bild.tif";
        pano->images.append(image);
        return image;
    }
    static std::vector<std::pair<QString, QString>> rows(vdr::PicInfoDialog& dialog)
    {
        std::vector<std::pair<QString, QString>> out;
        for (int r = 0; r < dialog.model->rowCount(); ++r)
            out.emplace_back(dialog.model->index(r, 0).data().toString(), dialog.model->index(r, 1).data().toString());
        return out;
    }

    vdr::PanoramaBase* pano = nullptr;
    std::unique_ptr<vdr::ColorManagement> savedCm;
};

TEST_F(PictureInformation, FileSizeAndDepthOfEveryKind)
{
    struct Case {
        const char* name;
        uint32_t pixelType;
        bool work, colorManagement;
        const char *size, *depth, *profile;
    };
    const Case cases[] = {
        {"8-bit with work image", vdr::kPixelRgba8, true, false, "20x10 Pixel", "8 Bit/Kanal (integer)", nullptr},
        {"16-bit without work image", vdr::kPixelRgba16, false, false, "40x20 Pixel", "16 Bit/Kanal (integer)",
         nullptr},
        {"float with colour management", vdr::kPixelRgbaFloat, true, true, "20x10 Pixel", "32 Bit/Kanal (float)",
         "Internes HDR-Profil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.colorManagement)
            pano->colorManagement = std::make_unique<vdr::ColorManagement>();
        else
            pano->colorManagement.reset();
        vdr::PicInfoDialog dialog(guiMainWindow().mdiArea, pano, int(pano->images.size()));
        dialog.image = add(c.pixelType, 40, 20, c.work);
        dialog.image->image->sourceInfo.source.header.entryIndex = -1;
        dialog.show();
        const auto r = rows(dialog);
        ASSERT_EQ(r.size(), c.profile ? 5u : 4u);
        EXPECT_EQ(r[0], std::make_pair(QStringLiteral("Dateiname"), QStringLiteral("/fotos/bild.tif")));
        EXPECT_EQ(r[1], std::make_pair(QStringLiteral("Dateityp"), QStringLiteral("n\\a")));
        EXPECT_EQ(r[2], std::make_pair(QStringLiteral("Bildgröße"), QString::fromUtf8(c.size)));
        EXPECT_EQ(r[3], std::make_pair(QStringLiteral("Farbtiefe"), QString::fromUtf8(c.depth)));
        if (c.profile) {
            EXPECT_EQ(r[4], std::make_pair(QStringLiteral("Farbprofil"), QString::fromUtf8(c.profile)));
        }
        dialog.reject();
    }
}

TEST_F(PictureInformation, AKnownFormatShowsItsName)
{
    const vdr::ImagePluginHost* host = vdr::imagePluginHost();
    if (!host || host->formatName(0).empty()) {
        std::printf("no image plug-in host with formats; case skipped\n");
        return;
    }
    vdr::PicInfoDialog dialog(guiMainWindow().mdiArea);
    dialog.image = add(vdr::kPixelRgba8, 8, 8, true);
    dialog.image->image->sourceInfo.source.header.entryIndex = 0;
    dialog.panorama = pano;
    dialog.show();
    EXPECT_EQ(rows(dialog)[1].second, QString::fromUtf8(host->formatName(0).c_str()));
    dialog.reject();
}

TEST_F(PictureInformation, ExifTagsFollowTheirHeadingInListOrder)
{
    for (bool colorManagement : {false, true}) {
        SCOPED_TRACE(colorManagement ? "colour management" : "none");
        if (colorManagement)
            pano->colorManagement = std::make_unique<vdr::ColorManagement>();
        else
            pano->colorManagement.reset();
        vdr::PicInfoDialog dialog(guiMainWindow().mdiArea);
        dialog.panorama = pano;
        dialog.image = add(vdr::kPixelRgba8, 8, 8, true);
        auto exif = std::make_unique<vdr::ExifData>();
        for (int i = 0; i < 30; ++i) {
            vdr::ExifTag tag;
            tag.tag = uint32_t(100 + i);
            tag.name = "Tag " + std::to_string(i);
            tag.text = i == 7 ? std::string("Caf\xE9") : std::to_string(i * 3);
            exif->tags.push_back(tag);
        }
        dialog.image->metadata.exif = std::move(exif);
        dialog.show();
        const auto r = rows(dialog);
        const size_t heading = colorManagement ? 5 : 4;
        ASSERT_EQ(r.size(), heading + 1 + 30);
        EXPECT_EQ(r[heading].first, QStringLiteral("EXIF Daten"));
        EXPECT_TRUE(r[heading].second.isEmpty());
        EXPECT_TRUE(dialog.model->index(int(heading), 0).data(Qt::FontRole).value<QFont>().bold());
        EXPECT_TRUE(dialog.model->index(int(heading), 1).data(Qt::BackgroundRole).canConvert<QBrush>());
        for (int i = 0; i < 30; ++i) {
            EXPECT_EQ(r[heading + 1 + size_t(i)].first, QString::fromStdString("Tag " + std::to_string(i)));
            EXPECT_EQ(r[heading + 1 + size_t(i)].second,
                      i == 7 ? QStringLiteral("Café") : QString::number(i * 3));
        }
        dialog.reject();
    }

    // An empty tag list shows no section.
    vdr::PicInfoDialog dialog(guiMainWindow().mdiArea);
    pano->colorManagement.reset();
    dialog.image = add(vdr::kPixelRgba8, 8, 8, true);
    dialog.image->metadata.exif = std::make_unique<vdr::ExifData>();
    dialog.show();
    EXPECT_EQ(rows(dialog).size(), 4u);
    dialog.reject();
}

TEST_F(PictureInformation, WithoutAnImageTheDialogClosesItself)
{
    vdr::PicInfoDialog dialog(guiMainWindow().mdiArea, pano, 5);
    EXPECT_EQ(dialog.image, nullptr);
    dialog.show();
    deliverPostedEvents();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.ui.treeView->model(), nullptr);
}

// ---- Overview popup ------------------------------------------------------------------

TEST(OverviewPopupSize, FitsEightyPercentOfTheMainWindowToThePanorama)
{
    struct Case {
        const char* name;
        int mainWidth, width, height;
        bool optimised;
        int w, h;
    };
    const Case cases[] = {
        {"wide single-row", 1000, 6000, 1000, false, 800, 133},
        {"narrow main window", 400, 4000, 2000, false, 400, 200},
        {"tall panorama", 1000, 1000, 4000, false, 100, 400},
        {"optimised multi-row", 1000, 9000, 1000, true, 800, 400},
        {"optimised multi-row in a wide window", 2400, 3000, 3000, true, 800, 400},
        {"small panorama at its own size", 1000, 300, 100, false, 300, 100},
        {"no canvas yet", 1000, 0, 0, false, 800, 400},
        {"no canvas height", 1000, 6000, 0, false, 800, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vdr::PopupOverviewDialog::popupSize(c.mainWidth, c.width, c.height, c.optimised), QSize(c.w, c.h));
    }
}

class OverviewPopup : public DocumentDialogs {
protected:
    void SetUp() override
    {
        DocumentDialogs::SetUp();
        vdr::KorvaneQT& w = guiMainWindow();
        savedGeometry_ = w.geometry();
        savedState_ = w.windowState();
        w.setWindowState(Qt::WindowNoState);
    }
    void TearDown() override
    {
        popup.close();
        vdr::KorvaneQT& w = guiMainWindow();
        w.setGeometry(savedGeometry_);
        w.setWindowState(savedState_);
        DocumentDialogs::TearDown();
    }
    // A document whose canvas is the rendered result of w x h: its images
    // hold no pixels.
    vdr::PanoramaBase& document(int32_t kind, int32_t stage, int32_t w, int32_t h)
    {
        vdr::PanoramaBase& pano = *open(kind, 2, stage).panorama();
        for (vdr::InputImage* image : pano.images)
            image->workImage->resetGeometry(16, 16);
        if (w > 0)
            pano.result = std::make_unique<KvRenderer::StreamImage>(w, h, vdr::kPixelRgba8, false, 0);
        // The tool bars for this document, as its activation sets them (the
        // panel is probed away elsewhere), and the main window's layout
        // after them: its narrowest width follows them.
        vdr::KorvaneQT& main = guiMainWindow();
        const auto probe = std::exchange(main.workflowPanelProbe, nullptr);
        main.updateWorkflowPanel(0);
        main.workflowPanelProbe = probe;
        deliverPostedEvents();
        return pano;
    }
    static void showPopup(int mainWidth)
    {
        vdr::KorvaneQT& w = guiMainWindow();
        w.resize(mainWidth, 700);
        QApplication::processEvents();
        vdr::overviewPopup->show();
        QApplication::processEvents();
    }

    // The main window's popup, made at its first show.
    static vdr::PopupOverviewDialog& mainWindowPopup()
    {
        if (!vdr::overviewPopup)
            vdr::overviewPopup = new vdr::PopupOverviewDialog(&guiMainWindow());
        return *vdr::overviewPopup;
    }

    vdr::PopupOverviewDialog& popup = mainWindowPopup();
    QRect savedGeometry_;
    Qt::WindowStates savedState_;
};

TEST_F(OverviewPopup, SitsOnTheThumbnailToolBarWithAFreshThumbnailAtEveryShow)
{
    vdr::KorvaneQT& w = guiMainWindow();
    vdr::PanoramaBase& pano = document(vdr::kPanoramaSingleRow, 12, 6000, 1000);
    showPopup(1000);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.size(), QSize(800, 133));
    EXPECT_EQ(popup.x(), (w.width() - 800) / 2 + w.x());
    EXPECT_EQ(popup.y(), w.ui->thumbnailToolBar->mapToGlobal(QPoint(0, 0)).y());
    ASSERT_NE(popup.thumbnail, nullptr);
    EXPECT_EQ(popup.thumbnail->parentWidget(), &popup);
    EXPECT_TRUE(popup.thumbnail->isVisible());
    EXPECT_EQ(popup.thumbnail->geometry(), popup.rect());
    QPointer<vdr::PanoPreviewThumb> first = popup.thumbnail;

    popup.close();
    pano.result = std::make_unique<KvRenderer::StreamImage>(4000, 2000, vdr::kPixelRgba8, false, 0);
    showPopup(400); // as narrow as the main window gets
    EXPECT_EQ(popup.size(), vdr::PopupOverviewDialog::popupSize(w.width(), 4000, 2000, false));
    EXPECT_EQ(popup.width(), 2 * popup.height());
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(popup.thumbnail, nullptr);
    popup.close();
    pano.result.reset();
}

TEST_F(OverviewPopup, MultiRowPanoramasAndMissingCanvases)
{
    struct Case {
        const char* name;
        int32_t kind, stage, w, h;
        QSize size;
    };
    const Case cases[] = {
        {"optimised multi-row", vdr::kPanoramaMultiRow, 5, 12000, 1000, QSize(800, 400)},
        {"rendered multi-row", vdr::kPanoramaMultiRow, 12, 12000, 1000, QSize(800, 400)},
        {"single-row before the first stitch, no canvas", vdr::kPanoramaSingleRow, 1, 0, 0, QSize(800, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vdr::PanoramaBase& pano = document(c.kind, c.stage, c.w, c.h);
        showPopup(1200);
        EXPECT_EQ(popup.size(), c.size);
        EXPECT_NE(popup.thumbnail, nullptr);
        popup.close();
        pano.result.reset();
    }
}

TEST_F(OverviewPopup, ADocumentWithoutImagesShowsAnEmptyPopup)
{
    open(vdr::kPanoramaMultiRow, 0, 0);
    showPopup(1000);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.thumbnail, nullptr);
    popup.close();
    closeCurrentDocument();
    showPopup(1000);
    EXPECT_EQ(popup.thumbnail, nullptr);
}

TEST_F(OverviewPopup, ClosesOnADoubleClickAndWhenAnotherWindowBecomesActive)
{
    vdr::KorvaneQT& w = guiMainWindow();
    vdr::PanoramaBase& pano = document(vdr::kPanoramaSingleRow, 12, 3000, 1000);
    showPopup(1000);
    ASSERT_TRUE(popup.isVisible());
    QTest::mouseDClick(&popup, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(popup.isVisible());

    showPopup(1000);
    ASSERT_TRUE(popup.isVisible());
    // The offscreen platform takes the popup's activation before the
    // window is on the screen, which the application does not see.
    if (!QApplication::activeWindow())
        QApplication::setActiveWindow(&popup);
    EXPECT_EQ(QApplication::activeWindow(), &popup);
    // A click into the main window activates it.
    w.activateWindow();
    QApplication::processEvents();
    EXPECT_FALSE(popup.isVisible());
    pano.result.reset();
}

// For a look, over a 1000-pixel main window (offscreen at 96 dpi: on the X
// server's 144 dpi the main window is wider than that): the panorama
// information dialog of a rendered 1200 x 200 single-row panorama, and the main window
// with the overview popup drawn where it sits on the thumbnail tool bar.
TEST_F(OverviewPopup, TheInformationTableAndThePopupOverA1000PixelMainWindowAreGrabbed)
{
    vdr::KorvaneQT& w = guiMainWindow();
    // Six 200 x 200 views side by side: a 1200 x 200 canvas, which the
    // popup shows at 800 x 133.
    MDIChildWin& window = open(vdr::kPanoramaSingleRow, 6, 12);
    vdr::PanoramaBase& pano = *window.panorama();
    for (size_t i = 0; i < pano.images.size(); ++i) {
        auto view = std::make_unique<vdr::PanoImage>(200, 200, vdr::kPixelRgba8);
        for (int32_t y = 0; y < 200; ++y) {
            uint8_t* row = view->getRow(y);
            for (int32_t x = 0; x < 200; ++x) {
                const bool stripe = ((x + y) / 25) % 2 == 0;
                row[4 * x + 0] = uint8_t(stripe ? 40 * i : 230);
                row[4 * x + 1] = uint8_t(stripe ? 120 : 200 - 30 * i);
                row[4 * x + 2] = uint8_t(stripe ? 230 - 35 * i : 90);
                row[4 * x + 3] = 0;
            }
        }
        pano.images[i]->workImage = std::move(view);
    }
    pano.result = std::make_unique<KvRenderer::StreamImage>(1200, 200, vdr::kPixelRgba8, false, 0);
    for (int32_t y = 0; y < 200; ++y) {
        uint8_t* row = pano.result->lockRow(y, false, 0);
        for (int32_t x = 0; x < 1200; ++x) {
            const bool stripe = ((x + y) / 25) % 2 == 0;
            row[4 * x + 0] = uint8_t(stripe ? x / 5 : 230);
            row[4 * x + 1] = uint8_t(stripe ? 120 : 60 + y);
            row[4 * x + 2] = uint8_t(stripe ? 230 - x / 6 : 90);
            row[4 * x + 3] = 0;
        }
        pano.result->unlockRow(y);
    }
    const double range[4] = {0.0, 360.0, -30.0, 30.0};
    std::memcpy(&pano.angleRange.extent, range, sizeof range);

    {
        vdr::PanoInfoDialog info(w.mdiArea);
        info.show();
        QApplication::processEvents();
        ASSERT_NE(info.model, nullptr);
        EXPECT_EQ(info.model->index(1, 1).data().toString(), QStringLiteral("1200x200"));
        korvane::test::saveTestScreen(info.grab().toImage(), "panorama-information.png");
        info.reject();
    }

    showPopup(1000);
    ASSERT_EQ(w.width(), 1000);
    ASSERT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.size(), QSize(800, 133));
    const QPoint toolBar = w.ui->thumbnailToolBar->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(popup.y(), toolBar.y());
    // The main window's own picture, the popup drawn on it at its place.
    QImage picture = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        painter.drawImage(popup.pos() - w.mapToGlobal(QPoint(0, 0)), popup.grab().toImage());
    }
    korvane::test::saveTestScreen(picture, "overview-popup.png");
    popup.close();
    pano.result.reset();
}

} // namespace
