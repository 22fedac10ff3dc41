// What a user meets beside the main road of the window: the first image
// save on an account whose remembered folder was never made, and project
// opens that fail.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QMessageBox>

#include <algorithm>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ImagePluginHost.h"
#include "io/ProjectDocument.h"
#include "io/ProjectWriter.h"
#include "panorama/PanoramaBase.h"
#include "support/ModalGuard.h"
#include "support/SphereJpegViews.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/Prompt.h"
#include "ui/ProgressDialog.h"
#include "ui/dialogs/BatchRenderDialog.h"
#include "ui/dialogs/SaveAsImageDialog.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::MDIChildWin;

QString qs(const std::wstring& s)
{
    return QString::fromStdWString(s);
}

class AroundMainRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_.keep();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_NE(vdr::imagePluginHost(), nullptr);
        folder_ = dir_.path().toStdWString() + L"/";
        QDir(dir_.path()).mkpath(QStringLiteral("Fotos"));
        views_ = korvane::test::writeSphereJpegViews(
            {{0.0, 0.0, 0.0, 60.0}, {40.0, 0.0, 0.0, 60.0}, {80.0, 0.0, 0.0, 60.0}}, 64, 48, 2,
            folder_ + L"Fotos/");
    }
    void TearDown() override { main_.restore(); }

    // A shown window with the photos loaded, current for the main window.
    MDIChildWin& open() { return main_.open(views_); }

    // The visible document windows and their titles.
    std::vector<QString> visibleTitles() const
    {
        std::vector<QString> titles;
        for (QMdiSubWindow* sub : guiMainWindow().mdiArea->subWindowList(QMdiArea::CreationOrder))
            if (auto* w = qobject_cast<MDIChildWin*>(sub); w && w->isVisible())
                titles.push_back(w->windowTitle());
        return titles;
    }

    QTemporaryDir dir_;
    std::wstring folder_;
    std::vector<std::wstring> views_;
    korvane::test::KeptMainWindow main_;
};

// A fresh account: the remembered image folder is the documents folder,
// which nobody made. The dialog proposes the photos' folder instead, and
// the save goes there without a box.
TEST_F(AroundMainRoad, TheFirstImageSaveOfAFreshAccountLandsBesideThePhotos)
{
    vdr::KorvaneQT& main = guiMainWindow();
    ASSERT_NE(vdr::saveAsImageDialog, nullptr);
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    ASSERT_GE(host.jpegIndex, 0);
    vdr::appSettings.useImportAsExportDir = false;
    vdr::appSettings.recentFiles.saveImgDir = folder_ + L"Documents/";
    MDIChildWin& window = open();
    window.panorama()->result = std::make_unique<vdr::StreamImage>(64, 32, vdr::kPixelRgba8, true, 0);
    window.document()->state.stage = 12;
    QString proposed;
    guiRecorder().modalAnswers.push_back([&](QDialog&) {
        vdr::SaveAsImageDialog& d = *vdr::saveAsImageDialog;
        d.show();
        d.ldrFileTypeBox->setCurrentIndex(d.ldrFileTypeBox->findData(host.jpegIndex));
        proposed = d.ldrImgFileName->text();
        const QString screens = QStringLiteral(KORVANE_TEST_RESULTS "/screens");
        QDir().mkpath(screens);
        d.grab().save(screens + QStringLiteral("/around-first-save.png"));
        QTest::mouseClick(d.buttonBox->button(QDialogButtonBox::Save), Qt::LeftButton);
        return d.result();
    });
    main.on_actionSaveAsImage_triggered();
    vdr::saveAsImageDialog->hide();
    EXPECT_TRUE(proposed.startsWith(qs(folder_ + L"Fotos/"))) << proposed.toStdString();
    EXPECT_TRUE(guiRecorder().prompts.empty());
    EXPECT_TRUE(QFileInfo(proposed).isFile()) << proposed.toStdString();
    EXPECT_FALSE(QFileInfo::exists(qs(folder_ + L"Documents")));
}

// The dialog is made once, at the main window's first show, before the
// window takes its size: each time it opens it is centred on the main
// window as the window is then.
TEST_F(AroundMainRoad, TheImageSaveDialogOpensCentredOnTheMainWindow)
{
    vdr::KorvaneQT& main = guiMainWindow();
    const QRect before = main.geometry();
    MDIChildWin& window = open();
    window.panorama()->result = std::make_unique<vdr::StreamImage>(64, 32, vdr::kPixelRgba8, true, 0);
    window.document()->state.stage = 12;
    for (const QRect& geometry : {QRect(40, 30, 1000, 700), QRect(200, 120, 1300, 860)}) {
        SCOPED_TRACE(geometry.x());
        main.setGeometry(geometry);
        QApplication::processEvents();
        QPoint centre;
        guiRecorder().modalAnswers.push_back([&](QDialog& d) {
            centre = d.pos() + QPoint(d.width() / 2, d.height() / 2);
            return int(QDialog::Rejected);
        });
        main.ui->actionSaveAsImage->trigger();
        const QPoint mainCentre = main.mapToGlobal(main.rect().center());
        EXPECT_LE((centre - mainCentre).manhattanLength(), 2)
            << "the dialog's centre " << centre.x() << "," << centre.y() << ", the main window's " << mainCentre.x()
            << "," << mainCentre.y();
    }
    main.setGeometry(before);
}

