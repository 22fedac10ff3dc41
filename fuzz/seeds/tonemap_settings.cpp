// The default settings and settings with adjusted values and curves.

#include <sstream>

#include "color/TonemapSettings.h"
#include "support/Seeds.h"

namespace {

std::string stored(const vdr::TonemapSettings& settings)
{
    std::ostringstream out;
    settings.writeTo(out);
    return out.str();
}

} // namespace

KORVANE_FUZZ_SEEDS(tonemap_settings)
{
    vdr::TonemapSettings settings;
    sink("defaults", stored(settings));
    settings.exposure = 0.75f;
    settings.saturation = 1.25f;
    settings.balance[4] = -0.5f;
    settings.toneCurves[0] = {{0.0f, 0.0f}, {0.25f, 0.4f}, {0.75f, 0.8f}, {1.0f, 1.0f}};
    settings.toneCurves[2] = {{0.0f, 0.1f}, {1.0f, 0.9f}};
    sink("adjusted", stored(settings));
}
