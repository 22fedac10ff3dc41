#include "Formats.h"
namespace vdr::pio {
int32_t readDng(ReadCall& call) { return isLinearDng(call.path) ? readLinearDng(call) : kStatusFailed; }
bool writeDng(PluginParamBlock& block) { return writeTiff(block, TiffFlavour::Dng); }
int32_t readRaw(ReadCall&) { return kStatusFailed; }
}
