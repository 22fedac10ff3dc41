// The scroll canvas driven as a user would: presses, wheel turns, hovering,
// tool tips, the context menu and drops on a shown document window whose
// tool is a recording handler; each case checks what reached the handler,
// what was repainted and what the main window was sent.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include "GuiTestSupport.h"
#include "app/CoreUiCallbacks.h"
#include "io/DocumentModeController.h"
#include "io/ProjectDocument.h"
#include "support/DocumentFixtures.h"
#include "support/TestEnvironment.h"
#include "ui/CustomEvents.h"
#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/MyMDIArea.h"
#include "ui/PanoScrollCanvas.h"
#include "ui/ProbeCalls.h"
#include "ui/dialogs/FileDialogs.h"
#include "ui/widgets/PaintCanvas.h"
#include "view/MouseHandlers.h"
#include "view/PreviewRenderer.h"
#include "view/ViewState.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using vdr::MDIChildWin;
using vdr::RepaintRect;

// A tool that records every call with its arguments and reports the
// rectangle a case gives it.
class RecordingHandler : public vdr::BaseMouseHandler {
public:
    explicit RecordingHandler(MDIChildWin& window)
        : BaseMouseHandler(&window, window.document(), window.viewState.get(), window.renderer.get())
    {
    }

    int mousePress(int x, int y, RepaintRect& rect, uint32_t state, int button) override
    {
        return report(QStringLiteral("press %1 %2 %3 %4").arg(x).arg(y).arg(state).arg(button), rect);
    }
    int mouseMove(int x, int y, RepaintRect& rect, uint32_t state) override
    {
        return report(QStringLiteral("move %1 %2 %3").arg(x).arg(y).arg(state), rect);
    }
    int mouseRelease(int x, int y, RepaintRect& rect, uint32_t state, int button) override
    {
        return report(QStringLiteral("release %1 %2 %3 %4").arg(x).arg(y).arg(state).arg(button), rect);
    }
    int mouseDoubleClick(int x, int y, RepaintRect& rect) override
    {
        return report(QStringLiteral("double %1 %2").arg(x).arg(y), rect);
    }
    int focusOut(RepaintRect& rect) override { return report(QStringLiteral("focusOut"), rect); }
    int wheel(int x, int y, RepaintRect& rect, uint32_t modifiers, int delta) override
    {
        return report(QStringLiteral("wheel %1 %2 %3 %4").arg(x).arg(y).arg(modifiers).arg(delta), rect);
    }
    int enter(RepaintRect& rect) override { return report(QStringLiteral("enter"), rect); }
    int leave(RepaintRect& rect) override { return report(QStringLiteral("leave"), rect); }
    void setMode(int32_t) override {}

    std::vector<QString> calls;
    // The rectangle every call reports; each starts out all 0.
    RepaintRect answer;
    bool sawEmptyRectangle = true;

private:
    int report(QString call, RepaintRect& rect)
    {
        sawEmptyRectangle = sawEmptyRectangle && rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
        calls.push_back(std::move(call));
        rect = answer;
        return 0;
    }
};

// Counts what a widget or the main window receives, by event type, and
// keeps the rectangle of the last paint.
class EventTally : public QObject {
public:
    explicit EventTally(QObject* target) : target_(target) { target_->installEventFilter(this); }
    ~EventTally() override
    {
        if (target_)
            target_->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        ++counts[int(event->type())];
        if (event->type() == QEvent::Paint)
            lastPaint = static_cast<QPaintEvent*>(event)->rect();
        return false;
    }
    int operator[](int type) const
    {
        const auto found = counts.find(type);
        return found == counts.end() ? 0 : found->second;
    }
    void clear()
    {
        counts.clear();
        lastPaint = QRect();
    }

    std::map<int, int> counts;
    QRect lastPaint;

private:
    QPointer<QObject> target_;
};

class ScrollCanvas : public ::testing::Test {
protected:
    void SetUp() override { korvane::test::probeCalls.clear(); }

