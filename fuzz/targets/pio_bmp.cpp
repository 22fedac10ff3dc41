// The Windows bitmap reader of the image plug-ins, called through its entry as the
// host calls it: a probe, the pixels, the XMP packet. Every failure must come
// back as a failed status; a crash inside a library is a finding of that
// library, one inside the plug-in's own code ours.

#include "support/PluginFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const vdr::PluginEntryFunction entry = korvane::fuzz::pluginEntry("common.pio", 7);
    korvane::fuzz::readThroughEntry(entry, data, size, korvane::fuzz::Loss::Exact);
    return 0;
}
