// The entries of "common.pio". Their order is fixed: projects and settings
// store entry indices, and it decides which entry an extension goes to
// (".tif" to TIFF before BigTIFF).

#include "Formats.h"

namespace vdr::pio {
namespace {

bool writeTiffClassic(PluginParamBlock& block) { return writeTiff(block, TiffFlavour::Classic); }
bool writeTiffBig(PluginParamBlock& block) { return writeTiff(block, TiffFlavour::Big); }

constexpr uint32_t kLdr = kRgba8 | kRgba16;
constexpr uint32_t kAll = kRgba8 | kRgba16 | kRgbaHalf | kRgbaFloat;

const FormatEntry kEntries[] = {
    {"JPEG Image", "JPEG Image (*.jpg;*.jpeg;*.jpe)|*.jpg;*.jpeg;*.jpe", makeCapabilities(true, kRgba8, true, true),
     readJpeg, writeJpeg, nullptr, nullptr, encodeJpegMemory, freeJpegMemory, OptionsKind::JpegQuality},
    {"Tagged Image File Format (TIFF)", "Tagged Image File Format (TIFF) (*.tif;*.tiff)|*.tif;*.tiff",
     makeCapabilities(true, kAll, true, true), readTiff, writeTiffClassic, writeMultipageTiff, nullptr, nullptr,
     nullptr, OptionsKind::TiffCompression},
    {"BigTIFF", "BigTIFF (*.tif;*.tiff;*.btf;*.tf8)|*.tif;*.tiff;*.btf;*.tf8", makeCapabilities(true, kAll, true, true),
     readTiff, writeTiffBig, nullptr, nullptr, nullptr, nullptr, OptionsKind::TiffCompression},
    {"JPEG XL", "JPEG XL (*.jxl)|*.jxl", makeCapabilities(true, kAll, true, false), readJxl, writeJxl},
    {"Portable Network Graphics (PNG)", "Portable Network Graphics (PNG) (*.png)|*.png",
     makeCapabilities(true, kLdr, true, true), readPng, writePng, nullptr, writePngMask, nullptr, nullptr,
     OptionsKind::PngCompression},
    {"Adobe Photoshop", "Adobe Photoshop (*.psd)|*.psd", makeCapabilities(true, kLdr, true, true), readPsd, writePsd},
    {"Photoshop Large Document", "Photoshop Large Document (*.psb)|*.psb", makeCapabilities(true, kLdr, true, true),
     readPsd, writePsb},
    {"Windows Bitmap", "Windows Bitmap (*.bmp)|*.bmp", makeCapabilities(true, kRgba8, false, true), readBmp,
     writeBmp},
    {"OpenEXR", "OpenEXR (*.exr)|*.exr", makeCapabilities(true, kRgbaHalf, false, false), readExr, writeExr},
    {"Radiance HDR", "Radiance HDR (*.hdr;*.pic)|*.hdr;*.pic", makeCapabilities(true, kRgbaHalf | kRgbaFloat, false, false),
     readHdr, writeHdr},
};

template <int N>
void entry(uint32_t command, PluginParamBlock* block, PluginOutSlot* out)
{
    dispatch(kEntries[N], command, block, out);
}

} // namespace
} // namespace vdr::pio

#define KV_EXPORT extern "C" __attribute__((visibility("default")))

KV_EXPORT void IOEntry(uint32_t c, vdr::PluginParamBlock* b, vdr::PluginOutSlot* o) { vdr::pio::entry<0>(c, b, o); }
KV_EXPORT void IOEntry2(uint32_t c, vdr::PluginParamBlock* b, vdr::PluginOutSlot* o) { vdr::pio::entry<1>(c, b, o); }
KV_EXPORT void IOEntry3(uint32_t c, vdr::PluginParamBlock* b, vdr::PluginOutSlot* o) { vdr::pio::entry<2>(c, b, o); }
KV_EXPORT void IOEntry4(uint32_t c, vdr::PluginParamBlock* b, vdr::PluginOutSlot* o) { vdr::pio::entry<3>(c, b, o); }
KV_EXPORT void IOEntry5(uint32_t c, vdr::PluginParamBlock* b, vdr::PluginOutSlot* o) { vdr::pio::entry<4>(c, b, o); }
KV_EXPORT void IOEntry6(uint32_t c, vdr::PluginParamBlock* b, vdr::PluginOutSlot* o) { vdr::pio::entry<5>(c, b, o); }
KV_EXPORT void IOEntry7(uint32_t c, vdr::PluginParamBlock* b, vdr::PluginOutSlot* o) { vdr::pio::entry<6>(c, b, o); }
KV_EXPORT void IOEntry8(uint32_t c, vdr::PluginParamBlock* b, vdr::PluginOutSlot* o) { vdr::pio::entry<7>(c, b, o); }
KV_EXPORT void IOEntry9(uint32_t c, vdr::PluginParamBlock* b, vdr::PluginOutSlot* o) { vdr::pio::entry<8>(c, b, o); }
KV_EXPORT void IOEntry10(uint32_t c, vdr::PluginParamBlock* b, vdr::PluginOutSlot* o) { vdr::pio::entry<9>(c, b, o); }
KV_EXPORT const char* IOReadFailure() { return vdr::pio::lastReadFailure(); }
