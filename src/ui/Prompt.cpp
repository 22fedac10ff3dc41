#include "ui/Prompt.h"

#include <tuple>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>

namespace vdr {

QCheckBox* addHintCheckBox(QMessageBox& box)
{
    auto* hint = new QCheckBox(QCoreApplication::translate("QObject", "Diesen Hinweis nicht mehr anzeigen"), &box);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    const int index = grid && buttons ? grid->indexOf(buttons) : -1;
    if (index < 0) {
        hint->hide();
        return hint;
    }
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    QLayoutItem* item = grid->takeAt(index);
    grid->addWidget(hint, row, column, rowSpan, columnSpan, Qt::AlignLeft | Qt::AlignTop);
    grid->addItem(item, row + 1, column, rowSpan, columnSpan);
    return hint;
}

namespace {

PromptHandler installedHandler;

PromptAnswer showMessageBox(const PromptRequest& request)
{
    // A box without a title of its own is the program's: it carries the
    // program's name, not the file name of its binary.
    const QString title = request.title.isEmpty() ? QStringLiteral("Korvane") : request.title;
    QMessageBox box(request.icon, title, request.text, request.buttons, request.parent);
    std::vector<QPushButton*> custom;
    for (const PromptButton& button : request.customButtons)
        custom.push_back(box.addButton(button.text, button.role));
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    QCheckBox* hint = nullptr;
    if (request.hintCheckBox) {
        box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        hint = addHintCheckBox(box);
    } else if (!request.checkBoxText.isEmpty()) {
        hint = new QCheckBox(request.checkBoxText, &box);
        box.setCheckBox(hint);
    }
    box.exec();

    PromptAnswer answer;
    QAbstractButton* clicked = box.clickedButton();
    for (size_t i = 0; i < custom.size(); ++i)
        if (clicked == custom[i])
            answer.customButton = int(i);
    if (answer.customButton < 0 && clicked)
        answer.button = box.standardButton(clicked);
    answer.hintTicked = hint && hint->isChecked();
    return answer;
}

} // namespace

PromptAnswer prompt(const PromptRequest& request)
{
    return installedHandler ? installedHandler(request) : showMessageBox(request);
}

void setPromptHandler(PromptHandler handler)
{
    installedHandler = std::move(handler);
}

PromptHandler promptHandler()
{
    return installedHandler;
}

namespace {

PromptRequest boxRequest(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    PromptRequest request;
    request.parent = parent;
    request.icon = icon;
    std::tie(request.title, request.text) = std::tie(title, text);
    return request;
}

} // namespace

QMessageBox::StandardButton criticalBox(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButton defaultButton)
{
    PromptRequest request = boxRequest(parent, QMessageBox::Critical, title, text);
    request.defaultButton = defaultButton;
    return prompt(request).button;
}

QMessageBox::StandardButton askYesNo(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                     const QString& text)
{
    PromptRequest request = boxRequest(parent, icon, title, text);
    request.buttons = QMessageBox::Yes | QMessageBox::No;
    request.defaultButton = QMessageBox::Yes;
    return prompt(request).button;
}

bool questionBox(QWidget* parent, const QString& title, const QString& text)
{
    return askYesNo(parent, QMessageBox::Question, title, text) == QMessageBox::Yes;
}

void informationBox(QWidget* parent, const QString& title, const QString& text)
{
    prompt(boxRequest(parent, QMessageBox::Information, title, text));
}

bool showHintBox(QWidget* parent, const QString& title, const QString& text)
{
    PromptRequest request = boxRequest(parent, QMessageBox::Information, title, text);
    request.hintCheckBox = true;
    return prompt(request).hintTicked;
}

} // namespace vdr
