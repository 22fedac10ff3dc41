// Every effect's key with its default parameters as the effect hands them
// out, and with a record one value short of valid.

#include <cstring>

#include "platform/DynamicLibrary.h"
#include "plugins/EffectsDriver.h"
#include "support/Seeds.h"

KORVANE_FUZZ_SEEDS(effects_step)
{
    const std::vector<vdr::EffectsEntryFunction> entries =
        effectstest::bindEffects(vdr::platform::programFolder() + L"filters.dll");
    for (vdr::EffectsEntryFunction entry : entries) {
        effectstest::EffectsDriver driver(entry);
        const uint32_t key = uint32_t(driver.key());
        const std::vector<uint8_t> parameters = driver.parameters();
        std::string bytes(4, '\0');
        std::memcpy(bytes.data(), &key, 4);
        bytes.append(parameters.begin(), parameters.end());
        const std::string label = "key" + std::to_string(key);
        sink(label, bytes);
        sink(label + "-short", bytes.substr(0, bytes.size() - 1));
    }
}
