// Small files of every pixel type the entry writes, made by the entry.

#include "support/PluginFuzz.h"

KORVANE_FUZZ_SEEDS(pio_psd) { korvane::fuzz::pluginSeeds(sink, "common.pio", 5); }
