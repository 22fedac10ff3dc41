// The overview thumbnail: the picture's geometry for each kind of document,
// the view rectangle and what moving it leaves, the drag and the popup
// toggle, and the navigation timer of the 3D view; then a shown multi-row
// document window navigated from its thumbnail as a person does it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "ViewTestSupport.h"
#include "app/AppSettings.h"
#include "image/Helpers.h"
#include "io/ProjectDocument.h"
#include "panorama/InputImage.h"
#include "panorama/PanoramaMultiRow.h"
#include "panorama/PanoramaState.h"
#include "support/DocumentFixtures.h"
#include "support/TestScreens.h"
#include "ui/ThumbnailHooks.h"
#include "ui_MDIChildWin.h"
#include "image/PanoImage.h"
#include "image/PixelTypes.h"
#include "registration/ExposureCorrection.h"
#include "render/PanoramaPreview.h"
#include "support/TestPanorama.h"
#include "view/PanoPreviewThumb.h"
#include "view/PreviewRenderer.h"
#include "view/RenderInQImage.h"
#include "view/RenderTimer.h"
#include "view/Renderer3D.h"
#include "view/ViewState.h"

namespace {

using korvane::test::scrollRecord;
using vdr::OverviewPopupRequest;
using vdr::PanoPreviewThumb;

// Stands for the main window: counts the thumbnail-view events and, as the
// main window does, moves the thumbnail's rectangle on each.
class MainWindowRecorder : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::Type(1710))
            return QObject::event(event);
        ++thumbnailEvents;
        if (thumb && thumb->rectangleDrawn)
            thumb->drawViewRectangle();
        return true;
    }
    int thumbnailEvents = 0;
    PanoPreviewThumb* thumb = nullptr;
};

// The hooks a test installs: its own document window, the recorder as the
// main window, the popup requests recorded.
class ThumbnailHooks {
public:
    ThumbnailHooks()
    {
        vdr::setThumbnailDocumentHook([this] { return window; });
        vdr::setThumbnailMainWindowHook([this]() -> QObject* { return &recorder; });
        vdr::setOverviewPopupHook([this](OverviewPopupRequest r) { popups.push_back(r); });
    }
    ~ThumbnailHooks()
    {
        // The program's own hooks back for the cases after this one.
        vdr::resetThumbnailHooks();
        vdr::installThumbnailHooks();
    }
    vdr::MDIChildWin* window = nullptr;
    MainWindowRecorder recorder;
    std::vector<OverviewPopupRequest> popups;
};

void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

class Thumbnail : public korvane::test::RecordingScrollBar {
protected:
    void SetUp() override
    {
        RecordingScrollBar::SetUp();
        vdr::uiCallbacks->ui.scrollBar = &korvane::test::fixedContentScroll;
        hooks_ = std::make_unique<ThumbnailHooks>();
        thumb_ = std::make_unique<PanoPreviewThumb>(nullptr, true);
        thumb_->resize(480, 64);
        hooks_->recorder.thumb = thumb_.get();
    }
    void TearDown() override
    {
        thumb_.reset();
        hooks_.reset();
        delete multiRow_;
        RecordingScrollBar::TearDown();
    }
    // A hidden flat document window with one image and that canvas size,
    // its scroll area and viewport w x h.
    vdr::MDIChildWin* flatWindow(int32_t canvasWidth, int32_t canvasHeight, int w = 500, int h = 100)
    {
        vdr::MDIChildWin* window = windowWithViewport(w, h);
        window->canvas->resize(w, h);
        window->canvas->viewport()->resize(w, h);
        vdr::PanoramaBase& pano = *window->panorama();
        if (pano.images.empty())
            korvane::test::addTestImages(pano, 1, 16, 16);
        pano.lastCanvasSize[0] = canvasWidth;
        pano.lastCanvasSize[1] = canvasHeight;
        hooks_->window = window;
        return window;
    }
    // A hidden multi-row document window with its 3D renderer.
    vdr::MDIChildWin* multiRowWindow(int32_t stage, int32_t tab)
    {
        if (!multiRow_) {
            multiRow_ = new vdr::MDIChildWin(korvane::test::guiMainWindow().mdiArea, L"Kugel", 2);
            multiRow_->createViews();
            korvane::test::addTestImages(*multiRow_->panorama(), 2, 16, 16);
        }
        multiRow_->document()->state.stage = stage;
        multiRow_->document()->state.viewTab = tab;
        hooks_->window = multiRow_;
        return multiRow_;
    }
    static void setScroll(int32_t h, int32_t v)
    {
        scrollRecord().value = {v, h};
    }
    static void setExtents(int32_t h, int32_t v)
    {
        scrollRecord().extent = {v, h};
    }
    static QRgb marker() { return 0xFF000000u | (vdr::markerColour() & 0xFFFFFFu); }

