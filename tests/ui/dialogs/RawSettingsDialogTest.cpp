// The RAW import settings dialog over files written through the real
// plug-ins, and the preset-save dialog: the controls read from and written
// to the settings, reset, zoom steps, the framed preview, the wheel, a file
// no plug-in reads; the sections offered and chosen.

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/RawImportSettings.h"
#include "support/InstalledPluginHost.h"
#include "support/TestEnvironment.h"
#include "support/TestScreens.h"
#include "ui/GuiTestSupport.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/dialogs/RawSettingsDialog.h"
#include "ui/platform/FileDialogHost.h"
#include "ui/dialogs/SavePostProcessingDialog.h"
#include "ui/widgets/DoubleSliderSpinBox.h"
#include "ui/widgets/ScrollCanvasWidget.h"
#include "view/renderers/DialogRenderer.h"

namespace {

namespace fs = std::filesystem;
using vdr::RawSettingsDialog;

bool sameSettings(const vdr::RawImportSettings& a, const vdr::RawImportSettings& b)
{
    return a.rawDepth == b.rawDepth && a.dngDepth == b.dngDepth && a.cameraWB == b.cameraWB &&
           a.autoWB == b.autoWB && a.exposure == b.exposure && a.colorProfile == b.colorProfile &&
           a.settingsSet == b.settingsSet && a.rawReconstructHighlights == b.rawReconstructHighlights &&
           a.dngReconstructHighlights == b.dngReconstructHighlights && a.preprocessing == b.preprocessing;
}

class RawSettings : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host_ = korvane::test::InstalledPluginHost::unlessInstalled();
        folder_ = korvane::test::testTempPath("raw-settings-dialog");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        KvRenderer::StreamImage image(600, 400, vdr::kPixelRgba8, true, 0);
        for (int32_t y = 0; y < 400; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image.lockRow(y, false, 0));
            for (int32_t x = 0; x < 600; ++x)
                row[x] = uint32_t(x * 255 / 600) | (uint32_t(y * 255 / 400) << 8) | (0x80u << 16);
            image.unlockRow(y);
        }
        ASSERT_TRUE(vdr::imagePluginHost()->save(&image, nullptr, 72.0, path("small.dng"),
                                                 vdr::imagePluginHost()->dngIndex, nullptr, vdr::kPixelRgba8, 0,
                                                 nullptr, nullptr, true, false));
        std::ofstream(folder_ / "broken.dng") << "not an image at all";
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        host_.reset();
    }
    void SetUp() override
    {
        saved_ = vdr::rawSettings;
        korvane::test::guiRecorder().clear();
    }
    void TearDown() override { vdr::rawSettings = saved_; }

    static std::wstring path(const char* name) { return (folder_ / name).wstring(); }
    static int32_t dng() { return vdr::imagePluginHost()->dngIndex; }
    static int32_t raw() { return vdr::imagePluginHost()->rawIndex; }

    std::unique_ptr<RawSettingsDialog> shown(int32_t entry)
    {
        auto dialog = std::make_unique<RawSettingsDialog>(nullptr, path("small.dng"), entry);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }

    vdr::RawImportSettings saved_;
    static std::unique_ptr<korvane::test::InstalledPluginHost> host_;
    static fs::path folder_;
};

std::unique_ptr<korvane::test::InstalledPluginHost> RawSettings::host_;
fs::path RawSettings::folder_;

TEST_F(RawSettings, ControlsReadTheSettings)
{
    vdr::rawSettings.rawDepth = 7;
    vdr::rawSettings.rawReconstructHighlights = 5;
    vdr::rawSettings.colorProfile = 7;
    vdr::rawSettings.preprocessing = 0x23;
    RawSettingsDialog dialog(nullptr, path("small.dng"), raw());
    dialog.showSettings();
    EXPECT_EQ(dialog.depthBox->currentIndex(), 1);
    EXPECT_FALSE(dialog.reconstructHighlightsBox->isChecked());
    EXPECT_EQ(dialog.colorModeBox->currentIndex(), 3);
    EXPECT_EQ(dialog.preprocessingBox->currentIndex(), 0);
    EXPECT_FALSE(dialog.exposureSlider->isEnabled()) << "no pre-processing disables its settings";
    EXPECT_FALSE(dialog.cameraWBBox->isEnabled());
    dialog.depthBox->setCurrentIndex(2);
    EXPECT_TRUE(dialog.colorModeBox->isHidden());
    EXPECT_TRUE(dialog.colorModeLabel->isHidden());
    dialog.depthBox->setCurrentIndex(0);
    EXPECT_FALSE(dialog.colorModeBox->isHidden());
}

