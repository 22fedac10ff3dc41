#include "Formats.h"
namespace vdr::pio {
int32_t readJxl(ReadCall&) { return kStatusFailed; }
bool writeJxl(PluginParamBlock&) { return false; }
}
