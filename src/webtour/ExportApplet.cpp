#include "webtour/ExportApplet.h"

// The export's operations are not written yet: every operation, even 0 to
// 7, is treated as an unknown one, so the caller sees a cleared slot (no
// page armed, no page written, no blob handed out) and nothing else happens.
extern "C" int64_t export_applet(int32_t, vdr::ExportParams*, intptr_t* inout)
{
    if (inout)
        *inout = 0;
    return 0;
}
