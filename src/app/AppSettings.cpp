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

void initSettingsGlobals()
{
    appSettings = AppSettings();
    appSettings.processId = int64_t(platform::processId());
    graphicsLastUsed = {};
    hotspotsLastUsed = {};
    lastUsedViewSettings = {};
}

} // namespace vdr
