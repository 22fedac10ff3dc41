#pragma once

// Window frames the program asks of the window manager by flags alone.

#include <Qt>

namespace vdr::platform {

// A fixed-size dialog frame with a title bar but no system menu and no
// close, minimise or maximise button: the frame of windows the user must
// not close themselves (the progress window, the tool window, windows a
// long operation owns). The flags given keep everything but the frame
// hints.
Qt::WindowFlags fixedDialogFrameWithoutSystemMenu(Qt::WindowFlags flags = {});

} // namespace vdr::platform
