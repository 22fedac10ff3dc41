#include "webtour/ExportApplet.h"

#include "webtour/Entry.h"

extern "C" int64_t export_applet(int32_t operation, vdr::ExportParams* params, intptr_t* inout)
{
    return webtour::exportApplet(operation, params, inout);
}
