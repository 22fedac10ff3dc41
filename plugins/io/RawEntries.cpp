// The entries of "rawdll.pio": DNG first, then camera RAW files. Both use
// the RAW development settings of the block.

#include "Formats.h"

namespace vdr::pio {
namespace {

constexpr uint32_t kDngTypes = kRgba8 | kRgba16 | kRgbaFloat;

FormatEntry dngEntry()
{
    FormatEntry e{"DNG (Digital Negative)", "DNG (Digital Negative) (*.dng)|*.dng",
                  makeCapabilities(true, kDngTypes, true, true), readDng, writeDng};
    e.rawConverter = true;
    return e;
}

FormatEntry rawEntry()
{
    FormatEntry e{"RAW Camera File",
                  "RAW Camera File (*.cr2;*.cr3;*.crw;*.nef;*.nrw;*.arw;*.srf;*.sr2;*.orf;*.rw2;*.raf;*.pef;*.srw;"
                  "*.x3f;*.kdc;*.dcr;*.mrw;*.3fr;*.iiq;*.rwl;*.erf;*.mos)|*.cr2;*.cr3;*.crw;*.nef;*.nrw;*.arw;*.srf;"
                  "*.sr2;*.orf;*.rw2;*.raf;*.pef;*.srw;*.x3f;*.kdc;*.dcr;*.mrw;*.3fr;*.iiq;*.rwl;*.erf;*.mos",
                  makeCapabilities(false, 0, false, false), readRaw, nullptr};
    e.rawConverter = true;
    return e;
}

const FormatEntry kDng = dngEntry();
const FormatEntry kRaw = rawEntry();

} // namespace
} // namespace vdr::pio

#define KV_EXPORT extern "C" __attribute__((visibility("default")))

KV_EXPORT void IOEntry(uint32_t c, vdr::PluginParamBlock* b, vdr::PluginOutSlot* o) { vdr::pio::dispatch(vdr::pio::kDng, c, b, o); }
KV_EXPORT void IOEntry2(uint32_t c, vdr::PluginParamBlock* b, vdr::PluginOutSlot* o) { vdr::pio::dispatch(vdr::pio::kRaw, c, b, o); }
KV_EXPORT const char* IOReadFailure() { return vdr::pio::lastReadFailure(); }
