// The extraction dialog's pictures, output and navigation: the framed
// preview, the result picture at its zoom steps, the map fitting buttons,
// the output size in percent and pixels, rendering (and a failed render),
// saving and printing, panning with a clock the test drives, wheel zoom and
// the result tab's zoom.

#include <array>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>

#include "app/AppSettings.h"
#include "color/PostProcessTonemap.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/ProjectDocument.h"
#include "render/ProjectionWrap360.h"
#include "support/TestPanorama.h"
#include "ui/GuiTestSupport.h"
#include "ui/dialogs/SaveAsImageDialog.h"
#include "ui/extraction/RectilinearDialog.h"

namespace vdr {
namespace {

using korvane::test::guiRecorder;

// The projection box index of a kind.
int d_index(int kind)
{
    const std::vector<ProjectionEntry> entries = projectionEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (static_cast<int>(entries[i].kind) == kind)
            return static_cast<int>(i);
    return -1;
}

// A chart panorama: grey with dark lines every 10 degrees.
std::unique_ptr<KvRenderer::StreamImage> chart(int width, int height, uint32_t type = kPixelRgba8)
{
    auto image = std::make_unique<KvRenderer::StreamImage>(width, height, type, true, 0);
    if (type != kPixelRgba8)
        return image;
    const int step = std::max(1, width / 36);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image->lockRow(y, false, 0);
        for (int x = 0; x < width; ++x) {
            const bool line = x % step == 0 || y % step == 0;
            const uint8_t v = line ? 40 : 200;
            row[x * 4 + 0] = v;
            row[x * 4 + 1] = line ? 40 : uint8_t(100 + 100 * x / width);
            row[x * 4 + 2] = v;
            row[x * 4 + 3] = 0; // opaque
        }
        image->unlockRow(y);
    }
    return image;
}

// A panorama whose pixels do not matter (sizes and fitting only).
std::unique_ptr<KvRenderer::StreamImage> blank(int width, int height)
{
    return std::make_unique<KvRenderer::StreamImage>(width, height, kPixelRgba8, true, 0);
}

class ExtractionOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedStitch = appSettings.stitch;
        savedLastUsed = lastUsedViewSettings;
        savedImages = appSettings.images;
        for (ViewSettings& v : lastUsedViewSettings)
            v = ViewSettings();
        guiRecorder().clear();
    }
    void TearDown() override
    {
        appSettings.stitch = savedStitch;
        appSettings.images = savedImages;
        lastUsedViewSettings = savedLastUsed;
        guiRecorder().clear();
    }
    // A dialog on `image` (extent 360 unless given, spherical), on the
    // projection box entry `index`, not shown.
    std::unique_ptr<RectilinearDialog> open(KvRenderer::StreamImage* source, int index, double extent = 360.0,
                                            double lower = -90.0, double upper = 90.0,
                                            PanoramaBase* pano = nullptr, ProjectDocument* doc = nullptr)
    {
        auto d = std::make_unique<RectilinearDialog>(nullptr);
        d->ui->previewCanvas->resize(canvasSize);
        d->setSourcePanorama(source, extent, lower, upper, true, extent >= 360.0, nullptr, pano, doc, nullptr);
        d->ui->projectionBox->setCurrentIndex(index);
        return d;
    }
    static void setOutput(RectilinearDialog& d, double w, double h)
    {
        d.viewSettings.outputWidth = w;
        d.viewSettings.outputHeight = h;
        d.updateWrapProjection();
    }

    // The preview canvas; small where the preview's pixels do not matter.
    QSize canvasSize{602, 402};
    AppSettings::Stitch savedStitch;
    AppSettings::Images savedImages;
    std::array<ViewSettings, 4> savedLastUsed;
};

// ---- Preview ---------------------------------------------------------------

TEST_F(ExtractionOutputTest, ThePreviewIsFramedAndCentredInTheCanvas)
{
    auto image = chart(360, 180);
    auto d = open(image.get(), 1);
    d->ui->planarValidBox->setChecked(false);
    d->viewSettings.validArea = false;
    setOutput(*d, 2400, 1500);
    d->renderPreview();
    EXPECT_EQ(d->previewRect, QRect(1, 14, 600, 375));
    const QImage& c = d->ui->previewCanvas->buffer;
    ASSERT_EQ(c.size(), QSize(602, 402));
    const unsigned frame = d->ui->previewSheet->palette().color(QPalette::Shadow).rgb() & 0xFFFFFF;
    EXPECT_EQ(c.pixel(0, 13) & 0xFFFFFF, frame) << "left side of the frame";
    EXPECT_EQ(c.pixel(601, 389) & 0xFFFFFF, frame) << "right side, bottom row";
    EXPECT_EQ(c.pixel(300, 13) & 0xFFFFFF, frame) << "top edge";
    EXPECT_EQ(c.pixel(300, 389) & 0xFFFFFF, frame) << "bottom edge";
    EXPECT_EQ(c.pixel(300, 5) & 0xFFFFFF, 0xFFFFFFu) << "white above";
    EXPECT_EQ(c.pixel(300, 395) & 0xFFFFFF, 0xFFFFFFu) << "white below";
    EXPECT_TRUE(d->nextButton->isVisibleTo(d.get()));
    EXPECT_FALSE(d->ui->previewCanvas->toolTip().isEmpty());
}

