// Small files of every pixel type the entry writes, made by the entry.

#include "support/PluginFuzz.h"

KORVANE_FUZZ_SEEDS(pio_dng) { korvane::fuzz::pluginSeeds(sink, "rawdll.pio", 0); }
