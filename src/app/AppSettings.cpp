#include "app/AppSettings.h"

namespace vdr {

AppSettings appSettings;
std::array<std::wstring, 4> graphicsLastUsed;
std::array<std::wstring, 4> hotspotsLastUsed;
std::array<ViewSettings, 4> lastUsedViewSettings;

int32_t interpolationSetting(int32_t stored, bool bicubicCrop)
{
    if (stored == -1)
        return bicubicCrop ? 1 : 0;
    if (stored == 2)
        return 0;
    if (stored < 0 || stored > 12)
        return 1;
    return stored;
}

void initSettingsGlobals()
{
    appSettings = AppSettings();
    graphicsLastUsed = {};
    hotspotsLastUsed = {};
    lastUsedViewSettings = {};
}

} // namespace vdr