TEST_F(RawSettings, ResetInEitherMode)
{
    struct Case {
        bool dngMode;
        int depthIndex;
        const char* depthText;
        const char* preprocessingText;
    };
    for (const Case c : {Case{false, 1, "16 Bit/Kanal (integer)", "Alle RAW-Bilder"},
                         Case{true, 0, "wie Original", "Nur native DNG-Bilder"}}) {
        SCOPED_TRACE(c.dngMode);
        vdr::rawSettings = {};
        vdr::rawSettings.cameraWB = 0;
        vdr::rawSettings.autoWB = 1;
        vdr::rawSettings.exposure = 1.5f;
        vdr::rawSettings.colorProfile = 4;
        vdr::rawSettings.rawDepth = vdr::rawSettings.dngDepth = 2;
        vdr::rawSettings.rawReconstructHighlights = vdr::rawSettings.dngReconstructHighlights = 0;
        vdr::rawSettings.preprocessing = 0x33;
        RawSettingsDialog dialog(nullptr, path("small.dng"), c.dngMode ? dng() : raw());
        EXPECT_EQ(dialog.dngMode, c.dngMode);
        dialog.showSettings();
        dialog.resetButton->click();
        EXPECT_EQ(dialog.depthBox->currentIndex(), c.depthIndex);
        EXPECT_EQ(dialog.depthBox->currentText(), QString::fromUtf8(c.depthText));
        EXPECT_EQ(dialog.preprocessingBox->currentText(), QString::fromUtf8(c.preprocessingText));
        EXPECT_TRUE(dialog.cameraWBBox->isChecked());
        EXPECT_FALSE(dialog.autoWBBox->isChecked());
        EXPECT_EQ(dialog.colorModeBox->currentText(), QStringLiteral("sRGB"));
        EXPECT_TRUE(dialog.reconstructHighlightsBox->isChecked());
        const vdr::RawImportSettings& s = vdr::rawSettings;
        EXPECT_EQ(s.cameraWB, 1);
        EXPECT_EQ(s.autoWB, 0);
        EXPECT_EQ(s.colorProfile, 1);
        EXPECT_EQ(s.exposure, 0.0f);
        EXPECT_EQ(s.settingsSet, 1);
        if (c.dngMode) {
            EXPECT_EQ(s.dngDepth, 0);
            EXPECT_EQ(s.preprocessing, 0x23) << "high nibble 2, the low one kept";
            EXPECT_EQ(s.dngReconstructHighlights, 9);
            EXPECT_EQ(s.rawDepth, 2);
        } else {
            EXPECT_EQ(s.rawDepth, 1);
            EXPECT_EQ(s.preprocessing, 0x30) << "low nibble 0, the high one kept";
            EXPECT_EQ(s.rawReconstructHighlights, 9);
            EXPECT_EQ(s.dngDepth, 2);
        }
    }
}

TEST_F(RawSettings, CodesAndNibbles)
{
    const int32_t codes[] = {1, 2, 4, 7, 8, 3};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(RawSettingsDialog::colorProfileCode(i), codes[i]);
        EXPECT_EQ(RawSettingsDialog::colorProfileIndex(codes[i]), i);
    }
    EXPECT_EQ(RawSettingsDialog::colorProfileCode(6), 1);
    EXPECT_EQ(RawSettingsDialog::colorProfileCode(-1), 1);
    EXPECT_EQ(RawSettingsDialog::colorProfileIndex(5), 0);

    EXPECT_EQ(RawSettingsDialog::withPreprocessing(0xA5, 0, false), 0xA3);
    EXPECT_EQ(RawSettingsDialog::withPreprocessing(0xA5, 1, false), 0xA0);
    EXPECT_EQ(RawSettingsDialog::withPreprocessing(0x5A, 0, true), 0x3A);
    EXPECT_EQ(RawSettingsDialog::withPreprocessing(0x5A, 1, true), 0x2A);
    EXPECT_EQ(RawSettingsDialog::withPreprocessing(0x5A, 2, true), 0x1A);
    EXPECT_EQ(RawSettingsDialog::withPreprocessing(0x5A, 7, true), 0x2A);
    struct Read {
        uint8_t value;
        int raw;
        int dng;
    };
    for (const Read r : {Read{0x03, 0, 2}, Read{0x10, 1, 2}, Read{0x21, 1, 1}, Read{0x33, 0, 0}, Read{0x90, 1, 1}}) {
        EXPECT_EQ(RawSettingsDialog::preprocessingIndex(r.value, false), r.raw) << int(r.value);
        EXPECT_EQ(RawSettingsDialog::preprocessingIndex(r.value, true), r.dng) << int(r.value);
    }

    // The stored exposure follows the slider in steps of 0.01 EV.
    RawSettingsDialog dialog(nullptr, path("small.dng"), raw());
    dialog.exposureSlider->setValue(-1.25);
    dialog.storeSettings();
    EXPECT_FLOAT_EQ(vdr::rawSettings.exposure, -1.25f);
}

