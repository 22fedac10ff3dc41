// The view tools driven through a shown document window: mouse events on
// the canvas, with the main window's entries recorded, and the state each
// sequence leaves in the document and the view.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "ViewTestSupport.h"
#include "image/PanoImage.h"
#include "app/AppSettings.h"
#include "image/BaseImage.h"
#include "image/PixelTypes.h"
#include "io/DocumentModeController.h"
#include "io/HotspotEntry.h"
#include "panorama/HotspotOperations.h"
#include "panorama/HotspotSet.h"
#include "app/AppSettings.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaState.h"
#include "io/ProjectDocument.h"
#include "panorama/CameraGeometry.h"
#include "panorama/InputImage.h"
#include "panorama/PairDetails.h"
#include "panorama/PanoramaSingleRow.h"
#include "render/blend/InsertedGraphics.h"
#include "support/DocumentFixtures.h"
#include "support/TestScreens.h"
#include "ui/widgets/PaintCanvas.h"
#include "view/MouseHandlers.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace {

using korvane::test::scrollRecord;
using vdr::BaseMouseHandler;
using vdr::MDIChildWin;
using vdr::RepaintRect;

// What the tools asked of the main window.
struct ToolCalls {
    std::vector<int32_t> cursors;
    std::vector<std::wstring> statuses;
    int32_t zoomIns = 0;
    int32_t zoomOuts = 0;
    int32_t workflowRefreshes = 0;
    // (item, flag, value) of every tool-panel selection.
    std::vector<std::array<int32_t, 3>> toolItems;
    std::vector<std::wstring> boxes;
};

ToolCalls& calls()
{
    static ToolCalls record;
    return record;
}

class ViewTools : public korvane::test::RecordingScrollBar {
protected:
    void SetUp() override
    {
        RecordingScrollBar::SetUp();
        saved_ = vdr::uiCallbacks->ui;
        calls() = ToolCalls{};
        auto& ui = vdr::uiCallbacks->ui;
        ui.setViewCursor = [](void*, int32_t shape) { calls().cursors.push_back(shape); };
        ui.statusMessage = [](const wchar_t* text) { calls().statuses.emplace_back(text); };
        ui.zoomIn = [] { ++calls().zoomIns; };
        ui.zoomOut = [] { ++calls().zoomOuts; };
        ui.refreshWorkflowPanel = [] { ++calls().workflowRefreshes; };
        ui.criticalBox = [](const wchar_t* text, const wchar_t*) {
            calls().boxes.emplace_back(text);
            return 0;
        };
        ui.selectToolItem = [](int32_t item, int32_t flag, int32_t value) {
            calls().toolItems.push_back({item, flag, value});
        };
    }
    void TearDown() override
    {
        delete shown_;
        shown_ = nullptr;
        const vdr::ScrollBarFn scroll = vdr::uiCallbacks->ui.scrollBar;
        vdr::uiCallbacks->ui = saved_;
        vdr::uiCallbacks->ui.scrollBar = scroll;
        RecordingScrollBar::TearDown();
    }

    // A shown single-row window of n work images of w x h side by side in
    // the tool mode.
    MDIChildWin& open(int32_t mode, int32_t n = 3, int32_t w = 160, int32_t h = 120)
    {
        shown_ = new MDIChildWin(korvane::test::guiMainWindow().mdiArea, L"Werkzeuge", 0);
        auto images = korvane::test::addTestImages(*shown_->panorama(), n, w, h);
        for (int32_t i = 0; i < n; ++i)
            images[size_t(i)]->workImage->positionX = i * w;
        shown_->resize(700, 400);
        shown_->show();
        shown_->createViews();
        QApplication::processEvents();
        shown_->setToolMode(mode);
        controller().mode = mode;
        controller().currentIndex = 0;
        scrollRecord().value = {0, 0};
        return *shown_;
    }
    vdr::DocumentModeController& controller() { return *shown_->modeController(); }
    vdr::InputImages& images() { return shown_->panorama()->images; }
    QWidget* viewport() { return shown_->canvas->viewport(); }
    std::vector<bool> selection()
    {
        std::vector<bool> out;
        for (const vdr::InputImage* image : images())
            out.push_back(image->selected);
        return out;
    }
    void select(std::vector<bool> flags)
    {
        for (size_t i = 0; i < flags.size(); ++i)
            images()[i]->selected = flags[i];
    }

    void press(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(viewport(), button, mods, QPoint(x, y));
    }
    void release(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(viewport(), button, mods, QPoint(x, y));
    }
    // A move with the buttons held (QTest's move carries none).
    void move(int x, int y, Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, y), viewport()->mapToGlobal(QPoint(x, y)), Qt::NoButton,
                          buttons, mods);
        QApplication::sendEvent(viewport(), &event);
    }

    vdr::UiInterfaceCallbacks saved_;
    MDIChildWin* shown_ = nullptr;
};

// ---- The shared helpers

TEST(ViewToolHelpers, TheGrabToleranceFollowsTheZoomStep)
{
    struct Case {
        double dpi;
        int32_t step;
        int32_t tolerance;
    } const cases[] = {{1.0, 0, 3}, {1.0, 2, 9}, {1.0, -2, 1}, {1.5, 0, 5}, {2.0, 1, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " " << c.step);
        EXPECT_EQ(BaseMouseHandler::grabTolerance(c.dpi, c.step), c.tolerance);
    }
}

TEST_F(ViewTools, WheelDeltasZoomOnceForEveryFullNotch)
{
    MDIChildWin& window = open(vdr::ToolMode::None);
    struct Case {
        std::vector<int> deltas;
        int32_t ins;
        int32_t outs;
    } const cases[] = {{{60}, 0, 0}, {{60, 60}, 1, 0}, {{119}, 0, 0}, {{-120}, 0, 1}, {{240}, 1, 0}};
    for (const Case& c : cases) {
        window.setToolMode(vdr::ToolMode::None);
        calls() = ToolCalls{};
        BaseMouseHandler& tool = *window.mouseHandler;
        for (int delta : c.deltas) {
            RepaintRect rect;
            tool.wheel(10, 10, rect, 0, delta);
            EXPECT_TRUE(vdr::isEmptyRepaint(rect));
        }
        EXPECT_EQ(calls().zoomIns, c.ins);
        EXPECT_EQ(calls().zoomOuts, c.outs);
    }
}

