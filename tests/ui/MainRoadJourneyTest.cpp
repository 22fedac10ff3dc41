// The main road as a new user drives it, through widgets only: a new
// project, "Panorama erstellen", the eight sample photographs imported
// through the file dialog, aligned from the tool bar or with F3, rendered
// with F5 and the render panel's "Berechnen" as the command line renders
// them, saved as images and as a project, closed, opened and rendered
// again, exported as a web page that runs in headless Chromium, rendered
// by the batch window, printed to a PDF file, and seen through
// "Projektionen". No member of the
// window is called: every step is a click, a key, a menu opened or an
// answer to a dialog the step opens.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTabWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "GuiTestSupport.h"
#include "support/BrowserCheck.h"
#include "support/Sanitizers.h"
#include "support/TestScreens.h"
#include "SampleSet.h"
#include "app/AppSettings.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "ui/CommandLine.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "io/BatchRenderEntry.h"
#include "ui/batch/BatchJobTable.h"
#include "ui/dialogs/BatchRenderDialog.h"
#include "ui/dialogs/SaveAsImageDialog.h"
#include "ui/extraction/RectilinearDialog.h"
#include "ui/poster/PrintPosterDialog.h"
#include "ui/poster/PrinterChoice.h"
#include "ui/platform/FileDialogHost.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxRender.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::whenModal;
using korvane::test::guiRecorder;
namespace samples = korvane::samples;

// The release run imports the sample photographs at their own size; under
// the sanitizers, where each of the road's alignments and renders is many
// times slower, the same scene at half their width takes
// the same steps (the checks compare the window's results with the
// command line's on the same photographs, at any size).
constexpr int32_t kPhotoWidth = korvane::test::kSanitized ? samples::viewWidth / 2 : samples::viewWidth;

std::wstring ws(const QString& text)
{
    return text.toStdWString();
}

// The peak signal-to-noise ratio of two pictures of one size over their
// colour channels, in dB (infinite for equal pictures).
double psnr(const QImage& a, const QImage& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int shift : {0, 8, 16}) {
                const double d = double((p >> shift) & 0xff) - double((q >> shift) & 0xff);
                sum += d * d;
            }
        }
    const double mse = sum / (3.0 * double(a.width()) * double(a.height()));
    return mse == 0.0 ? INFINITY : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// The first image's size and depth from a TIFF file's first directory
// (zero where a tag is missing or the file is no TIFF).
struct TiffHeader {
    int width = 0, height = 0, bitsPerSample = 0;
};

TiffHeader readTiffHeader(const QString& path)
{
    TiffHeader header;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return header;
    // The directory may follow the pixels: the whole file, bounded.
    const QByteArray data = file.read(qint64(256) << 20);
    if (data.size() < 8 || (!data.startsWith("II*") && !data.startsWith("MM\0*")))
        return header;
    const bool little = data[0] == 'I';
    const auto number = [&data, little](qint64 at, int bytes) -> quint32 {
        if (at < 0 || at + bytes > data.size())
            return 0;
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const quint32 byte = quint8(data[int(at + (little ? bytes - 1 - i : i))]);
            value = (value << 8) | byte;
        }
        return value;
    };
    const qint64 directory = number(4, 4);
    const int entries = int(number(directory, 2));
    for (int i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + 12 * i;
        const quint32 tag = number(entry, 2), type = number(entry + 2, 2), count = number(entry + 4, 4);
        const int size = type == 3 ? 2 : 4;
        // One value sits in the entry; several lie at the offset it holds.
        const qint64 at = count * size <= 4 ? entry + 8 : qint64(number(entry + 8, 4));
        const int value = int(number(at, size));
        if (tag == 256)
            header.width = value;
        else if (tag == 257)
            header.height = value;
        else if (tag == 258)
            header.bitsPerSample = value;
    }
    return header;
}

// The tool button of an action in the window's tool bars, or null.
QToolButton* toolButton(vdr::KorvaneQT& window, QAction* action)
{
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            return button;
    return nullptr;
}

// A key on the focused main window, as the user presses it.
void press(vdr::KorvaneQT& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QTest::keyClick(&window, key, modifiers);
    QApplication::processEvents();
}