TEST_F(RawSettings, ZoomStepsArePowersOfTwo)
{
    RawSettingsDialog dialog(nullptr, path("small.dng"), raw());
    dialog.fitAction->setChecked(false);
    dialog.zoom = 1.0;
    for (double expected : {2.0, 4.0, 8.0, 16.0, 16.0}) {
        dialog.zoomInStep();
        EXPECT_DOUBLE_EQ(dialog.zoom, expected);
    }
    dialog.zoom = 1.0;
    for (double expected : {0.5, 0.25, 0.125, 0.0625, 0.0625}) {
        dialog.zoomOutStep();
        EXPECT_DOUBLE_EQ(dialog.zoom, expected);
    }
    dialog.fitAction->setChecked(true);
    dialog.zoom = 0.3;
    dialog.zoomInStep();
    EXPECT_DOUBLE_EQ(dialog.zoom, 0.5);
    EXPECT_FALSE(dialog.fitAction->isChecked());
    dialog.fitAction->setChecked(true);
    dialog.zoom = 0.3;
    dialog.zoomOutStep();
    EXPECT_DOUBLE_EQ(dialog.zoom, 0.25);
    EXPECT_DOUBLE_EQ(RawSettingsDialog::snapForZoomIn(3.0), 2.0);
    EXPECT_DOUBLE_EQ(RawSettingsDialog::snapForZoomOut(3.0), 4.0);
}

TEST_F(RawSettings, FitOnACanvasTooSmallKeepsTheZoom)
{
    RawSettingsDialog dialog(nullptr, path("small.dng"), raw());
    dialog.previewImages[size_t(dialog.loadSlot)] = std::make_unique<vdr::PanoImage>(40, 30, vdr::kPixelRgba8);
    dialog.zoom = 0.7;
    for (const QSize size : {QSize(2, 2), QSize(1, 300), QSize(300, 2)}) {
        dialog.preview->resize(size);
        dialog.applyFit();
        EXPECT_DOUBLE_EQ(dialog.zoom, 0.7) << size.width() << " x " << size.height();
    }
    dialog.preview->resize(82, 300);
    dialog.applyFit();
    EXPECT_DOUBLE_EQ(dialog.zoom, 2.0);
}

TEST_F(RawSettings, SmallImageIsCentredInAOnePixelBlackFrame)
{
    auto dialog = shown(dng());
    const int w = dialog->preview->viewport()->width();
    const int h = dialog->preview->viewport()->height();
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 20);
    auto image = std::make_unique<vdr::PanoImage>(4, 3, vdr::kPixelRgba16);
    for (int y = 0; y < 3; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(image->getRow(y));
        for (int x = 0; x < 4; ++x) {
            row[4 * x] = uint16_t(0x1100 * (x + 1));
            row[4 * x + 1] = uint16_t(0x2000 + 0x100 * y);
            row[4 * x + 2] = 0x80FF;
            row[4 * x + 3] = 0;
        }
    }
    dialog->shownSlot = dialog->loadSlot;
    dialog->previewImages[size_t(dialog->loadSlot)] = std::move(image);
    dialog->fitAction->setChecked(false);
    dialog->zoom = 1.0;
    dialog->updateScrollRanges();
    EXPECT_EQ(dialog->preview->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(dialog->preview->verticalScrollBar()->maximum(), 0);
    const int x0 = (w - 4) / 2;
    const int y0 = (h - 3) / 2;
    const uint32_t background = 0xFF000000u | vdr::dialogViewBackground();
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (int y = y0 - 2; y <= y0 + 4; ++y) {
        dialog->fillPreviewRow(y, w, row.data());
        for (int x = x0 - 2; x <= x0 + 5; ++x) {
            const bool inImage = x >= x0 && x < x0 + 4 && y >= y0 && y < y0 + 3;
            const bool inFrame = x >= x0 - 1 && x <= x0 + 4 && y >= y0 - 1 && y <= y0 + 3;
            uint32_t expected = inFrame ? 0xFF000000u : background;
            if (inImage)
                expected = 0xFF000000u | uint32_t(0x11 * (x - x0 + 1)) | (uint32_t(0x20 + y - y0) << 8) | (0x80u << 16);
            ASSERT_EQ(row[size_t(x)], expected) << x - x0 << ", " << y - y0;
        }
    }
}