    void TearDown() override
    {
        guiMainWindow().setCurrentDocumentWindowForTest(nullptr);
        for (QPointer<MDIChildWin>& window : windows_)
            delete window.data();
        deliverPostedEvents();
        vdr::openFileDialogCount = 0;
        korvane::test::probeCalls.clear();
    }

    // A shown single-row window with `images` images of width x 16 side by
    // side, in image selection, with a recording tool.
    MDIChildWin& open(int images = 3, int32_t width = 100)
    {
        auto* window = new MDIChildWin(guiMainWindow().mdiArea, L"Reise", 0);
        windows_.push_back(window);
        vdr::PanoramaBase* pano = window->panorama();
        korvane::test::addTestImages(*pano, images, width, 16);
        for (int i = 0; i < images; ++i) {
            vdr::PanoImage& placed = *pano->images[size_t(i)]->workImage;
            placed.positionX = i * width;
            placed.sourceInfo.source.path = L"/fotos/bild" + std::to_wstring(i) + L".jpg";
        }
        if (images > 0)
            window->document()->state.stage = 1;
        window->show();
        guiMainWindow().setCurrentDocumentWindowForTest(window);
        window->modeController()->enterMode(vdr::ToolMode::ImageSelection, 0);
        window->setToolMode(vdr::ToolMode::ImageSelection);
        auto tool = std::make_unique<RecordingHandler>(*window);
        handler = tool.get();
        window->mouseHandler = std::move(tool);
        deliverPostedEvents();
        korvane::test::probeCalls.clear();
        return *window;
    }

    std::vector<QPointer<MDIChildWin>> windows_;
    RecordingHandler* handler = nullptr;
};

QWidget* viewportOf(MDIChildWin& window)
{
    return window.canvas->viewport();
}

void sendWheel(QWidget* target, QPointF position, QPoint angle, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent wheel(position, target->mapToGlobal(position.toPoint()), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
}

// A move as the window system delivers it, with the buttons held.
void sendMove(QWidget* target, QPoint position, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = {})
{
    QMouseEvent move(QEvent::MouseMove, position, target->mapToGlobal(position), Qt::NoButton, held, modifiers);
    QCoreApplication::sendEvent(target, &move);
}

// ---- Forwarding.

TEST_F(ScrollCanvas, MouseEventsReachTheToolWithViewportPositionStateAndButton)
{
    MDIChildWin& window = open();
    QWidget* port = viewportOf(window);
    QTest::mousePress(port, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 12));
    QTest::mouseRelease(port, Qt::LeftButton, Qt::ShiftModifier, QPoint(31, 12));
    QTest::mousePress(port, Qt::RightButton, Qt::ControlModifier, QPoint(5, 6));
    sendMove(port, QPoint(7, 8), Qt::RightButton);
    QTest::mouseRelease(port, Qt::RightButton, Qt::ControlModifier, QPoint(7, 8));
    QTest::mousePress(port, Qt::MiddleButton, Qt::NoModifier, QPoint(1, 2));
    QTest::mouseRelease(port, Qt::MiddleButton, Qt::NoModifier, QPoint(1, 2));
    QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier, QPoint(9, 4));
    const std::vector<QString> expected = {
        // Shift 1 | left held 4, button 1; the release holds no button.
        "press 30 12 5 1", "release 31 12 1 1",
        // Control 2 | right held 8, button 2; the move still holds it.
        "press 5 6 10 2", "move 7 8 8", "release 7 8 2 2",
        // The middle button has no bit and code 0.
        "press 1 2 0 0", "release 1 2 0 0",
        "double 9 4"};
    EXPECT_EQ(handler->calls, expected);
    EXPECT_TRUE(handler->sawEmptyRectangle);
}

