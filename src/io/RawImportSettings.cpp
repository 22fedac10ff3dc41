#include "io/RawImportSettings.h"

namespace vdr {

RawImportSettings rawSettings;

} // namespace vdr