class MainRoad : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The road's project load closes the document windows the suite
        // found, and the road goes with the suite: the main window gets an
        // empty document back for the suites after.
        kept_ = new korvane::test::KeptMainWindow;
        kept_->keep();
        photo_ = new samples::CylinderPhoto;
        if (!photo_->load(samples::defaultPhotoPath()))
            return;
        folder_ = new QTemporaryDir;
        const std::wstring folder = ws(folder_->path()) + L"/";
        if (!samples::writeSampleSet(*photo_, samples::sampleViews(samples::defaultSeed), folder, kPhotoWidth)
                 .empty())
            return;
        for (int i = 1; i <= samples::rowCount * samples::columnCount; ++i)
            photos_ << folder_->filePath(QStringLiteral("sample-%1.jpg").arg(i));
    }
    static void TearDownTestSuite()
    {
        kept_->restore();
        delete kept_;
        delete folder_;
        delete photo_;
        kept_ = nullptr;
        folder_ = nullptr;
        photo_ = nullptr;
        // A repeated run writes the photographs anew, into a folder of its
        // own.
        photos_.clear();
    }

    void SetUp() override
    {
        if (photos_.isEmpty())
            GTEST_SKIP() << "the sample photograph's package is not installed (tools/install-deps.sh)";
        vdr::KorvaneQT& w = guiMainWindow();
        saved_ = vdr::appSettings;
        vdr::appSettings.form.showProjectDialog = true;
        panelProbe_ = std::exchange(w.workflowPanelProbe, nullptr);
        projectProbe_ = std::exchange(w.projectCommandProbe, nullptr);
        guiRecorder().clear();
        for (QMdiSubWindow* sub : w.mdiArea->subWindowList())
            before_.push_back(sub);
    }
    void TearDown() override
    {
        vdr::KorvaneQT& w = guiMainWindow();
        vdr::setFileDialogTestHook({});
        if (vdr::toolWindow)
            vdr::toolWindow->hide();
        std::vector<QMdiSubWindow*> kept = before_;
        kept.push_back(road_);
        korvane::test::closeDocumentWindowsBut(kept);
        w.endBusy(true);
        w.workflowPanelProbe = panelProbe_;
        w.projectCommandProbe = projectProbe_;
        vdr::appSettings = saved_;
        guiRecorder().clear();
    }

    // The document window the main window works on.
    static vdr::MDIChildWin* current() { return guiMainWindow().currentDocumentWindow(); }
    static int32_t stage()
    {
        vdr::MDIChildWin* w = current();
        return w && w->document() ? w->document()->state.stage : -1;
    }

    // Step 1: a new project, "Panorama erstellen", the photographs through
    // the import dialog, aligned from the tool bar's button or with F3.
    void newAlignedProject(bool withF3)
    {
        newProjectWithPhotos();
        if (HasFatalFailure())
            return;
        vdr::KorvaneQT& w = guiMainWindow();
        // The photographs carry their Exif focal length: the first alignment
        // takes it without the presets question.
        if (withF3) {
            ASSERT_TRUE(w.ui->actionStitchPartial->isEnabled());
            press(w, Qt::Key_F3);
        } else {
            QToolButton* alignButton = toolButton(w, w.stitchTBAction);
            ASSERT_NE(alignButton, nullptr);
            ASSERT_TRUE(w.stitchTBAction->isEnabled());
            alignButton->click();
        }
        deliverPostedEvents();
        EXPECT_GE(stage(), 10) << (withF3 ? "F3" : "the tool bar's align button") << " aligns";
        EXPECT_EQ(current()->ui->DisplayModeTab->currentWidget(), current()->ui->View2DTab)
            << "the aligned preview shows";
        // An aligned panorama is not aligned again: the render is next.
        EXPECT_FALSE(w.ui->actionStitchPartial->isEnabled());
        EXPECT_TRUE(w.ui->actionRender->isEnabled());
    }

    // A new project, "Panorama erstellen", and the photographs through the
    // import dialog.
    // With `hoverImport` the pointer rests on the import button, whose
    // status tip the bar shows, when it is clicked.
    void newProjectWithPhotos(bool hoverImport = false)
    {
        vdr::KorvaneQT& w = guiMainWindow();
        // The project-type dialog: its buttons wake after a moment; then
        // "Panorama erstellen".
        guiRecorder().modalAnswers.push_back([](QDialog& dialog) {
            dialog.show();
            auto* button = dialog.findChild<QPushButton*>(QStringLiteral("panoramaButton"));
            if (!button || !QTest::qWaitFor([button] { return button->isEnabled(); }, 60000))
                return int(QDialog::Rejected);
            EXPECT_EQ(button->text(), QStringLiteral("Panorama erstellen"));
            QTest::mouseClick(button, Qt::LeftButton);
            return dialog.result();
        });
        QToolButton* newButton = toolButton(w, w.ui->actionNewProject);
        ASSERT_NE(newButton, nullptr);
        newButton->click();
        deliverPostedEvents();
        ASSERT_NE(current(), nullptr);
        EXPECT_EQ(current()->panorama()->kind, vdr::kPanoramaMultiRow);

        const QStringList photos = photos_;
        // The user goes to the photographs' folder, types their names and
        // confirms.
        vdr::setFileDialogTestHook([photos](vdr::FileDialogHost& dialog) {
            std::vector<std::wstring> names;
            for (const QString& photo : photos)
                names.push_back(ws(QFileInfo(photo).fileName()));
            dialog.widget()->setDirectory(QFileInfo(photos.front()).path());
            dialog.typeFileNames(names);
            dialog.accept();
        });
        QToolButton* importButton = toolButton(w, w.ui->actionImportImages);
        ASSERT_NE(importButton, nullptr);
        ASSERT_TRUE(w.ui->actionImportImages->isEnabled());
        if (hoverImport) {
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(importButton, &enter);
            ASSERT_EQ(w.statusBar()->currentMessage(), w.ui->actionImportImages->statusTip());
        }
        importButton->click();
        deliverPostedEvents();
        vdr::setFileDialogTestHook({});
        ASSERT_EQ(current()->panorama()->images.size(), size_t(photos_.size()));
    }

    // "Projekt speichern unter..." with its key; the save dialog answered
    // with the path.
    static void saveProjectAsWithItsKey(const QString& project)
    {
        vdr::KorvaneQT& w = guiMainWindow();
        guiRecorder().modalAnswers.push_back([project](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(project);
            return int(QDialog::Accepted);
        });
        QMetaObject::invokeMethod(w.ui->menuFile, "aboutToShow");
        ASSERT_TRUE(w.ui->actionSaveProjectAs->isEnabled());
        QMetaObject::invokeMethod(w.ui->menuFile, "aboutToHide");
        press(w, Qt::Key_U, Qt::ControlModifier);
        ASSERT_TRUE(QFile::exists(project)) << "the project was written";
        EXPECT_TRUE(guiRecorder().modalAnswers.empty());
    }

    // "Projekt öffnen..." from the tool bar; the file dialog answered as
    // the user answers it.
    static void openProjectFromTheToolBar(const QString& project)
    {
        vdr::KorvaneQT& w = guiMainWindow();
        vdr::setFileDialogTestHook([project](vdr::FileDialogHost& dialog) {
            dialog.widget()->setDirectory(QFileInfo(project).path());
            dialog.typeFileNames({ws(QFileInfo(project).fileName())});
            dialog.accept();
        });
        QToolButton* openButton = toolButton(w, w.ui->actionOpenProject);
        ASSERT_NE(openButton, nullptr);
        openButton->click();
        deliverPostedEvents();
        vdr::setFileDialogTestHook({});
        ASSERT_NE(current(), nullptr);
        ASSERT_EQ(current()->panorama()->images.size(), size_t(photos_.size())) << "the project returned";
    }

    // The suite's project (the road): made once from the tool bar and
    // carried from step to step as a user carries one project, since
    // importing and aligning the photographs again for each step only
    // repeats the first. A step that wants it aligned and unrendered after
    // another rendered it starts a new one.
    static void dropRoad()
    {
        if (!road_)
            return;
        std::vector<QMdiSubWindow*> others;
        for (QMdiSubWindow* sub : guiMainWindow().mdiArea->subWindowList())
            if (sub != road_)
                others.push_back(sub);
        korvane::test::closeDocumentWindowsBut(others);
    }
    // The current project becomes the road.
    static void keepAsRoad()
    {
        if (road_ != current())
            dropRoad();
        road_ = current();
    }
    // The road's window brought to the front from the window menu.
    static void activateRoad()
    {
        vdr::KorvaneQT& w = guiMainWindow();
        const QString name = QString::fromStdWString(road_->panorama()->name);
        QMetaObject::invokeMethod(w.ui->menuWindow, "aboutToShow");
        QAction* entry = nullptr;
        for (QAction* action : w.ui->menuWindow->actions())
            if (action->isCheckable() && action->text().endsWith(QLatin1Char(' ') + name))
                entry = action;
        QMetaObject::invokeMethod(w.ui->menuWindow, "aboutToHide");
        ASSERT_NE(entry, nullptr) << "the window menu lists " << name.toStdString();
        entry->trigger();
        QApplication::processEvents();
        ASSERT_EQ(current(), road_.data());
    }
    // The road aligned and not rendered, current.
    void alignedRoad()
    {
        if (road_ && road_->document()->state.stage < 12)
            return activateRoad();
        newAlignedProject(false);
        if (!HasFatalFailure())
            keepAsRoad();
    }
    // The road rendered, current: with F5 where it is only aligned.
    void renderedRoad()
    {
        if (road_ && road_->document()->state.stage >= 12 && road_->panorama()->result)
            return activateRoad();
        alignedRoad();
        if (!HasFatalFailure())
            renderWithF5();
    }

    // The commands a rendered panorama opens, by the menus' rules.
    static void expectRenderedCommandsOpen()
    {
        vdr::KorvaneQT& w = guiMainWindow();
        QMetaObject::invokeMethod(w.ui->menuFile, "aboutToShow");
        EXPECT_TRUE(w.ui->actionSaveAsImage->isEnabled());
        EXPECT_TRUE(w.ui->actionSaveAsFlash->isEnabled());
        QMetaObject::invokeMethod(w.ui->menuFile, "aboutToHide");
        QMetaObject::invokeMethod(w.ui->menuPanorama, "aboutToShow");
        EXPECT_TRUE(w.ui->actionPerspectiveProjection->isEnabled());
        EXPECT_TRUE(w.ui->actionScalePano->isEnabled());
        EXPECT_TRUE(w.ui->actionHotspots->isEnabled());
        // Its "Nachbearbeiten" shows the entries of the panorama's kind (a
        // single-row project before hid them).
        QMetaObject::invokeMethod(w.ui->menuOptimize, "aboutToShow");
        EXPECT_TRUE(w.ui->actionPostProcessingBasics->isVisible());
        EXPECT_TRUE(w.ui->actionPostProcessingBasics->isEnabled());
        QMetaObject::invokeMethod(w.ui->menuOptimize, "aboutToHide");
        QMetaObject::invokeMethod(w.ui->menuPanorama, "aboutToHide");
    }

    // Step 2: F5 opens the render panel, whose "Berechnen" renders.
    void renderWithF5()
    {
        vdr::KorvaneQT& w = guiMainWindow();
        press(w, Qt::Key_F5);
        ASSERT_NE(vdr::toolWindow, nullptr) << "F5 opens the render panel";
        ASSERT_TRUE(vdr::toolWindow->isVisible()) << "F5 opens the render panel";
        EXPECT_EQ(vdr::toolWindow->OkButton->text(), QStringLiteral("Berechnen"));
        QTest::mouseClick(vdr::toolWindow->OkButton, Qt::LeftButton);
        deliverPostedEvents();
        EXPECT_GE(stage(), 12) << "Berechnen renders the panorama";
        ASSERT_NE(current()->panorama()->result, nullptr);
    }

    // "Als Bild speichern unter..." from the File menu: the file dialog of
    // the name's button answered with the path, the format and the depth
    // (0: 8 bits, 1: 16 bits a channel) chosen, then Save.
    void saveAsImage(const QString& path, int32_t format, int depth)
    {
        vdr::KorvaneQT& w = guiMainWindow();
        vdr::setFileDialogTestHook([path](vdr::FileDialogHost& dialog) {
            dialog.widget()->setDirectory(QFileInfo(path).path());
            dialog.typeFileNames({ws(QFileInfo(path).fileName())});
            dialog.accept();
        });
        guiRecorder().modalAnswers.push_back([format, depth](QDialog& d) {
            auto& dialog = static_cast<vdr::SaveAsImageDialog&>(d);
            dialog.show();
            const int entry = dialog.ldrFileTypeBox->findData(format);
            EXPECT_GE(entry, 0);
            dialog.ldrFileTypeBox->setCurrentIndex(entry);
            QTest::mouseClick(dialog.ldrImgDlgButton, Qt::LeftButton);
            if (dialog.ldrColorDepthBox->isEnabled())
                dialog.ldrColorDepthBox->setCurrentIndex(depth);
            QTest::mouseClick(dialog.buttonBox->button(QDialogButtonBox::Save), Qt::LeftButton);
            return dialog.result();
        });
        QMetaObject::invokeMethod(w.ui->menuFile, "aboutToShow");
        ASSERT_TRUE(w.ui->actionSaveAsImage->isEnabled());
        w.ui->actionSaveAsImage->trigger();
        QMetaObject::invokeMethod(w.ui->menuFile, "aboutToHide");
        deliverPostedEvents();
        vdr::setFileDialogTestHook({});
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }

    static inline korvane::test::KeptMainWindow* kept_ = nullptr;
    static inline samples::CylinderPhoto* photo_ = nullptr;
    static inline QTemporaryDir* folder_ = nullptr;
    static inline QStringList photos_;
    static inline QPointer<vdr::MDIChildWin> road_;

    vdr::AppSettings saved_;
    std::function<bool(int)> panelProbe_;
    std::function<bool(const QString&)> projectProbe_;
    std::vector<QMdiSubWindow*> before_;
};

