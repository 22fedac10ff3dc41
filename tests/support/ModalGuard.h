#pragma once

// A dialog that runs a loop of its own (QDialog::exec: a message box of a
// library's own prompt layer, Qt's file dialog, a dialog of the web export)
// and that no test answers would hold the case until CTest gives up, with
// no word of which window it was. The guard notes every modal dialog that
// exec shows; once such a dialog's loop waits for input while nobody has
// claimed it, the running case fails with the dialog's class, title and
// texts, and the dialog is closed (a box answers with its escape button, any
// other dialog rejects) so that the case goes on.
//
// Windows a case shows itself (show(), no loop of their own) are left
// alone, and so is every dialog the modal runner's recorders answer: those
// never run exec.

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace korvane::test {

// Watches the application's dialogs from now on; once the application
// exists. Later calls do nothing.
void installModalGuard();
// For a test program without the GUI tests' main: one offscreen
// application for the whole process (unless one exists), watched by the
// guard. programName must outlive the process (a literal).
void ensureGuardedGuiApp(const char* programName);
// How many dialogs the guard closed outside every case (start-up,
// shutdown); each was reported on standard error.
int unansweredModalsOutsideCases();

// While one lives, the guard leaves every dialog alone: for a case that
// answers real boxes itself, from a timer or a queued call.
class ExpectRealModals {
public:
    ExpectRealModals();
    ~ExpectRealModals();
    ExpectRealModals(const ExpectRealModals&) = delete;
    ExpectRealModals& operator=(const ExpectRealModals&) = delete;
};

// A case that waits for a dialog of a class whose name ends in className
// (whenModalShows) claims the class until it has found one or given up,
// and the window it was handed for as long as that window lives.
void claimModalClass(const char* className);
void releaseModalClass(const char* className);
void claimModalWindow(QWidget& window);

// The messages of the failures `run` reports on this thread, kept from the
// running case: for the cases that check what the guard reports.
std::vector<std::string> failuresDuring(const std::function<void()>& run);
// Expects `failures` to be the one report of a dialog nobody answered in the
// running case: it names the case and holds every piece (class, "title",
// "text").
void expectOneUnansweredModal(const std::vector<std::string>& failures, const std::vector<std::string>& pieces);

} // namespace korvane::test
