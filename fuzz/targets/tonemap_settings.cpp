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
    std::ostringstream out;
    check(settings.writeTo(out), "the settings could not be written");
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Every version from the first stored one reads the same form.
    const int32_t version = vdr::TonemapSettings::kFirstStoredVersion;
    std::istringstream in = korvane::fuzz::inputStream(data, size);
    vdr::TonemapSettings settings;
    if (!settings.readFrom(in, version)) {
        check(stored(settings) == stored(vdr::TonemapSettings()), "a failed read changed the settings");
        return 0;
    }
    const std::string first = stored(settings);
    std::istringstream back(first);
    vdr::TonemapSettings again;
    check(again.readFrom(back, version), "the written settings do not read back");
    check(stored(again) == first, "the written settings read back other values");
    return 0;
}
