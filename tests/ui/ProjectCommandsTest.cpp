// The main window's project, save-as-image, layer-export and import
// commands over small JPEG views written through the real plug-ins: real
// project files read and written, the import dialog answered through its
// test hook, the other file dialogs through the modal runner, boxes through
// the prompt recorder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "image/Helpers.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/DocumentModeController.h"
#include "io/ImagePluginHost.h"
#include "io/ProjectDocument.h"
#include "io/ProjectReader.h"
#include "io/ProjectWriter.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/SingleRowSettings.h"
#include "panorama/PanoramaSingleRow.h"
#include "render/PreviewBuffer.h"
#include "ui/dialogs/PanoImportDialog.h"
#include "view/MouseHandlers.h"
#include "support/DocumentFixtures.h"
#include "support/PinholeViews.h"
#include "support/Sanitizers.h"
#include "support/SphereJpegViews.h"
#include "ui/CommandLine.h"
#include "ui/CommandScopes.h"
#include "ui/FileChoosers.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/ProgressDialog.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/dialogs/PendingFileDialogs.h"
#include "ui/dialogs/SaveAsImageDialog.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/platform/FileDialogHost.h"
#include "view/PreviewRenderer.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::MDIChildWin;

QString qs(const std::wstring& s)
{
    return QString::fromStdWString(s);
}

std::wstring ws(const QString& s)
{
    return s.toStdWString();
}

// A modal answer that types `path` into one of Qt's file dialogs (project
// save, choosers) and accepts it.
std::function<int(QDialog&)> typePath(const QString& path)
{
    return [path](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(path);
        return int(QDialog::Accepted);
    };
}

using FileDialogAnswer = std::function<void(vdr::FileDialogHost&)>;

// An answer of the import dialog: in the folder of the first path, as a
// user who went there, types the files' names and confirms.
FileDialogAnswer choosePaths(const std::vector<std::wstring>& paths)
{
    return [paths](vdr::FileDialogHost& dialog) {
        std::vector<std::wstring> names;
        for (const std::wstring& path : paths)
            names.push_back(QFileInfo(QString::fromStdWString(path)).fileName().toStdWString());
        dialog.widget()->setDirectory(QFileInfo(QString::fromStdWString(paths.front())).path());
        dialog.typeFileNames(names);
        dialog.accept();
    };
}

vdr::PromptAnswer answer(QMessageBox::StandardButton button)
{
    vdr::PromptAnswer a;
    a.button = button;
    return a;
}

class ProjectCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_.keep();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_NE(vdr::imagePluginHost(), nullptr);
        ASSERT_GE(vdr::imagePluginHost()->jpegIndex, 0) << "the JPEG plug-in is staged beside the test binary";
        folder_ = ws(dir_.path()) + L"/";
        QDir(dir_.path()).mkpath(QStringLiteral("views"));
        views_ = korvane::test::writeSphereJpegViews(
            {{0.0, 0.0, 0.0, 60.0}, {40.0, 0.0, 0.0, 60.0}, {80.0, 0.0, 0.0, 60.0}}, 64, 48, 2,
            folder_ + L"views/");
        // The program's file dialogs: each takes the next answer; one
        // without an answer is cancelled.
        vdr::setFileDialogTestHook([this](vdr::FileDialogHost& dialog) {
            ++fileDialogsShown_;
            if (fileDialogAnswers_.empty())
                return;
            const FileDialogAnswer next = std::move(fileDialogAnswers_.front());
            fileDialogAnswers_.pop_front();
            next(dialog);
        });
    }

    void TearDown() override
    {
        vdr::setFileDialogTestHook({});
        EXPECT_EQ(vdr::openFileDialogCount, 0);
        main_.restore();
    }

    // A shown window of the kind, with the views loaded when asked (stage
    // 1), current for the main window.
    MDIChildWin& open(bool withViews, int32_t kind = 0, const wchar_t* title = L"Reise")
    {
        return main_.open(withViews ? views_ : std::vector<std::wstring>(), kind, title);
    }

    // A project of the views at `path`, written from a window that is gone.
    void writeProject(const std::wstring& path)
    {
        MDIChildWin& window = open(true);
        ASSERT_TRUE(vdr::saveProject(path, window.document()));
        guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
        // An earlier load may have closed every other window: the last
        // one's going opens no new one here.
        guiMainWindow().closing = true;
        delete &window;
        guiMainWindow().closing = false;
    }

    // A file named as a JPEG that holds none.
    QString brokenImage() const
    {
        const QString path = dir_.filePath(QStringLiteral("kaputt.jpg"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("kein Bild");
        return path;
    }

    // The document windows made since the test began.
    std::vector<MDIChildWin*> newWindows() const { return main_.newWindows(); }

    std::deque<FileDialogAnswer> fileDialogAnswers_;
    int fileDialogsShown_ = 0;
    QTemporaryDir dir_;
    std::wstring folder_;
    std::vector<std::wstring> views_;
    korvane::test::KeptMainWindow main_;
};

// ---- Opening.

TEST_F(ProjectCommands, AnOpenProjectReachedThroughASymlinkOrDotsActivatesItsWindow)
{
    vdr::KorvaneQT& main = guiMainWindow();
    const std::wstring path = folder_ + L"reise.krv";
    MDIChildWin& shown = open(true);
    ASSERT_TRUE(vdr::saveProject(path, shown.document()));
    shown.panorama()->name = path;
    open(false, 0, L"Andere");
    ASSERT_TRUE(QFile::link(qs(path), qs(folder_ + L"link.krv")));
    main.setCurrentDocumentWindowForTest(nullptr);
    for (const std::wstring& alias : {folder_ + L"link.krv", folder_ + L"views/../reise.krv"}) {
        const size_t windows = newWindows().size();
        main.loadProject(alias, false, false);
        EXPECT_EQ(newWindows().size(), windows);
        EXPECT_EQ(main.mdiArea->activeSubWindow(), &shown);
        EXPECT_TRUE(guiRecorder().prompts.empty());
    }
}

TEST_F(ProjectCommands, OpeningClosesTheEmptyDocumentsAndKeepsThoseWithImages)
{
    vdr::KorvaneQT& main = guiMainWindow();
    const std::wstring path = folder_ + L"reise.krv";
    writeProject(path);
    QPointer<MDIChildWin> empty = &open(false, 2, L"Leer");
    QPointer<MDIChildWin> full = &open(true, 0, L"Voll");
    main.setCurrentDocumentWindowForTest(nullptr);
    vdr::appSettings.recentFiles.importDir.clear();
    main.loadProject(path, false, false);
    deliverPostedEvents();
    EXPECT_TRUE(empty.isNull() || !empty->isVisible());
    ASSERT_FALSE(full.isNull());
    EXPECT_TRUE(full->isVisible());
    MDIChildWin* loaded = newWindows().back();
    ASSERT_NE(loaded, full.data());
    EXPECT_EQ(loaded->panorama()->name, path);
    EXPECT_EQ(loaded->panorama()->images.size(), 3u);
    EXPECT_EQ(loaded->document()->state.hasProjectFile, 1);
    EXPECT_EQ(loaded->document()->state.modified, 0);
    EXPECT_TRUE(loaded->windowTitle().startsWith(qs(path))) << loaded->windowTitle().toStdString();
    EXPECT_EQ(vdr::appSettings.recentFiles.loadProjDir, folder_);
    EXPECT_EQ(vdr::appSettings.recentFiles.importDir, folder_ + L"views/");
    EXPECT_EQ(loaded->busy, 0);
    EXPECT_EQ(vdr::progressWindow(), nullptr);
    EXPECT_FALSE(vdr::imageLoadRunning);
}

TEST_F(ProjectCommands, AMovedImageFolderIsAskedForOncePerPass)
{
    vdr::KorvaneQT& main = guiMainWindow();
    const std::wstring path = folder_ + L"reise.krv";
    writeProject(path);
    ASSERT_TRUE(QDir(dir_.path()).rename(QStringLiteral("views"), QStringLiteral("moved")));
    const QString moved = dir_.filePath(QStringLiteral("moved"));
    main.setCurrentDocumentWindowForTest(nullptr);

    // A new folder: one question, then the load goes on from there.
    guiRecorder().modalAnswers.push_back([moved](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).setDirectory(moved);
        return int(QDialog::Accepted);
    });
    main.loadProject(path, false, false);
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_TRUE(guiRecorder().prompts[0].text.contains(qs(folder_ + L"views/view0.jpg")));
    MDIChildWin* loaded = newWindows().back();
    ASSERT_EQ(loaded->panorama()->images.size(), 3u);
    EXPECT_EQ(vdr::sourcePath(*loaded->panorama()->images[2]), ws(moved) + L"/view2.jpg");
    EXPECT_EQ(vdr::progressWindow(), nullptr);

    // No: no message, and the window, the only one left, empty and closing
    // without a question; from the project-type dialog that dialog comes
    // back. (The loaded window goes first: its project would only be
    // activated.)
    main.closing = true;
    delete loaded;
    main.closing = false;
    vdr::appSettings.form.showProjectDialog = true;
    for (bool fromDialog : {false, true}) {
        SCOPED_TRACE(fromDialog);
        QDir(dir_.path()).rename(QStringLiteral("moved"), QStringLiteral("gone"));
        guiRecorder().clear();
        guiRecorder().promptAnswers.push_back(answer(QMessageBox::No));
        main.loadProject(path, fromDialog, false);
        deliverPostedEvents();
        EXPECT_EQ(guiRecorder().prompts.size(), 1u);
        MDIChildWin* failed = newWindows().back();
        EXPECT_TRUE(failed->panorama()->images.empty());
        EXPECT_EQ(failed->document()->state.modified, 0);
        EXPECT_EQ(guiRecorder().modalRuns,
                  fromDialog ? std::vector<QString>{QStringLiteral("vdr::ProjectTypeDialog")} : std::vector<QString>{});
    }
}