TEST_F(ExtractionOutputTest, TheAspectUsesTruncatedSidesAndTheValidAreaShrinksTheFrame)
{
    auto image = chart(360, 60);
    // A cylindrical band of +-30 degrees: a level view's lower half leaves it
    // once it is tilted down.
    auto d = open(image.get(), 1, 360.0, -30.0, 30.0);
    d->ui->planarValidBox->setChecked(false);
    setOutput(*d, 1999.7, 1000.2);
    d->renderPreview();
    EXPECT_EQ(d->previewRect.width(), 600);
    EXPECT_EQ(d->previewRect.height(), static_cast<int>(600.0 / (1999.0 / 1000.0) + 0.5));
    const int full = d->previewRect.height();

    d->ui->planarValidBox->setChecked(true);
    d->viewSettings.validArea = true;
    d->viewSettings.hfov = 90.0;
    d->viewSettings.tilt = 20.0;
    KvRenderer::ProjectionWrap360* wrap = extractionWrapProjection();
    ASSERT_NE(wrap, nullptr);
    d->renderPreview();
    EXPECT_LT(d->previewRect.height(), full) << "only the rows with panorama data";
    EXPECT_NEAR(d->previewRect.center().y(), 201, 1) << "centred vertically";
}

TEST_F(ExtractionOutputTest, TheOverviewRendersNothingAndHidesTheRoundButtons)
{
    auto image = chart(360, 180);
    auto d = open(image.get(), 1);
    d->ui->projectionBox->setCurrentIndex(0);
    d->previewRect = QRect();
    d->renderPreview();
    EXPECT_TRUE(d->previewRect.isNull());
    EXPECT_FALSE(d->overviewButton->isVisibleTo(d.get()));
    EXPECT_FALSE(d->nextButton->isVisibleTo(d.get()));
    EXPECT_TRUE(d->ui->previewCanvas->toolTip().isEmpty());
}

