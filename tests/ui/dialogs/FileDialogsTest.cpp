// The file dialogs driven through their hook, with the real plug-ins: the
// import dialog's picture information and RAW button, the project and
// export dialogs' records, and the count of open dialogs.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "support/TestEnvironment.h"
#include "ui/GuiTestSupport.h"
#include "image/Helpers.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/RawImportSettings.h"
#include "support/InstalledPluginHost.h"
#include "support/TestScreens.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/platform/FileDialogHost.h"

namespace {

namespace fs = std::filesystem;
using vdr::FileDialogHost;

// Writes a constant image through the plug-in entry.
bool writeImage(const fs::path& path, int32_t entry, int32_t width, int32_t height, uint32_t pixelType)
{
    KvRenderer::StreamImage image(width, height, pixelType, true, 0);
    return vdr::imagePluginHost()->save(&image, nullptr, 72.0, path.wstring(), entry, nullptr, int32_t(pixelType), 0,
                                        nullptr, nullptr, true, false);
}

class FileDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host_ = korvane::test::InstalledPluginHost::unlessInstalled();
        folder_ = korvane::test::testTempPath("file-dialogs");
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "sub");
        vdr::ImagePluginHost& h = *vdr::imagePluginHost();
        ASSERT_TRUE(writeImage(folder_ / "large.png", h.pngIndex, 6000, 4000, 4));
        ASSERT_TRUE(writeImage(folder_ / "float.tif", h.tiffIndex, 8, 8, 0x400000));
        ASSERT_TRUE(writeImage(folder_ / "small.dng", h.dngIndex, 16, 16, 4));
        // A camera RAW file of a sensor that its size alone names (640 x 480
        // samples of 16 bits, no header).
        fs::resize_file((std::ofstream(folder_ / "camera.cr2"), folder_ / "camera.cr2"), 640 * 480 * 2);
        ASSERT_TRUE(writeImage(folder_ / "cut.png", h.pngIndex, 64, 64, 4));
        fs::resize_file(folder_ / "cut.png", 20);
        for (const char* name : {"a.jpg", "b.jpg"})
            std::ofstream(folder_ / name) << "x";
    }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        host_.reset();
    }
    void SetUp() override { korvane::test::guiRecorder().clear(); }
    void TearDown() override
    {
        vdr::setFileDialogTestHook({});
        vdr::setRawSettingsDialogRunner({});
        EXPECT_EQ(vdr::openFileDialogCount, 0);
    }

    static std::wstring path(const char* name) { return (folder_ / name).wstring(); }
    static QString label(FileDialogHost& dialog, int id)
    {
        auto* text = qobject_cast<QLabel*>(dialog.control(id));
        return text ? text->text() : QStringLiteral("<none>");
    }

    static std::unique_ptr<korvane::test::InstalledPluginHost> host_;
    static fs::path folder_;
};

std::unique_ptr<korvane::test::InstalledPluginHost> FileDialogs::host_;
fs::path FileDialogs::folder_;

