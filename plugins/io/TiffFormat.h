#pragma once

// TIFF, BigTIFF and the linear DNG through libtiff.

#include "PluginSupport.h"

namespace vdr::pio {

enum class TiffFlavour { Classic, Big, Dng };

int32_t readTiff(ReadCall& call);
bool writeTiff(PluginParamBlock& block, TiffFlavour flavour);
bool writeMultipageTiff(PluginParamBlock& block);

// True when the file is a DNG whose first full-resolution image holds
// developed linear RGB (our own DNGs); camera-native DNGs need a RAW
// converter.
bool isLinearDng(const std::string& path);
int32_t readLinearDng(ReadCall& call);

} // namespace vdr::pio
