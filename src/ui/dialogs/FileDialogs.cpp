#include "ui/dialogs/FileDialogs.h"

namespace vdr {

int openFileDialogCount = 0;

} // namespace vdr
