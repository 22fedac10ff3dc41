#include "platform/MonitorProfile.h"

#include <cstdlib>

#if KORVANE_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace vdr::platform {

std::vector<uint8_t> monitorIccProfile()
{
    std::vector<uint8_t> bytes;
#if KORVANE_HAVE_X11
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return bytes;
    Display* display = XOpenDisplay(name);
    if (!display)
        return bytes;
    const Atom atom = XInternAtom(display, "_ICC_PROFILE", True);
    if (atom != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // A profile larger than 64 MiB is not a monitor profile.
        if (XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 16L * 1024 * 1024, False,
                               AnyPropertyType, &type, &format, &count, &after, &data) == Success
            && data && format == 8 && after == 0 && count > 0) {
            bytes.assign(data, data + count);
        }
        if (data)
            XFree(data);
    }
    XCloseDisplay(display);
#endif
    return bytes;
}

} // namespace vdr::platform