TEST_F(ScrollCanvas, WithoutAPanoramaOnlyTheReleaseAndWithoutAShownWindowNothingReachesTheTool)
{
    MDIChildWin& window = open();
    QWidget* port = viewportOf(window);
    // A document whose panorama does not exist yet.
    std::unique_ptr<vdr::PanoramaBase> panorama = std::move(window.document()->panorama);
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    sendMove(port, QPoint(4, 4), Qt::LeftButton);
    QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    window.document()->panorama = std::move(panorama);
    EXPECT_EQ(handler->calls, std::vector<QString>{"release 5 5 0 1"});

    window.hide();
    // Hiding takes the focus, which the tool hears of.
    handler->calls.clear();
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(handler->calls.empty());

    // No tool at all: nothing to call, and nothing breaks.
    window.show();
    window.mouseHandler.reset();
    handler = nullptr;
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    sendWheel(port, QPointF(3, 3), QPoint(0, 120), Qt::NoModifier);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(window.canvas, &enter);
}

TEST_F(ScrollCanvas, TheWheelGivesTheVerticalTurnTruncatedPositionAndOnlyShiftAndControl)
{
    MDIChildWin& window = open();
    QWidget* port = viewportOf(window);
    struct Case {
        QPointF position;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        const char* call; // nullptr: no call
    };
    const Case cases[] = {
        {{10.7, 20.2}, {0, 120}, Qt::ControlModifier, "wheel 10 20 2 120"},
        {{3.9, 4.0}, {0, -240}, Qt::ShiftModifier | Qt::AltModifier, "wheel 3 4 1 -240"},
        // Toward zero, not down.
        {{-0.5, 6.5}, {0, 120}, Qt::NoModifier, "wheel 0 6 0 120"},
        // A horizontal-only turn still reaches the tool, with 0.
        {{8, 9}, {120, 0}, Qt::NoModifier, "wheel 8 9 0 0"},
        {{8, 9}, {0, 0}, Qt::NoModifier, nullptr},
    };
    for (const Case& c : cases) {
        handler->calls.clear();
        sendWheel(port, c.position, c.angle, c.modifiers);
        const std::vector<QString> expected =
            c.call ? std::vector<QString>{QString::fromLatin1(c.call)} : std::vector<QString>{};
        EXPECT_EQ(handler->calls, expected) << (c.call ? c.call : "no call");
    }
    // The tools scroll themselves: the bar does not move.
    EXPECT_EQ(window.canvas->verticalScrollBar()->value(), 0);
}

// Counts the workflow-panel refreshes that go through the callback table.
class PanelRefreshes {
public:
    PanelRefreshes() : saved_(vdr::uiCallbacks->ui.refreshWorkflowPanel)
    {
        count = 0;
        vdr::uiCallbacks->ui.refreshWorkflowPanel = [] { ++count; };
    }
    ~PanelRefreshes() { vdr::uiCallbacks->ui.refreshWorkflowPanel = saved_; }
    static inline int count = 0;

private:
    void (*saved_)();
};