TEST_F(ProjectCommands, AFailedLoadShowsTheTextOfItsResult)
{
    vdr::KorvaneQT& main = guiMainWindow();
    const std::wstring good = folder_ + L"gut.krv";
    writeProject(good);
    QFile original(qs(good));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    const auto write = [](const std::wstring& path, const QByteArray& content) {
        QFile file(qs(path));
        file.open(QIODevice::WriteOnly);
        file.write(content);
    };
    write(folder_ + L"fremd.krv", QByteArray("GIF89a") + QByteArray(64, '\0'));
    write(folder_ + L"kurz.krv", bytes.left(40));
    // The views at another size (the project keeps their sizes).
    QDir(dir_.path()).mkpath(QStringLiteral("small"));
    korvane::test::writeSphereJpegViews({{0.0, 0.0, 0.0, 60.0}, {40.0, 0.0, 0.0, 60.0}, {80.0, 0.0, 0.0, 60.0}},
                                        32, 24, 2, folder_ + L"small/");
    struct Case {
        std::wstring path;
        QString text;
    };
    const Case cases[] = {
        {folder_ + L"fehlt.krv", QStringLiteral("Datei ") + qs(folder_) + QStringLiteral("fehlt.krv nicht gefunden!")},
        {folder_ + L"fremd.krv", QStringLiteral("Kein gültiges Panorama-Projekt!\n") + qs(folder_ + L"fremd.krv")},
        {folder_ + L"kurz.krv", QStringLiteral("Fehlerhaftes Panorama-Projekt!\n") + qs(folder_ + L"kurz.krv")},
    };
    main.setCurrentDocumentWindowForTest(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        guiRecorder().clear();
        main.loadProject(c.path, false, false);
        ASSERT_EQ(guiRecorder().prompts.size(), 1u);
        EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Fehler!"));
        EXPECT_EQ(guiRecorder().prompts[0].text, c.text);
        // The failed load's window is gone.
        deliverPostedEvents();
        EXPECT_TRUE(newWindows().empty());
        EXPECT_EQ(vdr::progressWindow(), nullptr);
    }
    // The images at another size: result 9, its text.
    guiRecorder().clear();
    guiRecorder().modalAnswers.push_back([this](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).setDirectory(dir_.filePath(QStringLiteral("small")));
        return int(QDialog::Accepted);
    });
    QDir(dir_.path()).rename(QStringLiteral("views"), QStringLiteral("elsewhere"));
    main.loadProject(good, false, false);
    ASSERT_EQ(guiRecorder().prompts.size(), 2u);
    EXPECT_EQ(guiRecorder().prompts[1].text, QStringLiteral("Die Größe eines oder mehrerer Einzelbilder stimmt nicht "
                                                            "mehr mit der ursprünglichen Größe überein!\n") +
                                                 qs(good));
}