// A write that fails anyway (the user typed a folder that is not there):
// one box, the writer's, which names the file and the reason.
TEST_F(AroundMainRoad, AFailedImageSaveShowsOneBoxWithTheReason)
{
    vdr::KorvaneQT& main = guiMainWindow();
    vdr::ImagePluginHost& host = *vdr::imagePluginHost();
    MDIChildWin& window = open();
    window.panorama()->result = std::make_unique<vdr::StreamImage>(64, 32, vdr::kPixelRgba8, true, 0);
    window.document()->state.stage = 12;
    const std::wstring path = folder_ + L"fehlt/pano.jpg";
    guiRecorder().modalAnswers.push_back([&](QDialog&) {
        vdr::SaveAsImageDialog& d = *vdr::saveAsImageDialog;
        d.show();
        d.ldrFileTypeBox->setCurrentIndex(d.ldrFileTypeBox->findData(host.jpegIndex));
        d.ldrImgFileName->setText(qs(path));
        QTest::mouseClick(d.buttonBox->button(QDialogButtonBox::Save), Qt::LeftButton);
        return d.result();
    });
    main.on_actionSaveAsImage_triggered();
    vdr::saveAsImageDialog->hide();
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    EXPECT_TRUE(guiRecorder().prompts[0].text.contains(qs(path))) << guiRecorder().prompts[0].text.toStdString();
}

} // namespace

namespace {

// A project that cannot be read, whole or in part: its box names the file,
// no window of the failed load stays, and the empty document that was there
// before is still there.
TEST_F(AroundMainRoad, AFailedProjectOpenLeavesNothingBehindAndNamesTheFile)
{
    vdr::KorvaneQT& main = guiMainWindow();
    const std::wstring good = folder_ + L"gut.krv";
    {
        MDIChildWin& window = open();
        ASSERT_TRUE(vdr::saveProject(good, window.document()));
        main.setCurrentDocumentWindowForTest(nullptr);
        main.closing = true;
        delete &window;
        main.closing = false;
        deliverPostedEvents();
    }
    QFile original(qs(good));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    const auto write = [](const std::wstring& path, const QByteArray& content) {
        QFile file(qs(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    const struct {
        const wchar_t* name;
        QByteArray content;
    } cases[] = {
        {L"halb.krv", bytes.left(bytes.size() / 2)},
        {L"text.krv", QByteArray("Nur ein Text, kein Projekt.\n")},
        {L"kurz.krv", bytes.left(40)},
    };
    auto* empty = new MDIChildWin(main.mdiArea, L"Leer", 0);
    empty->show();
    empty->createViews();
    const QPointer<MDIChildWin> emptyWatched = empty;
    for (const auto& c : cases) {
        const std::wstring path = folder_ + c.name;
        SCOPED_TRACE(qs(path).toStdString());
        write(path, c.content);
        const std::vector<QString> before = visibleTitles();
        guiRecorder().clear();
        main.setCurrentDocumentWindowForTest(nullptr);
        main.loadProject(path, false, false);
        deliverPostedEvents();
        ASSERT_EQ(guiRecorder().prompts.size(), 1u);
        EXPECT_TRUE(guiRecorder().prompts[0].text.contains(qs(path))) << guiRecorder().prompts[0].text.toStdString();
        EXPECT_EQ(visibleTitles(), before);
        ASSERT_FALSE(emptyWatched.isNull());
        EXPECT_TRUE(emptyWatched->isVisible());
        EXPECT_EQ(vdr::progressWindow(), nullptr);
    }
}

} // namespace

namespace {

// The batch window's run button wears its start look from the beginning,
// not only after a first run: the same words before and after.
TEST(BatchWindowLook, TheRunButtonShowsItsStartLookFromTheBeginning)
{
    vdr::BatchRenderDialog window(nullptr);
    auto* run = window.findChild<QAction*>(QStringLiteral("actionRun"));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->text(), QStringLiteral("Starten"));
    EXPECT_EQ(run->iconText(), QStringLiteral("Start"));
}

} // namespace

namespace {

// A box asked without a title carries the program's name.
TEST(PromptTitle, ABoxWithoutATitleCarriesTheProgramsName)
{
    const vdr::PromptHandler saved = vdr::promptHandler();
    vdr::setPromptHandler({});
    const korvane::test::ExpectRealModals realBox;
    QString title;
    QTimer::singleShot(0, [&title] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            box->done(QMessageBox::No);
        }
    });
    vdr::PromptRequest request;
    request.text = QStringLiteral("Frage?");
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    vdr::prompt(request);
    vdr::setPromptHandler(saved);
    EXPECT_EQ(title, QStringLiteral("Korvane"));
}

} // namespace