TEST_F(MainRoad, PhotosBecomeAnAlignedPanoramaFromTheToolBarAndWithF3)
{
    newAlignedProject(false);
    if (HasFatalFailure())
        return;
    keepAsRoad();
    const size_t images = current()->panorama()->images.size();
    newAlignedProject(true);
    EXPECT_EQ(current()->panorama()->images.size(), images);
}

// The pointer rests on the import button while the dialog it opened is
// answered and F3 aligns: the bar lets go of step 1's text once the step
// has changed.
TEST_F(MainRoad, TheStatusBarLetsGoOfTheImportStepOnceItIsDone)
{
    newProjectWithPhotos(true);
    if (HasFatalFailure())
        return;
    vdr::KorvaneQT& w = guiMainWindow();
    const QString importStep = w.ui->actionImportImages->statusTip();
    ASSERT_FALSE(importStep.isEmpty());
    ASSERT_TRUE(w.ui->actionStitchPartial->isEnabled());
    press(w, Qt::Key_F3);
    deliverPostedEvents();
    ASSERT_GE(stage(), 10) << "F3 aligns";
    EXPECT_NE(w.statusBar()->currentMessage(), importStep);
    keepAsRoad();
}

// A project saved before it was aligned, opened again later: F3 aligns it
// without the Panorama menu having been opened first.
TEST_F(MainRoad, AProjectSavedBeforeAligningAlignsWithF3WhenOpenedAgain)
{
    newProjectWithPhotos();
    if (HasFatalFailure())
        return;
    vdr::KorvaneQT& w = guiMainWindow();
    const QTemporaryDir folder;
    const QString project = QDir(folder.path()).filePath(QStringLiteral("roh.krv"));
    saveProjectAsWithItsKey(project);
    if (HasFatalFailure())
        return;
    press(w, Qt::Key_X, Qt::ControlModifier);
    deliverPostedEvents();

    // As the program starts: no document, and the Panorama menu's rules
    // have turned its commands off.
    w.setCurrentDocumentWindowForTest(nullptr);
    QMetaObject::invokeMethod(w.ui->menuPanorama, "aboutToShow");
    QMetaObject::invokeMethod(w.ui->menuPanorama, "aboutToHide");
    ASSERT_FALSE(w.ui->actionStitchPartial->isEnabled());

    openProjectFromTheToolBar(project);
    if (HasFatalFailure())
        return;
    ASSERT_LT(stage(), 10);
    press(w, Qt::Key_F3);
    deliverPostedEvents();
    EXPECT_GE(stage(), 10) << "F3 aligns the opened project";
}