TEST_F(ExtractionOutputTest, TheResultPictureSamplesEveryPixelTypeAndIsWhiteOutside)
{
    struct Case {
        uint32_t type;
        int step;
    };
    for (const Case c : {Case{kPixelRgba8, 4096}, Case{kPixelRgba16, 8192}, Case{kPixelRgbaHalf, 2048},
                         Case{kPixelRgbaFloat, 4096}}) {
        KvRenderer::StreamImage image(8, 4, c.type, true, 1);
        QImage canvas(20, 10, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        QtBitmapUpdateInfo info;
        info.step = c.step;
        info.canvas = &canvas;
        info.x1 = 20;
        info.y1 = 10;
        info.image = &image;
        hdr::PostProcessTonemap& tone = hdr::globalTonemap();
        UpdatePreviewPic(info, c.type, tone);
        const int shownW = 8 * 4096 / c.step, shownH = 4 * 4096 / c.step;
        // Float images start all zero, the others opaque white.
        const unsigned inside = c.type == kPixelRgbaFloat ? 0u : 0xFFFFFFu;
        EXPECT_EQ(canvas.pixel(0, 0) & 0xFFFFFF, inside) << c.type;
        EXPECT_EQ(canvas.pixel(shownW - 1, shownH - 1) & 0xFFFFFF, inside) << c.type;
        EXPECT_EQ(canvas.pixel(std::min(shownW, 19), 0) & 0xFFFFFF, 0xFFFFFFu) << c.type << " right of the image";
        EXPECT_EQ(canvas.pixel(0, std::min(shownH, 9)) & 0xFFFFFF, 0xFFFFFFu) << c.type << " below the image";
    }
    // A black 8-bit image: its pixels are black, the rest white.
    KvRenderer::StreamImage black(4, 4, kPixelRgba8, true, 0);
    QImage canvas(10, 10, QImage::Format_RGB32);
    canvas.fill(Qt::red);
    QtBitmapUpdateInfo info;
    info.canvas = &canvas;
    info.x1 = 10;
    info.y1 = 10;
    info.image = &black;
    UpdatePreviewPic(info, kPixelRgba8, hdr::globalTonemap());
    EXPECT_EQ(canvas.pixel(3, 3) & 0xFFFFFF, 0u);
    EXPECT_EQ(canvas.pixel(4, 3) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(canvas.pixel(3, 4) & 0xFFFFFF, 0xFFFFFFu);
    info.image = nullptr;
    UpdatePreviewPic(info, kPixelRgba8, hdr::globalTonemap());
    EXPECT_EQ(canvas.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu) << "no result: white";
}

TEST_F(ExtractionOutputTest, MapFittingFindsTheBandOfThePanoramaOrTheWholeSphere)
{
    canvasSize = QSize(62, 42);
    // Spherical map of a panorama from -30 to 50 degrees, 3600 wide.
    auto band = blank(3600, 800);
    auto d = open(band.get(), d_index(4), 360.0, -30.0, 50.0);
    ASSERT_EQ(d->currentProjectionKind(), 4);
    d->on_mapValidButton_clicked();
    EXPECT_EQ(d->ui->widthEdit->value(), 3600);
    EXPECT_EQ(d->ui->heightEdit->value(), 800);
    EXPECT_NEAR(d->ui->mapVertEdit->value(), 60.0, 1e-3);

    // One dialog at a time: the preview's projection is module-wide.
    d.reset();
    // The band fills the whole map: no room to move, centred.
    auto whole = blank(3600, 1800);
    auto e = open(whole.get(), d_index(4), 360.0, -90.0, 90.0);
    e->on_mapValidButton_clicked();
    EXPECT_EQ(e->ui->heightEdit->value(), 1800);
    EXPECT_DOUBLE_EQ(e->ui->mapVertEdit->value(), 50.0);

    e.reset();
    // Mercator at width 4000 spans pi r on either side of the equator (a
    // quarter turn 1000 pixels wide is 4000 to the full turn).
    auto source = blank(1000, 500);
    auto m = open(source.get(), d_index(16), 90.0);
    ASSERT_EQ(m->currentProjectionKind(), 16);
    m->on_mapFullButton_clicked();
    EXPECT_EQ(m->ui->widthEdit->value(), 4000);
    EXPECT_NEAR(m->viewSettings.outputHeight, 4000.0, 1e-6);
    EXPECT_DOUBLE_EQ(m->ui->mapFovEdit->value(), 360.0);
    m.reset();

    // Transverse kinds fit the width to the height: the transverse
    // spherical map is half as wide as high.
    auto t = open(source.get(), d_index(4096), 90.0);
    ASSERT_EQ(t->currentProjectionKind(), 4096);
    t->on_mapFullButton_clicked();
    EXPECT_EQ(t->ui->heightEdit->value(), 4000);
    EXPECT_EQ(t->ui->widthEdit->value(), 2000);
}

// ---- Output size -------------------------------------------------------------

TEST_F(ExtractionOutputTest, PercentagesFollowTheFullResolutionLengthAndTheLocks)
{
    canvasSize = QSize(62, 42);
    // A spherical map of a 4000-pixel panorama: 100 percent is 4000 wide.
    auto source = blank(4000, 2000);
    auto d = open(source.get(), d_index(4));
    d->viewSettings.mapFov = 360.0;
    setOutput(*d, 2400, 1500);
    bool vertical = true;
    EXPECT_NEAR(extractionWrapProjection()->fovScale(vertical), 4000.0, 1e-6);
    EXPECT_FALSE(vertical);
    d->setOutputSizePercent(50.0);
    EXPECT_NEAR(d->viewSettings.outputWidth, 2000.0, 1e-6);
    EXPECT_NEAR(d->viewSettings.outputHeight, 1250.0, 1e-6);

    // Lock off: the pixel size stays and the percentage shows the new share.
    setOutput(*d, 2400, 1500);
    d->updateOutputPercentage(false);
    EXPECT_NEAR(d->ui->outputSizeEdit->value(), 60.0, 0.05);
    EXPECT_NEAR(d->viewSettings.outputWidth, 2400.0, 1e-9);
    // Lock on: the percentage stays after the full length halves.
    d->viewSettings.mapFov = 180.0;
    d->updateOutputPercentage(true);
    EXPECT_NEAR(d->viewSettings.outputWidth, 1200.0, 0.5);
    EXPECT_NEAR(d->viewSettings.outputHeight, 750.0, 0.5);

    // The two locks exclude each other.
    d->ui->lockPercentageButton->setChecked(true);
    d->ui->lockSizeButton->setChecked(true);
    EXPECT_FALSE(d->ui->lockPercentageButton->isChecked());
    d->ui->lockPercentageButton->setChecked(true);
    EXPECT_FALSE(d->ui->lockSizeButton->isChecked());
}

TEST_F(ExtractionOutputTest, AspectRatiosReshapeTheOutput)
{
    auto source = chart(360, 180);
    auto d = open(source.get(), 1);
    const struct {
        float w, h;
        int expectW, expectH;
    } cases[] = {{16, 9, 2400, 1350}, {3, 4, 1800, 2400}, {1, 1, 2400, 2400}};
    for (const auto& c : cases) {
        setOutput(*d, 2400, 1500);
        int item = -1;
        for (int i = 1; i < d->ui->aspectRatioBox->count(); ++i) {
            const int id = d->ui->aspectRatioBox->itemData(i).toInt();
            if (d->aspectRatios[id].width == c.w && d->aspectRatios[id].height == c.h)
                item = i;
        }
        ASSERT_GE(item, 0);
        d->ui->lockPercentageButton->setChecked(false);
        d->aspectRatioBoxChanged(item);
        EXPECT_NEAR(d->viewSettings.outputWidth, c.expectW, 1e-6) << c.w << ":" << c.h;
        EXPECT_NEAR(d->viewSettings.outputHeight, c.expectH, 1e-6) << c.w << ":" << c.h;
    }
}

TEST_F(ExtractionOutputTest, TheMegapixelLimitAndTheResultLabelUseTheFinalSize)
{
    auto source = chart(360, 180);
    auto d = open(source.get(), 1);
    d->ui->planarValidBox->setChecked(false);
    setOutput(*d, 40000, 25023); // 1000.92 megapixels
    EXPECT_EQ(d->outputMegapixels(), 1000) << "counted truncated: rendered in memory";
    setOutput(*d, 40000, 25025); // 1001.0
    EXPECT_EQ(d->outputMegapixels(), 1001);
    guiRecorder().promptAnswers.push_back([] {
        PromptAnswer a;
        a.button = QMessageBox::No;
        return a;
    }());
    d->on_renderButton_clicked();
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Hinweis!"));
    EXPECT_TRUE(guiRecorder().prompts[0].text.startsWith(QStringLiteral("Größen über 1000 Megapixel")));
    EXPECT_EQ(d->resultImage, nullptr) << "No renders nothing";
    EXPECT_FALSE(d->renderingOutput);

    d.reset();
    // The valid-area option: label and count use the rows with data.
    auto band = chart(360, 60);
    auto e = open(band.get(), 1, 360.0, -30.0, 30.0);
    e->ui->planarValidBox->setChecked(true);
    e->viewSettings.validArea = true;
    e->viewSettings.tilt = 20.0;
    e->viewSettings.hfov = 90.0;
    setOutput(*e, 1000, 1000);
    std::unique_ptr<KvRenderer::ProjectionWrap360> wrap = e->outputWrap();
    int w = 0, h = 0;
    RectilinearDialog::finalOutputSize(*wrap, w, h);
    EXPECT_EQ(w, 1000);
    EXPECT_LT(h, 1000);
    e->updateResultLabel(*wrap, false);
    const QString label = e->ui->destLabel->text();
    EXPECT_TRUE(label.contains(QStringLiteral("1000 x %1 Pixel").arg(h))) << label.toStdString();
    EXPECT_TRUE(label.contains(QStringLiteral("(Originalbild: 360 x 60 Pixel)")));
    EXPECT_TRUE(label.contains(QString::asprintf("%.2f Megapixel", 1000.0 * h * 1e-6)));
}

// ---- Render, save, print -----------------------------------------------------

// Whether the middle pixel of a row of an 8-bit result holds panorama data:
// opaque (alpha 0) as the chart, where a view outside the panorama is left
// transparent.
bool rowHoldsData(KvRenderer::StreamImage& image, int row)
{
    const uint8_t* p = image.lockRow(row, true, 0) + (image.width / 2) * 4;
    const bool data = p[3] == 0;
    image.unlockRow(row);
    return data;
}

TEST_F(ExtractionOutputTest, AValidAreaRenderHasTheCroppedHeightOfTheLabel)
{
    // A band of +-30 degrees seen at a tilt of 20 degrees with a field of
    // view of 90: the view's lower rows look past the band's edge.
    ProjectDocument doc(L"Auszug", 1, 2, {});
    auto band = chart(360, 60);
    auto d = open(band.get(), 1, 360.0, -30.0, 30.0, doc.panorama.get(), &doc);
    d->ui->resultCanvas->resize(150, 100);
    for (const bool valid : {true, false}) {
        SCOPED_TRACE(valid ? "valid area" : "whole frame");
        d->ui->planarValidBox->setChecked(valid);
        d->viewSettings.validArea = valid;
        d->viewSettings.tilt = 20.0;
        d->viewSettings.hfov = 90.0;
        setOutput(*d, 400, 400);
        std::unique_ptr<KvRenderer::ProjectionWrap360> wrap = d->outputWrap();
        int w = 0, h = 0;
        RectilinearDialog::finalOutputSize(*wrap, w, h);
        d->updateResultLabel(*wrap, false);
        const int megapixels = d->outputMegapixels();
        d->on_renderButton_clicked();
        ASSERT_TRUE(guiRecorder().prompts.empty());
        ASSERT_NE(d->resultImage, nullptr);
        KvRenderer::StreamImage& result = *d->resultImage;
        EXPECT_EQ(result.width, 400);
        EXPECT_EQ(result.height, h) << "the height the label names";
        EXPECT_TRUE(d->ui->destLabel->text().contains(QStringLiteral("400 x %1 Pixel").arg(h)));
        EXPECT_EQ(megapixels, static_cast<int>(400.0 * h * 1e-6));
        EXPECT_TRUE(rowHoldsData(result, 0)) << "top row";
        if (valid) {
            EXPECT_LT(h, 400);
            EXPECT_GT(h, 200);
            EXPECT_TRUE(rowHoldsData(result, h - 1)) << "the bottom row is the last row with data";
        } else {
            EXPECT_EQ(h, 400);
            EXPECT_FALSE(rowHoldsData(result, h - 1)) << "the bottom row looks past the band";
        }
    }
}


TEST_F(ExtractionOutputTest, ARenderShowsTheResultAndAFailedOneIsReported)
{
    ProjectDocument doc(L"Auszug", 1, 2, {});
    PanoramaBase& pano = *doc.panorama;
    auto source = chart(720, 360);
    auto d = open(source.get(), 1, 360.0, -90.0, 90.0, &pano, &doc);
    d->ui->resultCanvas->resize(150, 100);
    d->ui->planarValidBox->setChecked(false);
    d->viewSettings.validArea = false;

    // Nothing to render: an empty output.
    setOutput(*d, 0.5, 100);
    d->on_renderButton_clicked();
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Fehler"));
    EXPECT_EQ(guiRecorder().prompts[0].text, QStringLiteral("Fehler beim Erstellen der Projektion!"));
    EXPECT_EQ(d->ui->tabWidget->count(), 1) << "no result tab";
    EXPECT_FALSE(d->ui->saveButton->isEnabled());
    EXPECT_FALSE(lastUsedViewSettings[0].isSet) << "no last-used view";
    EXPECT_EQ(d->resultImage, nullptr);

    guiRecorder().clear();
    setOutput(*d, 300, 200);
    d->on_renderButton_clicked();
    EXPECT_TRUE(guiRecorder().prompts.empty());
    ASSERT_NE(d->resultImage, nullptr);
    EXPECT_EQ(d->resultImage->width, 300);
    EXPECT_EQ(d->resultImage->height, 200);
    EXPECT_EQ(d->ui->tabWidget->indexOf(d->ui->resultSheet), 1);
    EXPECT_EQ(d->ui->tabWidget->currentWidget(), d->ui->resultSheet);
    EXPECT_TRUE(d->ui->saveButton->isEnabled());
    // The test user has no printer: the print setup offers a PDF file.
    EXPECT_TRUE(d->ui->printButton->isEnabled());
    EXPECT_TRUE(lastUsedViewSettings[0].isSet);
    EXPECT_EQ(d->resultZoom, 1) << "300 x 200 fits 150 x 100 at 1:2";
    EXPECT_EQ(d->ui->zoomLabel->text(), QStringLiteral("Ansicht: 1:2"));
    EXPECT_FALSE(d->renderingOutput);

    // A failing render later leaves the shown result alone.
    KvRenderer::StreamImage* shown = d->resultImage;
    guiRecorder().clear();
    setOutput(*d, 0.5, 100);
    d->on_renderButton_clicked();
    EXPECT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(d->resultImage, shown);
    EXPECT_EQ(d->ui->tabWidget->indexOf(d->ui->resultSheet), 1);

    // The same size again reuses the image.
    guiRecorder().clear();
    setOutput(*d, 300, 200);
    d->on_renderButton_clicked();
    EXPECT_EQ(d->resultImage, shown);
}

TEST_F(ExtractionOutputTest, ARenderOpensAtTheFirstLevelThatFits)
{
    EXPECT_EQ(RectilinearDialog::fittingZoomLevel(5000, 3000, 1000, 700), 4);
    EXPECT_EQ(RectilinearDialog::fittingZoomLevel(800, 600, 1000, 700), 0);
    EXPECT_EQ(RectilinearDialog::fittingZoomLevel(17000, 100, 1000, 700), 16);
    EXPECT_EQ(RectilinearDialog::fittingZoomLevel(16000, 100, 1000, 700), 15);
}

TEST_F(ExtractionOutputTest, RenderingToDiskAfterAFailedRenderSavesNothing)
{
    ProjectDocument doc(L"Auszug", 1, 2, {});
    PanoramaBase& pano = *doc.panorama;
    auto source = chart(360, 180);
    auto d = open(source.get(), 1, 360.0, -90.0, 90.0, &pano, &doc);
    setOutput(*d, 0.5, 100);
    d->renderToDisk();
    EXPECT_TRUE(guiRecorder().modalRuns.empty()) << "no save dialog";
    EXPECT_EQ(d->resultImage, nullptr);
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].text, QStringLiteral("Fehler beim Erstellen der Projektion!"));
}

