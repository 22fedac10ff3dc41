// The multi-row document's mouse tool driven through a shown document
// window: navigation of the 3D view, image drags in the 3D and the flat
// view, the horizon and crop drags, and the image-set tab; cursors, status
// texts, tool-item selections, preview refreshes and posted events are
// recorded through the callback table and an event filter.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <numbers>
#include <string>
#include <vector>

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "ViewTestSupport.h"
#include "image/Helpers.h"
#include "render/LivePreview.h"
#include "render/PreviewBuffer.h"
#include "threading/ThreadPool.h"
#include "io/DocumentModeController.h"
#include "matching/ImageMatch.h"
#include "matching/MatchingImgPair.h"
#include "ui/KorvaneQT.h"
#include "view/LineDrawer.h"
#include <QSlider>
#include "panorama/RotateImages.h"
#include "render/blend/InsertedGraphics.h"
#include "ui/tools/ToolboxDialog.h"
#include "view/ImageSetOverview.h"
#include "view/Renderer3D.h"
#include "view/tools/Mouse3DHandler.h"
#include "io/PanoramaOptions.h"
#include "panorama/PanoramaSingleRow.h"
#include "support/TestScreens.h"
#include "ui/GuiTestSupport.h"
#include "ui/UiCallbacks.h"
#include "view/ViewState.h"

namespace {

using vdr::Mouse3DHandler;
using vdr::RepaintRect;

struct Recorded {
    std::vector<int32_t> cursors;
    std::vector<std::wstring> status;
    std::vector<int32_t> toolItems;
    int refreshes = 0;
    // (type, first, second) of every posted event.
    std::vector<std::array<int32_t, 3>> events;
};

Recorded& recorded()
{
    static Recorded r;
    return r;
}

// Atomic: the window's preview threads read the clock too.
std::atomic<int64_t> fakeNanoseconds{0};
int64_t fakeClock()
{
    return fakeNanoseconds;
}

// Takes the tool's events off the window before it would open an editor.
class EventRecorder : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (int(event->type()) == vdr::kKeypointEditorEvent) {
            auto* e = static_cast<vdr::KeypointEditorEvent*>(event);
            recorded().events.push_back({vdr::kKeypointEditorEvent, e->a, e->b});
            return true;
        }
        if (int(event->type()) == vdr::kOpenImgAlignEvent) {
            recorded().events.push_back({vdr::kOpenImgAlignEvent, static_cast<vdr::OpenImgAlignEvent*>(event)->index,
                                         0});
            return true;
        }
        return false;
    }
};

class Mouse3D : public korvane::test::RecordingScrollBar {
protected:
    void SetUp() override
    {
        RecordingScrollBar::SetUp();
        vdr::uiCallbacks->ui.scrollBar = &korvane::test::fixedContentScroll;
        auto& ui = vdr::uiCallbacks->ui;
        saved_ = ui;
        recorded() = Recorded{};
        ui.setViewCursor = [](void*, int32_t shape) { recorded().cursors.push_back(shape); };
        ui.statusMessage = [](const wchar_t* text) { recorded().status.emplace_back(text); };
        ui.selectToolItem = [](int32_t item, int32_t, int32_t) { recorded().toolItems.push_back(item); };
        ui.refreshThumbnails = [] { ++recorded().refreshes; };
        ui.updateToolNavigation = nullptr;
        ui.isToolWindowVisible = nullptr;
        window_ = korvane::test::showSphereWindow();
        window_->installEventFilter(&events_);
        QApplication::processEvents();
        // The layout gave the viewport the window's size: back to the
        // camera's.
        window_->canvas->viewport()->resize(480, 300);
        spherical_ = window_->renderer3D();
        ASSERT_NE(spherical_, nullptr);
        spherical_->overlay.enabled = false;
        spherical_->camera.width = 480;
        spherical_->camera.height = 300;
        spherical_->camera.set(180.0, 0.0, 0.0, 60.0);
        handler_ = dynamic_cast<Mouse3DHandler*>(window_->mouseHandler.get());
        ASSERT_NE(handler_, nullptr);
        pano_ = static_cast<vdr::PanoramaMultiRow*>(window_->panorama());
        setTab(1);
        vdr::horizonHorizontalOnly = 0;
    }
    void TearDown() override
    {
        vdr::testing::setClockSource(nullptr);
        vdr::horizonHorizontalOnly = 0;
        delete window_;
        window_ = nullptr;
        auto scroll = vdr::uiCallbacks->ui.scrollBar;
        vdr::uiCallbacks->ui = saved_;
        vdr::uiCallbacks->ui.scrollBar = scroll;
        RecordingScrollBar::TearDown();
    }
    void setTab(int32_t tab) { window_->document()->state.viewTab = tab; }
    int32_t current() const { return window_->modeController()->currentIndex; }
    // The first image is not placed: the selected images are images 1 to 7.
    void unassignFirst()
    {
        pano_->selectedImages.clear();
        for (size_t i = 1; i < pano_->images.size(); ++i)
            pano_->selectedImages.append(pano_->images[i]);
    }
    std::vector<std::array<double, 3>> angles() const
    {
        std::vector<std::array<double, 3>> out;
        for (const vdr::InputImage* image : pano_->images)
            out.push_back({image->geometry.yaw, image->geometry.pitch, image->geometry.roll});
        return out;
    }
    void press(int x, int y, int button, uint32_t state = 0)
    {
        RepaintRect rect;
        handler_->mousePress(x, y, rect, state, button);
    }
    RepaintRect move(int x, int y, uint32_t state)
    {
        RepaintRect rect;
        handler_->mouseMove(x, y, rect, state);
        return rect;
    }
    void release(int x, int y, int button)
    {
        RepaintRect rect;
        handler_->mouseRelease(x, y, rect, 0, button);
    }
    int32_t lastCursor() const { return recorded().cursors.empty() ? -1 : recorded().cursors.back(); }
    // The flat view over the horizon: yaw 0 to 48 and pitch -15 to 15 at
    // 10 pixels a degree.
    void flatOverHorizon()
    {
        setTab(2);
        korvane::test::scrollRecord().value = {750, 0};
    }

