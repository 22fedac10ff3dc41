#include "platform/LayoutArena.h"

namespace vdr::platform {

namespace {
bool ready = false;
}

void initLayoutArena(int, int)
{
    ready = true;
}

void releaseLayoutArena()
{
    ready = false;
}

bool layoutArenaReady()
{
    return ready;
}

} // namespace vdr::platform
