// Seen working: the blended 3D view of the README's sample set, aligned
// through the window's commands, at pans from 150 to 170 degrees. The grabs
// go to the test results' screens; the set's folder comes from
// KORVANE_SAMPLES (tools/make-samples), without it the case is skipped.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTabWidget>

#include "GuiTestSupport.h"
#include "app/AppSettings.h"
#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaMultiRow.h"
#include "threading/ThreadPool.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/poster/PrintPosterDialog.h"
#include "view/Renderer3D.h"


namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;
using vdr::MDIChildWin;

TEST(AroundMainRoadOnX, SeenWorkingTheBlended3DViewOfTheSampleSet)
{
    const char* folder = std::getenv("KORVANE_SAMPLES");
    if (!folder || !*folder)
        GTEST_SKIP() << "KORVANE_SAMPLES names no sample set";
    std::vector<std::wstring> files;
    for (int i = 1; i <= 8; ++i)
        files.push_back(QDir(QString::fromLocal8Bit(folder))
                            .filePath(QStringLiteral("sample-%1.jpg").arg(i))
                            .toStdWString());
    const vdr::AppSettings saved = vdr::appSettings;
    vdr::KorvaneQT& main = guiMainWindow();
    guiRecorder().clear();
    auto* window = new MDIChildWin(main.mdiArea, L"Proben", vdr::kPanoramaMultiRow);
    window->resize(1200, 800);
    window->show();
    window->createViews();
    ASSERT_TRUE(window->panorama()->loadImages(files, false, nullptr, -1, true));
    main.mdiArea->setActiveSubWindow(window);
    main.setCurrentDocumentWindowForTest(window);
    QApplication::processEvents();
    // Any question the alignment asks is answered with No.
    for (int i = 0; i < 4; ++i) {
        vdr::PromptAnswer no;
        no.button = QMessageBox::No;
        guiRecorder().promptAnswers.push_back(no);
    }
    main.on_actionStitchPartial_triggered();
    ASSERT_GE(window->document()->state.stage, 5);
    window->ui->DisplayModeTab->setCurrentWidget(window->ui->View3DTab);
    QApplication::processEvents();
    vdr::Renderer3D* view = window->renderer3D();
    ASSERT_NE(view, nullptr);
    const QString screens = QStringLiteral(KORVANE_TEST_RESULTS "/screens");
    QDir().mkpath(screens);
    for (double yaw : {150.0, 160.0, 170.0}) {
        for (int type : {8, 1}) {
            window->previewVariant = type;
            view->camera.yaw = yaw;
            view->camera.pitch = 0.0;
            view->camera.fov = 90.0;
            window->invalidateView(0);
            QImage shot;
            for (int pass = 0; pass < 6; ++pass) {
                window->canvas->viewport()->repaint();
                vdr::previewPool.waitAll();
                QApplication::processEvents();
            }
            shot = window->canvas->viewport()->grab().toImage();
            shot.save(screens + QStringLiteral("/around-3d-%1-%2.png").arg(int(yaw)).arg(type == 8 ? "mb" : "direct"));
        }
    }
    main.setCurrentDocumentWindowForTest(nullptr);
    main.closing = true;
    delete window;
    main.closing = false;
    deliverPostedEvents();
    main.endBusy(true);
    vdr::appSettings = saved;
    guiRecorder().clear();
}

} // namespace

namespace {

// Seen working: the poster dialog's size and position boxes, their texts
// whole; the grab goes to the test results' screens.
TEST(AroundMainRoadOnX, SeenWorkingThePosterDialogsBottomPanel)
{
    KvRenderer::StreamImage image(2000, 800, vdr::kPixelRgba8, true, 0);
    vdr::PrintPosterDialog poster(nullptr, &image, nullptr, 2, nullptr, nullptr);
    poster.resize(1200, 800);
    poster.show();
    QApplication::processEvents();
    const QString screens = QStringLiteral(KORVANE_TEST_RESULTS "/screens");
    QDir().mkpath(screens);
    EXPECT_TRUE(poster.grab().save(screens + QStringLiteral("/around-poster.png")));
    poster.hide();
}

} // namespace
