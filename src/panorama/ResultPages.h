#pragma once

// What the single- and multi-row outputs hand the image writers: the page
// record of one layer and the parameter block of a whole result.

#include <cstdint>
#include <functional>

#include "io/PluginProtocol.h"

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

using KvRenderer::StreamImage;

class InternalCMS;
class PanoramaBase;
namespace hdr {
class PostProcessTonemap;
}

// Rows a writer asks for that need no release.
void releaseNoRow(void*, int32_t);

// One layer page over `layer`: its rows go out through saveRowProvider,
// converted into rowBuffer (width pixels of pixelType) by `colour` and
// `tonemap`, the fourth channel inverted when `invert`.
void fillLayerPage(PluginPageRecord* record, StreamImage* layer, int32_t width, int32_t height,
                   int32_t pixelType, uint8_t* rowBuffer, const InternalCMS* colour,
                   const hdr::PostProcessTonemap* tonemap, bool invert);

// The result's resolution: the first image's, replaced by its Exif
// resolution when it has none or the placeholder 72 dpi; kept in the
// panorama's metadata too.
void takeExifResolution(PanoramaBase& panorama);

// Takes what `convert` makes of a finished render as the panorama's result,
// with its Exif resolution: 0 done; 1 nothing made or no memory for it; 2
// the converted image failed on its disk.
int32_t takeConvertedResult(PanoramaBase& panorama, const std::function<StreamImage*()>& convert);

// Writes `image` through the entry (command 4): rowType rows handed out by
// lockRow, the first image's resolution (300 dpi without one) and the
// panorama's XMP packet over its current angle range. The entry's out slot.
PluginOutSlot writeResultImage(PanoramaBase& panorama, PluginEntryFunction entry, PluginParamBlock* writer,
                               StreamImage* image, int32_t rowType, PluginRowLockFn lockRow);

} // namespace vdr
