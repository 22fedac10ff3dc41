#include "CommandTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWidgetAction>
#include <QToolBar>
#include <QDockWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "GuiTestSupport.h"

namespace korvane::test {

namespace {

// The number of slots a signal reaches, asked through QObject's own count.
struct ReceiverCount : QObject {
    using QObject::receivers;
};

int receiversOf(const QObject* object, const char* signal)
{
    int (QObject::*count)(const char*) const = &ReceiverCount::receivers;
    return (object->*count)(signal);
}

// The toolkit's own connections to an action: each menu and menu bar that
// shows it, and its group, listen to its trigger.
int toolkitReceivers(const QAction* action)
{
    int own = 0;
    for (QWidget* widget : action->associatedWidgets())
        if (qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget))
            ++own;
    if (action->actionGroup())
        ++own;
    return own;
}

bool hasCommand(const QObject* object)
{
    if (const auto* action = qobject_cast<const QAction*>(object)) {
        // A widget action holds a control, whose own signals are its
        // commands.
        if (action->isSeparator() || action->menu() || qobject_cast<const QWidgetAction*>(action))
            return false;
        // The toolkit's own: the show/hide entry of a tool bar or dock.
        if (const auto* bar = qobject_cast<const QToolBar*>(action->parent()); bar && bar->toggleViewAction() == action)
            return false;
        if (const auto* dock = qobject_cast<const QDockWidget*>(action->parent());
            dock && dock->toggleViewAction() == action)
            return false;
        const int triggers = receiversOf(action, SIGNAL(triggered())) + receiversOf(action, SIGNAL(triggered(bool)));
        return triggers - toolkitReceivers(action) > 0 || receiversOf(action, SIGNAL(toggled(bool))) > 0;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(object)) {
        // The toolkit's own buttons: a tab bar's scroll arrows, a tool
        // bar's extension, a table's corner.
        if (qobject_cast<const QTabBar*>(button->parent()) ||
            QByteArray(button->metaObject()->className()) == "QToolBarExtension" ||
            QByteArray(button->metaObject()->className()) == "QTableCornerButton" ||
            button->objectName().startsWith(QLatin1String("qt_")))
            return false;
        // A tool button of an action fires the action: the action is the row.
        if (const auto* tool = qobject_cast<const QToolButton*>(button); tool && tool->defaultAction())
            return false;
        return receiversOf(button, SIGNAL(clicked())) + receiversOf(button, SIGNAL(clicked(bool))) +
                   receiversOf(button, SIGNAL(toggled(bool))) >
               0;
    }
    return false;
}

// An action of a window that holds root (the main window's, shown in a
// panel's menu or tool bar) belongs to that window's table.
bool ownedAbove(const QObject* action, const QWidget& root)
{
    for (const QObject* up = root.parent(); up; up = up->parent())
        if (action->parent() == up)
            return true;
    return false;
}

void collectActions(QWidget* widget, std::vector<QObject*>& found, std::set<QObject*>& seen, const QWidget* root)
{
    for (QAction* action : widget->actions()) {
        if (QMenu* menu = action->menu())
            collectActions(menu, found, seen, root);
        if (seen.insert(action).second && hasCommand(action) && !ownedAbove(action, *root))
            found.push_back(action);
    }
}

} // namespace

ModalCloser::ModalCloser()
{
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            seen << QString::fromLatin1(menu->metaObject()->className());
            menu->close();
        } else if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen << QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        }
    });
    timer_.start(20);
}

ModalCloser::~ModalCloser()
{
    timer_.stop();
}

std::vector<QObject*> commandsOf(QWidget& root)
{
    std::vector<QObject*> found;
    std::set<QObject*> seen;
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
        if (seen.insert(button).second && hasCommand(button))
            found.push_back(button);
    for (QAction* action : root.findChildren<QAction*>())
        if (seen.insert(action).second && hasCommand(action))
            found.push_back(action);
    // Actions of the menus the window's buttons and widgets carry, which
    // need not be the window's children.
    collectActions(&root, found, seen, &root);
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        collectActions(widget, found, seen, &root);
        if (auto* tool = qobject_cast<QToolButton*>(widget); tool && tool->menu())
            collectActions(tool->menu(), found, seen, &root);
        if (auto* push = qobject_cast<QPushButton*>(widget); push && push->menu())
            collectActions(push->menu(), found, seen, &root);
    }
    return found;
}

QString commandName(QObject* command)
{
    if (!command->objectName().isEmpty())
        return command->objectName();
    if (auto* action = qobject_cast<QAction*>(command))
        return action->text();
    if (auto* button = qobject_cast<QAbstractButton*>(command); button && !button->text().isEmpty())
        return button->text();
    if (auto* widget = qobject_cast<QWidget*>(command))
        return widget->toolTip();
    return QString();
}

QObject* findCommand(QWidget& root, const QString& name)
{
    for (QObject* command : commandsOf(root))
        if (commandName(command) == name)
            return command;
    // A row may name a command whose wiring is missing: it is still found
    // by name, and its check fails.
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
        if (commandName(button) == name)
            return button;
    for (QAction* action : root.findChildren<QAction*>())
        if (commandName(action) == name)
            return action;
    return nullptr;
}

void fireCommand(QWidget& window, QObject* command, Fire how)
{
    if (how == Fire::click) {
        if (auto* button = qobject_cast<QAbstractButton*>(command))
            button->click();
        else
            ADD_FAILURE() << commandName(command).toStdString() << " is no button";
    } else if (auto* action = qobject_cast<QAction*>(command)) {
        if (how == Fire::trigger) {
            action->trigger();
        } else {
            const QKeySequence keys = action->shortcut();
            if (keys.isEmpty()) {
                ADD_FAILURE() << commandName(command).toStdString() << " has no shortcut";
                return;
            }
            window.activateWindow();
            QApplication::setActiveWindow(window.window());
            const int combined = keys[0];
            QTest::keyClick(window.window(), Qt::Key(combined & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
        }
    } else {
        ADD_FAILURE() << commandName(command).toStdString() << " is no action";
    }
    QApplication::processEvents();
}

void runCommandTable(const std::function<QWidget&()>& make, const std::vector<CommandRow>& rows,
                     const std::vector<QString>& without)
{
    {
        QWidget& window = make();
        std::set<QString> named(without.begin(), without.end());
        for (const CommandRow& row : rows)
            named.insert(row.name);
        for (QObject* command : commandsOf(window))
            EXPECT_TRUE(named.count(commandName(command)))
                << window.metaObject()->className() << ": " << commandName(command).toStdString() << " ("
                << command->metaObject()->className() << " in "
                << (command->parent() ? command->parent()->metaObject()->className() : "none") << ")"
                << " has a command and no row: give it one with the state its command leaves";
    }
    for (const CommandRow& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        QWidget& window = make();
        if (row.before)
            row.before();
        QObject* command = findCommand(window, row.name);
        if (!command) {
            ADD_FAILURE() << "the table names a command the window does not have";
            continue;
        }
        const bool enabled = qobject_cast<QAction*>(command) ? qobject_cast<QAction*>(command)->isEnabled()
                                                             : qobject_cast<QWidget*>(command)->isEnabled();
        if (!enabled) {
            ADD_FAILURE() << "the command is disabled where the row fires it";
            continue;
        }
        fireCommand(window, command, row.how);
        deliverPostedEvents();
        EXPECT_TRUE(row.ran()) << "the command did not leave its state: " << row.what;
    }
}

} // namespace korvane::test
