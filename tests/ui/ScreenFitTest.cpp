// A dialog on the screen of 1600 x 1000 pixels at 150 % (1067 x 667 free):
// one that fits stays where and as large as it is; one larger than the
// screen shrinks to it as far as its minimum allows, and one partly off the
// screen moves onto it; a window no other window owns (the main window)
// keeps its geometry. Without a window manager a title bar's room is kept
// above the window.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include "ui/widgets/ScreenFit.h"

namespace {

struct FitCase {
    const char* what;
    QRect asked;
    QSize minimum;
    bool owned;
    // The expected geometry, from the screen's free area.
    std::function<QRect(const QRect& room)> expected;
};

TEST(ScreenFitAt150Percent, ADialogIsBoundedAndPlacedOnTheScreenOnlyWhereItDoesNotFit)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qgetenv("QT_SCALE_FACTOR") != "1.5")
        GTEST_SKIP() << "needs an X server of 1600 x 1000 at QT_SCALE_FACTOR 1.5: the ui_xvfb_scale150 case runs it";
    QWidget owner;
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(room.size(), QSize(1067, 667));
    const FitCase cases[] = {
        {"fits", QRect(100, 100, 400, 300), QSize(), true, [](const QRect&) { return QRect(100, 100, 400, 300); }},
        {"too large", QRect(0, 0, 1400, 900), QSize(200, 200), true,
         [](const QRect& r) { return QRect(r.left(), r.top() + 24, r.width(), r.height() - 24); }},
        {"off the right and bottom", QRect(1000, 600, 300, 200), QSize(), true,
         [](const QRect& r) { return QRect(r.right() + 1 - 300, r.bottom() + 1 - 200, 300, 200); }},
        {"its minimum larger than the screen", QRect(50, 50, 1200, 800), QSize(1200, 800), true,
         [](const QRect& r) { return QRect(r.left(), r.top() + 24, 1200, 800); }},
        {"owned by no window", QRect(0, 0, 1400, 900), QSize(), false,
         [](const QRect&) { return QRect(0, 0, 1400, 900); }},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> window;
        if (c.owned)
            window = std::make_unique<QDialog>(&owner);
        else
            window = std::make_unique<QMainWindow>();
        if (c.minimum.isValid())
            window->setMinimumSize(c.minimum);
        window->setGeometry(c.asked);
        window->show();
        QApplication::processEvents();
        // Whatever the show left, the fit as the filter runs it.
        window->setGeometry(c.asked);
        vdr::fitWindowToScreen(*window);
        const QRect expected = c.expected(room);
        EXPECT_EQ(window->size(), expected.size());
        EXPECT_EQ(window->geometry().topLeft(), expected.topLeft());
        window->hide();
    }
}

} // namespace
