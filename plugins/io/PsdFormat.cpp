#include "Formats.h"
namespace vdr::pio {
int32_t readPsd(ReadCall&) { return kStatusFailed; }
bool writePsd(PluginParamBlock&) { return false; }
bool writePsb(PluginParamBlock&) { return false; }
}
