// The poster dialog on a recording print device: the page layout (units,
// borders, grid, positions, page rectangles, labels), the [Print] settings,
// zoom and fit, printer setup, the first layout on show and the state
// without a printer; and the toolkit's device writing a PDF file.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>

#include "app/ProgramFolders.h"
#include "color/ColorManagement.h"
#include "color/InternalCMS.h"
#include "color/PostProcessTonemap.h"
#include "color/TonemapSettings.h"
#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "platform/Locale.h"
#include "support/RecordingPrintDevice.h"
#include "support/StreamImageTestSupport.h"
#include "support/TestEnvironment.h"
#include "support/TestScreens.h"
#include "ui/GuiTestSupport.h"
#include "ui/poster/PrintPosterDialog.h"
#include "ui/poster/PrinterChoice.h"
#include "ui/poster/QtPrintDevice.h"

// Rectangles compared and printed by the checks.
namespace vdr {

static bool operator==(const trect& a, const trect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static std::ostream& operator<<(std::ostream& out, const trect& r)
{
    return out << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
}

} // namespace vdr

namespace {

namespace fs = std::filesystem;
using korvane::test::RecordingPrintDevice;
using vdr::trect;
using vdr::PrintPosterDialog;

struct DeviceShape {
    int32_t width = 4800;
    int32_t height = 6800;
    int32_t dpiX = 600;
    int32_t dpiY = 600;
    bool present = true;
};

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PosterDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        korvane::test::guiRecorder().clear();
        korvane::test::ensureImageSystem();
        german_ = vdr::platform::testing::setUserLocale("de_DE.UTF-8");
        ini_ = fs::path(vdr::settingsFolderPath()) / "Korvane.INI";
        hadIni_ = fs::exists(ini_);
        if (hadIni_)
            savedIni_ = fileText(ini_);
        fs::remove(ini_);
        vdr::testing::forgetChosenPrinter();
        vdr::testing::setPrintDeviceSource([this]() -> std::unique_ptr<vdr::platform::PrintDevice> {
            if (!shape.present)
                return nullptr;
            return std::make_unique<RecordingPrintDevice>(shape.width, shape.height, shape.dpiX, shape.dpiY);
        });
    }
    void TearDown() override
    {
        dialog.reset();
        vdr::testing::setPrintDeviceSource({});
        vdr::platform::testing::setUserLocale("");
        fs::remove(ini_);
        if (hadIni_)
            std::ofstream(ini_, std::ios::binary) << savedIni_;
        korvane::test::guiRecorder().clear();
    }

    PrintPosterDialog& open(int32_t imageWidth, int32_t imageHeight, int initialColumns = 2)
    {
        image = std::make_unique<KvRenderer::StreamImage>(imageWidth, imageHeight, 4, false, 0);
        dialog = std::make_unique<PrintPosterDialog>(nullptr, image.get(), nullptr, initialColumns, nullptr, nullptr);
        return *dialog;
    }

    void writeIni(const std::string& text) { std::ofstream(ini_, std::ios::binary) << text; }

    // Places the image at the poster's origin with the given size and lays
    // the grid out for it.
    static void place(PrintPosterDialog& d, int32_t width, int32_t height)
    {
        d.placement.left = 0;
        d.placement.top = 0;
        d.placement.right = width;
        d.placement.bottom = height;
        d.createPageButtons();
    }

    DeviceShape shape;
    std::unique_ptr<KvRenderer::StreamImage> image;
    std::unique_ptr<PrintPosterDialog> dialog;
    fs::path ini_;
    bool hadIni_ = false;
    bool german_ = false;
    std::string savedIni_;
};

// ---- Layout ----------------------------------------------------------------------

TEST_F(PosterDialog, EnteredSizesBecomeDevicePixelsAndShowOnePixelMore)
{
    const struct {
        int unit;
        double entered;
        int32_t width;  // device pixels
        int32_t height; // by the 2 : 1 image
        double shownWidth;
        double shownHeight;
    } cases[] = {
        {0, 100.0, 2362, 1181, 100.03, 50.04}, // 100 mm = 2362.2 pixels
        {1, 2.0, 1200, 600, 2.0, 1.0},         // (1200 + 1) / 600 in
        {0, 0.1, 8, 8, 0.38, 0.38},            // raised to 8 pixels, the height to 8 too
    };
    PrintPosterDialog& d = open(200, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        d.unitBox->setCurrentIndex(c.unit);
        d.widthEdit->setValue(c.entered);
        EXPECT_EQ(d.placement.right - d.placement.left, c.width);
        EXPECT_EQ(d.placement.bottom - d.placement.top, c.height);
        // The other field follows at once; the entered one keeps the entry
        // until the fields are refreshed.
        EXPECT_DOUBLE_EQ(d.widthEdit->value(), c.entered);
        EXPECT_DOUBLE_EQ(d.heightEdit->value(), c.shownHeight);
        d.unitBox->setCurrentIndex(1 - c.unit);
        d.unitBox->setCurrentIndex(c.unit);
        EXPECT_DOUBLE_EQ(d.widthEdit->value(), c.shownWidth);
        EXPECT_DOUBLE_EQ(d.heightEdit->value(), c.shownHeight);
    }
}

TEST_F(PosterDialog, BorderBeyondAThirdOfThePageIsCutAndShownRounded)
{
    PrintPosterDialog& d = open(200, 100);
    // 1000 mm is cut to a third of 4800 pixels, 1600 pixels = 67.7333 mm;
    // the field's two decimals are what the border keeps.
    d.leftBorderEdit->setValue(1000);
    EXPECT_DOUBLE_EQ(d.leftBorderEdit->value(), 67.73);
    EXPECT_DOUBLE_EQ(d.borderLeft, 67.73);
    EXPECT_EQ(d.printableArea().left, 1599);
    // The 8 mm borders elsewhere: 188.98 pixels each.
    EXPECT_EQ(d.printableArea(), (trect{1599, 188, 4800 - 188, 6800 - 188}));
}

TEST_F(PosterDialog, LimitedTopBorderStaysPutWhenResolutionsDiffer)
{
    shape.dpiY = 300;
    PrintPosterDialog& d = open(200, 100);
    d.topBorderEdit->setValue(1000);
    const double limited = d.borderTop;
    // Borders are measured across the page: 2266 pixels at 600 dpi.
    EXPECT_DOUBLE_EQ(limited, 95.93);
    EXPECT_LE(d.printableArea().top, 6800 / 3);
    d.limitBorders();
    d.limitBorders();
    EXPECT_DOUBLE_EQ(d.borderTop, limited);
    EXPECT_LE(d.printableArea().top, 6800 / 3);
}

