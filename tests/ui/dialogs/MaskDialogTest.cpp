// The mask editor, offscreen: the fourth channel its operations write, mask
// files read and written through the real plug-ins, the clipboard, the two
// sides and their shared copy, commits at OK and the masks Cancel gives
// back, zoom and brush, keys, settings and the realignment question.

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include "app/AppSettings.h"
#include "color/ColorManagement.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/PanoramaMetadata.h"
#include "io/PanoramaOptions.h"
#include "panorama/BitMask.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "support/DocumentFixtures.h"
#include "support/TestPanorama.h"
#include "support/TestScreens.h"
#include "io/ProjectDocument.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/dialogs/MaskDialog.h"
#include "ui/platform/FileDialogHost.h"
#include "ui/widgets/PaintCanvas.h"
#include "ui/widgets/ScrollCanvasWidget.h"

namespace {

using korvane::test::guiRecorder;
using vdr::MaskDialog;
using vdr::PanoImage;

// An RGBA 8-bit image of w x h in one colour (0xRRGGBB), opaque.
std::unique_ptr<PanoImage> filled(int32_t w, int32_t h, uint32_t rgb)
{
    auto image = std::make_unique<PanoImage>(w, h, vdr::kPixelRgba8);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = image->getRow(y) + size_t(x) * 4;
            p[0] = uint8_t(rgb);
            p[1] = uint8_t(rgb >> 8);
            p[2] = uint8_t(rgb >> 16);
            p[3] = 0;
        }
    return image;
}

// The fourth byte of an RGBA 8-bit image is 255 (masked).
bool masked(const PanoImage& image, int32_t x, int32_t y)
{
    return image.getRow(y)[size_t(x) * 4 + 3] == 255;
}

QImage iconImage(const QTableWidgetItem* item)
{
    return item ? item->icon().pixmap(QSize(80, 76)).toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
}

class MaskDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = vdr::appSettings;
        savedDisplay_ = vdr::displayColorManagementEnabled.exchange(false);
        guiRecorder().clear();
        vdr::maskClipboard.reset();
        ASSERT_TRUE(folder_.isValid());
        folder = folder_.path();
        startFolder_ = QDir::currentPath();
    }
    void TearDown() override
    {
        EXPECT_EQ(QDir::currentPath(), startFolder_) << "the process's folder never changes";
        vdr::setFileDialogTestHook({});
        vdr::appSettings = saved_;
        vdr::displayColorManagementEnabled.store(savedDisplay_);
        vdr::maskClipboard.reset();
        guiRecorder().clear();
    }

    // An image of w x h whose full-size image holds the pixels, and a
    // work image of the same pixels for the thumbnails.
    vdr::InputImage* add(int32_t w, int32_t h, uint32_t rgb = 0x808080)
    {
        auto* input = new vdr::InputImage(filled(w, h, rgb));
        input->workImage = std::make_unique<PanoImage>(*input->image);
        panorama.images.append(input);
        return input;
    }
    // An image of w x h whose pixels are nowhere to be read: no pixels and
    // no cache record; the work image shows something small.
    vdr::InputImage* addUnreadable(int32_t w, int32_t h)
    {
        auto full = std::make_unique<PanoImage>(1, 1, vdr::kPixelRgba8);
        full->resetGeometry(w, h);
        auto* input = new vdr::InputImage(std::move(full));
        input->workImage = filled(30, 20, 0x406080);
        panorama.images.append(input);
        return input;
    }

    std::unique_ptr<MaskDialog> shown(int start = 0, vdr::PanoramaBase* pano = nullptr)
    {
        auto dialog = std::make_unique<MaskDialog>(nullptr, pano ? pano : &panorama, start);
        dialog->resize(1143, 560);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    static void send(QObject* target, QEvent&& event) { QApplication::sendEvent(target, &event); }
    static void press(QWidget* viewport, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(viewport, QMouseEvent(QEvent::MouseButtonPress, at, button, button, mods));
    }
    static void move(QWidget* viewport, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton,
                     Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(viewport, QMouseEvent(QEvent::MouseMove, at, Qt::NoButton, buttons, mods));
    }
    static void release(QWidget* viewport, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                        Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(viewport, QMouseEvent(QEvent::MouseButtonRelease, at, button, Qt::NoButton, mods));
    }
    static void wheel(QWidget* viewport, int delta, Qt::MouseButtons buttons = Qt::NoButton)
    {
        send(viewport, QWheelEvent(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), buttons,
                                   Qt::NoModifier, Qt::NoScrollPhase, false));
    }
    static void key(QWidget* target, int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        send(target, QKeyEvent(QEvent::KeyPress, k, mods));
    }

    std::wstring path(const char* name) const { return (folder + "/" + name).toStdWString(); }

    // 100 %, scrolled to the top left: view pixels are image pixels.
    static void oneToOne(MaskDialog& dialog)
    {
        dialog.rSizeButton->click();
        for (MaskDialog::Side* side : {&dialog.leftSide, &dialog.rightSide}) {
            side->renderer->setHScroll(0);
            side->renderer->setVScroll(0);
        }
    }

    korvane::test::TestPanorama panorama;
    QString folder;

private:
    vdr::AppSettings saved_;
    bool savedDisplay_ = true;
    QTemporaryDir folder_;
    QString startFolder_;
};

// ---- The fourth channel and mask files ---------------------------------------------

