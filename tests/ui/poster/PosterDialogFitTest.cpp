// The poster dialog on a screen smaller than what it asks for (the test
// platform's 800 x 600, the main window larger still): opened through the
// main window's print command in German, English and French, at 96 and at
// 144 dpi, it lies inside the screen's free area, its preview keeps some
// room, and on each tab every group box and every widget in it is whole,
// at least its minimum size, and shown whole once its page is scrolled to
// it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QGroupBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "image/PixelTypes.h"
#include "image/StreamImage.h"
#include "panorama/PanoramaBase.h"
#include "support/RecordingPrintDevice.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/ProgramLanguage.h"
#include "ui/poster/PrintPosterDialog.h"
#include "ui/poster/PrinterChoice.h"
#include "ui/widgets/DpiScale.h"
#include "ui/widgets/ScrollCanvasWidget.h"

namespace {

using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;

std::string nameOf(const QWidget* w)
{
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
        .toStdString();
}

// The part of the widget its ancestors up to the window show.
QRect shownPart(const QWidget* w)
{
    QRect shown(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    for (const QWidget* up = w->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        shown &= QRect(up->mapTo(up->window(), QPoint(0, 0)), up->size());
    return shown & w->window()->rect();
}

class PosterDialogFit : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        vdr::testing::forgetChosenPrinter();
        vdr::testing::setPrintDeviceSource([]() -> std::unique_ptr<vdr::platform::PrintDevice> {
            return std::make_unique<korvane::test::RecordingPrintDevice>(4800, 6800, 600, 600);
        });
        language_.install(GetParam());
    }
    void TearDown() override
    {
        documents_.closeAll();
        guiMainWindow().setGeometry(mainGeometry_);
        language_.restore();
        vdr::testing::setPrintDeviceSource({});
        vdr::testing::forgetChosenPrinter();
        guiRecorder().clear();
    }

    // Every box of the page, and every widget in it, whole once the page
    // is scrolled to it.
    static void checkPage(vdr::PrintPosterDialog& dialog, QScrollArea& page, const std::string& where)
    {
        const QRect viewport = shownPart(page.viewport());
        for (QGroupBox* box : page.widget()->findChildren<QGroupBox*>()) {
            const std::string at = where + " / " + nameOf(box);
            EXPECT_GE(box->width(), box->minimumSizeHint().width()) << at;
            EXPECT_TRUE(QRect(QPoint(0, 0), page.widget()->size())
                            .contains(QRect(box->mapTo(page.widget(), QPoint(0, 0)), box->size())))
                << at << ": the box lies outside its page";
            // Its frame top to bottom on the screen; across, as far as the
            // page's scroll bar reaches.
            page.ensureWidgetVisible(box, 0, 0);
            const QRect shown = shownPart(box);
            EXPECT_EQ(shown.height(), box->height()) << at << ": the frame is cut at the top or bottom";
            EXPECT_GE(page.horizontalScrollBar()->maximum() + page.viewport()->width(), page.widget()->width())
                << at;
            for (QWidget* w : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (!w->isVisibleTo(box))
                    continue;
                const std::string inside = at + " / " + nameOf(w);
                EXPECT_GE(w->width(), w->minimumSizeHint().width()) << inside;
                EXPECT_TRUE(box->rect().contains(w->geometry())) << inside << ": outside its box";
                page.ensureWidgetVisible(w, 0, 0);
                EXPECT_EQ(shownPart(w).size(), w->size()) << inside << ": not shown whole after scrolling";
                EXPECT_TRUE(viewport.contains(shownPart(w))) << inside;
            }
        }
        EXPECT_TRUE(dialog.rect().contains(viewport)) << where;
    }

    void openOnASmallScreen()
    {
        vdr::KorvaneQT& main = guiMainWindow();
        mainGeometry_ = main.geometry();
        const double factor = vdr::dpiScaleFactor(&main);
        // The main window as the user left it on a larger screen.
        main.resize(int(1366 * factor), int((768 - 40) * factor));
        vdr::MDIChildWin& window = documents_.open(vdr::kPanoramaSingleRow, 1, 12);
        window.panorama()->result = std::make_unique<KvRenderer::StreamImage>(600, 200, vdr::kPixelRgba8, true, 0);
        bool seen = false;
        guiRecorder().modalAnswers.push_back([&](QDialog& shown) {
            auto& dialog = dynamic_cast<vdr::PrintPosterDialog&>(shown);
            dialog.show();
            QApplication::processEvents();
            seen = true;
            const std::string run = std::string(GetParam()) + " at " + std::to_string(int(factor * 96)) + " dpi";
            const QRect free = dialog.screen()->availableGeometry();
            EXPECT_TRUE(free.contains(dialog.frameGeometry()))
                << run << ": the dialog " << dialog.frameGeometry().width() << " x "
                << dialog.frameGeometry().height() << " on a screen of " << free.width() << " x " << free.height();
            EXPECT_GE(dialog.previewArea->height(), dialog.previewArea->minimumHeight()) << run;
            EXPECT_GT(dialog.previewArea->viewport()->height(), 0) << run;
            EXPECT_TRUE(dialog.rect().contains(shownPart(dialog.pageControl1))) << run;
            EXPECT_EQ(shownPart(dialog.pageControl1).size(), dialog.pageControl1->size()) << run;
            QTabBar* tabs = dialog.pageControl1->tabBar();
            for (int tab = 0; tab < tabs->count(); ++tab) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
                QApplication::processEvents();
                EXPECT_EQ(dialog.pageControl1->currentIndex(), tab) << run;
                auto* page = qobject_cast<QScrollArea*>(dialog.pageControl1->currentWidget());
                if (!page) {
                    ADD_FAILURE() << run << ": the tab " << tabs->tabText(tab).toStdString()
                                  << " cannot scroll to what the screen leaves out";
                    continue;
                }
                checkPage(dialog, *page, run + " / " + tabs->tabText(tab).toStdString());
            }
            dialog.hide();
            return int(QDialog::Rejected);
        });
        main.ui->actionPrintPanorama->trigger();
        EXPECT_TRUE(seen) << "the print command opened no poster dialog";
    }

    QRect mainGeometry_;
    korvane::test::TestDocuments documents_;
    korvane::test::ProgramLanguage language_;
};

TEST_P(PosterDialogFit, OnASmallScreenEveryBoxIsWholeOrScrolledTo)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.0);
    openOnASmallScreen();
}

INSTANTIATE_TEST_SUITE_P(Languages, PosterDialogFit, ::testing::Values("de", "en", "fr"));

// The same at 144 dpi, in a process of its own.
class PosterDialogFitAt144Dpi : public PosterDialogFit {};

TEST_P(PosterDialogFitAt144Dpi, OnASmallScreenEveryBoxIsWholeOrScrolledTo)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.5);
    openOnASmallScreen();
}

INSTANTIATE_TEST_SUITE_P(Languages, PosterDialogFitAt144Dpi, ::testing::Values("de", "en", "fr"));

} // namespace