TEST_F(PosterDialog, GridCountsPagesStartedByTheImage)
{
    PrintPosterDialog& d = open(200, 100);
    const trect area = d.printableArea();
    const int32_t pw = area.right - area.left;
    const int32_t ph = area.bottom - area.top;
    const struct {
        int32_t width, height, columns, rows;
    } cases[] = {{2 * pw, 100, 2, 1}, {2 * pw + 1, 100, 3, 1}, {pw, ph, 1, 1}, {8, ph + 1, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        place(d, c.width, c.height);
        EXPECT_EQ(d.columns, c.columns);
        EXPECT_EQ(d.rows, c.rows);
        EXPECT_EQ(d.pageCheckBoxes.size(), c.columns * c.rows);
    }
}

TEST_F(PosterDialog, PositionsShareTheFreeSpaceOfTheGrid)
{
    PrintPosterDialog& d = open(200, 100);
    const trect area = d.printableArea();
    const int32_t pw = area.right - area.left;
    const int32_t ph = area.bottom - area.top;
    place(d, 2 * pw + 1, 100);
    ASSERT_EQ(d.columns, 3);
    const int32_t half = (pw - 1) / 2;
    const int32_t halfDown = (ph - 100) / 2;
    const struct {
        int position;
        int32_t left, top;
    } cases[] = {{0, 0, 0},           {1, 0, halfDown},    {2, 0, 2 * halfDown}, {4, half, halfDown},
                 {6, 2 * half, 0},    {8, 2 * half, 2 * halfDown}, {9, half, halfDown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        d.applyPosition(c.position);
        EXPECT_EQ(d.placement.left, c.left);
        EXPECT_EQ(d.placement.top, c.top);
        EXPECT_EQ(d.placement.right - d.placement.left, 2 * pw + 1);
    }
    d.applyPosition(0);
    trect imageRect, pageRect;
    d.pageRects(0, 0, imageRect, pageRect, 0);
    EXPECT_EQ(pageRect.left, area.left);
    EXPECT_EQ(pageRect.top, area.top);
}

TEST_F(PosterDialog, TenPercentStepsKeepTheSmallestSize)
{
    PrintPosterDialog& d = open(200, 200);
    place(d, 5, 8);
    d.bigger10Button->click();
    EXPECT_EQ(d.placement.right - d.placement.left, 6);
    place(d, 7, 8);
    d.smaller10Button->click();
    EXPECT_EQ(d.placement.right - d.placement.left, 7);
    place(d, 1000, 1000);
    d.smaller10Button->click();
    EXPECT_EQ(d.placement.right - d.placement.left, 900);
    EXPECT_EQ(d.placement.bottom - d.placement.top, 900);
}

TEST_F(PosterDialog, LaterPagesStartTheirStripInsideTheOverlap)
{
    // Borders of 1.27 mm are 30 pixels at 600 dpi; an image as wide as two
    // printable widths maps one image pixel to one device pixel (the
    // layout reads only the image's size).
    PrintPosterDialog& d = open(200, 100);
    d.placement.imageWidth = 2 * (4800 - 60);
    d.placement.imageHeight = 500;
    for (QDoubleSpinBox* field : {d.leftBorderEdit, d.rightBorderEdit, d.topBorderEdit, d.bottomBorderEdit})
        field->setValue(1.27);
    const trect area = d.printableArea();
    ASSERT_EQ(area, (trect{30, 30, 4770, 6770}));
    const int32_t pw = area.right - area.left;
    place(d, 2 * pw, 500);
    d.applyPosition(0);
    const double overlap = 2 * 0.03937007874015748 * 600; // 2 mm: 47.24 pixels
    trect imageRect, pageRect;
    d.pageRects(0, 0, imageRect, pageRect, overlap);
    EXPECT_EQ(pageRect, (trect{30, 30, 4770, 530}));
    EXPECT_EQ(imageRect, (trect{0, 0, pw - 1, 499}));
    d.pageRects(1, 0, imageRect, pageRect, overlap);
    // The overlap is cut to the 30-pixel border it is printed into.
    EXPECT_EQ(pageRect.left, 0);
    EXPECT_EQ(imageRect.left, pw - 30);
    EXPECT_EQ(imageRect.right, 2 * pw - 1);
    EXPECT_EQ(pageRect.right, 4770);
    // Without overlap (cut marks, glue strips) the page starts at the border.
    d.pageRects(1, 0, imageRect, pageRect, 0);
    EXPECT_EQ(pageRect.left, 30);
    EXPECT_EQ(imageRect.left, pw);
}

TEST_F(PosterDialog, LastPageEndsWithTheImage)
{
    PrintPosterDialog& d = open(333, 77);
    const trect area = d.printableArea();
    const int32_t pw = area.right - area.left;
    place(d, 2 * pw + 500, 400);
    d.applyPosition(0);
    trect imageRect, pageRect;
    d.pageRects(2, 0, imageRect, pageRect, 0);
    EXPECT_EQ(imageRect.right, 332);
    EXPECT_EQ(imageRect.bottom, 76);
    EXPECT_EQ(pageRect.right, area.left + 500);
    EXPECT_EQ(pageRect.bottom, area.top + 400);
}

TEST_F(PosterDialog, LabelsCountPagesAndCheckedPages)
{
    PrintPosterDialog& d = open(200, 100);
    const trect area = d.printableArea();
    place(d, 2 * (area.right - area.left) + 1, 100);
    EXPECT_EQ(d.pagesLabel->text(), QStringLiteral("Seitenzahl: 3 x 1 Seiten"));
    EXPECT_EQ(d.selectedLabel->text(), QStringLiteral("3 Seite(n) ausgewählt"));
    d.pageCheckBoxes[1]->setChecked(false);
    EXPECT_EQ(d.checkedPageCount(), 2);
    EXPECT_EQ(d.selectedLabel->text(), QStringLiteral("2 Seite(n) ausgewählt"));
    QMetaObject::invokeMethod(&d, "on_deselectPagesAction_triggered");
    EXPECT_EQ(d.selectedLabel->text(), QStringLiteral("0 Seite(n) ausgewählt"));
    QMetaObject::invokeMethod(&d, "on_selectAllPagesAction_triggered");
    EXPECT_EQ(d.selectedLabel->text(), QStringLiteral("3 Seite(n) ausgewählt"));
}

// ---- Settings --------------------------------------------------------------------

TEST_F(PosterDialog, SettingsStartAtTheirDefaultsAndAreWrittenOnClose)
{
    EXPECT_TRUE(german_) << "the German locale is missing; numbers were written in the environment's";
    PrintPosterDialog& d = open(200, 100);
    EXPECT_EQ(d.borderLeft, 8.0);
    EXPECT_EQ(d.borderTop, 8.0);
    EXPECT_EQ(d.borderRight, 8.0);
    EXPECT_EQ(d.borderBottom, 8.0);
    EXPECT_EQ(d.borderUnit, 0);
    EXPECT_EQ(d.filler, 0.0);
    EXPECT_EQ(d.leftBorderEdit->maximum(), 1000);
    dialog.reset();
    const std::string text = fileText(ini_);
    for (const char* line : {"BorderLeft=8.0000", "BorderTop=8.0000", "BorderRight=8.0000", "BorderBottom=8.0000",
                             "BorderUnit=0", "Filler=0.0000"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
}

TEST_F(PosterDialog, StoredSettingsAreCorrectedWhenRead)
{
    const struct {
        const char* stored;
        int unit;
        double left, top, filler;
    } cases[] = {
        {"BorderUnit=7\nBorderLeft=-3\nFiller=5\n", 0, 0.0, 8.0, 2.0},
        {"BorderUnit=1\nBorderTop=50\nBorderLeft=abc\n", 1, 0.0, 40.0, 0.0},
        {"BorderUnit=0\nBorderTop=1200\nFiller=1.5\n", 0, 8.0, 1000.0, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        writeIni(std::string("[Print]\n") + c.stored);
        PrintPosterDialog& d = open(200, 100);
        EXPECT_EQ(d.borderUnit, c.unit);
        EXPECT_EQ(d.borderUnitBox->currentIndex(), c.unit);
        EXPECT_DOUBLE_EQ(d.borderLeft, c.left);
        EXPECT_DOUBLE_EQ(d.borderTop, c.top);
        EXPECT_DOUBLE_EQ(d.filler, c.filler);
        dialog.reset();
        fs::remove(ini_);
    }
}

TEST_F(PosterDialog, BorderUnitSwitchConvertsAndRoundsTheBorders)
{
    PrintPosterDialog& d = open(200, 100);
    d.borderUnitBox->setCurrentIndex(1);
    for (QDoubleSpinBox* field : {d.leftBorderEdit, d.rightBorderEdit, d.topBorderEdit, d.bottomBorderEdit}) {
        EXPECT_DOUBLE_EQ(field->value(), 0.31);
        EXPECT_EQ(field->maximum(), 40);
    }
    EXPECT_DOUBLE_EQ(d.borderLeft, 0.31);
    EXPECT_DOUBLE_EQ(d.borderBottom, 0.31);
    d.borderUnitBox->setCurrentIndex(0);
    for (QDoubleSpinBox* field : {d.leftBorderEdit, d.rightBorderEdit, d.topBorderEdit, d.bottomBorderEdit}) {
        EXPECT_DOUBLE_EQ(field->value(), 7.87);
        EXPECT_EQ(field->maximum(), 1000);
    }
    EXPECT_DOUBLE_EQ(d.borderTop, 7.87);
    dialog.reset();
    EXPECT_NE(fileText(ini_).find("BorderLeft=7.8700"), std::string::npos);
}

// ---- Zoom --------------------------------------------------------------------------

TEST_F(PosterDialog, ZoomDoublesUpTo400AndHalvesDownTo12)
{
    PrintPosterDialog& d = open(200, 100);
    const struct {
        int from;
        bool in;
        int steps;
        int to;
    } cases[] = {{100, true, 1, 200}, {100, true, 2, 400}, {100, true, 3, 400}, {300, true, 1, 600},
                 {20, false, 1, 12},  {20, false, 2, 12},  {400, false, 1, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        d.zoomPercent = c.from;
        for (int i = 0; i < c.steps; ++i)
            (c.in ? d.zoomInAction : d.zoomOutAction)->trigger();
        EXPECT_EQ(d.zoomPercent, c.to);
    }
}

TEST(PosterFit, FitZoomTakesTheLongerSideOfTheGrid)
{
    const struct {
        int columns, rows, zoom;
    } cases[] = {{5, 1, 20}, {9, 1, 12}, {1, 1, 100}, {1, 3, 33}, {2, 2, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns * 10 + c.rows);
        EXPECT_EQ(PrintPosterDialog::fitZoomPercent(c.columns, c.rows, 4800, 6800, 1000, 500), c.zoom);
    }
}

// ---- Printer setup, show, no printer ---------------------------------------------

TEST_F(PosterDialog, PrinterSetupKeepsTheGridOfAnEqualPage)
{
    PrintPosterDialog& d = open(200, 100);
    d.show();
    ASSERT_EQ(d.columns, 2);
    QCheckBox* first = d.pageCheckBoxes[0];
    first->setChecked(false);
    auto& recorder = korvane::test::guiRecorder();
    recorder.modalAnswers.push_back([](QDialog&) { return int(QDialog::Accepted); });
    d.printerSetupAction->trigger();
    ASSERT_EQ(recorder.modalRuns.size(), 1u);
    EXPECT_EQ(recorder.modalRuns[0], QStringLiteral("QPrintDialog"));
    EXPECT_EQ(d.columns, 2);
    ASSERT_EQ(d.pageCheckBoxes.size(), 2);
    EXPECT_EQ(d.pageCheckBoxes[0], first);
    EXPECT_FALSE(first->isChecked());

    // A smaller page: the image keeps its size and needs more pages.
    shape = {2400, 3400, 300, 300, true};
    recorder.modalAnswers.push_back([](QDialog&) { return int(QDialog::Accepted); });
    d.printerSetupAction->trigger();
    EXPECT_EQ(d.pageWidthPx, 2400);
    EXPECT_EQ(d.columns, 4);
    EXPECT_EQ(d.rows, 2);
    EXPECT_EQ(d.pageCheckBoxes.size(), 8);
    EXPECT_EQ(d.checkedPageCount(), 8);

    // A cancelled setup changes nothing.
    shape = {4800, 6800, 600, 600, true};
    d.printerSetupAction->trigger();
    EXPECT_EQ(d.pageWidthPx, 2400);
    EXPECT_EQ(d.columns, 4);
}

TEST_F(PosterDialog, FirstShowLaysOutPagesAcrossThenOneDown)
{
    const struct {
        int32_t width, height;
        int initial, columns, rows;
    } cases[] = {{200, 100, 2, 2, 1}, {100, 400, 2, 1, 1}, {300, 100, 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        PrintPosterDialog& d = open(c.width, c.height, c.initial);
        d.show();
        EXPECT_EQ(d.columns, c.columns);
        EXPECT_EQ(d.rows, c.rows);
        EXPECT_EQ(d.pageCheckBoxes.size(), c.columns * c.rows);
        EXPECT_EQ(d.pagesLabel->text(),
                  QStringLiteral("Seitenzahl: %1 x %2 Seiten").arg(c.columns).arg(c.rows));
        EXPECT_GE(d.placement.right - d.placement.left, 8);
        dialog.reset();
    }
}

TEST_F(PosterDialog, WithoutPrinterOnlySetupAndCloseAreOffered)
{
    shape.present = false;
    PrintPosterDialog& d = open(200, 100);
    d.resize(800, 560);
    d.show();
    korvane::test::saveTestScreen(d.grab().toImage(), "poster-dialog-without-printer.png");
    EXPECT_FALSE(d.printerDC);
    // The preview, which has no page to show, says where to choose a
    // printer, over all of it and over the page's check box.
    const auto* hint = d.previewArea->viewport()->findChild<QLabel*>(QStringLiteral("noPrinterHint"));
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(QStringLiteral("'Einrichten...'")));
    EXPECT_TRUE(hint->text().contains(QStringLiteral("PDF-Datei")));
    EXPECT_EQ(hint->geometry(), d.previewArea->viewport()->rect());
    ASSERT_EQ(d.pageCheckBoxes.size(), 1);
    EXPECT_EQ(d.previewArea->viewport()->childAt(d.pageCheckBoxes[0]->geometry().center()), hint);
    EXPECT_EQ(d.pageWidthPx, 0);
    EXPECT_EQ(d.columns, 1);
    EXPECT_EQ(d.rows, 1);
    EXPECT_EQ(d.pagesLabel->text(), QStringLiteral("Seitenzahl: 1 x 1 Seiten"));
    EXPECT_EQ(d.widthEdit->value(), 0.0);
    EXPECT_TRUE(d.printerSetupAction->isEnabled());
    EXPECT_TRUE(d.cancelAction->isEnabled());
    for (QAction* a : {d.printAction, d.pageSizeAction, d.zoomInAction, d.zoomOutAction})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{d.sizeBox, d.borderBox, d.markersBox, d.fillerBox})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Sizes entered still give the smallest image, never a division by 0.
    d.widthEdit->setValue(50);
    d.bigger10Button->click();
    d.pageWidthButton->click();
    EXPECT_EQ(d.columns, 1);

    // A printer chosen in the setup brings the controls back.
    shape.present = true;
    korvane::test::guiRecorder().modalAnswers.push_back([](QDialog&) { return int(QDialog::Accepted); });
    d.printerSetupAction->trigger();
    ASSERT_TRUE(d.printerDC);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_TRUE(d.printAction->isEnabled());
    EXPECT_TRUE(d.sizeBox->isEnabled());
    EXPECT_EQ(d.pageWidthPx, 4800);
    // The poster had no size without a printer: the first printer lays it
    // out as a first show does, its pages checked for printing.
    EXPECT_EQ(d.columns, 2);
    EXPECT_EQ(d.rows, 1);
    EXPECT_EQ(d.checkedPageCount(), 2);
    EXPECT_GT(d.widthEdit->value(), 0.0);
    korvane::test::saveTestScreen(d.grab().toImage(), "poster-dialog-first-printer.png");
}

TEST_F(PosterDialog, CloseRejects)
{
    PrintPosterDialog& d = open(200, 100);
    d.show();
    d.cancelAction->trigger();
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
    EXPECT_FALSE(d.isVisible());
}

TEST_F(PosterDialog, SeenWithAThreeByTwoGrid)
{
    PrintPosterDialog& d = open(300, 250, 3);
    // A gradient with a dark frame, so the preview shows where each page's
    // part lies.
    for (int32_t y = 0; y < 250; ++y) {
        uint8_t* row = image->lockRow(y, false, 0);
        for (int32_t x = 0; x < 300; ++x) {
            const bool frame = x < 6 || y < 6 || x >= 294 || y >= 244;
            row[4 * x] = uint8_t(frame ? 30 : 255 - y);
            row[4 * x + 1] = uint8_t(frame ? 30 : 120);
            row[4 * x + 2] = uint8_t(frame ? 30 : x * 255 / 300);
            row[4 * x + 3] = 0;
        }
        image->unlockRow(y);
    }
    d.show();
    // 561.8 mm: 13270 pixels across three printable widths of 4424, and
    // 11058 down two printable heights of 6424.
    d.widthEdit->setValue(561.8);
    d.unitBox->setCurrentIndex(0);
    QMetaObject::invokeMethod(&d, "on_unitBox_currentIndexChanged", Q_ARG(int, 0));
    d.pageCheckBoxes[4]->setChecked(false);
    EXPECT_EQ(d.pagesLabel->text(), QStringLiteral("Seitenzahl: 3 x 2 Seiten"));
    EXPECT_EQ(d.selectedLabel->text(), QStringLiteral("5 Seite(n) ausgewählt"));
    EXPECT_DOUBLE_EQ(d.widthEdit->value(), 561.81);
    EXPECT_TRUE(d.zoomInAction->text().isEmpty());
    EXPECT_EQ(d.zoomInAction->toolTip(), QStringLiteral("Ansicht vergrößern"));
    EXPECT_EQ(d.printAction->iconText(), QStringLiteral("Drucken"));
    korvane::test::saveTestScreen(d.grab().toImage(), "poster-dialog.png");
    d.zoomOutAction->trigger();
    korvane::test::saveTestScreen(d.grab().toImage(), "poster-dialog-all-pages.png");
    d.pageControl1->setCurrentIndex(1);
    korvane::test::saveTestScreen(d.grab().toImage(), "poster-dialog-settings.png");
}

// ---- The toolkit's device ----------------------------------------------------------

TEST(QtPrintDevice, WritesPagesToAPdfFile)
{
    const fs::path path = korvane::test::testTempPath("poster-device-test.pdf");
    fs::remove(path);
    {
        auto device = vdr::makePdfPrintDevice(QString::fromStdString(path.string()), 300);
        EXPECT_EQ(device->resolutionX(), 300);
        EXPECT_EQ(device->resolutionY(), 300);
        // A4 less the printer's margins, at 300 dpi.
        EXPECT_GT(device->pageWidthPx(), 2000);
        EXPECT_LT(device->pageWidthPx(), 2481);
        EXPECT_FALSE(device->startPage());
        EXPECT_FALSE(device->stretchBits(0, 0, 10, 10, 0, 0, 1, 1, {}));
        ASSERT_TRUE(device->startDoc(L"Panorama-Bild"));
        EXPECT_TRUE(device->startPage());
        device->setTransparentBackground();
        device->enableColorMatching();
        device->fillRect(100, 100, 600, 400, 0xB0B0B0);
        device->drawLine(100, 500, 900, 500);
        device->drawLine(100, 500, 100, 900);
        // Four quadrants of 4 x 4 pixels, bottom-up: blue and green below
        // red and white.
        uint8_t bits[8 * 8 * 4] = {};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                uint8_t* p = bits + (y * 8 + x) * 4;
                const bool top = y >= 4, right = x >= 4;
                p[0] = uint8_t(!top && !right ? 255 : top && right ? 255 : 0);
                p[1] = uint8_t(!top && right ? 255 : top && right ? 255 : 0);
                p[2] = uint8_t(top ? 255 : 0);
            }
        const vdr::platform::PrintBitmap bitmap{bits, 8, 8, nullptr, 0};
        EXPECT_TRUE(device->stretchBits(1000, 1000, 800, 800, 0, 0, 8, 8, bitmap));
        // The top half alone, below it: red and white.
        EXPECT_TRUE(device->stretchBits(1000, 1900, 800, 400, 0, 4, 8, 4, bitmap));
        EXPECT_FALSE(device->stretchBits(1000, 1000, 800, 800, 1, 0, 8, 8, bitmap));
        EXPECT_TRUE(device->endPage());
        EXPECT_TRUE(device->startPage());
        device->drawLine(10, 10, 300, 300);
        EXPECT_TRUE(device->endPage());
        EXPECT_TRUE(device->endDoc());
        EXPECT_FALSE(device->endDoc());
    }
    const std::string pdf = fileText(path);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    if (const char* keep = std::getenv("KORVANE_KEEP_POSTER_PDF"))
        fs::copy_file(path, keep, fs::copy_options::overwrite_existing);
    fs::remove(path);
}


// ---- Preview ------------------------------------------------------------------------

// The sampler is the dialog's own; these cases drive it directly.
class SamplingDialog : public PrintPosterDialog {
public:
    using PrintPosterDialog::PrintPosterDialog;
    using PrintPosterDialog::UpdatePreviewPic;
};

// A tone mapper that really maps (merged-HDR mode) and encodes into another
// space than the working one, so its output shows that it was used.
struct ToneFixture {
    ToneFixture()
    {
        settings.setDefaults();
        cms.selectColorSpace(1);
        mapper = std::make_unique<vdr::hdr::PostProcessTonemap>(&settings, &hdrMode, &cms);
    }
    vdr::TonemapSettings settings;
    int32_t hdrMode = 2;
    vdr::InternalCMS cms;
    std::unique_ptr<vdr::hdr::PostProcessTonemap> mapper;
};

void toHalves(const float* in, uint16_t* out)
{
    for (int i = 0; i < 4; ++i)
        out[i] = vdr::clampedFloatToHalf(in[i]).bits;
}

uint32_t rgbAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFu;
}

// Every pixel of the image by f(x, y, pixel bytes).
template <class F>
void fillImage(KvRenderer::StreamImage& image, F&& f)
{
    const int32_t bytes = vdr::pixelTypeBytes(int32_t(image.getPixelType()));
    for (int32_t y = 0; y < image.getHeight(); ++y) {
        uint8_t* row = image.lockRow(y, false, 0);
        for (int32_t x = 0; x < image.getWidth(); ++x)
            f(x, y, row + size_t(x) * bytes);
        image.unlockRow(y);
    }
}

void fillRgba8(KvRenderer::StreamImage& image, uint8_t b, uint8_t g, uint8_t r)
{
    fillImage(image, [&](int, int, uint8_t* p) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = 0;
    });
}

// Pages of 240 x 340 preview pixels: 0.05 preview pixels a device pixel on
// the 4800 x 6800 page, the first sheet's corner at (4, 4).
void showPages(PrintPosterDialog& d)
{
    d.previewPageWidth = 240;
    d.previewPageHeight = 340;
    d.previewMarginX = 4;
    d.previewMarginY = 4;
}

RecordingPrintDevice& recorder(PrintPosterDialog& d)
{
    return static_cast<RecordingPrintDevice&>(*d.printerDC);
}

TEST_F(PosterDialog, PreviewDrawsSheetsWithShadowsAndDashedOutline)
{
    PrintPosterDialog& d = open(200, 100);
    d.placement.image = nullptr; // the sheets alone
    place(d, 4424, 6424);
    showPages(d);
    d.cutMarks = 0;
    d.glueStrips = 0;
    QImage buffer(260, 360, QImage::Format_RGB32);
    d.render(&buffer, nullptr);
    const struct {
        int x, y;
        uint32_t rgb;
    } cases[] = {
        {1, 1, 0x808080},     {3, 3, 0x000000},     {100, 3, 0x000000},   {243, 104, 0x000000},
        {100, 343, 0x000000}, {244, 50, 0x464646},  {100, 344, 0x464646}, {244, 4, 0x585858},
        {4, 344, 0x585858},   {245, 100, 0x585858}, {100, 345, 0x585858}, {245, 345, 0x6C6C6C},
        {246, 100, 0x6C6C6C}, {100, 346, 0x6C6C6C}, {246, 7, 0x808080},   {246, 8, 0x6C6C6C},
        {10, 10, 0xFFFFFF},   {13, 13, 0xB0B0B0},   {250, 350, 0x808080},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rgbAt(buffer, c.x, c.y), c.rgb) << c.x << ", " << c.y;
    // The outline is dashed: along its top edge, outline and gaps.
    int dashes = 0, gaps = 0;
    for (int x = 13; x <= 232; ++x) {
        const uint32_t rgb = rgbAt(buffer, x, 13);
        dashes += rgb == 0xB0B0B0;
        gaps += rgb == 0xFFFFFF;
    }
    EXPECT_GT(dashes, 50);
    EXPECT_GT(gaps, 20);
    // Its right edge, dashed too, lies in column 232.
    int rightEdge = 0;
    for (int y = 13; y <= 332; ++y)
        rightEdge += rgbAt(buffer, 232, y) == 0xB0B0B0;
    EXPECT_GT(rightEdge, 100);
    EXPECT_EQ(rgbAt(buffer, 233, 100), 0xFFFFFFu);
    ASSERT_EQ(d.pageCheckBoxes.size(), 1);
    EXPECT_EQ(d.pageCheckBoxes[0]->pos(), QPoint(6, 6));
}

TEST_F(PosterDialog, PreviewMarksFollowTheGrid)
{
    PrintPosterDialog& d = open(200, 100);
    d.placement.image = nullptr;
    place(d, 2 * 4424, 2 * 6424);
    ASSERT_EQ(d.columns, 2);
    ASSERT_EQ(d.rows, 2);
    showPages(d);
    QImage buffer(520, 720, QImage::Format_RGB32);
    // Sheets at x 4 and 253, y 4 and 353; each page at (9, 9)-(230, 330)
    // of its sheet.
    const struct {
        int cutMarks, glueStrips;
        int x, y;
        uint32_t rgb;
        const char* what;
    } cases[] = {
        {1, 0, 7, 13, 0x000000, "top-left across"},
        {1, 0, 13, 7, 0x000000, "top-left down"},
        {1, 0, 238, 13, 0x000000, "top-right across"},
        {1, 0, 233, 7, 0xFFFFFF, "top-right down, not in the first column"},
        {1, 0, 482, 7, 0x000000, "top-right down, last column"},
        {1, 0, 7, 333, 0xFFFFFF, "bottom-left across, not in the first row"},
        {1, 0, 7, 682, 0x000000, "bottom-left across, last row"},
        {1, 0, 13, 340, 0x000000, "bottom-left down"},
        {1, 0, 240, 333, 0xFFFFFF, "bottom-right across, not in the first row"},
        {1, 0, 240, 682, 0x000000, "bottom-right across, last row"},
        {1, 0, 233, 340, 0xFFFFFF, "bottom-right down, not in the first column"},
        {1, 0, 482, 340, 0x000000, "bottom-right down, last column"},
        {1, 0, 482, 690, 0x000000, "bottom-right down, last column and row"},
        {1, 0, 238, 100, 0xFFFFFF, "no strip without strips"},
        {0, 1, 238, 100, 0xB0B0B0, "right strip, first column"},
        {0, 1, 487, 100, 0xFFFFFF, "no right strip in the last column"},
        {0, 1, 100, 338, 0xB0B0B0, "bottom strip, first row"},
        {0, 1, 349, 338, 0xB0B0B0, "bottom strip, first row, last column"},
        {0, 1, 238, 453, 0xB0B0B0, "right strip, last row"},
        {0, 1, 100, 687, 0xFFFFFF, "no bottom strip in the last row"},
        {0, 1, 487, 453, 0xFFFFFF, "no strip on the last sheet"},
        {0, 1, 7, 13, 0xFFFFFF, "no marks without marks"},
    };
    for (const auto& c : cases) {
        d.cutMarks = c.cutMarks;
        d.glueStrips = c.glueStrips;
        d.render(&buffer, nullptr);
        EXPECT_EQ(rgbAt(buffer, c.x, c.y), c.rgb) << c.what;
    }
}

TEST_F(PosterDialog, PreviewSamplesEveryPixelTypeThroughTheToneMapper)
{
    ToneFixture tone;
    const float floats[2][4][4] = {
        {{0.1f, 0.3f, 0.5f, 1}, {0.3f, 0.3f, 0.5f, 1}, {0.5f, 0.3f, 0.5f, 1}, {2.5f, 0.3f, 0.5f, 1}},
        {{0.1f, 0.5f, 0.5f, 1}, {0.3f, 0.5f, 0.05f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.7f, 0.9f, 0.5f, 1}},
    };
    for (int32_t type : {vdr::kPixelRgba8, vdr::kPixelRgba16, vdr::kPixelRgbaHalf, vdr::kPixelRgbaFloat,
                         vdr::kPixelRgba15}) {
        SCOPED_TRACE(type);
        image = std::make_unique<KvRenderer::StreamImage>(4, 2, type, true, 1);
        fillImage(*image, [&](int x, int y, uint8_t* p) {
            const uint8_t bytes[4] = {uint8_t(10 + x * 40), uint8_t(20 + y * 100), uint8_t(200 - x * 30), 0};
            if (type == vdr::kPixelRgba8) {
                std::memcpy(p, bytes, 4);
            } else if (type == vdr::kPixelRgba16 || type == vdr::kPixelRgba15) {
                const uint16_t c[4] = {uint16_t(bytes[0] << 8 | 0x7F), uint16_t(bytes[1] << 8 | 0x7F),
                                       uint16_t(bytes[2] << 8 | 0x7F), 0};
                std::memcpy(p, c, 8);
            } else if (type == vdr::kPixelRgbaHalf) {
                uint16_t h[4];
                toHalves(floats[y][x], h);
                std::memcpy(p, h, 8);
            } else {
                std::memcpy(p, floats[y][x], 16);
            }
        });
        auto sampler = std::make_unique<SamplingDialog>(nullptr, image.get(), tone.mapper.get(), 1, nullptr, nullptr);
        QImage buffer(4, 2, QImage::Format_RGB32);
        vdr::_QtBitmapUpdateInfo info;
        info.step = 4096;
        info.image = &buffer;
        info.right = 4;
        info.bottom = 2;
        info.source = image.get();
        sampler->UpdatePreviewPic(&info, type);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t bgr[4] = {uint8_t(10 + x * 40), uint8_t(20 + y * 100), uint8_t(200 - x * 30), 0};
                if (type == vdr::kPixelRgbaHalf) {
                    uint16_t h[4];
                    toHalves(floats[y][x], h);
                    tone.mapper->pixelHalfToRgba8(h, bgr);
                } else if (type == vdr::kPixelRgbaFloat) {
                    tone.mapper->pixelFloatToRgba8(floats[y][x], bgr);
                } else if (type == vdr::kPixelRgba15) {
                    bgr[0] = bgr[1] = bgr[2] = 255; // a type without a conversion shows white
                }
                EXPECT_EQ(rgbAt(buffer, x, y), uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0])
                    << x << ", " << y;
            }
    }
}