TEST_F(ViewTools, EachToolModeInstallsItsToolAndModeSevenNeedsAnImportedPanorama)
{
    MDIChildWin& window = open(vdr::ToolMode::ImageSelection);
    struct Case {
        int32_t mode;
        const std::type_info& tool;
    } const cases[] = {
        {vdr::ToolMode::None, typeid(vdr::ScrollMouseHandler)},
        {vdr::ToolMode::ImageSelection, typeid(vdr::ImgSelectMouseHandler)},
        {vdr::ToolMode::Exposure, typeid(vdr::BrightMouseHandler)},
        {vdr::ToolMode::Render, typeid(vdr::CropMouseHandler)},
        {vdr::ToolMode::ImageCrop, typeid(vdr::CropMouseHandler)},
        {vdr::ToolMode::Hotspots, typeid(vdr::HotspotsMouseHandler)},
        {vdr::ToolMode::Graphics, typeid(vdr::GraphicsMouseHandler)},
        {vdr::ToolMode::HdrToneMapping, typeid(vdr::ScrollMouseHandler)},
        {vdr::ToolMode::PostProcessing, typeid(vdr::ScrollMouseHandler)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        window.setToolMode(c.mode);
        const BaseMouseHandler& tool = *window.mouseHandler;
        EXPECT_EQ(typeid(tool), c.tool);
    }
    const BaseMouseHandler* before = window.mouseHandler.get();
    window.setToolMode(vdr::ToolMode::Horizon3D);
    EXPECT_EQ(window.mouseHandler.get(), before);
}

TEST_F(ViewTools, APressOnTheHelpBoxNeverReachesTheTool)
{
    MDIChildWin& window = open(vdr::ToolMode::ImageSelection);
    vdr::PreviewOverlay& overlay = window.renderer->overlay;
    overlay.enabled = true;
    overlay.document = window.document();
    overlay.renderBox();
    const int bx = viewport()->width() - 3;
    int by = -1;
    for (int y = 0; y < 300 && by < 0; ++y)
        if (overlay.hitHelpBox(bx, y))
            by = y;
    ASSERT_GE(by, 0);
    select({true, false, false});
    const bool collapsedBefore = overlay.collapsed;
    press(bx, by);
    EXPECT_TRUE(overlay.clicked);
    EXPECT_NE(overlay.collapsed, collapsedBefore);
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
    calls() = ToolCalls{};
    move(100, 50);
    move(250, 50);
    const int32_t expected = overlay.collapsed ? vdr::CursorWhatsThis : vdr::CursorPointingHand;
    EXPECT_EQ(calls().cursors, (std::vector<int32_t>{expected, expected}));
    EXPECT_TRUE(calls().statuses.empty());
    EXPECT_EQ(window.viewState->insertIndex, -1);
    release(250, 50);
    EXPECT_FALSE(overlay.clicked);
    EXPECT_EQ(selection(), (std::vector<bool>{true, false, false}));
}

// ---- The scroll tool

TEST_F(ViewTools, TheScrollToolShowsPanAndTiltUnderThePointer)
{
    MDIChildWin& window = open(vdr::ToolMode::None, 2, 1800, 1800);
    auto& pano = static_cast<vdr::singlerow::PanoramaSingleRow&>(*window.panorama());
    pano.options->layout.fullCircle = 1;
    pano.options->layout.spherical = 1;
    pano.horizon = 0.5;
    pano.angleRange.extent[0] = 0.0;
    pano.angleRange.extent[1] = 360.0;
    auto& tool = dynamic_cast<vdr::ScrollMouseHandler&>(*window.mouseHandler);
    EXPECT_EQ(tool.angleText(900, 1000), L"pan: 90.00°, tilt: 10.00°");
    EXPECT_EQ(tool.angleText(3599, 900).substr(0, 11), L"pan: 359.90");
    EXPECT_EQ(tool.angleText(3600, 900), L"pan: -, tilt: -");
    EXPECT_EQ(tool.angleText(10, -1), L"pan: -, tilt: -");
    pano.options->layout.spherical = 0;
    EXPECT_EQ(tool.angleText(900, 900 + 573), L"pan: 90.00°, tilt: 45.00°");

    // Dragging keeps the pressed content point under the pointer.
    scrollRecord().value = {30, 100};
    press(50, 60);
    EXPECT_EQ(window.viewState->dragX, 150);
    EXPECT_EQ(window.viewState->dragY, 90);
    calls() = ToolCalls{};
    move(40, 70);
    EXPECT_EQ(scrollRecord().value[1], 110);
    EXPECT_EQ(scrollRecord().value[0], 20);
    EXPECT_EQ(calls().cursors, (std::vector<int32_t>{vdr::CursorPointingHand}));
    ASSERT_EQ(calls().statuses.size(), 1u);
    release(40, 70);
    EXPECT_EQ(window.viewState->dragX, INT_MAX);
    EXPECT_EQ(window.viewState->dragY, INT_MAX);
}

TEST_F(ViewTools, InDocumentModeTheScrollToolEmptiesTheStatus)
{
    shown_ = new MDIChildWin(korvane::test::guiMainWindow().mdiArea, L"Dokument", vdr::kPanoramaPlanar);
    korvane::test::addTestImages(*shown_->panorama(), 1, 100, 100);
    shown_->show();
    shown_->createViews();
    shown_->setToolMode(vdr::ToolMode::None);
    ASSERT_EQ(shown_->panorama()->kind, vdr::kPanoramaPlanar);
    calls() = ToolCalls{};
    move(20, 20, Qt::NoButton);
    ASSERT_EQ(calls().statuses.size(), 1u);
    EXPECT_EQ(calls().statuses[0], L"");
}

// ---- The image-selection tool
// Three 160 x 120 images: rows at x 4..164, 180..340, 356..516, y 4..124.

TEST_F(ViewTools, ClicksSelectTogglesAndRangesInTheImageRow)
{
    struct Case {
        const char* name;
        std::vector<bool> before;
        int32_t current;
        QPoint at;
        Qt::KeyboardModifiers mods;
        std::vector<bool> after;
        int32_t currentAfter;
    } const cases[] = {
        {"plain on the second", {true, false, true}, 0, {200, 50}, Qt::NoModifier, {false, true, false}, 1},
        {"empty space", {true, true, false}, 1, {172, 50}, Qt::NoModifier, {false, false, false}, -1},
        {"below the row", {true, false, false}, 0, {100, 200}, Qt::NoModifier, {false, false, false}, -1},
        {"Ctrl on the only selected", {false, true, false}, 1, {200, 50}, Qt::ControlModifier, {false, false, false}, -1},
        {"Ctrl adds", {true, false, false}, 0, {400, 50}, Qt::ControlModifier, {true, false, true}, 2},
        {"Shift from an unselected current", {false, false, false}, 0, {400, 50}, Qt::ShiftModifier,
         {false, false, true}, 0},
        {"Shift from the selected current", {true, false, false}, 0, {400, 50}, Qt::ShiftModifier,
         {true, true, true}, 0},
    };
    MDIChildWin& window = open(vdr::ToolMode::ImageSelection);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.before);
        controller().currentIndex = c.current;
        press(c.at.x(), c.at.y(), c.mods);
        release(c.at.x(), c.at.y(), c.mods);
        EXPECT_EQ(selection(), c.after);
        EXPECT_EQ(controller().currentIndex, c.currentAfter);
        EXPECT_EQ(window.viewState->insertIndex, -1);
    }
}

TEST_F(ViewTools, AClickThatChangesNothingAsksForNoRepaint)
{
    MDIChildWin& window = open(vdr::ToolMode::ImageSelection);
    select({false, false, false});
    controller().currentIndex = -1;
    calls() = ToolCalls{};
    RepaintRect rect;
    window.mouseHandler->mousePress(172, 50, rect, 0, vdr::ButtonLeft);
    EXPECT_TRUE(vdr::isEmptyRepaint(rect));
    EXPECT_EQ(calls().workflowRefreshes, 0);
    select({true, false, false});
    controller().currentIndex = 0;
    window.mouseHandler->mousePress(200, 50, rect, 0, vdr::ButtonLeft);
    EXPECT_EQ(rect.left, 2);
    EXPECT_EQ(rect.right, 342);
    EXPECT_EQ(calls().workflowRefreshes, 1);
}