TEST_F(ProjectCommands, ACancelledLoadKeepsItsImagesButNotTheProjectsName)
{
    vdr::KorvaneQT& main = guiMainWindow();
    const std::wstring path = folder_ + L"reise.krv";
    writeProject(path);
    main.setCurrentDocumentWindowForTest(nullptr);
    vdr::testing::ProjectLoadHooks hooks;
    // The user cancels while the images load.
    hooks.loadImages = [](vdr::PanoramaBase& panorama, std::vector<std::wstring>& paths, bool, const auto*, int32_t,
                          const auto&) {
        const bool loaded = panorama.loadImages(paths, false, nullptr, -1, true);
        vdr::progressState().cancelRequested = true;
        return loaded;
    };
    {
        const vdr::testing::ScopedProjectLoadHooks scoped(hooks);
        main.loadProject(path, false, false);
    }
    MDIChildWin* loaded = newWindows().back();
    ASSERT_EQ(loaded->panorama()->images.size(), 3u);
    EXPECT_EQ(loaded->document()->state.hasProjectFile, 0);
    EXPECT_TRUE(loaded->panorama()->name.rfind(L"Neues Panorama ", 0) == 0);
    EXPECT_TRUE(loaded->windowTitle().startsWith(QStringLiteral("Neues Panorama ")));
    // A save asks for a name and proposes another than the project's.
    QString proposed;
    guiRecorder().modalAnswers.push_back([&proposed](QDialog& dialog) {
        proposed = static_cast<QFileDialog&>(dialog).selectedFiles().value(0);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(main.saveProject(loaded));
    EXPECT_EQ(guiRecorder().modalRuns, std::vector<QString>{QStringLiteral("QFileDialog")});
    EXPECT_FALSE(proposed.isEmpty());
    EXPECT_NE(proposed, qs(path));
    vdr::progressState().cancelRequested = false;
}

TEST_F(ProjectCommands, ADropWhileAProjectLoadsLoadsNothing)
{
    vdr::KorvaneQT& main = guiMainWindow();
    const std::wstring path = folder_ + L"reise.krv";
    writeProject(path);
    QPointer<MDIChildWin> other = &open(true, 0, L"Andere");
    main.setCurrentDocumentWindowForTest(nullptr);
    size_t during = 0;
    vdr::testing::ProjectLoadHooks hooks;
    hooks.loadImages = [&](vdr::PanoramaBase& panorama, std::vector<std::wstring>& paths, bool, const auto*, int32_t,
                           const auto&) {
        other->dropFiles({QUrl::fromLocalFile(qs(views_[0]))});
        during = other->panorama()->images.size();
        return panorama.loadImages(paths, false, nullptr, -1, true);
    };
    {
        const vdr::testing::ScopedProjectLoadHooks scoped(hooks);
        main.loadProject(path, false, false);
    }
    EXPECT_EQ(during, 3u);
    EXPECT_EQ(newWindows().back()->panorama()->images.size(), 3u);
    // Afterwards a drop loads again.
    other->dropFiles({QUrl::fromLocalFile(qs(views_[0]))});
    EXPECT_EQ(other->panorama()->images.size(), 4u);
}

// ---- Saving.

TEST_F(ProjectCommands, SaveAsAddsTheSuffixOnlyWithoutOneAndAsksBeforeReplacing)
{
    vdr::KorvaneQT& main = guiMainWindow();
    const QString dir = dir_.path() + QLatin1Char('/');
    QFile(dir + QStringLiteral("pano.krv")).open(QIODevice::WriteOnly);
    struct Case {
        const char* typed;
        const char* written;
        bool asked;
    };
    const Case cases[] = {
        {"pano", "pano.krv", true},
        {"pano.KRV", "pano.KRV", false},
        {"pano.foo", "pano.foo", false},
        {"neu", "neu.krv", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        MDIChildWin& window = open(true);
        guiRecorder().modalAnswers.push_back(typePath(dir + QLatin1String(c.typed)));
        if (c.asked)
            guiRecorder().promptAnswers.push_back(answer(QMessageBox::Yes));
        EXPECT_TRUE(main.saveProjectFile(&main, &window, QStringLiteral("Projekt speichern..."), nullptr));
        EXPECT_EQ(guiRecorder().prompts.size(), c.asked ? 1u : 0u);
        const std::wstring written = ws(dir + QLatin1String(c.written));
        EXPECT_EQ(window.panorama()->name, written);
        EXPECT_TRUE(vdr::isProjectFile(written));
        EXPECT_EQ(vdr::appSettings.recentFiles.saveProjDir, folder_);
        EXPECT_EQ(window.document()->state.hasProjectFile, 1);
    }
    // No to the question: the dialog again; cancelled there, nothing saved.
    MDIChildWin& window = open(true);
    guiRecorder().modalAnswers.push_back(typePath(dir + QStringLiteral("neu")));
    guiRecorder().promptAnswers.push_back(answer(QMessageBox::No));
    EXPECT_FALSE(main.saveProjectFile(&main, &window, QStringLiteral("Projekt speichern..."), nullptr));
    EXPECT_EQ(guiRecorder().modalRuns.size(), 2u);
    EXPECT_EQ(window.panorama()->name, L"Reise");
}

TEST_F(ProjectCommands, SaveAsProposesANameOrDoesNothingWithoutImages)
{
    vdr::KorvaneQT& main = guiMainWindow();
    MDIChildWin& empty = open(false);
    EXPECT_FALSE(main.saveProjectFile(&main, &empty, QStringLiteral("Projekt speichern..."), nullptr));
    EXPECT_TRUE(guiRecorder().modalRuns.empty());
    EXPECT_TRUE(guiRecorder().prompts.empty());

    vdr::appSettings.suggestNameFromSrc = true;
    vdr::appSettings.recentFiles.saveProjDir = folder_ + L"save/";
    vdr::appSettings.recentFiles.importDir = folder_ + L"import/";
    QDir(dir_.path()).mkpath(QStringLiteral("save"));
    QDir(dir_.path()).mkpath(QStringLiteral("import"));
    for (bool importFolder : {false, true}) {
        SCOPED_TRACE(importFolder);
        vdr::appSettings.useImportAsExportDir = importFolder;
        MDIChildWin& window = open(true);
        QString proposed;
        guiRecorder().modalAnswers.push_back([&proposed](QDialog& dialog) {
            proposed = static_cast<QFileDialog&>(dialog).selectedFiles().value(0);
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(main.saveProject(&window));
        EXPECT_EQ(proposed, qs(folder_) + (importFolder ? QStringLiteral("import/") : QStringLiteral("save/")) +
                                QStringLiteral("view0_pano.krv"));
    }
}

TEST_F(ProjectCommands, AFailingWriterKeepsTheNameAndTheFolder)
{
    vdr::KorvaneQT& main = guiMainWindow();
    MDIChildWin& window = open(true);
    vdr::appSettings.recentFiles.saveProjDir = L"/alt/";
    guiRecorder().modalAnswers.push_back(typePath(dir_.filePath(QStringLiteral("fehlt/pano"))));
    EXPECT_FALSE(main.saveProjectFile(&main, &window, QStringLiteral("Projekt speichern..."), nullptr));
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].title, QStringLiteral("Fehler!"));
    EXPECT_EQ(guiRecorder().prompts[0].text,
              QStringLiteral("Fehler beim Speichern! Datenträger voll oder schreibgeschützt!"));
    EXPECT_EQ(window.panorama()->name, L"Reise");
    EXPECT_EQ(vdr::appSettings.recentFiles.saveProjDir, L"/alt/");
    // A failure handler takes the failure instead of the box.
    guiRecorder().clear();
    std::wstring failedPath;
    guiRecorder().modalAnswers.push_back(typePath(dir_.filePath(QStringLiteral("fehlt/pano"))));
    EXPECT_FALSE(main.saveProjectFile(&main, &window, QStringLiteral("Batch"),
                                      [&failedPath](QWidget*, const std::wstring& path) { failedPath = path; }));
    EXPECT_TRUE(guiRecorder().prompts.empty());
    EXPECT_EQ(failedPath, folder_ + L"fehlt/pano.krv");
}

TEST_F(ProjectCommands, SavingWhileTheCropToolIsOnWritesEveryImage)
{
    vdr::KorvaneQT& main = guiMainWindow();
    const std::wstring path = folder_ + L"reise.krv";
    MDIChildWin& window = open(true);
    ASSERT_TRUE(vdr::saveProject(path, window.document()));
    window.panorama()->name = path;
    ASSERT_TRUE(window.modeController()->enterMode(vdr::ToolMode::ImageCrop, 1));
    window.setToolMode(vdr::ToolMode::ImageCrop);
    ASSERT_EQ(window.panorama()->images.size(), 1u); // the others held aside
    window.document()->state.modified = 1;
    // While the tool window is open the task panel turns the save command
    // off; the close question and the batch hand-over save through the
    // same member.
    EXPECT_TRUE(main.saveProject(&window));
    EXPECT_EQ(window.document()->state.modified, 0);
    EXPECT_EQ(window.panorama()->images.size(), 3u);

    vdr::ProjectDocument back(L"back", 1, 0, nullptr);
    int level = 0;
    ASSERT_EQ(vdr::loadProject(path, &back, level, nullptr, {}, true), vdr::kProjectLoaded);
    ASSERT_EQ(back.panorama->images.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(vdr::sourcePath(*back.panorama->images[i]), views_[i]);
}

// ---- Save as image and layer exports.

TEST_F(ProjectCommands, TheSizeNoticeAndTheLayerFileEstimate)
{
    EXPECT_TRUE(vdr::exceedsImageFormatLimits(30001, 100, vdr::kPixelRgba8));
    EXPECT_FALSE(vdr::exceedsImageFormatLimits(30000, 17000, vdr::kPixelRgba8));
    EXPECT_TRUE(vdr::exceedsImageFormatLimits(20000, 20000, vdr::kPixelRgba16));
    // 20 images of 10000 x 5000: a PSD may pass 2 GB, a series file not.
    const double psd = vdr::layerFileEstimate(20, 10000, 5000, true, 1.0);
    EXPECT_DOUBLE_EQ(psd, 5.04e9);
    EXPECT_GT(psd, 2147483648.0);
    EXPECT_GT(vdr::layerFileEstimate(1, 23171, 23171, false, 1.0), 2147483648.0);
    EXPECT_LT(vdr::layerFileEstimate(1, 20000, 20000, false, 1.0), 2147483648.0);

    // Ticking the box ends the notice for good.
    vdr::appSettings.stitch.formatsMessage = 1;
    vdr::PromptAnswer ticked = answer(QMessageBox::Ok);
    ticked.hintTicked = true;
    guiRecorder().promptAnswers.push_back(ticked);
    vdr::warnMaxImageSize(&guiMainWindow());
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_TRUE(guiRecorder().prompts[0].hintCheckBox);
    EXPECT_EQ(vdr::appSettings.stitch.formatsMessage, 0);
    vdr::warnMaxImageSize(&guiMainWindow());
    EXPECT_EQ(guiRecorder().prompts.size(), 1u);
}

TEST_F(ProjectCommands, SaveAsImageWritesThroughThePlugInsAndNamesTheProject)
{
    vdr::KorvaneQT& main = guiMainWindow();
    ASSERT_NE(vdr::saveAsImageDialog, nullptr);
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    MDIChildWin& window = open(true);
    vdr::PanoramaBase& pano = *window.panorama();
    // A float result: the dialog offers both sections.
    pano.result = std::make_unique<vdr::StreamImage>(64, 32, vdr::kPixelRgbaFloat, true, 0);
    window.document()->state.stage = 12;
    vdr::appSettings.exportFormats.ldrOutputColorspace = 11;
    int32_t ldrDefault = -1, hdrDefault = -1;
    pano.defaultSaveFormats(vdr::kPixelRgbaFloat, ldrDefault, hdrDefault);
    const auto select = [](QComboBox* box, int32_t entry) {
        ASSERT_GE(box->findData(entry), 0);
        box->setCurrentIndex(box->findData(entry));
    };
    const auto pressSave = [](vdr::SaveAsImageDialog& d) {
        QTest::mouseClick(d.buttonBox->button(QDialogButtonBox::Save), Qt::LeftButton);
        return d.result();
    };

    // A document that never saved offers the defaults; the LDR section
    // saves a JPEG named in the file dialog, the HDR section fails (its
    // folder is missing): the writer's box.
    const std::wstring ldr = folder_ + L"pano_ldr.jpg";
    guiRecorder().modalAnswers.push_back([&](QDialog&) {
        vdr::SaveAsImageDialog& d = *vdr::saveAsImageDialog;
        d.show();
        vdr::RenderOutputSettings offered;
        d.outputSettings(offered);
        EXPECT_EQ(offered.ldrFormat, ldrDefault);
        EXPECT_EQ(offered.ldrColorSpace, 11);
        select(d.ldrFileTypeBox, host.jpegIndex);
        fileDialogAnswers_.push_back(choosePaths({ldr}));
        QTest::mouseClick(d.ldrImgDlgButton, Qt::LeftButton);
        EXPECT_EQ(d.ldrImgFileName->text(), qs(ldr));
        d.ldrColorspaceBox->setCurrentIndex(1); // id 0
        if (!d.hdrSectionOpen())
            QTest::mouseClick(d.hdrAccordion, Qt::LeftButton);
        EXPECT_TRUE(d.hdrSectionOpen());
        select(d.hdrFileTypeBox, host.tiffIndex);
        d.hdrImgFileName->setText(qs(folder_ + L"fehlt/pano_hdr.tif"));
        return pressSave(d);
    });
    main.on_actionSaveAsImage_triggered();
    EXPECT_EQ(fileDialogsShown_, 1);
    EXPECT_TRUE(QFile::exists(qs(ldr)));
    // One box, the writer's, naming the file.
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_TRUE(guiRecorder().prompts[0].text.contains(qs(folder_ + L"fehlt/pano_hdr.tif")));
    EXPECT_EQ(pano.name, folder_ + L"pano.krv");
    // The name is only the proposal of a later project save: the title
    // names no project file, which does not exist.
    EXPECT_FALSE(window.windowTitle().contains(qs(folder_))) << window.windowTitle().toStdString();
    EXPECT_FALSE(window.windowTitle().contains(QStringLiteral(".krv"))) << window.windowTitle().toStdString();
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("pano"))) << window.windowTitle().toStdString();
    EXPECT_EQ(window.document()->state.lastLdrFormat, host.jpegIndex);
    EXPECT_EQ(window.document()->state.modified, 1);
    std::wstring xmp;
    EXPECT_TRUE(host.readXmp(ldr, xmp));
    EXPECT_NE(xmp.find(L"KorvaXMP:properties"), std::wstring::npos);

    // After a save: the last choices and the LDR path; an unchanged save
    // (the existing file confirmed) leaves the document unmodified.
    window.document()->state.modified = 0;
    window.document()->outputSettings.hdrImagePath.clear();
    guiRecorder().clear();
    guiRecorder().promptAnswers.push_back(answer(QMessageBox::Yes));
    guiRecorder().modalAnswers.push_back([&](QDialog&) {
        vdr::SaveAsImageDialog& d = *vdr::saveAsImageDialog;
        d.show();
        EXPECT_EQ(d.ldrImgFileName->text(), qs(ldr));
        vdr::RenderOutputSettings offered;
        d.outputSettings(offered);
        EXPECT_EQ(offered.imagePath, ldr);
        EXPECT_EQ(offered.hdrImagePath, L"");
        EXPECT_EQ(offered.ldrFormat, host.jpegIndex);
        EXPECT_EQ(offered.ldrColorSpace, 0);
        return pressSave(d);
    });
    main.on_actionSaveAsImage_triggered();
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(guiRecorder().prompts[0].text, vdr::replaceQuestionText(QStringLiteral("pano_ldr.jpg")));
    EXPECT_EQ(window.document()->state.modified, 0);
}

// The image saves of the window never write over one of the panorama's
// photographs or its project, by whatever path the dialog names them: the
// save is refused with a box naming the path, the file stays.
TEST_F(ProjectCommands, SaveAsImageRefusesThePhotographsAndTheProject)
{
    vdr::KorvaneQT& main = guiMainWindow();
    ASSERT_NE(vdr::saveAsImageDialog, nullptr);
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    MDIChildWin& window = open(true);
    vdr::PanoramaBase& pano = *window.panorama();
    const std::wstring project = folder_ + L"kept.krv";
    ASSERT_TRUE(vdr::saveProject(project, window.document()));
    pano.name = project;
    pano.result = std::make_unique<vdr::StreamImage>(64, 32, vdr::kPixelRgba8, true, 0);
    window.document()->state.stage = 12;
    const std::wstring viewFolder = vdr::directoryOfPath(views_[1]);
    QDir().mkpath(qs(viewFolder + L"sub"));
    const std::wstring link = folder_ + L"photo-link.jpg";
    ASSERT_TRUE(QFile::link(qs(views_[1]), qs(link)));
    const struct {
        const char* name;
        std::wstring path, kept;
    } cases[] = {
        {"a photograph", views_[1], views_[1]},
        {"a photograph through ..", viewFolder + L"sub/../" + views_[1].substr(viewFolder.size()), views_[1]},
        {"a photograph through a link", link, views_[1]},
        {"the project", project, project},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile before(qs(c.kept));
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();
        guiRecorder().clear();
        guiRecorder().promptAnswers.push_back(answer(QMessageBox::Yes)); // replace the existing file?
        guiRecorder().modalAnswers.push_back([&](QDialog&) {
            vdr::SaveAsImageDialog& d = *vdr::saveAsImageDialog;
            d.show();
            d.ldrFileTypeBox->setCurrentIndex(d.ldrFileTypeBox->findData(host.jpegIndex));
            d.ldrImgFileName->setText(qs(c.path));
            QTest::mouseClick(d.buttonBox->button(QDialogButtonBox::Save), Qt::LeftButton);
            return d.result();
        });
        main.on_actionSaveAsImage_triggered();
        vdr::saveAsImageDialog->hide();
        QFile after(qs(c.kept));
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes);
        bool told = false;
        for (const vdr::PromptRequest& request : guiRecorder().prompts)
            told = told || request.text.contains(qs(c.path));
        EXPECT_TRUE(told) << "a box names the path";
    }
}

// ---- From the views to the saved panorama.

TEST_F(ProjectCommands, ImportStitchRenderSaveAndReopenThroughTheCommands)
{
    vdr::KorvaneQT& main = guiMainWindow();
    ASSERT_NE(vdr::saveAsImageDialog, nullptr);
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    std::vector<korvane::test::PinholeView> ring;
    for (int k = 0; k < 8; ++k)
        ring.push_back({45.0 * k, 0.0, 0.0, 60.0});
    QDir(dir_.path()).mkpath(QStringLiteral("ring"));
    // Under the sanitizers, where the import, alignment and render are many
    // times slower, views of 240 x 180 take the same steps (the checks
    // compare the panorama with itself, at any size).
    const int32_t viewWidth = korvane::test::kSanitized ? 240 : 400;
    const std::vector<std::wstring> views =
        korvane::test::writeSphereJpegViews(ring, viewWidth, viewWidth * 3 / 4, 2, folder_ + L"ring/");
    MDIChildWin& window = open(false, vdr::kPanoramaMultiRow, L"Ring");
    fileDialogAnswers_.push_back(choosePaths(views));
    main.on_actionImportImages_triggered();
    ASSERT_EQ(window.panorama()->images.size(), 8u);

    guiRecorder().promptAnswers.push_back(answer(QMessageBox::No)); // no presets
    main.on_actionStitchPartial_triggered();
    auto& pano = static_cast<vdr::PanoramaMultiRow&>(*window.panorama());
    EXPECT_EQ(pano.selectedImages.size(), 8u) << "every view found its neighbours";
    main.on_actionRender_triggered();
    EXPECT_EQ(window.modeController()->mode, vdr::ToolMode::Render);
    // The render panel's render button: the panorama renders its result.
    vdr::StreamImage* rendered = nullptr;
    ASSERT_EQ(pano.renderPanorama(rendered, true, false), 0);
    if (rendered != pano.result.get())
        pano.result.reset(rendered);
    ASSERT_TRUE(pano.result);

    const std::wstring jpeg = folder_ + L"ring.jpg";
    guiRecorder().modalAnswers.push_back([&](QDialog&) {
        vdr::SaveAsImageDialog& d = *vdr::saveAsImageDialog;
        d.show();
        d.ldrFileTypeBox->setCurrentIndex(d.ldrFileTypeBox->findData(host.jpegIndex));
        d.ldrImgFileName->setText(qs(jpeg));
        QTest::mouseClick(d.buttonBox->button(QDialogButtonBox::Save), Qt::LeftButton);
        return d.result();
    });
    main.on_actionSaveAsImage_triggered();
    vdr::saveAsImageDialog->hide();
    ASSERT_TRUE(QFile::exists(qs(jpeg)));
    int width = 0, height = 0;
    ASSERT_TRUE(pano.outputSize(width, height));

    vdr::ImageFileSource written(jpeg, nullptr, false, false, 0);
    ASSERT_TRUE(written.readHeader());
    EXPECT_EQ(written.header.width, pano.result->width);
    EXPECT_EQ(written.header.height, pano.result->height);

    // Saving the image named the project after it.
    const std::wstring project = folder_ + L"ring.krv";
    ASSERT_EQ(pano.name, project);
    guiRecorder().modalAnswers.push_back(typePath(qs(project)));
    main.on_actionSaveProject_triggered();
    ASSERT_TRUE(vdr::isProjectFile(project));
    const int32_t stage = window.document()->state.stage;
    main.setCurrentDocumentWindowForTest(nullptr);
    main.closing = true;
    delete &window;
    main.closing = false;
    deliverPostedEvents();

    main.loadProject(project, false, false);
    MDIChildWin* back = main.currentDocumentWindow();
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->panorama(), nullptr);
    ASSERT_EQ(back->panorama()->images.size(), 8u);
    for (size_t i = 0; i < views.size(); ++i)
        EXPECT_EQ(vdr::sourcePath(*back->panorama()->images[i]), views[i]);
    EXPECT_EQ(back->document()->state.stage, stage);
    // In the render stage, as before the save, the output covers the
    // aligned views.
    main.on_actionRender_triggered();
    EXPECT_EQ(back->modeController()->mode, vdr::ToolMode::Render);
    int backWidth = 0, backHeight = 0;
    ASSERT_TRUE(back->panorama()->outputSize(backWidth, backHeight));
    EXPECT_EQ(backWidth, width);
    EXPECT_EQ(backHeight, height);
}