TEST_F(PosterDialog, PreviewScrolledLeftOfTheBufferKeepsTheSamplingPhase)
{
    image = std::make_unique<KvRenderer::StreamImage>(8, 1, vdr::kPixelRgba8, true, 1);
    fillImage(*image, [](int x, int, uint8_t* p) { p[0] = p[1] = p[2] = uint8_t(20 * x); });
    auto sampler = std::make_unique<SamplingDialog>(nullptr, image.get(), nullptr, 1, nullptr, nullptr);
    const auto sample = [&](int32_t left) {
        QImage buffer(16, 1, QImage::Format_RGB32);
        buffer.fill(0);
        vdr::_QtBitmapUpdateInfo info;
        info.step = 2048 + 512; // 1.6 buffer pixels a source pixel
        info.srcX = 1 << 12;
        info.image = &buffer;
        info.left = left;
        info.right = 16;
        info.bottom = 1;
        info.source = image.get();
        sampler->UpdatePreviewPic(&info, vdr::kPixelRgba8);
        return buffer;
    };
    const QImage whole = sample(0);
    const QImage scrolled = sample(-3);
    for (int x = 0; x + 3 < 16; ++x)
        EXPECT_EQ(rgbAt(scrolled, x, 0), rgbAt(whole, x + 3, 0)) << x;
    EXPECT_EQ(rgbAt(whole, 0, 0), 0x141414u) << "pixel centres from source column 1";
    EXPECT_EQ(rgbAt(whole, 15, 0), 0xFFFFFFu) << "beyond the source: white";
}

