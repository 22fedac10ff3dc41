#include "app/AppSettings.h"

#include <atomic>

#include "platform/SystemInfo.h"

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

namespace {
std::atomic<int32_t> currentViewScheme {1};
} // namespace

void setViewColourScheme(int32_t scheme)
{
    currentViewScheme.store(scheme >= 0 && scheme <= 2 ? scheme : 0, std::memory_order_relaxed);
}

int32_t viewColourScheme() { return currentViewScheme.load(std::memory_order_relaxed); }

int32_t viewSchemeBackground(int32_t scheme)
{
    static constexpr int32_t kBackgrounds[3] = {0xFFFFFF, 0x444444, 0x000000};
    return kBackgrounds[scheme >= 0 && scheme <= 2 ? scheme : 0];
}

namespace {

// One colour per scheme: white, dark grey, black.
uint32_t schemeColour(const uint32_t (&colours)[3])
{
    return colours[viewColourScheme()];
}

} // namespace

uint32_t workAreaColour() { return uint32_t(viewSchemeBackground(viewColourScheme())); }
uint32_t gridColour() { return schemeColour({0xA0404040u, 0xA0707070u, 0xA0707070u}); }
uint32_t gridWarningColour() { return schemeColour({0xA0FF0000u, 0xA0D83333u, 0xA0D83333u}); }
uint32_t captionColour() { return schemeColour({0x080808u, 0xB8B8B8u, 0xB8B8B8u}); }
uint32_t selectedTileColour() { return schemeColour({0x0000FFu, 0x2266FFu, 0x2266FFu}); }
uint32_t highlightColour() { return schemeColour({0x0000FFu, 0x1854FFu, 0x1133FFu}); }
uint32_t connectorColour() { return schemeColour({0x0000FFu, 0x1854FFu, 0x1133FFu}); }
uint32_t markerColour() { return 0xFF2A00u; }
uint32_t otherItemColour() { return 0xFFB0A0u; }
uint32_t tileShiftColour() { return 0x8080FFu; }
int32_t workAreaScheme() { return viewColourScheme(); }

void initSettingsGlobals()
{
    appSettings = AppSettings();
    appSettings.processId = int64_t(platform::processId());
    graphicsLastUsed = {};
    hotspotsLastUsed = {};
    lastUsedViewSettings = {};
}

} // namespace vdr
