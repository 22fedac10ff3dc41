#pragma once

// Every message box of the program goes through prompt(): the default
// handler builds and runs the QMessageBox the request describes; tests
// install a handler that records the request and answers at once, so no
// test races a timer against a nested event loop.

#include <functional>
#include <vector>

#include <QMessageBox>
#include <QString>

class QCheckBox;
class QWidget;

namespace vdr {

struct PromptButton {
    QString text;
    QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
};

struct PromptRequest {
    QWidget* parent = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Added after the standard buttons, in this order.
    std::vector<PromptButton> customButtons;
    // The check box "Diesen Hinweis nicht mehr anzeigen" above the buttons.
    bool hintCheckBox = false;
    // Instead, a check box of this text set into the box (Qt's own place);
    // its state comes back as hintTicked.
    QString checkBoxText;
};

struct PromptAnswer {
    // The standard button pressed (NoButton for a custom one, or when the
    // box was closed without a button).
    QMessageBox::StandardButton button = QMessageBox::NoButton;
    // The index of the custom button pressed, -1 for none.
    int customButton = -1;
    bool hintTicked = false;
};

using PromptHandler = std::function<PromptAnswer(const PromptRequest&)>;

PromptAnswer prompt(const PromptRequest& request);
// Puts the check box "Diesen Hinweis nicht mehr anzeigen" into the box's
// grid where the button box stood and the button box one row lower; hidden
// (so never ticked) when the box has no such grid.
QCheckBox* addHintCheckBox(QMessageBox& box);
// An empty handler brings the message boxes back.
void setPromptHandler(PromptHandler handler);
// The handler installed now (empty: the message boxes).
PromptHandler promptHandler();

// The forms the program uses most: a critical box with Ok (the button
// pressed); a question with Yes and No, Yes the default (the button
// pressed, or true for Yes), under the icon given; an information box with
// Ok and the hint check box (true when it was ticked).
QMessageBox::StandardButton criticalBox(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton askYesNo(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                     const QString& text);
bool questionBox(QWidget* parent, const QString& title, const QString& text);
bool showHintBox(QWidget* parent, const QString& title, const QString& text);
// An information box with Ok.
void informationBox(QWidget* parent, const QString& title, const QString& text);

} // namespace vdr