TEST_F(ExtractionOutputTest, TheFirstSaveStartsInTheDocumentsOrTheImportFolder)
{
    ASSERT_NE(saveAsImageDialog, nullptr);
    ProjectDocument doc(L"Auszug", 1, 2, {});
    PanoramaBase& pano = *doc.panorama;
    auto source = chart(360, 180);
    auto d = open(source.get(), 1, 360.0, -90.0, 90.0, &pano, &doc);
    d->resultImage = new KvRenderer::StreamImage(32, 16, kPixelRgba8, true, 1);
    const AppSettings saved = appSettings;
    const std::wstring before = extractionExportFolder();
    extractionExportFolder() = L"/documents/";
    for (bool useImport : {false, true}) {
        appSettings.useImportAsExportDir = useImport;
        appSettings.recentFiles.importDir = L"/imports/";
        std::wstring folder;
        guiRecorder().modalAnswers.push_back([&](QDialog&) {
            folder = saveAsImageDialog->outputFolder;
            return int(QDialog::Rejected);
        });
        d->on_saveButton_clicked();
        EXPECT_EQ(folder, useImport ? L"/imports/" : L"/documents/");
    }
    EXPECT_EQ(extractionExportFolder(), L"/documents/") << "a cancelled save changes nothing";
    extractionExportFolder() = before;
    appSettings = saved;
}