TEST_F(ScrollCanvas, HoverAndFocusReachTheToolAndLeavingTheFocusRefreshesTheWorkflowPanel)
{
    MDIChildWin& window = open();
    ASSERT_NE(vdr::uiCallbacks, nullptr);
    PanelRefreshes refreshes;
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(window.canvas, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(window.canvas, &leave);
    EXPECT_EQ(refreshes.count, 0);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(window.canvas, &focusOut);
    EXPECT_EQ(handler->calls, (std::vector<QString>{"enter", "leave", "focusOut"}));
    EXPECT_EQ(refreshes.count, 1);

    // Without a tool the panel is still refreshed.
    window.mouseHandler.reset();
    QCoreApplication::sendEvent(window.canvas, &focusOut);
    EXPECT_EQ(refreshes.count, 2);
}

// ---- Repainting.

TEST_F(ScrollCanvas, ARectanglePastOneByOneRepaintsTheWholeViewportAtOnce)
{
    MDIChildWin& window = open();
    QWidget* port = viewportOf(window);
    // The first press takes the focus, which asks for a repaint of its own.
    QTest::mouseClick(port, Qt::LeftButton);
    deliverPostedEvents();
    EventTally paints(port);
    struct Case {
        RepaintRect rect;
        bool repaints;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, false}, {{0, 0, 1, 1}, false}, {{40, 30, 1, 1}, false},
        {{0, 0, 2, 0}, true},  {{0, 0, 0, 2}, true},  {{5, 5, 8, 9}, true},
    };
    for (const Case& c : cases) {
        const QString name = QStringLiteral("(%1, %2, %3, %4)")
                                 .arg(c.rect.left)
                                 .arg(c.rect.top)
                                 .arg(c.rect.right)
                                 .arg(c.rect.bottom);
        handler->answer = c.rect;
        // Each kind of call follows the same rule; nothing is left to the
        // event loop.
        const auto each = {
            +[](QWidget* w, MDIChildWin&) { QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2)); },
            +[](QWidget* w, MDIChildWin&) { sendMove(w, QPoint(3, 3), Qt::LeftButton); },
            +[](QWidget* w, MDIChildWin&) { QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3)); },
            +[](QWidget* w, MDIChildWin&) { QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3)); },
            +[](QWidget* w, MDIChildWin&) { sendWheel(w, QPointF(3, 3), QPoint(0, 120), Qt::NoModifier); },
            +[](QWidget*, MDIChildWin& win) {
                QEvent enter(QEvent::Enter);
                QCoreApplication::sendEvent(win.canvas, &enter);
            },
            +[](QWidget*, MDIChildWin& win) {
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(win.canvas, &leave);
            },
            +[](QWidget*, MDIChildWin& win) {
                QFocusEvent out(QEvent::FocusOut);
                QCoreApplication::sendEvent(win.canvas, &out);
            },
        };
        int call = 0;
        for (auto send : each) {
            QApplication::processEvents();
            paints.clear();
            send(port, window);
            EXPECT_EQ(paints[QEvent::Paint], c.repaints ? 1 : 0) << name.toStdString() << " call " << call;
            if (c.repaints) {
                EXPECT_EQ(paints.lastPaint, port->rect()) << name.toStdString() << " call " << call;
            }
            ++call;
        }
    }
}

TEST_F(ScrollCanvas, OneScrollChangeBetweenTwoPaintsSendsOneOverviewEvent)
{
    MDIChildWin& window = open(3, 2000);
    QWidget* port = viewportOf(window);
    QScrollBar* bar = window.canvas->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 300);
    EventTally sent(&guiMainWindow());
    port->repaint();
    EXPECT_EQ(sent[vdr::kThumbnailViewEvent], 0);

    bar->setValue(300);
    port->repaint();
    EXPECT_EQ(sent[vdr::kThumbnailViewEvent], 1);
    port->repaint();
    // The repaint the scroll asked for meets no further change.
    deliverPostedEvents();
    EXPECT_EQ(sent[vdr::kThumbnailViewEvent], 1);

    bar->setValue(100);
    bar->setValue(200);
    port->repaint();
    EXPECT_EQ(sent[vdr::kThumbnailViewEvent], 2);
    EXPECT_EQ(window.paintedScroll[1], 200);

    // Suspended painting looks at nothing.
    window.canvas->paintSuspended = true;
    bar->setValue(0);
    port->repaint();
    window.canvas->paintSuspended = false;
    EXPECT_EQ(sent[vdr::kThumbnailViewEvent], 2);
}

