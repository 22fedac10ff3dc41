// The stored parameters of an effect step, handed to the effects plug-in as
// the replay of a project's edit steps hands them over. The input is the
// step's effect key (int32, little-endian) followed by its settings bytes;
// the settings length is the rest of the input, as the edit-step reader has
// already matched the stored length to the bytes it read.
//
// Every effect gets the record. One that refuses it must keep its
// parameters; one that takes it must hand exactly those bytes out again and
// run over small images of every pixel type without fault.

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/DynamicLibrary.h"
#include "plugins/EffectsDriver.h"
#include "support/FuzzSupport.h"

using korvane::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<vdr::EffectsEntryFunction> entries =
        effectstest::bindEffects(vdr::platform::programFolder() + L"filters.dll");
    check(!entries.empty(), "filters.dll is not staged beside the fuzz program");
    if (size < 4)
        return 0;
    uint32_t key;
    std::memcpy(&key, data, 4);
    const size_t length = size - 4;
    // An exact copy, so that reading past the settings is caught.
    std::unique_ptr<uint8_t[]> settings(new uint8_t[length ? length : 1]);
    if (length)
        std::memcpy(settings.get(), data + 4, length);
    const std::vector<uint8_t> bytes(settings.get(), settings.get() + length);

    for (vdr::EffectsEntryFunction entry : entries) {
        effectstest::EffectsDriver driver(entry);
        const std::vector<uint8_t> before = driver.parameters();
        driver.setParameters(key, settings.get(), uint32_t(length));
        const std::vector<uint8_t> after = driver.parameters();
        if (after == before)
            continue;
        check(int32_t(key) == driver.key() && after == bytes, "an effect took other parameters than it was given");
        for (int32_t type : {4, 4096, 8192, 0x100000, 0x400000}) {
            effectstest::Image image = effectstest::pattern(7, 37, type);
            driver.apply(image);
        }
        check(!driver.log().readOutside && !driver.log().askedToWrite && driver.log().mostRowsAbove <= 16,
              "a band run read rows it must not read");
        driver.setParameters(key, before);
        check(driver.parameters() == before, "the effect's own parameters were refused");
    }
    return 0;
}
