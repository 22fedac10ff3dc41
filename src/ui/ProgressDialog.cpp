#include "ui/ProgressDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>

#include "app/TrFormat.h"
#include "platform/WindowFrame.h"
#include "threading/ThreadPool.h"
#include "ui/CoreTexts.h"
#include "ui/KorvaneQT.h"
#include "ui/Prompt.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

ProgressState& progressState()
{
    static ProgressState state;
    return state;
}

ProgressDialog::ProgressDialog(QWidget* parent) : QDialog(parent, platform::fixedDialogFrameWithoutSystemMenu())
{
    setupUi(this);
    scaleWidgetForDpi(this, false);
}

ProgressDialog::~ProgressDialog()
{
    ProgressState& state = progressState();
    if (state.window == this) {
        state.window = nullptr;
        state.opened = false;
    }
}

void ProgressDialog::closeForEnd()
{
    closingForEnd_ = true;
    close();
    closingForEnd_ = false;
}

void ProgressDialog::on_cancelButton_clicked()
{
    const char* question = nullptr;
    switch (progressState().cancelMode) {
    case 1:
        break;
    case 2:
        question = QT_TRANSLATE_NOOP("QObject", "Berechnung wirklich abbrechen?");
        break;
    default:
        question = QT_TRANSLATE_NOOP("QObject", "Bei Abbruch werden die Einzelbilder wiederhergestellt.\nAlle "
                                                "Berechnungen am Panorama gehen verloren !\nWirklich abbrechen?");
        break;
    }
    if (question && askYesNo(this, QMessageBox::Warning, QCoreApplication::translate("QObject", "Hinweis"),
                             QCoreApplication::translate("QObject", question)) != QMessageBox::Yes)
        return;
    progressState().cancelRequested = true;
    setProgressStatus(QCoreApplication::translate("QObject", "Vorgang wird abgebrochen").toStdWString().c_str());
    cancelButton->setEnabled(false);
}

void ProgressDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (cancelButton->isEnabled())
        on_cancelButton_clicked();
    event->accept();
}

void ProgressDialog::closeEvent(QCloseEvent* event)
{
    if (!closingForEnd_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace vdr

using vdr::progressState;
using vdr::ProgressState;

void beginProgress(int cancellable, QWidget* parent)
{
    ProgressState& state = progressState();
    if (state.inBegin)
        return;
    state.lastTotal = 0;
    state.lastValue = 0;
    state.cancelRequested = false;
    state.inBegin = true;
    if (!state.window) {
        QWidget* owner = parent && parent->isVisible() ? parent : static_cast<QWidget*>(vdr::mainWindow);
        state.window = new vdr::ProgressDialog(owner);
    }
    state.callCounter = 0;
    if (!state.opened) {
        state.window->cancelButton->setEnabled(cancellable != 0);
        if (!state.window->isVisible()) {
            state.opened = true;
            state.window->open();
        }
    }
    state.inBegin = false;
    if (vdr::mainWindow)
        vdr::mainWindow->repaint();
    if (state.endRequested) {
        endProgress();
        state.endRequested = false;
    }
}

void endProgress()
{
    ProgressState& state = progressState();
    if (state.inBegin) {
        state.endRequested = true;
        return;
    }
    if (vdr::ProgressDialog* window = state.window) {
        window->closeForEnd();
        state.window = nullptr;
        delete window;
        state.opened = false;
    }
    state.cancelMode = 0;
}

void setProgress(int value, int total)
{
    ProgressState& state = progressState();
    if (!vdr::ThreadPool::isControllingThread() || !state.window || state.busy.load(std::memory_order_relaxed) != 0)
        return;
    std::lock_guard<std::mutex> lock(state.lock);
    state.busy.exchange(1);
    if (state.window->isVisible()) {
        if (total >= 0) {
            const int t = total == 0 ? 1 : total;
            if (value != state.lastValue || t != state.lastTotal) {
                QProgressBar* bar = state.window->progressBar;
                if (t < 32767) {
                    bar->setMaximum(t);
                    bar->setValue(value);
                } else {
                    const double f = 32767.0 / double(t);
                    bar->setMaximum(int(f * double(t)));
                    bar->setValue(int(f * double(value)));
                }
                state.lastValue = value;
                state.lastTotal = t;
            }
        }
        if (++state.callCounter >= 3) {
            state.callCounter = 0;
            QCoreApplication::processEvents();
        }
    }
    state.busy.exchange(0);
}

void setProgressStatus(const wchar_t* text)
{
    // Widgets paint on the GUI thread only; a loading worker's status is
    // dropped, as its progress values are.
    vdr::ProgressDialog* window = vdr::progressWindow();
    if (!vdr::ThreadPool::isControllingThread() || !window || !text)
        return;
    window->statusLabel->setText(QString::fromStdWString(
        vdr::trFormat("QObject", QT_TRANSLATE_NOOP("QObject", "Status: %ls"), 512, vdr::coreText(text).c_str())));
    window->repaint();
}

void showErrorOverProgress(const wchar_t* text, const wchar_t* title)
{
    vdr::ProgressDialog* window = vdr::progressWindow();
    if (!window)
        return;
    vdr::criticalBox(window, QString::fromWCharArray(title ? title : L""), QString::fromWCharArray(text ? text : L""));
}
