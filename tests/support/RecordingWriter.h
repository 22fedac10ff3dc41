#pragma once

// A stand-in image writer entry that records what a result save hands it
// (command 4): the block's size, type, resolution, XMP text and first row.
// It answers 7 and writes nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "io/PluginProtocol.h"

namespace korvane::test {

struct WrittenResult {
    int calls = 0;
    int32_t width = 0, height = 0, type = 0, resolution = 0;
    std::string xmp;
    std::vector<uint8_t> firstRow;
};

// What recordingWriter last recorded; reset it before a save.
inline WrittenResult written;

inline void recordingWriter(uint32_t command, vdr::PluginParamBlock* b, vdr::PluginOutSlot* out)
{
    ++written.calls;
    if (command != 4)
        return;
    written.width = b->width;
    written.height = b->height;
    written.type = b->targetPixelType;
    written.resolution = b->horizontalResolution;
    written.xmp = b->xmpText ? b->xmpText : "";
    const uint8_t* row = b->lockRow(b->sourceImage, 0, 0);
    written.firstRow.assign(row, row + size_t(b->width) * 4);
    b->releaseRow(b->sourceImage, 0);
    *out = 7;
}

} // namespace korvane::test
