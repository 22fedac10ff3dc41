#include "ui/UiCallbacks.h"

#include "app/CoreUiCallbacks.h"

namespace vdr {

void installUiCallbacks()
{
    installCoreUiCallbacks();
    uiCallbacks = &coreUiCallbacks;
}

} // namespace vdr
