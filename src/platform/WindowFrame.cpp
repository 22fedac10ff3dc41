#include "platform/WindowFrame.h"

namespace vdr::platform {

Qt::WindowFlags fixedDialogFrameWithoutSystemMenu(Qt::WindowFlags flags)
{
    // Without CustomizeWindowHint the window manager adds its default
    // buttons whatever else is asked.
    flags &= ~(Qt::WindowType_Mask | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
               Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint);
    return flags | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
}

} // namespace vdr::platform
