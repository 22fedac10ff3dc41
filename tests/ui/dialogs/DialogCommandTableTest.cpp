// The command buttons of the save-as-image dialog and of the preferences,
// fired as a user fires them, each checked by the state its command
// leaves; a button with a command and no row fails its table.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>

#include "ui/CommandTable.h"
#include "ui/GuiTestSupport.h"
#include "app/AppSettings.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/RenderOutputSettings.h"
#include "support/InstalledPluginHost.h"
#include "support/TestEnvironment.h"
#include "panorama/CameraDatabase.h"
#include "ui/dialogs/PrefsDialog.h"
#include "ui/dialogs/SaveAsImageDialog.h"
#include "ui/platform/FileDialogHost.h"
#include "ui/widgets/AccordionButton.h"
#include "app/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using korvane::test::CommandRow;
using korvane::test::Fire;
using korvane::test::guiRecorder;

class SaveAsImageCommands : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host_ = korvane::test::InstalledPluginHost::unlessInstalled();
    }
    static void TearDownTestSuite() { host_.reset(); }
    void SetUp() override
    {
        guiRecorder().clear();
        folder_ = korvane::test::testTempPath("save-as-image-commands");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        dialog_.reset();
        vdr::setFileDialogTestHook({});
        guiRecorder().clear();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // As the window's save command prepares it, for a float panorama so
    // that both sections show.
    vdr::SaveAsImageDialog& make()
    {
        dialog_.reset();
        guiRecorder().clear();
        fileDialogs_ = 0;
        vdr::setFileDialogTestHook([this](vdr::FileDialogHost& host) {
            ++fileDialogs_;
            host.reject();
        });
        image_ = std::make_unique<KvRenderer::StreamImage>(1000, 500, 0x400000, true, 0);
        dialog_ = std::make_unique<vdr::SaveAsImageDialog>(nullptr);
        dialog_->setOutputPath(L"pano.tif", folder_.wstring());
        dialog_->setPresetPath(L"", L"");
        dialog_->setSourceImage(image_.get(), nullptr, 0x400000, nullptr, vdr::RenderOutputSettings{},
                                vdr::tSaveDialogInitState::bothFormatsUnfit);
        dialog_->selectFormats(vdr::imagePluginHost()->tiffIndex, vdr::imagePluginHost()->exrIndex);
        dialog_->show();
        return *dialog_;
    }

    static inline std::unique_ptr<korvane::test::InstalledPluginHost> host_;
    fs::path folder_;
    std::unique_ptr<KvRenderer::StreamImage> image_;
    std::unique_ptr<vdr::SaveAsImageDialog> dialog_;
    int fileDialogs_ = 0;
};

TEST_F(SaveAsImageCommands, EveryButtonReachesItsCommand)
{
    bool wasOpen = false;
    const auto openState = [this](const char* name) {
        return dialog_->findChild<vdr::AccordionButton*>(QLatin1String(name))->open;
    };
    const auto remember = [&wasOpen, openState](const char* name) {
        return [&wasOpen, openState, name] { wasOpen = openState(name); };
    };
    const auto toggled = [&wasOpen, openState](const char* name) {
        return [&wasOpen, openState, name] { return openState(name) != wasOpen; };
    };
    std::unique_ptr<korvane::test::ModalCloser> closer;
    const auto closing = [&closer] { closer = std::make_unique<korvane::test::ModalCloser>(); };
    const auto optionsShown = [&closer] { return closer && !closer->seen.isEmpty(); };
    const std::vector<CommandRow> rows = {
        {"ldrAccordion", Fire::click, toggled("ldrAccordion"), "the image section opens or closes",
         remember("ldrAccordion")},
        {"hdrAccordion", Fire::click, toggled("hdrAccordion"), "the HDR section opens or closes",
         remember("hdrAccordion")},
        {"ldrImgDlgButton", Fire::click, [this] { return fileDialogs_ == 1; }, "the image's file dialog"},
        {"hdrImgDlgButton", Fire::click, [this] { return fileDialogs_ == 1; }, "the HDR image's file dialog"},
        {"ldrCompressionButton", Fire::click, optionsShown, "the format's options dialog", closing},
        {"hdrCompressionButton", Fire::click, optionsShown, "the HDR format's options dialog",
         [this, closing] {
             // TIFF is an HDR format with options.
             QComboBox* box = dialog_->hdrFileTypeBox;
             box->setCurrentIndex(box->findData(vdr::imagePluginHost()->tiffIndex));
             closing();
         }},
        {"Save", Fire::click, [this] { return dialog_->result() == QDialog::Accepted && !dialog_->isVisible(); },
         "the dialog accepted"},
        {"Cancel", Fire::click, [this] { return dialog_->result() == QDialog::Rejected && !dialog_->isVisible(); },
         "the dialog rejected"},
    };
    // The properties' heading is a static one, always open.
    korvane::test::runCommandTable([this]() -> QWidget& { return make(); }, rows, {"propertiesAccordion"});
}

class PreferencesCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        saved_ = vdr::appSettings;
        savedFolders_ = vdr::tempFolders;
        if (vdr::globalCameraDatabase())
            savedCameras_ = vdr::globalCameraDatabase()->copyUserList();
        // One camera of the user's, for the edit and delete buttons.
        auto cameras = std::make_unique<vdr::CameraDatabase>();
        vdr::CameraDatabaseEntry camera;
        camera.maker = "Maker";
        camera.model = "Model";
        camera.exifMake = "MAKER";
        camera.exifModel = "MODEL";
        camera.minFocal = 5.0;
        camera.maxFocal = 20.0;
        cameras->entries.push_back(camera);
        vdr::setGlobalCameraDatabase(std::move(cameras));
    }
    void TearDown() override
    {
        dialog_.reset();
        vdr::appSettings = saved_;
        vdr::tempFolders = savedFolders_;
        vdr::setGlobalCameraDatabase(std::move(savedCameras_));
        vdr::setFileDialogTestHook({});
        guiRecorder().clear();
    }
    vdr::PrefsDialog& make()
    {
        dialog_.reset();
        guiRecorder().clear();
        dialog_ = std::make_unique<vdr::PrefsDialog>(nullptr);
        dialog_->show();
        QApplication::setActiveWindow(dialog_.get());
        return *dialog_;
    }
    vdr::AppSettings saved_;
    vdr::TempFolders savedFolders_;
    std::unique_ptr<vdr::CameraDatabase> savedCameras_;
    std::unique_ptr<vdr::PrefsDialog> dialog_;
};

TEST_F(PreferencesCommands, EveryButtonReachesItsCommand)
{
    const auto modal = [](const char* name) {
        return [name] {
            const auto& runs = guiRecorder().modalRuns;
            return std::find(runs.begin(), runs.end(), QLatin1String(name)) != runs.end();
        };
    };
    const auto asked = [](const char* text) {
        return [text] {
            for (const vdr::PromptRequest& p : guiRecorder().prompts)
                if (p.text == QString::fromUtf8(text))
                    return true;
            return false;
        };
    };
    const auto firstCamera = [this] {
        dialog_->camGrid->setCurrentIndex(dialog_->camGrid->model()->index(0, 0));
    };
    const auto megapixelsOpen = [this] { return dialog_->blendMPEdit->isEnabled(); };
    const auto ownFolderOpen = [this] { return dialog_->dirEdit->isEnabled(); };
    std::unique_ptr<korvane::test::ModalCloser> closer;
    const auto closing = [this, &closer] {
        dialog_->userTempRadio->click();
        closer = std::make_unique<korvane::test::ModalCloser>();
    };
    const std::vector<CommandRow> rows = {
        {"addCamButton", Fire::click, modal("vdr::CamEditDialog"), "the camera dialog for a new camera"},
        {"editCamButton", Fire::click, modal("vdr::CamEditDialog"), "the camera dialog for the camera",
         firstCamera},
        {"deleteCamButton", Fire::click, asked("Kamera wirklich aus der Liste entfernen?"), "the question",
         firstCamera},
        {"mrBlendAdaptiveMPBox", Fire::click, megapixelsOpen, "the megapixel field opens",
         [this] { dialog_->mrBlendStaticBox->setChecked(true); dialog_->blendMPEdit->setEnabled(false); }},
        {"mrBlendAdaptiveBox", Fire::click, [megapixelsOpen] { return !megapixelsOpen(); },
         "the megapixel field closes",
         [this] { dialog_->mrBlendAdaptiveMPBox->setChecked(true); dialog_->blendMPEdit->setEnabled(true); }},
        {"mrBlendStaticBox", Fire::click, [megapixelsOpen] { return !megapixelsOpen(); },
         "the megapixel field closes",
         [this] { dialog_->mrBlendAdaptiveMPBox->setChecked(true); dialog_->blendMPEdit->setEnabled(true); }},
        {"winTempRadio", Fire::click, [ownFolderOpen] { return !ownFolderOpen(); }, "the own folder closes",
         [this] { dialog_->userTempRadio->setChecked(true); dialog_->dirEdit->setEnabled(true); }},
        {"userTempRadio", Fire::click, ownFolderOpen, "the own folder opens",
         [this] { dialog_->winTempRadio->setChecked(true); dialog_->dirEdit->setEnabled(false); }},
        {"dirButton", Fire::click, [&closer] { return closer && closer->seen.contains(QStringLiteral("QFileDialog")); },
         "the folder chooser", closing},
        {"OK", Fire::click, [this] { return dialog_->result() == QDialog::Accepted && !dialog_->isVisible(); },
         "the dialog accepted"},
        {"Cancel", Fire::click, [this] { return dialog_->result() == QDialog::Rejected && !dialog_->isVisible(); },
         "the dialog rejected"},
        {"Restore Defaults", Fire::click, asked("Alle Einstellungen auf Werkseinstellungen zurücksetzen?"),
         "the question"},
    };
    korvane::test::runCommandTable([this]() -> QWidget& { return make(); }, rows);
}

} // namespace