    std::unique_ptr<ThumbnailHooks> hooks_;
    std::unique_ptr<PanoPreviewThumb> thumb_;
    vdr::MDIChildWin* multiRow_ = nullptr;
};

TEST_F(Thumbnail, ThePictureKeepsItsAspectWithinTheWidthLessFourAndIsNeverEnlarged)
{
    struct Case {
        int32_t canvasWidth, canvasHeight;
        int32_t width, height, left, top;
    };
    // The widget is 480 x 64: at most 476 x 60.
    const Case cases[] = {
        {2000, 100, 476, 23, 2, 20},   // wide: the width less 4, the height by the aspect
        {1000, 200, 300, 60, 90, 2},   // less wide than the widget: the height less 4
        {300, 600, 30, 60, 225, 2},    // tall
        {100, 40, 100, 40, 190, 12},   // small: its own size, centred
        {476, 60, 476, 60, 2, 2},      // exactly the room there is
        {0, 0, 1, 1, 239, 31},         // no canvas yet: one pixel
    };
    for (const Case& c : cases) {
        flatWindow(c.canvasWidth, c.canvasHeight);
        thumb_->fitContent();
        SCOPED_TRACE(testing::Message() << c.canvasWidth << " x " << c.canvasHeight);
        EXPECT_EQ(thumb_->contentWidth, c.width);
        EXPECT_EQ(thumb_->contentHeight, c.height);
        EXPECT_EQ(thumb_->contentRect[0], c.left);
        EXPECT_EQ(thumb_->contentRect[1], c.top);
        EXPECT_EQ(thumb_->contentRect[2], c.left + c.width);
        EXPECT_EQ(thumb_->contentRect[3], c.top + c.height);
    }
    // Without a document window, or with one without images, nothing shows.
    hooks_->window = nullptr;
    EXPECT_TRUE(thumb_->fitContent());
    EXPECT_EQ(thumb_->contentWidth, 0);
    EXPECT_EQ(thumb_->contentHeight, 0);
}

TEST_F(Thumbnail, AMultiRowDocumentShowsTheWholeSphereOnlyInThe3DAndFlatTabsFromStageTwo)
{
    struct Case {
        int32_t stage, tab;
        int32_t width, height;
    };
    const Case cases[] = {
        {5, 0, 0, 0},   // the image-set overview
        {1, 1, 0, 0},   // before stage 2
        {2, 1, 120, 60},
        {5, 1, 120, 60},
        {5, 2, 120, 60},
    };
    for (const Case& c : cases) {
        multiRowWindow(c.stage, c.tab);
        thumb_->renderThumbnail();
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", tab " << c.tab);
        EXPECT_EQ(thumb_->contentWidth, c.width);
        EXPECT_EQ(thumb_->contentHeight, c.height);
        EXPECT_EQ(thumb_->rectangleDrawn, c.width > 0);
    }
}

