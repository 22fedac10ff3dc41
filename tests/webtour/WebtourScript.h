#pragma once

// Scripted boxes and dialogs for the web export's dialog tests: every
// message box is recorded as "title: text" and answered from a queue (Ok
// when it runs dry); the save-file and text-input dialogs take the next
// scripted answer (cancelled when none is left); the export dialog runs
// the scripted steps and returns the result they leave.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>

#include "ui/ModalRun.h"
#include "ui/Prompt.h"
#include "webtour/MainDlg.h"

namespace webtour::test {

struct Script {
    std::vector<std::string> prompts;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<QString> fileNames;  // the save-file dialog's answers
    std::deque<QString> textValues; // the text-input dialog's answers
    int fileDialogs = 0;
    QString lastFileDialogStart;
    QString lastFileDialogTitle;
    QStringList lastFileDialogFilters;
    bool lastFileDialogSaves = false;
    // Run on the export dialog when operation 0 shows it.
    std::function<void(MainDlg&)> onExportDialog;

    void install()
    {
        vdr::setPromptHandler([this](const vdr::PromptRequest& request) {
            prompts.push_back(request.title.toStdString() + ": " + request.text.toStdString());
            vdr::PromptAnswer answer{QMessageBox::Ok};
            if (!answers.empty()) {
                answer.button = answers.front();
                answers.pop_front();
            }
            return answer;
        });
        vdr::setModalRunner([this](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                ++fileDialogs;
                lastFileDialogStart = files->selectedFiles().value(0);
                lastFileDialogTitle = files->windowTitle();
                lastFileDialogFilters = files->nameFilters();
                lastFileDialogSaves = files->acceptMode() == QFileDialog::AcceptSave;
                if (fileNames.empty())
                    return int(QDialog::Rejected);
                files->selectFile(fileNames.front());
                fileNames.pop_front();
                return int(QDialog::Accepted);
            }
            if (auto* input = qobject_cast<QInputDialog*>(&dialog)) {
                if (textValues.empty())
                    return int(QDialog::Rejected);
                input->setTextValue(textValues.front());
                textValues.pop_front();
                return int(QDialog::Accepted);
            }
            if (auto* exportDialog = qobject_cast<MainDlg*>(&dialog)) {
                exportDialog->setResult(QDialog::Rejected);
                if (onExportDialog)
                    onExportDialog(*exportDialog);
                return exportDialog->result();
            }
            return int(QDialog::Rejected);
        });
    }
    static void uninstall()
    {
        vdr::setPromptHandler({});
        vdr::setModalRunner({});
    }
};

} // namespace webtour::test
