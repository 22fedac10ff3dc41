// The installed lookup answers the view of the document window the main
// window's commands act on, and none without one.

#include <gtest/gtest.h>

#include <utility>

#include <QApplication>

#include "GuiTestSupport.h"
#include "ui/DocumentViewLookup.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/widgets/PopupMenu.h"

namespace {

using korvane::test::guiMainWindow;

TEST(DocumentViewLookup, AnswersTheCurrentDocumentsView)
{
    vdr::KorvaneQT& main = guiMainWindow();
    // A tool window of its own in place of the first show's.
    vdr::ToolboxDialog* const shown = std::exchange(vdr::toolWindow, new vdr::ToolboxDialog(&main));
    vdr::installDocumentViewLookup();
    main.setCurrentDocumentWindowForTest(nullptr);
    auto* window = new vdr::MDIChildWin(main.mdiArea, L"Reise", 0);
    window->show();
    main.setCurrentDocumentWindowForTest(window);
    const vdr::DocumentView view = vdr::activeDocumentView();
    EXPECT_EQ(view.view, window->canvas);
    EXPECT_EQ(view.viewport, window->canvas->viewport());

    main.setCurrentDocumentWindowForTest(nullptr);
    delete window;
    korvane::test::deliverPostedEvents();
    main.setCurrentDocumentWindowForTest(nullptr);
    vdr::MDIChildWin* other = main.currentDocumentWindow();
    EXPECT_EQ(vdr::activeDocumentView().view, other ? other->canvas : nullptr);

    vdr::setDocumentViewLookup(nullptr);
    EXPECT_EQ(vdr::activeDocumentView().view, nullptr);
    // Back as the main window's first show installed it.
    vdr::installDocumentViewLookup();
    delete vdr::toolWindow;
    vdr::toolWindow = shown;
    korvane::test::guiRecorder().clear();
}

} // namespace