// F5 over a rendered panorama, its note answered Yes, then the render
// panel's Cancel: the panorama rendered before is there again, as the
// user left it, and its exports stay open.
TEST_F(MainRoad, CancelInTheRenderPanelKeepsTheRenderedPanorama)
{
    renderedRoad();
    if (HasFatalFailure())
        return;
    vdr::KorvaneQT& w = guiMainWindow();
    const vdr::PanoramaBase& pano = *current()->panorama();
    const int width = pano.result->width, height = pano.result->height;
    const int32_t renderedStage = stage();
    vdr::PromptAnswer yes;
    yes.button = QMessageBox::Yes;
    guiRecorder().promptAnswers = {yes};
    press(w, Qt::Key_F5);
    ASSERT_EQ(guiRecorder().prompts.size(), 1u) << "the note on the rendered panorama";
    ASSERT_NE(vdr::toolWindow, nullptr);
    ASSERT_TRUE(vdr::toolWindow->isVisible()) << "the render panel opens after the note";
    QTest::mouseClick(vdr::toolWindow->CancelButton, Qt::LeftButton);
    deliverPostedEvents();
    EXPECT_FALSE(vdr::toolWindow->isVisible());
    EXPECT_EQ(stage(), renderedStage);
    ASSERT_NE(pano.result, nullptr) << "Cancel drops the rendered panorama";
    EXPECT_EQ(pano.result->width, width);
    EXPECT_EQ(pano.result->height, height);
    expectRenderedCommandsOpen();
    // The panorama is the rendered one for every command: F5 asks again.
    guiRecorder().prompts.clear();
    vdr::PromptAnswer no;
    no.button = QMessageBox::No;
    guiRecorder().promptAnswers = {no};
    press(w, Qt::Key_F5);
    EXPECT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_FALSE(vdr::toolWindow->isVisible());
    EXPECT_NE(pano.result, nullptr);

    // The panel's "HDR..." leaves it for a step of its own: that step goes
    // on from what the render tool left, without a second note.
    guiRecorder().prompts.clear();
    guiRecorder().promptAnswers = {yes};
    press(w, Qt::Key_F5);
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    ASSERT_TRUE(vdr::toolWindow->isVisible());
    QAction* hdr = vdr::toolWindow->renderPanel->form->actionHDR;
    QMetaObject::invokeMethod(vdr::toolWindow->renderPanel->editModesMenu, "aboutToShow");
    ASSERT_TRUE(hdr->isVisible());
    hdr->trigger();
    deliverPostedEvents();
    EXPECT_EQ(guiRecorder().prompts.size(), 1u) << "one note for the render dropped";
    EXPECT_EQ(pano.result, nullptr);
    EXPECT_EQ(current()->toolMode, vdr::ToolMode::HdrToneMapping);
    if (vdr::toolWindow->isVisible())
        QTest::mouseClick(vdr::toolWindow->CancelButton, Qt::LeftButton);
    deliverPostedEvents();
}