TEST_F(Thumbnail, AViewOfTheWholePanoramaPutsTheRectangleOnThePicturesBorder)
{
    flatWindow(1000, 200, 1000, 200);
    setExtents(1000, 200);
    setScroll(0, 0);
    thumb_->renderThumbnail();
    ASSERT_TRUE(thumb_->rectangleDrawn);
    const int32_t* c = thumb_->contentRect;
    EXPECT_EQ(thumb_->drawnRect[0], c[0]);
    EXPECT_EQ(thumb_->drawnRect[1], c[1]);
    EXPECT_EQ(thumb_->drawnRect[2], c[2] - 1);
    EXPECT_EQ(thumb_->drawnRect[3], c[3] - 1);
    // Drawn in the marker colour on all four edges.
    EXPECT_EQ(thumb_->image.pixel(c[0], c[1] + 5), marker());
    EXPECT_EQ(thumb_->image.pixel(c[2] - 1, c[1] + 5), marker());
    EXPECT_EQ(thumb_->image.pixel(c[0] + 7, c[1]), marker());
    EXPECT_EQ(thumb_->image.pixel(c[0] + 7, c[3] - 1), marker());
    // Without scroll extents nothing is drawn.
    thumb_->rectangleDrawn = false;
    setExtents(0, 200);
    thumb_->drawViewRectangle();
    EXPECT_FALSE(thumb_->rectangleDrawn);
}

TEST_F(Thumbnail, MovingTheRectangleRestoresExactlyTheSavedPixels)
{
    // 300 x 60 at (90, 2); a 4000 x 800 canvas seen 500 x 100 at a time.
    flatWindow(1000, 200, 500, 100);
    setExtents(4000, 800);
    setScroll(400, 100);
    thumb_->renderThumbnail();
    ASSERT_TRUE(thumb_->rectangleDrawn);
    // A picture with a different pixel everywhere, so that a pixel put
    // back in the wrong place shows.
    const int32_t* c = thumb_->contentRect;
    for (int y = c[1]; y < c[3]; ++y)
        for (int x = c[0]; x < c[2]; ++x)
            thumb_->image.setPixel(x, y, qRgb(x & 0xFF, y * 3, (x * y) & 0xFF));
    thumb_->rectangleDrawn = false;
    const QImage plain = thumb_->image.copy();
    thumb_->drawViewRectangle();
    const QImage first = thumb_->image.copy();
    const std::vector<int32_t> firstRect(thumb_->drawnRect, thumb_->drawnRect + 4);
    ASSERT_NE(first, plain);

    struct Move {
        int32_t h, v, viewportWidth;
    };
    // Overlapping, far away, one pixel wide (its two columns coincide),
    // and back to the first.
    const Move moves[] = {{600, 150, 500}, {3000, 600, 500}, {2000, 300, 2}, {400, 100, 500}};
    for (const Move& m : moves) {
        flatWindow(1000, 200, m.viewportWidth, 100);
        setScroll(m.h, m.v);
        thumb_->drawViewRectangle();
        ASSERT_TRUE(thumb_->rectangleDrawn);
        // Every pixel off the new outline is the picture's own.
        const int32_t* r = thumb_->drawnRect;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const bool onColumn = (x == r[0] || x == r[2]) && y >= r[1] && y <= r[3];
                const bool onRow = (y == r[1] || y == r[3]) && x >= r[0] && x <= r[2];
                const bool onOutline = onColumn || onRow;
                if (!onOutline)
                    ASSERT_EQ(thumb_->image.pixel(x, y), plain.pixel(x, y)) << x << ", " << y << " after " << m.h;
                else
                    ASSERT_EQ(thumb_->image.pixel(x, y), marker()) << x << ", " << y << " after " << m.h;
            }
    }
    EXPECT_EQ(std::vector<int32_t>(thumb_->drawnRect, thumb_->drawnRect + 4), firstRect);
    EXPECT_TRUE(thumb_->image == first);
}

