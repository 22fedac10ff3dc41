// The save-as-image dialog with the real plug-ins: the formats offered for
// a size, the preselections and their fallbacks, the sections, the output
// names, the overwrite questions and the read-back of the choices.

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTest>

#include "app/AppSettings.h"
#include "image/StreamImage.h"
#include "io/ExifData.h"
#include "io/ImageMetadata.h"
#include "io/ImagePluginHost.h"
#include "io/RenderOutputSettings.h"
#include "support/InstalledPluginHost.h"
#include "support/TestEnvironment.h"
#include "support/TestScreens.h"
#include "ui/GuiTestSupport.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/dialogs/SaveAsImageDialog.h"
#include "ui/platform/FileDialogHost.h"
#include "ui/widgets/PopUpNotifcation.h"

namespace {

namespace fs = std::filesystem;
using vdr::SaveAsImageDialog;
using vdr::tSaveDialogInitState;

constexpr uint32_t kRgba8 = 4;
constexpr uint32_t kRgba16 = 4096;
constexpr uint32_t kRgbaFloat = 0x400000;

class SaveAsImage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host_ = korvane::test::InstalledPluginHost::unlessInstalled();
    }
    static void TearDownTestSuite() { host_.reset(); }

    void SetUp() override
    {
        korvane::test::guiRecorder().clear();
        folder_ = korvane::test::testTempPath(
            "save-as-image-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        dialog_ = std::make_unique<SaveAsImageDialog>(nullptr);
    }
    void TearDown() override
    {
        dialog_.reset();
        vdr::setFileDialogTestHook({});
        EXPECT_EQ(vdr::openFileDialogCount, 0);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    static vdr::ImagePluginHost& host() { return *vdr::imagePluginHost(); }
    std::wstring path(const char* name) const { return (folder_ / name).wstring(); }

    // As the callers do: names, source, formats; then shown.
    void prepare(int32_t width, int32_t height, uint32_t type, tSaveDialogInitState mode, bool show = true)
    {
        image_ = std::make_unique<KvRenderer::StreamImage>(width, height, type, true, 0);
        dialog_->setOutputPath(L"pano.tif", folder_.wstring());
        dialog_->setPresetPath(L"", L"");
        dialog_->setSourceImage(image_.get(), nullptr, int32_t(type), nullptr, vdr::RenderOutputSettings{}, mode);
        dialog_->sourcePixelType = 4;
        dialog_->sourceWidth = width;
        dialog_->sourceHeight = height;
        dialog_->selectFormats(host().tiffIndex, host().exrIndex);
        if (show)
            dialog_->show();
    }
    void selectLdr(int32_t entry) { select(dialog_->ldrFileTypeBox, entry); }
    void selectHdr(int32_t entry) { select(dialog_->hdrFileTypeBox, entry); }
    static void select(QComboBox* box, int32_t entry) { box->setCurrentIndex(box->findData(entry)); }
    void pressSave() { QTest::mouseClick(dialog_->buttonBox->button(QDialogButtonBox::Save), Qt::LeftButton); }
    static bool itemEnabled(QComboBox* box, int item)
    {
        return qobject_cast<QStandardItemModel*>(box->model())->item(item)->isEnabled();
    }

    static std::unique_ptr<korvane::test::InstalledPluginHost> host_;
    fs::path folder_;
    std::unique_ptr<KvRenderer::StreamImage> image_;
    std::unique_ptr<SaveAsImageDialog> dialog_;
};

std::unique_ptr<korvane::test::InstalledPluginHost> SaveAsImage::host_;

TEST_F(SaveAsImage, TheSizeDecidesWhichFormatsAreOffered)
{
    const struct {
        int32_t width, height;
        uint32_t type;
        std::set<std::string> formats;
    } cases[] = {
        {70000, 10000, kRgba16,
         {"BigTIFF", "Photoshop Large Document", "JPEG XL", "OpenEXR", "Radiance HDR", "DNG (Digital Negative)"}},
        {40000, 20000, kRgba8,
         {"Tagged Image File Format (TIFF)", "BigTIFF", "Photoshop Large Document", "JPEG Image", "JPEG XL",
          "OpenEXR", "Radiance HDR", "DNG (Digital Negative)"}},
    };
    for (const auto& c : cases) {
        prepare(c.width, c.height, c.type, tSaveDialogInitState::imageFormatUnfit, false);
        std::set<std::string> offered;
        for (QComboBox* box : {dialog_->ldrFileTypeBox, dialog_->hdrFileTypeBox})
            for (int i = 0; i < box->count(); ++i)
                offered.insert(host().formatName(box->itemData(i).toInt()));
        EXPECT_EQ(offered, c.formats) << c.width << " x " << c.height;
        EXPECT_EQ(dialog_->ldrFormatFilters.size(), dialog_->ldrFileTypeBox->count());
        EXPECT_EQ(dialog_->hdrFormatFilters.size(), dialog_->hdrFileTypeBox->count());
    }
}

TEST_F(SaveAsImage, PreselectionFallsBackToAFormatTheSizeAllows)
{
    const vdr::ImagePluginHost& h = host();
    const struct {
        int32_t width, height;
        uint32_t type;
        int32_t asked, selected;
    } cases[] = {
        {40000, 20000, kRgba8, h.pngIndex, h.tiffIndex},   // PNG too large: TIFF
        {70000, 10000, kRgba16, h.pngIndex, h.bigTiffIndex}, // TIFF too: BigTIFF
        {40000, 20000, kRgba8, h.psdIndex, h.psbIndex},
        {40000, 20000, kRgba8, h.bmpIndex, h.tiffIndex},
        {100, 100, kRgba8, h.exrIndex, -1},                  // not an LDR format: item 0
        {100, 100, kRgba8, h.pngIndex, h.pngIndex},
    };
    for (const auto& c : cases) {
        prepare(c.width, c.height, c.type, tSaveDialogInitState::imageFormatUnfit, false);
        dialog_->selectFormats(c.asked, h.pngIndex);
        const int32_t selected = c.selected >= 0 ? c.selected : dialog_->ldrFileTypeBox->itemData(0).toInt();
        EXPECT_EQ(dialog_->ldrCurrentEntry(), selected) << h.formatName(c.asked);
        EXPECT_EQ(dialog_->hdrFileTypeBox->currentIndex(), 0);
    }
}

TEST_F(SaveAsImage, ColourSpacesDepthsAndTheChoicesReadBack)
{
    // Before the first source both boxes are empty.
    vdr::RenderOutputSettings read;
    read.html5Path = L"/web/page.html";
    dialog_->outputSettings(read);
    EXPECT_EQ(read.ldrFormat, -1);
    EXPECT_EQ(read.hdrFormat, -1);

    prepare(1000, 500, kRgbaFloat, tSaveDialogInitState::bothFormatsUnfit);
    dialog_->selectColorSpaces(11, 3);
    EXPECT_EQ(dialog_->ldrColorspaceBox->currentText(), "beibehalten, wenn möglich");
    EXPECT_EQ(dialog_->hdrColorspaceBox->currentText(), "Linear sRGB");
    for (int32_t id : {4, 8}) {
        dialog_->selectColorSpaces(id, id);
        EXPECT_EQ(dialog_->hdrColorspaceBox->currentIndex(), 0) << id;
    }
    dialog_->selectColorSpaces(1, 7);
    EXPECT_EQ(dialog_->ldrColorspaceBox->currentText(), "Rec.2020");

    // Depths: a format writing only one depth forces it; the code decides
    // otherwise.
    const vdr::ImagePluginHost& h = host();
    selectLdr(h.jpegIndex);
    dialog_->selectLdrDepth(int32_t(kRgba16));
    EXPECT_EQ(dialog_->ldrColorDepthBox->currentIndex(), 0);
    EXPECT_FALSE(itemEnabled(dialog_->ldrColorDepthBox, 1));
    selectLdr(h.tiffIndex);
    dialog_->selectLdrDepth(int32_t(kRgba16));
    EXPECT_EQ(dialog_->ldrColorDepthBox->currentIndex(), 1);
    dialog_->selectLdrDepth(int32_t(kRgba8));
    EXPECT_EQ(dialog_->ldrColorDepthBox->currentIndex(), 0);
    selectHdr(h.tiffIndex);
    dialog_->selectHdrDepth(0x400000);
    EXPECT_EQ(dialog_->hdrColorDepthBox->currentIndex(), 1);
    dialog_->selectHdrDepth(0x100000);
    EXPECT_EQ(dialog_->hdrColorDepthBox->currentIndex(), 0);
    selectHdr(h.exrIndex);
    dialog_->selectHdrDepth(0x400000);
    EXPECT_EQ(dialog_->hdrColorDepthBox->currentIndex(), 0);

    selectHdr(h.tiffIndex);
    dialog_->hdrColorDepthBox->setCurrentIndex(1);
    dialog_->ldrColorDepthBox->setCurrentIndex(1);
    dialog_->resolutionBox->setValue(240);
    dialog_->outputSettings(read);
    EXPECT_EQ(read.imagePath, path("pano.tif"));
    EXPECT_EQ(read.hdrImagePath, path("pano_hdr.tif"));
    EXPECT_EQ(read.ldrFormat, h.tiffIndex);
    EXPECT_EQ(read.hdrFormat, h.tiffIndex);
    EXPECT_EQ(read.ldrPixelType, int32_t(kRgba16));
    EXPECT_EQ(read.hdrPixelType, 0x400000);
    EXPECT_EQ(read.ldrColorSpace, 1);
    EXPECT_EQ(read.hdrColorSpace, 7);
    EXPECT_FALSE(read.keepExif); // no metadata
    EXPECT_EQ(read.resolution, 240);
    EXPECT_EQ(read.html5Path, L"/web/page.html");
}

TEST_F(SaveAsImage, FormatsShowAndHideTheirControls)
{
    prepare(1000, 500, kRgbaFloat, tSaveDialogInitState::bothFormatsUnfit);
    const vdr::ImagePluginHost& h = host();
    for (int32_t entry : {h.bmpIndex, h.dngIndex, h.tiffIndex}) {
        selectLdr(entry);
        EXPECT_EQ(dialog_->ldrColorspaceBox->isVisible(), entry == h.tiffIndex) << h.formatName(entry);
        EXPECT_EQ(dialog_->ldrColorspaceLabel->isVisible(), entry == h.tiffIndex) << h.formatName(entry);
    }
    dialog_->hdrColorDepthBox->setCurrentIndex(0);
    selectHdr(h.dngIndex);
    EXPECT_EQ(dialog_->hdrColorDepthBox->currentText(), "32 Bit/Kanal (float)");
    EXPECT_FALSE(dialog_->hdrColorspaceBox->isVisible());
    selectHdr(h.exrIndex);
    EXPECT_EQ(dialog_->hdrColorDepthBox->currentIndex(), 0);
    EXPECT_FALSE(itemEnabled(dialog_->hdrColorDepthBox, 1));
    EXPECT_TRUE(dialog_->hdrColorspaceBox->isVisible());
    selectHdr(h.hdrIndex);
    EXPECT_FALSE(dialog_->hdrColorDepthBox->isVisible());
    selectHdr(h.tiffIndex);
    EXPECT_TRUE(dialog_->hdrColorDepthBox->isVisible());
    EXPECT_TRUE(itemEnabled(dialog_->hdrColorDepthBox, 1));
}

TEST_F(SaveAsImage, ExifAndResolutionFollowTheFormatOfTheOpenSection)
{
    vdr::ImageMetadata meta;
    meta.exif = std::make_unique<vdr::ExifData>();
    meta.exif->setTag(vdr::ExifData::tagMake, "Make", "Camera");
    meta.resolution = 150;
    image_ = std::make_unique<KvRenderer::StreamImage>(1000, 500, kRgba8, true, 0);
    dialog_->setOutputPath(L"pano.jpg", folder_.wstring());
    vdr::RenderOutputSettings settings;
    settings.resolution = 0; // below 1: the metadata's
    dialog_->setSourceImage(image_.get(), nullptr, int32_t(kRgba8), &meta, settings,
                            tSaveDialogInitState::imageFormatUnfit);
    dialog_->selectFormats(host().jpegIndex, host().exrIndex);
    dialog_->show();
    EXPECT_EQ(dialog_->resolutionBox->value(), 150);
    // One format that carries Exif and one that does not.
    int32_t with = -1, without = -1;
    for (int i = 0; i < dialog_->ldrFileTypeBox->count(); ++i) {
        vdr::PluginCapabilities caps;
        const int32_t entry = dialog_->ldrFileTypeBox->itemData(i).toInt();
        ASSERT_TRUE(host().capabilities(entry, caps));
        (caps.carriesExif ? with : without) = entry;
    }
    ASSERT_GE(with, 0);
    ASSERT_GE(without, 0);
    const bool keep = vdr::appSettings.exportFormats.keepExif;
    for (const bool setting : {true, false}) {
        vdr::appSettings.exportFormats.keepExif = setting;
        selectLdr(without);
        selectLdr(with);
        EXPECT_TRUE(dialog_->keepExifBox->isEnabled());
        EXPECT_EQ(dialog_->keepExifBox->isChecked(), setting);
        selectLdr(without);
        EXPECT_FALSE(dialog_->keepExifBox->isEnabled());
        EXPECT_FALSE(dialog_->keepExifBox->isChecked());
    }
    vdr::appSettings.exportFormats.keepExif = keep;
    // Without metadata nothing can be carried over.
    dialog_->metadata = nullptr;
    selectLdr(with);
    EXPECT_FALSE(dialog_->keepExifBox->isEnabled());
}

TEST_F(SaveAsImage, ALargeDngGetsTheSizeNotice)
{
    prepare(40000, 20000, kRgba8, tSaveDialogInitState::imageFormatUnfit);
    selectLdr(host().dngIndex);
    dialog_->ldrColorDepthBox->setCurrentIndex(1); // 4,800,065,535 bytes
    EXPECT_TRUE(dialog_->ldrNotification->isVisible());
    EXPECT_TRUE(dialog_->ldrNotification->textLabel.text().startsWith("Die DNG-Datei könnte größer als 4 GB"));
    dialog_->ldrColorDepthBox->setCurrentIndex(0); // 2,400,065,535 bytes
    EXPECT_FALSE(dialog_->ldrNotification->isVisible());
    selectLdr(host().tiffIndex);
    dialog_->ldrColorDepthBox->setCurrentIndex(1);
    EXPECT_FALSE(dialog_->ldrNotification->isVisible());
}

TEST_F(SaveAsImage, SectionsFollowTheRangeAndOneStaysOpen)
{
    prepare(1000, 500, kRgbaFloat, tSaveDialogInitState::hdrFormatUnfit);
    EXPECT_FALSE(dialog_->ldrSectionOpen());
    EXPECT_TRUE(dialog_->hdrSectionOpen());
    QTest::mouseClick(dialog_->hdrAccordion, Qt::LeftButton);
    EXPECT_FALSE(dialog_->hdrSectionOpen());
    EXPECT_TRUE(dialog_->ldrSectionOpen());
    // Opening the HDR section again names it after the LDR name.
    dialog_->ldrImgFileName->setText(QString::fromStdWString(path("other.jpg")));
    dialog_->hdrNameChosen = true;
    dialog_->hdrAccordion->animationGroup.stop();
    dialog_->hdrAccordion->collapsed = true;
    QTest::mouseClick(dialog_->hdrAccordion, Qt::LeftButton);
    EXPECT_TRUE(dialog_->hdrSectionOpen());
    EXPECT_EQ(dialog_->hdrImgFileName->text(), QString::fromStdWString(path("other_hdr.exr")));
    EXPECT_FALSE(dialog_->hdrNameChosen);

    // An LDR source offers no HDR section.
    dialog_->hide();
    prepare(1000, 500, kRgba8, tSaveDialogInitState::bothFormatsUnfit);
    EXPECT_FALSE(dialog_->hdrSource);
    EXPECT_FALSE(dialog_->hdrAccordion->isVisible());
    EXPECT_TRUE(dialog_->ldrSectionOpen());
}

TEST_F(SaveAsImage, SaveAsksAboutExistingNamesItDidNotChoose)
{
    std::ofstream(folder_ / "pano.tif") << "keep";
    std::ofstream(folder_ / "pano_hdr.exr") << "keep";
    korvane::test::GuiRecorder& recorder = korvane::test::guiRecorder();
    const struct {
        tSaveDialogInitState mode;
        bool ldrChosen;
        std::vector<QMessageBox::StandardButton> answers;
        std::vector<QString> titles;
        bool accepted;
    } cases[] = {
        // Both open, both taken from the caller: both asked, even after No.
        {tSaveDialogInitState::bothFormatsUnfit, false, {QMessageBox::No, QMessageBox::Yes},
         {"Speichern als Bild bestätigen", "Speichern als HDR-Bild bestätigen"}, false},
        {tSaveDialogInitState::bothFormatsUnfit, false, {QMessageBox::Yes, QMessageBox::Yes},
         {"Speichern als Bild bestätigen", "Speichern als HDR-Bild bestätigen"}, true},
        // A chosen name is not asked about again.
        {tSaveDialogInitState::bothFormatsUnfit, true, {QMessageBox::Yes},
         {"Speichern als HDR-Bild bestätigen"}, true},
        // A closed section is never asked about.
        {tSaveDialogInitState::imageFormatUnfit, false, {QMessageBox::Yes}, {"Speichern als Bild bestätigen"}, true},
        {tSaveDialogInitState::hdrFormatUnfit, false, {QMessageBox::Yes}, {"Speichern als HDR-Bild bestätigen"}, true},
    };
    for (const auto& c : cases) {
        recorder.clear();
        dialog_->hide();
        dialog_->setResult(0);
        prepare(1000, 500, kRgbaFloat, c.mode);
        dialog_->ldrNameChosen = c.ldrChosen;
        for (QMessageBox::StandardButton answer : c.answers)
            recorder.promptAnswers.push_back({answer});
        pressSave();
        std::vector<QString> titles;
        for (const vdr::PromptRequest& request : recorder.prompts)
            titles.push_back(request.title);
        EXPECT_EQ(titles, c.titles) << int(c.mode) << c.ldrChosen;
        EXPECT_EQ(dialog_->result() == QDialog::Accepted, c.accepted) << int(c.mode) << c.ldrChosen;
        if (!recorder.prompts.empty() && !c.ldrChosen && c.mode != tSaveDialogInitState::hdrFormatUnfit) {
            EXPECT_EQ(recorder.prompts[0].text, "pano.tif ist bereits vorhanden.\nMöchten Sie sie ersetzen?");
        }
    }

    // No names: Save does nothing; an HDR name alone counts only for an
    // HDR source.
    for (const bool hdr : {true, false}) {
        recorder.clear();
        dialog_->hide();
        dialog_->setResult(0);
        prepare(1000, 500, hdr ? kRgbaFloat : kRgba8, tSaveDialogInitState::bothFormatsUnfit);
        dialog_->ldrImgFileName->clear();
        dialog_->hdrImgFileName->setText(hdr ? QString() : QStringLiteral("/out/x.exr"));
        pressSave();
        EXPECT_NE(dialog_->result(), QDialog::Accepted) << hdr;
        EXPECT_TRUE(dialog_->isVisible()) << hdr;
        EXPECT_TRUE(recorder.prompts.empty()) << hdr;
    }
}

// A name chosen in the file dialog that a format change then alters is
// asked about at Save: the file dialog only saw the name as it was.
TEST_F(SaveAsImage, AChosenNameTheFormatChangesIsAskedAboutAtSave)
{
    std::ofstream(folder_ / "pano.tif") << "keep";
    prepare(1000, 500, kRgba8, tSaveDialogInitState::imageFormatUnfit);
    selectLdr(host().jpegIndex);
    const int tiffType = dialog_->ldrFileTypeBox->findData(host().tiffIndex) + 1;
    vdr::setFileDialogTestHook([&](vdr::FileDialogHost& files) {
        files.chooseFileType(uint32_t(tiffType));
        files.typeFileNames({L"pano.jpg"});
        files.accept();
    });
    QTest::mouseClick(dialog_->ldrImgDlgButton, Qt::LeftButton);
    // The name typed decides: a JPEG, as it says.
    EXPECT_EQ(dialog_->ldrCurrentEntry(), host().jpegIndex);
    EXPECT_EQ(dialog_->ldrImgFileName->text(), QString::fromStdWString(path("pano.jpg")));
    EXPECT_TRUE(dialog_->ldrNameChosen);
    // Another format afterwards renames the chosen file.
    selectLdr(host().tiffIndex);
    EXPECT_EQ(dialog_->ldrImgFileName->text(), QString::fromStdWString(path("pano.tif")));
    EXPECT_FALSE(dialog_->ldrNameChosen);

    korvane::test::GuiRecorder& recorder = korvane::test::guiRecorder();
    recorder.clear();
    recorder.promptAnswers.push_back({QMessageBox::No});
    pressSave();
    ASSERT_EQ(recorder.prompts.size(), 1u);
    EXPECT_EQ(recorder.prompts[0].text, "pano.tif ist bereits vorhanden.\nMöchten Sie sie ersetzen?");
    EXPECT_NE(dialog_->result(), QDialog::Accepted);
    std::ifstream kept(folder_ / "pano.tif");
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "keep");

    // Typed without extension under TIFF: the file dialog itself asks about
    // "pano.tif"; No leaves the name as it was.
    recorder.clear();
    recorder.promptAnswers.push_back({QMessageBox::No});
    const QString before = dialog_->ldrImgFileName->text();
    vdr::setFileDialogTestHook([&](vdr::FileDialogHost& files) {
        files.typeFileNames({L"pano"});
        files.accept();
    });
    QTest::mouseClick(dialog_->ldrImgDlgButton, Qt::LeftButton);
    ASSERT_EQ(recorder.prompts.size(), 1u);
    EXPECT_EQ(recorder.prompts[0].text, "pano.tif ist bereits vorhanden.\nMöchten Sie sie ersetzen?");
    EXPECT_EQ(dialog_->ldrImgFileName->text(), before);
}