TEST_F(MaskDialogs, FillAndClearWriteTheFourthChannelOfEveryPixelType)
{
    struct Case {
        uint32_t type;
        double filled;
        double cleared;
    } cases[] = {{vdr::kPixelRgba8, 255, 0},
                 {vdr::kPixelRgba16, 65535, 0},
                 {vdr::kPixelRgbaHalf, 0, 1.0},
                 {vdr::kPixelRgbaFloat, 0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        PanoImage image(3, 2, c.type);
        const auto fourth = [&](int x, int y) -> double {
            const uint8_t* row = image.getRow(y);
            switch (c.type) {
            case vdr::kPixelRgba8: return row[x * 4 + 3];
            case vdr::kPixelRgba16: return reinterpret_cast<const uint16_t*>(row)[x * 4 + 3];
            case vdr::kPixelRgbaHalf: return vdr::halfToFloat(reinterpret_cast<const vdr::half*>(row)[x * 4 + 3]);
            default: return reinterpret_cast<const float*>(row)[x * 4 + 3];
            }
        };
        MaskDialog::setMaskChannel(image, 0xFFFF);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(fourth(x, y), c.filled);
        MaskDialog::setMaskChannel(image, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(fourth(x, y), c.cleared);
    }
}

TEST_F(MaskDialogs, AMaskFileMasksByItsBrightestColourChannel)
{
    // Columns: red, green, blue, grey 128, grey 127; the second row is half
    // transparent, which changes nothing.
    QImage file(5, 2, QImage::Format_ARGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(128, 128, 128),
                            qRgb(127, 127, 127)};
    for (int x = 0; x < 5; ++x) {
        file.setPixel(x, 0, colours[x]);
        file.setPixel(x, 1, (colours[x] & 0xFFFFFFu) | 0x80000000u);
    }
    const std::wstring name = path("colours.png");
    ASSERT_TRUE(file.save(QString::fromStdWString(name)));
    const std::unique_ptr<vdr::BitMask> mask = MaskDialog::readMaskFile(nullptr, name);
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->width, 5);
    ASSERT_EQ(mask->height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(mask->get(x, y), x < 4) << x << ", " << y;
    EXPECT_TRUE(guiRecorder().prompts.empty());
}

TEST_F(MaskDialogs, FillThenSaveWritesAOneBitPngThatReadsBackFullyMasked)
{
    add(40, 30);
    auto dialog = shown();
    dialog->leftFillButton->click();
    int seen = 0;
    vdr::setFileDialogTestHook([&](vdr::FileDialogHost& d) {
        ++seen;
        EXPECT_EQ(d.widget()->windowTitle(), QStringLiteral("Maske speichern..."));
        EXPECT_EQ(d.widget()->nameFilters(), QStringList{QStringLiteral("Korvane Maske (*.png)")});
        d.typeFileNames({L"maske"});
        d.accept();
    });
    vdr::appSettings.recentFiles.maskSaveDir = folder.toStdWString();
    dialog->leftSaveButton->click();
    EXPECT_EQ(seen, 1);
    const std::wstring written = path("maske.png");
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdWString(written)));
    QImage back(QString::fromStdWString(written));
    EXPECT_EQ(back.depth(), 1) << "a 1-bit image";
    const std::unique_ptr<vdr::BitMask> mask = MaskDialog::readMaskFile(nullptr, written);
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->width, 40);
    int set = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            set += mask->get(x, y) ? 1 : 0;
    EXPECT_EQ(set, 40 * 30);
    EXPECT_EQ(QDir(QString::fromStdWString(vdr::appSettings.recentFiles.maskSaveDir)).absolutePath(),
              QDir(folder).absolutePath());
    EXPECT_TRUE(guiRecorder().prompts.empty());
}

TEST_F(MaskDialogs, ANameGetsThePngSuffixBeforeTheReplaceQuestionAndAnotherSuffixStays)
{
    add(20, 10);
    auto dialog = shown();
    dialog->leftFillButton->click();
    // A whole path typed into a folder with a dot in its name: the file
    // name alone decides whether the suffix is missing.
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("masken.alt")));
    const QString dotted = folder + QStringLiteral("/masken.alt");
    vdr::appSettings.recentFiles.maskSaveDir = dotted.toStdWString();
    const QString existing = dotted + QStringLiteral("/maske.png");
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    guiRecorder().promptAnswers.push_back({QMessageBox::No, -1, false});
    vdr::setFileDialogTestHook([&](vdr::FileDialogHost& d) {
        d.typeFileNames({(dotted + QStringLiteral("/maske")).toStdWString()});
        d.accept();
    });
    dialog->leftSaveButton->click();
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].text, vdr::replaceQuestionText(QStringLiteral("maske.png")));
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old")) << "No keeps the file";
    kept.close();

    guiRecorder().clear();
    vdr::setFileDialogTestHook([&](vdr::FileDialogHost& d) {
        d.typeFileNames({L"maske.bmp"});
        d.accept();
    });
    dialog->leftSaveButton->click();
    EXPECT_TRUE(guiRecorder().prompts.empty());
    QFile bmp(dotted + QStringLiteral("/maske.bmp"));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    EXPECT_EQ(bmp.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_FALSE(QFileInfo::exists(dotted + QStringLiteral("/maske.bmp.png")));
}

TEST_F(MaskDialogs, NothingToSaveIsToldAndOpensNoDialog)
{
    add(20, 10);
    auto dialog = shown();
    dialog->leftFillButton->click();
    dialog->leftDeleteButton->click();
    int seen = 0;
    vdr::setFileDialogTestHook([&](vdr::FileDialogHost& d) {
        ++seen;
        d.reject();
    });
    dialog->leftSaveButton->click();
    EXPECT_EQ(seen, 0);
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Hinweis!"));
    EXPECT_EQ(guiRecorder().prompts[0].text, QStringLiteral("Das Bild enthält keine Maske zum Speichern."));
    EXPECT_EQ(guiRecorder().prompts[0].icon, QMessageBox::Information);
}

