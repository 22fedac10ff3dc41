#include "render/blend/BlendDither.h"

namespace vdr {

std::atomic<uint32_t> blendDitherState{12345678u};

} // namespace vdr