TEST_F(PosterDialog, PreviewSamplesPanoramasWiderThanTwentyBitsOfColumns)
{
    // Source column times 4096 passes 2^31 here.
    constexpr int32_t kWidth = 600000;
    image = std::make_unique<KvRenderer::StreamImage>(kWidth, 1, vdr::kPixelRgba8, true, 1);
    fillImage(*image, [](int x, int, uint8_t* p) {
        p[0] = uint8_t(x);
        p[1] = uint8_t(x >> 8);
        p[2] = uint8_t(x >> 16);
    });
    auto sampler = std::make_unique<SamplingDialog>(nullptr, image.get(), nullptr, 1, nullptr, nullptr);
    QImage buffer(4, 1, QImage::Format_RGB32);
    vdr::_QtBitmapUpdateInfo info;
    info.step = 4096;
    info.srcX = int64_t(kWidth - 2) * 4096;
    info.image = &buffer;
    info.right = 4;
    info.bottom = 1;
    info.source = image.get();
    sampler->UpdatePreviewPic(&info, vdr::kPixelRgba8);
    EXPECT_EQ(rgbAt(buffer, 0, 0), uint32_t(kWidth - 2));
    EXPECT_EQ(rgbAt(buffer, 1, 0), uint32_t(kWidth - 1));
    EXPECT_EQ(rgbAt(buffer, 2, 0), 0xFFFFFFu);
}