TEST_F(ExtractionOutputTest, SavingWritesTheHdrImageFirstAndMovesTheExportFolder)
{
    ASSERT_NE(saveAsImageDialog, nullptr);
    ImagePluginHost* host = imagePluginHost();
    ASSERT_NE(host, nullptr);
    ASSERT_GE(host->jpegIndex, 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("hdr"));
    QDir(dir.path()).mkpath(QStringLiteral("ldr"));
    const QString hdrPath = dir.path() + QStringLiteral("/hdr/auszug.tif");
    const QString ldrPath = dir.path() + QStringLiteral("/ldr/auszug.jpg");

    ProjectDocument doc(L"Auszug", 1, 2, {});
    PanoramaBase& pano = *doc.panorama;
    auto source = chart(360, 180);
    auto d = open(source.get(), 1, 360.0, -90.0, 90.0, &pano, &doc);
    // A float result: both sections are offered.
    d->resultImage = new KvRenderer::StreamImage(48, 24, kPixelRgbaFloat, true, 0);
    const AppSettings saved = appSettings;
    const std::wstring before = extractionExportFolder();
    guiRecorder().modalAnswers.push_back([&](QDialog&) {
        SaveAsImageDialog& s = *saveAsImageDialog;
        s.show();
        const int jpeg = s.ldrFileTypeBox->findData(host->jpegIndex);
        EXPECT_GE(jpeg, 0);
        s.ldrFileTypeBox->setCurrentIndex(jpeg);
        s.ldrImgFileName->setText(ldrPath);
        if (!s.hdrSectionOpen())
            QTest::mouseClick(s.hdrAccordion, Qt::LeftButton);
        const int tiff = s.hdrFileTypeBox->findData(host->tiffIndex);
        EXPECT_GE(tiff, 0);
        s.hdrFileTypeBox->setCurrentIndex(tiff);
        s.hdrImgFileName->setText(hdrPath);
        QTest::mouseClick(s.buttonBox->button(QDialogButtonBox::Save), Qt::LeftButton);
        s.hide();
        return s.result();
    });
    d->on_saveButton_clicked();
    EXPECT_TRUE(QFile::exists(hdrPath));
    EXPECT_TRUE(QFile::exists(ldrPath));
    EXPECT_EQ(QString::fromStdWString(extractionExportFolder()), dir.path() + QStringLiteral("/ldr/"))
        << "the image comes after the HDR image";
    EXPECT_EQ(doc.state.lastLdrFormat, host->jpegIndex);
    EXPECT_EQ(doc.state.lastHdrFormat, host->tiffIndex);
    extractionExportFolder() = before;
    appSettings = saved;
}