TEST_F(FileDialogs, ImportGivesTheChosenFilesSortedAndTheirFolder)
{
    vdr::OpenDialogState& record = *vdr::importDialogRecord();
    const std::wstring title = vdr::importDialogTitle;
    vdr::setImportDialogFolder(folder_.wstring());
    int seen = 0;
    vdr::setFileDialogTestHook([&](FileDialogHost& dialog) {
        ++seen;
        EXPECT_EQ(vdr::openFileDialogCount, 1);
        QFileDialog* widget = dialog.widget();
        EXPECT_EQ(widget->windowTitle(), QString::fromStdWString(title));
        EXPECT_EQ(widget->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(widget->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(widget->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(QDir(widget->directory()).absolutePath(), QString::fromStdWString(folder_.wstring()));
        // The all-files pair, then one type per readable format.
        EXPECT_EQ(widget->nameFilters().size(), int(record.filterParts.size() / 2));
        EXPECT_GT(widget->nameFilters().size(), 10);
        // The picture information and the RAW button sit below the type row.
        auto* grid = qobject_cast<QGridLayout*>(widget->layout());
        ASSERT_NE(grid, nullptr);
        const auto rowOf = [grid](QWidget* w) {
            int row = -1, column, rows, columns;
            grid->getItemPosition(grid->indexOf(w), &row, &column, &rows, &columns);
            return row;
        };
        const int typeRow = rowOf(widget->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")));
        EXPECT_GT(rowOf(dialog.control(vdr::kPictureInfoGroup)), typeRow);
        EXPECT_GT(rowOf(dialog.control(vdr::kRawButtonGroup)), rowOf(dialog.control(vdr::kPictureInfoGroup)));
        EXPECT_EQ(qobject_cast<QGroupBox*>(dialog.control(vdr::kPictureInfoGroup))->title(), "Bildinformation:");
        EXPECT_EQ(dialog.control(vdr::kPictureInfoText)->parentWidget(), dialog.control(vdr::kPictureInfoGroup));
        EXPECT_EQ(label(dialog, vdr::kPictureInfoText), QString::fromLatin1(vdr::kNoPictureInfo));
        EXPECT_EQ(dialog.controlState(vdr::kRawButton), vdr::kControlInactive);
        dialog.typeFileNames({L"b.jpg", L"a.jpg"});
        dialog.accept();
    });
    ASSERT_TRUE(vdr::openImagesFileDialog());
    EXPECT_EQ(seen, 1);
    std::vector<std::wstring> list;
    EXPECT_EQ(vdr::importDialogSelection(list), folder_.wstring() + L"/");
    EXPECT_EQ(list, (std::vector<std::wstring>{path("a.jpg"), path("b.jpg")}));

    // Cancelled: nothing chosen, the earlier choice is gone.
    vdr::setFileDialogTestHook([](FileDialogHost& dialog) { dialog.reject(); });
    EXPECT_FALSE(vdr::openImagesFileDialog());
    EXPECT_TRUE(record.selectedFiles.empty());
    list.clear();
    EXPECT_EQ(vdr::importDialogSelection(list), L"");
    EXPECT_TRUE(list.empty());
}

TEST_F(FileDialogs, ImportShowsThePictureInformationOfTheCurrentFile)
{
    const struct {
        const char* file;
        std::vector<QString> texts; // parts of text 200
        bool format;                // text 300 names a format
        int button;
        QString buttonText;
    } cases[] = {
        {"large.png", {" 6000 x 4000 Pixel", "24.00", "8 Bit/Kanal (integer)"}, true, vdr::kControlInactive, {}},
        {"float.tif", {" 8 x 8 Pixel", "32 Bit/Kanal (float)"}, true, vdr::kControlInactive, {}},
        {"cut.png", {vdr::kNoPictureInfo}, false, vdr::kControlInactive, {}},
        {"small.dng", {" 16 x 16 Pixel"}, true, vdr::kControlEnabledVisible, "DNG-Parameter"},
        {"camera.cr2", {" Pixel"}, true, vdr::kControlEnabledVisible, "RAW-Parameter"},
        {"sub", {vdr::kNoPictureInfo}, false, vdr::kControlInactive, {}},
    };
    // The megapixels in the number format the widgets show (the system's
    // unless a chosen language differs); the run under German conventions
    // must see its decimal comma.
    const QChar point = QLocale().decimalPoint();
    if (qgetenv("LC_ALL").startsWith("de_DE")) {
        EXPECT_EQ(point, QLatin1Char(','));
    }
    vdr::setImportDialogFolder(folder_.wstring());
    vdr::setFileDialogTestHook([&](FileDialogHost& dialog) {
        for (const auto& c : cases) {
            dialog.selectPath(path(c.file));
            EXPECT_EQ(dialog.currentSelection(), path(c.file)) << c.file;
            const QString info = label(dialog, vdr::kPictureInfoText);
            for (QString part : c.texts) {
                part.replace(QStringLiteral("24.00"), QStringLiteral("24") + point + QStringLiteral("00"));
                EXPECT_TRUE(info.contains(part)) << c.file << ": " << info.toStdString();
            }
            EXPECT_EQ(label(dialog, vdr::kPictureFormatText).size() > 1, c.format) << c.file;
            EXPECT_EQ(dialog.controlState(vdr::kRawButton), c.button) << c.file;
            if (!c.buttonText.isEmpty()) {
                EXPECT_EQ(qobject_cast<QPushButton*>(dialog.control(vdr::kRawButton))->text(), c.buttonText);
            }
            if (c.file == std::string("small.dng"))
                korvane::test::saveTestScreen(dialog.widget()->grab().toImage(), "import-dialog.png");
        }
        dialog.reject();
    });
    EXPECT_FALSE(vdr::openImagesFileDialog());
}

TEST_F(FileDialogs, CancelledRawSettingsPutEverySettingBack)
{
    const vdr::RawImportSettings before = vdr::rawSettings;
    int runs = 0;
    int answer = QDialog::Rejected;
    vdr::setRawSettingsDialogRunner([&](QWidget* parent, const std::wstring& file, int32_t entry) {
        ++runs;
        EXPECT_EQ(file, path("small.dng"));
        EXPECT_EQ(entry, vdr::imagePluginHost()->dngIndex);
        EXPECT_NE(qobject_cast<QFileDialog*>(parent), nullptr);
        // What a preview writes: every field.
        vdr::rawSettings = {2, 2, 0, 0, 1.5f, 3, 1, 0, 0, 0x33};
        return answer;
    });
    const auto clickRaw = [&] {
        vdr::setFileDialogTestHook([&](FileDialogHost& dialog) {
            dialog.selectPath(path("small.dng"));
            dialog.clickButton(vdr::kRawButton);
            // The information is read again afterwards.
            EXPECT_TRUE(label(dialog, vdr::kPictureInfoText).contains(" 16 x 16 Pixel"));
            dialog.reject();
        });
        vdr::openImagesFileDialog();
    };
    clickRaw();
    EXPECT_EQ(runs, 1);
    const vdr::RawImportSettings& now = vdr::rawSettings;
    EXPECT_EQ(now.rawDepth, before.rawDepth);
    EXPECT_EQ(now.dngDepth, before.dngDepth);
    EXPECT_EQ(now.cameraWB, before.cameraWB);
    EXPECT_EQ(now.autoWB, before.autoWB);
    EXPECT_EQ(now.exposure, before.exposure);
    EXPECT_EQ(now.colorProfile, before.colorProfile);
    EXPECT_EQ(now.settingsSet, before.settingsSet);
    EXPECT_EQ(now.rawReconstructHighlights, before.rawReconstructHighlights);
    EXPECT_EQ(now.dngReconstructHighlights, before.dngReconstructHighlights);
    EXPECT_EQ(now.preprocessing, before.preprocessing);

    // Confirmed: the dialog's settings stay.
    answer = QDialog::Accepted;
    clickRaw();
    EXPECT_EQ(vdr::rawSettings.colorProfile, 3);
    EXPECT_EQ(vdr::rawSettings.exposure, 1.5f);
    vdr::rawSettings = before;
}

TEST_F(FileDialogs, ProjectDialogProposesTheSelectedFile)
{
    vdr::OpenDialogState& record = vdr::projectDialogRecord();
    record.selectedFile = L"demo.krv";
    record.selectedFiles = {L"old"};
    vdr::projectDialogFolder = folder_.wstring();
    vdr::setFileDialogTestHook([&](FileDialogHost& dialog) {
        EXPECT_TRUE(record.selectedFiles.empty());
        EXPECT_EQ(dialog.widget()->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog.widget()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), "demo.krv");
        EXPECT_EQ(dialog.widget()->nameFilters().size(), 2);
        dialog.typeFileNames({L"a.jpg"});
        dialog.accept();
    });
    EXPECT_TRUE(vdr::openProjectFileDialog());
    EXPECT_EQ(record.selectedFile, path("a.jpg"));

    vdr::setFileDialogTestHook([](FileDialogHost& dialog) { dialog.reject(); });
    EXPECT_FALSE(vdr::openProjectFileDialog());
    EXPECT_EQ(record.selectedFile, path("a.jpg"));
    vdr::projectDialogFolder.clear();
    record.selectedFile.clear();
}

TEST_F(FileDialogs, ExportDialogProposesTheFileNameAndAppendsTheTypesExtension)
{
    vdr::SaveImageDialogState& record = vdr::exportDialogRecord();
    const vdr::ImagePluginHost& h = *vdr::imagePluginHost();
    record.filterText = L"A (*.a)|*.a|TIFF (*.tif;*.tiff)|*.tif;*.tiff";
    record.folder = folder_.wstring();
    const struct {
        const wchar_t* fileName;
        uint32_t typeIndex;
        uint32_t entry;
        const char* proposed;
        const wchar_t* typed;
        std::wstring chosen;
        int compression;
    } cases[] = {
        {L"/elsewhere/x.psd", 2, uint32_t(h.bmpIndex), "x.psd", L"pano", path("pano.tif"), vdr::kControlInactive},
        {L"y.psd", 1, uint32_t(h.jpegIndex), "y.psd", L"pano", path("pano.a"), vdr::kControlEnabledVisible},
        {L"z", 0, uint32_t(h.bmpIndex), "z", L"pano.x", path("pano.x"), vdr::kControlInactive},
    };
    for (const auto& c : cases) {
        record.fileName = c.fileName;
        record.fileTypeIndex = c.typeIndex;
        record.entry = c.entry;
        vdr::setFileDialogTestHook([&](FileDialogHost& dialog) {
            EXPECT_EQ(dialog.widget()->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(dialog.widget()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), c.proposed);
            EXPECT_EQ(QDir(dialog.widget()->directory()).absolutePath(), QString::fromStdWString(folder_.wstring()));
            EXPECT_EQ(dialog.controlState(vdr::kCompressionButton), c.compression);
            dialog.typeFileNames({c.typed});
            dialog.accept();
        });
        EXPECT_TRUE(vdr::exportFileSaveDialog()) << vdr::toUtf8(c.fileName);
        EXPECT_EQ(record.fileName, c.chosen) << vdr::toUtf8(c.fileName);
    }

    // Switching the type stores it and appends the new type's extension.
    record.fileName = L"p";
    record.fileTypeIndex = 1;
    vdr::setFileDialogTestHook([&](FileDialogHost& dialog) {
        dialog.chooseFileType(2);
        EXPECT_EQ(record.fileTypeIndex, 2u);
        dialog.typeFileNames({L"typed"});
        dialog.accept();
    });
    EXPECT_TRUE(vdr::exportFileSaveDialog());
    EXPECT_EQ(record.fileName, path("typed.tif"));

    // Cancelled: the name stays.
    vdr::setFileDialogTestHook([](FileDialogHost& dialog) { dialog.reject(); });
    EXPECT_FALSE(vdr::exportFileSaveDialog());
    EXPECT_EQ(record.fileName, path("typed.tif"));
}

TEST_F(FileDialogs, SaveModeAsksAboutTheNameWithItsExtension)
{
    std::ofstream(folder_ / "there.tif") << "keep";
    vdr::SaveImageDialogState& record = vdr::exportDialogRecord();
    record.filterText = L"TIFF (*.tif;*.tiff)|*.tif;*.tiff";
    record.folder = folder_.wstring();
    record.fileName = L"x";
    record.fileTypeIndex = 1;
    korvane::test::GuiRecorder& recorder = korvane::test::guiRecorder();
    recorder.promptAnswers.push_back({QMessageBox::No});
    bool stillOpen = false;
    vdr::setFileDialogTestHook([&](FileDialogHost& dialog) {
        dialog.typeFileNames({L"there"});
        dialog.accept();
        stillOpen = dialog.widget()->isVisible();
        dialog.reject();
    });
    EXPECT_FALSE(vdr::exportFileSaveDialog());
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(recorder.prompts.size(), 1u);
    EXPECT_EQ(recorder.prompts[0].text, "there.tif ist bereits vorhanden.\nMöchten Sie sie ersetzen?");
    EXPECT_EQ(record.fileName, L"x");
    fs::remove(folder_ / "there.tif");
}

} // namespace
