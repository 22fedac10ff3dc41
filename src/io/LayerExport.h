#pragma once

// The exports that write every input image of a panorama, warped into the
// panorama's projection on a canvas of its full output size, as a picture of
// its own: the layers of one Photoshop file, a series of TIFF files, or the
// pages of one multipage TIFF file. Each warped image comes from the
// panorama's layer render (one layer per input image); the image plug-ins
// write the files through the plug-in host.
//
// The exports and the suppliers the plug-ins call back run on the GUI
// thread; exports never overlap.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "io/PluginProtocol.h"

namespace KvRenderer {
class StreamImage;
}

namespace vdr {

class PanoramaBase;
class InternalCMS;
struct IccProfileData;
namespace hdr {
class PostProcessTonemap;
}

// The layer render an export drives, and what the export reads of the
// panorama. layerRenderSourceOf fills it from a multi-row or a single-row
// panorama (any other gives no functions); tests wrap the functions to watch
// them.
struct LayerRenderSource {
    // (layer description or null, width out or null, height out or null,
    // pixel type, invert the fourth channel). May throw std::bad_alloc,
    // having released what it built.
    std::function<bool(PluginPageRecord*, int32_t*, int32_t*, int32_t, bool)> begin;
    // (input image index, tile description out).
    std::function<bool(int32_t, PluginPageRecord*)> render;
    std::function<bool()> end;
    int32_t imageCount = 0;
    int32_t firstPixelType = 4; // the first input image's own type; 4 without images
    int32_t stage = 0;
    KvRenderer::StreamImage* result = nullptr; // the rendered panorama, or null
    IccProfileData* icc = nullptr;             // the working profile, or null
    InternalCMS* conversion = nullptr;
    hdr::PostProcessTonemap* toneMapping = nullptr;
};

LayerRenderSource layerRenderSourceOf(PanoramaBase& panorama);

// The pixel type of the exported pictures: the first image's type, with
// 8192 and every half or float type written as 16-bit RGBA (4096).
int32_t exportPixelType(int32_t firstImageType);

// The name of series file `counter` (from 0): the base path without the
// extension of its file name (a leading dot is not an extension), then
// counter + 1 with at least two digits, then ".tif". Empty when the name
// would be longer than the system allows for a path.
std::wstring seriesFileName(const std::wstring& basePath, int32_t counter);

// Each shows the wait cursor and the progress window; a failed write shows
// its box. False when the file was not written (the series: when any file
// failed).
bool exportPsdLayers(PanoramaBase& panorama, const std::wstring& path);
bool exportTiffSeries(PanoramaBase& panorama, const std::wstring& path);
bool exportMultipageTiff(PanoramaBase& panorama, const std::wstring& path);
bool exportPsdLayers(LayerRenderSource& source, const std::wstring& path);
bool exportTiffSeries(LayerRenderSource& source, const std::wstring& path);
bool exportMultipageTiff(LayerRenderSource& source, const std::wstring& path);

// The state the exports share with the suppliers the plug-in calls.
struct LayerExport {
    static LayerRenderSource* source;
    static int32_t nextIndex;
    static int32_t imageCount;
    static int32_t pass;
    static int32_t outputWidth;
    static int32_t outputHeight;
    static bool finished;
    static int32_t seriesCounter;
    static std::wstring seriesBasePath;
    static std::vector<uint8_t> layerScratchRow;

    // The layered write's supplier: pass 0 hands out the panorama's result,
    // passes 1 and 2 every warped image; an end marker closes each pass,
    // and the third closes the layer render.
    static int32_t nextLayer(PluginPageRecord* page);
    // The multipage write's supplier: every warped image, then the end marker.
    static int32_t nextPage(PluginPageRecord* page);
    // Writes `tile` as the next file of the series; false when it failed
    // (its box shown). The counter advances either way.
    static bool writeTiffFile(const PluginPageRecord& tile, IccProfileData* icc, InternalCMS* conversion,
                              hdr::PostProcessTonemap* toneMapping);
    // Rows of the panorama's result image for the calling worker.
    static uint8_t* lockResultRow(void* context, int32_t row, int32_t flag);
    static void releaseResultRow(void* context, int32_t row);
};

} // namespace vdr
