// The projection extraction dialog on a real X server, on a chart
// panorama: the rectilinear and Pannini pages of its controls, the result
// tab after rendering a rectilinear, a Pannini and a little-planet view, and
// the saved result opened again as a JPEG file. The grabs and the results
// are kept in test-results/screens for a person to look at; the checks
// measure the chart's lines in the results.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/AppSettings.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/ProjectDocument.h"
#include "support/TestScreens.h"
#include "ui/GuiTestSupport.h"
#include "ui/dialogs/SaveAsImageDialog.h"
#include "ui/extraction/RectilinearDialog.h"

namespace vdr {
namespace {

using korvane::test::guiRecorder;
using korvane::test::saveTestScreen;

// The chart: 4 pixels a degree; pale latitude bands, thin grey lines every
// 10 degrees, black ones every 30, the equator red, the 180-degree meridian
// blue, and the longitudes written along the equator. Row 0 is the upper
// edge (+90 degrees), column 0 longitude 0.
constexpr int kChartWidth = 1440;
constexpr int kChartHeight = 720;
constexpr QRgb kEquator = 0xD02020;
constexpr QRgb kMeridian = 0x2030D0;

QImage chartPicture()
{
    QImage chart(kChartWidth, kChartHeight, QImage::Format_RGB32);
    QPainter p(&chart);
    const double perDegree = kChartWidth / 360.0;
    for (int band = 0; band < 6; ++band) {
        const QColor colour = band % 2 ? QColor(236, 228, 196) : QColor(200, 224, 236);
        p.fillRect(QRectF(0, band * 30 * perDegree, kChartWidth, 30 * perDegree), colour);
    }
    for (int degree = 0; degree < 360; degree += 10) {
        const bool major = degree % 30 == 0;
        const double x = degree * perDegree;
        p.fillRect(QRectF(x - (major ? 2 : 1), 0, major ? 4 : 2, kChartHeight),
                   major ? QColor(20, 20, 20) : QColor(120, 120, 120));
    }
    for (int degree = -80; degree <= 80; degree += 10) {
        const bool major = degree % 30 == 0;
        const double y = (90 - degree) * perDegree;
        p.fillRect(QRectF(0, y - (major ? 2 : 1), kChartWidth, major ? 4 : 2),
                   major ? QColor(20, 20, 20) : QColor(120, 120, 120));
    }
    p.fillRect(QRectF(0, 90 * perDegree - 3, kChartWidth, 6), QColor(kEquator));
    p.fillRect(QRectF(180 * perDegree - 3, 0, 6, kChartHeight), QColor(kMeridian));
    QFont font = p.font();
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    for (int degree = 0; degree < 360; degree += 30)
        p.drawText(QPointF(degree * perDegree + 6, 90 * perDegree - 8), QString::number(degree));
    p.end();
    return chart;
}

// The chart as an 8-bit panorama (B, G, R in memory as in a 32-bit QImage;
// the fourth byte 0 is opaque).
std::unique_ptr<KvRenderer::StreamImage> chartPanorama()
{
    const QImage chart = chartPicture();
    auto image = std::make_unique<KvRenderer::StreamImage>(kChartWidth, kChartHeight, kPixelRgba8, true, 0);
    for (int y = 0; y < kChartHeight; ++y) {
        uint8_t* row = image->lockRow(y, false, 0);
        const uint8_t* from = chart.constScanLine(y);
        for (int x = 0; x < kChartWidth; ++x) {
            row[x * 4 + 0] = from[x * 4 + 0];
            row[x * 4 + 1] = from[x * 4 + 1];
            row[x * 4 + 2] = from[x * 4 + 2];
            row[x * 4 + 3] = 0;
        }
        image->unlockRow(y);
    }
    return image;
}

// An 8-bit result as a picture; what the renderer left transparent shows
// as white.
QImage picture(KvRenderer::StreamImage& image)
{
    QImage out(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.lockRow(y, true, 0);
        QRgb* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* c = row + x * 4;
            to[x] = c[3] == 0 ? qRgb(c[2], c[1], c[0]) : qRgb(255, 255, 255);
        }
        image.unlockRow(y);
    }
    return out;
}

// Close to one of the chart's two marker colours (after interpolation).
bool near(QRgb pixel, QRgb colour)
{
    return std::abs(qRed(pixel) - qRed(colour)) < 60 && std::abs(qGreen(pixel) - qGreen(colour)) < 60 &&
           std::abs(qBlue(pixel) - qBlue(colour)) < 60;
}

// The middle of the run of `colour` pixels along a column (vertical) or a
// row; -1 when there is none.
double markerCentre(const QImage& image, QRgb colour, int at, bool alongColumn)
{
    const int length = alongColumn ? image.height() : image.width();
    double sum = 0;
    int count = 0;
    for (int i = 0; i < length; ++i) {
        const QRgb pixel = alongColumn ? image.pixel(at, i) : image.pixel(i, at);
        if (near(pixel, colour)) {
            sum += i;
            ++count;
        }
    }
    return count ? sum / count : -1.0;
}

class ExtractionOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: the ui_xvfb case runs it";
        savedStitch = appSettings.stitch;
        savedLastUsed = lastUsedViewSettings;
        savedFolder = extractionExportFolder();
        guiRecorder().clear();
        source = chartPanorama();
        document = std::make_unique<ProjectDocument>(L"Karte", 1, 2, nullptr);
        dialog = std::make_unique<RectilinearDialog>(nullptr);
        dialog->setSourcePanorama(source.get(), 360.0, -90.0, 90.0, true, true, nullptr, document->panorama.get(),
                                  document.get(), nullptr);
        // As large as the screen's free area allows, at its top left corner,
        // frame included: a window manager puts its frame round the size
        // asked for, and tells how wide it is only once the window shows.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const auto fitTo = [this, &screen](const QMargins& frame) {
            dialog->resize(std::min(1240, screen.width() - frame.left() - frame.right()),
                           std::min(1000, screen.height() - frame.top() - frame.bottom()));
            dialog->move(screen.topLeft());
        };
        fitTo(QMargins());
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QTest::qWait(50);
        const QRect outer = dialog->frameGeometry(), inner = dialog->geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        // (Whether the window manager then keeps the window on the screen
        // is for the cases to check.)
        if (!frame.isNull()) {
            fitTo(frame);
            static_cast<void>(QTest::qWaitFor([this, &screen] { return screen.contains(dialog->frameGeometry()); }));
        }
    }
    void TearDown() override
    {
        if (dialog)
            dialog->hide();
        dialog.reset();
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            appSettings.stitch = savedStitch;
            lastUsedViewSettings = savedLastUsed;
            extractionExportFolder() = savedFolder;
        }
        guiRecorder().clear();
    }
    // Chooses the projection box entry, as a click on the box would.
    void choose(int index)
    {
        dialog->ui->projectionBox->setCurrentIndex(index);
        QTest::qWait(50);
    }
    void setOutput(double width, double height)
    {
        dialog->viewSettings.outputWidth = width;
        dialog->viewSettings.outputHeight = height;
        dialog->updateControlsFromView();
    }
    // Renders with the render button, waits for the result tab and keeps
    // the dialog's grab and the result picture.
    QImage renderAndGrab(const char* name)
    {
        QTest::mouseClick(dialog->ui->renderButton, Qt::LeftButton);
        QTest::qWait(100);
        EXPECT_TRUE(guiRecorder().prompts.empty()) << name;
        EXPECT_EQ(dialog->ui->tabWidget->currentWidget(), dialog->ui->resultSheet) << name;
        if (!dialog->resultImage)
            return QImage();
        saveTestScreen(dialog->grab().toImage(), (std::string("extraction-") + name + "-on-x.png").c_str());
        QImage result = picture(*dialog->resultImage);
        saveTestScreen(result, (std::string("extraction-") + name + "-result.png").c_str());
        return result;
    }

    AppSettings::Stitch savedStitch;
    std::array<ViewSettings, 4> savedLastUsed;
    std::wstring savedFolder;
    std::unique_ptr<KvRenderer::StreamImage> source;
    std::unique_ptr<ProjectDocument> document;
    std::unique_ptr<RectilinearDialog> dialog;
};

