#pragma once

// A fresh tool window over small shown documents for the two tone panels,
// counting the thumbnail refreshes (event 1711) the main window receives.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QPointer>

#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "panorama/PanoramaBase.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaSingleRow.h"
#include "support/DocumentFixtures.h"
#include "ui/CustomEvents.h"
#include "ui/GuiTestSupport.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/tools/ToolboxDialog.h"
#include "ui/tools/ToolboxPanels.h"
#include "ui/widgets/DoubleClickSlider.h"
#include "ui/widgets/DoubleSliderSpinBox.h"

namespace korvane::test {

// Moves a slider as the user's drag does (the slider's own signal).
inline void drag(vdr::DoubleSliderSpinBox* slider, int position)
{
    slider->slider->setValue(position);
}

// The position a slider shows.
inline int shown(const vdr::DoubleSliderSpinBox* slider)
{
    return int(slider->unitValue);
}

class RefreshCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Type(vdr::kThumbnailRenderEvent))
            ++count;
        return false;
    }
    int count = 0;
};

class ToneTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        saved_ = vdr::toolWindow;
        tool = vdr::toolWindow = new vdr::ToolboxDialog(&guiMainWindow());
        guiMainWindow().installEventFilter(&refreshes);
    }

    void TearDown() override
    {
        vdr::KorvaneQT& main = guiMainWindow();
        main.removeEventFilter(&refreshes);
        tool->hide();
        main.setCurrentDocumentWindowForTest(nullptr);
        for (QPointer<vdr::MDIChildWin>& window : windows_)
            delete window.data();
        deliverPostedEvents();
        delete tool;
        vdr::toolWindow = saved_;
        main.endBusy(true);
        guiRecorder().clear();
    }

    // A shown document of the kind with n images of 16 x 16, the current one.
    vdr::MDIChildWin& open(int32_t kind, int n = 3, int32_t mode = 0)
    {
        auto* window = new vdr::MDIChildWin(guiMainWindow().mdiArea, L"Ton", kind);
        windows_.push_back(window);
        addTestImages(*window->panorama(), n, 16, 16);
        window->document()->state.stage = 10;
        window->document()->options.layout.layoutValid = 1;
        window->document()->options.hdrMode = mode;
        window->show();
        guiMainWindow().setCurrentDocumentWindowForTest(window);
        QApplication::processEvents();
        return *window;
    }

    // A single-row document holding an imported panorama image, 8-bit or
    // half float.
    vdr::MDIChildWin& openImported(bool floatImage, int32_t mode)
    {
        vdr::MDIChildWin& window = open(vdr::kPanoramaSingleRow, 1, mode);
        auto* single = static_cast<vdr::singlerow::PanoramaSingleRow*>(window.panorama());
        single->importedPanorama = true;
        if (floatImage) {
            vdr::InputImage& image = *single->images[0];
            image.image = std::make_unique<vdr::PanoImage>(16, 16, vdr::kPixelRgbaHalf);
            image.workImage = std::make_unique<vdr::PanoImage>(16, 16, vdr::kPixelRgbaHalf);
        }
        return window;
    }

    static void makeCurrent(vdr::MDIChildWin& window) { guiMainWindow().setCurrentDocumentWindowForTest(&window); }

    static void setBrackets(vdr::MDIChildWin& window, int32_t count, int32_t size)
    {
        auto& brackets = static_cast<vdr::PanoramaMultiRow*>(window.panorama())->hdrProperties;
        brackets.bracketSetCount = count;
        brackets.bracketSize = size;
    }

    // The tool of the mode opened as the document window opens it.
    void openTool(vdr::MDIChildWin& window, int32_t mode)
    {
        window.modeController()->mode = mode;
        window.setToolMode(mode);
        QApplication::processEvents();
        refreshes.count = 0;
    }

    static vdr::TonemapSettings& settings(vdr::MDIChildWin& window) { return window.document()->options.tonemap; }

    vdr::ToolboxDialog* tool = nullptr;
    RefreshCounter refreshes;

private:
    std::vector<QPointer<vdr::MDIChildWin>> windows_;
    vdr::ToolboxDialog* saved_ = nullptr;
};

} // namespace korvane::test
