#pragma once

// Every modal run of a dialog goes through runModal(): by default the
// dialog's own exec(); tests install a runner that records the dialog and
// answers without a nested event loop.

#include <functional>

class QDialog;

namespace vdr {

using ModalRunner = std::function<int(QDialog& dialog)>;

// The dialog's result code (QDialog::Accepted, QDialog::Rejected or its own).
int runModal(QDialog& dialog);
// An empty runner brings exec() back.
void setModalRunner(ModalRunner runner);
// The runner installed now (empty: exec()).
ModalRunner modalRunner();

} // namespace vdr
