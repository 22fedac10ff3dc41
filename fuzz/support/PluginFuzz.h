#pragma once

// The image plug-ins under fuzzing: their entries bound from the "io" folder
// beside the fuzz program, an input read through an entry exactly as the
// host reads a file (a probe, then the pixels into a small target), and
// seed files written through the same entries.

#include <cstddef>
#include <cstdint>
#include <string>

#include "io/PluginProtocol.h"
#include "support/Seeds.h"

namespace korvane::fuzz {

// An entry of "common.pio" or "rawdll.pio" by its position; aborts when the
// plug-in is missing (a replay without plug-ins would test nothing).
vdr::PluginEntryFunction pluginEntry(const char* file, int index);

// What a format may change in the pixels of a write and a second read.
enum class Loss {
    Exact,            // lossless: every bit back (a NaN may come back as another NaN)
    // RGBE: each channel within a 256th of the pixel's largest; a pixel
    // whose largest channel is below 1e-32 is written black.
    SharedExponent,
    Lossy,            // a lossy codec: only the size and the pixel type are kept
    // JPEG XL: lossy for 8-bit pixels, lossless for the deeper types except
    // subnormal halves, which the library keeps only as some value below the
    // smallest normal half, and not-a-number halves, which may come back as
    // the infinity of their sign.
    LossyAt8BitsSubnormalHalves,
};

// Probe, pixel read (when the file is small enough) and XMP read of the
// bytes through the entry. A failed read must be status 0 or 3000; a
// successful probe must report a size, and the pixel read of a file the
// probe accepted must not report another size. Where the entry writes the
// pixel type read, the pixels are written back through the entry and read
// again: the second read must succeed with the same size and pixels within
// the format's loss.
void readThroughEntry(vdr::PluginEntryFunction entry, const uint8_t* data, size_t size, Loss loss);

// Small files of the entry's format written by the entry itself: 8-bit with
// transparency, and the high-depth types it writes, with Exif and XMP.
void pluginSeeds(const SeedSink& sink, const char* file, int index);

} // namespace korvane::fuzz
