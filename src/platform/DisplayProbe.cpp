#include "platform/DisplayProbe.h"

#if KORVANE_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace vdr::platform {

bool xDisplayOpens(const char* name)
{
    if (!name || !*name)
        return false;
#if KORVANE_HAVE_X11
    Display* display = XOpenDisplay(name);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
#else
    // Without the X library nothing can be asked: the toolkit tries itself.
    return true;
#endif
}

} // namespace vdr::platform