TEST_F(MaskDialogs, AFailedWriteShowsBothErrorsAndKeepsTheFolder)
{
    add(20, 10);
    auto dialog = shown();
    dialog->leftFillButton->click();
    const QString blocker = QString::fromStdWString(path("blocker"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    vdr::appSettings.recentFiles.maskSaveDir = L"/kept/";
    vdr::setFileDialogTestHook([&](vdr::FileDialogHost& d) {
        d.typeFileNames({(blocker + "/maske.png").toStdWString()});
        d.accept();
    });
    dialog->leftSaveButton->click();
    ASSERT_EQ(guiRecorder().prompts.size(), 2u);
    EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Fehler"));
    EXPECT_EQ(guiRecorder().prompts[0].text, QStringLiteral("Fehler beim Speichern! Bild wurde nicht gespeichert."));
    EXPECT_EQ(guiRecorder().prompts[1].title, QStringLiteral("Fehler!"));
    EXPECT_EQ(guiRecorder().prompts[1].text,
              QStringLiteral("Fehler beim Speichern! Datenträger voll oder schreibgeschützt!"));
    EXPECT_EQ(guiRecorder().prompts[1].parent, dialog.get());
    EXPECT_EQ(vdr::appSettings.recentFiles.maskSaveDir, L"/kept/");
}

TEST_F(MaskDialogs, LoadingMasksTheCopyAndAnUnknownFileLeavesTheMask)
{
    add(20, 10);
    auto dialog = shown();
    PanoImage& copy = *dialog->leftSide.copy;
    // The left half bright.
    QImage file(10, 5, QImage::Format_RGB32);
    file.fill(Qt::black);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            file.setPixel(x, y, qRgb(200, 200, 200));
    const QString maskFile = QString::fromStdWString(path("half.png"));
    ASSERT_TRUE(file.save(maskFile));
    const auto choose = [&](const QString& chosen) {
        guiRecorder().modalAnswers.push_back([chosen](QDialog& d) {
            auto& files = static_cast<QFileDialog&>(d);
            EXPECT_EQ(files.windowTitle(), QStringLiteral("Maske laden"));
            files.selectFile(chosen);
            return int(QDialog::Accepted);
        });
    };
    choose(maskFile);
    dialog->leftLoadButton->click();
    EXPECT_TRUE(masked(copy, 0, 0));
    EXPECT_TRUE(masked(copy, 9, 9));
    EXPECT_FALSE(masked(copy, 10, 0));
    EXPECT_FALSE(masked(copy, 19, 9));
    EXPECT_TRUE(dialog->changed[0]);
    EXPECT_EQ(QDir(QString::fromStdWString(vdr::appSettings.recentFiles.maskSaveDir)).absolutePath(),
              QDir(folder).absolutePath());

    dialog->changed[0] = false;
    const QString unknown = QString::fromStdWString(path("notes.png"));
    {
        QFile f(unknown);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an image at all");
    }
    choose(unknown);
    dialog->leftLoadButton->click();
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Fehler"));
    EXPECT_EQ(guiRecorder().prompts[0].text,
              QStringLiteral("Unbekanntes oder ungeeignetes Bildformat für Maske in Datei %1 !").arg(unknown));
    EXPECT_TRUE(masked(copy, 0, 0)) << "the mask stays";
    EXPECT_FALSE(dialog->changed[0]);
}

TEST_F(MaskDialogs, APastedMaskIsStretchedToTheImageAndAnEmptyCopyClearsIt)
{
    add(400, 300);
    add(200, 150);
    auto dialog = shown();
    PanoImage& big = *dialog->leftSide.copy;
    // A masked rectangle in the big image.
    for (int y = 100; y < 200; ++y)
        for (int x = 40; x < 120; ++x)
            big.getRow(y)[x * 4 + 3] = 255;
    dialog->leftCopyButton->click();
    ASSERT_NE(vdr::maskClipboard, nullptr);
    dialog->leftImgRow->setCurrentCell(0, 1);
    PanoImage& small = *dialog->leftSide.copy;
    ASSERT_EQ(small.getWidth(), 200);
    dialog->leftPasteButton->click();
    int wrong = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            wrong += masked(small, x, y) != (x >= 20 && x < 60 && y >= 50 && y < 100) ? 1 : 0;
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(dialog->changed[1]);

    // Image 0 is committed with its rectangle; an unmasked copy empties the
    // clipboard, and pasting it clears.
    dialog->rightImgRow->setCurrentCell(0, 0);
    dialog->rightDeleteButton->click();
    dialog->rightCopyButton->click();
    EXPECT_EQ(vdr::maskClipboard, nullptr);
    dialog->leftPasteButton->click();
    int left = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            left += masked(small, x, y) ? 1 : 0;
    EXPECT_EQ(left, 0);
}

// ---- Sides, commits and Cancel ---------------------------------------------------

TEST_F(MaskDialogs, TheRightSideStartsEmptyAndItsFirstPickSplitsThePanelsInHalves)
{
    vdr::appSettings.mask.dualView = true;
    add(60, 40);
    add(60, 40);
    auto dialog = shown(-1);
    EXPECT_EQ(dialog->leftSide.index, 0);
    EXPECT_EQ(dialog->rightSide.index, -1);
    EXPECT_EQ(dialog->rightSide.copy, nullptr);
    EXPECT_EQ(dialog->leftImgRow->currentColumn(), 0);
    EXPECT_EQ(dialog->rightImgRow->currentColumn(), -1);
    EXPECT_EQ(dialog->leftImgRow->columnCount(), 2);
    EXPECT_EQ(dialog->rightImgRow->item(0, 1)->toolTip().left(3), QStringLiteral("#2 "));
    const QList<int> before = dialog->splitter->sizes();
    EXPECT_GT(before[0], before[1]);
    dialog->rightImgRow->setCurrentCell(0, 1);
    EXPECT_EQ(dialog->rightSide.index, 1);
    const QList<int> after = dialog->splitter->sizes();
    EXPECT_LE(std::abs(after[0] - after[1]), 1);
}

TEST_F(MaskDialogs, TheSameImageOnBothSidesSharesOneCopyAndTheBrushCursor)
{
    vdr::appSettings.mask.dualView = true;
    add(200, 100);
    auto dialog = shown();
    dialog->rightImgRow->setCurrentCell(0, 0);
    ASSERT_NE(dialog->leftSide.copy, nullptr);
    EXPECT_EQ(dialog->leftSide.copy, dialog->rightSide.copy);
    dialog->rSizeButton->click();
    QWidget* right = dialog->rightImgPanel->viewport();
    const QPoint at(30, 30);
    press(right, at);
    release(right, at);
    const vdr::_tpointd p = dialog->rightSide.renderer->viewToImage(at.x(), at.y());
    EXPECT_TRUE(masked(*dialog->leftSide.copy, int(p.x), int(p.y)));
    move(right, QPoint(40, 35), Qt::NoButton);
    EXPECT_DOUBLE_EQ(dialog->rightSide.renderer->brushPos.x, 40.0);
    const vdr::_tpointd q = dialog->rightSide.renderer->viewToImage(40, 35);
    const vdr::tpoint v = dialog->leftSide.renderer->imageToView(q.x, q.y);
    EXPECT_DOUBLE_EQ(dialog->leftSide.renderer->brushPos.x, double(v.x));
    EXPECT_DOUBLE_EQ(dialog->leftSide.renderer->brushPos.y, double(v.y));
    send(right, QEvent(QEvent::Leave));
    EXPECT_LE(dialog->rightSide.renderer->brushPos.x, -10000.0);
    EXPECT_LE(dialog->leftSide.renderer->brushPos.x, -10000.0);
    EXPECT_FALSE(dialog->rightSide.renderer->mouseInside);
}

// The brush outline shown after a move is where the mouse is now: the frame
// each move paints at once is the one a fresh paint would give.
TEST_F(MaskDialogs, TheBrushOutlineFollowsTheMouseWithoutLaggingAMove)
{
    add(200, 100);
    auto dialog = shown();
    oneToOne(*dialog);
    QWidget* left = dialog->leftImgPanel->viewport();
    const QImage& shownFrame = dialog->leftSide.canvas->canvas->buffer;
    for (const QPoint at : {QPoint(40, 40), QPoint(90, 60), QPoint(120, 50)}) {
        SCOPED_TRACE(at.x());
        move(left, at, Qt::NoButton);
        const QImage afterMove = shownFrame.copy();
        left->repaint();
        EXPECT_EQ(afterMove, shownFrame);
    }
}

TEST_F(MaskDialogs, AWipedMaskLeavesNoRecordAndAThumbnailWithoutTheMarker)
{
    vdr::InputImage* first = add(60, 40);
    add(60, 40);
    first->mask.setBits(vdr::bitMask(60, 40));
    first->mask.bits->set(5, 5, true);
    auto dialog = shown();
    EXPECT_TRUE(masked(*dialog->leftSide.copy, 5, 5));
    const QImage starred = iconImage(dialog->leftImgRow->item(0, 0));
    dialog->leftDeleteButton->click();
    dialog->leftImgRow->setCurrentCell(0, 1);
    EXPECT_EQ(first->mask.bits, nullptr);
    const QImage plain = iconImage(dialog->leftImgRow->item(0, 0));
    EXPECT_NE(plain, starred);
    std::unique_ptr<QTableWidgetItem> unmarked(MaskDialog::createThumbItem(
        nullptr, first->image.get(), QString(), dialog->leftImgRow, 1, false));
    EXPECT_EQ(plain, iconImage(unmarked.get()));
    EXPECT_EQ(iconImage(dialog->rightImgRow->item(0, 0)), plain);
}

TEST_F(MaskDialogs, OkCommitsAndCancelGivesEveryCommittedImageItsMaskBack)
{
    vdr::InputImage* first = add(40, 30);
    vdr::InputImage* second = add(40, 30);
    first->mask.setBits(vdr::bitMask(40, 30));
    first->mask.bits->set(1, 1, true);
    {
        auto dialog = shown();
        dialog->leftFillButton->click();
        dialog->okButton->click();
        ASSERT_NE(first->mask.bits, nullptr);
        EXPECT_TRUE(first->mask.bits->get(39, 29));
    }
    first->mask.bits->set(39, 29, false);
    const bool controlPoints = panorama.options->maskControlPoints;
    vdr::appSettings.mask.maskControlPoints = controlPoints;
    {
        auto dialog = shown();
        dialog->leftDeleteButton->click();
        dialog->leftImgRow->setCurrentCell(0, 1); // commits image 0 without a mask
        EXPECT_EQ(first->mask.bits, nullptr);
        dialog->leftFillButton->click();
        dialog->rightImgRow->setCurrentCell(0, 0);
        dialog->rightFillButton->click();
        dialog->cancelButton->click();
    }
    ASSERT_NE(first->mask.bits, nullptr);
    EXPECT_TRUE(first->mask.bits->get(1, 1));
    EXPECT_FALSE(first->mask.bits->get(39, 29)) << "the mask it had when the dialog was shown";
    EXPECT_EQ(second->mask.bits, nullptr) << "never committed: untouched";
    EXPECT_TRUE(guiRecorder().prompts.empty());
    EXPECT_EQ(panorama.options->maskControlPoints, controlPoints);
    EXPECT_EQ(vdr::appSettings.mask.maskControlPoints, controlPoints);
}

TEST_F(MaskDialogs, ACopyWithoutReadablePixelsShowsTheBackgroundAndKeepsTheMask)
{
    vdr::InputImage* input = addUnreadable(6000, 4000);
    input->mask.setBits(vdr::bitMask(6000, 4000));
    input->mask.bits->set(10, 10, true);
    auto dialog = shown();
    ASSERT_NE(dialog->leftSide.copy, nullptr);
    EXPECT_FALSE(dialog->leftSide.copy->hasStorage());
    EXPECT_EQ(dialog->leftSide.renderer->image, nullptr) << "the canvas shows the background";
    dialog->leftFillButton->click();
    dialog->leftDeleteButton->click();
    press(dialog->leftImgPanel->viewport(), QPoint(20, 20));
    release(dialog->leftImgPanel->viewport(), QPoint(20, 20));
    EXPECT_FALSE(dialog->changed[0]);
    // The brush follows the copy's size all the same.
    dialog->brushSizeBar->setValue(50);
    EXPECT_EQ(dialog->leftSide.renderer->brush->size, 360);
    dialog->brushSizeBar->setValue(1);
    EXPECT_EQ(dialog->leftSide.renderer->brush->size, 7);
    dialog->okButton->click();
    ASSERT_NE(input->mask.bits, nullptr);
    EXPECT_TRUE(input->mask.bits->get(10, 10));
    EXPECT_EQ(input->mask.bits->width, 6000);
}

TEST_F(MaskDialogs, WithoutALeftCopyTheBrushSizeComesFromTwoHundred)
{
    add(20, 20);
    MaskDialog dialog(nullptr, &panorama, 0); // not shown: no copy yet
    ASSERT_EQ(dialog.leftSide.copy, nullptr);
    dialog.brushSizeBar->setValue(1);
    EXPECT_EQ(dialog.leftSide.renderer->brush->size, 4);
    EXPECT_EQ(dialog.rightSide.renderer->brush->size, 4);
    dialog.brushSizeBar->setValue(50);
    EXPECT_EQ(dialog.leftSide.renderer->brush->size, 100);
}

// ---- Zoom, mouse and keys -------------------------------------------------------------

TEST_F(MaskDialogs, TheWheelZoomsOneLevelPerHundredAndTwentyUnitsWithoutAButtonHeld)
{
    add(200, 100);
    auto dialog = shown();
    dialog->rSizeButton->click();
    ASSERT_EQ(dialog->zoomLevel, 15);
    QWidget* viewport = dialog->leftImgPanel->viewport();
    wheel(viewport, 60);
    EXPECT_EQ(dialog->zoomLevel, 15);
    wheel(viewport, 60);
    EXPECT_EQ(dialog->zoomLevel, 14);
    EXPECT_EQ(dialog->zoomLabel->text(), QStringLiteral("Ansicht: 200%"));
    wheel(viewport, 119);
    EXPECT_EQ(dialog->zoomLevel, 14);
    wheel(viewport, -119);
    wheel(viewport, -120);
    EXPECT_EQ(dialog->zoomLevel, 15);
    wheel(viewport, 240, Qt::LeftButton);
    EXPECT_EQ(dialog->zoomLevel, 15) << "with a button held the wheel passes on";
}

TEST_F(MaskDialogs, TheZoomButtonsStopAtTheirEndsAndFittingMayChooseLevelZero)
{
    add(200, 100);
    auto dialog = shown();
    for (int i = 0; i < 20; ++i)
        dialog->zoomInButton->click();
    EXPECT_EQ(dialog->zoomLabel->text(), QStringLiteral("Ansicht: 1500%"));
    EXPECT_FALSE(dialog->fitButton->isChecked());
    for (int i = 0; i < 40; ++i)
        dialog->zoomOutButton->click();
    EXPECT_EQ(dialog->zoomLabel->text(), QStringLiteral("Ansicht: 6%"));

    dialog.reset();
    panorama.images.append(new vdr::InputImage(filled(10, 10, 0x808080)));
    auto tiny = shown(1);
    EXPECT_TRUE(tiny->fitButton->isChecked());
    EXPECT_EQ(tiny->zoomLevel, 0);
    tiny->zoomInButton->click();
    EXPECT_EQ(tiny->zoomLabel->text(), QStringLiteral("Ansicht: 1600%"));
}

TEST_F(MaskDialogs, AShiftClickContinuesTheStrokeInAStraightLineUntilAPlainRelease)
{
    add(200, 100);
    auto dialog = shown();
    oneToOne(*dialog);
    dialog->brushSizeBar->setValue(1); // 4 pixels
    ASSERT_EQ(dialog->leftSide.renderer->brush->size, 4);
    QWidget* viewport = dialog->leftImgPanel->viewport();
    const PanoImage& copy = *dialog->leftSide.copy;
    press(viewport, QPoint(20, 50));
    move(viewport, QPoint(60, 50));
    release(viewport, QPoint(60, 50), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(masked(copy, 40, 50));
    press(viewport, QPoint(100, 80), Qt::LeftButton, Qt::ShiftModifier);
    release(viewport, QPoint(100, 80));
    EXPECT_TRUE(masked(copy, 80, 65)) << "a straight stroke from the stroke's end";
    press(viewport, QPoint(150, 20), Qt::LeftButton, Qt::ShiftModifier);
    release(viewport, QPoint(150, 20));
    EXPECT_TRUE(masked(copy, 150, 20));
    EXPECT_FALSE(masked(copy, 125, 50)) << "after a plain release the Shift click starts afresh";
    EXPECT_TRUE(dialog->changed[0]);
    // The right button takes away.
    press(viewport, QPoint(40, 50), Qt::RightButton);
    release(viewport, QPoint(40, 50), Qt::RightButton);
    EXPECT_FALSE(masked(copy, 40, 50));
}

TEST_F(MaskDialogs, AnAltDragWithTheLeftButtonResizesTheBrushAndPaintsNothing)
{
    add(200, 100);
    auto dialog = shown();
    oneToOne(*dialog);
    dialog->brushSizeBar->setValue(20);
    QWidget* viewport = dialog->leftImgPanel->viewport();
    const int quarter = viewport->width() / 4;
    press(viewport, QPoint(50, 50), Qt::LeftButton, Qt::AltModifier);
    move(viewport, QPoint(50 + quarter, 50), Qt::LeftButton, Qt::AltModifier);
    EXPECT_NEAR(dialog->brushSizeBar->value(), 70, 1);
    release(viewport, QPoint(50 + quarter, 50), Qt::LeftButton, Qt::AltModifier);
    EXPECT_FALSE(masked(*dialog->leftSide.copy, 50, 50));
    EXPECT_FALSE(masked(*dialog->leftSide.copy, 50 + quarter / 2, 50));
    // The size follows the slider: 70 % of a tenth of the diagonal.
    EXPECT_EQ(dialog->leftSide.renderer->brush->size,
              int(std::max(4.0, dialog->brushSizeBar->value() * 0.01 * 0.1 * std::sqrt(200.0 * 200 + 100 * 100))));
}

TEST_F(MaskDialogs, TheViewButtonsShowOrHideTheRightPanelAndRememberIt)
{
    vdr::appSettings.mask.dualView = false;
    add(20, 10);
    auto dialog = shown();
    EXPECT_TRUE(dialog->rightPanel->isHidden());
    EXPECT_TRUE(dialog->singleViewButton->isChecked());
    EXPECT_FALSE(dialog->dualViewButton->isChecked());
    dialog->dualViewButton->click();
    EXPECT_FALSE(dialog->rightPanel->isHidden());
    EXPECT_TRUE(vdr::appSettings.mask.dualView);
    EXPECT_FALSE(dialog->singleViewButton->isChecked());
    dialog->singleViewButton->click();
    EXPECT_TRUE(dialog->rightPanel->isHidden());
    EXPECT_FALSE(vdr::appSettings.mask.dualView);
    EXPECT_FALSE(dialog->dualViewButton->isChecked());
}

TEST_F(MaskDialogs, KeysMoveWithinTheRowAndActOnTheirSide)
{
    vdr::appSettings.mask.dualView = true;
    add(20, 10);
    add(20, 10);
    auto dialog = shown();
    dialog->rightImgRow->setCurrentCell(0, 1);
    key(dialog->leftImgPanel, Qt::Key_Left);
    EXPECT_EQ(dialog->leftSide.index, 0) << "Left on the first column";
    key(dialog->rightPanel, Qt::Key_Right);
    EXPECT_EQ(dialog->rightSide.index, 1) << "Right on the last column";
    key(dialog->leftPanel, Qt::Key_Right);
    EXPECT_EQ(dialog->leftSide.index, 1);
    key(dialog->leftPanel, Qt::Key_Left);
    EXPECT_EQ(dialog->leftSide.index, 0);

    dialog->rightFillButton->click();
    key(dialog->rightPanel, Qt::Key_C, Qt::ControlModifier);
    ASSERT_NE(vdr::maskClipboard, nullptr);
    key(dialog->leftPanel, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(masked(*dialog->leftSide.copy, 19, 9));
    EXPECT_TRUE(dialog->changed[0]);
    key(dialog->rightPanel, Qt::Key_Delete);
    EXPECT_FALSE(masked(*dialog->rightSide.copy, 0, 0));
    EXPECT_TRUE(masked(*dialog->leftSide.copy, 0, 0)) << "Delete on the right acts on the right";
}

TEST_F(MaskDialogs, TheBrushSettingsAreClampedAndStoredAtClose)
{
    add(20, 10);
    struct Case {
        int size, colour, shape;
        int expectedSize, expectedColour, expectedShape;
    } cases[] = {{0, 7, -1, 1, 3, 0}, {250, -2, 3, 100, 0, 1}};
    for (const Case& c : cases) {
        vdr::appSettings.mask.brushSize = c.size;
        vdr::appSettings.mask.colorIdx = c.colour;
        vdr::appSettings.mask.brushShape = c.shape;
        auto dialog = shown();
        EXPECT_EQ(dialog->brushSizeBar->value(), c.expectedSize);
        EXPECT_EQ(dialog->colorMaskBox->currentIndex(), c.expectedColour);
        EXPECT_EQ(dialog->brushShapeBox->currentIndex(), c.expectedShape);
        EXPECT_EQ(dialog->leftSide.renderer->brush->square, c.expectedShape);
        dialog->brushSizeBar->setValue(33);
        dialog->colorMaskBox->setCurrentIndex(2);
        EXPECT_EQ(dialog->leftSide.renderer->maskColour, 0x00FF00u);
        dialog->brushShapeBox->setCurrentIndex(1 - c.expectedShape);
        dialog->cancelButton->click();
        EXPECT_EQ(vdr::appSettings.mask.brushSize, 33);
        EXPECT_EQ(vdr::appSettings.mask.colorIdx, 2);
        EXPECT_EQ(vdr::appSettings.mask.brushShape, 1 - c.expectedShape);
    }
}

// ---- Multi-row panoramas ----------------------------------------------------------------

struct MultiRowRecords {
    vdr::PanoramaState state;
    vdr::PanoramaOptions options;
    vdr::PanoramaMetadata metadata;
};

class MaskDialogsMultiRow : public MaskDialogs {
protected:
    void SetUp() override
    {
        MaskDialogs::SetUp();
        multi = std::make_unique<vdr::PanoramaMultiRow>(L"mask", 1, &records.state, &records.options,
                                                        &records.metadata, vdr::PanoramaMultiRow::PreviewCallback{});
        for (double yaw : {0.0, 30.0}) {
            auto* input = new vdr::InputImage(filled(120, 80, 0x808080));
            input->workImage = std::make_unique<PanoImage>(*input->image);
            input->geometry.yaw = yaw;
            input->geometry.fieldOfView = 60.0;
            auto* point = new vdr::Keypoint;
            point->x = 10;
            point->y = 10;
            input->keypoints.keypoints.push_back(point);
            multi->images.append(input);
        }
    }
    void TearDown() override
    {
        multi.reset();
        MaskDialogs::TearDown();
    }

    MultiRowRecords records;
    std::unique_ptr<vdr::PanoramaMultiRow> multi;
};

TEST_F(MaskDialogsMultiRow, TogglingTheBoxAloneAsksAndMarksEveryImagesKeypoints)
{
    records.state.stage = 3;
    records.options.maskControlPoints = false;
    multi->images[0]->mask.setBits(vdr::bitMask(120, 80));
    multi->images[0]->mask.bits->set(10, 10, true);
    multi->images[1]->mask.setBits(vdr::bitMask(120, 80));
    multi->images[1]->mask.bits->set(10, 10, true);
    std::vector<int> realigned;
    auto dialog = shown(0, multi.get());
    dialog->realign = [&](int type) { realigned.push_back(type); };
    EXPECT_FALSE(dialog->controlPointsBox->isHidden());
    EXPECT_FALSE(dialog->controlPointsBox->isChecked());
    dialog->controlPointsBox->click();
    guiRecorder().promptAnswers.push_back({QMessageBox::Yes, -1, false});
    dialog->okButton->click();
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Hinweis"));
    EXPECT_EQ(guiRecorder().prompts[0].text,
              QStringLiteral("Die Änderung der Maskierung kann die Verteilung von Kontrollpunkten ändern. "
                             "Panorama neu ausrichten?"));
    EXPECT_EQ(guiRecorder().prompts[0].defaultButton, QMessageBox::Yes);
    EXPECT_EQ(realigned, std::vector<int>{2});
    EXPECT_TRUE(records.options.maskControlPoints);
    EXPECT_TRUE(vdr::appSettings.mask.maskControlPoints);
    for (vdr::InputImage* input : multi->images)
        EXPECT_EQ(input->keypoints.keypoints[0]->masked, 1) << "also the image the dialog never showed";
}

TEST_F(MaskDialogsMultiRow, AfterMatchingAnEditWithTheBoxTickedAsksAndNoKeepsTheMarks)
{
    records.state.stage = 3;
    records.options.maskControlPoints = true;
    auto dialog = shown(0, multi.get());
    dialog->leftFillButton->click();
    guiRecorder().promptAnswers.push_back({QMessageBox::No, -1, false});
    int realigned = 0;
    dialog->realign = [&](int) { ++realigned; };
    dialog->okButton->click();
    EXPECT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(realigned, 0);
    EXPECT_EQ(multi->images[0]->keypoints.keypoints[0]->masked, 1);
    EXPECT_EQ(multi->images[1]->keypoints.keypoints[0]->masked, 0) << "unchanged images are not marked";
}

TEST_F(MaskDialogs, OnOtherPanoramasTheBoxIsHiddenAndNothingIsAsked)
{
    add(20, 10);
    auto dialog = shown();
    EXPECT_TRUE(dialog->controlPointsBox->isHidden());
    dialog->leftFillButton->click();
    dialog->okButton->click();
    EXPECT_TRUE(guiRecorder().prompts.empty());
}

TEST_F(MaskDialogsMultiRow, OnAnAlignedPanoramaTheOtherSideShowsWhereTheMousePoints)
{
    vdr::appSettings.mask.dualView = true;
    records.state.stage = 5;
    auto dialog = shown(0, multi.get());
    dialog->rightImgRow->setCurrentCell(0, 1);
    oneToOne(*dialog);
    QWidget* left = dialog->leftImgPanel->viewport();
    // Image 1 looks 30 degrees further right: the right part of image 0 is
    // in it, the left edge is not.
    move(left, QPoint(100, 40), Qt::NoButton);
    const vdr::_tpointd cross = dialog->rightSide.renderer->twinPos;
    ASSERT_GT(cross.x, -10000.0);
    const vdr::_tpointd inImage = dialog->rightSide.renderer->viewToImage(cross.x, cross.y);
    EXPECT_GE(inImage.x, 0.0);
    EXPECT_LT(inImage.x, 120.0);
    EXPECT_GE(inImage.y, 0.0);
    EXPECT_LT(inImage.y, 80.0);
    EXPECT_LT(inImage.x, 100.0) << "the point lies further left in the image that looks further right";
    move(left, QPoint(2, 40), Qt::NoButton);
    EXPECT_LE(dialog->rightSide.renderer->twinPos.x, -10000.0);
}

// ---- Seen working -------------------------------------------------------------------------

// The split view over an image whose left half is masked, in magenta: the
// tint inside, the image's colour outside, thumbnails in both rows and the
// first one marked.
TEST_F(MaskDialogs, SeenInSplitViewOverAHalfMaskedImage)
{
    vdr::appSettings.mask.colorIdx = 0;
    vdr::appSettings.mask.dualView = true;
    vdr::InputImage* input = add(600, 400, 0xC878B4);
    add(600, 400, 0x4080C0);
    input->mask.setBits(vdr::bitMask(600, 400));
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 300; ++x)
            input->mask.bits->set(x, y, true);
    auto dialog = shown();
    dialog->rightImgRow->setCurrentCell(0, 1);
    QApplication::processEvents();
    const QImage whole = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
    korvane::test::saveTestScreen(whole, "mask-dialog-split.png");
    const QImage left = dialog->leftImgPanel->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const vdr::MaskRenderer& r = *dialog->leftSide.renderer;
    int inside = 0, insideTinted = 0, outside = 0, outsideOwn = 0;
    for (int y = 0; y < left.height(); y += 7)
        for (int x = 0; x < left.width(); x += 7) {
            const vdr::_tpointd p = r.viewToImage(x, y);
            if (p.x < 0 || p.y < 0 || p.x >= 600 || p.y >= 400)
                continue;
            const QColor c = left.pixelColor(x, y);
            if (p.x < 295) {
                ++inside;
                insideTinted += c.red() >= c.green() + 64 && c.blue() >= c.green() + 64 ? 1 : 0;
            } else if (p.x > 305) {
                ++outside;
                outsideOwn += c == QColor(0xC8, 0x78, 0xB4) ? 1 : 0;
            }
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(insideTinted, inside);
    EXPECT_GT(outside, 50);
    EXPECT_GE(outsideOwn, outside - 2) << "only the brush outline may differ";
    for (QTableWidget* row : {dialog->leftImgRow, dialog->rightImgRow})
        for (int i = 0; i < 2; ++i)
            EXPECT_FALSE(iconImage(row->item(0, i)).isNull());
    std::unique_ptr<QTableWidgetItem> unmarked(
        MaskDialog::createThumbItem(nullptr, input->workImage.get(), QString(), dialog->leftImgRow, 1, false));
    EXPECT_NE(iconImage(dialog->leftImgRow->item(0, 0)), iconImage(unmarked.get())) << "the first carries its *";
}

// The main window's mask command on a one-image document: a stroke across
// the left canvas, tinted in the preview colour, reaches the image's mask
// and its work image's fourth channel after OK; a second stroke cancelled
// reaches neither.
TEST_F(MaskDialogs, SeenWorkingThroughTheMaskCommand)
{
    vdr::KorvaneQT& w = korvane::test::guiMainWindow();
    vdr::appSettings.mask.colorIdx = 0;
    vdr::appSettings.mask.dualView = false;
    QPointer<vdr::MDIChildWin> window = new vdr::MDIChildWin(w.mdiArea, L"Maske", vdr::kPanoramaSingleRow);
    vdr::PanoramaBase& pano = *window->panorama();
    vdr::InputImage* input = korvane::test::addTestImages(pano, 1, 600, 400).front();
    window->document()->state.stage = 1;
    window->show();
    w.setCurrentDocumentWindowForTest(window);
    QApplication::processEvents();
    guiRecorder().clear();

    // A stroke along row y from x = 60 to 290 at 100 %; the grab of the canvas.
    const auto stroke = [&](int y, bool ok, QImage* grab) {
        guiRecorder().modalAnswers.push_back([=](QDialog& d) {
            auto& dialog = static_cast<MaskDialog&>(d);
            dialog.show();
            QApplication::processEvents();
            oneToOne(dialog);
            dialog.brushSizeBar->setValue(3);
            QWidget* viewport = dialog.leftImgPanel->viewport();
            QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(60, y));
            for (int x = 70; x <= 290; x += 20)
                move(viewport, QPoint(x, y));
            QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(290, y));
            move(viewport, QPoint(450, 220), Qt::NoButton);
            if (grab) {
                *grab = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
                korvane::test::saveTestScreen(dialog.grab().toImage(), "mask-dialog.png");
            }
            (ok ? dialog.okButton : dialog.cancelButton)->click();
            return dialog.result();
        });
        w.on_actionInputImageMask_triggered();
    };
    QImage grab;
    stroke(100, true, &grab);
    EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString>{QStringLiteral("vdr::MaskDialog")});
    korvane::test::saveTestScreen(grab, "mask-dialog-stroke.png");
    int tinted = 0;
    for (int x = 60; x <= 290; x += 10) {
        const QColor c = grab.pixelColor(x, 100);
        tinted += c.green() == 0 && c.red() > 0 && c.blue() > 0 ? 1 : 0;
    }
    EXPECT_EQ(tinted, 24) << "magenta along the stroke";
    EXPECT_EQ(grab.pixelColor(100, 200), QColor(40, 40, 40)) << "the image's own grey elsewhere";
    ASSERT_NE(input->mask.bits, nullptr);
    const vdr::PanoImage& work = *input->workImage;
    for (int x = 60; x <= 290; x += 10) {
        EXPECT_TRUE(input->mask.bits->get(x, 100)) << x;
        EXPECT_EQ(work.getRow(100)[x * 4 + 3], 255) << x;
    }
    EXPECT_FALSE(input->mask.bits->get(100, 200));
    EXPECT_EQ(work.getRow(200)[100 * 4 + 3], 0);

    stroke(200, false, nullptr);
    ASSERT_NE(input->mask.bits, nullptr);
    EXPECT_TRUE(input->mask.bits->get(100, 100));
    EXPECT_FALSE(input->mask.bits->get(100, 200)) << "Cancel keeps nothing";
    EXPECT_EQ(work.getRow(200)[100 * 4 + 3], 0);
    EXPECT_EQ(work.getRow(100)[100 * 4 + 3], 255);

    w.setCurrentDocumentWindowForTest(nullptr);
    w.closing = true;
    delete window.data();
    w.closing = false;
    korvane::test::deliverPostedEvents();
    w.endBusy(true);
}

} // namespace