// ---- Imports.

TEST_F(ProjectCommands, ImportsSortByCodeUnitsAndKeepTheirStagesAndFolders)
{
    vdr::KorvaneQT& main = guiMainWindow();
    ASSERT_TRUE(main.importState);
    QFile::copy(qs(views_[0]), qs(folder_ + L"views/B.jpg"));
    QFile::copy(qs(views_[1]), qs(folder_ + L"views/a.jpg"));
    MDIChildWin& window = open(false);
    fileDialogAnswers_.push_back(choosePaths({folder_ + L"views/a.jpg", folder_ + L"views/B.jpg"}));
    main.on_actionImportImages_triggered();
    EXPECT_EQ(fileDialogsShown_, 1);
    ASSERT_EQ(window.panorama()->images.size(), 2u);
    EXPECT_EQ(vdr::sourcePath(*window.panorama()->images[0]), folder_ + L"views/B.jpg");
    EXPECT_EQ(vdr::sourcePath(*window.panorama()->images[1]), folder_ + L"views/a.jpg");
    EXPECT_EQ(vdr::appSettings.recentFiles.importDir, folder_ + L"views/");
    EXPECT_EQ(window.modeController()->mode, vdr::ToolMode::ImageSelection);

    // Stage 2 or more: no dialog; a panorama image only into an empty one.
    window.document()->state.stage = 2;
    guiRecorder().clear();
    main.on_actionImportImages_triggered();
    window.document()->state.stage = 1;
    main.on_actionImportPanoImage_triggered(false);
    EXPECT_EQ(fileDialogsShown_, 1);
    EXPECT_TRUE(guiRecorder().modalRuns.empty());

    // A name without a folder remembers none.
    std::vector<std::wstring> files;
    main.importState->multiSelect = true;
    main.importState->selectedFiles = {L"b.jpg", L"A.jpg"};
    EXPECT_EQ(vdr::importDialogSelection(files), L"");
    EXPECT_EQ(files, (std::vector<std::wstring>{L"A.jpg", L"b.jpg"}));
    // Code units, not code points: a surrogate pair sorts below U+FF21.
    files.clear();
    main.importState->selectedFiles = {L"\uFF21.jpg", L"\U0001F600.jpg"};
    vdr::importDialogSelection(files);
    EXPECT_EQ(files, (std::vector<std::wstring>{L"\U0001F600.jpg", L"\uFF21.jpg"}));
    files.clear();
    main.importState->selectedFiles = {L"/pano.jpg"};
    EXPECT_EQ(vdr::importDialogSelection(files), L"/");
}

