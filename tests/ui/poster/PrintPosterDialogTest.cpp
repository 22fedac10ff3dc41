// The poster dialog on a recording print device: the page layout (units,
// borders, grid, positions, page rectangles, labels), the [Print] settings,
// zoom and fit, printer setup, the first layout on show and the state
// without a printer; and the toolkit's device writing a PDF file.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QTest>
#include <QToolBar>

#include "app/ProgramFolders.h"
#include "image/StreamImage.h"
#include "platform/Locale.h"
#include "support/RecordingPrintDevice.h"
#include "support/StreamImageTestSupport.h"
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
    d.show();
    EXPECT_FALSE(d.printerDC);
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
    EXPECT_TRUE(d.printAction->isEnabled());
    EXPECT_TRUE(d.sizeBox->isEnabled());
    EXPECT_EQ(d.pageWidthPx, 4800);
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
    d.pageControl1->setCurrentIndex(1);
    korvane::test::saveTestScreen(d.grab().toImage(), "poster-dialog-settings.png");
}

// ---- The toolkit's device ----------------------------------------------------------

TEST(QtPrintDevice, WritesPagesToAPdfFile)
{
    const fs::path path = fs::temp_directory_path() / "poster-device-test.pdf";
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

} // namespace