TEST_F(Thumbnail, DraggingScrollsByTheDistanceTimesExtentOverPictureSize)
{
    flatWindow(1000, 200, 500, 100);
    setExtents(4000, 800);
    setScroll(0, 0);
    thumb_->renderThumbnail();
    // The picture is 300 x 60 at (90, 2): the press at (150, 30) of it.
    mouse(thumb_.get(), QEvent::MouseButtonPress, {240, 32}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(thumb_->dragging);
    // Centred: 4000 / 300 x 150 - 250 and 800 / 60 x 30 - 50.
    EXPECT_EQ(scrollRecord().value[1], 1750);
    EXPECT_EQ(scrollRecord().value[0], 350);
    EXPECT_EQ(thumb_->dragScroll[0], 1750);
    EXPECT_EQ(thumb_->dragScroll[1], 350);
    EXPECT_EQ(hooks_->recorder.thumbnailEvents, 1);

    struct Step {
        QPoint at;
        int32_t h, v;
    };
    // From the values after the centring, not from the last move.
    const Step steps[] = {{{250, 37}, 1883, 416}, {{230, 22}, 1616, 216}, {{240, 32}, 1750, 350}};
    int events = 1;
    for (const Step& s : steps) {
        mouse(thumb_.get(), QEvent::MouseMove, s.at, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(scrollRecord().value[1], s.h) << s.at.x();
        EXPECT_EQ(scrollRecord().value[0], s.v) << s.at.y();
        EXPECT_EQ(hooks_->recorder.thumbnailEvents, ++events) << "one event per move";
    }
    EXPECT_EQ(thumb_->cursor().shape(), Qt::PointingHandCursor);
    mouse(thumb_.get(), QEvent::MouseButtonRelease, {240, 32}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(thumb_->dragging);
    EXPECT_EQ(thumb_->dragStart[0], INT32_MAX);
    EXPECT_EQ(thumb_->dragStart[1], INT32_MAX);
    // A move without the button changes nothing; off the picture the cursor
    // is the arrow.
    mouse(thumb_.get(), QEvent::MouseMove, {260, 40}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(scrollRecord().value[1], 1750);
    mouse(thumb_.get(), QEvent::MouseMove, {10, 40}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(thumb_->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Thumbnail, ARightClickOnThePictureTogglesThePopupAboveItNothing)
{
    setExtents(4000, 800);
    // A 100 x 40 picture at (190, 12).
    flatWindow(100, 40);
    thumb_->renderThumbnail();
    PanoPreviewThumb popupThumb(nullptr, false);
    popupThumb.resize(480, 64);
    popupThumb.renderThumbnail();
    struct Case {
        PanoPreviewThumb* thumb;
        QPoint at;
        std::vector<OverviewPopupRequest> expected;
    };
    const Case cases[] = {
        {thumb_.get(), {200, 5}, {}},                              // above the picture
        {thumb_.get(), {100, 20}, {}},                             // left of it
        {thumb_.get(), {200, 20}, {OverviewPopupRequest::Show}},   // the main window's opens
        {&popupThumb, {200, 20}, {OverviewPopupRequest::Close}},   // the popup's closes
    };
    for (const Case& c : cases) {
        hooks_->popups.clear();
        mouse(c.thumb, QEvent::MouseButtonPress, c.at, Qt::RightButton, Qt::RightButton);
        mouse(c.thumb, QEvent::MouseButtonRelease, c.at, Qt::RightButton, Qt::NoButton);
        EXPECT_EQ(hooks_->popups, c.expected) << c.at.x() << ", " << c.at.y();
    }
    EXPECT_EQ(hooks_->recorder.thumbnailEvents, 0) << "a right click does not navigate";
    // A double click anywhere toggles too.
    hooks_->popups.clear();
    mouse(thumb_.get(), QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(hooks_->popups, std::vector<OverviewPopupRequest>{OverviewPopupRequest::Show});
}

TEST_F(Thumbnail, ChangingTheDarkModeSettingRendersAgainOnTheNextRender)
{
    flatWindow(1000, 200);
    setExtents(4000, 800);
    thumb_->renderThumbnail();
    const int32_t* c = thumb_->contentRect;
    const QPoint frame(c[0] - 1, c[1] + 10);
    const QRgb framed = thumb_->image.pixel(frame);
    // A render without a change draws the picture only, not the frame.
    thumb_->image.setPixel(frame, 0xFF123456u);
    thumb_->renderThumbnail();
    EXPECT_EQ(thumb_->image.pixel(frame), 0xFF123456u);
    const bool saved = vdr::appSettings.form.winDarkMode4;
    vdr::appSettings.form.winDarkMode4 = !saved;
    thumb_->renderThumbnail();
    vdr::appSettings.form.winDarkMode4 = saved;
    EXPECT_EQ(thumb_->image.pixel(frame), framed) << "cleared and framed again";
    EXPECT_EQ(thumb_->darkModeSeen, !saved);
}

// ---- The picture against the document view ------------------------------------------

// Two half images with exposure factors 1 and 2, one to one: the picture
// has the pixels the document view draws, each image with its own factor,
// and a first image without any correction draws too.
TEST(ThumbnailPicture, HalfImagesWithTheirOwnGainsDrawAsTheDocumentViewDrawsThem)
{
    korvane::test::TestPanorama panorama;
    korvane::test::addHalfImagePair(panorama, 2.0f);
    panorama.lastCanvasSize[0] = 40;
    panorama.lastCanvasSize[1] = 10;

    QImage picture(40, 10, QImage::Format_RGB32);
    picture.fill(0xFF000000u);
    vdr::RenderInQImage destination(&picture);
    vdr::renderPanoramaPreview(panorama, destination, {0, 0, 40, 10}, vdr::kPreviewModeThumbnail);

    const uint32_t background = (vdr::workAreaColour() & 0xFFFFFFu) | 0xFF000000u;
    QImage view(40, 10, QImage::Format_RGB32);
    view.fill(background);
    for (int i = 0; i < 2; ++i) {
        const vdr::InputImage* input = panorama.images[size_t(i)];
        vdr::_srUpdateInfo info;
        info.sourceWidth = 20;
        info.sourceHeight = 10;
        info.view = &view;
        info.left = 20 * i;
        info.right = 20 * i + 20;
        info.bottom = 10;
        info.background = background;
        info.image = input->workImage.get();
        info.next = info.image;
        vdr::PreviewRenderer::updateSRImage(info, input->geometry.correction(), nullptr, panorama.tonemap);
    }
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(picture.pixel(x, y), view.pixel(x, y)) << x << ", " << y;
    EXPECT_NE(picture.pixel(3, 3), picture.pixel(23, 3)) << "the second image's own gain shows";
}

// ---- The navigation timer -----------------------------------------------------------

// A handler that navigates: the fields the timer reads beside the base's.
class NavigatingTool : public vdr::BaseMouseHandler, public vdr::ViewNavigation {
public:
    using BaseMouseHandler::BaseMouseHandler;
    int mousePress(int, int, vdr::RepaintRect&, uint32_t, int) override { return 0; }
    int mouseMove(int, int, vdr::RepaintRect&, uint32_t) override { return 0; }
    int mouseRelease(int, int, vdr::RepaintRect&, uint32_t, int) override { return 0; }
    int mouseDoubleClick(int, int, vdr::RepaintRect&) override { return 0; }
    int focusOut(vdr::RepaintRect&) override { return 0; }
    int wheel(int, int, vdr::RepaintRect&, uint32_t, int) override { return 0; }
    int enter(vdr::RepaintRect&) override { return 0; }
    int leave(vdr::RepaintRect&) override { return 0; }
    void setMode(int32_t) override {}
};

// Holds vdr::nowMs at 250 s while it lives.
class FixedClock {
public:
    FixedClock() { vdr::testing::setClockSource([]() -> int64_t { return 250'000'000'000; }); }
    ~FixedClock() { vdr::testing::setClockSource(nullptr); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

TEST(NavigationTimer, TurnsByOffsetTimesElapsedTimeTheSceneFollowingTheMouse)
{
    vdr::ProjectDocument doc(L"Kugel", 1, 2, nullptr);
    vdr::ViewState view(&doc, doc.panorama.get(), false, -1, -1, 0, nullptr);
    int32_t variant = 8;
    vdr::Renderer3D renderer(&doc, &view, nullptr, &variant);
    NavigatingTool tool(nullptr, &doc, &view, &renderer);
    vdr::RenderTimer timer(&tool);
    EXPECT_EQ(timer.timer->interval(), 20);
    EXPECT_FALSE(timer.timer->isActive());
    // A fixed clock: the turn is the offset times exactly the time asked,
    // however late the tick runs on a busy machine.
    const FixedClock clock;
    const double now = vdr::nowMs();
    struct Case {
        const char* name;
        int32_t tab;
        int32_t dx, dy;
        double lastTickOffsetMs;
        double yawTurn, pitchTurn;
        bool changed;
        bool ticks;
    };
    const Case cases[] = {
        {"50 right for 40 ms", 1, 50, 0, -40.0, -0.2, 0.0, true, true},
        {"40 down for 50 ms", 1, 0, 40, -50.0, 0.0, 0.2, true, true},
        {"left and up", 1, -20, -10, -100.0, 0.2, -0.1, true, true},
        {"a last tick in the future", 1, 50, 0, 1000.0, 0.0, 0.0, true, true},
        {"the mouse at the press point", 1, 0, 0, -40.0, 0.0, 0.0, false, true},
        {"the flat tab", 2, 50, 0, -40.0, 0.0, 0.0, false, false},
        {"the image overview", 0, 50, 0, -40.0, 0.0, 0.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.state.viewTab = c.tab;
        renderer.camera.yaw = 180.0;
        renderer.camera.pitch = 10.0;
        view.pressX = 300;
        view.pressY = 200;
        tool.pressX = 300 + c.dx;
        tool.pressY = 200 + c.dy;
        tool.viewChanged = false;
        const double lastTick = now + c.lastTickOffsetMs;
        tool.lastTickMs = lastTick;
        timer.eTimerUpdate();
        EXPECT_NEAR(renderer.camera.yaw - 180.0, c.yawTurn, 1e-9);
        EXPECT_NEAR(renderer.camera.pitch - 10.0, c.pitchTurn, 1e-9);
        EXPECT_EQ(tool.viewChanged, c.changed);
        if (c.ticks)
            EXPECT_EQ(tool.lastTickMs, now);
        else
            EXPECT_EQ(tool.lastTickMs, lastTick);
    }
    // A handler that does not navigate is left alone.
    doc.state.viewTab = 1;
    vdr::RenderTimer other(nullptr);
    other.eTimerUpdate();
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

class NavigationTimerWindow : public korvane::test::RecordingScrollBar {
protected:
    void SetUp() override
    {
        RecordingScrollBar::SetUp();
        vdr::uiCallbacks->ui.scrollBar = &korvane::test::fixedContentScroll;
    }
};

TEST_F(NavigationTimerWindow, AtThePressPointATickOnlyRepaintsTheView)
{
    vdr::MDIChildWin* shown = korvane::test::showSphereWindow();
    shown->document()->state.viewTab = 1;
    vdr::Renderer3D* spherical = shown->renderer3D();
    ASSERT_NE(spherical, nullptr);
    NavigatingTool tool(shown, shown->document(), shown->viewState.get(), spherical);
    vdr::RenderTimer timer(&tool);
    QApplication::processEvents();
    const FixedClock clock;
    PaintCounter counter;
    shown->canvas->viewport()->installEventFilter(&counter);
    shown->viewState->pressX = tool.pressX = 100;
    shown->viewState->pressY = tool.pressY = 80;
    tool.lastTickMs = vdr::nowMs() - 40.0;
    const double yaw = spherical->camera.yaw, pitch = spherical->camera.pitch;
    timer.eTimerUpdate();
    QApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
    EXPECT_EQ(spherical->camera.yaw, yaw);
    EXPECT_EQ(spherical->camera.pitch, pitch);
    EXPECT_FALSE(tool.viewChanged);
    shown->canvas->viewport()->removeEventFilter(&counter);
    delete shown;
}

// ---- Seen as a person sees it -------------------------------------------------------

// A shown multi-row document window at stage 5 with eight images around
// the horizon, and the main window's thumbnail of 480 x 64 beside it.
class ThumbnailWindow : public korvane::test::RecordingScrollBar {
protected:
    void SetUp() override
    {
        RecordingScrollBar::SetUp();
        vdr::uiCallbacks->ui.scrollBar = &korvane::test::fixedContentScroll;
        hooks_ = std::make_unique<ThumbnailHooks>();
        shown_ = korvane::test::showSphereWindow();
        hooks_->window = shown_;
        thumb_ = std::make_unique<PanoPreviewThumb>(nullptr, true);
        thumb_->setFixedSize(480, 64);
        thumb_->show();
        hooks_->recorder.thumb = thumb_.get();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        thumb_.reset();
        hooks_.reset();
        delete shown_;
        shown_ = nullptr;
        RecordingScrollBar::TearDown();
    }
    void clickTab(int index)
    {
        QTabBar* bar = shown_->ui->DisplayModeTab->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QApplication::processEvents();
    }
    // The rectangle's centre in picture pixels.
    QPointF rectangleCentre() const
    {
        const int32_t* r = thumb_->drawnRect;
        return {(r[0] + r[2]) / 2.0 - thumb_->contentRect[0], (r[1] + r[3]) / 2.0 - thumb_->contentRect[1]};
    }

    std::unique_ptr<ThumbnailHooks> hooks_;
    std::unique_ptr<PanoPreviewThumb> thumb_;
    vdr::MDIChildWin* shown_ = nullptr;
};

TEST_F(ThumbnailWindow, ScreenshotOfTheThumbnailNavigatingTheSphere)
{
    clickTab(1);
    vdr::Renderer3D* spherical = shown_->renderer3D();
    ASSERT_NE(spherical, nullptr);
    thumb_->renderThumbnail();
    // 800 x 400 into 476 x 60: 120 x 60 at (180, 2).
    ASSERT_EQ(thumb_->contentWidth, 120);
    ASSERT_EQ(thumb_->contentHeight, 60);
    const QPoint origin(thumb_->contentRect[0], thumb_->contentRect[1]);

    // Dragging turns the camera to the point under the mouse: a quarter of
    // the width is yaw 90, the middle row the horizon.
    QTest::mousePress(thumb_.get(), Qt::LeftButton, {}, origin + QPoint(30, 30));
    EXPECT_NEAR(spherical->camera.yaw, 90.0, 1e-9);
    EXPECT_NEAR(spherical->camera.pitch, 0.0, 1e-9);
    EXPECT_EQ(hooks_->recorder.thumbnailEvents, 1);
    mouse(thumb_.get(), QEvent::MouseMove, origin + QPoint(60, 15), Qt::NoButton, Qt::LeftButton);
    mouse(thumb_.get(), QEvent::MouseMove, origin + QPoint(80, 20), Qt::NoButton, Qt::LeftButton);
    QTest::mouseRelease(thumb_.get(), Qt::LeftButton, {}, origin + QPoint(80, 20));
    EXPECT_NEAR(spherical->camera.yaw, 240.0, 1e-9);
    EXPECT_NEAR(spherical->camera.pitch, 30.0, 1e-9);
    EXPECT_EQ(hooks_->recorder.thumbnailEvents, 3) << "one event per move";
    // The rectangle follows the camera.
    ASSERT_TRUE(thumb_->rectangleDrawn);
    EXPECT_NEAR(rectangleCentre().x(), 80.0, 1.0);
    EXPECT_NEAR(rectangleCentre().y(), 20.0, 1.5);

    // A right click on the picture opens the popup.
    QTest::mouseClick(thumb_.get(), Qt::RightButton, {}, origin + QPoint(50, 30));
    EXPECT_EQ(hooks_->popups, std::vector<OverviewPopupRequest>{OverviewPopupRequest::Show});

    shown_->canvas->viewport()->update();
    const QImage window = shown_->canvas->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage thumbnail = thumb_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage sheet(std::max(window.width(), thumbnail.width()), window.height() + thumbnail.height() + 8,
                 QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        painter.drawImage(0, 0, window);
        painter.drawImage(0, window.height() + 8, thumbnail);
    }
    korvane::test::saveTestScreen(sheet, "view-thumbnail.png");
    // The thumbnail shows the picture and the rectangle in the marker colour.
    const int32_t* r = thumb_->drawnRect;
    EXPECT_EQ(thumbnail.pixel(r[0], (r[1] + r[3]) / 2), 0xFF000000u | (vdr::markerColour() & 0xFFFFFFu));

    // In the flat map a click scrolls the map to that direction.
    clickTab(2);
    thumb_->renderThumbnail();
    scrollRecord().value = {0, 0};
    QTest::mouseClick(thumb_.get(), Qt::LeftButton, {}, origin + QPoint(60, 30));
    EXPECT_NE(scrollRecord().value[1], 0) << "scrolled horizontally";
    double yaw = 0, pitch = 0, h = 0, v = 0;
    ASSERT_TRUE(spherical->currentView(yaw, pitch, h, v, shown_->viewState.get()));
    EXPECT_NEAR(yaw, 180.0, 3.0);
    EXPECT_NEAR(rectangleCentre().x(), 60.0, 2.0);
}

} // namespace
