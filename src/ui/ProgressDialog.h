#pragma once

// The one shared progress window of every long operation, the free
// functions that drive it, and the user's cancel request it carries. The
// window exists only between beginProgress and endProgress; the core
// reaches these functions through the callback table.

#include <atomic>
#include <cstdint>
#include <mutex>

#include <QDialog>

#include "ui_ProgressDialog.h"

namespace vdr {

class ProgressDialog : public QDialog, public Ui::ProgressDialog {
    Q_OBJECT
public:
    // A fixed dialog frame without system menu or close button, asked for
    // before the window is first mapped.
    explicit ProgressDialog(QWidget* parent);
    // A window deleted with its parent (the main window at shutdown, a
    // dialog that ran the operation) is forgotten, so no later call reaches
    // it.
    ~ProgressDialog() override;

    // endProgress's close; every other request to close is ignored (the
    // window manager's close button would end nothing that runs).
    void closeForEnd();

public slots:
    // The cancel request, after the cancel-confirmation mode's question.
    void on_cancelButton_clicked();

protected:
    // Escape cancels (when the button is enabled) and never closes.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool closingForEnd_ = false;
};

// The process's progress state, GUI thread only except the busy flag.
struct ProgressState {
    ProgressDialog* window = nullptr;
    // Set when beginProgress opened the window; cleared when endProgress
    // deletes it.
    bool opened = false;
    bool inBegin = false;
    bool endRequested = false;
    // The last pair applied to the bar.
    int lastValue = 0;
    int lastTotal = 0;
    // setProgress calls toward the next event processing (every third).
    int callCounter = 0;
    // 1 while a setProgress call holds the lock: a nested call from the
    // events it processes returns at once.
    std::atomic<int32_t> busy{0};
    std::mutex lock;
    // Set by the cancel button; cleared by beginProgress and by the core.
    bool cancelRequested = false;
    // The question asked on cancel: 2 a render of a multi-row panorama, 1
    // none (project loading), 0 and any other value the restore warning.
    // The caller sets it before beginProgress; endProgress resets it to 0.
    int cancelMode = 0;
};
ProgressState& progressState();

// The shared window, or null.
inline ProgressDialog* progressWindow()
{
    return progressState().window;
}

} // namespace vdr

// Opens the shared window (the cancel button enabled when cancellable is
// not 0). A new window's parent is the given widget when it is visible,
// else the main window; an existing window keeps its parent.
void beginProgress(int cancellable, QWidget* parent);
// Closes and deletes the window (deferred to the end of a running
// beginProgress); the cancel-confirmation mode goes back to 0, the cancel
// request stays.
void endProgress();
// Value of total on the bar (total 0 counts as 1; a range above 32767
// steps is scaled down). A negative total only counts the call. Events are
// processed on every third call while the window is visible. Ignored off
// the controlling GUI thread and without a window.
void setProgress(int value, int total);
// "Status: " and the text under the bar.
void setProgressStatus(const wchar_t* text);
// A critical box over the shared window; without one nothing is shown.
void showErrorOverProgress(const wchar_t* text, const wchar_t* title);