TEST_F(ExtractionOnX, TheRectilinearAndPanniniPagesOnTheChart)
{
    Ui::RectilinearDialog& ui = *dialog->ui;
    choose(1);
    ui.panEdit->setValue(150.0);
    ui.tiltEdit->setValue(10.0);
    ui.hfovEdit->setValue(90.0);
    dialog->editTimerTimer(false);
    QTest::qWait(50);
    EXPECT_EQ(ui.projectionWidget->currentWidget(), ui.perspectiveWidgetPage);
    for (QWidget* w : std::initializer_list<QWidget*>{ui.panEdit, ui.tiltEdit, ui.hfovEdit, ui.keystoningBox,
                                                     ui.planarValidBox, ui.outputSizeEdit, ui.widthEdit,
                                                     ui.heightEdit, ui.renderButton, ui.previewCanvas})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_FALSE(ui.paniniDistanceEdit->isVisible());
    EXPECT_FALSE(dialog->previewRect.isEmpty()) << "the preview shows the view";
    EXPECT_TRUE(dialog->nextButton->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Projektion erstellen - Perspektivisch (Rectilinear)"));
    EXPECT_LE(dialog->frameGeometry().bottom(), QGuiApplication::primaryScreen()->availableGeometry().bottom())
        << "the whole window on the screen";
    saveTestScreen(dialog->grab().toImage(), "extraction-rectilinear-page-on-x.png");

    choose(2);
    ui.paniniHfovEdit->setValue(200.0);
    dialog->editTimerTimer(false);
    QTest::qWait(50);
    EXPECT_EQ(ui.projectionWidget->currentWidget(), ui.paniniWidgetPage);
    for (QWidget* w : std::initializer_list<QWidget*>{ui.paniniPanEdit, ui.paniniTiltEdit, ui.paniniHfovEdit,
                                                     ui.paniniDistanceEdit, ui.paniniTopCompressionEdit,
                                                     ui.paniniBottomCompressionEdit})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_FALSE(ui.panEdit->isVisible());
    EXPECT_FALSE(ui.keystoningBox->isVisible()) << "a rectilinear option";
    EXPECT_DOUBLE_EQ(dialog->viewSettings.hfov, 200.0);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Projektion erstellen - Pannini"));
    saveTestScreen(dialog->grab().toImage(), "extraction-pannini-page-on-x.png");
}

TEST_F(ExtractionOnX, RenderedViewsKeepTheirLinesAndTheSavedJpegOpensAgain)
{
    Ui::RectilinearDialog& ui = *dialog->ui;
    ui.planarValidBox->setChecked(false);
    ui.keystoningBox->setChecked(false);

    // Rectilinear, level: the equator is a straight row, the 180-degree
    // meridian a straight column through the middle.
    choose(1);
    ui.panEdit->setValue(180.0);
    ui.tiltEdit->setValue(0.0);
    ui.hfovEdit->setValue(100.0);
    dialog->editTimerTimer(false);
    setOutput(900, 600);
    const QImage rectilinear = renderAndGrab("render-rectilinear");
    ASSERT_EQ(rectilinear.size(), QSize(900, 600));
    // (The meridian crosses the equator in the middle column.)
    for (const int x : {40, 200, 600, 700, 860})
        EXPECT_NEAR(markerCentre(rectilinear, kEquator, x, true), 299.5, 1.5) << "equator at column " << x;
    for (const int y : {40, 150, 450, 560})
        EXPECT_NEAR(markerCentre(rectilinear, kMeridian, y, false), 449.5, 1.5) << "meridian at row " << y;

    // Pannini over 200 degrees: verticals and the level horizon stay
    // straight.
    choose(2);
    ui.paniniPanEdit->setValue(180.0);
    ui.paniniTiltEdit->setValue(0.0);
    ui.paniniHfovEdit->setValue(200.0);
    dialog->editTimerTimer(false);
    setOutput(1000, 500);
    const QImage pannini = renderAndGrab("render-pannini");
    ASSERT_EQ(pannini.size(), QSize(1000, 500));
    for (const int x : {60, 300, 650, 700, 940})
        EXPECT_NEAR(markerCentre(pannini, kEquator, x, true), 249.5, 1.5) << "equator at column " << x;
    for (const int y : {40, 150, 350, 460})
        EXPECT_NEAR(markerCentre(pannini, kMeridian, y, false), 499.5, 1.5) << "meridian at row " << y;

    // Little planet: the equator is a circle around the middle.
    choose(3);
    ui.fisheyePanEdit->setValue(180.0);
    ui.fisheyeTiltEdit->setValue(90.0);
    ui.fisheyeFovEdit->setValue(305.0);
    dialog->editTimerTimer(false);
    setOutput(700, 700);
    const QImage planet = renderAndGrab("render-little-planet");
    ASSERT_EQ(planet.size(), QSize(700, 700));
    std::vector<double> radii;
    for (int step = 0; step < 24; ++step) {
        const double angle = step * M_PI / 12.0 + 0.07; // off the meridians' directions
        for (double r = 5; r < 349; r += 0.5) {
            const int x = static_cast<int>(std::lround(349.5 + r * std::cos(angle)));
            const int y = static_cast<int>(std::lround(349.5 + r * std::sin(angle)));
            if (near(planet.pixel(x, y), kEquator)) {
                radii.push_back(r);
                break;
            }
        }
    }
    ASSERT_GE(radii.size(), 20u) << "the equator seen in most directions";
    const auto [low, high] = std::minmax_element(radii.begin(), radii.end());
    EXPECT_GT(*low, 30.0);
    EXPECT_LT(*high - *low, 3.0) << "round: from " << *low << " to " << *high << " pixels";
    EXPECT_EQ(lastUsedViewSettings[0].projection, 8);
    EXPECT_EQ(lastUsedViewSettings[2].projection, 1) << "the three renders, newest first";

    // The planet saved as a JPEG file and opened again.
    ImagePluginHost* host = imagePluginHost();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(saveAsImageDialog, nullptr);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("planet.jpg"));
    guiRecorder().modalAnswers.push_back([&](QDialog&) {
        SaveAsImageDialog& s = *saveAsImageDialog;
        s.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&s));
        const int jpeg = s.ldrFileTypeBox->findData(host->jpegIndex);
        EXPECT_GE(jpeg, 0);
        s.ldrFileTypeBox->setCurrentIndex(jpeg);
        s.ldrImgFileName->setText(path);
        QTest::mouseClick(s.buttonBox->button(QDialogButtonBox::Save), Qt::LeftButton);
        s.hide();
        return s.result();
    });
    QTest::mouseClick(ui.saveButton, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(path));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage opened = reader.read();
    ASSERT_FALSE(opened.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(opened.size(), planet.size());
    for (const QPoint at : {QPoint(350, 350), QPoint(100, 350), QPoint(350, 620)}) {
        const QRgb a = planet.pixel(at), b = opened.pixel(at);
        EXPECT_NEAR(qRed(a), qRed(b), 40) << at.x() << "," << at.y();
        EXPECT_NEAR(qGreen(a), qGreen(b), 40) << at.x() << "," << at.y();
        EXPECT_NEAR(qBlue(a), qBlue(b), 40) << at.x() << "," << at.y();
    }
    const QString kept = QStringLiteral(KORVANE_TEST_RESULTS "/screens/extraction-saved-planet.jpg");
    QFile::remove(kept);
    EXPECT_TRUE(QFile::copy(path, kept));
}

} // namespace
} // namespace vdr