    vdr::UiInterfaceCallbacks saved_;
    EventRecorder events_;
    vdr::MDIChildWin* window_ = nullptr;
    vdr::Renderer3D* spherical_ = nullptr;
    Mouse3DHandler* handler_ = nullptr;
    vdr::PanoramaMultiRow* pano_ = nullptr;
};

TEST(Mouse3DTool, ModesWithoutMouseWorkAreStoredAsNavigation)
{
    const struct {
        int32_t mode;
        int32_t stored;
    } cases[] = {{0, 0},  {1, 0},  {2, 0},  {3, 3},   {4, 4},  {5, 5},   {6, 0},  {7, 7},
                 {8, 8},  {9, 0},  {10, 0}, {11, 0},  {12, 12}, {13, 13}, {14, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Mouse3DHandler::storedMode(c.mode), c.stored) << c.mode;
}

TEST(Mouse3DTool, TheDragCursorPointsInTheDirectionOfTheOffset)
{
    const struct {
        int32_t dx, dy, cursor;
    } cases[] = {{0, 0, 3},   {10, -1, 10}, {-10, -1, 9}, {3, -4, 14}, {-3, -4, 13},
                 {0, -4, 11}, {3, 4, 16},   {0, 4, 12},   {-3, 4, 15}, {-10, 1, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(Mouse3DHandler::dragDirectionCursor(c.dx, c.dy), c.cursor) << c.dx << ", " << c.dy;
}

TEST(Mouse3DTool, TurningThePanoramaAQuarterAboutTheVerticalAddsToEveryYaw)
{
    vdr::ProjectDocument doc(L"Kugel", 1, 2, nullptr);
    auto added = korvane::test::addTestImages(*doc.panorama, 3, 16, 12);
    const double start[3][3] = {{10.0, 20.0, 5.0}, {200.0, -30.0, 0.0}, {300.0, 0.0, 350.0}};
    for (size_t i = 0; i < added.size(); ++i) {
        added[i]->geometry.yaw = start[i][0];
        added[i]->geometry.pitch = start[i][1];
        added[i]->geometry.roll = start[i][2];
    }
    vdr::rotateAllImages(doc.panorama.get(), vdr::rotationY4(std::numbers::pi / 2.0));
    for (size_t i = 0; i < added.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(added[i]->geometry.yaw, std::fmod(start[i][0] + 90.0, 360.0), 1e-9);
        EXPECT_NEAR(added[i]->geometry.pitch, start[i][1], 1e-9);
        EXPECT_NEAR(added[i]->geometry.roll, start[i][2], 1e-9);
    }
}

TEST(Mouse3DTool, AFlatGraphicWrapsAcrossTheSeamAndStopsAtTheTop)
{
    const struct {
        double x, y, mouseX, mouseY, wantX, wantY;
    } cases[] = {
        {0.95, 0.5, 1.08, 0.5, 0.08, 0.5},
        {0.05, 0.5, -0.1, 0.4, 0.9, 0.4},
        {0.5, 0.1, 0.5, -0.2, 0.5, 0.0},
        {0.5, 0.9, 0.5, 1.3, 0.5, 1.0},
    };
    for (const auto& c : cases) {
        vdr::InsertedGraphic entry;
        entry.position[0] = c.x;
        entry.position[1] = c.y;
        entry.size[0] = 0.1;
        vdr::moveFlatGraphic(entry, c.mouseX, c.mouseY, 0.0, 0.0, 2.0);
        EXPECT_NEAR(entry.position[0], c.wantX, 1e-12);
        EXPECT_NEAR(entry.position[1], c.wantY, 1e-12);
    }
}

TEST_F(Mouse3D, SetModeClearsTheSelectionAndTheCurrentItem)
{
    pano_->images[2]->selected = true;
    window_->modeController()->currentIndex = 2;
    handler_->setMode(6);
    EXPECT_EQ(handler_->toolMode, 0);
    EXPECT_EQ(current(), -1);
    EXPECT_FALSE(pano_->images[2]->selected);
    handler_->setMode(3);
    EXPECT_EQ(handler_->toolMode, 3);
}

TEST_F(Mouse3D, ARightPressOverAnImageNavigatesAndGrabsNothing)
{
    handler_->setMode(3);
    press(240, 150, vdr::ButtonRight);
    EXPECT_TRUE(handler_->timer->timer->isActive());
    EXPECT_EQ(current(), -1);
    EXPECT_EQ(lastCursor(), vdr::CursorMoveAll);
    const auto before = angles();
    move(300, 150, vdr::MouseRightButton);
    EXPECT_EQ(lastCursor(), vdr::CursorArrowRight);
    EXPECT_EQ(handler_->pressX, 300);
    EXPECT_EQ(angles(), before);
    release(300, 150, vdr::ButtonRight);
    EXPECT_FALSE(handler_->timer->timer->isActive());
    EXPECT_EQ(lastCursor(), vdr::CursorArrow);
}

TEST_F(Mouse3D, ALeftPressOnEmptySkyNeitherNavigatesNorGrabs)
{
    handler_->setMode(3);
    spherical_->camera.set(180.0, 89.0, 0.0, 40.0);
    press(240, 150, vdr::ButtonLeft);
    EXPECT_FALSE(handler_->timer->timer->isActive());
    EXPECT_EQ(current(), -1);
    EXPECT_EQ(lastCursor(), vdr::CursorArrowPlain);
    const auto before = angles();
    move(280, 170, vdr::MouseLeftButton);
    release(280, 170, vdr::ButtonLeft);
    EXPECT_EQ(angles(), before);
    EXPECT_EQ(recorded().refreshes, 0);
}

TEST_F(Mouse3D, ATickTwentyMillisecondsAfterThePressTurnsByTheOffset)
{
    vdr::testing::setClockSource(&fakeClock);
    fakeNanoseconds = 1'000'000'000;
    press(240, 150, vdr::ButtonRight);
    EXPECT_DOUBLE_EQ(handler_->lastTickMs, 1000.0);
    move(340, 110, vdr::MouseRightButton);
    fakeNanoseconds += 20'000'000;
    handler_->timer->eTimerUpdate();
    // The scene follows the mouse: right turns the camera to smaller yaws,
    // up to smaller pitches.
    EXPECT_NEAR(spherical_->camera.yaw, 180.0 - 100 * 20 * 0.0001, 1e-9);
    EXPECT_NEAR(spherical_->camera.pitch, -40 * 20 * 0.0001, 1e-9);
    EXPECT_TRUE(handler_->viewChanged);
    release(340, 110, vdr::ButtonRight);
    EXPECT_EQ(recorded().refreshes, 1);
    EXPECT_FALSE(handler_->viewChanged);
}

TEST_F(Mouse3D, NavigationStopsAtThePoleAndWrapsTheYaw)
{
    vdr::testing::setClockSource(&fakeClock);
    fakeNanoseconds = 0;
    spherical_->camera.set(0.5, 89.0, 0.0, 60.0);
    press(240, 150, vdr::ButtonRight);
    // Down and to the left: pitch grows, yaw grows past 360.
    move(140, 250, vdr::MouseRightButton);
    for (int i = 0; i < 10; ++i) {
        fakeNanoseconds += 20'000'000;
        handler_->timer->eTimerUpdate();
        EXPECT_LE(spherical_->camera.pitch, 90.0);
    }
    EXPECT_EQ(spherical_->camera.pitch, 90.0);
    spherical_->camera.set(359.9, 0.0, 0.0, 60.0);
    fakeNanoseconds += 20'000'000;
    handler_->timer->eTimerUpdate();
    EXPECT_NEAR(spherical_->camera.yaw, 0.1, 1e-9);
    release(140, 250, vdr::ButtonRight);
}

TEST_F(Mouse3D, TheWheelWidensTheFieldOfViewUpToItsLimit)
{
    const struct {
        double fov;
        int delta;
        double want;
    } cases[] = {{60.0, -120, 60.0 * 1.048}, {60.0, 120, 60.0 / 1.048}, {60.0, 0, 60.0}, {164.0, -120, 165.0}};
    for (const auto& c : cases) {
        spherical_->camera.set(180.0, 0.0, 0.0, c.fov);
        RepaintRect rect;
        handler_->wheel(240, 150, rect, 0, c.delta);
        EXPECT_NEAR(spherical_->camera.fov, c.want, 1e-9);
    }
}

TEST_F(Mouse3D, TheStatusShowsPanAndTiltUnderTheMouse)
{
    move(240, 150, 0);
    ASSERT_FALSE(recorded().status.empty());
    const std::wstring text = recorded().status.back();
    // Two decimals each, the camera looking at yaw 180 on the horizon.
    const std::wstring::size_type comma = text.find(L", tilt: ");
    ASSERT_NE(comma, std::wstring::npos);
    EXPECT_EQ(text.substr(0, comma), L"pan: 180.00");
    EXPECT_EQ(text.size() - text.rfind(L'.'), 3u);

    // The flat view gives degrees, over the horizon at yaw 24 here.
    flatOverHorizon();
    move(240, 150, 0);
    const std::wstring flat = recorded().status.back();
    EXPECT_EQ(flat.rfind(L"pan: 24", 0), 0u) << std::string(flat.begin(), flat.end());
    EXPECT_NE(flat.find(L"\u00b0, tilt: "), std::wstring::npos);
    EXPECT_EQ(flat.back(), L'\u00b0');
}

TEST_F(Mouse3D, HoveringTheGraphicsModeWithoutGraphicsShowsTheArrow)
{
    // The panorama's own teardown needs its list back.
    auto list = std::move(pano_->graphics);
    handler_->setMode(8);
    move(240, 150, 0);
    EXPECT_EQ(lastCursor(), vdr::CursorArrow);
    pano_->graphics = std::move(list);
}

TEST_F(Mouse3D, ImagesAreAddressedByPanoramaIndexWhenOneIsUnassigned)
{
    unassignFirst();
    handler_->setMode(3);
    // Image 1 lies at yaw 45: the camera looks at it.
    spherical_->camera.set(45.0, 0.0, 0.0, 60.0);
    press(240, 150, vdr::ButtonLeft);
    ASSERT_EQ(current(), 1);
    ASSERT_EQ(recorded().toolItems, std::vector<int32_t>{1});
    EXPECT_TRUE(pano_->images[1]->selected);
    EXPECT_FALSE(pano_->images[0]->selected);
    const auto before = angles();
    move(270, 150, vdr::MouseLeftButton);
    const auto after = angles();
    EXPECT_EQ(after[0], before[0]);
    EXPECT_GT(std::abs(after[1][0] - before[1][0]), 1.0);
    for (size_t i = 2; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i]);
    release(270, 150, vdr::ButtonLeft);
    EXPECT_EQ(recorded().refreshes, 1);

    // The flat view picks by position in the selected images too.
    flatOverHorizon();
    recorded().toolItems.clear();
    handler_->setMode(3);
    press(450, 150, vdr::ButtonLeft);
    ASSERT_EQ(current(), 1);
    EXPECT_EQ(recorded().toolItems, std::vector<int32_t>{1});
    const auto flatBefore = angles();
    move(400, 150, vdr::MouseLeftButton);
    const auto flatAfter = angles();
    EXPECT_EQ(flatAfter[0], flatBefore[0]);
    EXPECT_NEAR(flatAfter[1][0], flatBefore[1][0] - 5.0, 0.5);
    release(400, 150, vdr::ButtonLeft);
}

TEST_F(Mouse3D, AHorizonDragOutsideThePanoramaRotatesNothing)
{
    setTab(2);
    // The bottom rows show nothing below the content.
    korvane::test::scrollRecord().value = {1700, 0};
    handler_->setMode(7);
    const auto before = angles();
    press(240, 250, vdr::ButtonLeft);
    EXPECT_EQ(lastCursor(), vdr::CursorArrowPlain);
    move(200, 250, vdr::MouseLeftButton);
    EXPECT_EQ(lastCursor(), vdr::CursorArrowPlain);
    move(200, 50, vdr::MouseLeftButton);
    EXPECT_EQ(angles(), before);
}

TEST_F(Mouse3D, TheHorizonDragTurnsThePanoramaWithTheMouse)
{
    flatOverHorizon();
    handler_->setMode(7);
    const auto before = angles();
    press(240, 150, vdr::ButtonLeft);
    move(290, 150, vdr::MouseLeftButton);
    const auto after = angles();
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(std::fmod(after[i][0] - before[i][0] + 360.0, 360.0), 5.0, 0.2);
    }
    release(290, 150, vdr::ButtonLeft);
    EXPECT_EQ(recorded().refreshes, 1);
}

TEST_F(Mouse3D, HorizontalOnlyHorizonDragsTurnAboutTheVerticalAxis)
{
    flatOverHorizon();
    vdr::horizonHorizontalOnly = 1;
    for (auto* image : pano_->images)
        image->geometry.pitch = 10.0;
    handler_->setMode(7);
    const auto before = angles();
    press(240, 150, vdr::ButtonLeft);
    EXPECT_EQ(lastCursor(), vdr::CursorSizeHorizontal);
    move(240, 100, vdr::MouseLeftButton);
    const auto up = angles();
    for (size_t i = 0; i < up.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(up[i][size_t(k)], before[i][size_t(k)], 1e-9);
    move(290, 100, vdr::MouseLeftButton);
    EXPECT_EQ(lastCursor(), vdr::CursorSizeHorizontal);
    const auto side = angles();
    for (size_t i = 0; i < side.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(std::abs(side[i][0] - before[i][0]), 1.0);
        EXPECT_NEAR(side[i][1], before[i][1], 1e-9);
        EXPECT_NEAR(std::fmod(side[i][2] - before[i][2] + 360.0, 360.0), 0.0, 1e-9);
    }
}

TEST_F(Mouse3D, ACropEdgeDraggedOntoTheOppositeOneStopsShort)
{
    flatOverHorizon();
    // Paint once, so that the flat view knows its size.
    window_->canvas->viewport()->repaint();
    pano_->panoramaRange.extent[0] = 10.0;
    pano_->panoramaRange.extent[1] = 40.0;
    pano_->panoramaRange.extent[2] = -10.0;
    pano_->panoramaRange.extent[3] = 10.0;
    handler_->setMode(5);
    vdr::ViewPoint2 a, b;
    spherical_->flatView.cropEdgeSegment(480, 300, a, b, 0);
    const int left = int(std::lround(a.x)), right = int(std::lround(b.x));
    ASSERT_LT(left, right);
    move(left, 150, 0);
    EXPECT_EQ(lastCursor(), vdr::CursorSizeHorizontal);
    press(left, 150, vdr::ButtonLeft);
    EXPECT_EQ(handler_->cropEdge, 0);
    move(right + 40, 150, vdr::MouseLeftButton);
    const double from = pano_->panoramaRange.extent[0], to = pano_->panoramaRange.extent[1];
    EXPECT_NEAR(from, to - 0.5, 1e-9);
    release(right + 40, 150, vdr::ButtonLeft);
    EXPECT_EQ(handler_->cropEdge, -1);
}

TEST_F(Mouse3D, ARightDragInTheFlatViewScrollsAndChangesNothing)
{
    flatOverHorizon();
    for (int32_t mode : {3, 7, 8}) {
        SCOPED_TRACE(mode);
        handler_->setMode(mode);
        korvane::test::scrollRecord().value = {750, 100};
        const auto before = angles();
        press(240, 150, vdr::ButtonRight);
        move(200, 130, vdr::MouseRightButton);
        EXPECT_EQ(korvane::test::scrollRecord().value[1], 140);
        EXPECT_EQ(korvane::test::scrollRecord().value[0], 770);
        EXPECT_EQ(angles(), before);
        release(200, 130, vdr::ButtonRight);
        EXPECT_EQ(recorded().refreshes, 0);
    }
}

TEST_F(Mouse3D, ACornerDragRollsTheImageAndKeepsItsDirection)
{
    // Narrower images do not overlap, so that every corner is free.
    for (auto* image : pano_->images)
        image->geometry.fieldOfView = 30.0;
    for (int32_t tab : {1, 2}) {
        SCOPED_TRACE(tab);
        if (tab == 2)
            flatOverHorizon();
        else
            setTab(1);
        handler_->setMode(3);
        // Hover until the rotate cursor shows over a corner of an image.
        QPoint corner(-1, -1);
        for (int y = 2; y < 300 && corner.x() < 0; y += 4)
            for (int x = 2; x < 480 && corner.x() < 0; x += 4) {
                move(x, y, 0);
                if (lastCursor() == vdr::CursorRotate)
                    corner = QPoint(x, y);
            }
        ASSERT_GE(corner.x(), 0);
        press(corner.x(), corner.y(), vdr::ButtonLeft);
        ASSERT_EQ(handler_->hitPart, 0);
        const int32_t grabbed = current();
        ASSERT_GE(grabbed, 0);
        const auto before = angles();
        move(corner.x() + 30, corner.y() + 30, vdr::MouseLeftButton);
        EXPECT_EQ(lastCursor(), vdr::CursorRotate);
        const auto after = angles();
        const size_t g = size_t(grabbed);
        EXPECT_GT(std::abs(after[g][2] - before[g][2]), 1.0);
        EXPECT_NEAR(after[g][0], before[g][0], 1e-9);
        EXPECT_NEAR(after[g][1], before[g][1], 1e-9);
        release(corner.x() + 30, corner.y() + 30, vdr::ButtonLeft);
        pano_->images[g]->geometry.roll = 0.0;
    }
}

TEST_F(Mouse3D, AProjectedGraphicIsGrabbedAndMovedInThe3DView)
{
    auto item = std::make_unique<vdr::InsertedGraphic>();
    item->image = new vdr::InputImage(korvane::test::greyImage(40, 30, 200));
    item->image->workImage = std::make_unique<vdr::PanoImage>(*item->image->image);
    item->image->addReference();
    item->flag = 1;
    item->image->geometry.yaw = 180.0;
    item->image->geometry.fieldOfView = 20.0;
    pano_->graphics->items.push_back(std::move(item));
    const vdr::CameraGeometry& g = pano_->graphics->items[0]->image->geometry;
    handler_->setMode(8);
    const RepaintRect hover = move(240, 150, 0);
    EXPECT_EQ(pano_->graphics->currentIndex, 0);
    EXPECT_EQ(hover.right, 480);
    EXPECT_EQ(lastCursor(), vdr::CursorMoveAll);
    press(240, 150, vdr::ButtonLeft);
    ASSERT_EQ(current(), 0);
    EXPECT_EQ(handler_->hitPart, 1);
    EXPECT_EQ(recorded().toolItems, std::vector<int32_t>{0});
    const auto before = angles();
    move(290, 120, vdr::MouseLeftButton);
    EXPECT_GT(std::abs(g.yaw - 180.0), 2.0);
    EXPECT_GT(std::abs(g.pitch), 1.0);
    EXPECT_EQ(angles(), before);
    release(290, 120, vdr::ButtonLeft);
    EXPECT_EQ(recorded().refreshes, 1);
}

// A preview pass on previewPool that reads every image's orientation until
// the live preview is cancelled (or two seconds pass).
struct PreviewPassProbe {
    std::atomic<bool> started{false};
    std::atomic<bool> stopped{false};
    std::atomic<bool> sawCancel{false};

    void start(vdr::PanoramaMultiRow& pano)
    {
        KvRenderer::LivePreview& preview = pano.previewBuffer->livePreview;
        vdr::previewPool.enqueue([this, &pano, &preview] {
            started = true;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            volatile double sum = 0.0;
            while (!preview.cancelFlag.load() && std::chrono::steady_clock::now() < end)
                for (const vdr::InputImage* image : pano.images)
                    sum = sum + image->geometry.yaw + image->geometry.pitch + image->geometry.roll;
            sawCancel = preview.cancelFlag.load();
            stopped = true;
        });
        while (!started)
            std::this_thread::yield();
    }
};

TEST_F(Mouse3D, EditsStopARunningPreviewPassBeforeTheyChangeOrientations)
{
    ASSERT_NE(pano_->previewBuffer, nullptr);
    const struct {
        const char* name;
        std::function<void()> edit;
    } cases[] = {
        {"image drag in the 3D view",
         [&] {
             setTab(1);
             handler_->setMode(3);
             press(240, 150, vdr::ButtonLeft);
             ASSERT_EQ(current(), 4);
             move(260, 140, vdr::MouseLeftButton);
         }},
        {"horizon drag",
         [&] {
             flatOverHorizon();
             handler_->setMode(7);
             press(240, 150, vdr::ButtonLeft);
             move(280, 140, vdr::MouseLeftButton);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = angles();
        PreviewPassProbe probe;
        probe.start(*pano_);
        c.edit();
        // The pass ended because of the cancel, before the edit wrote.
        EXPECT_TRUE(probe.stopped.load());
        EXPECT_TRUE(probe.sawCancel.load());
        EXPECT_NE(angles(), before);
        // The next paint renders the new orientations.
        EXPECT_FALSE(spherical_->cacheValid);
        EXPECT_FALSE(spherical_->flatView.cacheValid);
        release(280, 140, vdr::ButtonLeft);
        while (!probe.stopped)
            std::this_thread::yield();
    }
}

// The image-set tab: thumbnails painted into an image of the view's size,
// so that the overview knows where they are.
class ImageSetTab : public Mouse3D {
protected:
    void SetUp() override
    {
        Mouse3D::SetUp();
        setTab(0);
        korvane::test::scrollRecord().value = {0, 0};
        original_.assign(pano_->images.begin(), pano_->images.end());
    }
    vdr::ImageSetOverview& overview() { return *spherical_->imageOverview; }
    void paint()
    {
        QImage target(480, 300, QImage::Format_RGB32);
        vdr::LineDrawerQt drawer(&target, true);
        overview().paint(pano_, window_->viewState.get(), &target, vdr::trect{0, 0, 480, 300}, &drawer);
    }
    QPoint centre(int32_t index)
    {
        const vdr::trect r = overview().thumbnailRect(pano_, index, 0);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The largest group links images 1 to 7 in a chain; image 0 is not
    // placed.
    void alignWithoutFirst()
    {
        unassignFirst();
        auto g = std::make_unique<vdr::KvMatching::PairGroup>();
        for (int32_t i = 1; i < 7; ++i) {
            auto pair = std::make_unique<vdr::MatchingImgPair>();
            pair->index1 = i;
            pair->index2 = i + 1;
            pair->rmsError = 0.5;
            g->pairs.push_back(pair.get());
            pano_->imageMatch.pairs.append(std::move(pair));
        }
        g->rmsError = 0.5;
        pano_->imageMatch.groups.push_back(std::move(g));
        window_->document()->state.stage = 5;
        overview().layoutAligned(pano_);
        paint();
    }
    // The position of each original image in the panorama now.
    std::vector<int32_t> order() const
    {
        std::vector<int32_t> out;
        for (const vdr::InputImage* image : pano_->images)
            out.push_back(int32_t(std::find(original_.begin(), original_.end(), image) - original_.begin()));
        return out;
    }
    void restoreOrder()
    {
        std::sort(pano_->images.begin(), pano_->images.end(), [&](vdr::InputImage* a, vdr::InputImage* b) {
            return std::find(original_.begin(), original_.end(), a) < std::find(original_.begin(), original_.end(), b);
        });
    }
    void deliver() { QCoreApplication::sendPostedEvents(window_, 0); }

    std::vector<vdr::InputImage*> original_;
};

TEST_F(ImageSetTab, DroppingTheSelectionMovesItBeforeOrAfterTheTarget)
{
    window_->document()->state.stage = 3;
    paint();
    const struct {
        int32_t anchor, target;
        std::vector<int32_t> order;
    } cases[] = {
        {0, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
        {0, 4, {1, 2, 3, 4, 0, 5, 6, 7}},
        {3, 0, {3, 0, 1, 2, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor * 10 + c.target);
        restoreOrder();
        for (auto* image : pano_->images)
            image->selected = false;
        const QPoint from = centre(c.anchor), to = centre(c.target);
        ASSERT_EQ(overview().thumbnailAt(from.x(), from.y(), pano_, window_->viewState.get()), c.anchor);
        press(from.x(), from.y(), vdr::ButtonLeft);
        EXPECT_EQ(handler_->anchorIndex, c.anchor);
        EXPECT_TRUE(pano_->images[size_t(c.anchor)]->selected);
        move(to.x(), to.y(), vdr::MouseLeftButton);
        release(to.x(), to.y(), vdr::ButtonLeft);
        EXPECT_EQ(order(), c.order);
        EXPECT_EQ(handler_->anchorIndex, -1);
    }
}

TEST_F(ImageSetTab, TheDropCursorShowsFromNinePixelsOn)
{
    window_->document()->state.stage = 3;
    paint();
    const QPoint p = centre(2);
    press(p.x(), p.y(), vdr::ButtonLeft);
    move(p.x() + 8, p.y(), vdr::MouseLeftButton);
    EXPECT_EQ(lastCursor(), vdr::CursorArrowPlain);
    move(p.x() + 9, p.y(), vdr::MouseLeftButton);
    EXPECT_EQ(lastCursor(), vdr::CursorClosedHand);
    const QPoint other = centre(3);
    move(other.x(), other.y(), vdr::MouseLeftButton);
    EXPECT_EQ(lastCursor(), vdr::CursorOpenHand);
    QPoint gap(-1, -1);
    for (int y = 0; y < 300 && gap.x() < 0; y += 5)
        for (int x = 0; x < 480 && gap.x() < 0; x += 5)
            if (overview().thumbnailAt(x, y, pano_, window_->viewState.get()) < 0)
                gap = QPoint(x, y);
    ASSERT_GE(gap.x(), 0);
    move(gap.x(), gap.y(), vdr::MouseLeftButton);
    EXPECT_EQ(lastCursor(), vdr::CursorForbidden);
    release(gap.x(), gap.y(), vdr::ButtonLeft);
}

TEST_F(ImageSetTab, AnUnassignedImageDroppedOnAPlacedOneTakesItsPlace)
{
    alignWithoutFirst();
    ASSERT_EQ(overview().unassignedImages, std::vector<int32_t>{0});
    vdr::InputImage& placed = *pano_->images[3];
    placed.geometry.pitch = 12.0;
    placed.geometry.roll = 3.0;
    placed.geometry.fieldOfView = 44.0;
    placed.setDistortion(0.01, -0.02, 0.0, 0.0, std::array<double, 4>{}.data(), 0, false);

    // A placed image onto another placed one: nothing.
    const auto before = angles();
    const vdr::LayoutPoint p2 = overview().groupPositions.at(1);
    const QPoint target = centre(3);
    press(int(p2.x), int(p2.y), vdr::ButtonLeft);
    release(target.x(), target.y(), vdr::ButtonLeft);
    deliver();
    EXPECT_EQ(angles(), before);
    EXPECT_TRUE(recorded().events.empty());

    const vdr::LayoutPoint u = overview().unassignedPositions.at(0);
    press(int(u.x), int(u.y), vdr::ButtonLeft);
    ASSERT_EQ(current(), 0);
    move(target.x(), target.y(), vdr::MouseLeftButton);
    EXPECT_EQ(lastCursor(), vdr::CursorOpenHand);
    release(target.x(), target.y(), vdr::ButtonLeft);
    deliver();
    const vdr::CameraGeometry& g = pano_->images[0]->geometry;
    EXPECT_EQ(g.yaw, placed.geometry.yaw);
    EXPECT_EQ(g.pitch, 12.0);
    EXPECT_EQ(g.roll, 3.0);
    EXPECT_EQ(g.fieldOfView, 44.0);
    ASSERT_NE(g.distortion, nullptr);
    EXPECT_NE(g.distortion.get(), placed.geometry.distortion.get());
    EXPECT_EQ(g.distortion->a, 0.01);
    EXPECT_GE(pano_->selectedImages.indexOf(pano_->images[0]), 0);
    EXPECT_EQ(current(), -1);
    ASSERT_EQ(recorded().events.size(), 1u);
    EXPECT_EQ(recorded().events[0], (std::array<int32_t, 3>{vdr::kOpenImgAlignEvent, 0, 0}));
}

TEST_F(ImageSetTab, DoubleClicksOpenTheEditorOnALinkOrAnImage)
{
    alignWithoutFirst();
    ASSERT_GT(overview().linkLabelCount, 0);
    const vdr::LinkLabel label = overview().linkLabels[0];
    const int lx = (label.left + label.right) / 2, ly = (label.top + label.bottom) / 2;
    int32_t first = -1, second = -1;
    ASSERT_GE(overview().linkAt(lx, ly, pano_, first, second), 0);
    RepaintRect rect;
    handler_->mouseDoubleClick(lx, ly, rect);
    const vdr::LayoutPoint p = overview().groupPositions.at(2);
    const int32_t image = overview().thumbnailAt(int(p.x), int(p.y), pano_, window_->viewState.get());
    ASSERT_GE(image, 0);
    handler_->mouseDoubleClick(int(p.x), int(p.y), rect);
    deliver();
    ASSERT_EQ(recorded().events.size(), 2u);
    EXPECT_EQ(recorded().events[0], (std::array<int32_t, 3>{vdr::kKeypointEditorEvent, first, second}));
    EXPECT_EQ(recorded().events[1], (std::array<int32_t, 3>{vdr::kKeypointEditorEvent, image, -1}));
}

TEST_F(ImageSetTab, TheWheelScrollsAndWithCtrlMovesTheViewSlider)
{
    korvane::test::scrollRecord().value = {100, 0};
    RepaintRect rect;
    handler_->wheel(10, 10, rect, 0, 120);
    EXPECT_EQ(korvane::test::scrollRecord().value[0], 88);
    ASSERT_NE(vdr::mainWindow, nullptr);
    QSlider* slider = vdr::mainWindow->viewSlider;
    ASSERT_NE(slider, nullptr);
    slider->setValue(200);
    const int step = slider->pageStep();
    handler_->wheel(10, 10, rect, vdr::MouseControl, 120);
    EXPECT_EQ(slider->value(), 200 + step);
    handler_->wheel(10, 10, rect, vdr::MouseControl, -60);
    EXPECT_EQ(slider->value(), 200);
}

// A person at the window: mouse events through the canvas's viewport and
// tab clicks, the pictures kept after the image and the horizon drag.
class PersonAtTheWindow : public ImageSetTab {
protected:
    void click(int index)
    {
        QTabBar* bar = window_->ui->DisplayModeTab->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QApplication::processEvents();
    }
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, at, button, held, Qt::NoModifier);
        QApplication::sendEvent(window_->canvas->viewport(), &event);
    }
    void drag(QPoint from, QPoint to, Qt::MouseButton button, int waitMs = 0)
    {
        send(QEvent::MouseButtonPress, from, button, button);
        for (int k = 1; k <= 4; ++k)
            send(QEvent::MouseMove, from + (to - from) * k / 4, Qt::NoButton, button);
        if (waitMs > 0) {
            // Held for waitMs on the fake clock: the wait ends at the first
            // timer tick that sees the clock moved on, however late it runs.
            fakeNanoseconds += int64_t(waitMs) * 1'000'000;
            const double held = vdr::nowMs();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (tool().lastTickMs != held && std::chrono::steady_clock::now() < deadline)
                QTest::qWait(5);
            EXPECT_EQ(tool().lastTickMs, held) << "no timer tick in a minute";
        }
        send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
        QApplication::processEvents();
    }
    Mouse3DHandler& tool() { return dynamic_cast<Mouse3DHandler&>(*window_->mouseHandler); }
    QImage grab()
    {
        window_->canvas->viewport()->update();
        return window_->canvas->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(PersonAtTheWindow, ScreenshotsOfAnImageDragAndAHorizonDrag)
{
    click(1);
    ASSERT_EQ(window_->document()->state.viewTab, 1);
    vdr::ViewCamera& camera = spherical_->camera;
    camera.set(180.0, 0.0, 0.0, 60.0);
    vdr::testing::setClockSource(&fakeClock);
    fakeNanoseconds = 1'000'000'000;
    // Held 60 pixels right of the press for 150 ms, the view turns while the
    // timer ticks: the scene follows the mouse, 0.0001 degree per pixel and
    // millisecond.
    drag({240, 150}, {300, 150}, Qt::RightButton, 150);
    EXPECT_NEAR(camera.yaw, 180.0 - 60 * 150 * 0.0001, 1e-9);
    EXPECT_NEAR(camera.pitch, 0.0, 1e-9);
    EXPECT_FALSE(tool().timer->timer->isActive());

    tool().setMode(3);
    const auto before = angles();
    drag({240, 150}, {300, 170}, Qt::LeftButton);
    EXPECT_EQ(current(), 4);
    const auto moved = angles();
    EXPECT_GT(std::abs(moved[4][0] - before[4][0]), 2.0);
    EXPECT_GT(std::abs(moved[4][1] - before[4][1]), 1.0);
    for (size_t i = 0; i < moved.size(); ++i)
        if (i != 4) {
            EXPECT_EQ(moved[i], before[i]) << i;
        }
    korvane::test::saveTestScreen(grab(), "tools-3d.png");

    click(2);
    ASSERT_EQ(window_->document()->state.viewTab, 2);
    tool().setMode(7);
    const QWidget* viewport = window_->canvas->viewport();
    const QPoint middle(viewport->width() / 2, viewport->height() / 2);
    drag(middle, middle + QPoint(40, 0), Qt::LeftButton);
    const auto turned = angles();
    const double shift = std::fmod(turned[0][0] - moved[0][0] + 360.0, 360.0);
    EXPECT_GT(shift, 1.0);
    EXPECT_LT(shift, 20.0);
    for (size_t i = 0; i < turned.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(std::fmod(turned[i][0] - moved[i][0] + 360.0, 360.0), shift, 0.5);
    }
    korvane::test::saveTestScreen(grab(), "tools-horizon.png");

    alignWithoutFirst();
    click(0);
    ASSERT_EQ(window_->document()->state.viewTab, 0);
    window_->canvas->viewport()->repaint();
    ASSERT_GT(overview().linkLabelCount, 0);
    const vdr::LinkLabel label = overview().linkLabels[0];
    const QPoint at((label.left + label.right) / 2, (label.top + label.bottom) / 2);
    int32_t first = -1, second = -1;
    ASSERT_GE(overview().linkAt(at.x(), at.y(), pano_, first, second), 0);
    QTest::mouseDClick(window_->canvas->viewport(), Qt::LeftButton, {}, at);
    deliver();
    ASSERT_FALSE(recorded().events.empty());
    EXPECT_EQ(recorded().events.back(), (std::array<int32_t, 3>{vdr::kKeypointEditorEvent, first, second}));
}

// A single-row document holding an imported spherical panorama, in the
// horizon tool the import dialog's "continue with horizon" enters: the
// document window's own canvas, scroll bars and flat renderer, driven by
// mouse events on the canvas's viewport. The panorama is 8 x 4 blocks of
// distinct colours at two pixels a degree.
class ImportedHorizon : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The main window installs the table first; the case then reads the
        // window's own scroll bars, whatever an earlier case left there.
        korvane::test::guiMainWindow();
        auto& ui = vdr::uiCallbacks->ui;
        saved_ = ui;
        recorded() = Recorded{};
        ui.scrollBar = &::uiScrollBar;
        ui.setViewCursor = [](void*, int32_t shape) { recorded().cursors.push_back(shape); };
        ui.refreshThumbnails = [] { ++recorded().refreshes; };
        ui.updateToolNavigation = nullptr;
        ui.isToolWindowVisible = nullptr;
        vdr::horizonHorizontalOnly = 0;
    }
    void TearDown() override
    {
        vdr::horizonHorizontalOnly = 0;
        if (vdr::toolWindow)
            vdr::toolWindow->hide();
        documents_.closeAll();
        vdr::uiCallbacks->ui = saved_;
    }

    // The imported panorama of `pan` degrees, 2 pixels a degree, 360 high.
    vdr::singlerow::PanoramaSingleRow& open(double pan)
    {
        window_ = &documents_.open(vdr::kPanoramaSingleRow, 1, 9);
        auto& pano = dynamic_cast<vdr::singlerow::PanoramaSingleRow&>(*window_->panorama());
        pano.images[0]->workImage = korvane::test::blockPanorama(int32_t(2.0 * pan), 360);
        pano.options->layout.spherical = 1;
        pano.setPanoramaAngle(pan, 0.5);
        pano.updateAngleRange(0);
        pano.images[0]->geometry.yaw = pan / 2.0;
        window_->modeController()->enterMode(vdr::ToolMode::Horizon3D, 0);
        window_->setToolMode(vdr::ToolMode::Horizon3D);
        if (vdr::toolWindow)
            vdr::toolWindow->hide();
        window_->renderer->overlay.enabled = false;
        window_->resize(640, 480);
        QApplication::processEvents();
        viewport()->resize(480, 300);
        window_->viewState->updateScrollRange();
        QApplication::processEvents();
        return pano;
    }
    QWidget* viewport() const { return window_->canvas->viewport(); }
    // Press, four moves with the left button held, release. QTest moves
    // a widget's mouse only as a cursor position, without the held button,
    // so the moves are sent as the events a held drag delivers.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
        for (int k = 1; k <= 4; ++k) {
            QMouseEvent move(QEvent::MouseMove, from + (to - from) * k / 4, Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(viewport(), &move);
        }
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
        QApplication::processEvents();
    }
    QImage grab()
    {
        viewport()->update();
        return viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Whether the canvas shows block (c, r) at (x, y), within the small
    // difference the grid's neighbourhood may leave.
    static bool shows(const QImage& image, int x, int y, int32_t c, int32_t r)
    {
        const uint32_t a = image.pixel(x, y) & 0xFFFFFFu, b = korvane::test::blockColour(c, r);
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3)
                return false;
        return true;
    }
    vdr::CameraGeometry& geometry() { return window_->panorama()->images[0]->geometry; }
    int32_t lastCursor() const { return recorded().cursors.empty() ? -1 : recorded().cursors.back(); }

    korvane::test::TestDocuments documents_;
    vdr::MDIChildWin* window_ = nullptr;
    vdr::UiInterfaceCallbacks saved_;
};

// Dragging along the horizon (canvas row 180) 40 pixels to the right turns
// the panorama 20 degrees about the vertical: the picture follows the
// mouse, the pitch and the roll stay, and the release asks for one
// refreshed preview.
TEST_F(ImportedHorizon, ADragTurnsTheImportedPanoramaWithTheMouse)
{
    open(360.0);
    ASSERT_NE(dynamic_cast<Mouse3DHandler*>(window_->mouseHandler.get()), nullptr);
    ASSERT_EQ(window_->canvas->extents.horizontal, 720);
    const QImage before = grab();
    korvane::test::saveTestScreen(before, "imported-horizon-before.png");
    // Columns between the grid's meridians, on block row 1.
    for (int x = 6; x < 480; x += 60)
        EXPECT_TRUE(shows(before, x, 150, x * 8 / 720, 1)) << x;

    recorded().refreshes = 0;
    drag({200, 180}, {240, 180});
    // The press row lies a quarter degree off the horizon's pixel edge.
    EXPECT_NEAR(geometry().yaw, 200.0, 0.3);
    EXPECT_NEAR(geometry().pitch, 0.0, 0.3);
    EXPECT_NEAR(std::fmod(geometry().roll + 180.0, 360.0) - 180.0, 0.0, 0.3);
    EXPECT_EQ(lastCursor(), vdr::CursorArrow);
    EXPECT_EQ(recorded().refreshes, 1);

    const QImage after = grab();
    korvane::test::saveTestScreen(after, "imported-horizon-turned.png");
    for (int x = 54; x < 480; x += 60)
        EXPECT_TRUE(shows(after, x, 150, ((x - 40) * 8 / 720 + 8) % 8, 1)) << x;
}

// A drag up turns the panorama about the horizontal axis across the
// view's direction: the row under the press comes to the release point.
TEST_F(ImportedHorizon, ADragUpLiftsThePictureUnderTheMouse)
{
    open(360.0);
    const QImage before = grab();
    // Row 80 shows block row 0 and row 100 block row 1.
    ASSERT_TRUE(shows(before, 246, 80, 2, 0));
    ASSERT_TRUE(shows(before, 246, 100, 2, 1));
    drag({246, 100}, {246, 80});
    EXPECT_GT(std::abs(geometry().pitch) + std::abs(std::fmod(geometry().roll + 180.0, 360.0) - 180.0), 5.0);
    const QImage after = grab();
    korvane::test::saveTestScreen(after, "imported-horizon-lifted.png");
    EXPECT_TRUE(shows(after, 246, 80, 2, 1));
    EXPECT_TRUE(shows(after, 246, 62, 2, 0));
}

// The range is the panorama's own: a 180-degree panorama ends at canvas
// column 360, and a drag that starts beyond it shows the plain arrow and
// turns nothing; one that starts inside shows the hand.
TEST_F(ImportedHorizon, ADragFromBeyondThePanoramasRangeTurnsNothing)
{
    open(180.0);
    const vdr::CameraGeometry start = geometry();
    drag({420, 150}, {380, 120});
    EXPECT_EQ(recorded().cursors.front(), vdr::CursorArrowPlain);
    EXPECT_EQ(geometry().yaw, start.yaw);
    EXPECT_EQ(geometry().pitch, start.pitch);
    EXPECT_EQ(geometry().roll, start.roll);
    recorded().cursors.clear();
    drag({300, 180}, {320, 180});
    EXPECT_EQ(recorded().cursors.front(), vdr::CursorPointingHand);
    EXPECT_NEAR(geometry().yaw, start.yaw + 10.0, 0.3);
}

// Restricted to horizontal moves, a drag up turns nothing and a drag
// sideways only the yaw; the restricted cursor stays the multi-row
// panel's, so the drag shows the move cursor.
TEST_F(ImportedHorizon, AHorizontalOnlyDragTurnsAboutTheVerticalAlone)
{
    open(360.0);
    vdr::horizonHorizontalOnly = 1;
    QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(240, 180));
    EXPECT_EQ(lastCursor(), vdr::CursorPointingHand);
    QMouseEvent up(QEvent::MouseMove, QPoint(240, 110), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &up);
    EXPECT_NEAR(geometry().yaw, 180.0, 1e-9);
    EXPECT_NEAR(geometry().pitch, 0.0, 1e-9);
    QMouseEvent side(QEvent::MouseMove, QPoint(270, 110), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &side);
    EXPECT_EQ(lastCursor(), vdr::CursorMoveAll);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, QPoint(270, 110));
    EXPECT_GT(geometry().yaw, 181.0);
    EXPECT_NEAR(geometry().pitch, 0.0, 1e-9);
    EXPECT_NEAR(std::fmod(geometry().roll + 180.0, 360.0) - 180.0, 0.0, 1e-9);
}

} // namespace
