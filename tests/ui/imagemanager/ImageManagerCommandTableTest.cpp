// The image manager panel's buttons and menu actions fired as a user fires
// them, each checked by the state its command leaves; a command without a
// row fails the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include "app/AppSettings.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaState.h"
#include "support/DocumentFixtures.h"
#include "ui/CommandTable.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/imagemanager/ImageManageWidget.h"
#include "ui/tools/ToolboxDialog.h"

namespace vdr {
namespace {

using korvane::test::CommandRow;
using korvane::test::Fire;
using korvane::test::guiMainWindow;
using korvane::test::guiRecorder;

class ImageManagerCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        savedSettings_ = appSettings;
        savedToolWindow_ = toolWindow;
        toolWindow = new ToolboxDialog(&guiMainWindow());
    }
    void TearDown() override
    {
        drop();
        delete toolWindow;
        toolWindow = savedToolWindow_;
        appSettings = savedSettings_;
        guiRecorder().clear();
    }
    void drop()
    {
        toolWindow->hide();
        guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
        delete window_.data();
        korvane::test::deliverPostedEvents();
    }

    // A shown, aligned multi-row document of three images with its image
    // manager docked and shown; the panel's calls of the main window are
    // recorded.
    ImageManageWidget& make()
    {
        drop();
        guiRecorder().clear();
        calls_.clear();
        appSettings.imageManager.dockArea = 2;
        window_ = new MDIChildWin(guiMainWindow().mdiArea, L"Verwaltung", kPanoramaMultiRow);
        korvane::test::addTestImages(*window_->panorama(), 3, 24, 16);
        window_->document()->state.stage = 10;
        window_->resize(1000, 700);
        window_->show();
        guiMainWindow().setCurrentDocumentWindowForTest(window_);
        window_->showImageManager();
        QApplication::processEvents();
        window_->imageManager->mainWindowProbe = [this](const QString& call) {
            calls_.push_back(call);
            return true;
        };
        return *window_->imageManager;
    }

    QPointer<MDIChildWin> window_;
    std::vector<QString> calls_;
    AppSettings savedSettings_;
    ToolboxDialog* savedToolWindow_ = nullptr;
};

TEST_F(ImageManagerCommands, EveryButtonAndActionReachesItsCommand)
{
    const auto called = [this](const char* call) {
        return [this, call] { return calls_ == std::vector<QString>{QString::fromLatin1(call)}; };
    };
    // The panel of a matched panorama, its menu opened.
    int flagsBefore = 0;
    const auto openedOn = [this, &flagsBefore](QMenu* ImageManageWidget::*menu) {
        return [this, menu, &flagsBefore] {
            flagsBefore = window_->document()->state.flags;
            ImageManageWidget& panel = *window_->imageManager;
            panel.aligned = true;
            QMetaObject::invokeMethod(panel.*menu, "aboutToShow");
        };
    };
    // The entry switches its flag over.
    const auto flagSet = [this, &flagsBefore](int bit) {
        return [this, bit, &flagsBefore] { return ((window_->document()->state.flags ^ flagsBefore) & bit) != 0; };
    };
    const auto thumbs = [this](int size) { return [this, size] { return window_->imageManager->thumbSize == size; }; };
    const auto thumbsFrom = [this](int size) {
        return [this, size] {
            window_->imageManager->thumbSize = size;
            QMetaObject::invokeMethod(window_->imageManager->thumbMenu, "aboutToShow");
        };
    };
    std::unique_ptr<korvane::test::ModalCloser> closer;
    const std::vector<CommandRow> rows = {
        // The button pops its menu up at once: the menu's entries optimise.
        {"optimizeButton", Fire::click,
         [&closer] { return closer && closer->seen == QStringList{QStringLiteral("QMenu")}; }, "its menu",
         [&closer] { closer = std::make_unique<korvane::test::ModalCloser>(); }},
        {"actionOneStepOptimize", Fire::trigger, called("realignPanorama (0)"), "the quick optimisation",
         openedOn(&ImageManageWidget::optimizeMenu)},
        {"actionTwoStepOptimize", Fire::trigger, called("realignPanorama (1)"), "the standard optimisation",
         openedOn(&ImageManageWidget::optimizeMenu)},
        {"actionFullRealign", Fire::trigger, called("realignPanorama (2)"), "the alignment anew",
         openedOn(&ImageManageWidget::optimizeMenu)},
        {"Viewpoint-Korrektur", Fire::trigger, flagSet(1), "the viewpoint correction switched",
         openedOn(&ImageManageWidget::prefsMenu)},
        {"Selektive Ausrichtung", Fire::trigger, flagSet(2), "the selective alignment switched",
         openedOn(&ImageManageWidget::prefsMenu)},
        {"Selektive Belichtungskorrektur", Fire::trigger, flagSet(4), "the selective exposure switched",
         openedOn(&ImageManageWidget::prefsMenu)},
        {"kleine Miniaturbilder", Fire::trigger, thumbs(0), "small thumbnails", thumbsFrom(2)},
        {"mittlere Miniaturbilder", Fire::trigger, thumbs(1), "medium thumbnails", thumbsFrom(0)},
        {"große Miniaturbilder", Fire::trigger, thumbs(2), "large thumbnails", thumbsFrom(0)},
    };
    korvane::test::runCommandTable([this]() -> QWidget& { return make(); }, rows);
}

} // namespace
} // namespace vdr
