#pragma once

// A fresh tool window for each case, put in as the program's, over one
// shown document window that is the main window's current one; the
// program's settings as they were before the case are put back after it.

#include <gtest/gtest.h>

#include <cstdint>

#include <QApplication>
#include <QPointer>

#include "app/AppSettings.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "support/DocumentFixtures.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/tools/ToolboxDialog.h"

namespace korvane::test {

class PanelToolWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSettings_ = vdr::appSettings;
        savedTool_ = vdr::toolWindow;
        tool = vdr::toolWindow = new vdr::ToolboxDialog(&guiMainWindow());
    }

    void TearDown() override
    {
        tool->hide();
        guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
        delete window_.data();
        deliverPostedEvents();
        delete tool;
        vdr::toolWindow = savedTool_;
        guiMainWindow().endBusy(true);
        vdr::appSettings = savedSettings_;
    }

    // A shown document window of the kind with n test images of w x h at
    // the stage and in the tool mode, the current one; the window opened
    // before is deleted.
    vdr::MDIChildWin& openDocument(const wchar_t* title, int32_t kind, int n, int w, int h, int32_t stage = 1,
                                   int32_t mode = 0)
    {
        delete window_.data();
        window_ = new vdr::MDIChildWin(guiMainWindow().mdiArea, title, kind);
        addTestImages(*window_->panorama(), n, w, h);
        window_->document()->state.stage = stage;
        window_->modeController()->mode = mode;
        window_->show();
        guiMainWindow().setCurrentDocumentWindowForTest(window_);
        QApplication::processEvents();
        return *window_;
    }

    vdr::ToolboxDialog* tool = nullptr;
    QPointer<vdr::MDIChildWin> window_;

private:
    vdr::AppSettings savedSettings_;
    vdr::ToolboxDialog* savedTool_ = nullptr;
};

} // namespace korvane::test