TEST_F(RawSettings, FitThenAWheelNotchAndCancelOnAFixtureDng)
{
    const vdr::RawImportSettings before = vdr::rawSettings;
    auto dialog = shown(dng());
    ASSERT_TRUE(dialog->previewImages[size_t(dialog->loadSlot)]);
    EXPECT_TRUE(korvane::test::guiRecorder().prompts.empty());
    dialog->zoom = 1.0;
    dialog->fitAction->setChecked(false);
    QWidget* fitButton = dialog->toolBar->widgetForAction(dialog->fitAction);
    ASSERT_NE(fitButton, nullptr);
    QTest::mouseClick(fitButton, Qt::LeftButton);
    ASSERT_TRUE(dialog->fitAction->isChecked());
    const double fitted = std::min((dialog->preview->width() - 2) / 600.0, (dialog->preview->height() - 2) / 400.0);
    EXPECT_DOUBLE_EQ(dialog->zoom, fitted);
    QWidget* viewport = dialog->preview->viewport();
    const QPointF at(10, 10);
    auto notch = [&](int delta) {
        QWheelEvent wheel(at, viewport->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    };
    notch(40);
    notch(40);
    EXPECT_DOUBLE_EQ(dialog->zoom, fitted) << "two thirds of a notch";
    notch(40);
    EXPECT_DOUBLE_EQ(dialog->zoom, RawSettingsDialog::snapForZoomIn(fitted) * 2.0);
    notch(-120);
    EXPECT_DOUBLE_EQ(dialog->zoom, RawSettingsDialog::snapForZoomIn(fitted));
    dialog->cancelButton->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(sameSettings(vdr::rawSettings, before));
}

// Through the import dialog's RAW button: a preview with changed controls
// writes the settings, Cancel puts every one back, OK keeps them.
TEST_F(RawSettings, ImportDialogUndoesACancelledPreview)
{
    vdr::installRawSettingsDialog();
    const vdr::RawImportSettings before = vdr::rawSettings;
    auto& recorder = korvane::test::guiRecorder();
    auto run = [&](int result) {
        recorder.modalAnswers.push_back([result](QDialog& shown) {
            auto& d = dynamic_cast<RawSettingsDialog&>(shown);
            d.show();
            QApplication::processEvents();
            EXPECT_TRUE(d.dngMode);
            d.depthBox->setCurrentIndex(2);
            d.colorModeBox->setCurrentIndex(4);
            d.previewButton->click();
            EXPECT_EQ(vdr::rawSettings.dngDepth, 2);
            EXPECT_EQ(vdr::rawSettings.colorProfile, 8);
            if (result == QDialog::Accepted)
                d.okButton->click();
            d.hide();
            return result;
        });
        vdr::setFileDialogTestHook([&](vdr::FileDialogHost& dialog) {
            dialog.selectPath(path("small.dng"));
            dialog.clickButton(vdr::kRawButton);
            dialog.reject();
        });
        vdr::openImagesFileDialog();
        vdr::setFileDialogTestHook({});
    };
    run(QDialog::Rejected);
    EXPECT_TRUE(recorder.modalAnswers.empty()) << "the dialog ran";
    EXPECT_TRUE(sameSettings(vdr::rawSettings, before));
    run(QDialog::Accepted);
    EXPECT_EQ(vdr::rawSettings.dngDepth, 2);
    EXPECT_EQ(vdr::rawSettings.colorProfile, 8);
    vdr::setRawSettingsDialogRunner({});
}

// The dialog with its preview, kept in test-results/screens for a person
// to look at: the developed file at the fit zoom in its one-pixel frame.
TEST_F(RawSettings, SeenWorkingWithItsPreview)
{
    auto dialog = shown(dng());
    ASSERT_TRUE(dialog->previewImages[size_t(dialog->shownSlot)]);
    dialog->resize(775, 590);
    QApplication::processEvents();
    dialog->preview->repaint();
    korvane::test::saveTestScreen(dialog->grab().toImage(), "raw-settings-dialog.png");
    dialog->zoomOutStep();
    dialog->zoomOutStep();
    dialog->preview->repaint();
    korvane::test::saveTestScreen(dialog->preview->grab().toImage(), "raw-settings-preview-small.png");
}

TEST_F(RawSettings, UnreadableFileShowsOneErrorAndEndsRejected)
{
    RawSettingsDialog dialog(nullptr, path("broken.dng"), dng());
    dialog.show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const auto& prompts = korvane::test::guiRecorder().prompts;
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].icon, QMessageBox::Critical);
    EXPECT_EQ(prompts[0].title, QStringLiteral("Fehler"));
    EXPECT_EQ(prompts[0].text, QStringLiteral("Nicht unterstütztes Format in Datei %1 !")
                                   .arg(QString::fromStdWString(path("broken.dng"))));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