TEST_F(ViewTools, DraggingSelectedImagesMovesThemToTheGap)
{
    struct Case {
        const char* name;
        int pressX;
        std::vector<int> moves;
        int32_t insert;
        uint8_t dragging;
        // Where each image came from, after the release.
        std::vector<int32_t> orderAfter;
    } const cases[] = {
        {"shorter than the threshold", 30, {39}, -1, 0, {0, 1, 2}},
        {"over the right half of the last", 30, {60, 500}, 3, 1, {1, 2, 0}},
        {"over the left half of the second", 30, {60, 190}, 1, 1, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete shown_;
        shown_ = nullptr;
        MDIChildWin& window = open(vdr::ToolMode::ImageSelection);
        controller().enabled = 1;
        std::vector<vdr::InputImage*> original(images().begin(), images().end());
        press(c.pressX, 50);
        ASSERT_EQ(selection(), (std::vector<bool>{true, false, false}));
        for (int x : c.moves)
            move(x, 50);
        EXPECT_EQ(window.viewState->insertIndex, c.insert);
        EXPECT_EQ(controller().dragging, c.dragging);
        release(c.moves.back(), 50);
        EXPECT_EQ(controller().dragging, 0);
        EXPECT_EQ(window.viewState->insertIndex, -1);
        std::vector<int32_t> order;
        for (vdr::InputImage* image : images())
            order.push_back(int32_t(std::find(original.begin(), original.end(), image) - original.begin()));
        EXPECT_EQ(order, c.orderAfter);
    }
}

TEST_F(ViewTools, ImagesAreNotReorderedWhileTheOrderIsFixed)
{
    MDIChildWin& window = open(vdr::ToolMode::ImageSelection);
    controller().enabled = 0;
    vdr::InputImage* first = images()[0];
    press(30, 50);
    move(500, 50);
    EXPECT_EQ(window.viewState->insertIndex, -1);
    release(500, 50);
    EXPECT_EQ(images()[0], first);
    EXPECT_EQ(calls().statuses.back(), L"Mehrere Bilder durch linke Maustaste + Umschalt- oder Strg-Taste markieren");
    EXPECT_EQ(calls().cursors.back(), vdr::CursorArrowPlain);
}

// ---- The exposure tool

TEST_F(ViewTools, AClickOnAnotherImageMakesItTheExposurePanelsImage)
{
    MDIChildWin& window = open(vdr::ToolMode::Exposure);
    (void)window;
    controller().currentIndex = 0;
    struct Case {
        QPoint at;
        std::vector<std::array<int32_t, 3>> items;
        int32_t cursor;
    } const cases[] = {
        {{50, 50}, {}, vdr::CursorPointingHand},
        {{160, 50}, {}, vdr::CursorPointingHand}, // the shared edge belongs to the current image
        {{200, 50}, {{1, 1, 0}}, vdr::CursorPointingHand},
        {{400, 119}, {{2, 1, 0}}, vdr::CursorPointingHand},
        {{550, 50}, {}, vdr::CursorArrow},
        {{50, 200}, {}, vdr::CursorArrow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        calls() = ToolCalls{};
        move(c.at.x(), c.at.y(), Qt::NoButton);
        press(c.at.x(), c.at.y());
        release(c.at.x(), c.at.y());
        EXPECT_EQ(calls().toolItems, c.items);
        EXPECT_EQ(calls().cursors, (std::vector<int32_t>{c.cursor}));
    }
}

// ---- The horizon tool

TEST_F(ViewTools, TheHorizonFollowsThePointerOnlyWhileItIsMarkedAsSet)
{
    MDIChildWin& window = open(vdr::ToolMode::FocalLength, 2, 100, 100);
    vdr::PanoramaOptions& options = *window.panorama()->options;
    struct Case {
        bool set;
        int y;
        double horizon;
    } const cases[] = {{false, 30, 0.5}, {true, 30, 0.3}, {true, -40, 0.0}, {true, 250, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set << " " << c.y);
        options.layout.layoutFlagA = c.set ? 1 : 0;
        options.layout.angleParameter = 0.5;
        RepaintRect rect;
        window.mouseHandler->mousePress(10, c.y, rect, vdr::MouseLeftButton, vdr::ButtonLeft);
        EXPECT_FALSE(vdr::isEmptyRepaint(rect));
        EXPECT_LE(rect.top, std::min(49, std::clamp(c.y, 0, 100)) - 3);
        EXPECT_GE(rect.bottom, std::max(49, std::clamp(c.y, 0, 99)) + 2);
        EXPECT_EQ(rect.right, 201);
        EXPECT_DOUBLE_EQ(options.layout.angleParameter, c.horizon);
        RepaintRect none;
        window.mouseHandler->mouseRelease(10, c.y, none, 0, vdr::ButtonLeft);
        EXPECT_EQ(window.viewState->dragY, INT_MAX);
    }
}

// ---- The overlap alignment tool
// Two 1000 x 1000 images overlapping by 100, the view scrolled by 500, so
// the overlap lies at viewport x 400..500.

class AlignTool : public ViewTools {
protected:
    MDIChildWin& openPair()
    {
        MDIChildWin& window = open(vdr::ToolMode::Alignment, 2, 1000, 1000);
        images()[1]->workImage->positionX = 900;
        korvane::test::addTestPairs(static_cast<vdr::singlerow::PanoramaSingleRow&>(*window.panorama()), 100);
        controller().currentIndex = 0;
        scrollRecord().value = {0, 500};
        saved_.stitch = vdr::appSettings.stitch;
        vdr::appSettings.stitch.minOverlap = 10;
        vdr::appSettings.stitch.maxOverlap = 85;
        vdr::appSettings.stitch.maxVertOffset = 10;
        return window;
    }
    void TearDown() override
    {
        vdr::appSettings.stitch = saved_.stitch;
        ViewTools::TearDown();
    }
    vdr::PanoImage& right() { return *images()[1]->workImage; }
    struct {
        vdr::AppSettings::Stitch stitch;
    } saved_;
};

TEST_F(AlignTool, DraggingTheRightImageKeepsOverlapAndOffsetInTheirLimits)
{
    struct Case {
        QPoint to;
        int32_t overlap;
        int32_t offset;
    } const cases[] = {
        {{460, 53}, 90, 3},     // follows the pointer
        {{990, 50}, 17, 0},     // min(100, 16) + 1
        {{-400, 50}, 850, 0},   // 85 % of 1000
        {{450, 900}, 100, 100}, // 10 % of 1000
        {{450, -900}, 100, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x() << "," << c.to.y());
        delete shown_;
        shown_ = nullptr;
        MDIChildWin& window = openPair();
        press(450, 50);
        auto& tool = dynamic_cast<vdr::AlignMouseHandler&>(*window.mouseHandler);
        EXPECT_TRUE(tool.dragging);
        calls() = ToolCalls{};
        move(c.to.x(), c.to.y());
        EXPECT_EQ(right().overlapWidth, c.overlap);
        EXPECT_EQ(right().offsetY, c.offset);
        EXPECT_EQ(calls().cursors, (std::vector<int32_t>{vdr::CursorMoveAll}));
        release(c.to.x(), c.to.y());
        EXPECT_FALSE(tool.dragging);
        EXPECT_EQ(window.viewState->dragX, INT_MAX);
    }
}

TEST_F(AlignTool, APressOutsideEveryOverlapChangesNothing)
{
    MDIChildWin& window = openPair();
    press(100, 50);
    auto& tool = dynamic_cast<vdr::AlignMouseHandler&>(*window.mouseHandler);
    EXPECT_FALSE(tool.dragging);
    move(150, 80);
    EXPECT_EQ(right().overlapWidth, 100);
    EXPECT_EQ(right().offsetY, 0);
    EXPECT_TRUE(calls().toolItems.empty());
    EXPECT_EQ(calls().cursors.back(), vdr::CursorArrow);
    release(150, 80);
}

// ---- The detail-tile and blend-zone tools
// Three 160 x 120 images overlapping by 40: pair 0 at x 120..160, pair 1 at
// 240..280; pair 0's tiles at x 120..140 and 140..160 over rows 0..50, and
// 120..160 over rows 50..104.

class PairTools : public ViewTools {
protected:
    MDIChildWin& openPairs(int32_t mode)
    {
        MDIChildWin& window = open(mode, 3, 160, 120);
        for (int32_t i = 0; i < 3; ++i)
            images()[size_t(i)]->workImage->positionX = i * 120;
        korvane::test::addTestPairs(single(), 40);
        pair().tiles = {{0, 0, 20, 50, 0, 0}, {20, 0, 40, 50, 0, 0}, {0, 50, 40, 104, 0, 0}};
        controller().currentIndex = 0;
        calls() = ToolCalls{};
        return window;
    }
    vdr::singlerow::PanoramaSingleRow& single()
    {
        return static_cast<vdr::singlerow::PanoramaSingleRow&>(*shown_->panorama());
    }
    vdr::singlerow::PairDetails& pair(size_t i = 0) { return *single().pairs[i]; }
};

TEST_F(PairTools, ClicksSelectDetailTilesAndCtrlOnlyAdds)
{
    struct Case {
        const char* name;
        std::vector<int32_t> before;
        QPoint at;
        Qt::KeyboardModifiers mods;
        std::vector<int32_t> afterPress;
        std::vector<int32_t> afterRelease;
    } const cases[] = {
        {"Ctrl on a selected tile", {0, 1, 2}, {125, 10}, Qt::ControlModifier, {0, 1, 2}, {0, 1, 2}},
        {"Ctrl adds in order", {2}, {125, 10}, Qt::ControlModifier, {0, 2}, {0, 2}},
        {"plain on one of three", {0, 1, 2}, {150, 10}, Qt::NoModifier, {0, 1, 2}, {1}},
        {"plain on an unselected", {0}, {130, 80}, Qt::NoModifier, {2}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete shown_;
        shown_ = nullptr;
        MDIChildWin& window = openPairs(vdr::ToolMode::Details);
        pair().selectedTiles = c.before;
        press(c.at.x(), c.at.y(), c.mods);
        EXPECT_EQ(pair().selectedTiles, c.afterPress);
        release(c.at.x(), c.at.y(), c.mods);
        EXPECT_EQ(pair().selectedTiles, c.afterRelease);
        EXPECT_FALSE(dynamic_cast<vdr::DetailsMouseHandler&>(*window.mouseHandler).dragging);
    }
}

TEST_F(PairTools, DraggingSelectedTilesChangesEachDisplacement)
{
    MDIChildWin& window = openPairs(vdr::ToolMode::Details);
    pair().selectedTiles = {0, 1, 2};
    press(130, 20);
    move(135, 18);
    for (const auto& tile : pair().tiles) {
        EXPECT_EQ(tile.dx, -5);
        EXPECT_EQ(tile.dy, 2);
    }
    EXPECT_EQ(calls().cursors.back(), vdr::CursorMoveAll);
    release(135, 18);
    EXPECT_EQ(pair().selectedTiles, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(window.viewState->dragX, INT_MAX);
}

TEST_F(PairTools, APressOnNoTileOrAnotherOverlap)
{
    MDIChildWin& window = openPairs(vdr::ToolMode::Details);
    auto& tool = dynamic_cast<vdr::DetailsMouseHandler&>(*window.mouseHandler);
    pair().tiles.resize(1);
    pair().selectedTiles = {0};
    press(150, 100);
    EXPECT_EQ(tool.pressedTile, -1);
    EXPECT_EQ(pair().selectedTiles, (std::vector<int32_t>{0}));
    release(150, 100);
    press(260, 50);
    EXPECT_EQ(calls().toolItems, (std::vector<std::array<int32_t, 3>>{{1, 1, 0}}));
    release(260, 50);
}

TEST_F(PairTools, BlendEdgesStopAtEachOtherAndAtTheOverlap)
{
    struct Case {
        const char* name;
        int32_t start, end;
        int pressX, moveX;
        int32_t startAfter, endAfter;
    } const cases[] = {
        {"start past the end", 10, 30, 130, 170, 29, 30},
        {"start before the overlap", 10, 30, 131, 50, 0, 30},
        {"end past the overlap", 10, 30, 150, 200, 10, 40},
        {"end before the start", 10, 30, 149, 100, 10, 11},
        {"close edges, right of the start", 20, 22, 141, 145, 20, 25},
        {"close edges, on the start", 20, 22, 140, 135, 15, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete shown_;
        shown_ = nullptr;
        MDIChildWin& window = openPairs(vdr::ToolMode::Blending);
        pair().blendStart = c.start;
        pair().blendEnd = c.end;
        press(c.pressX, 50);
        move(c.moveX, 50);
        EXPECT_EQ(pair().blendStart, c.startAfter);
        EXPECT_EQ(pair().blendEnd, c.endAfter);
        EXPECT_EQ(calls().cursors.back(), vdr::CursorSizeHorizontal);
        RepaintRect rect;
        window.mouseHandler->mouseRelease(c.moveX, 50, rect, 0, vdr::ButtonLeft);
        EXPECT_FALSE(vdr::isEmptyRepaint(rect));
        EXPECT_FALSE(dynamic_cast<vdr::BlendMouseHandler&>(*window.mouseHandler).changed);
    }
}

TEST_F(PairTools, AReleaseWithoutAnEditDoesNotBlendAgain)
{
    MDIChildWin& window = openPairs(vdr::ToolMode::Blending);
    pair().blendStart = 10;
    pair().blendEnd = 30;
    press(100, 50);
    move(110, 50);
    RepaintRect rect;
    window.mouseHandler->mouseRelease(110, 50, rect, 0, vdr::ButtonLeft);
    EXPECT_TRUE(vdr::isEmptyRepaint(rect));
    EXPECT_EQ(pair().blendStart, 10);
    EXPECT_EQ(pair().blendEnd, 30);
    // A press in the other pair's blend zone makes it current.
    pair(1).blendStart = 0;
    pair(1).blendEnd = 40;
    press(260, 50);
    EXPECT_EQ(calls().toolItems, (std::vector<std::array<int32_t, 3>>{{1, 1, 0}}));
}

// ---- The crop tool
// The crop rectangle (20, 20)..(220, 100) over three 160 x 120 images.

class CropTool : public ViewTools {
protected:
    MDIChildWin& openCrop(bool fullCircle = false)
    {
        MDIChildWin& window = open(vdr::ToolMode::Render, 3, 160, 120);
        single().options->layout.fullCircle = fullCircle ? 1 : 0;
        setQuad(20, 20, 220, 100);
        calls() = ToolCalls{};
        return window;
    }
    vdr::singlerow::PanoramaSingleRow& single()
    {
        return static_cast<vdr::singlerow::PanoramaSingleRow&>(*shown_->panorama());
    }
    void setQuad(double l, double t, double r, double b)
    {
        auto& q = single().cropQuad;
        q[0] = {l, t};
        q[1] = {r, t};
        q[2] = {r, b};
        q[3] = {l, b};
    }
    // Left, top, right, bottom of the (unrotated) quad.
    std::array<double, 4> box()
    {
        auto& q = single().cropQuad;
        return {q[0].x, q[0].y, q[2].x, q[2].y};
    }
    vdr::CropMouseHandler& tool() { return dynamic_cast<vdr::CropMouseHandler&>(*shown_->mouseHandler); }
};

TEST_F(CropTool, EdgesDraggedPastTheirOppositeContinueAsIt)
{
    struct Case {
        const char* name;
        QPoint at;
        int32_t mode;
        int32_t cursor;
        std::vector<QPoint> moves;
        int32_t modeAfter;
        std::array<double, 4> box;
    } const cases[] = {
        {"top down", {100, 21}, 1, vdr::CursorSizeVertical, {{100, 51}}, 1, {20, 50, 220, 100}},
        {"top past the bottom", {100, 20}, 1, vdr::CursorSizeVertical, {{100, 150}, {100, 160}}, 3,
         {20, 100, 220, 160}},
        {"bottom past the top", {100, 100}, 3, vdr::CursorSizeVertical, {{100, 10}}, 1, {20, 10, 220, 20}},
        {"right past the left", {220, 60}, 2, vdr::CursorSizeHorizontal, {{0, 60}, {5, 60}}, 4, {5, 20, 20, 100}},
        {"left in", {19, 60}, 4, vdr::CursorSizeHorizontal, {{49, 60}}, 4, {50, 20, 220, 100}},
        {"top-left corner", {22, 21}, 5, vdr::CursorRotate, {}, 5, {20, 20, 220, 100}},
        {"bottom-right corner", {219, 99}, 8, vdr::CursorRotate, {}, 8, {20, 20, 220, 100}},
        {"nothing", {100, 60}, 0, -1, {{120, 70}}, 0, {20, 20, 220, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete shown_;
        shown_ = nullptr;
        openCrop();
        press(c.at.x(), c.at.y());
        EXPECT_EQ(tool().dragMode, c.mode);
        if (c.cursor >= 0)
            EXPECT_EQ(calls().cursors, (std::vector<int32_t>{c.cursor}));
        else
            EXPECT_TRUE(calls().cursors.empty());
        for (const QPoint& p : c.moves)
            move(p.x(), p.y());
        EXPECT_EQ(tool().dragMode, c.modeAfter);
        EXPECT_EQ(box(), c.box);
        release(c.at.x(), c.at.y());
        EXPECT_EQ(tool().dragMode, 0);
        EXPECT_EQ(shown_->viewState->dragX, INT_MAX);
    }
}

TEST_F(CropTool, ACornerDragTurnsTheRectangle)
{
    openCrop();
    press(220, 20);
    EXPECT_EQ(tool().dragMode, vdr::CropMouseHandler::DragTopRight);
    move(220, 40);
    const auto& q = single().cropQuad;
    EXPECT_GT(q[1].y, q[0].y);
    // Still a rectangle: the left edge perpendicular to the top.
    const double dot = (q[1].x - q[0].x) * (q[3].x - q[0].x) + (q[1].y - q[0].y) * (q[3].y - q[0].y);
    EXPECT_NEAR(dot, 0.0, 1e-6);
}

TEST_F(CropTool, InShiftModeCornersAreEdgesAndTheStartColumnStaysOnTheTopEdge)
{
    openCrop(true);
    ASSERT_TRUE(tool().shiftMode());
    press(21, 21);
    EXPECT_EQ(tool().dragMode, vdr::CropMouseHandler::DragTop);
    EXPECT_EQ(calls().cursors, (std::vector<int32_t>{vdr::CursorSizeVertical}));
    release(21, 21);

    single().outputShift = 50;
    press(70, 60);
    EXPECT_EQ(tool().dragMode, vdr::CropMouseHandler::DragLeft);
    EXPECT_EQ(single().outputShift, 50);
    move(90, 60);
    EXPECT_EQ(single().outputShift, 70);
    move(400, 60);
    EXPECT_EQ(single().outputShift, 200);
    move(-50, 60);
    EXPECT_EQ(single().outputShift, 0);
    EXPECT_EQ(box(), (std::array<double, 4>{20, 20, 220, 100}));
    release(-50, 60);

    // A press on the left edge off the start column starts the circle there.
    single().outputShift = 50;
    RepaintRect rect;
    tool().mousePress(20, 60, rect, vdr::MouseLeftButton, vdr::ButtonLeft);
    EXPECT_EQ(single().outputShift, 0);
    EXPECT_EQ(rect.right, viewport()->width());
    EXPECT_EQ(calls().statuses.empty(), false);
    EXPECT_EQ(calls().statuses.back(), L"Sie können an den Kanten die Größe des auszuschneidenden Bereichs ändern bzw. "
                                       L"die Mitte verschieben.");
}

TEST_F(CropTool, HoverCursorsFollowTheEdges)
{
    openCrop();
    struct Case {
        QPoint at;
        int32_t cursor;
    } const cases[] = {{{100, 22}, vdr::CursorSizeVertical}, {{218, 60}, vdr::CursorSizeHorizontal},
                       {{20, 100}, vdr::CursorRotate}, {{100, 60}, vdr::CursorArrow}};
    for (const Case& c : cases) {
        calls() = ToolCalls{};
        move(c.at.x(), c.at.y(), Qt::NoButton);
        EXPECT_EQ(calls().cursors, (std::vector<int32_t>{c.cursor})) << c.at.x() << "," << c.at.y();
    }
}

// ---- The hotspot tool
// Three 160 x 120 images side by side: a 480 x 120 panorama.

class HotspotTool : public ViewTools {
protected:
    MDIChildWin& openHotspots()
    {
        MDIChildWin& window = open(vdr::ToolMode::Hotspots, 3, 160, 120);
        if (!window.panorama()->hotspots)
            window.panorama()->hotspots = std::make_unique<vdr::HotspotSet>();
        savedLastUsed_ = vdr::hotspotsLastUsed;
        calls() = ToolCalls{};
        return window;
    }
    void TearDown() override
    {
        if (shown_)
            vdr::hotspotsLastUsed = savedLastUsed_;
        ViewTools::TearDown();
    }
    vdr::HotspotSet& set() { return *shown_->panorama()->hotspots; }
    vdr::HotspotsMouseHandler& tool() { return dynamic_cast<vdr::HotspotsMouseHandler&>(*shown_->mouseHandler); }
    // A free-form polygon through the normalised points.
    vdr::HotspotEntry* polygon(std::vector<std::pair<double, double>> points, bool drawing = false)
    {
        auto entry = std::make_unique<vdr::HotspotEntry>();
        entry->kind = 5;
        entry->drawing = drawing ? 1 : 0;
        entry->points = new vdr::NodeList;
        for (auto [x, y] : points) {
            auto* node = new vdr::NodeList::Node;
            node->x = x;
            node->y = y;
            entry->points->append(node);
        }
        vdr::HotspotEntry* raw = entry.get();
        set().add(std::move(entry));
        return raw;
    }
    std::array<std::wstring, 4> savedLastUsed_;
};

TEST_F(HotspotTool, PlacingCreatesA128PixelHotspotAtThePress)
{
    openHotspots();
    tool().pendingKind = 7;
    tool().placeFlag = 1;
    press(240, 60);
    ASSERT_EQ(set().items.size(), 1u);
    const vdr::HotspotEntry& placed = *set().items[0];
    EXPECT_EQ(set().current, &placed);
    EXPECT_EQ(placed.kind, 7);
    EXPECT_DOUBLE_EQ(placed.width, 128.0 / 480.0);
    EXPECT_DOUBLE_EQ(placed.height, 1.0); // 128 / 120, at most the whole height
    EXPECT_DOUBLE_EQ(placed.x, 0.5);
    EXPECT_DOUBLE_EQ(placed.y, 0.5);
    EXPECT_EQ(placed.lineColour, 0xffa040);
    EXPECT_EQ(placed.hoverColour, 0xffff00);
    EXPECT_EQ(placed.transitions, 3);
    EXPECT_EQ(tool().pendingKind, -1);
    EXPECT_EQ(tool().placeFlag, 0);
    release(240, 60);
}

TEST_F(HotspotTool, ABitmapAbove1024PixelsIsRefusedAndLeavesTheLastUsedList)
{
    openHotspots();
    const QString path = QDir::temp().filePath(QStringLiteral("korvane-wide-%1.png").arg(QCoreApplication::applicationPid()));
    QImage wide(1100, 8, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(path));
    const std::wstring name = path.toStdWString();
    vdr::hotspotsLastUsed = {L"[\"" + name + L"\",-1,-1]", L"[\"\",-1,-1]", L"[\"\",-1,-1]", L"[\"\",-1,-1]"};
    tool().pendingKind = 6;
    tool().pendingName = name;
    press(240, 60);
    QFile::remove(path);
    EXPECT_TRUE(set().items.empty());
    ASSERT_EQ(calls().boxes.size(), 1u);
    EXPECT_NE(calls().boxes[0].find(L"1024"), std::wstring::npos);
    for (const std::wstring& entry : vdr::hotspotsLastUsed)
        EXPECT_EQ(entry.find(name), std::wstring::npos);
    EXPECT_EQ(tool().pendingKind, -1);
    EXPECT_TRUE(tool().pendingName.empty());
}

TEST_F(HotspotTool, FocusLossForgetsThePendingStyle)
{
    openHotspots();
    QApplication::setOverrideCursor(Qt::CrossCursor);
    tool().pendingKind = 7;
    tool().pendingName = L":/hotspots/pin.png";
    tool().pendingAnchor[0] = 3;
    RepaintRect rect;
    tool().focusOut(rect);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(tool().pendingKind, -1);
    EXPECT_TRUE(tool().pendingName.empty());
    EXPECT_EQ(tool().pendingAnchor[0], -1);
    press(240, 60);
    EXPECT_TRUE(set().items.empty());
}

TEST_F(HotspotTool, DrawingAPolygonEndsWithADoubleClickThatDropsASinglePoint)
{
    openHotspots();
    vdr::HotspotEntry* drawn = polygon({{0.1, 0.1}}, true);
    set().current = drawn;
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    EXPECT_TRUE(set().items.empty());
    EXPECT_EQ(set().current, nullptr);

    drawn = polygon({{0.1, 0.1}}, true);
    set().current = drawn;
    press(96, 60);
    move(120, 60);
    release(120, 60);
    ASSERT_EQ(drawn->points->count, 3);
    EXPECT_EQ(calls().cursors.back(), vdr::CursorCross);
    RepaintRect rect;
    tool().mouseDoubleClick(120, 60, rect);
    EXPECT_FALSE(vdr::isEmptyRepaint(rect));
    ASSERT_EQ(set().items.size(), 1u);
    EXPECT_EQ(drawn->drawing, 0);
}

TEST_F(HotspotTool, TheRubberBandErasesItsOwnLine)
{
    MDIChildWin& window = openHotspots();
    vdr::HotspotEntry* drawn = polygon({{0.1, 0.5}}, true);
    set().current = drawn;
    viewport()->grab();
    const QImage before = window.canvas->paintCanvas->buffer.copy();
    move(200, 30, Qt::NoButton);
    move(220, 40, Qt::NoButton);
    EXPECT_DOUBLE_EQ(set().lastPoint[0], 220.0 / 480.0);
    RepaintRect rect;
    tool().focusOut(rect);
    EXPECT_EQ(set().lastPoint[0], 2147483647.0);
    EXPECT_FALSE(window.canvas->markerPending);
    EXPECT_TRUE(window.canvas->paintCanvas->buffer == before);
    EXPECT_TRUE(set().items.empty()); // a single point is no polygon
}

TEST_F(HotspotTool, ClicksSelectByTheBoundingBoxAndClearOutsideEveryHotspot)
{
    openHotspots();
    vdr::HotspotEntry* triangle = polygon({{0.1, 0.1}, {0.3, 0.1}, {0.1, 0.9}});
    set().current = nullptr;
    // (120, 100) lies outside the triangle but inside its bounding box.
    RepaintRect rect;
    tool().mousePress(130, 100, rect, vdr::MouseLeftButton, vdr::ButtonLeft);
    EXPECT_EQ(set().current, triangle);
    EXPECT_FALSE(vdr::isEmptyRepaint(rect));
    tool().mouseRelease(130, 100, rect, 0, vdr::ButtonLeft);
    RepaintRect cleared;
    tool().mousePress(400, 60, cleared, vdr::MouseLeftButton, vdr::ButtonLeft);
    EXPECT_EQ(set().current, nullptr);
    EXPECT_LE(cleared.left, 48 - 5);
    EXPECT_GE(cleared.right, 144 + 5);
}

TEST_F(HotspotTool, PolygonHandlesResizeWithTheirCursors)
{
    struct Case {
        int handle;
        QPoint at;
        int32_t cursor;
    } const cases[] = {
        {0, {48, 12}, vdr::CursorSizeTopLeft},     {1, {144, 12}, vdr::CursorSizeBottomLeft},
        {2, {144, 108}, vdr::CursorSizeTopLeft},   {3, {48, 108}, vdr::CursorSizeBottomLeft},
        {4, {48, 60}, vdr::CursorSizeHorizontal},  {5, {96, 12}, vdr::CursorSizeVertical},
        {6, {144, 60}, vdr::CursorSizeHorizontal}, {7, {96, 108}, vdr::CursorSizeVertical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        delete shown_;
        shown_ = nullptr;
        openHotspots();
        vdr::HotspotEntry* box = polygon({{0.1, 0.1}, {0.3, 0.1}, {0.3, 0.9}, {0.1, 0.9}});
        set().current = box;
        press(c.at.x(), c.at.y());
        EXPECT_EQ(tool().resizeHandle, c.handle);
        calls() = ToolCalls{};
        move(c.at.x() - 10, c.at.y() - 5);
        EXPECT_EQ(calls().cursors, (std::vector<int32_t>{c.cursor}));
        release(c.at.x() - 10, c.at.y() - 5);
        EXPECT_EQ(tool().resizeHandle, -1);
        double b[4];
        vdr::hotspotBounds(*box, b);
        const bool movesLeft = c.handle == 0 || c.handle == 3 || c.handle == 4;
        const bool movesRight = c.handle == 1 || c.handle == 2 || c.handle == 6;
        EXPECT_NEAR(b[0] * 480, movesLeft ? 38 : 48, 0.01);
        EXPECT_NEAR(b[2] * 480, movesRight ? 134 : 144, 0.01);
    }
}

TEST_F(HotspotTool, AnEdgeDragScalesAPerspectiveBitmapWithinTheFieldOfView)
{
    openHotspots();
    auto entry = vdr::createHotspot(0.5, 0.5, 0.1, 0.1, 7, 0, 0, 0, L"");
    ASSERT_NE(entry, nullptr);
    entry->kind = 6;
    entry->embedded = 1;
    entry->embeddedWidth = 0.1f;
    vdr::HotspotEntry* bitmap = entry.get();
    set().add(std::move(entry));
    set().current = bitmap;
    shown_->panorama()->angleRange.extent[0] = 0.0;
    shown_->panorama()->angleRange.extent[1] = 360.0;
    vdr::HotspotsMouseHandler& t = tool();
    t.dragging = true;
    t.zone = 2;
    t.pressX = 0.55;
    t.pressY = 0.5;
    t.pressScale = 0.1;
    RepaintRect rect;
    t.mouseMove(int(0.6 * 480), 60, rect, vdr::MouseLeftButton);
    EXPECT_NEAR(bitmap->embeddedWidth, 0.2, 1e-6);
    t.mouseMove(int(0.95 * 480), 60, rect, vdr::MouseLeftButton);
    EXPECT_NEAR(bitmap->embeddedWidth, 140.0 / 360.0, 1e-6);
}

TEST(HotspotEdgeCursor, FollowsTheNearestEdgeAndTheRotation)
{
    struct Case {
        double bx, by, rotation;
        int32_t cursor;
    } const cases[] = {
        {50, 99, 0, 5}, {50, 1, 0, 5}, {99, 50, 0, 4}, {1, 50, 0, 4}, {50, 99, 45, 7}, {50, 99, -45, 6},
        {99, 50, 90, 5}, {50, 99, 350, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vdr::HotspotsMouseHandler::documentEdgeCursor(c.bx, c.by, 100, 100, c.rotation), c.cursor)
            << c.bx << "," << c.by << " " << c.rotation;
}

TEST(HotspotHitTest, TheTopmostItemWinsAndBitmapsAskThePicker)
{
    vdr::HotspotSet hotspots;
    auto add = [&](double x, double y, int32_t embedded) {
        auto entry = vdr::createHotspot(x, y, 0.1, 0.1, 7, 0, 0, 0, L"");
        entry->embedded = embedded;
        vdr::HotspotEntry* raw = entry.get();
        hotspots.add(std::move(entry));
        return raw;
    };
    vdr::HotspotEntry* lower = add(0.5, 0.5, 0);
    vdr::HotspotEntry* upper = add(0.52, 0.5, 0);
    const double range[4] = {0, 360, -90, 90};
    double bx = 0, by = 0;
    int asked = 0;
    auto picker = [&](vdr::InputImage&, double& x, double& y) {
        ++asked;
        x = 7;
        y = 9;
        return true;
    };
    EXPECT_EQ(hotspots.hotspotAt(range, 4, picker, 500, 500, 1000, 1000, 1.0, bx, by), upper);
    EXPECT_EQ(bx, -1);
    EXPECT_EQ(hotspots.hotspotAt(range, 4, picker, 470, 500, 1000, 1000, 1.0, bx, by), lower);
    EXPECT_EQ(hotspots.hotspotAt(range, 4, picker, 900, 100, 1000, 1000, 1.0, bx, by), nullptr);
    EXPECT_EQ(asked, 0);
    // A bitmap placed on the panorama (kind 6) is the picker's to hit.
    vdr::HotspotEntry* placed = add(0.1, 0.1, 1);
    placed->kind = 6;
    EXPECT_EQ(hotspots.hotspotAt(range, 4, picker, 900, 900, 1000, 1000, 1.0, bx, by), placed);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(bx, 7);
    EXPECT_EQ(by, 9);
}

// ---- The graphics tool
// A 480 x 120 panorama; flat graphics at the centre (240, 60), 48 pixels
// wide.

class GraphicsTool : public ViewTools {
protected:
    MDIChildWin& openGraphic(int32_t w, int32_t h, double rotation = 0.0)
    {
        MDIChildWin& window = open(vdr::ToolMode::Graphics, 3, 160, 120);
        vdr::PanoramaBase& pano = *window.panorama();
        pano.graphics = std::make_unique<vdr::InsertedGraphics>();
        auto& entry = *pano.graphics->items.emplace_back(std::make_unique<vdr::InsertedGraphic>());
        entry.image = new vdr::InputImage(korvane::test::greyImage(w, h, 200));
        entry.image->addReference();
        entry.position[0] = entry.position[1] = 0.5;
        entry.size[0] = 0.1;
        entry.size[1] = rotation;
        controller().currentIndex = -1;
        calls() = ToolCalls{};
        return window;
    }
    // A projected 100 x 100 graphic of 30 degrees at yaw 180 over a
    // spherical 360 x 180 degree range.
    vdr::CameraGeometry& openProjected()
    {
        openGraphic(100, 100);
        vdr::PanoramaBase& pano = *shown_->panorama();
        pano.options->layout.spherical = 1;
        const double extent[4] = {0.0, 360.0, -90.0, 90.0};
        for (int k = 0; k < 4; ++k)
            pano.angleRange.extent[k] = extent[k];
        graphic().flag = 1;
        graphic().image->workImage = std::make_unique<vdr::PanoImage>(*graphic().image->image);
        vdr::CameraGeometry& g = graphic().image->geometry;
        g.yaw = 180.0;
        g.pitch = 0.0;
        g.roll = 0.0;
        g.fieldOfView = 30.0;
        return g;
    }
    vdr::InsertedGraphic& graphic() { return *shown_->panorama()->graphics->items[0]; }
    vdr::GraphicsMouseHandler& tool() { return dynamic_cast<vdr::GraphicsMouseHandler&>(*shown_->mouseHandler); }
};

TEST_F(GraphicsTool, APressOutsideEveryGraphicTellsThePanelNone)
{
    openGraphic(100, 100);
    press(50, 60);
    EXPECT_EQ(calls().cursors, (std::vector<int32_t>{vdr::CursorArrowPlain}));
    EXPECT_EQ(calls().toolItems, (std::vector<std::array<int32_t, 3>>{{-1, 0, 0}}));
    EXPECT_EQ(controller().currentIndex, -1);
    release(50, 60);
}

TEST_F(GraphicsTool, PressesPickTheZoneByWhereTheGraphicIsHit)
{
    struct Case {
        QPoint at;
        int32_t zone;
        int32_t cursor;
    } const cases[] = {
        {{240, 60}, 1, vdr::CursorMoveAll},
        {{218, 38}, 0, vdr::CursorRotate},
        {{263, 60}, 2, vdr::CursorSizeHorizontal},
        {{240, 83}, 2, vdr::CursorSizeVertical},
    };
    openGraphic(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        calls() = ToolCalls{};
        press(c.at.x(), c.at.y());
        EXPECT_EQ(tool().zone, c.zone);
        EXPECT_EQ(calls().cursors, (std::vector<int32_t>{c.cursor}));
        EXPECT_EQ(calls().toolItems, (std::vector<std::array<int32_t, 3>>{{0, 0, 0}}));
        EXPECT_TRUE(graphic().image->selected);
        release(c.at.x(), c.at.y());
    }
}

TEST_F(GraphicsTool, AFlatGraphicStopsAtTheLeftEdge)
{
    openGraphic(100, 100);
    press(240, 60);
    move(200, 60);
    EXPECT_NEAR(graphic().position[0], 200.0 / 480.0, 1e-9);
    move(-100, 60);
    EXPECT_DOUBLE_EQ(graphic().position[0], 0.0);
    EXPECT_TRUE(tool().dragging);
    release(-100, 60);
    EXPECT_FALSE(tool().dragging);
    EXPECT_EQ(shown_->viewState->dragX, INT_MAX);
}

TEST_F(GraphicsTool, AGraphicTwiceAsHighAsWideStopsGrowingAtHalfTheWidth)
{
    openGraphic(50, 100);
    press(263, 60);
    ASSERT_EQ(tool().zone, 2);
    move(300, 60);
    EXPECT_GT(graphic().size[0], 0.1);
    EXPECT_LT(graphic().size[0], 0.5);
    move(470, 60);
    EXPECT_DOUBLE_EQ(graphic().size[0], 0.5);
    release(470, 60);
}

TEST_F(GraphicsTool, AFullTurnReturnsTheRotationToItsStart)
{
    openGraphic(100, 100, 0.3);
    press(218, 38);
    ASSERT_EQ(tool().zone, 0);
    const double start = std::atan2(38 - 60.0, 218 - 240.0);
    const double radius = std::hypot(22.0, 22.0);
    for (int step = 1; step <= 12; ++step) {
        const double a = start + step * std::numbers::pi / 6;
        move(int(std::lround(240 + radius * std::cos(a))), int(std::lround(60 + radius * std::sin(a))));
        EXPECT_GE(graphic().size[1], 0.0);
        EXPECT_LT(graphic().size[1], 2 * std::numbers::pi);
    }
    EXPECT_NEAR(graphic().size[1], 0.3, 1e-9);
    release(218, 38);
}

TEST_F(GraphicsTool, ARightDragPansTheView)
{
    openGraphic(100, 100);
    scrollRecord().value = {40, 100};
    press(100, 60, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(calls().cursors, (std::vector<int32_t>{vdr::CursorPointingHand}));
    move(110, 60, Qt::RightButton);
    EXPECT_EQ(scrollRecord().value[1], 90);
    EXPECT_EQ(scrollRecord().value[0], 40);
    release(110, 60, Qt::NoModifier, Qt::RightButton);
}

TEST_F(GraphicsTool, HoveringMarksTheGraphicUnderThePointer)
{
    openGraphic(100, 100);
    RepaintRect rect;
    tool().mouseMove(240, 60, rect, 0);
    EXPECT_EQ(shown_->panorama()->graphics->currentIndex, 0);
    EXPECT_FALSE(vdr::isEmptyRepaint(rect));
    EXPECT_EQ(calls().cursors.back(), vdr::CursorMoveAll);
    RepaintRect away;
    tool().mouseMove(50, 60, away, 0);
    EXPECT_EQ(shown_->panorama()->graphics->currentIndex, -1);
    EXPECT_EQ(calls().cursors.back(), vdr::CursorArrowPlain);
}

TEST_F(GraphicsTool, ProjectedGraphicsGrowByAnEdgeAndTurnByACorner)
{
    vdr::CameraGeometry& g = openProjected();
    // Find the graphic's edge and corner in the view.
    QPoint edge(-1, -1), corner(-1, -1);
    for (int x = 150; x < 330 && (edge.x() < 0 || corner.x() < 0); ++x)
        for (int y = 0; y < 120; ++y) {
            RepaintRect rect;
            tool().mouseMove(x, y, rect, 0);
            if (shown_->panorama()->graphics->currentIndex != 0)
                continue;
            if (tool().zone == 2 && edge.x() < 0)
                edge = QPoint(x, y);
            if (tool().zone == 0 && corner.x() < 0)
                corner = QPoint(x, y);
        }
    ASSERT_GE(edge.x(), 0);
    ASSERT_GE(corner.x(), 0);
    press(corner.x(), corner.y());
    ASSERT_EQ(tool().zone, 0);
    move(corner.x() + 8, corner.y() - 8);
    EXPECT_NE(g.roll, 0.0);
    EXPECT_GE(g.roll, 0.0);
    EXPECT_LT(g.roll, 360.0);
    move(corner.x(), corner.y());
    EXPECT_NEAR(std::fmod(g.roll + 180.0, 360.0) - 180.0, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(g.fieldOfView, 30.0);
    release(corner.x(), corner.y());

    // Away from the centre (240, 60) the graphic grows.
    press(edge.x(), edge.y());
    ASSERT_EQ(tool().zone, 2) << edge.x() << "," << edge.y();
    const int outX = edge.x() < 240 ? edge.x() - 10 : edge.x() + 10;
    move(outX, edge.y());
    EXPECT_GT(g.fieldOfView, 30.0);
    release(outX, edge.y());
}

TEST_F(GraphicsTool, AProjectedGraphicKeepsItsPressedPointUnderThePointer)
{
    vdr::CameraGeometry& g = openProjected();
    // Where the view shows it (its horizon lies at the canvas's foot here).
    int l = 1000, t = 1000, r = -1, b = -1;
    for (int x = 150; x < 330; x += 2)
        for (int y = 0; y < 120; y += 2) {
            RepaintRect rect;
            tool().mouseMove(x, y, rect, 0);
            if (shown_->panorama()->graphics->currentIndex == 0)
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
        }
    ASSERT_GE(r, l);
    const QPoint at((l + r) / 2 + 3, (t + b) / 2), to(at.x() - 40, at.y() - 6);
    press(at.x(), at.y());
    ASSERT_EQ(tool().zone, 1);
    const double gx = tool().pressGraphicX, gy = tool().pressGraphicY;
    move(to.x(), to.y());
    EXPECT_LT(g.yaw, 180.0);
    release(to.x(), to.y());
    // The same pixel of the graphic lies under the new point.
    press(to.x(), to.y());
    EXPECT_NEAR(tool().pressGraphicX, gx, 3.0);
    EXPECT_NEAR(tool().pressGraphicY, gy, 3.0);
    release(to.x(), to.y());
}

// ---- A person's run through three tools
// Three procedural images at stage 9: the crop, hotspot and graphics tools
// in turn, with a picture of the canvas after each.

QImage gradient(int32_t w, int32_t h, int32_t seed)
{
    QImage out(w, h, QImage::Format_RGB32);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            out.setPixel(x, y, qRgb(60 + (x * 120) / w, 80 + ((y + 7 * seed) * 100) / h % 120,
                                    90 + 50 * seed + ((x / 16 + y / 16) % 2) * 30));
    return out;
}

std::unique_ptr<vdr::PanoImage> workImageOf(const QImage& picture)
{
    auto image = std::make_unique<vdr::PanoImage>(picture.width(), picture.height(), vdr::kPixelRgba8);
    for (int32_t y = 0; y < picture.height(); ++y)
        for (int32_t x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            uint8_t* p = image->getRow(y) + 4 * x;
            p[0] = uint8_t(qBlue(c));
            p[1] = uint8_t(qGreen(c));
            p[2] = uint8_t(qRed(c));
            p[3] = 0;
        }
    return image;
}

class ToolsScreenshot : public ViewTools {};

TEST_F(ToolsScreenshot, CropHotspotAndGraphicsToolsLeaveTheirEdits)
{
    shown_ = new MDIChildWin(korvane::test::guiMainWindow().mdiArea, L"Werkzeuge", 0);
    auto& pano = static_cast<vdr::singlerow::PanoramaSingleRow&>(*shown_->panorama());
    for (int32_t i = 0; i < 3; ++i) {
        auto* input = new vdr::InputImage(workImageOf(gradient(160, 120, i)));
        input->workImage = std::make_unique<vdr::PanoImage>(*input->image);
        input->workImage->positionX = i * 120;
        pano.images.append(input);
    }
    korvane::test::addTestPairs(pano, 40);
    shown_->document()->state.stage = 9;
    pano.hotspots = std::make_unique<vdr::HotspotSet>();
    pano.graphics = std::make_unique<vdr::InsertedGraphics>();
    shown_->resize(640, 400);
    shown_->show();
    shown_->createViews();
    QApplication::processEvents();
    auto grab = [&](const char* name) {
        viewport()->update();
        korvane::test::saveTestScreen(viewport()->grab().toImage(), name);
    };
    auto enter = [&](int32_t mode, int32_t current) {
        shown_->setToolMode(mode);
        controller().mode = mode;
        controller().currentIndex = current;
        scrollRecord().value = {0, 0};
        calls() = ToolCalls{};
    };

    // Crop: the top edge down by 10, then the top-left corner turned.
    enter(vdr::ToolMode::Render, 0);
    auto& q = pano.cropQuad;
    q[0] = {10, 10};
    q[1] = {330, 10};
    q[2] = {330, 110};
    q[3] = {10, 110};
    press(170, 10);
    move(170, 20);
    release(170, 20);
    EXPECT_DOUBLE_EQ(q[0].y, 20.0);
    EXPECT_DOUBLE_EQ(q[1].y, 20.0);
    EXPECT_DOUBLE_EQ(q[2].y, 110.0);
    press(11, 21);
    move(20, 40);
    release(20, 40);
    EXPECT_NE(q[0].y, q[1].y); // turned
    EXPECT_EQ(calls().cursors.front(), vdr::CursorSizeVertical);
    EXPECT_NE(std::find(calls().cursors.begin(), calls().cursors.end(), vdr::CursorRotate), calls().cursors.end());
    EXPECT_EQ(calls().statuses.back(), L"Sie können an den Kanten die Größe des auszuschneidenden Bereichs ändern und "
                                       L"ihn an den Ecken drehen.");
    grab("tools-crop.png");

    // Hotspot: a built-in icon placed at (200, 60).
    enter(vdr::ToolMode::Hotspots, 0);
    auto& hotspotTool = dynamic_cast<vdr::HotspotsMouseHandler&>(*shown_->mouseHandler);
    hotspotTool.pendingKind = 7;
    int32_t w = 0, h = 0;
    pano.canvasSize(w, h);
    press(200, 60);
    release(200, 60);
    ASSERT_EQ(pano.hotspots->items.size(), 1u);
    const vdr::HotspotEntry& spot = *pano.hotspots->items[0];
    EXPECT_DOUBLE_EQ(spot.x, 200.0 / w);
    EXPECT_DOUBLE_EQ(spot.y, 60.0 / h);
    EXPECT_DOUBLE_EQ(spot.width, std::min(128.0 / w, 1.0));
    EXPECT_DOUBLE_EQ(spot.height, std::min(128.0 / h, 1.0));
    move(400, 100, Qt::NoButton);
    EXPECT_EQ(calls().statuses.back(), L"");
    grab("tools-hotspot.png");

    // Graphics: a flat graphic moved from the middle to (300, 70).
    auto& entry = *pano.graphics->items.emplace_back(std::make_unique<vdr::InsertedGraphic>());
    entry.image = new vdr::InputImage(korvane::test::greyImage(100, 100, 230));
    entry.image->addReference();
    entry.position[0] = 240.0 / w;
    entry.position[1] = 60.0 / h;
    entry.size[0] = 0.1;
    enter(vdr::ToolMode::Graphics, -1);
    press(240, 60);
    move(300, 70);
    release(300, 70);
    EXPECT_NEAR(entry.position[0], 300.0 / w, 0.5 / w);
    EXPECT_NEAR(entry.position[1], 70.0 / h, 0.5 / h);
    EXPECT_EQ(calls().cursors.front(), vdr::CursorMoveAll);
    grab("tools-graphics.png");
}

} // namespace