TEST_F(ProjectCommands, ImportKeepsEveryReadableImageAndNamesEachUnreadableOne)
{
    vdr::KorvaneQT& main = guiMainWindow();
    // A JPEG cut off after its first part, as a copy broken on the way
    // leaves it, and a file that is no image at all.
    const std::wstring truncated = folder_ + L"views/broken.jpg";
    {
        QFile whole(qs(views_[1]));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile cut(qs(truncated));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(bytes.left(bytes.size() / 3));
    }
    const std::wstring notImage = folder_ + L"views/kaputt.jpg";
    ASSERT_TRUE(QFile::copy(brokenImage(), qs(notImage)));
    const std::wstring first = views_[0], second = views_[2];
    const struct {
        const char* name;
        std::vector<std::wstring> chosen;
        std::vector<std::wstring> kept;
        std::vector<std::wstring> named;
    } cases[] = {
        {"broken and a good one", {truncated, first}, {first}, {truncated}},
        {"good, broken, good", {first, truncated, second}, {first, second}, {truncated}},
        {"two unreadable among good ones", {first, truncated, notImage, second}, {first, second}, {truncated, notImage}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        guiRecorder().clear();
        MDIChildWin& window = open(false);
        fileDialogAnswers_.push_back(choosePaths(c.chosen));
        guiRecorder().promptAnswers.push_back(answer(QMessageBox::Ok)); // the load error
        main.ui->actionImportImages->trigger();
        ASSERT_EQ(window.panorama()->images.size(), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(vdr::sourcePath(*window.panorama()->images[i]), c.kept[i]);
        // One box, naming each file that was left out.
        ASSERT_EQ(guiRecorder().prompts.size(), 1u);
        const QString text = guiRecorder().prompts[0].text;
        for (const std::wstring& path : c.named)
            EXPECT_TRUE(text.contains(qs(path))) << text.toStdString();
        EXPECT_EQ(window.modeController()->mode, vdr::ToolMode::ImageSelection);
    }
}

TEST_F(ProjectCommands, TheCommandLineWithTheWindowOpenKeepsTheGoodImagesAndNamesTheOthersInTheWindow)
{
    vdr::KorvaneQT& main = guiMainWindow();
    const std::wstring truncated = folder_ + L"views/broken.jpg";
    {
        QFile whole(qs(views_[1]));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile cut(qs(truncated));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(bytes.left(bytes.size() / 3));
    }
    const std::wstring gone = folder_ + L"views/nothere.jpg";
    const struct {
        const char* name;
        std::vector<std::wstring> given;
        std::vector<std::wstring> kept;
        std::wstring named;
    } cases[] = {
        {"broken first", {truncated, views_[0]}, {views_[0]}, truncated},
        {"broken between", {views_[0], truncated, views_[2]}, {views_[0], views_[2]}, truncated},
        {"missing first", {gone, views_[0]}, {views_[0]}, gone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        guiRecorder().clear();
        guiRecorder().promptAnswers.push_back(answer(QMessageBox::Ok)); // the load error
        QStringList arguments{QStringLiteral("korvane")};
        for (const std::wstring& path : c.given)
            arguments << qs(path);
        bool failed = false;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(vdr::runCommandLine(arguments, &failed));
        const std::string out = ::testing::internal::GetCapturedStdout();
        deliverPostedEvents();
        MDIChildWin* window = main.currentDocumentWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->panorama()->images.size(), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(vdr::sourcePath(*window->panorama()->images[i]), c.kept[i]);
        // Named in the window, not only on the console.
        ASSERT_EQ(guiRecorder().prompts.size(), 1u);
        EXPECT_TRUE(guiRecorder().prompts[0].text.contains(qs(c.named))) << guiRecorder().prompts[0].text.toStdString();
        EXPECT_NE(out.find(QString(qs(c.named)).toStdString()), std::string::npos) << out;
    }
}

TEST_F(ProjectCommands, APanoramaImportThatLoadsNothingLeavesAnEmptySingleRowDocument)
{
    vdr::KorvaneQT& main = guiMainWindow();
    const QString broken = brokenImage();
    vdr::appSettings.form.showProjectDialog = true;
    for (bool fromDialog : {false, true}) {
        SCOPED_TRACE(fromDialog);
        MDIChildWin& window = open(false, 2);
        fileDialogAnswers_.push_back(choosePaths({ws(broken)}));
        guiRecorder().promptAnswers.push_back(answer(QMessageBox::Ok)); // the load error
        main.on_actionImportPanoImage_triggered(fromDialog);
        deliverPostedEvents();
        MDIChildWin* current = main.currentDocumentWindow();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->panorama()->kind, vdr::kPanoramaSingleRow);
        EXPECT_TRUE(current->panorama()->images.empty());
        EXPECT_EQ(vdr::appSettings.recentFiles.importDir, folder_);
        EXPECT_EQ(vdr::importDialogTitle, L"Bilder importieren...");
        EXPECT_TRUE(main.importState->multiSelect);
        const bool projectTypeShown =
            std::find(guiRecorder().modalRuns.begin(), guiRecorder().modalRuns.end(),
                      QStringLiteral("vdr::ProjectTypeDialog")) != guiRecorder().modalRuns.end();
        EXPECT_EQ(projectTypeShown, fromDialog);
        if (!fromDialog && current->renderer) {
            EXPECT_TRUE(current->renderer->overlay.enabled);
        }
        (void)window;
    }
}

TEST_F(ProjectCommands, ReplacingTitlesTheDialogByTheSelectionAndAsksBeforeDiscarding)
{
    vdr::KorvaneQT& main = guiMainWindow();
    MDIChildWin& window = open(true);
    std::vector<vdr::InputImage*>& images = window.panorama()->images;
    for (int selected : {0, 1, 2}) {
        SCOPED_TRACE(selected);
        for (size_t i = 0; i < images.size(); ++i)
            images[i]->selected = int(i) < selected;
        std::wstring title;
        fileDialogAnswers_.push_back([&title](vdr::FileDialogHost& dialog) {
            title = dialog.widget()->windowTitle().toStdWString();
            dialog.reject();
        });
        main.on_actionReplaceImages_triggered();
        EXPECT_EQ(title, selected == 1 ? L"1 Bild ersetzen..." : std::to_wstring(selected) + L" Bilder ersetzen...");
        EXPECT_EQ(vdr::importDialogTitle, L"Bilder importieren...");
    }
    // A rendered panorama: declining the discard shows no dialog.
    window.document()->state.stage = 12;
    window.panorama()->result = std::make_unique<vdr::StreamImage>(8, 8, vdr::kPixelRgba8, true, 0);
    guiRecorder().clear();
    guiRecorder().promptAnswers.push_back(answer(QMessageBox::No));
    const int shown = fileDialogsShown_;
    main.on_actionReplaceImages_triggered();
    EXPECT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_EQ(fileDialogsShown_, shown);
    EXPECT_TRUE(guiRecorder().modalRuns.empty());
}

TEST_F(ProjectCommands, AFailedReplaceReportsAfterTheRefreshAndAMultiRowOneCollectsAgain)
{
    vdr::KorvaneQT& main = guiMainWindow();
    const QString broken = brokenImage();
    QDir(dir_.path()).mkpath(QStringLiteral("small"));
    const std::vector<std::wstring> small =
        korvane::test::writeSphereJpegViews({{0.0, 0.0, 0.0, 60.0}}, 32, 24, 2, folder_ + L"small/");
    struct Case {
        QString file;
        QString text;
    };
    const Case cases[] = {
        {qs(small[0]), QStringLiteral("Mindestens ein zu ersetzendes Bild hat eine vom neuen Bild abweichende Größe.")},
        {broken, QStringLiteral("Mindestens eine Datei konnte nicht als Bild geladen werden.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        MDIChildWin& window = open(true);
        window.panorama()->images[1]->selected = true;
        fileDialogAnswers_.push_back(choosePaths({ws(c.file)}));
        main.on_actionReplaceImages_triggered();
        ASSERT_FALSE(guiRecorder().prompts.empty());
        EXPECT_EQ(guiRecorder().prompts.back().title, QStringLiteral("Fehler"));
        EXPECT_EQ(guiRecorder().prompts.back().text, c.text);
        EXPECT_EQ(window.busy, 0);
    }
    // A multi-row replace: the next preview collects the images anew.
    MDIChildWin& rows = open(true, 2);
    auto& multiRow = dynamic_cast<vdr::PanoramaMultiRow&>(*rows.panorama());
    ASSERT_TRUE(multiRow.previewBuffer);
    multiRow.previewBuffer->livePreview.forceCollect = 0;
    rows.panorama()->images[0]->selected = true;
    fileDialogAnswers_.push_back(choosePaths({views_[2]}));
    main.on_actionReplaceImages_triggered();
    EXPECT_NE(multiRow.previewBuffer->livePreview.forceCollect.load(), 0);
    EXPECT_EQ(vdr::sourcePath(*rows.panorama()->images[0]), views_[2]);
}

TEST_F(ProjectCommands, APanoramaImageWithoutItsXmpOpensTheImportDialogInTheHorizonMode)
{
    vdr::KorvaneQT& main = guiMainWindow();
    MDIChildWin& window = open(false, 2);
    fileDialogAnswers_.push_back(choosePaths({views_[0]}));
    main.on_actionImportPanoImage_triggered(false);
    MDIChildWin* current = main.currentDocumentWindow();
    ASSERT_NE(current, nullptr);
    ASSERT_EQ(current->panorama()->images.size(), 1u);
    EXPECT_EQ(current->panorama()->kind, vdr::kPanoramaSingleRow);
    EXPECT_EQ(current->modeController()->mode, vdr::ToolMode::FocalLength);
    EXPECT_NE(dynamic_cast<vdr::HorizonMouseHandler*>(current->mouseHandler.get()), nullptr);
    ASSERT_NE(main.panoImportDialog, nullptr);
    EXPECT_TRUE(main.panoImportDialog->isVisible());
    EXPECT_EQ(main.panoImportDialog->documentWindow(), current);
    EXPECT_EQ(vdr::appSettings.recentFiles.importDir, folder_ + L"views/");
    // The other cases see the main window without the dialog again, and
    // unlocked.
    main.panoImportDialog->hide();
    delete std::exchange(main.panoImportDialog, nullptr);
    (void)window;
}

// Seen working: the import command on a 2:1 panorama image without a
// description, the horizon typed and straightened, then Ready. A 400 x 200
// file takes every step an 8000 x 4000 one takes: the command loads at full
// size (no work-size limit), the dialog guesses from the aspect ratio
// alone, the horizon is a fraction of the height, and one image goes from
// the import's stitch to stage 10 whatever its size.
TEST_F(ProjectCommands, SeenWorkingAPanoramaImageStraightenedAndReady)
{
    vdr::KorvaneQT& main = guiMainWindow();
    QDir(dir_.path()).mkpath(QStringLiteral("wide"));
    const std::vector<std::wstring> wide =
        korvane::test::writeSphereJpegViews({{0.0, 0.0, 0.0, 120.0}}, 400, 200, 3, folder_ + L"wide/");
    MDIChildWin& window = open(false, 2);
    fileDialogAnswers_.push_back(choosePaths(wide));
    main.on_actionImportPanoImage_triggered(false);
    MDIChildWin* current = main.currentDocumentWindow();
    ASSERT_NE(current, nullptr);
    auto* pano = dynamic_cast<vdr::singlerow::PanoramaSingleRow*>(current->panorama());
    ASSERT_NE(pano, nullptr);
    ASSERT_EQ(pano->images.size(), 1u);
    ASSERT_TRUE(pano->images[0]->workImage);
    EXPECT_EQ(pano->images[0]->workImage->getWidth(), 400) << "loaded at full size";
    vdr::PanoImportDialog* dialog = main.panoImportDialog;
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->projectionBox->currentText(), QString::fromUtf8("Sphärisch"));
    EXPECT_EQ(dialog->horizonEdit->value(), 50);

    dialog->horizonEdit->setFocus();
    dialog->horizonEdit->selectAll();
    QTest::keyClicks(dialog->horizonEdit, QStringLiteral("75"));
    EXPECT_EQ(dialog->horizonEdit->value(), 75);
    EXPECT_DOUBLE_EQ(vdr::singlerow::horizonOf(*pano->options), 0.25);
    QTest::mouseClick(dialog->horizonButton, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(current->toolMode, vdr::ToolMode::Horizon3D);
    ASSERT_NE(vdr::toolWindow, nullptr);
    EXPECT_TRUE(vdr::toolWindow->isVisible());
    EXPECT_EQ(vdr::toolWindow->toolKind, 6);

    // Ready: the partial stitch (recorded, then run), then the render stage.
    std::vector<bool> stitches;
    main.stitchProbe = [&stitches](vdr::singlerow::PanoramaSingleRow& panorama, bool full360) {
        stitches.push_back(full360);
        return panorama.stitch(full360, false, nullptr, nullptr, true);
    };
    QTest::mouseClick(vdr::toolWindow->ReadyButton, Qt::LeftButton);
    main.stitchProbe = nullptr;
    EXPECT_EQ(stitches, std::vector<bool>{false}) << "one partial stitch";
    EXPECT_EQ(current->document()->state.stage, 10);
    EXPECT_EQ(current->toolMode, vdr::ToolMode::Render);

    vdr::toolWindow->hide();
    delete std::exchange(main.panoImportDialog, nullptr);
    (void)window;
}

TEST_F(ProjectCommands, AChooserRemembersItsFolderAndACancelLeavesThePath)
{
    std::wstring path = L"alt";
    guiRecorder().modalAnswers.push_back(typePath(qs(views_[1])));
    EXPECT_TRUE(vdr::loadMaskImage(&guiMainWindow(), path));
    EXPECT_EQ(path, views_[1]);
    EXPECT_EQ(vdr::appSettings.recentFiles.maskSaveDir, folder_ + L"views/");
    EXPECT_FALSE(vdr::loadMaskImage(&guiMainWindow(), path));
    EXPECT_EQ(path, views_[1]);
}

} // namespace
