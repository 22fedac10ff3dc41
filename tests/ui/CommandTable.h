#pragma once

// The command buttons and actions of one window, fired as a user fires
// them, each checked by the state its command leaves. A table lists one
// row a command; a button or action with a command of its own and no row
// fails the table, so a new button cannot go without its check.

#include <functional>
#include <vector>

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "support/ModalGuard.h"

class QObject;
class QWidget;

namespace korvane::test {

// How the user fires a row: a click on the button, the action triggered
// (from its menu or its tool button), or the action's shortcut on the
// focused window.
enum class Fire { click, trigger, shortcut };

struct CommandRow {
    // The object name of the button or action (or its text where it has
    // no name).
    QString name;
    Fire how = Fire::click;
    // The state the command leaves, true once it ran.
    std::function<bool()> ran;
    // That state in words, for the failure.
    const char* what = "";
    // Puts the window where the command is open to the user; runs after
    // the window is made, before the command is looked up.
    std::function<void()> before = nullptr;
};

// The buttons under root whose click or toggle reaches a handler, and the
// actions under root (its menus' included) whose trigger or toggle does,
// besides the toolkit's own wiring of menus, tool bars and groups.
std::vector<QObject*> commandsOf(QWidget& root);

// A command's name as the table names it.
QString commandName(QObject* command);

// The button or action of that name under root, or null.
QObject* findCommand(QWidget& root, const QString& name);

// Fires a button or action as the user does.
void fireCommand(QWidget& window, QObject* command, Fire how);

// Rejects the dialogs that show in a modal loop of their own while it
// lives (those past the modal runner: the toolkit's and the plug-ins'
// own) and closes the menus that pop up, and keeps their class names.
class ModalCloser {
public:
    ModalCloser();
    ~ModalCloser();
    QStringList seen;

private:
    // The guard leaves the dialogs to the closer.
    korvane::test::ExpectRealModals realModals_;
    QTimer timer_;
};

// Every command of the window made by `make` has a row (the names in
// `without` are left aside with the reason the caller gives), and every
// row, fired on a window made afresh by `make`, leaves its state. `make`
// returns the shown window; the caller owns it and drops the previous one.
void runCommandTable(const std::function<QWidget&()>& make, const std::vector<CommandRow>& rows,
                     const std::vector<QString>& without = {});

} // namespace korvane::test