using vdr::SavePostProcessingDialog;

class PresetSave : public ::testing::Test {
protected:
    std::unique_ptr<SavePostProcessingDialog> shown(int32_t bits)
    {
        auto dialog = std::make_unique<SavePostProcessingDialog>(nullptr);
        dialog->offerSections(bits);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
    static bool okEnabled(SavePostProcessingDialog& d) { return d.buttonBox->button(QDialogButtonBox::Ok)->isEnabled(); }
};

TEST_F(PresetSave, OfferedSectionsAndTheParentBox)
{
    auto d = shown(0x6c);
    EXPECT_FALSE(d->tonemappingBox->isVisible());
    EXPECT_FALSE(d->fusionBox->isVisible());
    EXPECT_FALSE(d->clarityBox->isVisible());
    for (QCheckBox* box : {d->lightBox, d->colorBox, d->curvesBox, d->balanceBox, d->postProcessingBox})
        EXPECT_TRUE(box->isVisible() && box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(d->chosen, 0x6c);
    EXPECT_TRUE(d->nameEdit->text().isEmpty());
    EXPECT_FALSE(okEnabled(*d));

    d->colorBox->click();
    EXPECT_EQ(d->postProcessingBox->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(d->chosen, 0x64);
    for (QCheckBox* box : {d->lightBox, d->curvesBox, d->balanceBox})
        box->click();
    EXPECT_EQ(d->postProcessingBox->checkState(), Qt::Unchecked);
    EXPECT_FALSE(d->postProcessingBox->isTristate());
    EXPECT_EQ(d->chosen, 0);
    d->postProcessingBox->click();
    for (QCheckBox* box : {d->lightBox, d->colorBox, d->curvesBox, d->balanceBox})
        EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(d->postProcessingBox->checkState(), Qt::Checked);
    EXPECT_EQ(d->chosen, 0x6c) << "the hidden clarity box adds nothing";
}

TEST_F(PresetSave, OkNeedsANameAndASection)
{
    auto d = shown(0x1);
    QTest::keyClicks(d->nameEdit, QStringLiteral("Abend"));
    EXPECT_TRUE(okEnabled(*d));
    d->tonemappingBox->click();
    EXPECT_FALSE(okEnabled(*d));
    d->selectAllButton->click();
    EXPECT_TRUE(okEnabled(*d));

    auto e = shown(0x7f);
    e->selectNoneButton->click();
    QTest::keyClicks(e->nameEdit, QStringLiteral("Nacht"));
    EXPECT_FALSE(okEnabled(*e));
    // A hidden box ticked by hand never adds its bit.
    auto f = shown(0x4);
    f->colorBox->setChecked(true);
    EXPECT_EQ(f->chosen, 0x4);
}

TEST_F(PresetSave, TheNameAndSectionsOrNothing)
{
    auto& recorder = korvane::test::guiRecorder();
    recorder.clear();
    auto answer = [](const QString& name, bool untickLight, int result) {
        return [=](QDialog& dialog) {
            auto& d = static_cast<SavePostProcessingDialog&>(dialog);
            d.show();
            QApplication::processEvents();
            if (untickLight)
                d.lightBox->click();
            QTest::keyClicks(d.nameEdit, name);
            d.hide();
            return result;
        };
    };
    int32_t chosen = -1;
    recorder.modalAnswers.push_back(answer(QStringLiteral("Morgen"), true, QDialog::Accepted));
    EXPECT_EQ(SavePostProcessingDialog::getSettingsName(nullptr, QStringLiteral("Einstellung speichern"), 0x2c, chosen),
              QStringLiteral("Morgen"));
    EXPECT_EQ(chosen, 0x28);
    chosen = -1;
    recorder.modalAnswers.push_back(answer(QString(), false, QDialog::Accepted));
    EXPECT_EQ(SavePostProcessingDialog::getSettingsName(nullptr, QString(), 0x2c, chosen), QString());
    recorder.modalAnswers.push_back(answer(QStringLiteral("Morgen"), false, QDialog::Rejected));
    EXPECT_EQ(SavePostProcessingDialog::getSettingsName(nullptr, QString(), 0x2c, chosen), QString());
    EXPECT_EQ(chosen, -1);
}

} // namespace