// Whatever the remembered format, the format written is the one the name
// says, so the bytes always match the extension; a name no format of the
// box takes gets the format's extension.
TEST_F(SaveAsImage, TheFormatFollowsTheNameTyped)
{
    const struct {
        const char* name;
        const wchar_t* typed;
        int32_t vdr::ImagePluginHost::*format;
        const char* written;
    } cases[] = {
        {"a JPEG name", L"x.jpg", &vdr::ImagePluginHost::jpegIndex, "x.jpg"},
        {"the other JPEG suffix", L"x.JPEG", &vdr::ImagePluginHost::jpegIndex, "x.JPEG"},
        {"a PNG name", L"x.png", &vdr::ImagePluginHost::pngIndex, "x.png"},
        {"a Photoshop name", L"x.psd", &vdr::ImagePluginHost::psdIndex, "x.psd"},
        {"a TIFF name stays TIFF", L"x.tiff", &vdr::ImagePluginHost::tiffIndex, "x.tiff"},
        {"no format's suffix", L"x.xyz", &vdr::ImagePluginHost::tiffIndex, "x.tif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // TIFF remembered from the last save; the chooser opens on it.
        prepare(1000, 500, kRgba8, tSaveDialogInitState::imageFormatUnfit);
        selectLdr(host().tiffIndex);
        ASSERT_EQ(dialog_->ldrCurrentEntry(), host().tiffIndex);
        const int tiffType = dialog_->ldrFileTypeBox->findData(host().tiffIndex) + 1;
        vdr::setFileDialogTestHook([&](vdr::FileDialogHost& files) {
            EXPECT_EQ(files.fileTypeIndex(), uint32_t(tiffType));
            files.typeFileNames({c.typed});
            files.accept();
        });
        QTest::mouseClick(dialog_->ldrImgDlgButton, Qt::LeftButton);
        vdr::setFileDialogTestHook({});
        pressSave();
        EXPECT_EQ(dialog_->result(), QDialog::Accepted);
        vdr::RenderOutputSettings settings;
        dialog_->outputSettings(settings);
        EXPECT_EQ(settings.ldrFormat, host().*c.format);
        EXPECT_EQ(settings.imagePath, path(c.written));
        dialog_->hide();
        dialog_->setResult(0);
    }
}

TEST_F(SaveAsImage, OutputNames)
{
    ASSERT_NE(vdr::imagePluginHost(), nullptr); // the known extensions
    const struct {
        QString (*name)(const QString&);
        const char* path;
        const char* expected;
    } cases[] = {
        {vdr::hdrOutputName, "/out/pano.tif", "/out/pano_hdr.tif"},
        {vdr::ldrOutputName, "/out/pano_hdr.exr", "/out/pano.exr"},
        {vdr::ldrOutputName, "/out/pano.exr", "/out/pano_ldr.exr"},
        {vdr::plainOutputName, "/out/pano_ldr_hdr.tif", "/out/pano.tif"},
        {vdr::plainOutputName, "C:\\out\\pano_hdr.TIF", "C:/out/pano.TIF"},
        {vdr::hdrOutputName, "pano.tif", "pano_hdr.tif"},
        {vdr::hdrOutputName, "/pano.tif", "/pano_hdr.tif"},
        {vdr::hdrOutputName, "pano.old", "pano.old_hdr.old"},
        {vdr::hdrOutputName, "pano", "pano_hdr"},
        {vdr::plainOutputName, "/out/pano.old", "/out/pano.old"}, // the unknown suffix not twice
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;

    EXPECT_EQ(vdr::extensionOfItemText("TIFF (*.tif)"), ".tif");
    EXPECT_EQ(vdr::extensionOfItemText("Mehrere (*.a;*.b)"), ".a");
    EXPECT_EQ(vdr::extensionOfItemText("Kein Muster"), "");

    // setOutputPath drops the tags; a name with a folder keeps its own.
    dialog_->setOutputPath(L"pano_hdr.tif", L"/out");
    EXPECT_EQ(dialog_->outputPath, L"/out/pano.tif");
    dialog_->setOutputPath(L"/x/pano.tif", L"/out");
    EXPECT_EQ(dialog_->outputPath, L"/x/pano.tif");

    // An unknown suffix stays in the name until a format change.
    prepare(1000, 500, kRgbaFloat, tSaveDialogInitState::bothFormatsUnfit);
    dialog_->setOutputPath(L"pano.old", folder_.wstring());
    dialog_->hide();
    dialog_->show();
    EXPECT_EQ(dialog_->hdrImgFileName->text().toStdWString(), path("pano.old_hdr.exr"));
}

// As the render panel runs it for a multi-row HDR render with both
// outputs: pick the name in the file dialog, switch the format from the
// keyboard, save.
TEST_F(SaveAsImage, SeenWorkingFromTheFileDialogToTheSettings)
{
    const vdr::ImagePluginHost& h = host();
    prepare(6000, 3000, kRgbaFloat, tSaveDialogInitState::bothFormatsUnfit);
    dialog_->selectLdrDepth(int32_t(kRgba8));
    ASSERT_TRUE(dialog_->ldrSectionOpen());
    ASSERT_TRUE(dialog_->hdrSectionOpen());
    QApplication::processEvents();
    korvane::test::saveTestScreen(dialog_->grab().toImage(), "save-as-image-dialog-sections.png");
    QImage look;
    vdr::setFileDialogTestHook([&](vdr::FileDialogHost& files) {
        QWidget* widget = files.widget();
        EXPECT_EQ(widget->parentWidget(), dialog_.get());
        EXPECT_EQ(widget->windowModality(), Qt::WindowModal);
        EXPECT_EQ(widget->windowTitle(), "Als Bild speichern unter...");
        // The file dialog over the save dialog, as a person sees them.
        for (int pass = 0; pass < 5; ++pass)
            QApplication::processEvents();
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QTest::qWait(400);
            look = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        } else {
            const QRect both = dialog_->frameGeometry().united(widget->frameGeometry());
            look = QImage(both.size(), QImage::Format_RGB32);
            look.fill(Qt::darkGray);
            QPainter paint(&look);
            paint.drawPixmap(dialog_->geometry().topLeft() - both.topLeft(), dialog_->grab());
            paint.drawPixmap(widget->geometry().topLeft() - both.topLeft(), widget->grab());
        }
        files.typeFileNames({L"pano"});
        files.accept();
    });
    QTest::mouseClick(dialog_->ldrImgDlgButton, Qt::LeftButton);
    EXPECT_TRUE(dialog_->ldrNameChosen);
    EXPECT_EQ(dialog_->ldrImgFileName->text(), QString::fromStdWString(path("pano.tif")));
    const int jpeg = dialog_->ldrFileTypeBox->findData(h.jpegIndex);
    ASSERT_GE(jpeg, 0);
    dialog_->ldrFileTypeBox->setFocus();
    for (int step = 0; step < 20 && dialog_->ldrFileTypeBox->currentIndex() != jpeg; ++step)
        QTest::keyClick(dialog_->ldrFileTypeBox,
                        dialog_->ldrFileTypeBox->currentIndex() < jpeg ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(dialog_->ldrFileTypeBox->currentIndex(), jpeg);
    pressSave();
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_TRUE(korvane::test::guiRecorder().prompts.empty());

    vdr::RenderOutputSettings settings;
    dialog_->outputSettings(settings);
    EXPECT_EQ(settings.imagePath, path("pano.jpg"));
    EXPECT_EQ(settings.hdrImagePath, path("pano_hdr.exr"));
    EXPECT_EQ(settings.ldrFormat, h.jpegIndex);
    EXPECT_EQ(settings.hdrFormat, h.exrIndex);
    EXPECT_EQ(settings.ldrPixelType, int32_t(kRgba8));
    EXPECT_EQ(settings.hdrPixelType, 0x100000);
    if (!look.isNull())
        korvane::test::saveTestScreen(look, "save-as-image-dialog.png");
}

} // namespace