TEST_F(PosterDialog, PreviewImageRectanglesAtTheirEdges)
{
    PrintPosterDialog& d = open(1, 50);
    fillRgba8(*image, 0, 0, 255);
    showPages(d);
    place(d, 100, 4000);
    QImage buffer(260, 360, QImage::Format_RGB32);
    d.render(&buffer, nullptr);
    EXPECT_EQ(rgbAt(buffer, 16, 100), 0xFFFFFFu) << "a one-column image rectangle prints nothing";

    open(4, 50);
    fillRgba8(*image, 0, 0, 255);
    PrintPosterDialog& narrow = *dialog;
    showPages(narrow);
    // 8 device pixels are less than one preview pixel: widened to one.
    place(narrow, 8, 4000);
    narrow.render(&buffer, nullptr);
    EXPECT_EQ(rgbAt(buffer, 13, 100), 0xFF0000u);
    EXPECT_EQ(rgbAt(buffer, 14, 100), 0xFFFFFFu);
}

TEST_F(PosterDialog, ScrollRangesCoverTheGridAndGoBackToTheStart)
{
    PrintPosterDialog& d = open(200, 100);
    place(d, 3 * 4424, 2 * 6424);
    showPages(d);
    d.previewArea->resize(300, 200);
    QScrollBar* across = d.previewArea->horizontalScrollBar();
    QScrollBar* down = d.previewArea->verticalScrollBar();
    across->setRange(0, 1000);
    down->setRange(0, 1000);
    across->setValue(120);
    down->setValue(300);
    d.updateScrollRanges();
    EXPECT_EQ(across->value(), 0);
    EXPECT_EQ(down->value(), 0);
    const int vw = d.previewArea->viewport()->width();
    const int vh = d.previewArea->viewport()->height();
    EXPECT_EQ(across->maximum(), std::max(248 * 3 - vw, 0));
    EXPECT_EQ(down->maximum(), std::max(348 * 2 - vh, 0));
    EXPECT_EQ(across->pageStep(), vw);
}

