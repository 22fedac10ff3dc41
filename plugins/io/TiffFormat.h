#pragma once

// TIFF, BigTIFF and the program's own linear DNG through libtiff.

#include "PluginSupport.h"

namespace vdr::pio {

enum class TiffFlavour { Classic, Big, Dng };

int32_t readTiff(ReadCall& call);
bool writeTiff(PluginParamBlock& block, TiffFlavour flavour);
bool writeMultipageTiff(PluginParamBlock& block);

// True when the file is a DNG this plug-in wrote (its camera model says so):
// its pixels come back as stored. Every other DNG, camera-native or linear,
// is developed by the RAW converter with its colour matrix and white
// balance; readTiff refuses DNGs.
bool isOwnLinearDng(const std::string& path);
int32_t readOwnLinearDng(ReadCall& call);

} // namespace vdr::pio