TEST_F(MainRoad, F5AndBerechnenRenderWhatTheCommandLineRendersAndEnableTheExports)
{
    alignedRoad();
    if (HasFatalFailure())
        return;
    vdr::KorvaneQT& w = guiMainWindow();
    // Before the render the stage's exports are closed.
    QMetaObject::invokeMethod(w.ui->menuFile, "aboutToShow");
    EXPECT_FALSE(w.ui->actionSaveAsImage->isEnabled());
    QMetaObject::invokeMethod(w.ui->menuFile, "aboutToHide");

    renderWithF5();
    if (HasFatalFailure())
        return;

    expectRenderedCommandsOpen();

    // The command line's render of the same photographs, in a program of
    // its own with a fresh user.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(KORVANE_PROGRAM));
    if (QStringLiteral(KORVANE_PROGRAM).isEmpty() || !QFile::exists(program))
        GTEST_SKIP() << "the program binary was not built";
    QTemporaryDir user;
    QDir root(user.path());
    for (const char* folder : {"home", "config/Vendrel/Korvane3", "run", "tmp"})
        root.mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(root.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                     QFileDevice::ExeOwner);
    QFile ini(root.filePath(QStringLiteral("config/Vendrel/Korvane3/Korvane.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Form]\nAutoUpdateCheck=0\nInitMax=0\n");
    ini.close();
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("TMPDIR"), root.filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // In sanitizer builds: the offscreen platform's screen objects are Qt's
    // and outlive the application on purpose.
    const QString suppressions = root.filePath(QStringLiteral("leaks.supp"));
    QFile supp(suppressions);
    ASSERT_TRUE(supp.open(QIODevice::WriteOnly));
    supp.write("leak:libQt5Gui\nleak:libQt5Core\nleak:libqoffscreen\nleak:libfontconfig\n");
    supp.close();
    const QString lsan = environment.value(QStringLiteral("LSAN_OPTIONS"));
    environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=") + suppressions +
                                                           (lsan.isEmpty() ? QString() : QLatin1Char(':') + lsan));
    cli.setProcessEnvironment(environment);
    const QString cliImage = root.filePath(QStringLiteral("cli.jpg"));
    cli.start(program, QStringList{QStringLiteral("-pA"), QStringLiteral("-pR"), QStringLiteral("-o"), cliImage,
                                   QStringLiteral("-x")} +
                           photos_);
    ASSERT_TRUE(cli.waitForFinished(600000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QImage expected(cliImage);
    ASSERT_FALSE(expected.isNull());

    // "Als Bild speichern unter..." writes the window's render as a JPEG
    // and as a 16-bit TIFF.
    const QString jpeg = root.filePath(QStringLiteral("fenster.jpg"));
    const QString tiff = root.filePath(QStringLiteral("fenster.tif"));
    saveAsImage(jpeg, vdr::imagePluginHost()->jpegIndex, 0);
    saveAsImage(tiff, vdr::imagePluginHost()->tiffIndex, 1);
    const QImage rendered(jpeg);
    ASSERT_FALSE(rendered.isNull()) << "the JPEG was written";
    ASSERT_EQ(rendered.size(), expected.size());
    const double db = psnr(rendered.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    EXPECT_GE(db, 40.0) << "the window renders what the command line renders";
    const TiffHeader deep = readTiffHeader(tiff);
    EXPECT_EQ(deep.width, expected.width()) << "the TIFF was written";
    EXPECT_EQ(deep.height, expected.height());
    EXPECT_EQ(deep.bitsPerSample, 16) << "16 bits a channel";
}

// Step 3 and 7: the rendered panorama saved as a project, closed, opened
// again in its rendered state and rendered anew; then a perspective view
// of it from "Projektionen" saved as an image.
TEST_F(MainRoad, ARenderedProjectIsSavedClosedOpenedAndRenderedAgain)
{
    renderedRoad();
    if (HasFatalFailure())
        return;
    vdr::KorvaneQT& w = guiMainWindow();
    const QTemporaryDir folder;
    const QString project = QDir(folder.path()).filePath(QStringLiteral("reise.krv"));
    saveProjectAsWithItsKey(project);
    if (HasFatalFailure())
        return;

    // "Projekt schließen" with its key.
    const int documents = w.mdiArea->subWindowList().size();
    const QPointer<vdr::MDIChildWin> closed = current();
    press(w, Qt::Key_X, Qt::ControlModifier);
    deliverPostedEvents();
    EXPECT_TRUE(closed.isNull()) << "the project's window closed";
    EXPECT_LE(w.mdiArea->subWindowList().size(), documents);

    openProjectFromTheToolBar(project);
    if (HasFatalFailure())
        return;
    keepAsRoad();
    EXPECT_GE(stage(), 12) << "the project returns in its rendered state";
    QMetaObject::invokeMethod(w.ui->menuFile, "aboutToShow");
    EXPECT_TRUE(w.ui->actionSaveAsImage->isEnabled());
    QMetaObject::invokeMethod(w.ui->menuFile, "aboutToHide");

    // And renders again.
    renderWithF5();
    if (HasFatalFailure())
        return;

    // "Projektionen": a perspective view of the panorama, rendered in the
    // dialog and saved as a JPEG.
    const QString view = QDir(folder.path()).filePath(QStringLiteral("ansicht.jpg"));
    bool projectionShown = false;
    guiRecorder().modalAnswers.push_back([&projectionShown](QDialog& d) {
        auto& dialog = static_cast<vdr::RectilinearDialog&>(d);
        dialog.show();
        projectionShown = true;
        // The overview first; the user picks the perspective projection.
        dialog.ui->projectionBox->setCurrentIndex(1);
        EXPECT_TRUE(dialog.ui->projectionBox->currentText().startsWith(QStringLiteral("Perspektivisch")));
        // The view turned in the transformation section, opened by its
        // heading.
        QTest::mouseClick(dialog.ui->transformationAccordion, Qt::LeftButton);
        korvane::test::finishFolding(dialog);
        EXPECT_TRUE(dialog.ui->yawEdit->isVisible()) << "the transformation section shows its controls";
        dialog.ui->yawEdit->selectAll();
        QTest::keyClicks(dialog.ui->yawEdit, QStringLiteral("30"));
        QTest::keyClick(dialog.ui->yawEdit, Qt::Key_Tab);
        // The view follows the typing once it pauses.
        EXPECT_TRUE(QTest::qWaitFor([&dialog] { return dialog.viewSettings.yaw == 30.0; }, 10000))
            << "the view turned by the typed yaw";
        korvane::test::saveTestScreen(dialog.grab().toImage(), "journey-projection-turned.png");
        QTest::mouseClick(dialog.ui->renderButton, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(dialog.ui->saveButton->isEnabled()) << "the view was rendered";
        QTest::mouseClick(dialog.ui->saveButton, Qt::LeftButton);
        dialog.hide();
        return int(QDialog::Accepted);
    });
    vdr::setFileDialogTestHook([view](vdr::FileDialogHost& dialog) {
        dialog.widget()->setDirectory(QFileInfo(view).path());
        dialog.typeFileNames({ws(QFileInfo(view).fileName())});
        dialog.accept();
    });
    const int32_t jpeg = vdr::imagePluginHost()->jpegIndex;
    guiRecorder().modalAnswers.push_back([jpeg](QDialog& d) {
        auto& dialog = static_cast<vdr::SaveAsImageDialog&>(d);
        dialog.show();
        dialog.ldrFileTypeBox->setCurrentIndex(dialog.ldrFileTypeBox->findData(jpeg));
        QTest::mouseClick(dialog.ldrImgDlgButton, Qt::LeftButton);
        QTest::mouseClick(dialog.buttonBox->button(QDialogButtonBox::Save), Qt::LeftButton);
        return dialog.result();
    });
    QToolButton* projections = toolButton(w, w.ui->actionPerspectiveProjection);
    ASSERT_NE(projections, nullptr);
    ASSERT_TRUE(w.ui->actionPerspectiveProjection->isEnabled());
    projections->click();
    deliverPostedEvents();
    vdr::setFileDialogTestHook({});
    EXPECT_TRUE(projectionShown);
    const QImage saved(view);
    EXPECT_FALSE(saved.isNull()) << "the perspective view was saved";
    EXPECT_GT(saved.width(), 0);
}

// The tool button of an action in a window's tool bars, or null.
QToolButton* toolButtonIn(QWidget& window, QAction* action)
{
    for (QToolBar* bar : window.findChildren<QToolBar*>())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            return button;
    return nullptr;
}

// The print dialog answered as a user without a printer answers it: the
// PDF file among the printers, its name typed, then the dialog's OK.
int printToPdfFile(QDialog& d, const QString& path)
{
    auto* dialog = qobject_cast<QPrintDialog*>(&d);
    EXPECT_NE(dialog, nullptr) << d.metaObject()->className();
    if (!dialog)
        return int(QDialog::Rejected);
    dialog->show();
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    EXPECT_NE(printers, nullptr);
    EXPECT_NE(name, nullptr);
    if (!printers || !name)
        return int(QDialog::Rejected);
    int pdf = -1;
    for (int i = 0; i < printers->count(); ++i)
        if (printers->itemText(i).contains(QStringLiteral("PDF")))
            pdf = i;
    EXPECT_GE(pdf, 0) << "the print dialog offers a PDF file";
    if (pdf < 0)
        return int(QDialog::Rejected);
    printers->setCurrentIndex(pdf);
    name->setText(path);
    QApplication::processEvents();
    korvane::test::saveTestScreen(dialog->grab().toImage(), "journey-print-dialog.png");
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    EXPECT_NE(buttons, nullptr);
    if (!buttons || !buttons->button(QDialogButtonBox::Ok))
        return int(QDialog::Rejected);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    dialog->hide();
    return dialog->result();
}

// A page of a PDF file as an image at the resolution, through pdftoppm.
QImage pdfPage(const QString& pdf, int page, int dpi)
{
    QTemporaryDir folder;
    const QString prefix = QDir(folder.path()).filePath(QStringLiteral("page"));
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                              QString::number(page), QStringLiteral("-l"), QString::number(page),
                                              QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    if (!render.waitForFinished(120000) || render.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png"));
}

// The number of pages pdfinfo counts in the file (0: none or no PDF).
int pdfPageCount(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(60000) || info.exitCode() != 0)
        return 0;
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// Step 6: "Panorama drucken..." from the File menu on a machine without a
// printer: in the poster dialog "Einrichten..." chooses a PDF file in the
// print dialog, "Drucken" prints the checked pages into it and "Schließen"
// closes the dialog. Every page carries its part of the panorama.
TEST_F(MainRoad, PrintingToAPdfFileGivesPagesWithThePanorama)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed (tools/install-deps.sh)";
    vdr::testing::forgetChosenPrinter();
    renderedRoad();
    if (HasFatalFailure())
        return;
    vdr::KorvaneQT& w = guiMainWindow();
    const QTemporaryDir folder;
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("panorama.pdf"));

    int pagesChecked = 0;
    bool printed = false;
    guiRecorder().modalAnswers.push_back([&](QDialog& d) {
        auto* poster = qobject_cast<vdr::PrintPosterDialog*>(&d);
        EXPECT_NE(poster, nullptr) << d.metaObject()->className();
        if (!poster)
            return int(QDialog::Rejected);
        poster->show();
        QApplication::processEvents();
        QToolButton* setup = toolButtonIn(*poster, poster->printerSetupAction);
        QToolButton* print = toolButtonIn(*poster, poster->printAction);
        QToolButton* close = toolButtonIn(*poster, poster->cancelAction);
        EXPECT_TRUE(setup && print && close) << "the poster dialog's tool bar";
        if (!setup || !print || !close)
            return int(QDialog::Rejected);
        EXPECT_TRUE(setup->isEnabled()) << "the printer setup is open without a printer";
        setup->click();
        QApplication::processEvents();
        EXPECT_TRUE(print->isEnabled()) << "the PDF file was chosen";
        korvane::test::saveTestScreen(poster->grab().toImage(), "journey-poster-dialog.png");
        pagesChecked = poster->checkedPageCount();
        print->click();
        printed = true;
        QApplication::processEvents();
        close->click();
        return poster->result();
    });
    guiRecorder().modalAnswers.push_back([pdf](QDialog& d) { return printToPdfFile(d, pdf); });
    QMetaObject::invokeMethod(w.ui->menuFile, "aboutToShow");
    ASSERT_TRUE(w.ui->actionPrintPanorama->isEnabled()) << "a user without a printer prints to a PDF file";
    w.ui->actionPrintPanorama->trigger();
    QMetaObject::invokeMethod(w.ui->menuFile, "aboutToHide");
    deliverPostedEvents();
    vdr::testing::forgetChosenPrinter();
    EXPECT_TRUE(guiRecorder().modalAnswers.empty()) << "the poster dialog and the print dialog ran";
    EXPECT_TRUE(guiRecorder().prompts.empty()) << guiRecorder().prompts.front().text.toStdString();
    ASSERT_TRUE(printed);
    ASSERT_TRUE(QFile::exists(pdf)) << "the PDF file was written";

    const int pages = pdfPageCount(pdf);
    EXPECT_GE(pages, 1);
    EXPECT_EQ(pages, pagesChecked) << "one page a checked page";
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QImage sheet = pdfPage(pdf, page, 30).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(sheet.isNull()) << "pdftoppm reads the page";
        korvane::test::saveTestScreen(sheet, QStringLiteral("journey-printed-page-%1.png").arg(page).toUtf8().constData());
        // The panorama's pixels: many colours and much of the sheet not
        // paper white, where an empty page is white all over.
        QSet<QRgb> colours;
        int inked = 0;
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x) {
                const QRgb p = sheet.pixel(x, y);
                colours.insert(p & 0xf0f0f0);
                if (qRed(p) < 235 || qGreen(p) < 235 || qBlue(p) < 235)
                    ++inked;
            }
        EXPECT_GT(colours.size(), 50) << "the page shows a picture";
        EXPECT_GT(inked, sheet.width() * sheet.height() / 10) << "the page is not blank";
    }
}

// Step 5: the batch window, opened from the Extras menu, takes the saved
// project through its add button, renders it with its run button and
// shows what it wrote.
TEST_F(MainRoad, TheBatchWindowRendersTheSavedProjectAndShowsItsOutput)
{
    renderedRoad();
    if (HasFatalFailure())
        return;
    vdr::KorvaneQT& w = guiMainWindow();
    const QTemporaryDir folder;
    const QString image = QDir(folder.path()).filePath(QStringLiteral("stapel.jpg"));
    const QString project = QDir(folder.path()).filePath(QStringLiteral("stapel.krv"));
    // The image output the batch renders again comes from the save.
    saveAsImage(image, vdr::imagePluginHost()->jpegIndex, 0);

    const QSize size = QImage(image).size();
    // The save's progress window locked the commands; they are open again
    // without a menu opened first, so the key saves the project.
    EXPECT_TRUE(w.ui->actionSaveProjectAs->isEnabled());
    guiRecorder().modalAnswers.push_back([project](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).selectFile(project);
        return int(QDialog::Accepted);
    });
    press(w, Qt::Key_U, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(project));
    ASSERT_TRUE(QFile::remove(image));

    QMetaObject::invokeMethod(w.ui->menuExtras, "aboutToShow");
    ASSERT_TRUE(w.ui->actionBatchRenderer->isEnabled());
    w.ui->actionBatchRenderer->trigger();
    QMetaObject::invokeMethod(w.ui->menuExtras, "aboutToHide");
    vdr::BatchRenderDialog* batch = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<vdr::BatchRenderDialog*>(widget); found && found->isVisible())
            batch = found;
    ASSERT_NE(batch, nullptr) << "the batch window shows";
    const QPointer<vdr::BatchRenderDialog> watched = batch;
    const auto button = [batch](const char* name) {
        auto* action = batch->findChild<QAction*>(QLatin1String(name));
        QToolButton* found = nullptr;
        for (QToolBar* bar : batch->findChildren<QToolBar*>())
            if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                found = b;
        return found;
    };

    vdr::setFileDialogTestHook([project](vdr::FileDialogHost& dialog) {
        dialog.widget()->setDirectory(QFileInfo(project).path());
        dialog.typeFileNames({ws(QFileInfo(project).fileName())});
        dialog.accept();
    });
    QToolButton* add = button("actionAdd");
    ASSERT_NE(add, nullptr);
    add->click();
    vdr::setFileDialogTestHook({});
    ASSERT_EQ(batch->jobModel()->jobs.size(), 1u) << "the project was queued";
    EXPECT_EQ(QString::fromStdWString(batch->jobModel()->jobs[0].fileName), project);

    QToolButton* run = button("actionRun");
    ASSERT_NE(run, nullptr);
    run->click();
    EXPECT_TRUE(QTest::qWaitFor([batch] { return !batch->isRunning(); }, 120000));
    ASSERT_FALSE(watched.isNull());
    EXPECT_EQ(batch->jobModel()->jobs[0].result, vdr::JobResult::finished);
    EXPECT_EQ(batch->jobModel()->jobs[0].errorCode, vdr::tRenderError::noError);
    auto* log = batch->findChild<QTextBrowser*>(QStringLiteral("logOutput"));
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->toPlainText().contains(QStringLiteral("Projekt erfolgreich berechnet!"))) << log->toPlainText().toStdString();
    EXPECT_EQ(QImage(image).size(), size) << "the batch wrote the project's image output again";
    batch->close();
    deliverPostedEvents();
}