TEST_F(PosterDialog, PreviewAppliesTheDisplayTransformOnlyWhileSet)
{
    ASSERT_GT(vdr::builtinProfiles.size(), 1u);
    cmsHTRANSFORM transform = cmsCreateTransform(vdr::builtinSrgbProfile, TYPE_BGRA_8, vdr::builtinProfiles.back(),
                                                 TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(transform, nullptr);
    PrintPosterDialog& d = open(200, 100);
    fillRgba8(*image, 30, 200, 60);
    place(d, 4424, 6424);
    showPages(d);
    QImage buffer(260, 360, QImage::Format_RGB32);
    d.render(&buffer, nullptr);
    EXPECT_EQ(rgbAt(buffer, 100, 100), 0x3CC81Eu);
    d.placement.displayTransform = transform;
    d.render(&buffer, nullptr);
    EXPECT_NE(rgbAt(buffer, 100, 100), 0x3CC81Eu);
    EXPECT_EQ(rgbAt(buffer, 1, 1), 0x808080u) << "only the image is transformed";
    d.placement.displayTransform = nullptr;
    d.render(&buffer, nullptr);
    EXPECT_EQ(rgbAt(buffer, 100, 100), 0x3CC81Eu);
    cmsDeleteTransform(transform);
}

TEST_F(PosterDialog, PreviewPaintLeavesAWrittenPanoramaUnchanged)
{
    korvane::test::ScopedBlockLimit limit(4096); // 16 rows of 64 pixels a block
    PrintPosterDialog& d = open(64, 64);
    ASSERT_GT(image->getBlockCount(), 2u);
    fillRgba8(*image, 1, 2, 3);
    image->unloadAll();
    for (uint32_t b = 0; b < image->getBlockCount(); ++b)
        ASSERT_FALSE(image->isBlockDirty(b));
    place(d, 4424, 4424);
    showPages(d);
    QImage buffer(260, 360, QImage::Format_RGB32);
    d.render(&buffer, nullptr);
    EXPECT_EQ(rgbAt(buffer, 100, 100), 0x030201u);
    for (uint32_t b = 0; b < image->getBlockCount(); ++b) {
        EXPECT_FALSE(image->isBlockDirty(b)) << b;
        EXPECT_EQ(image->blockReferenceCount(b), 0) << b;
    }
}

// ---- Printing -----------------------------------------------------------------------

// The calls by their first word, repeats of a word folded.
std::vector<std::string> callWords(const RecordingPrintDevice& device)
{
    std::vector<std::string> words;
    for (const std::string& call : device.calls) {
        std::string word = call.substr(0, call.find(' '));
        if (call.size() > 7 && call.compare(call.size() - 7, 7, " failed") == 0)
            word += " failed";
        if (words.empty() || words.back() != word)
            words.push_back(word);
    }
    return words;
}

struct Stretch {
    int64_t destX, destY, destW, destH, srcX, srcY, srcW, srcH, bitmapWidth, bitmapHeight, iccLength;
    bool failed;
};

std::vector<Stretch> stretches(const RecordingPrintDevice& device)
{
    std::vector<Stretch> out;
    for (const std::string& call : device.calls) {
        if (call.rfind("stretch ", 0) != 0)
            continue;
        std::istringstream in(call.substr(8));
        Stretch s{};
        in >> s.destX >> s.destY >> s.destW >> s.destH >> s.srcX >> s.srcY >> s.srcW >> s.srcH >> s.bitmapWidth >>
            s.bitmapHeight >> s.iccLength;
        s.failed = call.find("failed") != std::string::npos;
        out.push_back(s);
    }
    return out;
}

int countCalls(const RecordingPrintDevice& device, const std::string& prefix)
{
    return int(std::count_if(device.calls.begin(), device.calls.end(),
                             [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

std::vector<QString> promptTexts()
{
    std::vector<QString> texts;
    for (const vdr::PromptRequest& r : korvane::test::guiRecorder().prompts)
        texts.push_back(r.title + ": " + r.text);
    return texts;
}

TEST_F(PosterDialog, PrintWithoutACheckedPageOnlySaysSo)
{
    PrintPosterDialog& d = open(200, 100);
    place(d, 2 * 4424, 3000);
    d.deselectPagesAction->trigger();
    d.printAction->trigger();
    EXPECT_EQ(promptTexts(), std::vector<QString>{"Hinweis: Es ist keine Seite zum Drucken ausgewählt!"});
    EXPECT_TRUE(recorder(d).calls.empty());
}

TEST_F(PosterDialog, PrintRunsOneJobOfTheCheckedPages)
{
    PrintPosterDialog& d = open(200, 100);
    fillRgba8(*image, 9, 9, 9);
    place(d, 3 * 4424, 3000);
    recorder(d).failOnCall(RecordingPrintDevice::StartPage, 2);
    d.printAction->trigger();
    // The second page cannot start and is left out; the third prints.
    EXPECT_EQ(callWords(recorder(d)),
              (std::vector<std::string>{"startDoc", "startPage", "transparentBackground", "colorMatching", "line",
                                        "fill", "stretch", "endPage", "startPage failed", "startPage",
                                        "transparentBackground", "colorMatching", "line", "stretch", "endPage",
                                        "endDoc", "flush"}));
    EXPECT_EQ(recorder(d).calls.front(), "startDoc Panorama-Bild");
    EXPECT_EQ(promptTexts(), std::vector<QString>{"Error: failed StartPage"});
    EXPECT_EQ(d.progressDialog, nullptr);
}

TEST_F(PosterDialog, PrintSendsBandsAndChunksThatAbut)
{
    PrintPosterDialog& d = open(1025, 600);
    fillImage(*image, [](int x, int, uint8_t* p) {
        p[0] = p[1] = uint8_t(x == 1024 ? 0 : 100);
        p[2] = uint8_t(x == 1024 ? 255 : 100);
    });
    d.glueStrips = 0;
    place(d, 2050, 1200);
    recorder(d).keepPixels = true;
    d.printAction->trigger();
    const std::vector<Stretch> s = stretches(recorder(d));
    ASSERT_EQ(s.size(), 4u);
    // Two bands of 512 and 88 rows, each in chunks of 1024 and 1 columns.
    const int64_t widths[] = {1024, 1, 1024, 1};
    const int64_t heights[] = {512, 512, 88, 88};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i].srcW, widths[i]);
        EXPECT_EQ(s[i].srcH, heights[i]);
        EXPECT_EQ(s[i].srcY, 512 - heights[i]);
        EXPECT_EQ(s[i].bitmapWidth, 1024);
        EXPECT_EQ(s[i].bitmapHeight, 512);
        EXPECT_FALSE(s[i].failed);
    }
    // The page rectangle is (188, 188)-(2238, 1388); the chunks and bands
    // tile it without gap or overlap.
    EXPECT_EQ(s[0].destX, 188);
    EXPECT_EQ(s[0].destY, 188);
    for (int band : {0, 2}) {
        EXPECT_EQ(s[band + 1].destX, s[band].destX + s[band].destW);
        EXPECT_EQ(s[band + 1].destX + s[band + 1].destW, 2239);
        EXPECT_EQ(s[band].destY, s[band + 1].destY);
        EXPECT_EQ(s[band].destH, s[band + 1].destH);
    }
    EXPECT_EQ(s[2].destX, 188);
    EXPECT_EQ(s[2].destY, s[0].destY + s[0].destH);
    EXPECT_EQ(s[2].destY + s[2].destH, 1389);
    // The rightmost column is printed, whole.
    const std::vector<uint8_t>& lastColumn = recorder(d).stretchedPixels[1];
    ASSERT_EQ(lastColumn.size(), 512u * 4);
    for (size_t i = 0; i < lastColumn.size(); i += 4)
        ASSERT_EQ(lastColumn[i + 2] * 65536 + lastColumn[i + 1] * 256 + lastColumn[i], 0xFF0000) << i / 4;
    EXPECT_EQ(recorder(d).stretchedPixels[0][0], 100);
}

TEST(PosterBands, RowMultipleMakesBandsStartOnWholeDeviceRows)
{
    const struct {
        double ratio;
        int k;
    } cases[] = {{1.0, 1}, {1.5, 2}, {4.0 / 3.0, 3}, {2.004, 1}, {0.1, 10}, {0.001, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(PrintPosterDialog::wholeRowMultiple(c.ratio), c.k) << c.ratio;
}

TEST_F(PosterDialog, FirstBandTakesHalfOfWhatTheLimitsAllow)
{
    const struct {
        int32_t width;
        int64_t band;
    } cases[] = {
        {1025, 512},  // chunks of 1024: 1024 rows in 4 MiB
        {300, 1024},  // 3495 rows in 4 MiB: 2048 by doubling
        {100, 2048},  // 10485 rows in 4 MiB, cut to 4096
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        PrintPosterDialog& d = open(c.width, 10);
        place(d, 2 * c.width, 20);
        d.printAction->trigger();
        const std::vector<Stretch> s = stretches(recorder(d));
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s[0].bitmapHeight, c.band);
        EXPECT_EQ(s[0].srcH, 10);
    }
}

TEST_F(PosterDialog, RefusedBandsHalveDownToOneRowThenThePrintFails)
{
    PrintPosterDialog& d = open(1025, 10);
    place(d, 2050, 20);
    for (int call = 1; call <= 40; ++call)
        recorder(d).failOnCall(RecordingPrintDevice::StretchBits, call);
    d.printAction->trigger();
    std::vector<int64_t> bands;
    for (const Stretch& s : stretches(recorder(d)))
        bands.push_back(s.bitmapHeight);
    EXPECT_EQ(bands, (std::vector<int64_t>{512, 256, 128, 64, 32, 16, 8, 4, 2, 1}));
    EXPECT_EQ(promptTexts(), std::vector<QString>{"Fehler: Fehler beim Drucken"});
    const std::vector<std::string> words = callWords(recorder(d));
    ASSERT_GE(words.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(words.end() - 4, words.end()),
              (std::vector<std::string>{"stretch failed", "endPage", "endDoc", "flush"}));
}

TEST_F(PosterDialog, PrintedBandsCarryTheProfileOrSrgb)
{
    ToneFixture tone;
    vdr::IccProfileData profile;
    profile.assign("profile!", 8);
    for (int32_t type : {vdr::kPixelRgba8, vdr::kPixelRgbaHalf}) {
        SCOPED_TRACE(type);
        image = std::make_unique<KvRenderer::StreamImage>(4, 4, type, true, 1);
        const float pixel[4] = {0.3f, 2.5f, 0.05f, 1.0f};
        uint16_t halfPixel[4];
        toHalves(pixel, halfPixel);
        fillImage(*image, [&](int, int, uint8_t* p) {
            if (type == vdr::kPixelRgbaHalf)
                std::memcpy(p, halfPixel, 8);
            else
                p[0] = 7, p[1] = 8, p[2] = 9;
        });
        dialog = std::make_unique<PrintPosterDialog>(nullptr, image.get(), tone.mapper.get(), 1, nullptr, &profile);
        place(*dialog, 100, 100);
        recorder(*dialog).keepPixels = true;
        dialog->printAction->trigger();
        ASSERT_EQ(recorder(*dialog).bitmaps.size(), 1u);
        const vdr::platform::PrintBitmap& bitmap = recorder(*dialog).bitmaps[0];
        const uint8_t* printed = recorder(*dialog).stretchedPixels[0].data();
        if (type == vdr::kPixelRgbaHalf) {
            EXPECT_EQ(bitmap.iccLength, 0u) << "sRGB";
            EXPECT_EQ(bitmap.icc, nullptr);
            // Tone mapped, then the working-space converter.
            float f[4];
            vdr::halfRgbaToFloat(reinterpret_cast<const vdr::half*>(halfPixel), f);
            tone.mapper->pixelOp(tone.mapper.get(), f);
            uint8_t expected[4];
            vdr::pixelFloatToRgba8Global(f, expected);
            EXPECT_EQ(std::vector<uint8_t>(printed, printed + 3), std::vector<uint8_t>(expected, expected + 3));
        } else {
            EXPECT_EQ(bitmap.iccLength, 8u);
            EXPECT_EQ(bitmap.icc, profile.bytes);
            EXPECT_EQ(std::vector<uint8_t>(printed, printed + 3), (std::vector<uint8_t>{7, 8, 9}));
        }
    }
}

TEST_F(PosterDialog, SinglePageCarriesItsCutMarksAndNoGlueStrip)
{
    PrintPosterDialog& d = open(200, 100);
    place(d, 2000, 1000);
    d.printAction->trigger();
    EXPECT_EQ(countCalls(recorder(d), "line "), 8);
    EXPECT_EQ(countCalls(recorder(d), "fill "), 0);
    // The page (188, 188)-(2188, 1188); marks 236 pixels long, 47 from the
    // corner, the end point not drawn.
    for (const char* line : {"line 140 188 0 188", "line 188 140 188 0", "line 2234 188 2423 188",
                             "line 2187 140 2187 0", "line 140 1187 0 1187", "line 188 1234 188 1423",
                             "line 2234 1187 2423 1187", "line 2187 1234 2187 1423"})
        EXPECT_EQ(std::count(recorder(d).calls.begin(), recorder(d).calls.end(), line), 1) << line;
}

TEST_F(PosterDialog, AFailedEndOfPageOrJobIsReportedOnce)
{
    for (RecordingPrintDevice::Step step : {RecordingPrintDevice::EndPage, RecordingPrintDevice::EndDoc}) {
        SCOPED_TRACE(int(step));
        korvane::test::guiRecorder().clear();
        PrintPosterDialog& d = open(200, 100);
        place(d, 2 * 4424, 3000);
        recorder(d).failOnCall(step, 1);
        d.printAction->trigger();
        EXPECT_EQ(promptTexts(), std::vector<QString>{"Fehler: Fehler beim Drucken"});
        EXPECT_EQ(countCalls(recorder(d), "startPage"), step == RecordingPrintDevice::EndPage ? 1 : 2);
        EXPECT_EQ(countCalls(recorder(d), "endDoc"), 1);
        EXPECT_EQ(recorder(d).calls.back(), "flush");
    }
}

// A 3 x 2 poster printed into a PDF file and rendered back at 50 dpi.
TEST_F(PosterDialog, PosterPrintedToPdfShowsEachPagesPart)
{
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const fs::path folder = korvane::test::testTempPath("poster-pdf-test");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path pdf = folder / "poster.pdf";
    vdr::testing::setPrintDeviceSource([&]() -> std::unique_ptr<vdr::platform::PrintDevice> {
        return vdr::makePdfPrintDevice(QString::fromStdString(pdf.string()), 100);
    });
    PrintPosterDialog& d = open(600, 420);
    // Blue on the left half, orange on the right, a dark band along the top.
    fillImage(*image, [](int x, int y, uint8_t* p) {
        const bool left = x < 300;
        p[0] = uint8_t(y < 20 ? 40 : left ? 200 : 30);
        p[1] = uint8_t(y < 20 ? 40 : left ? 60 : 140);
        p[2] = uint8_t(y < 20 ? 40 : left ? 30 : 240);
    });
    d.setPosterSizeInPages(3, true);
    ASSERT_EQ(d.columns, 3);
    ASSERT_EQ(d.rows, 2);
    d.printAction->trigger();
    trect imageRect, firstPage, lastInRow, belowFirst;
    d.pageRects(0, 0, imageRect, firstPage, 0);
    d.pageRects(2, 0, imageRect, lastInRow, 0);
    d.pageRects(0, 1, imageRect, belowFirst, 0);
    d.printerDC.reset(); // the job is written out
    EXPECT_TRUE(promptTexts().empty());
    ASSERT_EQ(QProcess::execute(pdftoppm, {"-r", "50", "-png", QString::fromStdString(pdf.string()),
                                           QString::fromStdString((folder / "page").string())}),
              0);
    std::vector<QImage> pages;
    for (int i = 1; i <= 6; ++i)
        pages.emplace_back(QString::fromStdString((folder / ("page-" + std::to_string(i) + ".png")).string()));
    for (const QImage& page : pages)
        ASSERT_FALSE(page.isNull());
    EXPECT_FALSE(fs::exists(folder / "page-7.png"));

    // Device pixels at 100 dpi, measured from the printable page, which sits
    // centred on the A4 sheet; the rendering has half as many.
    const QImage& first = pages[0];
    const double marginX = (first.width() * 2 - d.pageWidthPx) / 2.0;
    const double marginY = (first.height() * 2 - d.pageHeightPx) / 2.0;
    const auto at = [&](const QImage& page, double deviceX, double deviceY) {
        return page.pixel(int((deviceX + marginX) / 2), int((deviceY + marginY) / 2));
    };
    const auto near = [](QRgb rgb, int r, int g, int b) {
        const int tolerance = 40;
        return std::abs(qRed(rgb) - r) < tolerance && std::abs(qGreen(rgb) - g) < tolerance &&
               std::abs(qBlue(rgb) - b) < tolerance;
    };
    const trect& pageRect = firstPage;
    const double cx = (pageRect.left + pageRect.right) / 2.0;
    const double cy = (pageRect.top + pageRect.bottom) / 2.0;
    EXPECT_TRUE(near(at(first, cx, cy), 30, 60, 200)) << std::hex << at(first, cx, cy);
    // The image starts where the page rectangle does (within the 4 device
    // pixels of one rendered pixel and its neighbour).
    EXPECT_TRUE(near(at(first, pageRect.left + 6, cy), 30, 60, 200));
    EXPECT_TRUE(near(at(first, pageRect.left - 6, cy), 255, 255, 255));
    EXPECT_TRUE(near(at(first, cx, pageRect.top + 6), 40, 40, 40)) << "the dark top rows";
    EXPECT_TRUE(near(at(first, cx, pageRect.top - 6), 255, 255, 255));
    // The top-left cut mark: a horizontal line on the page's top edge, left of
    // the corner. A one-device-pixel line comes out grey at half the dots.
    int darkest = 255;
    for (int dy = -2; dy <= 2; ++dy)
        darkest = std::min(darkest, qGray(at(first, pageRect.left - 24, pageRect.top + dy * 2)));
    EXPECT_LT(darkest, 200);
    // The page right of the middle shows orange; the second row's first
    // page continues the blue half below the dark band.
    EXPECT_TRUE(near(at(pages[2], (lastInRow.left + lastInRow.right) / 2.0, (lastInRow.top + lastInRow.bottom) / 2.0),
                     240, 140, 30));
    EXPECT_TRUE(near(at(pages[3], (belowFirst.left + belowFirst.right) / 2.0,
                        (belowFirst.top + belowFirst.bottom) / 2.0),
                     30, 60, 200));
    if (const char* keep = std::getenv("KORVANE_KEEP_POSTER_PAGES"))
        for (int i = 1; i <= 6; ++i)
            fs::copy_file(folder / ("page-" + std::to_string(i) + ".png"),
                          fs::path(keep) / ("poster-page-" + std::to_string(i) + ".png"),
                          fs::copy_options::overwrite_existing);
    fs::remove_all(folder);
}

} // namespace
