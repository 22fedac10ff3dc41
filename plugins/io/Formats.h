#pragma once

// The readers and writers behind the entries, one source file per format.

#include "PluginSupport.h"
#include "TiffFormat.h"

namespace vdr::pio {

int32_t readJpeg(ReadCall& call);
bool writeJpeg(PluginParamBlock& block);
// In-memory encoding of rows of type 4 (0x058 pixels, 0x054 width, 0x06C
// height); the buffer stays the plug-in's until freeJpegMemory.
bool encodeJpegMemory(PluginParamBlock& block);
void freeJpegMemory(PluginParamBlock& block);

int32_t readPng(ReadCall& call);
bool writePng(PluginParamBlock& block);
// A 1-bit image, rows most significant bit first, a set bit masked.
bool writePngMask(PluginParamBlock& block);

int32_t readPsd(ReadCall& call);
bool writePsd(PluginParamBlock& block);
bool writePsb(PluginParamBlock& block);

int32_t readBmp(ReadCall& call);
bool writeBmp(PluginParamBlock& block);

int32_t readExr(ReadCall& call);
bool writeExr(PluginParamBlock& block);

int32_t readHdr(ReadCall& call);
bool writeHdr(PluginParamBlock& block);

int32_t readJxl(ReadCall& call);
bool writeJxl(PluginParamBlock& block);

// rawdll: DNG (our own through libtiff, every other DNG and RAW files
// through LibRaw).
int32_t readDng(ReadCall& call);
bool writeDng(PluginParamBlock& block);
int32_t readRaw(ReadCall& call);

} // namespace vdr::pio