TEST_F(ExtractionOutputTest, PrintingHandsTheResultOnePageWide)
{
    auto source = chart(360, 180);
    auto d = open(source.get(), 1);
    const RectilinearDialog::PosterDialogFactory saved = RectilinearDialog::posterDialogFactory;
    int calls = 0, columns = 0;
    KvRenderer::StreamImage* handed = nullptr;
    RectilinearDialog::posterDialogFactory = [&](QWidget* parent, KvRenderer::StreamImage* image,
                                                 hdr::PostProcessTonemap*, int across, void*,
                                                 const IccProfileData*) -> QDialog* {
        ++calls;
        columns = across;
        handed = image;
        return new QDialog(parent);
    };
    d->on_printButton_clicked();
    EXPECT_EQ(calls, 0) << "nothing to print without a result";
    d->resultImage = new KvRenderer::StreamImage(32, 16, kPixelRgba8, true, 1);
    d->on_printButton_clicked();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(handed, d->resultImage);
    RectilinearDialog::posterDialogFactory = saved;
}

// ---- Navigation --------------------------------------------------------------

class ExtractionNavigationTest : public ExtractionOutputTest {
protected:
    std::unique_ptr<RectilinearDialog> dialog(int index = 1)
    {
        // A 120 x 80 frame around the centre (61, 41).
        canvasSize = QSize(122, 82);
        image = chart(360, 180);
        auto d = open(image.get(), index);
        d->ui->planarValidBox->setChecked(false);
        d->viewSettings.validArea = false;
        setOutput(*d, 600, 400);
        d->clockMs = [this] { return now; };
        d->globalPointer = [this, p = d.get()] { return p->ui->previewCanvas->mapToGlobal(pointer); };
        d->heldButtons = [this] { return buttons; };
        return d;
    }
    void press(RectilinearDialog& d, QPoint at)
    {
        QMouseEvent e(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        d.previewMouseDown(&e);
        buttons = Qt::LeftButton;
        pointer = at;
    }
    void wheel(RectilinearDialog& d, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWheelEvent e(QPointF(61, 41), QPointF(61, 41), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        d.previewMouseWheel(&e);
    }

    static constexpr QPoint kCentre{61, 41};
    std::unique_ptr<KvRenderer::StreamImage> image;
    qint64 now = 1000000;
    QPoint pointer;
    Qt::MouseButtons buttons = Qt::NoButton;
};

TEST_F(ExtractionNavigationTest, HoldingTheButtonTurnsTheViewByTheDistanceFromThePress)
{
    const struct {
        int dx;
        double degreesPerSecond;
    } cases[] = {{200, 100.0}, {50, 25.0}, {400, 100.0}, {-50, -25.0}};
    for (const auto& c : cases) {
        auto d = dialog();
        d->viewSettings.pan = 180.0;
        d->viewSettings.hfov = 100.0;
        d->updateWrapProjection();
        press(*d, kCentre);
        ASSERT_TRUE(d->previewDragging);
        pointer = kCentre + QPoint(c.dx, 0);
        now += 1000;
        d->refreshTimerTimer();
        EXPECT_NEAR(d->viewSettings.pan, 180.0 + c.degreesPerSecond, 1e-6) << c.dx;
        buttons = Qt::NoButton;
        d->refreshTimerTimer();
        EXPECT_FALSE(d->refreshTimer->isActive());
        EXPECT_FALSE(d->previewDragging);
    }
}

TEST_F(ExtractionNavigationTest, DraggingSamplesNearestNeighbourUntilTheRelease)
{
    auto d = dialog();
    d->viewSettings.interpolation = 3;
    press(*d, kCentre);
    d->renderPreview();
    EXPECT_EQ(int(image->table.mode), 12);
    buttons = Qt::NoButton;
    d->refreshTimerTimer();
    EXPECT_EQ(int(image->table.mode), 3) << "one render in the chosen quality after the release";
}

TEST_F(ExtractionNavigationTest, ThePanWrapsAndTheTiltStopsAtThePoles)
{
    auto d = dialog();
    d->viewSettings.pan = 350.0;
    d->viewSettings.hfov = 100.0;
    d->updateWrapProjection();
    press(*d, kCentre);
    pointer = kCentre + QPoint(200, 200);
    now += 1000;
    d->refreshTimerTimer();
    EXPECT_NEAR(d->viewSettings.pan, 90.0, 1e-6);
    for (int i = 0; i < 5; ++i) {
        now += 1000;
        d->refreshTimerTimer();
    }
    EXPECT_DOUBLE_EQ(d->viewSettings.tilt, 90.0);
    EXPECT_GE(d->viewSettings.pan, 0.0);
    EXPECT_LT(d->viewSettings.pan, 360.0);
}

TEST_F(ExtractionNavigationTest, TheWheelStepsBySumsOf120WithTheModifiersFactors)
{
    auto d = dialog();
    d->viewSettings.hfov = 100.0;
    d->updateWrapProjection();
    for (int i = 0; i < 7; ++i)
        wheel(*d, -15);
    EXPECT_DOUBLE_EQ(d->viewSettings.hfov, 100.0) << "seven small steps: nothing yet";
    wheel(*d, -15);
    EXPECT_NEAR(d->viewSettings.hfov, 103.0, 1e-9);
    const struct {
        Qt::KeyboardModifiers mods;
        double factor;
    } cases[] = {{Qt::ShiftModifier, 1.0009}, {Qt::ControlModifier, 1.0054}, {Qt::NoModifier, 1.03}};
    for (const auto& c : cases) {
        d->viewSettings.hfov = 100.0;
        d->updateWrapProjection();
        wheel(*d, -120, c.mods);
        EXPECT_NEAR(d->viewSettings.hfov, 100.0 * c.factor, 1e-9);
        wheel(*d, 120, c.mods);
        EXPECT_NEAR(d->viewSettings.hfov, 100.0, 1e-9);
    }
    d->viewSettings.hfov = 159.0;
    d->updateWrapProjection();
    wheel(*d, -120);
    EXPECT_DOUBLE_EQ(d->viewSettings.hfov, 160.0) << "rectilinear stops at 160";

    d.reset();
    auto p = dialog(2);
    ASSERT_EQ(p->currentProjectionKind(), 64);
    p->viewSettings.hfov = 300.0;
    p->updateWrapProjection();
    wheel(*p, -120);
    EXPECT_NEAR(p->viewSettings.hfov, 309.0, 1e-9) << "Pannini goes on to 360";
}

TEST_F(ExtractionNavigationTest, AMapThatFitsLeavesNoHorizontalCentreToMove)
{
    auto d = dialog(d_index(4));
    d->viewSettings.mapFov = 360.0;
    d->viewSettings.centreX = 0.2;
    setOutput(*d, 600, 300);
    d->updatePreviewScrollBars();
    EXPECT_FALSE(d->ui->mapHorzEdit->isEnabled());
    EXPECT_DOUBLE_EQ(d->viewSettings.centreX, 0.5);
    EXPECT_DOUBLE_EQ(d->ui->mapHorzEdit->value(), 50.0);
}

TEST_F(ExtractionNavigationTest, TheResultWheelZoomsAroundTheMouseWithinItsLevels)
{
    auto d = dialog();
    d->ui->resultCanvas->resize(300, 200);
    d->resultImage = new KvRenderer::StreamImage(400, 300, kPixelRgba8, true, 1);
    d->resultZoom = 0;
    d->updateScrollRanges();
    d->resultMouseX = 100;
    d->resultMouseY = 50;
    QWheelEvent away(QPointF(100, 50), QPointF(100, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    d->resultAreaMouseWheel(&away);
    EXPECT_EQ(d->resultZoom, -1);
    EXPECT_EQ(d->ui->zoomLabel->text(), QStringLiteral("Ansicht: 2:1"));
    EXPECT_EQ(d->ui->resultCanvas->horizontalScrollBar()->value(), 100) << "point 100 stays under the mouse";
    EXPECT_EQ(d->ui->resultCanvas->verticalScrollBar()->value(), 50);
    d->resultZoom = -6;
    d->resultAreaMouseWheel(&away);
    EXPECT_EQ(d->resultZoom, -6);
    d->on_zoomInButton_clicked();
    EXPECT_EQ(d->resultZoom, -6);
    d->resultZoom = 15;
    d->on_zoomOutButton_clicked();
    EXPECT_EQ(d->resultZoom, 15);
    d->on_rSizeButton_clicked();
    EXPECT_EQ(d->resultZoom, 0);
    EXPECT_EQ(d->ui->zoomLabel->text(), QStringLiteral("Ansicht: 1:1"));
}

TEST(ExtractionPanCursor, PicksTheDirectionWithinASlopeOfOneToFour)
{
    const struct {
        int dx, dy, cursor;
    } cases[] = {{0, 0, 0},   {10, 0, 2},   {-10, 0, 1},  {10, 2, 2},   {10, 3, 8},   {0, 10, 4},
                 {-10, 3, 7}, {0, -10, 3},  {10, -3, 6},  {-10, -3, 5}, {1, 10, 4},   {3, 10, 8},
                 {-3, 10, 7}, {1, -10, 3},  {-3, -10, 5}, {3, -10, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(RectilinearDialog::panCursorIndex(c.dx, c.dy), c.cursor) << c.dx << "," << c.dy;
}

} // namespace
} // namespace vdr
