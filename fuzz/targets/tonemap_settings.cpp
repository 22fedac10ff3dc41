// The stored tone-mapping settings of project files. A damaged record keeps
// the settings as they were; a record that was read is written and must read
// back to the same stored bytes.

#include <cstdint>
#include <sstream>

#include "color/TonemapSettings.h"
#include "support/FuzzSupport.h"

using korvane::fuzz::check;

namespace {

std::string stored(const vdr::TonemapSettings& settings)
{
    return korvane::fuzz::written(settings, &vdr::TonemapSettings::writeTo);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Every version from the first stored one reads the same form.
    const int32_t version = vdr::TonemapSettings::kFirstStoredVersion;
    std::istringstream in = korvane::fuzz::inputStream(data, size);
    vdr::TonemapSettings settings;
    if (!settings.readFrom(in, version)) {
        korvane::fuzz::checkSame(stored(vdr::TonemapSettings()), stored(settings),
                                 "a failed read changed the settings");
        return 0;
    }
    const std::string first = stored(settings);
    std::istringstream back(first);
    vdr::TonemapSettings again;
    check(again.readFrom(back, version), "the written settings do not read back");
    korvane::fuzz::checkSame(first, stored(again), "the written settings read back other values");
    return 0;
}
