// The popup menu passes the moves over the document view's viewport on to
// the view, with their buttons and modifiers; every other move only the
// menu sees.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QWidgetAction>

#include "ui/widgets/PopupMenu.h"

namespace {

struct Move {
    QPoint position;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
};

struct FakeView : QAbstractScrollArea {
    std::vector<Move> moves;

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        moves.push_back({event->pos(), event->button(), event->buttons(), event->modifiers()});
    }
};

struct MenuOverView {
    FakeView view;
    QWidget other;
    vdr::PopupMenu menu;

    MenuOverView()
    {
        view.setGeometry(400, 300, 200, 150);
        other.setGeometry(700, 300, 100, 100);
        view.show();
        other.show();
        auto* action = new QWidgetAction(&menu);
        auto* content = new QWidget;
        content->setFixedSize(120, 30);
        action->setDefaultWidget(content);
        menu.addAction(action);
        menu.popup(QPoint(0, 0));
    }
    ~MenuOverView() { menu.hide(); }

    // A move of the held left button with Shift, at a global position.
    void moveTo(const QPoint& global)
    {
        QMouseEvent event(QEvent::MouseMove, menu.mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                          Qt::ShiftModifier);
        QCoreApplication::sendEvent(&menu, &event);
    }
};

TEST(PopupMenu, PassesMovesOverTheDocumentViewportOnToTheView)
{
    MenuOverView scene;
    const QPoint overViewport = scene.view.viewport()->mapToGlobal(QPoint(20, 30));
    ASSERT_EQ(QApplication::widgetAt(overViewport), scene.view.viewport());

    // No document: nothing is passed on.
    scene.moveTo(overViewport);
    EXPECT_TRUE(scene.view.moves.empty());

    scene.menu.forwardTarget = &scene.view;
    scene.menu.forwardViewport = scene.view.viewport();
    scene.moveTo(overViewport);
    ASSERT_EQ(scene.view.moves.size(), 1u);
    const Move& move = scene.view.moves[0];
    // Where the view's own moves arrive: in its viewport, inside its frame.
    ASSERT_GT(scene.view.frameWidth(), 0);
    EXPECT_EQ(move.position, QPoint(20, 30));
    EXPECT_EQ(move.button, Qt::NoButton);
    EXPECT_EQ(move.buttons, Qt::LeftButton);
    EXPECT_EQ(move.modifiers, Qt::ShiftModifier);

    // Over any other widget only the menu sees it.
    scene.moveTo(scene.other.mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(scene.view.moves.size(), 1u);
}

} // namespace