TEST_F(ScrollCanvas, MarkerLinesAreDrawnByExclusiveOrOverTheShownViewAndTheSameLinesTakeThemAway)
{
    // No images: the view shows the work area alone.
    MDIChildWin& window = open(0);
    QWidget* port = viewportOf(window);
    window.renderer->workAreaColour = QColor(0x20, 0x60, 0xA0);
    port->repaint();
    const QImage before = window.canvas->paintCanvas->buffer.copy();
    // What the viewport shows on the screen, at viewport position (x, y).
    auto shown = [&](int x, int y) {
        QWidget* top = port->window();
        const QPoint at = port->mapTo(top, QPoint(x, y));
        return top->screen()->grabWindow(top->winId()).toImage().pixelColor(at).rgb() & 0xFFFFFFu;
    };
    ASSERT_EQ(shown(20, 10), 0x2060A0u);

    auto drawMarker = [&] {
        window.canvas->markerLines[0] = QPoint(5, 10);
        window.canvas->markerLines[1] = QPoint(60, 10);
        window.canvas->markerLines[2] = QPoint(30, 2);
        window.canvas->markerLines[3] = QPoint(30, 40);
        window.canvas->markerPending = true;
        port->repaint();
        EXPECT_FALSE(window.canvas->markerPending);
    };
    drawMarker();
    EXPECT_EQ(shown(20, 10), 0xDF9F5Fu);
    EXPECT_EQ(shown(30, 30), 0xDF9F5Fu);
    EXPECT_EQ(shown(20, 30), 0x2060A0u);
    EXPECT_EQ(window.canvas->paintCanvas->buffer, before);
    drawMarker();
    EXPECT_EQ(shown(20, 10), 0x2060A0u);
    EXPECT_EQ(shown(30, 30), 0x2060A0u);
}

TEST_F(ScrollCanvas, AResizeUpdatesTheScrollRangeAndAsksForNewThumbnails)
{
    MDIChildWin& window = open(3, 2000);
    EventTally sent(&guiMainWindow());
    QScrollBar* bar = window.canvas->horizontalScrollBar();
    const int before = bar->maximum();
    window.canvas->resize(window.canvas->width() - 50, window.canvas->height());
    EXPECT_GE(sent[vdr::kThumbnailRenderEvent], 1);
    EXPECT_EQ(bar->maximum(), before + 50);
}

// Collects, for as long as it lives, what Qt says when a widget is asked to
// paint inside its own paint (the inner paint is then lost).
class NestedPaintWarnings {
public:
    NestedPaintWarnings() : previous_(qInstallMessageHandler(&NestedPaintWarnings::record)) { current_ = this; }
    ~NestedPaintWarnings()
    {
        current_ = nullptr;
        qInstallMessageHandler(previous_);
    }

    std::vector<std::string> messages;

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (current_ && type == QtWarningMsg)
            for (const char* text : {"Recursive repaint detected", "Should no longer be called",
                                     "Paint device returned engine == 0"})
                if (message.contains(QLatin1String(text)))
                    current_->messages.push_back(message.toStdString());
        if (current_ && current_->previous_)
            current_->previous_(type, context, message);
    }

    static inline NestedPaintWarnings* current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

// An aligned multi-row document lays its overview out while its view first
// paints, and the canvas size it then reports refreshes the document: that
// refresh is painted after the paint that asked for it, not inside it.
TEST(ScrollCanvasNestedPaint, TheRefreshAnOverviewAsksForWhileItPaintsFollowsThatPaint)
{
    korvane::test::TestDocuments documents;
    NestedPaintWarnings warnings;
    documents.open(vdr::kPanoramaMultiRow, 1, 12);
    deliverPostedEvents();
    documents.closeAll();
    EXPECT_TRUE(warnings.messages.empty()) << warnings.messages.front();
}

// ---- Tool tips and the context menu.

