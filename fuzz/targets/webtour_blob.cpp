// The web export's settings blob, as a project file hands it over: exactly
// as many bytes as its first int32 declares (a larger declared length is
// cut to the input's size, since the project reader stores that many). A
// blob that loads must save to bytes that load and save to themselves.

#include <cstdint>
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "support/FuzzSupport.h"
#include "webtour/AppletSettings.h"
#include "webtour/ExportState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    std::vector<uint8_t> blob(data, data + size);
    int32_t declared;
    std::memcpy(&declared, blob.data(), 4);
    if (declared < 0 || static_cast<size_t>(declared) > size) {
        declared = static_cast<int32_t>(std::min<size_t>(size, INT32_MAX));
        std::memcpy(blob.data(), &declared, 4);
    }
    blob.resize(std::max<size_t>(4, static_cast<size_t>(declared)));
    blob.shrink_to_fit();

    webtour::ExportState state;
    webtour::AppletSettings settings;
    if (!settings.load(blob.data(), state, size & 1)) {
        webtour::ExportState fresh;
        webtour::AppletSettings defaults;
        defaults.reset(fresh, size & 1);
        korvane::fuzz::check(settings.serialize(state) == defaults.serialize(fresh),
                             "a refused blob left other than the defaults");
        return 0;
    }
    const std::vector<uint8_t> saved = settings.serialize(state);
    webtour::ExportState againState;
    webtour::AppletSettings again;
    korvane::fuzz::check(again.load(saved.data(), againState, false), "a saved blob does not load");
    korvane::fuzz::check(again.serialize(againState) == saved, "a saved blob does not save to itself");
    return 0;
}