// Step 4: the interactive web export from the File menu writes a page
// that runs in headless Chromium without a script error. Under the
// sanitizers the page is written, which runs the code they instrument, but
// not loaded: the browser runs the page's scripts, the same files in every
// tree, which the release run loads.
TEST_F(MainRoad, TheWebExportFromTheWindowWritesAPageThatRunsInChromium)
{
    const bool load = !korvane::test::kSanitized;
    if (load && (!korvane::test::programOnPath("chromium") || !korvane::test::programOnPath("python3") ||
                 !korvane::test::programOnPath("timeout")))
        GTEST_SKIP() << "chromium, python3 or timeout is not installed";
    renderedRoad();
    if (HasFatalFailure())
        return;
    vdr::KorvaneQT& w = guiMainWindow();
    const QTemporaryDir folder;
    const QString page = QDir(folder.path()).filePath(QStringLiteral("reise.html"));
    // The export keeps the page as the project's page output, in a folder
    // that goes with this step: the road goes on to the next step with the
    // page output it had (a batch render of it would stop at a box about the
    // missing folder).
    const std::wstring pageOutput = road_->document()->outputSettings.html5Path;
    const auto keepPageOutput = qScopeGuard([pageOutput] {
        if (road_)
            road_->document()->outputSettings.html5Path = pageOutput;
    });

    // The export dialog, which the web viewer's library runs in a loop of
    // its own: its name button's file dialog answered with the page, then
    // Save.
    bool exportShown = false;
    whenModal("MainDlg", [&exportShown, page](QWidget& dialog) {
        exportShown = true;
        auto* name = dialog.findChild<QAbstractButton*>(QStringLiteral("saveFileButton"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        EXPECT_NE(name, nullptr);
        EXPECT_NE(buttons, nullptr);
        if (!name || !buttons) {
            static_cast<QDialog&>(dialog).reject();
            return;
        }
        whenModal("QFileDialog", [page](QWidget& files) {
            // The user types the page's path into the name field.
            auto* field = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            EXPECT_NE(field, nullptr);
            if (field)
                field->setText(page);
            static_cast<QDialog&>(files).accept();
        });
        QTest::mouseClick(name, Qt::LeftButton);
        // After the page is written the export asks a question (whether
        // to show the page): No.
        whenModal("QMessageBox", [](QWidget& box) {
            auto& question = static_cast<QMessageBox&>(box);
            EXPECT_TRUE(question.text().contains(QStringLiteral("erfolgreich gespeichert"))) << question.text().toStdString();
            if (QAbstractButton* no = question.button(QMessageBox::No))
                no->click();
            else
                question.reject();
        });
        QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    });
    QMetaObject::invokeMethod(w.ui->menuFile, "aboutToShow");
    ASSERT_TRUE(w.ui->actionSaveAsFlash->isEnabled());
    w.ui->actionSaveAsFlash->trigger();
    QMetaObject::invokeMethod(w.ui->menuFile, "aboutToHide");
    deliverPostedEvents();
    EXPECT_TRUE(exportShown);
    ASSERT_TRUE(QFile::exists(page)) << "the page was written";
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("korvaViewer.js"))));
    if (!load)
        return;

    const std::string out = folder.path().toStdString() + "/";
    {
        korvane::test::LoopbackServer server(out);
        ASSERT_GT(server.port(), 0);
        ASSERT_TRUE(korvane::test::runBrowsers({{server.url("reise.html"), out + "dom.html", false}}, out));
    }
    const std::string dom = korvane::test::readWholeFile(out + "dom.html");
    EXPECT_NE(dom.find("data-korva-viewer-state=\"ready\""), std::string::npos) << dom.substr(0, 2000);
    EXPECT_EQ(dom.find("data-korva-viewer-errors"), std::string::npos) << dom.substr(0, 4000);
}