TEST_F(ScrollCanvas, ToolTipsNameTheImageUnderTheViewportPositionOnlyInImageSelection)
{
    MDIChildWin& window = open();
    QWidget* port = viewportOf(window);
    // The tip is asked of the viewport and reaches the canvas in its own
    // coordinates: 99 is still the first image.
    // A tip shown before stays when none is asked for ("-"); hiding one
    // takes its time.
    auto ask = [&](int x) {
        QToolTip::showText(port->mapToGlobal(QPoint(0, 0)), QStringLiteral("-"), port);
        QHelpEvent help(QEvent::ToolTip, QPoint(x, 5), port->mapToGlobal(QPoint(x, 5)));
        QCoreApplication::sendEvent(port, &help);
        return QToolTip::text();
    };
    EXPECT_EQ(ask(99), QStringLiteral("/fotos/bild0.jpg"));
    EXPECT_EQ(ask(100), QStringLiteral("/fotos/bild1.jpg"));
    window.imageTooltips = 0;
    EXPECT_EQ(ask(99), QStringLiteral("-"));
    window.imageTooltips = 1;
    window.modeController()->enterMode(vdr::ToolMode::None, 0);
    EXPECT_EQ(ask(99), QStringLiteral("-"));
    QToolTip::hideText();
}

TEST_F(ScrollCanvas, TheContextMenuIsTheInputImagesMenuWhileDropsAreAccepted)
{
    MDIChildWin& window = open();
    QWidget* port = viewportOf(window);
    // The main window's menu, or one of that name until its form has it.
    std::unique_ptr<QMenu> own;
    QMenu* menu = guiMainWindow().findChild<QMenu*>(QStringLiteral("menuInputImages"));
    if (!menu) {
        own = std::make_unique<QMenu>(&guiMainWindow());
        own->setObjectName(QStringLiteral("menuInputImages"));
        own->addAction(QStringLiteral("Bilder importieren..."));
        menu = own.get();
    }
    auto request = [&] {
        QWidget* popup = nullptr;
        QTimer::singleShot(0, [&popup] {
            popup = QApplication::activePopupWidget();
            if (popup)
                popup->close();
        });
        const QPoint at(12, 14);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, port->mapToGlobal(at));
        QCoreApplication::sendEvent(port, &event);
        QCoreApplication::processEvents();
        return std::make_pair(popup, event.isAccepted());
    };
    ASSERT_EQ(window.acceptDrops, 1);
    const auto [shown, accepted] = request();
    EXPECT_EQ(shown, menu);
    EXPECT_TRUE(accepted);

    window.acceptDrops = 0;
    const auto [none, passedOn] = request();
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(passedOn);
}

// ---- Dropping.

TEST_F(ScrollCanvas, FilesDroppedWhileAFileDialogIsOpenAreRefused)
{
    MDIChildWin& window = open(0);
    QWidget* port = viewportOf(window);
    const std::filesystem::path folder = korvane::test::testTempPath("canvas-drops");
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / "a.krv", std::ios::binary);
        const char header[16] = {'K', 'R', 'V', 'F', 0};
        out.write(header, sizeof header);
    }
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString((folder / "a.krv").string()))});
    auto enter = [&](const QMimeData& offered) {
        QDragEnterEvent event(QPoint(20, 20), Qt::CopyAction, &offered, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(port, &event);
        return event.isAccepted();
    };
    auto drop = [&] {
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(port, &event);
        return event.isAccepted();
    };
    const QString loaded =
        QStringLiteral("loadProject (%1, 0, false)").arg(QString::fromStdString((folder / "a.krv").string()));

    // The import dialog is open: the drag is refused.
    vdr::openFileDialogCount = 1;
    EXPECT_FALSE(enter(data));
    // The dialog opened while the drag was under way: the drop is refused.
    vdr::openFileDialogCount = 0;
    EXPECT_TRUE(enter(data));
    vdr::openFileDialogCount = 1;
    EXPECT_FALSE(drop());
    EXPECT_TRUE(korvane::test::probeCalls.empty());

    vdr::openFileDialogCount = 0;
    EXPECT_TRUE(enter(data));
    EXPECT_TRUE(drop());
    EXPECT_EQ(korvane::test::callsWithout(korvane::test::probeCalls, "updateWorkflowPanel"),
              std::vector<QString>{loaded});
    std::filesystem::remove_all(folder);

    // Data without files is not taken.
    QMimeData text;
    text.setText(QStringLiteral("a.krv"));
    EXPECT_FALSE(enter(text));
}

} // namespace