// The command line without -x leaves the window open on its render: as
// after F5 and "Berechnen", with the rendered panorama's commands open and
// no tool left showing.
TEST_F(MainRoad, TheCommandLineWithoutXLeavesTheWindowInTheRenderedState)
{
    const QTemporaryDir out;
    // Rendered at a quarter of the scale: the state the window is left in
    // does not depend on the render's size.
    for (const bool withOutput : {false, true}) {
        SCOPED_TRACE(withOutput ? "with -o" : "without -o");
        QStringList arguments{QStringLiteral("korvane"), QStringLiteral("-pA"), QStringLiteral("-pR"),
                              QStringLiteral("-ps"), QStringLiteral("0.25")};
        const QString image = QDir(out.path()).filePath(QStringLiteral("zeile.jpg"));
        if (withOutput)
            arguments << QStringLiteral("-o") << image;
        arguments << photos_;
        bool failed = true;
        EXPECT_FALSE(vdr::runCommandLine(arguments, &failed));
        deliverPostedEvents();
        EXPECT_FALSE(failed);
        if (withOutput) {
            EXPECT_FALSE(QImage(image).isNull());
        }
        ASSERT_NE(current(), nullptr);
        EXPECT_GE(stage(), 12) << "the window shows the render";
        EXPECT_NE(current()->panorama()->result, nullptr);
        EXPECT_FALSE(vdr::toolWindow && vdr::toolWindow->isVisible());
        expectRenderedCommandsOpen();
    }
}

} // namespace
